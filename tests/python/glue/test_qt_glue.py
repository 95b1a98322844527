# SPDX-License-Identifier: MIT
"""viewer_camera.qt on a real Qt widget on the virtual X server, driven by
XTest: each gesture must leave the camera with exactly the view the
equivalent direct calls give a second camera. Runs with PyQt6, or PyQt5
when VIEWER_QT is PyQt5."""

import os

import pytest

binding = os.environ.get("VIEWER_QT", "PyQt6")
QtCore = pytest.importorskip(f"{binding}.QtCore", reason=f"needs {binding}")
QtGui = pytest.importorskip(f"{binding}.QtGui", reason=f"needs {binding}")
QtWidgets = pytest.importorskip(f"{binding}.QtWidgets", reason=f"needs {binding}")

import viewer_camera as vc  # noqa: E402
import viewer_camera.qt as glue  # noqa: E402
from gestures import GESTURES, HEIGHT, WIDTH, drive, framed  # noqa: E402
from xtest import XTest, wait_until  # noqa: E402

LEFT, TOP = 100, 80


@pytest.fixture(scope="module")
def app():
    application = QtWidgets.QApplication.instance() or QtWidgets.QApplication([])
    yield application


@pytest.fixture
def rig(app):
    widget = QtWidgets.QWidget()
    widget.setGeometry(LEFT, TOP, WIDTH, HEIGHT)
    widget.setFocusPolicy(QtCore.Qt.FocusPolicy.StrongFocus)
    widget.show()
    cam = framed(vc.Camera())
    seen = []
    controls = glue.CameraEventFilter(widget, cam, on_change=lambda: seen.append(1))
    xtest = XTest()
    wait_until(widget.isVisible, app.processEvents, "the widget shown")
    widget.activateWindow()
    widget.setFocus()
    origin = widget.mapToGlobal(QtCore.QPoint(0, 0))
    xtest.move(origin.x() + WIDTH // 2, origin.y() + HEIGHT // 2)
    wait_until(lambda: widget.underMouse() and widget.hasFocus(), app.processEvents,
               "the pointer inside and the keyboard's focus")
    yield app, widget, cam, seen, xtest, (origin.x(), origin.y())
    controls.close()
    xtest.close()
    widget.close()
    cam.close()


@pytest.mark.parametrize("name,steps,calls,preset", GESTURES, ids=[g[0] for g in GESTURES])
def test_gestures_give_the_views_of_the_direct_calls(rig, name, steps, calls, preset):
    app, widget, cam, seen, xtest, origin = rig
    cam.use_bindings(preset)
    # The server's pointer, as Qt reads it.
    drive(steps, xtest, origin, seen, app.processEvents,
          lambda x, y: widget.mapFromGlobal(widget.cursor().pos()) == QtCore.QPoint(x, y))
    with framed(vc.Camera()) as expected:
        expected.use_bindings(preset)
        calls(expected)
        assert cam.view.to_text() == expected.view.to_text()


def test_a_resize_sets_the_canvas_in_device_pixels(rig):
    app, widget, cam, seen, _, _ = rig
    before = len(seen)
    widget.resize(400, 200)
    wait_until(lambda: len(seen) > before, app.processEvents, "the resize")
    ratio = widget.devicePixelRatioF()
    assert cam.viewport == (round(400 * ratio), round(200 * ratio))


def test_wheel_fractions_add_up_to_steps(rig):
    """A trackpad's angleDelta of 40 a time: three make one notch."""
    app, widget, cam, seen, _, _ = rig
    position = QtCore.QPointF(30.5, 40.25)
    with framed(vc.Camera()) as expected:
        for turn in range(3):
            event = glue_wheel_event(position, 40)
            glue_filter(widget).handle(event)
            if turn < 2:
                assert cam.view.to_text() == expected.view.to_text()
        expected.zoom_at(30.5, 40.25, zoom_in=True)
        assert cam.view.to_text() == expected.view.to_text()


def glue_filter(widget):
    return next(f for f in widget.children() if isinstance(f, glue.CameraEventFilter))


def glue_wheel_event(position, delta):
    Qt = QtCore.Qt
    return QtGui.QWheelEvent(position, position, QtCore.QPoint(0, 0), QtCore.QPoint(0, delta),
                             Qt.MouseButton.NoButton, Qt.KeyboardModifier.NoModifier,
                             Qt.ScrollPhase.NoScrollPhase, False)


def test_frames_come_while_the_camera_coasts(rig):
    app, widget, cam, seen, _, _ = rig
    cam.damping = 0.2
    cam.pointer_down(vc.Button.LEFT, 100, 100)
    for x in range(104, 160, 4):
        cam.update(1 / 60)
        cam.pointer_move(x, 100)
    cam.pointer_up(vc.Button.LEFT, 160, 100)
    released = cam.view
    glue_filter(widget).changed()
    wait_until(lambda: cam.view != released and len(seen) > 3, app.processEvents,
               "frames while the camera coasts")
