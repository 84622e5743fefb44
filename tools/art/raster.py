"""A small RGBA canvas for drawing the game's pixel art in code and from ASCII templates."""

import math

from png import write as write_png

CLEAR = (0, 0, 0, 0)


class Canvas:
    def __init__(self, width, height, fill=CLEAR):
        self.width = width
        self.height = height
        self.pixels = [fill] * (width * height)

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def get(self, x, y):
        return self.pixels[y * self.width + x] if self.inside(x, y) else CLEAR

    def put(self, x, y, colour):
        """Sets one pixel; points outside the canvas are ignored so shapes may run off its edge."""
        x, y = int(x), int(y)
        if self.inside(x, y):
            self.pixels[y * self.width + x] = colour

    def rect(self, x, y, w, h, colour):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.put(i, j, colour)

    def frame(self, x, y, w, h, colour):
        for i in range(x, x + w):
            self.put(i, y, colour)
            self.put(i, y + h - 1, colour)
        for j in range(y, y + h):
            self.put(x, j, colour)
            self.put(x + w - 1, j, colour)

    def line(self, x0, y0, x1, y1, colour):
        x0, y0, x1, y1 = int(x0), int(y0), int(x1), int(y1)
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.put(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, colour):
        """Filled circle around a pixel centre (cx, cy may be halves for even sizes)."""
        for j in range(int(math.floor(cy - r)), int(math.ceil(cy + r)) + 1):
            for i in range(int(math.floor(cx - r)), int(math.ceil(cx + r)) + 1):
                if (i - cx) ** 2 + (j - cy) ** 2 <= r * r + 0.25:
                    self.put(i, j, colour)

    def template(self, rows, key, x=0, y=0):
        """Draws ASCII rows; each character is looked up in key, and '.' or ' ' leave the pixel."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch in ". ":
                    continue
                self.put(x + i, y + j, key[ch])

    def blit(self, other, x, y):
        """Copies the opaque pixels of another canvas onto this one."""
        for j in range(other.height):
            for i in range(other.width):
                c = other.get(i, j)
                if c[3]:
                    self.put(x + i, y + j, c)

    def mix(self, x, y, colour):
        """Composites one pixel over this canvas with its alpha."""
        if not colour[3] or not self.inside(x, y):
            return
        if colour[3] == 255:
            self.pixels[y * self.width + x] = colour
            return
        d = self.get(x, y)
        a = colour[3] / 255.0
        out_a = a + d[3] / 255.0 * (1 - a)
        rgb = tuple(int(round((colour[k] * a + d[k] * d[3] / 255.0 * (1 - a)) / out_a)) for k in range(3))
        self.pixels[y * self.width + x] = rgb + (int(round(out_a * 255)),)

    def blend(self, other, x, y):
        """Composites another canvas over this one with its alpha."""
        for j in range(other.height):
            for i in range(other.width):
                self.mix(x + i, y + j, other.pixels[j * other.width + i])

    def flipped(self):
        out = Canvas(self.width, self.height)
        for j in range(self.height):
            for i in range(self.width):
                out.put(self.width - 1 - i, j, self.get(i, j))
        return out

    def copy(self):
        out = Canvas(self.width, self.height)
        out.pixels = list(self.pixels)
        return out

    def outline(self, colour):
        """Adds a one-pixel outline of the given colour around every opaque shape (4-neighbourhood)."""
        out = self.copy()
        for j in range(self.height):
            for i in range(self.width):
                if self.get(i, j)[3]:
                    continue
                if any(self.get(i + dx, j + dy)[3] for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                    out.put(i, j, colour)
        self.pixels = out.pixels

    def light(self, ramp):
        """Rim lighting from the top left: where a shape is at least two pixels thick, its pixel on
        the right or lower edge takes its colour's shadow tone and its pixel on the left or upper
        edge its highlight; one-pixel strokes keep their colour. ramp maps a colour to
        (highlight, shadow); None keeps the colour."""
        src = self.copy()

        def solid(i, j):
            return src.get(i, j)[3] != 0

        for j in range(self.height):
            for i in range(self.width):
                c = src.get(i, j)
                if not c[3] or c not in ramp:
                    continue
                hi, lo = ramp[c]
                lower_right = (not solid(i + 1, j) and solid(i - 1, j)) or (not solid(i, j + 1) and solid(i, j - 1))
                upper_left = (not solid(i - 1, j) and solid(i + 1, j)) or (not solid(i, j - 1) and solid(i, j + 1))
                if lo and lower_right:
                    self.put(i, j, lo)
                elif hi and upper_left:
                    self.put(i, j, hi)

    def shifted(self, dx, dy):
        out = Canvas(self.width, self.height)
        out.blit(self, dx, dy)
        return out

    def save(self, path):
        write_png(path, self.width, self.height, self.pixels)


def strip(frames):
    """A horizontal strip of equally sized frames."""
    w, h = frames[0].width, frames[0].height
    out = Canvas(w * len(frames), h)
    for n, f in enumerate(frames):
        if (f.width, f.height) != (w, h):
            raise ValueError("frames of one strip must share a size")
        out.blit(f, n * w, 0)
    return out


def noise(x, y, seed):
    """A deterministic value in [0, 1) for a pixel, for textures that must not change between runs."""
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65536.0
