# SPDX-License-Identifier: MIT
"""The Python example in a real pyglet window on a virtual X server, driven
through pyglet's own events and judged from the pixels it draws: a lit model
framed in the middle, turned by a left drag, moved by a Shift+left drag, grown
about the pointer by the wheel, and coasting after a drag let go."""

import os
import sys

import numpy as np
import pyglet
import pytest
from pyglet import gl
from pyglet.window import key, mouse

sys.path.insert(0, os.path.join(os.environ["VIEWER_SOURCE_DIR"], "examples", "python"))
import orbit_viewer  # noqa: E402

WIDTH, HEIGHT = 320, 240
BACKGROUND = np.array([0.12, 0.13, 0.16]) * 255


@pytest.fixture
def window():
    w = orbit_viewer.OrbitViewer(orbit_viewer.DEFAULT_MODEL, WIDTH, HEIGHT)
    w.dispatch_events()
    yield w
    w.close()


def picture(w):
    """The frame on_draw makes, as rows from the top, RGB."""
    w.switch_to()
    w.on_draw()
    gl.glFinish()
    width, height = w.get_framebuffer_size()
    pixels = (gl.GLubyte * (width * height * 4))()
    gl.glReadPixels(0, 0, width, height, gl.GL_RGBA, gl.GL_UNSIGNED_BYTE, pixels)
    return np.frombuffer(pixels, np.uint8).reshape(height, width, 4)[::-1, :, :3].astype(float)


def model_mask(image):
    return np.abs(image - BACKGROUND).sum(axis=2) > 24


def centroid(mask):
    rows, columns = np.nonzero(mask)
    return np.array([columns.mean(), rows.mean()])


def send(w, event, *args):
    """An event as the window system delivers it: queued by the window, then
    handled in its event loop's turn."""
    w.dispatch_event(event, *args)
    w.dispatch_events()


def drag(w, button, path, modifiers=0):
    """A press at the first point of `path` (pyglet's y up), drags through
    the others, a release at the last."""
    send(w, "on_mouse_press", *path[0], button, modifiers)
    for (x0, y0), (x, y) in zip(path, path[1:]):
        send(w, "on_mouse_drag", x, y, x - x0, y - y0, button, modifiers)
        w.controls.update(1 / 60)
    send(w, "on_mouse_release", *path[-1], button, modifiers)


def test_the_model_is_framed_and_lit(window):
    image = picture(window)
    mask = model_mask(image)
    assert 0.05 < mask.mean() < 0.9, f"the model covers {mask.mean():.1%} of the window"
    assert centroid(mask) == pytest.approx([WIDTH / 2, HEIGHT / 2], abs=0.15 * WIDTH)
    brightness = image[mask].sum(axis=1)
    assert brightness.std() > 20, "the model is drawn flat, without light"
    assert (image[mask][:, 0] > image[mask][:, 2]).mean() > 0.9, "not the model's orange"


def test_left_drag_orbits_and_shift_left_drag_pans(window):
    before = model_mask(picture(window))
    drag(window, mouse.LEFT, [(160, 120), (180, 120), (200, 120)])
    turned = model_mask(picture(window))
    assert (turned != before).mean() > 0.02, "a left drag did not turn the model"
    drag(window, mouse.LEFT, [(160, 120), (190, 120), (220, 120)], modifiers=key.MOD_SHIFT)
    panned = model_mask(picture(window))
    shift = centroid(panned) - centroid(turned)
    assert shift[0] > 20 and abs(shift[1]) < 10, f"a Shift+left drag moved the model by {shift}"


def test_wheel_zooms_about_the_pointer(window):
    before = model_mask(picture(window))
    rows, columns = np.nonzero(before)
    # A model pixel off the centre, in pyglet's coordinates.
    pick = np.argmax(columns)
    x, y = int(columns[pick]) - 3, HEIGHT - 1 - int(rows[pick])
    assert before[HEIGHT - 1 - y, x]
    for _ in range(3):
        send(window, "on_mouse_scroll", x, y, 0, 1)
    for _ in range(60):
        window.controls.update(1 / 60)
    after = model_mask(picture(window))
    assert after.mean() > before.mean() * 1.3, "the wheel did not zoom in"
    assert after[HEIGHT - 1 - y, x], "what lay under the pointer moved away from it"


def test_a_released_drag_coasts_to_rest(window):
    drag(window, mouse.LEFT, [(100, 120), (130, 120), (160, 120)])
    released = picture(window)
    for _ in range(5):
        window.controls.update(1 / 60)
    coasting = picture(window)
    assert (model_mask(coasting) != model_mask(released)).mean() > 0.002, "no inertia"
    for _ in range(600):
        window.controls.update(1 / 60)
    rest = picture(window)
    window.controls.update(1 / 60)
    assert np.array_equal(picture(window), rest), "still moving after ten seconds"
