"""The two fonts: fnt_piczel, the small pixel font of the HUD and the prompts, and fnt_amatic,
its tall thin cousin for the titles. Glyph pixels are white with alpha so the game can tint them."""

from glyphs import BUTTONS, shape
from palette import WHITE as INK
from raster import Canvas
from text import Font

CODES = list(range(32, 127)) + sorted(BUTTONS)
SHEET_W = 256


def _tall(rows):
    """Doubles the height with one-pixel horizontal strokes: the rows in between keep only the
    strokes that run on downward, straight or diagonally, so letters stay joined and thin."""
    out = []
    for r, row in enumerate(rows):
        out.append(row)
        if r + 1 == len(rows):
            break
        below = rows[r + 1]
        mid = []
        for c, ch in enumerate(row):
            ink = ch == "#"
            left = c > 0 and row[c - 1] == "#"
            right = c + 1 < len(row) and row[c + 1] == "#"
            straight = ink and below[c] == "#"
            diagonal = ink and below[c] != "#" and not (left and right) and (
                (c > 0 and below[c - 1] == "#") or (c + 1 < len(row) and below[c + 1] == "#"))
            mid.append("#" if straight or diagonal else ".")
        out.append("".join(mid))
    return out


def _build(name, index, rows_of, line_height, spacing):
    shapes = [(code, rows_of(shape(code))) for code in CODES]
    cell_h = len(shapes[0][1])
    x = y = 0
    placed = []
    for code, rows in shapes:
        w = len(rows[0])
        if x + w > SHEET_W:
            x, y = 0, y + cell_h + 1
        placed.append((code, rows, x, y))
        x += w + 1
    image = Canvas(SHEET_W, y + cell_h, INK[:3] + (0,))
    glyphs = []
    for code, rows, gx, gy in placed:
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch == "#":
                    image.put(gx + i, gy + j, INK)
        w = len(rows[0])
        glyphs.append({"code": code, "x": gx, "y": gy, "w": w, "h": cell_h, "shift": w + spacing, "offset": 0})
    return {"name": name, "index": index, "canvas": image, "line_height": line_height, "glyphs": glyphs}


def fonts():
    return [
        _build("fnt_piczel", 0, lambda rows: rows, 10, 1),
        _build("fnt_amatic", 1, _tall, 19, 2),
    ]


def font(entry):
    """A Font ready to draw with, from one of the entries above."""
    return Font(entry["canvas"], entry["glyphs"], entry["line_height"])
