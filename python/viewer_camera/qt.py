# SPDX-License-Identifier: MIT
"""Event glue for Qt widgets (PyQt6 or PyQt5): an event filter that drives
a Camera from a widget's pointer, wheel, keys and size, and keeps frames
coming while the camera coasts.

    camera = viewer_camera.Camera()
    controls = viewer_camera.qt.CameraEventFilter(widget, camera)

The buttons go to the camera as they are (Button.LEFT, MIDDLE, RIGHT) with
Shift, Ctrl and Alt, as the C adapters pass them, and the record's bindings
say what they do (Camera.use_bindings: under the classic preset, in the
scene model, left rotates, Shift+left pans, Ctrl+left zooms the window and
right twists). The wheel goes through Camera.wheel, a notch per
120 of angleDelta, fractions adding up (trackpads); the library's keys act
(Key); a resize sets the canvas to the widget's size in device pixels.
Qt's positions are floats in device-independent pixels with y down: the
filter scales them by the widget's device pixel ratio and passes the
fractions on, which the camera rounds down to the pixel. Events go on to
the widget: the filter watches, it does not consume.

After any event that may have moved the view the filter calls `on_change`
(by default widget.update, which schedules a paint), and while the camera
drags or coasts with damping set (Camera.motion) a timer calls
camera.update(dt) each `frame_ms` milliseconds, and on_change, until it
rests.

Relies on PyQt6 (Debian python3-pyqt6) or PyQt5 (python3-pyqt5): the one
the program imported already, else PyQt6, else PyQt5.
"""

import sys
import time

if "PyQt5.QtCore" in sys.modules and "PyQt6.QtCore" not in sys.modules:
    from PyQt5 import QtCore
else:
    try:
        from PyQt6 import QtCore
    except ImportError:
        from PyQt5 import QtCore

from . import Button, Mod, Motion
from ._glue import pressed_key, typed_key

_Qt = QtCore.Qt
_Event = QtCore.QEvent.Type
_BUTTONS = {
    _Qt.MouseButton.LeftButton: Button.LEFT,
    _Qt.MouseButton.MiddleButton: Button.MIDDLE,
    _Qt.MouseButton.RightButton: Button.RIGHT,
}
# Qt's angleDelta of one wheel notch, in eighths of a degree.
NOTCH = 120.0


def _value(key):
    """An enum member of PyQt6 or an int of PyQt5 as an int."""
    return key.value if hasattr(key, "value") else int(key)


_NAMED_KEYS = {_value(_Qt.Key.Key_Up): "UP", _value(_Qt.Key.Key_Left): "LEFT",
               _value(_Qt.Key.Key_Right): "RIGHT", _value(_Qt.Key.Key_Down): "DOWN"}
_KEY_A = _value(_Qt.Key.Key_A)
_KEY_Z = _value(_Qt.Key.Key_Z)


def camera_mods(modifiers):
    """Qt's keyboard modifiers as the camera's Mod bits (Shift, Ctrl, Alt)."""
    mods = Mod(0)
    if modifiers & _Qt.KeyboardModifier.ShiftModifier:
        mods |= Mod.SHIFT
    if modifiers & _Qt.KeyboardModifier.ControlModifier:
        mods |= Mod.CTRL
    if modifiers & _Qt.KeyboardModifier.AltModifier:
        mods |= Mod.ALT
    return mods


def key_name(key):
    """The table's name of a Qt key code: a capital letter or UP, LEFT,
    RIGHT, DOWN; None for any other key."""
    key = _value(key)
    if key in _NAMED_KEYS:
        return _NAMED_KEYS[key]
    if _KEY_A <= key <= _KEY_Z:
        return chr(ord("A") + key - _KEY_A)
    return None


def _position(event):
    """A pointer or wheel event's position in the widget, floats."""
    return event.position() if hasattr(event, "position") else event.localPos()


class CameraEventFilter(QtCore.QObject):
    """Installed on `widget` as an event filter driving `camera`; close()
    removes it and stops the timer."""

    def __init__(self, widget, camera, on_change=None, frame_ms=16):
        super().__init__(widget)
        self.widget = widget
        self.camera = camera
        self.on_change = widget.update if on_change is None else on_change
        self.timer = QtCore.QTimer(self)
        self.timer.setInterval(frame_ms)
        self.timer.timeout.connect(self._frame)
        self.last_frame = time.monotonic()
        self._resize()
        widget.installEventFilter(self)

    def close(self):
        self.timer.stop()
        self.widget.removeEventFilter(self)

    def pixel(self, event):
        """The event's position as the camera's canvas position in pixels."""
        point = _position(event)
        ratio = self.widget.devicePixelRatioF()
        return point.x() * ratio, point.y() * ratio

    def _resize(self):
        ratio = self.widget.devicePixelRatioF()
        self.camera.set_viewport(round(self.widget.width() * ratio),
                                 round(self.widget.height() * ratio))

    def changed(self):
        self.on_change()
        # Frames while a drag runs (inertia measures its speed) or a coast
        # goes on; none at rest.
        moving = self.camera.damping > 0 and self.camera.motion != Motion.IDLE
        if moving and not self.timer.isActive():
            self.last_frame = time.monotonic()
            self.timer.start()

    def _frame(self):
        now = time.monotonic()
        self.camera.update(max(0.0, now - self.last_frame))
        self.last_frame = now
        self.on_change()
        if self.camera.motion == Motion.IDLE:
            self.timer.stop()

    def eventFilter(self, watched, event):
        if watched is self.widget:
            self.handle(event)
        return False

    def handle(self, event):
        """Acts on one of the widget's events; True if the camera saw it."""
        kind = event.type()
        if kind == _Event.MouseButtonPress and event.button() in _BUTTONS:
            self.camera.pointer_down(_BUTTONS[event.button()], *self.pixel(event),
                                     mods=camera_mods(event.modifiers()))
        elif kind == _Event.MouseMove:
            self.camera.pointer_move(*self.pixel(event), mods=camera_mods(event.modifiers()))
        elif kind == _Event.MouseButtonRelease and event.button() in _BUTTONS:
            self.camera.pointer_up(_BUTTONS[event.button()], *self.pixel(event),
                                   mods=camera_mods(event.modifiers()))
        elif kind == _Event.Wheel:
            notches = event.angleDelta().y() / NOTCH
            if not notches:
                return False
            self.camera.wheel(*self.pixel(event), notches, mods=camera_mods(event.modifiers()))
        elif kind == _Event.KeyPress:
            code = typed_key(event.text())
            if code is None:
                code = pressed_key(key_name(event.key()), camera_mods(event.modifiers()))
            if code is None:
                return False
            self.camera.key(code)
        elif kind == _Event.Resize:
            self._resize()
        else:
            return False
        self.changed()
        return True
