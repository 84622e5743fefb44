"""The dungeon: floor, wall and grass tiles, the ladders, flowers and the plant enemy.

Walls stand 16 pixels tall: a wall's top face starts 16 pixels above its cell, so the floor cell
above a wall gets the overhang (the lower half of that top face) and a wall with floor below it
shows its top face in its upper half and its brick front in the lower half.
"""

from palette import BLUE, DARK, GREEN, KEY, LIGHT, PURPLE, RED, SHADE, faded
from raster import Canvas, noise

CELL = 32
WALL_HEIGHT = 16


def _floor(c, ox, oy):
    """Mossy flagstones, 16 pixels square and staggered by row, with a few pebbles."""
    c.rect(ox, oy, CELL, CELL, GREEN)
    for j in range(CELL):
        for i in range(CELL):
            n = noise(i, j, 1)
            shift = 8 if (j // 16) % 2 else 0
            seam = j % 16 == 15 or (i + shift) % 16 == 15
            if seam and n < 0.85:
                c.put(ox + i, oy + j, SHADE)
            elif n > 0.975:
                c.put(ox + i, oy + j, SHADE)
    for x, y in ((5, 4), (22, 9), (12, 25), (27, 21)):
        c.put(ox + x, oy + y, LIGHT)
        c.put(ox + x + 1, oy + y + 1, SHADE)


def _rock(c, ox, oy, rows=range(CELL)):
    """The top face of the walls and the solid rock: dark stone with purple grain that tiles."""
    for j in rows:
        for i in range(CELL):
            n = noise(i // 2, j // 2, 3) * 0.6 + noise(i, j, 8) * 0.4
            c.put(ox + i, oy + j, PURPLE if n > 0.8 else DARK)


def _wall_lip(c, ox, oy):
    """The far edge of a wall's top face against the floor beyond it: an outline and a lit rim."""
    c.rect(ox, oy, CELL, 1, DARK)
    c.rect(ox, oy + 1, CELL, 1, PURPLE)
    for i in range(CELL):
        if noise(i, 0, 4) < 0.3:
            c.put(ox + i, oy + 2, PURPLE)


def _bricks(c, ox, oy, height):
    """The wall's front face: courses of bricks, each lit on its upper left, over a dark foot."""
    course = 5
    for j in range(height):
        row, within = divmod(j, course)
        stagger = 5 if row % 2 else 0
        for i in range(CELL):
            along = (i + stagger) % 11
            if within == course - 1 or along == 10:
                colour = DARK
            elif within == 0 and along < 4 or along == 0 and within < 3:
                colour = RED
            else:
                colour = PURPLE
            c.put(ox + i, oy + j, colour)
    c.rect(ox, oy, CELL, 1, LIGHT)
    for i in range(CELL):
        c.put(ox + i, oy + height - 2, DARK if noise(i, 1, 9) < 0.6 else PURPLE)
    c.rect(ox, oy + height - 1, CELL, 1, DARK)


def randuntest():
    """ts_randuntest: floor, floor under a wall, wall top, wall front and overhang."""
    c = Canvas(2 * CELL, 3 * CELL)
    _floor(c, 0, 0)
    _floor(c, CELL, 0)
    # Under a wall the floor lies in the wall's shadow, deepest at the wall's foot.
    for j in range(8):
        for i in range(CELL):
            if j < 5 or noise(i, j, 6) < (8 - j) / 6.0:
                c.put(CELL + i, j, SHADE)
    c.rect(CELL, 0, CELL, 1, DARK)
    _rock(c, CELL, CELL)
    _rock(c, 0, CELL, range(WALL_HEIGHT))
    _bricks(c, 0, CELL + WALL_HEIGHT, CELL - WALL_HEIGHT)
    _rock(c, 0, 2 * CELL, range(WALL_HEIGHT, CELL))
    _wall_lip(c, 0, 2 * CELL + WALL_HEIGHT)
    return c


GRASS_TUFTS = [
    [(6, 9), (20, 5), (13, 20), (26, 17), (5, 28), (18, 30), (28, 27)],
    [(9, 5), (24, 11), (5, 18), (16, 25), (27, 28), (15, 13)],
    [(15, 8), (4, 13), (27, 24), (10, 27), (23, 3), (19, 18)],
    [(7, 7), (19, 15), (28, 5), (8, 23), (22, 27), (3, 15)],
]


def _tuft(c, x, y, seed):
    """A tuft of blades in the darker tone, lit at the tips, over its own small shadow."""
    for dx in range(-2, 4):
        c.put(x + dx, y + 1, SHADE)
    blades = [(-2, 3, -1), (-1, 4, 0), (0, 5, 0), (1, 4, 1), (2, 3, 1)]
    for k, (dx, h, lean) in enumerate(blades):
        tall = h + (1 if noise(k, seed, 7) > 0.5 else 0)
        for t in range(tall):
            px = x + dx + (lean if t >= tall - 2 else 0)
            tip = t == tall - 1
            c.put(px, y - t, (BLUE if k % 2 else LIGHT) if tip and noise(k, seed, 12) > 0.4 else SHADE)


def grass():
    """ts_grass: four cells of grass tufts over a transparent ground, laid over the floor."""
    c = Canvas(2 * CELL, 2 * CELL)
    for n, tufts in enumerate(GRASS_TUFTS):
        ox, oy = (n % 2) * CELL, (n // 2) * CELL
        for k, (x, y) in enumerate(tufts):
            _tuft(c, ox + x, oy + y, n * 10 + k)
    return c


def wall_debug():
    c = Canvas(CELL, CELL)
    c.rect(0, 0, CELL, CELL, faded(RED, 70))
    c.frame(0, 0, CELL, CELL, RED)
    c.line(0, 0, CELL - 1, CELL - 1, RED)
    c.line(CELL - 1, 0, 0, CELL - 1, RED)
    return [c]


def cell_marker():
    c = Canvas(CELL, CELL)
    c.rect(0, 0, CELL, CELL, faded(BLUE, 60))
    c.frame(0, 0, CELL, CELL, BLUE)
    return [c]


LADDER_W, LADDER_H = 16, 128
LADDER_ORIGIN = [8, 112]
# The part that the player touches: the ladder's foot, reaching half a cell below it.
LADDER_MASK = [0, 96, 15, 127]


def ladder():
    """The up ladder, drawn stretched upright from its foot: two lit rails, rungs every 8 pixels,
    and daylight coming down from the hole at its top."""
    c = Canvas(LADDER_W, LADDER_H)
    for rail in (1, 12):
        c.rect(rail - 1, 0, 1, LADDER_H, DARK)
        c.rect(rail, 0, 1, LADDER_H, LIGHT)
        c.rect(rail + 1, 0, 1, LADDER_H, RED)
        c.rect(rail + 2, 0, 1, LADDER_H, DARK)
    for y in range(4, LADDER_H, 8):
        c.rect(4, y - 1, 8, 1, DARK)
        c.rect(4, y, 8, 1, LIGHT)
        c.rect(4, y + 1, 8, 1, RED)
        c.rect(4, y + 2, 8, 1, DARK)
    for y in range(6):
        for x in range(LADDER_W):
            if noise(x, y, 11) < (6 - y) / 6.0:
                c.put(x, y, faded(LIGHT, 255 - y * 30))
    return [c]


LADDER_SHADOW_W, LADDER_SHADOW_H = 48, 36
LADDER_SHADOW_ORIGIN = [8, 1]


def ladder_shadow():
    """The up ladder's shadow, cast down and to the right from its foot."""
    c = Canvas(LADDER_SHADOW_W, LADDER_SHADOW_H)
    ox, oy = LADDER_SHADOW_ORIGIN
    length = 32
    for t in range(length + 1):
        for rail in (-7, 6):
            c.put(ox + rail + t, oy + t, SHADE)
            c.put(ox + rail + 1 + t, oy + t, SHADE)
        if t % 6 == 3:
            for k in range(-6, 7):
                c.put(ox + k + t, oy + t, SHADE)
    return [c]


def ladder_down():
    """The way down on a cell corner: frame 0 a barred hatch, frame 1 the open shaft."""
    frames = []
    for open_ in (False, True):
        c = Canvas(CELL, CELL)
        c.rect(3, 3, 26, 26, DARK)
        c.frame(2, 2, 28, 28, PURPLE)
        c.frame(3, 3, 26, 26, DARK)
        for i in range(2, 30):
            c.put(i, 2, LIGHT if i < 20 else PURPLE)
            c.put(2, i, LIGHT if i < 20 else PURPLE)
        if open_:
            for y in range(5, 29, 5):
                width = 14 - (28 - y) // 5
                c.rect(16 - width // 2, y, width, 1, LIGHT if y > 14 else PURPLE)
            c.rect(8, 5, 1, 23, PURPLE)
            c.rect(23, 5, 1, 23, PURPLE)
            c.rect(4, 4, 24, 1, faded(BLUE, 200))
        else:
            for x in range(6, 27, 5):
                c.rect(x, 4, 2, 24, PURPLE)
                c.rect(x, 4, 1, 24, RED)
            c.rect(4, 14, 24, 3, PURPLE)
            c.rect(4, 14, 24, 1, RED)
            c.rect(14, 13, 4, 5, DARK)
            c.rect(15, 14, 2, 2, RED)
        frames.append(c)
    return frames


FLOWER = [
    "....pp.pp...",
    "...pbbpbbp..",
    "..pbbbbbbbp.",
    "..pbbllbbbp.",
    "...pbllbbp..",
    "..pbbbbbbbp.",
    "...pbbpbbp..",
    "....pp.pp...",
    "......g.....",
    "..gg..g.....",
    "...ggg.gg...",
    "......gg....",
    "......g.....",
]
FLOWER_RAMP = {BLUE: (LIGHT, None), RED: (LIGHT, None), GREEN: (None, SHADE)}


def flower():
    """Frame 0 the ordinary blue flower, frame 1 the red hp flower with a light heart."""
    frames = []
    for hp in (False, True):
        c = Canvas(14, 16)
        rows = FLOWER
        if hp:
            rows = [r.replace("b", "r") for r in FLOWER]
            rows[2] = "..prlrrlrrp."
            rows[3] = "..prllllrrp."
            rows[4] = "...prllrrp.."
            rows[5] = "..prrlrrrrp."
        c.template(rows, KEY, 1, 1)
        c.light(FLOWER_RAMP)
        c.outline(DARK)
        frames.append(c)
    return frames


FLOWER_ORIGIN = [7, 13]


def flower_gib():
    """The two kinds of pieces a cut flower bursts into: a petal and a leaf."""
    petal = Canvas(7, 7)
    petal.template([".bb..", "bblb.", "bbbbb", ".bbb.", "..b.."], KEY, 1, 1)
    petal.outline(DARK)
    leaf = Canvas(7, 7)
    leaf.template(["..ggg", ".gggg", "ggggs", "ggss.", "gs..."], KEY, 1, 1)
    leaf.outline(DARK)
    return [petal, leaf]


CU_BASE = [
    ".......pppppp.......",
    ".....ppbbbpppp......",
    "....pbbpppppprpp....",
    "...pbppprpppppppp...",
    "..ppppppppppprpppp..",
    "gg.pprppppppppppp..g",
    ".gggppppppprpppp.gg.",
    "..gggsppppppppsggg..",
    "....gssgg..ggssg....",
]


def cu_base():
    """The plant's spotted bulb between two leaves, the stalk rising from its middle."""
    c = Canvas(22, 11)
    c.template(CU_BASE, KEY, 1, 1)
    c.light({GREEN: (LIGHT, SHADE)})
    c.outline(DARK)
    return [c]


CU_BASE_ORIGIN = [11, 5]


def cu_stalk():
    """Stretched between the plant's base and its swaying tip; dark on its shaded right side so it
    stands out on the floor."""
    c = Canvas(2, 20)
    c.rect(0, 0, 1, 20, SHADE)
    c.rect(1, 0, 1, 20, DARK)
    c.rect(0, 0, 2, 2, GREEN)
    return [c]


CU_FRUIT_ORIGIN = [8, 8]


def cu_fruit():
    """Frame 0 the fruit hanging from the stalk by its stem, frame 1 the spiky fruit in flight."""
    ox, oy = CU_FRUIT_ORIGIN
    hanging = Canvas(16, 16)
    hanging.disc(ox, oy + 1, 4, RED)
    hanging.line(ox - 1, oy - 3, ox - 4, oy - 6, GREEN)
    hanging.put(ox - 2, oy - 5, GREEN)
    hanging.light({RED: (LIGHT, PURPLE)})
    hanging.outline(DARK)
    flying = Canvas(16, 16)
    for dx, dy in ((0, -6), (6, 0), (0, 6), (-6, 0), (4, -4), (4, 4), (-4, 4), (-4, -4)):
        flying.line(ox, oy, ox + dx, oy + dy, RED)
    flying.disc(ox, oy, 4, RED)
    flying.put(ox - 1, oy - 1, LIGHT)
    flying.put(ox, oy - 2, LIGHT)
    flying.light({RED: (None, PURPLE)})
    flying.outline(DARK)
    return [hanging, flying]


CU_BULLET_ORIGIN = [4, 3]


def cu_bullet():
    c = Canvas(9, 7)
    c.template(["..rrr..", ".rrllr.", "rrllllr", ".rrllr.", "..rrr.."], KEY, 1, 1)
    c.outline(DARK)
    return [c]
