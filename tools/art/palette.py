"""The game's palette and the template letters that stand for its colours."""

DARK = (43, 42, 71, 255)
PURPLE = (93, 69, 125, 255)
LIGHT = (253, 213, 209, 255)
RED = (233, 105, 152, 255)
GREEN = (147, 200, 88, 255)
BLUE = (157, 204, 232, 255)
SHADE = (121, 177, 105, 255)
WHITE = (255, 255, 255, 255)

KEY = {"d": DARK, "p": PURPLE, "l": LIGHT, "r": RED, "g": GREEN, "b": BLUE, "s": SHADE, "w": WHITE}


def faded(colour, alpha):
    return colour[:3] + (alpha,)
