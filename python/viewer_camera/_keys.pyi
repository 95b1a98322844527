# SPDX-License-Identifier: MIT
"""Key for type checkers: the members _keys.py makes from the library's key
table, by name (a test keeps the two equal)."""

import enum

LIBRARY_NAMES: dict[str, str]

class Key(enum.IntEnum):
    CTRL_O: int
    CTRL_P: int
    SHIFT_D: int
    SHIFT_F: int
    SHIFT_O: int
    SHIFT_R: int
    SHIFT_S: int
    SHIFT_T: int
    SHIFT_W: int
    A: int
    D: int
    S: int
    W: int
    UP: int
    LEFT: int
    RIGHT: int
    DOWN: int
    CTRL_UP: int
    CTRL_DOWN: int
    SHIFT_UP: int
    SHIFT_LEFT: int
    SHIFT_RIGHT: int
    SHIFT_DOWN: int
    PLUS: int
    MINUS: int
