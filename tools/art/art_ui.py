"""The cursor, the loading icons, the HUD icons and the info panel."""

from art_world import FLOWER, FLOWER_RAMP
from palette import BLUE, DARK, GREEN, KEY, LIGHT, PURPLE, RED, SHADE
from raster import Canvas

CURSOR_ORIGIN = [6, 6]


def cursor():
    """Frame 0 an open sight, frame 1 the sight closed in red while the attack is held."""
    frames = []
    for attacking in (False, True):
        c = Canvas(13, 13)
        ring = RED if attacking else LIGHT
        r = 3 if attacking else 4
        for j in range(13):
            for i in range(13):
                if abs(((i - 6) ** 2 + (j - 6) ** 2) ** 0.5 - r) < 0.5:
                    c.put(i, j, ring)
        for k in range(r + 1, 6):
            for x, y in ((6, 6 - k), (6, 6 + k), (6 - k, 6), (6 + k, 6)):
                c.put(x, y, ring)
        if attacking:
            c.put(6, 6, ring)
        else:
            for x, y in ((6, 6), (6, 1), (6, 11), (1, 6), (11, 6)):
                c.put(x, y, BLUE)
        c.outline(DARK)
        frames.append(c)
    return frames


ICON_ORIGIN = [16, 16]

FLOOR_STEPS = [[(1, 1), (1, 2), (2, 2)], [(1, 1), (1, 2), (2, 2), (2, 3), (3, 3)]]


def load_floor():
    """The floor walker at work: carved cells of a small map, the walk two cells on in frame 1."""
    frames = []
    for steps in FLOOR_STEPS:
        c = Canvas(32, 32)
        c.rect(2, 2, 28, 28, DARK)
        c.frame(2, 2, 28, 28, PURPLE)
        for gx, gy in steps:
            c.rect(2 + gx * 6, 2 + gy * 6, 6, 6, GREEN)
            c.rect(2 + gx * 6, 2 + gy * 6 + 5, 6, 1, SHADE)
        gx, gy = steps[-1]
        c.rect(4 + gx * 6, 4 + gy * 6, 2, 2, RED)
        c.outline(DARK)
        frames.append(c)
    return frames


def _brick_row(c, y, offset, count, colour):
    for k in range(count):
        x = 3 + offset + k * 9
        c.rect(x, y, 8, 4, colour)
        c.rect(x, y, 8, 1, RED)
        c.rect(x, y + 3, 8, 1, DARK)


def load_wall():
    """The wall pass at work: a brick wall, with a brick being laid in the second frame."""
    frames = []
    for laying in (False, True):
        c = Canvas(32, 32)
        c.rect(2, 26, 28, 4, DARK)
        for n in range(4):
            _brick_row(c, 22 - n * 4, 0 if n % 2 == 0 else 4, 3 if n % 2 == 0 else 2, PURPLE)
        if laying:
            c.rect(12, 3, 8, 4, LIGHT)
            c.rect(12, 6, 8, 1, BLUE)
        c.outline(DARK)
        frames.append(c)
    return frames


DONE = [
    "..........gg",
    ".........ggg",
    "........ggg.",
    ".gg....ggg..",
    "gggg..ggg...",
    ".gggggggg...",
    "..gggggg....",
    "...gggg.....",
    "....gg......",
]


def load_done():
    c = Canvas(16, 16)
    c.template(DONE, KEY, 2, 3)
    c.light({GREEN: (LIGHT, SHADE)})
    c.outline(DARK)
    return [c]


DONE_ORIGIN = [8, 8]

HEART = [
    ".rrr...rrr.",
    "rrlrr.rrrrr",
    "rlrrrrrrrrr",
    "rrrrrrrrrrr",
    "rrrrrrrrrrr",
    ".rrrrrrrrr.",
    "..rrrrrrr..",
    "...rrrrr...",
    "....rrr....",
    ".....r.....",
]

HUD_W, HUD_H = 16, 14


def hud_hp():
    c = Canvas(HUD_W, HUD_H)
    c.template(HEART, KEY, 3, 2)
    c.light({RED: (None, PURPLE)})
    c.outline(DARK)
    return [c]


def hud_flowers():
    """The flower the player picks, its head and the top of its stem."""
    c = Canvas(HUD_W, HUD_H)
    c.template(FLOWER[:11], KEY, 2, 1)
    c.light(FLOWER_RAMP)
    c.outline(DARK)
    return [c]


HUD_HP_ORIGIN = [0, 0]
HUD_FLOWERS_ORIGIN = [HUD_W, 0]

INFO_W, INFO_H = 384, 208
INFO_ORIGIN = [INFO_W // 2, 0]

INFO_TITLE = "How to delve"
INFO_ROWS = [
    ("Walk", "W A S D, arrow keys, d-pad or left stick"),
    ("Aim", "mouse or right stick"),
    ("Swing", "left mouse button or right trigger"),
    ("Climb", "\u1ea9/\u1e41 on a ladder"),
    ("Try again", "\u1ea9/\u1e41 once you have died"),
    ("This panel", "hold \u1e08/\u1e51"),
    ("Fullscreen", "F11 or start"),
    ("Debug", "Delete     Quit F4     Restart F5"),
]
INFO_NOTES = [
    ("Cut flowers with your sword: blue ones are picked,#red ones heal you.", GREEN),
    ("The way down opens once every skeleton is gone.", LIGHT),
    ("Cut plants drop a fruit that spits seeds. Watch out!", RED),
]


def info(piczel, amatic):
    """The info panel, slid up from below the view while the info input is held."""
    c = Canvas(INFO_W, INFO_H)
    c.rect(0, 0, INFO_W, INFO_H, DARK)
    c.rect(2, 2, INFO_W - 4, INFO_H - 2, PURPLE)
    c.rect(4, 4, INFO_W - 8, INFO_H - 4, DARK)
    c.rect(2, 2, INFO_W - 4, 1, LIGHT)
    c.rect(2, 2, 1, INFO_H - 2, LIGHT)
    for x, y in ((0, 0), (1, 0), (0, 1), (INFO_W - 1, 0), (INFO_W - 2, 0), (INFO_W - 1, 1)):
        c.put(x, y, (0, 0, 0, 0))
    amatic.draw(c, INFO_W // 2, 10, INFO_TITLE, LIGHT, "center")
    y = 38
    for label, text in INFO_ROWS:
        piczel.draw(c, 120, y, label, BLUE, "right")
        piczel.draw(c, 132, y, text, LIGHT)
        y += 12
    y += 6
    for note, colour in INFO_NOTES:
        piczel.draw(c, INFO_W // 2, y, note, colour, "center")
        y += piczel.line_height * (note.count("#") + 1) + 4
    return [c]
