"""Draws every sprite, tile set and font of the game and writes them with their manifests.

Run from anywhere: python3 tools/art/make_art.py [assets folder]. The output is deterministic.
"""

import json
import os
import sys

sys.dont_write_bytecode = True

import art_actors as actors  # noqa: E402
import art_ui as ui  # noqa: E402
import art_world as world  # noqa: E402
from art_fonts import font, fonts  # noqa: E402
from palette import DARK  # noqa: E402
from raster import strip  # noqa: E402

FIGURE = actors.FIGURE_ORIGIN
PLAYER_SPRITES = ["idle_down_right", "idle_down_left", "idle_up_right", "idle_up_left",
                  "run_down_left", "run_down_right", "run_up_left", "run_up_right"]


def centre(frames):
    return [frames[0].width // 2, frames[0].height // 2]


def sprites(font_entries):
    """Every sprite as (name, index, frames, origin, mask); the player's eight keep 10 to 17."""
    piczel, amatic = (font(f) for f in font_entries)
    s = [
        ("spr_wall", 0, world.wall_debug(), [0, 0], "full"),
        ("spr_cell", 1, world.cell_marker(), [0, 0], "full"),
        ("spr_player_mask", 2, actors.player_mask(), [6, 6], "full"),
        ("spr_sword", 3, actors.sword(), actors.SWORD_ORIGIN, "box"),
        ("spr_sword_hit", 4, actors.swing_arc(), actors.ARC_ORIGIN, "box"),
        ("spr_cursor", 5, ui.cursor(), ui.CURSOR_ORIGIN, "box"),
        ("spr_skeleton_idle", 6, actors.skeleton_idle(), FIGURE, "box"),
        ("spr_skeleton_run", 7, actors.skeleton_run(), FIGURE, "box"),
        ("spr_skeleton_mask", 8, actors.skeleton_mask(), [6, 14], "full"),
        ("spr_ladder", 9, world.ladder(), world.LADDER_ORIGIN, world.LADDER_MASK),
    ]
    for n, name in enumerate(PLAYER_SPRITES):
        kind, facing = name.split("_", 1)
        s.append(("spr_player_" + name, 10 + n, actors.player(facing, kind == "run"), FIGURE, "box"))
    s += [
        ("spr_ladder_shadow", 18, world.ladder_shadow(), world.LADDER_SHADOW_ORIGIN, "box"),
        ("spr_ladder_down", 19, world.ladder_down(), [0, 0], "full"),
        ("spr_flower", 20, world.flower(), world.FLOWER_ORIGIN, "box"),
        ("spr_flower_gib", 21, world.flower_gib(), [3, 3], "box"),
        ("spr_bone", 22, actors.bone(), None, "box"),
        ("spr_skull", 23, actors.skull(), None, "box"),
        ("spr_ribcage", 24, actors.ribcage(), None, "box"),
        ("spr_cu_base", 25, world.cu_base(), world.CU_BASE_ORIGIN, "box"),
        ("spr_cu_stalk", 26, world.cu_stalk(), [1, 19], "full"),
        ("spr_cu_fruit", 27, world.cu_fruit(), world.CU_FRUIT_ORIGIN, "box"),
        ("spr_cu_bullet", 28, world.cu_bullet(), world.CU_BULLET_ORIGIN, "box"),
        ("spr_load_floor", 29, ui.load_floor(), ui.ICON_ORIGIN, "box"),
        ("spr_load_wall", 30, ui.load_wall(), ui.ICON_ORIGIN, "box"),
        ("spr_load_done", 31, ui.load_done(), ui.DONE_ORIGIN, "box"),
        ("spr_hud_hp", 32, ui.hud_hp(), ui.HUD_HP_ORIGIN, "box"),
        ("spr_hud_flowers", 33, ui.hud_flowers(), ui.HUD_FLOWERS_ORIGIN, "box"),
        ("spr_info", 34, ui.info(piczel, amatic), ui.INFO_ORIGIN, "box"),
    ]
    return [(name, index, frames, origin or centre(frames), mask) for name, index, frames, origin, mask in s]


def backgrounds():
    return [("ts_randuntest", 1, world.randuntest()), ("ts_grass", 2, world.grass())]


SCRIPTS = ["movement_and_collision", "wall_escape", "place_meeting_round", "time_decode", "in_view",
           "in_view_xy", "in_view_c", "draw_in_view", "string_zeroes"]


def obj(name, number, sprite=None, mask=None, depth=0, visible=True, solid=False, persistent=False,
        parent=None, events=()):
    return {"name": name, "number": number, "parent": parent, "sprite": sprite, "mask": mask,
            "depth": depth, "visible": visible, "solid": solid, "persistent": persistent,
            "events": list(events)}


CDS = ["Create_0", "Step_0", "Draw_0"]
SKELETON = ["Create_0", "Alarm_1", "Alarm_0", "Step_0", "Draw_0"]
SHADOW_DEPTH = 5000
DEBRIS_DEPTH = 4000


def objects():
    o = [
        # Visible so that its draw handler runs; the handler draws only in debug mode.
        obj("obj_wall", 0, "spr_wall", solid=True, events=["Draw_0"]),
        obj("obj_dwall", 1, visible=False),
        obj("obj_wall_corner", 2, visible=False),
        obj("obj_wall_top", 3, visible=False),
        obj("obj_wall_front", 4, visible=False),
        obj("obj_wall_left", 5, visible=False),
        obj("obj_wall_right", 6, visible=False),
        obj("obj_wall_bottom", 7, visible=False),
        obj("obj_wall_rock", 8, visible=False),
        obj("obj_player", 9, "spr_player_idle_down_right", "spr_player_mask",
            events=["Create_0", "Alarm_0", "Step_2", "Step_0", "Draw_0"]),
        obj("obj_player_shadow", 10, "spr_player_idle_down_right", depth=SHADOW_DEPTH, events=["Step_0", "Draw_0"]),
        obj("obj_sword", 11, "spr_sword", events=["Create_0", "Alarm_0", "Step_0", "Draw_0"]),
        obj("obj_sword_shadow", 12, "spr_sword", depth=SHADOW_DEPTH, events=["Step_0", "Draw_0"]),
        obj("obj_sword_hit", 13, "spr_sword_hit", events=["Alarm_0", "Step_0", "Draw_0"]),
        obj("obj_controller", 14, depth=-11000,
            events=["Create_0", "Alarm_1", "Alarm_0", "Step_0", "Draw_64", "Draw_0"]),
        obj("obj_cursor", 15, "spr_cursor", depth=-10500,
            events=["Create_0", "Alarm_0", "Step_1", "Step_0", "Draw_64", "Draw_0"]),
        obj("obj_camera", 16, visible=False, events=["Create_0", "Alarm_0", "Step_0"]),
        obj("obj_lighting", 17, depth=-10000, events=["Create_0", "Step_0", "Other_5", "Draw_0"]),
        obj("obj_persistent", 18, visible=False, persistent=True, events=["Create_0", "Step_0"]),
        obj("obj_randun_controller", 19, visible=False, events=["Create_0", "Step_0"]),
        obj("obj_grid", 20, visible=False, events=["Create_0", "Other_3"]),
        obj("obj_floor_handler", 21, "spr_cell", visible=False, events=["Create_0", "Step_0"]),
        obj("obj_wall_handler", 22, "spr_cell", visible=False, events=["Create_0", "Step_0"]),
        obj("obj_dfloor", 23, "spr_cell", visible=False, events=["Create_0", "Step_0"]),
        obj("obj_floor", 24, visible=False),
        obj("obj_ladder", 25, "spr_ladder", events=CDS),
        obj("obj_ladder_shadow", 26, "spr_ladder_shadow", depth=SHADOW_DEPTH, events=["Draw_0"]),
        obj("obj_ladder_down", 27, "spr_ladder_down", depth=9000, events=CDS),
        obj("obj_flower", 28, "spr_flower", events=CDS),
        obj("obj_flower_shadow", 29, "spr_flower", depth=SHADOW_DEPTH, events=CDS),
        obj("obj_flower_gib", 30, "spr_flower_gib", depth=DEBRIS_DEPTH, events=CDS),
        obj("obj_flower_gib_shadow", 31, "spr_flower_gib", depth=SHADOW_DEPTH, events=CDS),
        obj("par_enemy_common", 32, visible=False),
        obj("obj_skeleton", 33, "spr_skeleton_idle", "spr_skeleton_mask", parent="par_enemy_common",
            events=SKELETON),
        obj("obj_skeleton_old", 34, "spr_skeleton_idle", "spr_skeleton_mask", parent="par_enemy_common",
            events=SKELETON),
        obj("obj_skeleton_shadow", 35, "spr_skeleton_idle", depth=SHADOW_DEPTH, events=CDS),
        obj("obj_bone", 36, "spr_bone", depth=DEBRIS_DEPTH, events=CDS),
        obj("obj_skull", 37, "spr_skull", depth=DEBRIS_DEPTH, events=CDS),
        obj("obj_ribcage", 38, "spr_ribcage", depth=DEBRIS_DEPTH, events=CDS),
        obj("obj_bone_shadow", 39, "spr_bone", depth=SHADOW_DEPTH, events=CDS),
        obj("obj_cu_base", 40, "spr_cu_base", events=CDS),
        obj("obj_cu_base_shadow", 41, "spr_cu_base", depth=SHADOW_DEPTH, events=CDS),
        obj("obj_cu_fruit", 42, "spr_cu_fruit", events=["Create_0", "Alarm_0", "Step_0"]),
        obj("obj_cu_fruit_shadow", 43, "spr_cu_fruit", depth=SHADOW_DEPTH, events=CDS),
        obj("obj_cu_bullet", 44, "spr_cu_bullet", events=["Create_0", "Step_0"]),
        obj("obj_cu_bullet_shadow", 45, "spr_cu_bullet", depth=SHADOW_DEPTH, events=CDS),
    ]
    return o


def rooms():
    dark = list(DARK[:3])
    no_view = {"enabled": False, "x": 0, "y": 0, "w": 640, "h": 360, "port_w": 1280, "port_h": 720}
    return [
        {"name": "rm_init", "width": 640, "height": 360, "colour": dark, "speed": 60, "view": no_view,
         "instances": [{"object": "obj_persistent", "x": 0, "y": 0}]},
        {"name": "rm_randuntest", "width": 2048, "height": 2048, "colour": dark, "speed": 60,
         # The player stands in the middle of its start cell, so its mask lies
         # wholly on the carved cell and never on the rock beside it.
         "view": {"enabled": True, "x": 720, "y": 860, "w": 640, "h": 360, "port_w": 1280, "port_h": 720},
         "instances": [{"object": "obj_player", "x": 1040, "y": 1040},
                       {"object": "obj_controller", "x": 0, "y": 0},
                       {"object": "obj_camera", "x": 0, "y": 0},
                       {"object": "obj_lighting", "x": 0, "y": 0},
                       {"object": "obj_randun_controller", "x": 0, "y": 0},
                       {"object": "obj_floor_handler", "x": 0, "y": 0}]},
        {"name": "rm_test", "width": 640, "height": 360, "colour": dark, "speed": 60, "view": no_view,
         "instances": []},
    ]


def dump(value, indent=0):
    """JSON with one array entry per line (glyphs included), so the manifests read and diff well."""
    pad = " " * indent
    if isinstance(value, list) and value and isinstance(value[0], (dict, list)):
        return "[\n" + ",\n".join(pad + "  " + dump(v, indent + 2) for v in value) + "\n" + pad + "]"
    if isinstance(value, dict) and any(isinstance(v, list) and v and isinstance(v[0], dict) for v in value.values()):
        items = ['"%s": %s' % (k, dump(v, indent + 2)) for k, v in value.items()]
        return "{" + ", ".join(items) + "}"
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def write_json(path, value):
    with open(path, "w") as f:
        f.write(dump(value) + "\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                              "..", "..", "assets")
    for sub in ("sprites", "backgrounds", "fonts"):
        os.makedirs(os.path.join(root, sub), exist_ok=True)

    font_entries = fonts()
    manifest = []
    for name, index, frames, origin, mask in sprites(font_entries):
        rel = "sprites/%s.png" % name
        strip(frames).save(os.path.join(root, rel))
        manifest.append({"name": name, "index": index, "file": rel, "frames": len(frames),
                         "origin": origin, "mask": mask})
    write_json(os.path.join(root, "sprites.json"), manifest)

    manifest = []
    for name, index, canvas in backgrounds():
        rel = "backgrounds/%s.png" % name
        canvas.save(os.path.join(root, rel))
        manifest.append({"name": name, "index": index, "file": rel})
    write_json(os.path.join(root, "backgrounds.json"), manifest)

    manifest = []
    for f in font_entries:
        rel = "fonts/%s.png" % f["name"]
        f["canvas"].save(os.path.join(root, rel))
        manifest.append({"name": f["name"], "index": f["index"], "file": rel, "line_height": f["line_height"],
                         "glyphs": f["glyphs"]})
    write_json(os.path.join(root, "fonts.json"), manifest)

    write_json(os.path.join(root, "scripts.json"), SCRIPTS)
    write_json(os.path.join(root, "objects.json"), objects())
    write_json(os.path.join(root, "rooms.json"), rooms())


if __name__ == "__main__":
    main()
