# SPDX-License-Identifier: MIT
"""Bindings, presets, the wheel and the pivot through the package: tables
read back as Binding values, a table of one's own taken and refused, the
wheel beside the zoom it stands for, the pivot kept on its pixel."""

import numpy as np
import pytest
import viewer_camera as vc
from conftest import frame


def test_each_preset_puts_its_own_table_in_place(camera):
    tables = {}
    for preset in vc.Preset:
        camera.use_bindings(preset)
        tables[preset] = camera.bindings
        assert all(isinstance(b, vc.Binding) for b in tables[preset])
        assert all(isinstance(b.action, vc.Action) and isinstance(b.input, vc.Input)
                   for b in tables[preset])
    assert len(set(tables.values())) == len(vc.Preset)
    maya = tables[vc.Preset.MAYA]
    assert vc.Binding(vc.Input.BUTTON, vc.Button.LEFT, vc.Mod.ALT, vc.Action.ORBIT) in [
        vc.Binding(b.input, b.code, b.mods, b.action, b.axis, 1.0) for b in maya]
    with pytest.raises(ValueError, match="use_bindings"):
        camera.use_bindings(99)


def test_a_table_of_ones_own_drives_the_camera(camera):
    table = (vc.Binding(vc.Input.BUTTON, vc.Button.RIGHT, vc.Mod(0), vc.Action.PAN),
             vc.Binding(vc.Input.WHEEL, 0, vc.Mod.SHIFT, vc.Action.ORBIT, vc.Axis.HORIZONTAL,
                        speed=-2.0))
    camera.bindings = table
    assert camera.bindings == table
    eye = camera.view.eye.copy()
    camera.pointer_down(vc.Button.RIGHT, 300, 200)
    camera.pointer_move(340, 200)
    camera.pointer_up(vc.Button.RIGHT, 340, 200)
    assert not np.array_equal(camera.view.eye, eye)
    before = camera.view
    camera.pointer_down(vc.Button.LEFT, 300, 200)  # bound to nothing now
    camera.pointer_move(340, 260)
    camera.pointer_up(vc.Button.LEFT, 340, 260)
    assert camera.view == before
    camera.bindings = []
    assert camera.bindings == ()


BAD_TABLES = [
    ("speed 0", [vc.Binding(vc.Input.WHEEL, 0, 0, vc.Action.DOLLY, speed=0.0)]),
    ("NaN speed", [vc.Binding(vc.Input.WHEEL, 0, 0, vc.Action.DOLLY, speed=float("nan"))]),
    ("unknown action", [vc.Binding(vc.Input.WHEEL, 0, 0, 99)]),
    ("a fourth button", [vc.Binding(vc.Input.BUTTON, 4, 0, vc.Action.ORBIT)]),
    ("a code on the wheel", [vc.Binding(vc.Input.WHEEL, 1, 0, vc.Action.DOLLY)]),
    ("mods on a finger", [vc.Binding(vc.Input.ONE_FINGER, 0, vc.Mod.SHIFT, vc.Action.ORBIT)]),
    ("a classic drag on the wheel", [vc.Binding(vc.Input.WHEEL, 0, 0, vc.Action.SCENE_ROTATE)]),
    ("33 bindings", [vc.Binding(vc.Input.WHEEL, 0, 0, vc.Action.DOLLY)] * 33),
]


@pytest.mark.parametrize("name,table", BAD_TABLES, ids=[t[0] for t in BAD_TABLES])
def test_a_table_the_library_refuses_raises_and_changes_nothing(camera, name, table):
    camera.use_bindings(vc.Preset.VTK)
    before = camera.bindings
    with pytest.raises(ValueError, match="bindings"):
        camera.bindings = table
    assert camera.bindings == before
    assert "Action.NONE" in repr(vc.Binding(vc.Input.KEY, vc.Key.A, 0, vc.Action.NONE))


def test_the_wheel_gathers_fractions_into_the_classic_zoom(camera):
    with vc.Camera() as expected:
        frame(expected)
        for _ in range(4):
            camera.wheel(100.5, 80.25, 0.25)
        expected.zoom_at(100, 80, zoom_in=True)
        assert camera.view.to_text() == expected.view.to_text()
    with pytest.raises(ValueError, match="wheel"):
        camera.wheel(float("nan"), 1.0, 1.0)


def test_the_pivot_is_set_read_cleared_and_kept_on_its_pixel(camera):
    assert camera.pivot is None
    camera.pivot = (0.5, 1.0, 0.0)
    assert camera.pivot.tolist() == [0.5, 1.0, 0.0]
    seen = camera.project((0.5, 1.0, 0.0))[0]
    camera.orbit_by(30.0, 15.0)
    np.testing.assert_allclose(camera.project((0.5, 1.0, 0.0))[0][:2], seen[:2], atol=1e-9)
    camera.pivot = None
    assert camera.pivot is None
    x, y, depth = camera.project((0.0, 1.0, 0.0))[0]
    camera.set_pivot_at(x, y, depth)
    np.testing.assert_allclose(camera.pivot, [0.0, 1.0, 0.0], atol=1e-9)
    camera.reset()
    assert camera.pivot is None
    for bad in (lambda: setattr(camera, "pivot", (np.nan, 0, 0)),
                lambda: camera.set_pivot_at(10, 10, 1.0)):
        with pytest.raises(ValueError):
            bad()
    with pytest.raises(ValueError, match="shape"):
        camera.pivot = np.zeros((3, 1))


def test_the_listener_hears_what_each_call_did_and_motion_says_what_runs(camera):
    heard = []
    camera.listener = lambda cam, event: heard.append((cam is camera, event))
    assert camera.motion is vc.Motion.IDLE
    camera.pointer_down(vc.Button.LEFT, 300, 200)
    assert camera.motion is vc.Motion.DRAGGING
    camera.pointer_move(340, 230)
    camera.pointer_up(vc.Button.LEFT, 340, 230)
    assert heard == [(True, vc.Event.START), (True, vc.Event.CHANGE), (True, vc.Event.END)]
    heard.clear()
    with pytest.raises(ValueError):
        camera.dolly_by(0.0)
    assert heard == []
    camera.listener = None
    camera.zoom_in()
    assert heard == []
    with pytest.raises(TypeError):
        camera.listener = 3


def test_a_listener_that_raises_is_reported_and_the_call_goes_on(camera, monkeypatch):
    reported = []
    monkeypatch.setattr("sys.unraisablehook", lambda hook: reported.append(hook.exc_value))
    camera.listener = lambda cam, event: 1 / 0
    before = camera.view
    camera.zoom_in()
    assert camera.view != before
    assert len(reported) == 1 and isinstance(reported[0], ZeroDivisionError)
    camera.close()
