# SPDX-License-Identifier: MIT
"""The gestures both glue tests drive through XTest, each with the direct
calls it stands for, at window pixels (y down from the top row)."""

import viewer_camera as vc
from xtest import WHEEL_AWAY, WHEEL_TOWARD, wait_until

WIDTH, HEIGHT = 320, 240
BOX = (-1.0, 1.0, 0.0, 2.0, -0.5, 0.5)


def framed(cam):
    cam.set_box(*BOX)
    cam.set_viewport(WIDTH, HEIGHT)
    cam.reset()
    return cam


def press(x, y, button=1):
    return [("move", x, y), ("button", button, True)]


# Each gesture: XTest steps at window pixels, the direct calls they stand
# for, and the binding preset both cameras use.
GESTURES = [
    ("left drag rotates",
     press(100, 120) + [("move", 140, 100), ("move", 170, 90), ("button", 1, False)],
     lambda c: (c.pointer_down(vc.Button.LEFT, 100, 120), c.pointer_move(140, 100),
                c.pointer_move(170, 90), c.pointer_up(vc.Button.LEFT, 170, 90)),
     vc.Preset.CLASSIC),
    ("shift and left drag pans",
     [("key", "Shift_L", True)] + press(60, 60) + [("move", 90, 75), ("button", 1, False),
                                                    ("key", "Shift_L", False)],
     lambda c: (c.pointer_down(vc.Button.LEFT, 60, 60, mods=vc.Mod.SHIFT),
                c.pointer_move(90, 75), c.pointer_up(vc.Button.LEFT, 90, 75)),
     vc.Preset.CLASSIC),
    ("ctrl and left drag zooms the window",
     [("key", "Control_L", True)] + press(200, 50) + [("move", 180, 90), ("button", 1, False),
                                                      ("key", "Control_L", False)],
     lambda c: (c.pointer_down(vc.Button.LEFT, 200, 50, mods=vc.Mod.CTRL),
                c.pointer_move(180, 90), c.pointer_up(vc.Button.LEFT, 180, 90)),
     vc.Preset.CLASSIC),
    ("right drag twists",
     press(150, 100, 3) + [("move", 150, 40), ("button", 3, False)],
     lambda c: (c.pointer_down(vc.Button.RIGHT, 150, 100), c.pointer_move(150, 40),
                c.pointer_up(vc.Button.RIGHT, 150, 40)),
     vc.Preset.CLASSIC),
    ("wheel zooms about the pointer, both ways",
     [("move", 30, 200), ("click", WHEEL_AWAY), ("click", WHEEL_AWAY),
      ("move", 250, 20), ("click", WHEEL_TOWARD)],
     lambda c: (c.zoom_at(30, 200, zoom_in=True), c.zoom_at(30, 200, zoom_in=True),
                c.zoom_at(250, 20, zoom_in=False)),
     vc.Preset.CLASSIC),
    ("keys: Ctrl+O, Shift+Right, keypad plus",
     [("chord", "Control_L", "o"), ("chord", "Shift_L", "Right"), ("chord", "KP_Add")],
     lambda c: (c.key(vc.Key.CTRL_O), c.key(vc.Key.SHIFT_RIGHT), c.key(vc.Key.PLUS)),
     vc.Preset.CLASSIC),
    ("alt and left drag orbits under the Maya preset",
     [("key", "Alt_L", True)] + press(120, 100) + [("move", 160, 130), ("button", 1, False),
                                                   ("key", "Alt_L", False)],
     lambda c: (c.pointer_down(vc.Button.LEFT, 120, 100, mods=vc.Mod.ALT),
                c.pointer_move(160, 130), c.pointer_up(vc.Button.LEFT, 160, 130)),
     vc.Preset.MAYA),
    ("ctrl and wheel pans under the Blender preset",
     [("move", 200, 60), ("key", "Control_L", True), ("click", WHEEL_AWAY),
      ("key", "Control_L", False)],
     lambda c: c.wheel(200, 60, 1.0, mods=vc.Mod.CTRL),
     vc.Preset.BLENDER),
]


def with_drags(steps):
    """Each step, and whether a button is held when it is taken."""
    held = set()
    for step in steps:
        yield step, bool(held)
        if step[0] == "button":
            (held.add if step[2] else held.discard)(step[1])


def drive(steps, xtest, origin, seen, pump, pointer_at):
    """Takes the steps through XTest at window pixels from screen position
    `origin`, running the toolkit's loop (pump) until the glue has acted on
    each step that acts: `seen` grows by one an action. A motion outside a
    drag acts on nothing; pointer_at(x, y) says the toolkit saw it. A key
    held alone acts on nothing and is seen with the step after it."""
    for step, dragging in with_drags(steps):
        before = len(seen)
        kind, *args = step
        if kind == "move":
            xtest.move(origin[0] + args[0], origin[1] + args[1])
            wait_until(lambda: len(seen) > before if dragging else pointer_at(*args), pump,
                       f"motion {args}")
            continue
        if kind == "key":
            xtest.key(*args)
            continue
        {"button": xtest.button, "click": xtest.click, "chord": xtest.chord}[kind](*args)
        wait_until(lambda: len(seen) > before, pump, f"the glue to act on {step}")
