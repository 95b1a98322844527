# SPDX-License-Identifier: MIT
"""Camera manipulation for OpenGL and other renderers.

One Camera per canvas, driven by the pointer, fingers, keys and code; its
view as numpy matrices, rays and projected points, and as immutable CamView
values that survive text and pickling bit for bit.

Conventions: matrices are 4 x 4 row-major numpy arrays (``m @ v``
transforms a column vector v); the ``_gl`` getters give the 16 float32 in
the order OpenGL and moderngl take. Pixels run x to the right and y down
from the canvas's top-left corner, the centre of pixel (x, y) at
(x + 0.5, y + 0.5). Angles are degrees, distances world units, times
seconds. A refused input raises ValueError and changes nothing.

The constants are enum classes (Button, Mod, Key, Clip, OrbitStyle,
ResizePolicy) whose members equal the library's ints; the old module-level
names (BUTTON_LEFT, K_UP, ...) remain, as those members. Event glue for
windows: viewer_camera.pyglet and viewer_camera.qt.
"""

import enum

from . import _camera
from ._camera import (
    VERSION_MAJOR,
    VERSION_MINOR,
    VERSION_PATCH,
    Camera,
    CamLimits,
    CamView,
    __version__,
    interpolate_view,
)
from ._keys import Key


class Button(enum.IntEnum):
    """Pointer buttons, as pointer_down and pointer_up take them."""

    LEFT = _camera.BUTTON_LEFT
    MIDDLE = _camera.BUTTON_MIDDLE
    RIGHT = _camera.BUTTON_RIGHT


class Mod(enum.IntFlag):
    """Modifier bits of a press; combine with |."""

    SHIFT = _camera.MOD_SHIFT
    CTRL = _camera.MOD_CTRL


class Clip(enum.IntEnum):
    """Clip-space depth conventions of projection_matrix: MINUS_ONE_TO_ONE
    (OpenGL), ZERO_TO_ONE (Vulkan, Direct3D, Metal, WebGPU), REVERSED_Z (1
    at near, 0 at far) and REVERSED_Z_INFINITE (the far plane at infinity)."""

    MINUS_ONE_TO_ONE = _camera.CLIP_MINUS_ONE_TO_ONE
    ZERO_TO_ONE = _camera.CLIP_ZERO_TO_ONE
    REVERSED_Z = _camera.CLIP_REVERSED_Z
    REVERSED_Z_INFINITE = _camera.CLIP_REVERSED_Z_INFINITE


class OrbitStyle(enum.IntEnum):
    """How a rotating drag turns the camera: TRACKBALL about the screen's
    axes, TURNTABLE about the world's up with a level horizon."""

    TRACKBALL = _camera.ORBIT_TRACKBALL
    TURNTABLE = _camera.ORBIT_TURNTABLE


class ResizePolicy(enum.IntEnum):
    """What set_viewport does to the view window: WIDEN it to the canvas's
    shape, or KEEP_HEIGHT and change the width."""

    WIDEN = _camera.RESIZE_WIDEN
    KEEP_HEIGHT = _camera.RESIZE_KEEP_HEIGHT


BUTTON_LEFT = Button.LEFT
BUTTON_MIDDLE = Button.MIDDLE
BUTTON_RIGHT = Button.RIGHT
MOD_SHIFT = Mod.SHIFT
MOD_CTRL = Mod.CTRL
CLIP_MINUS_ONE_TO_ONE = Clip.MINUS_ONE_TO_ONE
CLIP_ZERO_TO_ONE = Clip.ZERO_TO_ONE
CLIP_REVERSED_Z = Clip.REVERSED_Z
CLIP_REVERSED_Z_INFINITE = Clip.REVERSED_Z_INFINITE
ORBIT_TRACKBALL = OrbitStyle.TRACKBALL
ORBIT_TURNTABLE = OrbitStyle.TURNTABLE
RESIZE_WIDEN = ResizePolicy.WIDEN
RESIZE_KEEP_HEIGHT = ResizePolicy.KEEP_HEIGHT
# The C header's names of the Key members (a test keeps this list equal to
# the library's key table).
K_cO = Key.CTRL_O
K_cP = Key.CTRL_P
K_D = Key.SHIFT_D
K_F = Key.SHIFT_F
K_O = Key.SHIFT_O
K_R = Key.SHIFT_R
K_S = Key.SHIFT_S
K_T = Key.SHIFT_T
K_W = Key.SHIFT_W
K_a = Key.A
K_d = Key.D
K_s = Key.S
K_w = Key.W
K_UP = Key.UP
K_LEFT = Key.LEFT
K_RIGHT = Key.RIGHT
K_DOWN = Key.DOWN
K_cUP = Key.CTRL_UP
K_cDOWN = Key.CTRL_DOWN
K_sUP = Key.SHIFT_UP
K_sLEFT = Key.SHIFT_LEFT
K_sRIGHT = Key.SHIFT_RIGHT
K_sDOWN = Key.SHIFT_DOWN
K_plus = Key.PLUS
K_minus = Key.MINUS

__all__ = [
    "Button",
    "CamLimits",
    "CamView",
    "Camera",
    "Clip",
    "Key",
    "Mod",
    "OrbitStyle",
    "ResizePolicy",
    "VERSION_MAJOR",
    "VERSION_MINOR",
    "VERSION_PATCH",
    "__version__",
    "interpolate_view",
]
