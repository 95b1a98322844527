# SPDX-License-Identifier: MIT
"""What the event glue for pyglet and Qt does alike, as the C adapters do:
keys looked up in the library's key table by key and modifiers, and wheel
notches gathered into whole zoom steps at the pointer."""

import math

from . import _camera
from ._keys import Key

# A wheel event of more notches than this is taken as this many: zooming
# stops at the window's limits long before, and a runaway value must not
# keep the loop turning.
MOST_NOTCHES = 64.0

_COUNTED_MODS = _camera.MOD_SHIFT | _camera.MOD_CTRL
_PRESSED = {(key, mods): Key(code)
            for _, code, key, mods, typed, _ in _camera.KEYS if not typed}
_TYPED = {key: Key(code) for _, code, key, _, typed, _ in _camera.KEYS if typed}


def pressed_key(key, mods):
    """The Key for a pressed key (a capital letter or UP, LEFT, RIGHT, DOWN)
    with Mod bits, counting Shift and Ctrl only; None for any other."""
    return _PRESSED.get((key, mods & _COUNTED_MODS))


def typed_key(text):
    """The Key read by the character typed ('+', '-'), or None."""
    return _TYPED.get(text)


class Wheel:
    """Wheel notches (positive away from the user: in) gathered across
    events: each whole notch is one zoom step at the pointer, the fraction
    waits for the next event, as a trackpad's small deltas add up."""

    def __init__(self):
        self.pending = 0.0

    def turn(self, camera, notches, x, y):
        if not math.isfinite(notches):
            return
        self.pending = max(-MOST_NOTCHES, min(MOST_NOTCHES, self.pending + notches))
        while self.pending >= 1.0:
            camera.zoom_at(x, y, zoom_in=True)
            self.pending -= 1.0
        while self.pending <= -1.0:
            camera.zoom_at(x, y, zoom_in=False)
            self.pending += 1.0
