"""Draws the game's icon: the player's head from its first idle frame, at whole-number scales.

Run from anywhere: python3 tools/art/make_icons.py. It writes dist/icons/NxN.png for the sizes a
desktop looks up and assets/icon.png, the 64-pixel one that the asset data gives the window.
Scaling is nearest neighbour only, so every icon keeps the sprite's hard pixels.
"""

import os
import sys

sys.dont_write_bytecode = True

import art_actors as actors  # noqa: E402
from raster import Canvas  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SIZES = [16, 32, 48, 64, 128, 256]
WINDOW_SIZE = 64


def head():
    """The top of the player's front-facing idle frame, as tall as it is wide."""
    figure = actors.player("down_right", False)[0]
    side = figure.width
    out = Canvas(side, side)
    out.blit(figure, 0, 0)
    return out


def scaled(canvas, factor):
    out = Canvas(canvas.width * factor, canvas.height * factor)
    out.pixels = [canvas.get(x // factor, y // factor) for y in range(out.height) for x in range(out.width)]
    return out


def main():
    base = head()
    icons = os.path.join(ROOT, "dist", "icons")
    os.makedirs(icons, exist_ok=True)
    for size in SIZES:
        if size % base.width:
            raise ValueError("%d is not a whole multiple of the %d-pixel head" % (size, base.width))
        scaled(base, size // base.width).save(os.path.join(icons, "%dx%d.png" % (size, size)))
    scaled(base, WINDOW_SIZE // base.width).save(os.path.join(ROOT, "assets", "icon.png"))


if __name__ == "__main__":
    main()
