# SPDX-License-Identifier: MIT
"""Key: the key codes Camera.key acts on, made from the library's own key
table (the extension's KEYS: name, code, key, modifiers, typed, meaning),
so that no
code is written twice. Member names say the key and its modifiers:
CTRL_O, SHIFT_D, A, UP, SHIFT_LEFT, PLUS. _keys.pyi declares the same
names for type checkers; a test keeps the two equal."""

import enum

from . import _camera

_CTRL = _camera.MOD_CTRL
_SHIFT = _camera.MOD_SHIFT


def _member_name(name, mods):
    """The library's name (cO, D, a, sUP, plus) as a member name: the key in
    capitals after its modifiers. A leading c or s before a capital is the
    library's mark of Ctrl or Shift."""
    key = name[1:] if mods and len(name) > 1 and name[0] in "cs" and name[1].isupper() else name
    prefix = ("CTRL_" if mods & _CTRL else "") + ("SHIFT_" if mods & _SHIFT else "")
    return prefix + key.upper()


# The C header's name of each key (CAM_K_<name>) and its member's name.
LIBRARY_NAMES = {name: _member_name(name, mods) for name, _, _, mods, _, _ in _camera.KEYS}

Key = enum.IntEnum("Key", [(LIBRARY_NAMES[name], code) for name, code, *_ in _camera.KEYS],
                   module="viewer_camera")
Key.__doc__ = "The key codes Camera.key acts on:\n" + "\n".join(
    f"    {LIBRARY_NAMES[name]} ({code}): {meaning}" for name, code, *_, meaning in _camera.KEYS)
