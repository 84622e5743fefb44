"""Composites every sprite strip and tile set of the assets into one PNG, each named below it in
fnt_piczel, then mock views of the game (a floor with and without the lighting layer, the loading
and death screens, the info panel and debug overlay) with every overlay text in its font, and
both fonts' full character sets, so the art can be judged as a whole.

Usage: python3 tools/art/contact_sheet.py [output.png] [--assets DIR] [--scale N]
Default output: build/contact_sheet.png; default scale 2. Pure Python.
"""

import argparse
import json
import os
import sys

sys.dont_write_bytecode = True

import png  # noqa: E402
from palette import BLUE, DARK, GREEN, LIGHT, PURPLE, RED, WHITE  # noqa: E402
from raster import Canvas  # noqa: E402
from text import Font  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SHEET_W = 1024
GAP = 8
BACKDROP = (70, 70, 92, 255)
TILE_BACK = (58, 58, 80, 255)
ORIGIN_MARK = (255, 0, 255, 255)

# Every character of both fonts; "#" is left out, since it starts a new line in a drawn text.
CHARSET = ["".join(chr(c) for c in range(32, 80) if c != 35),
           "".join(chr(c) for c in range(80, 127)) + "  \u1ea9 \u1e41 \u1e08 \u1e51"]


def load(path):
    w, h, pixels = png.read(path)
    c = Canvas(w, h)
    c.pixels = pixels
    return c


def load_fonts(assets):
    out = {}
    with open(os.path.join(assets, "fonts.json")) as f:
        for entry in json.load(f):
            out[entry["name"]] = Font(load(os.path.join(assets, entry["file"])), entry["glyphs"],
                                      entry["line_height"])
    return out


def card(image, label, font, frames=1, origin=None):
    """One entry of the sheet: the image on a panel, frame borders and origins marked, the name below."""
    w = max(image.width, font.width(label)) + 4
    h = image.height + 4 + font.line_height + 2
    c = Canvas(w, h, BACKDROP)
    c.rect(2, 2, image.width, image.height, TILE_BACK)
    c.blend(image, 2, 2)
    fw = image.width // frames
    for n in range(1, frames):
        for y in range(0, image.height, 2):
            c.put(2 + n * fw, 2 + y, DARK)
    if origin is not None:
        for n in range(frames):
            c.put(2 + n * fw + origin[0], 2 + origin[1], ORIGIN_MARK)
    font.draw(c, 2, image.height + 4, label, LIGHT)
    return c


def layout(cards, width):
    """Packs cards in rows, left to right; returns (positions, total height)."""
    x = y = row_h = 0
    at = []
    for c in cards:
        if x and x + c.width > width:
            x, y, row_h = 0, y + row_h + GAP, 0
        at.append((x, y))
        x += c.width + GAP
        row_h = max(row_h, c.height)
    return at, y + row_h


def charset_card(fonts):
    """Every glyph of both fonts, button icons included, drawn as text."""
    lines = [(fonts[name], text) for name in ("fnt_piczel", "fnt_amatic") for text in CHARSET]
    h = sum(f.line_height for f, _ in lines) + 4 * len(lines) + 8
    c = Canvas(SHEET_W - 2 * GAP, h, PURPLE)
    c.rect(2, 2, c.width - 4, h - 4, DARK)
    y = 6
    for f, text in lines:
        f.draw(c, 8, y, text, LIGHT)
        y += f.line_height + 4
    return c


VIEW_W, VIEW_H = 640, 360

