"""Draws text with one of the game's bitmap fonts, the way the game lays it out: '#' starts a
new line, the glyph cell sits at the pen plus its offset, and the pen moves by the shift."""


class Font:
    def __init__(self, image, glyphs, line_height):
        self.image = image
        self.glyphs = {g["code"]: g for g in glyphs}
        self.line_height = line_height

    def width(self, line):
        return sum(self.glyphs[ord(ch)]["shift"] for ch in line if ord(ch) in self.glyphs)

    def draw(self, canvas, x, y, text, colour, halign="left"):
        """Draws white-with-alpha glyphs tinted by colour; halign is 'left', 'center' or 'right'."""
        for n, line in enumerate(text.split("#")):
            w = self.width(line)
            pen = x - (w // 2 if halign == "center" else w if halign == "right" else 0)
            top = y + n * self.line_height
            for ch in line:
                g = self.glyphs.get(ord(ch))
                if g is None:
                    continue
                for j in range(g["h"]):
                    for i in range(g["w"]):
                        a = self.image.get(g["x"] + i, g["y"] + j)[3]
                        canvas.mix(pen + g["offset"] + i, top + j, colour[:3] + (a * colour[3] // 255,))
                pen += g["shift"]
