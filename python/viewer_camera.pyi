# SPDX-License-Identifier: MIT
"""Camera manipulation for OpenGL and other renderers.

Matrices are 4 x 4 numpy arrays in row-major order: ``m[r, c]`` is row r,
column c, and ``m @ v`` transforms a column vector v. Pixels run x to the
right and y down from the top edge; the centre of pixel (x, y) lies at
(x + 0.5, y + 0.5). Angles are degrees. A refused input raises ValueError
and changes nothing; so does any call on a closed Camera.
"""

from typing import Tuple, Type, Union

import numpy
import numpy.typing

Vector = numpy.typing.NDArray[numpy.float64]
Matrix = numpy.typing.NDArray[Union[numpy.float64, numpy.float32]]
VectorLike = Union[Tuple[float, float, float], numpy.typing.ArrayLike]
DType = Union[None, Type[numpy.float64], Type[numpy.float32], str, numpy.dtype]

__version__: str
VERSION_MAJOR: int
VERSION_MINOR: int
VERSION_PATCH: int

K_cO: int
K_cP: int
K_plus: int
K_minus: int
K_D: int
K_F: int
K_O: int
K_R: int
K_S: int
K_T: int
K_W: int
K_a: int
K_d: int
K_s: int
K_w: int
K_UP: int
K_LEFT: int
K_RIGHT: int
K_DOWN: int
K_cUP: int
K_cDOWN: int
K_sUP: int
K_sLEFT: int
K_sRIGHT: int
K_sDOWN: int

CLIP_MINUS_ONE_TO_ONE: int
CLIP_ZERO_TO_ONE: int
CLIP_REVERSED_Z: int
CLIP_REVERSED_Z_INFINITE: int

ORBIT_TRACKBALL: int
ORBIT_TURNTABLE: int
RESIZE_WIDEN: int
RESIZE_KEEP_HEIGHT: int

BUTTON_LEFT: int
BUTTON_MIDDLE: int
BUTTON_RIGHT: int
MOD_SHIFT: int
MOD_CTRL: int

class CamView:
    """A view as an immutable value; equal views compare and hash equal."""

    def __init__(
        self,
        eye: VectorLike,
        center: VectorLike,
        up: VectorLike,
        win_left: float,
        win_right: float,
        win_bottom: float,
        win_top: float,
        z_near: float,
        z_far: float,
        projection: str = "p",
    ) -> None: ...
    @property
    def eye(self) -> Vector: ...
    @property
    def center(self) -> Vector: ...
    @property
    def up(self) -> Vector: ...
    @property
    def win_left(self) -> float: ...
    @property
    def win_right(self) -> float: ...
    @property
    def win_bottom(self) -> float: ...
    @property
    def win_top(self) -> float: ...
    @property
    def z_near(self) -> float: ...
    @property
    def z_far(self) -> float: ...
    @property
    def projection(self) -> str: ...
    def to_text(self) -> str:
        """One line that from_text reads back bit for bit."""
    @staticmethod
    def from_text(text: str) -> CamView: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

class CamLimits:
    """Motion limits as an immutable value; the defaults are a fresh
    record's (max_distance 1.7976931348623157e308: no upper limit)."""

    def __init__(
        self,
        min_distance: float = 0.0,
        max_distance: float = ...,
        min_elevation: float = -89.9,
        max_elevation: float = 89.9,
        min_field_of_view: float = 0.0,
        max_field_of_view: float = 180.0,
    ) -> None: ...
    @property
    def min_distance(self) -> float: ...
    @property
    def max_distance(self) -> float: ...
    @property
    def min_elevation(self) -> float: ...
    @property
    def max_elevation(self) -> float: ...
    @property
    def min_field_of_view(self) -> float: ...
    @property
    def max_field_of_view(self) -> float: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

def interpolate_view(a: CamView, b: CamView, t: float) -> CamView:
    """The view a fraction t in [0, 1] of the way from a to b."""

class Camera:
    """One camera record: made here, destroyed by close(), a with block or
    collection."""

    def __init__(self) -> None: ...
    def close(self) -> None: ...
    @property
    def closed(self) -> bool: ...
    def __enter__(self) -> Camera: ...
    def __exit__(self, *exc: object) -> None: ...

    box: Tuple[float, float, float, float, float, float]
    def set_box(
        self, xmin: float, xmax: float, ymin: float, ymax: float, zmin: float, zmax: float
    ) -> None: ...
    projection: str
    model: str
    control: str
    def set_viewport(self, width: int, height: int) -> None: ...
    @property
    def frustum(self) -> Tuple[float, float, float, float, float, float]: ...
    @property
    def look_at(self) -> Tuple[Vector, Vector, Vector]: ...

    def save(self) -> None: ...
    def restore(self) -> None: ...
    def reset(self) -> None:
        """Frames the box; ValueError for one it cannot frame."""
    def fit(self) -> None: ...
    def zoom_in(self) -> None: ...
    def zoom_out(self) -> None: ...
    def zoom_step(self, zoom_in: bool = True) -> None: ...

    def mouse_button(self, button: str, pressed: bool, x: int, y: int, status: str = "") -> None: ...
    def mouse_motion(self, x: int, y: int, status: str = "") -> None: ...
    def increment(self, axis: str, sign: str = "+") -> None: ...
    def key(self, code: int) -> None: ...

    def view_matrix(self, dtype: DType = None) -> Matrix:
        """The look-at matrix, row-major: m @ v transforms a column vector v."""
    def projection_matrix(self, clip: int = CLIP_MINUS_ONE_TO_ONE, dtype: DType = None) -> Matrix:
        """The projection matrix, row-major: m @ v transforms a column vector v."""
    def ray(self, x: int, y: int) -> Tuple[Vector, Vector]: ...
    def project(self, point: VectorLike) -> Tuple[Vector, bool]: ...
    def zoom_at(self, x: int, y: int, zoom_in: bool = True) -> None: ...

    def pointer_down(self, button: int, x: int, y: int, mods: int = 0) -> None: ...
    def pointer_move(self, x: int, y: int, mods: int = 0) -> None: ...
    def pointer_up(self, button: int, x: int, y: int, mods: int = 0) -> None: ...

    view: CamView

    def orbit_by(self, azimuth: float = 0.0, elevation: float = 0.0) -> None: ...
    def pan_by(self, dx: float, dy: float) -> None: ...
    def dolly_by(self, factor: float) -> None: ...
    def dolly_at(self, x: float, y: float, factor: float) -> None: ...
    def twist_by(self, angle: float) -> None: ...
    orbit_style: int
    @property
    def world_up(self) -> Vector: ...
    @world_up.setter
    def world_up(self, up: VectorLike) -> None: ...
    limits: CamLimits
    damping: float
    def update(self, dt: float) -> bool:
        """Advances inertia by dt seconds; True while the camera still moves."""
    def touch_down(self, id: int, x: float, y: float) -> None: ...
    def touch_move(self, id: int, x: float, y: float) -> None: ...
    def touch_up(self, id: int, x: float, y: float) -> None: ...
    field_of_view: float
    def set_clip_range(self, z_near: float, z_far: float) -> None: ...
    def fit_clip_range(self) -> None: ...
    def switch_projection(self, projection: str) -> None: ...
    def reset_from(self, direction: VectorLike, up: VectorLike) -> None: ...
    resize_policy: int