# A floor laid out by the game's tile rules: '#' rock, '.' carved floor, 'g' carved floor with grass.
SCENE_MAP = [
    "####################",
    "#####...g####....###",
    "###g.......##..g...#",
    "###....g...........#",
    "#......####....g...#",
    "#.g....####........#",
    "#..........g..######",
    "###.........g.######",
    "###..g.............#",
    "#####....###.......#",
    "#####....###..g....#",
    "####################",
]
PLAYER = (208, 200)
FOCUS = (240, 190)
LADDER_DOWN = (512, 256)
LADDER_UP = (208, 160)
# Actors and pieces: (sprite, frame, x, y, xscale, shadow y offset or None, shadow yscale, depth).
# A depth of None stands for -y, as the actors set it.
SCENE_ACTORS = [
    ("spr_player_run_down_right", 1, PLAYER[0], PLAYER[1], 1, -2, -0.5, None),
    ("spr_sword", 1, PLAYER[0], PLAYER[1] - 16, 1, 8, 1, -PLAYER[1] - 51),
    ("spr_sword_hit", 1, PLAYER[0], PLAYER[1] - 16, 1, None, 1, -PLAYER[1] - 50),
    ("spr_skeleton_run", 2, 300, 214, -1, -2, -0.5, None),
    ("spr_skeleton_run", 0, 330, 236, -1, -2, -0.5, None),
    ("spr_skeleton_idle", 0, 560, 120, 1, -2, -0.5, None),
    ("spr_flower", 0, 112, 176, 1, -2, -0.5, None),
    ("spr_flower", 0, 592, 144, 1, -2, -0.5, None),
    ("spr_flower", 1, 496, 176, 1, -2, -0.5, None),
    ("spr_cu_fruit", 1, 150, 260, 1, 3, 1, None),
    ("spr_cu_bullet", 0, 176, 250, 1, 3, 1, None),
    ("spr_cu_bullet", 0, 130, 282, 1, 3, 1, None),
    ("spr_bone", 0, 286, 190, 1, 1, 1, 4000),
    ("spr_skull", 0, 270, 180, 1, 1, 1, 4000),
    ("spr_ribcage", 0, 300, 176, 1, 1, 1, 4000),
    ("spr_flower_gib", 0, 120, 150, 1, 1, 1, 4000),
    ("spr_flower_gib", 1, 96, 166, 1, 1, 1, 4000),
    ("spr_ladder_down", 0, LADDER_DOWN[0], LADDER_DOWN[1], 1, None, 1, 9000),
    ("spr_ladder_shadow", 0, LADDER_UP[0], LADDER_UP[1], 1, None, 1, 5000),
]
PLANT = (432, 304)
SHADOW = (121, 177, 105, 255)


