# SPDX-License-Identifier: MIT
"""viewer_camera.pyglet on a real pyglet window on the virtual X server,
driven by XTest: each gesture must leave the camera with exactly the view
the equivalent direct calls give a second camera (pixels y down from the
window's top row, as X reports them)."""

import pytest

pyglet = pytest.importorskip("pyglet", reason="needs pyglet (Debian python3-pyglet)")

import viewer_camera as vc  # noqa: E402
import viewer_camera.pyglet as glue  # noqa: E402
from gestures import GESTURES, HEIGHT, WIDTH, drive, framed  # noqa: E402
from xtest import XTest, wait_until  # noqa: E402

LEFT, TOP = 100, 80


@pytest.fixture
def rig():
    window = pyglet.window.Window(WIDTH, HEIGHT, visible=False)
    window.set_location(LEFT, TOP)
    window.set_visible(True)
    cam = framed(vc.Camera())
    seen = []
    controls = glue.CameraControls(window, cam, update_interval=None,
                                   on_change=lambda: seen.append(1))
    xtest = XTest()
    # The pointer in the window and the window mapped before the first step.
    xtest.move(LEFT + WIDTH // 2, TOP + HEIGHT // 2)
    wait_until(lambda: window._mouse_in_window, window.dispatch_events, "the pointer inside")
    yield window, cam, seen, xtest
    controls.close()
    xtest.close()
    window.close()
    cam.close()


@pytest.mark.parametrize("name,steps,calls,preset", GESTURES, ids=[g[0] for g in GESTURES])
def test_gestures_give_the_views_of_the_direct_calls(rig, name, steps, calls, preset):
    window, cam, seen, xtest = rig
    cam.use_bindings(preset)
    # pyglet's record of the pointer, y up from the bottom row.
    drive(steps, xtest, (LEFT, TOP), seen, window.dispatch_events,
          lambda x, y: (window._mouse_x, window._mouse_y) == (x, HEIGHT - 1 - y))
    with framed(vc.Camera()) as expected:
        expected.use_bindings(preset)
        calls(expected)
        assert cam.view.to_text() == expected.view.to_text()
        assert cam.view != framed(vc.Camera()).view, "the gesture moved nothing"


def test_a_resize_sets_the_canvas_to_the_framebuffer(rig):
    window, cam, seen, _ = rig
    before = len(seen)
    window.set_size(400, 200)
    wait_until(lambda: len(seen) > before, window.dispatch_events, "the resize")
    with framed(vc.Camera()) as expected:
        expected.set_viewport(*window.get_framebuffer_size())
        assert cam.viewport == window.get_framebuffer_size() == (400, 200)
        assert cam.view.to_text() == expected.view.to_text()


def test_inertia_runs_on_the_clock_after_a_release():
    window = pyglet.window.Window(WIDTH, HEIGHT)
    with framed(vc.Camera()) as cam:
        cam.damping = 0.2
        controls = glue.CameraControls(window, cam, update_interval=1 / 120)
        try:
            controls.on_mouse_press(100, 100, pyglet.window.mouse.LEFT, 0)
            for x in range(104, 160, 4):
                pyglet.clock.tick()
                controls.on_mouse_drag(x, 100, 4, 0, pyglet.window.mouse.LEFT, 0)
            controls.on_mouse_release(160, 100, pyglet.window.mouse.LEFT, 0)
            released = cam.view
            wait_until(lambda: cam.view != released, pyglet.clock.tick, "the camera to coast")
        finally:
            controls.close()
            window.close()
