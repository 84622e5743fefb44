"""The player, the skeleton, the sword and its swing arc, and the bone debris.

Figures are drawn in flat colours, mirrored where a facing needs it, and only then lit and
outlined, so the light comes from the top left in every facing.
"""

import math

from palette import BLUE, DARK, KEY, LIGHT, PURPLE, RED, faded
from raster import Canvas

FIGURE_W, FIGURE_H = 16, 24
FIGURE_ORIGIN = [8, 23]
HIP_ROW = 18
FOOT_ROW = 22

PLAYER_RAMP = {BLUE: (LIGHT, PURPLE), RED: (LIGHT, PURPLE), LIGHT: (None, RED)}
BONE_RAMP = {LIGHT: (None, BLUE)}

# Head and body of the player looking down and to the right: the face shows in the hood,
# whose tail hangs behind on the left.
PLAYER_FRONT = [
    "................",
    ".....rrrrr......",
    "...rrrrrrrrr....",
    "..rrrrrrrrrrr...",
    "..rrrrrpppppr...",
    "..rrrrplllllll..",
    "..rrrrlldllldl..",
    "..rrrrlldllldl..",
    "..rrrrllllllll..",
    ".rrrrrrllllll...",
    ".rrbbbbbbbbbb...",
    "..bbbbbbbbbbbb..",
    "..bbbbbbbbbbbb..",
    "..bbbbbbbbbbbb..",
    "..bppppppplppb..",
    "...bbbbbbbbbb...",
    "...bbbbbbbbbb...",
    "....bbbbbbbb....",
]

# Head and body of the player walking away up and to the right: the hood's seam, an ear on the
# right, the hood's tail and the pack on the back.
PLAYER_BACK = [
    "................",
    "......rrrrr.....",
    "....rrrrprrrr...",
    "...rrrrrprrrrr..",
    "...rrrrrprrrrr..",
    "..rrrrrrprrrrl..",
    "..rrrrrrprrrll..",
    "..rrrrrrprrrrl..",
    "..rrrrrrprrrr...",
    "..rrrrrrrrrr....",
    ".rrrbbbbbbbbb...",
    ".rrbbllbbllbbb..",
    "..bbbppppppbbb..",
    "..bbbppppppbbb..",
    "..bbbppppppbbb..",
    "...bbppppppbb...",
    "...bbbbbbbbbb...",
    "....bbbbbbbb....",
]

# Leg poses: (shift, lift) of the leg on the left and the leg on the right, and how far the
# body rises. Four run frames: contact, passing, the other contact, passing.
RUN_POSES = [((-1, 0), (1, 1), 0), ((0, 2), (0, 0), 1), ((-1, 1), (1, 0), 0), ((0, 0), (0, 2), 1)]
IDLE_POSES = [((0, 0), (0, 0), 0), ((0, 0), (0, 0), -1)]


def _legs(c, poses, colour):
    """Two legs from the hips, each foot's toe pointing right (the way a figure faces before it is
    mirrored)."""
    (ldx, llift), (rdx, rlift) = poses
    for base, dx, lift in ((5, ldx, llift), (9, rdx, rlift)):
        bottom = FOOT_ROW - lift
        c.rect(base + dx, HIP_ROW, 2, bottom - HIP_ROW + 1, colour)
        c.put(base + dx + 2, bottom, colour)


def _hands(c, swing, colour):
    c.put(1, 14 + swing, colour)
    c.put(14, 14 - swing, colour)


def _figure(body, poses, swing, ramp, mirror):
    (legs_a, legs_b, rise) = poses
    c = Canvas(FIGURE_W, FIGURE_H)
    _legs(c, (legs_a, legs_b), PURPLE)
    top = Canvas(FIGURE_W, FIGURE_H)
    top.template(body, KEY)
    _hands(top, swing, LIGHT)
    c.blit(top.shifted(0, -rise), 0, 0)
    if mirror:
        c = c.flipped()
    c.light(ramp)
    c.outline(DARK)
    return c


def player(facing, running):
    """Frames of one of the player's eight sprites; facing is 'down_right', 'up_left' ..."""
    vertical, horizontal = facing.split("_")
    body = PLAYER_FRONT if vertical == "down" else PLAYER_BACK
    mirror = horizontal == "left"
    poses = RUN_POSES if running else IDLE_POSES
    frames = []
    for n, pose in enumerate(poses):
        swing = (1 if n == 0 else -1 if n == 2 else 0) if running else 0
        frames.append(_figure(body, pose, swing, PLAYER_RAMP, mirror))
    return frames


def player_mask():
    c = Canvas(12, 6)
    c.rect(0, 0, 12, 6, RED)
    return [c]


