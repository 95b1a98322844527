# SPDX-License-Identifier: MIT
"""A program on the installed package that mypy must pass: every kind of
member once, the enums where ints are taken, arrays in and out."""

import numpy as np
import numpy.typing as npt

import viewer_camera as vc


def frame(cam: vc.Camera) -> npt.NDArray[np.float64]:
    cam.set_box(-1.0, 1.0, 0.0, 2.0, -1.0, 1.0)
    cam.set_viewport(640, 480)
    cam.reset()
    cam.pointer_down(vc.Button.LEFT, 320.5, 240.25, mods=vc.Mod.SHIFT | vc.Mod.CTRL)
    cam.pointer_move(330.0, 250.0)
    cam.pointer_up(vc.BUTTON_LEFT, 330, 250)
    cam.key(vc.Key.CTRL_O)
    cam.key(vc.K_cP)
    cam.orbit_style = vc.OrbitStyle.TURNTABLE
    style: int = cam.orbit_style
    assert style == vc.ORBIT_TURNTABLE
    gl: npt.NDArray[np.float32] = cam.projection_matrix_gl(vc.Clip.ZERO_TO_ONE)
    assert gl.shape == (16,)
    pixels, inside = cam.project(np.zeros((4, 3)))
    origins, directions = cam.rays(np.zeros((4, 2)))
    points = cam.unproject(np.zeros((4, 2)), 0.5)
    view: vc.CamView = cam.view
    text: str = view.to_text()
    cam.view = vc.CamView.from_text(text)
    cam.use_bindings(vc.Preset.ORBIT)
    table = cam.bindings
    cam.bindings = [*table, vc.Binding(vc.Input.WHEEL, 0, vc.Mod.ALT, vc.Action.ZOOM_AT)]
    cam.wheel(10.5, 20.0, 0.5, mods=vc.Mod.ALT)
    cam.pivot = np.array([0.0, 1.0, 0.0])
    pivot = cam.pivot
    assert pivot is not None and pivot.shape == (3,)
    cam.pivot = None
    moving: bool = cam.update(1 / 60)
    assert not moving
    seen: npt.NDArray[np.float64] = (cam.view_matrix() @ np.append(points[0], 1.0))[:3]
    moved: npt.NDArray[np.float64] = seen + origins[0] + directions[0] + pixels[0] * inside[0]
    return moved


with vc.Camera() as camera:
    print(frame(camera))
