# SPDX-License-Identifier: MIT
"""What the event glue for pyglet and Qt does alike, as the C adapters do:
keys looked up in the library's key table by key and modifiers."""

from . import _camera
from ._keys import Key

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