def draw_sprite(target, sprite, frame, x, y, xscale=1, yscale=1, fog=None, alpha=255):
    """Draws one frame the way the engine does: origin, scale (negative mirrors), optional fog."""
    image, frames, (ox, oy) = sprite
    fw = image.width // frames
    x0, x1 = sorted((x - ox * xscale, x + (fw - ox) * xscale))
    y0, y1 = sorted((y - oy * yscale, y + (image.height - oy) * yscale))
    for py in range(int(y0), int(y1) + 1):
        for px in range(int(x0), int(x1) + 1):
            u = (px + 0.5 - x) / xscale + ox
            v = (py + 0.5 - y) / yscale + oy
            if not (0 <= u < fw and 0 <= v < image.height):
                continue
            c = image.get(frame * fw + int(u), int(v))
            if not c[3]:
                continue
            target.mix(px, py, (fog[:3] if fog else c[:3]) + (c[3] * alpha // 255,))


def draw_stretched(target, sprite, frame, x, y, w, h, fog=None):
    """draw_sprite_pos for an upright rectangle: the frame stretched onto (x, y, w, h)."""
    image, frames, _ = sprite
    fw = image.width // frames
    for j in range(h):
        for i in range(w):
            c = image.get(frame * fw + i * fw // w, j * image.height // h)
            target.mix(x + i, y + j, (fog[:3] if fog else c[:3]) + (c[3],))


def floor_view(sprites, tiles, lit):
    """A mock floor in view 0: the tile layers and instances merged by depth, optionally darkened
    by the lighting layer with its focus pool and clear pools at the player and the ladders."""
    rows, cols = len(SCENE_MAP), len(SCENE_MAP[0])
    ts, grass = tiles["ts_randuntest"], tiles["ts_grass"]

    def carved(cx, cy):
        return 0 <= cy < rows and 0 <= cx < cols and SCENE_MAP[cy][cx] != "#"

    def tile(image, left, top, x, y):
        return lambda t: t.blend(image_cell(image, left, top), x, y)

    items = []
    for cy in range(rows):
        for cx in range(cols):
            x, y = cx * 32, cy * 32
            if carved(cx, cy):
                items.append((10000, tile(ts, 0 if carved(cx, cy - 1) else 32, 0, x, y)))
                if SCENE_MAP[cy][cx] == "g":
                    items.append((9999, tile(grass, 32 * (cx % 2), 32 * (cy % 2), x, y)))
                if not carved(cx, cy + 1):
                    items.append((-(y + 32), tile(ts, 0, 64, x, y)))
            elif carved(cx, cy + 1):
                items.append((2222, tile(ts, 0, 32, x, y)))
            else:
                items.append((3333, tile(ts, 32, 32, x, y)))
    for name, frame, x, y, xs, sy, ys, depth in SCENE_ACTORS:
        spr = sprites[name]
        items.append((-y if depth is None else depth,
                      lambda t, spr=spr, frame=frame, x=x, y=y, xs=xs: draw_sprite(t, spr, frame, x, y, xs)))
        if sy is not None:
            items.append((5000, lambda t, spr=spr, frame=frame, x=x, y=y + sy, xs=xs, ys=ys:
                          draw_sprite(t, spr, frame, x, y, xs, ys, SHADOW)))
    px, py = PLANT

    def plant(t):
        draw_sprite(t, sprites["spr_cu_base"], 0, px, py)
        draw_stretched(t, sprites["spr_cu_stalk"], 0, px - 1, py - 20, 2, 20)
        draw_sprite(t, sprites["spr_cu_fruit"], 0, px + 6, py - 9)

    def plant_shadow(t):
        draw_sprite(t, sprites["spr_cu_base"], 0, px, py + 2, fog=SHADOW)
        draw_stretched(t, sprites["spr_cu_stalk"], 0, px - 1, py + 2, 2, 10, SHADOW)
        draw_sprite(t, sprites["spr_cu_fruit"], 0, px + 6, py + 11, 1, -0.5, SHADOW)

    lx, ly = LADDER_UP
    items += [(-py, plant), (5000, plant_shadow),
              (-ly, lambda t: draw_stretched(t, sprites["spr_ladder"], 0, lx - 8, ly - 128, 16, 128))]
    c = Canvas(VIEW_W, VIEW_H, DARK)
    for _, draw in sorted(items, key=lambda item: -item[0]):
        draw(c)
    if lit:
        darken(c)
    return c


def image_cell(image, left, top):
    cell = Canvas(32, 32)
    for j in range(32):
        for i in range(32):
            cell.put(i, j, image.get(left + i, top + j))
    return cell


def darken(c):
    """The lighting layer at full radii: dark everywhere, half dark in the focus pool, clear in the
    pools at the player and at the ladders."""
    focus_tone = tuple(int(DARK[k] * (1 - DARK[k] / 255.0)) for k in range(3))
    clear = [(PLAYER[0], PLAYER[1] - 16, 128), (LADDER_DOWN[0] + 16, LADDER_DOWN[1] + 16, 64),
             (LADDER_UP[0], LADDER_UP[1], 64)]
    for y in range(c.height):
        for x in range(c.width):
            if any((x - cx) ** 2 + (y - cy) ** 2 <= r * r for cx, cy, r in clear):
                continue
            if (x - FOCUS[0]) ** 2 + (y - FOCUS[1]) ** 2 <= 192 * 192:
                under = c.get(x, y)
                c.put(x, y, tuple((under[k] + focus_tone[k]) // 2 for k in range(3)) + (255,))
            else:
                c.put(x, y, DARK)


def hud(c, sprites, fonts, prompt):
    """The HUD and a ladder prompt as the controller draws them, each over its drop shadow."""
    piczel = fonts["fnt_piczel"]
    for dy, colour in ((1, DARK), (0, WHITE)):
        fog = DARK if dy else None
        draw_sprite(c, sprites["spr_hud_hp"], 0, 8, 8 + dy, fog=fog)
        piczel.draw(c, 28, 10 + dy, "x25", colour)
        draw_sprite(c, sprites["spr_hud_flowers"], 0, VIEW_W - 8, 8 + dy, fog=fog)
        piczel.draw(c, VIEW_W - 28, 10 + dy, "12x", colour, "right")
        piczel.draw(c, VIEW_W // 2, 10 + dy, "Floor 2", colour, "center")
        piczel.draw(c, VIEW_W // 2, VIEW_H - 32 + dy, prompt, colour, "center")


def footer(c, fonts):
    """The info prompt and the credit line, bottoms 4 pixels above the view's bottom edge."""
    piczel = fonts["fnt_piczel"]
    y = VIEW_H - 4 - piczel.line_height
    piczel.draw(c, 4, y, "\u1e08/\u1e51 Info", WHITE)
    piczel.draw(c, VIEW_W - 4, y, "VINTRA v0.5", WHITE, "right")


def loading_view(sprites, fonts):
    c = Canvas(VIEW_W, VIEW_H, DARK)
    fonts["fnt_amatic"].draw(c, VIEW_W // 2, 64, "Generating Dungeon floor 2#....", LIGHT, "center")
    fonts["fnt_piczel"].draw(c, VIEW_W // 2, VIEW_H - 16, "00:03:07", WHITE, "center")
    ax, bx, ay = 192, VIEW_W - 192, VIEW_H - 128
    draw_sprite(c, sprites["spr_load_floor"], 1, ax, ay)
    draw_sprite(c, sprites["spr_load_wall"], 1, bx, ay)
    draw_sprite(c, sprites["spr_load_done"], 0, ax, ay + 48)
    footer(c, fonts)
    return c


def death_view(sprites, fonts):
    c = Canvas(VIEW_W, VIEW_H, DARK)
    piczel = fonts["fnt_piczel"]
    fonts["fnt_amatic"].draw(c, VIEW_W // 2, 64, "You died!#......", LIGHT, "center")
    rows = [(BLUE, "Died on floor: 2"), (RED, "#Flowers picked: 12"), (GREEN, "##Bad guys killed: 7"),
            (WHITE, "###Time: 00:03:07##\u1ea9/\u1e41 - Try delving into the Voradaz or Uzudeva again!")]
    for colour, text in rows:
        piczel.draw(c, VIEW_W // 2, 128, text, colour, "center")
    footer(c, fonts)
    return c


def debug_view(sprites, tiles, fonts):
    """The lit floor with the info panel slid fully up and the debug overlay."""
    c = floor_view(sprites, tiles, True)
    hud(c, sprites, fonts, "\u1ea9/\u1e41 Leave the dungeon#(Exit the game)")
    draw_sprite(c, sprites["spr_info"], 0, VIEW_W // 2, VIEW_H - 208)
    text = ("DEBUG VARIABLES#l axis h: 0#l axis v: 0#r axis h: 0.55#r axis v: -0.31#mouse_x: 412#mouse_y: 187"
            "#cursor state: keyboard_mouse#move_dir: 315#left_vib: 0#right_vib: 0#im angle: -430.25"
            "#im angle mod: -70.25#im angle mod: 70.25#current time: 187000#ww: 1280#wh: 720#c_dir: 29.41")
    fonts["fnt_piczel"].draw(c, 4, 2, text, WHITE)
    return c


def views(sprites, tiles, fonts):
    raw = floor_view(sprites, tiles, False)
    hud(raw, sprites, fonts, "\u1ea9/\u1e41 Climb to next floor")
    lit = floor_view(sprites, tiles, True)
    hud(lit, sprites, fonts, "Defeat all enemies to unlock next floor")
    draw_sprite(lit, sprites["spr_cursor"], 0, FOCUS[0] + 40, FOCUS[1] - 10)
    return [("view 0 in play, without the lighting layer", raw), ("view 0 in play, lit", lit),
            ("loading screen", loading_view(sprites, fonts)), ("death screen", death_view(sprites, fonts)),
            ("info panel open and debug overlay", debug_view(sprites, tiles, fonts))]


def build(assets):
    fonts = load_fonts(assets)
    label_font = fonts["fnt_piczel"]
    cards = []
    sprites = {}
    with open(os.path.join(assets, "sprites.json")) as f:
        for s in sorted(json.load(f), key=lambda e: e["index"]):
            image = load(os.path.join(assets, s["file"]))
            sprites[s["name"]] = (image, s["frames"], s["origin"])
            label = "%d %s (%d)" % (s["index"], s["name"], s["frames"])
            cards.append(card(image, label, label_font, s["frames"], s["origin"]))
    tiles = {}
    with open(os.path.join(assets, "backgrounds.json")) as f:
        for b in json.load(f):
            tiles[b["name"]] = load(os.path.join(assets, b["file"]))
            cards.append(card(tiles[b["name"]], "%d %s" % (b["index"], b["name"]), label_font))
    for name, font in sorted(fonts.items()):
        cards.append(card(font.image, name, label_font))
    for label, view in views(sprites, tiles, fonts):
        cards.append(card(view, label, label_font))
    cards.append(charset_card(fonts))
    at, height = layout(cards, SHEET_W - 2 * GAP)
    sheet = Canvas(SHEET_W, height + 2 * GAP, BACKDROP)
    for c, (x, y) in zip(cards, at):
        sheet.blit(c, GAP + x, GAP + y)
    return sheet


def scaled(c, k):
    if k == 1:
        return c
    out = Canvas(c.width * k, c.height * k)
    pixels = []
    for y in range(c.height):
        row = []
        for x in range(c.width):
            row.extend([c.pixels[y * c.width + x]] * k)
        pixels.extend(row * k)
    out.pixels = pixels
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output", nargs="?", default=os.path.join(ROOT, "build", "contact_sheet.png"))
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--scale", type=int, default=2)
    args = parser.parse_args()
    sheet = scaled(build(args.assets), args.scale)
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    sheet.save(args.output)
    print("%s: %d x %d" % (args.output, sheet.width, sheet.height))


if __name__ == "__main__":
    main()
