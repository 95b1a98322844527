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
ResizePolicy, Motion, Event, and for the bindings Input, Action, Axis,
Preset) whose
members equal the library's ints; the old module-level
names (BUTTON_LEFT, K_UP, ...) remain, as those members. Event glue for
windows: viewer_camera.pyglet and viewer_camera.qt.
"""

import enum

from . import _camera
from ._camera import (
    VERSION_MAJOR,
    VERSION_MINOR,
    VERSION_PATCH,
    Binding,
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
    """Modifier bits of a press, the wheel or a binding; combine with |.
    The classic bindings read Shift and Ctrl; the presets Alt too."""

    SHIFT = _camera.MOD_SHIFT
    CTRL = _camera.MOD_CTRL
    ALT = _camera.MOD_ALT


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


class Input(enum.IntEnum):
    """The input of a Binding: a BUTTON (code: a Button), the WHEEL, one
    finger, two fingers, or a KEY (code: a Key pressed without modifiers)."""

    BUTTON = _camera.INPUT_BUTTON
    WHEEL = _camera.INPUT_WHEEL
    ONE_FINGER = _camera.INPUT_ONE_FINGER
    TWO_FINGERS = _camera.INPUT_TWO_FINGERS
    KEY = _camera.INPUT_KEY


class Action(enum.IntEnum):
    """What a Binding's input does. At speed 1 a drag ORBITs 180 degrees
    per canvas height, PANs the point at the center's depth with the
    pointer, DOLLYs or ZOOMs by 2 per canvas height (the _AT forms toward
    the press's pixel) and TWISTs the picture with the pointer; a notch or
    a key press orbits 1 degree, pans 1 pixel, dollies or zooms by 1.2, or
    twists 1 degree. The WINDOW_, CLASSIC_, SCENE_ and WALK_ actions are the
    classic drags by name (buttons and one finger only); NONE takes the
    input and does nothing."""

    NONE = _camera.ACTION_NONE
    ORBIT = _camera.ACTION_ORBIT
    PAN = _camera.ACTION_PAN
    DOLLY = _camera.ACTION_DOLLY
    DOLLY_AT = _camera.ACTION_DOLLY_AT
    ZOOM = _camera.ACTION_ZOOM
    ZOOM_AT = _camera.ACTION_ZOOM_AT
    TWIST = _camera.ACTION_TWIST
    WINDOW_ZOOM = _camera.ACTION_WINDOW_ZOOM
    WINDOW_PAN = _camera.ACTION_WINDOW_PAN
    CLASSIC_DOLLY = _camera.ACTION_CLASSIC_DOLLY
    SCENE_ROTATE = _camera.ACTION_SCENE_ROTATE
    SCENE_TWIST = _camera.ACTION_SCENE_TWIST
    SCENE_PAN = _camera.ACTION_SCENE_PAN
    SCENE_ADVANCE = _camera.ACTION_SCENE_ADVANCE
    WALK_ROTATE = _camera.ACTION_WALK_ROTATE
    WALK_TWIST = _camera.ACTION_WALK_TWIST
    WALK_PAN = _camera.ACTION_WALK_PAN
    WALK_ADVANCE = _camera.ACTION_WALK_ADVANCE


class Axis(enum.IntEnum):
    """The direction a wheel notch or key press moves an ORBIT or PAN."""

    VERTICAL = _camera.AXIS_VERTICAL
    HORIZONTAL = _camera.AXIS_HORIZONTAL


class Preset(enum.IntEnum):
    """The binding tables the library ships (Camera.use_bindings): CLASSIC
    (the default: the classic drags by model and control), ORBIT (three.js
    OrbitControls: left orbit, middle dolly, right pan), BLENDER (middle
    orbit, Shift+middle pan, Ctrl+middle dolly), MAYA (Alt+left orbit,
    Alt+middle pan, Alt+right dolly), CAD (middle orbit, Ctrl+middle pan,
    Shift+middle zoom) and VTK (left orbit, middle pan, right dolly)."""

    CLASSIC = _camera.BINDINGS_CLASSIC
    ORBIT = _camera.BINDINGS_ORBIT
    BLENDER = _camera.BINDINGS_BLENDER
    MAYA = _camera.BINDINGS_MAYA
    CAD = _camera.BINDINGS_CAD
    VTK = _camera.BINDINGS_VTK


class Motion(enum.IntEnum):
    """What a camera is doing (Camera.motion): IDLE, DRAGGING (a press or
    touch to its release) or COASTING (damping carries a motion on)."""

    IDLE = _camera.MOTION_IDLE
    DRAGGING = _camera.MOTION_DRAGGING
    COASTING = _camera.MOTION_COASTING


class Event(enum.IntEnum):
    """What a call did, as Camera.listener hears it: the view CHANGEd, a
    drag or gesture STARTed or ENDed, a coast came to REST."""

    CHANGE = _camera.EVENT_CHANGE
    START = _camera.EVENT_START
    END = _camera.EVENT_END
    REST = _camera.EVENT_REST


BUTTON_LEFT = Button.LEFT
BUTTON_MIDDLE = Button.MIDDLE
BUTTON_RIGHT = Button.RIGHT
MOD_SHIFT = Mod.SHIFT
MOD_CTRL = Mod.CTRL
MOD_ALT = Mod.ALT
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
    "Action",
    "Axis",
    "Binding",
    "Button",
    "CamLimits",
    "CamView",
    "Camera",
    "Clip",
    "Event",
    "Input",
    "Key",
    "Mod",
    "Motion",
    "OrbitStyle",
    "Preset",
    "ResizePolicy",
    "VERSION_MAJOR",
    "VERSION_MINOR",
    "VERSION_PATCH",
    "__version__",
    "interpolate_view",
]