SKULL_AND_RIBS = [
    "................",
    "................",
    ".....lllll......",
    "....lllllll.....",
    "....lllllll.....",
    "....lddlddl.....",
    "....lddlddl.....",
    "....llllldl.....",
    ".....lllll......",
    "......ldl.......",
    ".......l........",
    "....lllllll.....",
    "....l..l..l.....",
    "....lllllll.....",
    ".....l.l.l......",
    ".....lllll......",
    ".......l........",
    ".....lllll......",
]


def _skeleton_frame(pose, arm, jaw):
    (ldx, llift), (rdx, rlift), rise = pose
    c = Canvas(FIGURE_W, FIGURE_H)
    for base, dx, lift in ((5, ldx, llift), (9, rdx, rlift)):
        bottom = FOOT_ROW - lift
        c.rect(base + dx + 1, 18, 1, bottom - 18 + 1, LIGHT)
        c.put(base + dx + 2, bottom, LIGHT)
    top = Canvas(FIGURE_W, FIGURE_H)
    top.template(SKULL_AND_RIBS, KEY)
    if jaw:
        top.rect(6, 9, 3, 1, DARK)
        top.rect(6, 10, 3, 1, LIGHT)
    # Arms hang from the shoulders and swing against the legs.
    for x, swing in ((3, arm), (12, -arm)):
        top.rect(x, 12 + max(0, -swing), 1, 4, LIGHT)
        top.put(x + (1 if swing > 0 else -1 if swing < 0 else 0), 16 - max(0, swing), LIGHT)
    c.blit(top.shifted(0, -rise), 0, 0)
    c.light(BONE_RAMP)
    c.outline(DARK)
    return c


def skeleton_idle():
    """Standing, then with the jaw dropped; the game shows the first frame while a skeleton waits."""
    return [_skeleton_frame(IDLE_POSES[0], 0, jaw) for jaw in (False, True)]


def skeleton_run():
    """Four strides, arms swinging against the legs and the jaw clattering."""
    arms = [1, 0, -1, 0]
    return [_skeleton_frame(pose, arms[n], n % 2 == 1) for n, pose in enumerate(RUN_POSES)]


def skeleton_mask():
    c = Canvas(12, 14)
    c.rect(0, 0, 12, 14, RED)
    return [c]


SWORD_W, SWORD_H = 24, 7
SWORD_ORIGIN = [3, 3]


def sword():
    """Blade along angle 0 from the hilt. Frame 0, blade up and behind the player, shows the
    shaded back of the blade; frame 1, in front, its bright edge."""
    frames = []
    for front in (False, True):
        c = Canvas(SWORD_W, SWORD_H)
        c.rect(0, 2, 2, 3, RED)  # pommel
        c.rect(2, 3, 3, 1, PURPLE)  # grip, where the origin sits
        c.rect(5, 0, 1, 7, RED)  # cross-guard
        c.rect(6, 2, 16, 3, LIGHT if front else BLUE)
        c.rect(6, 2 if front else 4, 16, 1, BLUE if front else LIGHT)
        c.put(22, 3, LIGHT)  # point
        c.outline(DARK)
        frames.append(c)
    return frames


ARC_W, ARC_H = 40, 56
ARC_ORIGIN = [4, 28]


def swing_arc():
    """A crescent in front of the hilt, facing angle 0, that flashes and fades over four frames."""
    cx, cy = ARC_ORIGIN
    specs = [(22, 30, 40, 255), (18, 31, 70, 255), (20, 31, 70, 170), (25, 30, 60, 90)]
    frames = []
    for inner, outer, half_angle, alpha in specs:
        c = Canvas(ARC_W, ARC_H)
        for j in range(ARC_H):
            for i in range(ARC_W):
                dx, dy = i - cx, j - cy
                r = math.hypot(dx, dy)
                a = abs(math.degrees(math.atan2(dy, dx)))
                if inner <= r <= outer and a <= half_angle + (outer - r) * 1.5:
                    edge = r > outer - 2 or r < inner + 1.5
                    colour = BLUE if edge else LIGHT
                    c.put(i, j, faded(colour, alpha))
        frames.append(c)
    return frames


BONE = [
    "ll...ll",
    "lllllll",
    "ll...ll",
]
SKULL = [
    ".lllll.",
    "lllllll",
    "ldlldll",
    "ldlldll",
    "lllllll",
    ".ldldl.",
]
RIBCAGE = [
    "...l...",
    "lllllll",
    "l..l..l",
    "lllllll",
    "l..l..l",
    ".lllll.",
    "...l...",
]


def _piece(rows):
    c = Canvas(len(rows[0]) + 2, len(rows) + 2)
    c.template(rows, KEY, 1, 1)
    c.light(BONE_RAMP)
    c.outline(DARK)
    return c


def bone():
    return [_piece(BONE)]


def skull():
    return [_piece(SKULL)]


def ribcage():
    return [_piece(RIBCAGE)]
