# SPDX-License-Identifier: MIT
"""Event glue for pyglet windows: a Camera driven by a window's pointer,
wheel, keys and size, with inertia advanced on pyglet's clock.

    window = pyglet.window.Window(resizable=True)
    camera = viewer_camera.Camera()
    controls = viewer_camera.pyglet.CameraControls(window, camera)

The buttons go to the camera as they are (Button.LEFT, MIDDLE, RIGHT) with
Shift, Ctrl and Alt, as the C adapters pass them, and the record's bindings
say what they do (Camera.use_bindings: under the classic preset, in the
scene model, left rotates, Shift+left pans, Ctrl+left zooms the window and
right twists). The wheel goes through Camera.wheel (fractions of a notch
add up); the library's keys act (Key); a resize sets the canvas to
the framebuffer's size. pyglet's positions are window points with y up from
the bottom; the camera's are framebuffer pixels with y down from the top:
the glue flips y and scales by the framebuffer's pixels per point (HiDPI),
passing fractions on, which the camera rounds down to the pixel. Handlers
return nothing, so the window's own handlers still run.

Relies on pyglet 1.5 or later (Debian python3-pyglet).
"""

import pyglet
from pyglet.window import key as _key
from pyglet.window import mouse as _mouse

from . import Button, Mod
from ._glue import pressed_key, typed_key

_BUTTONS = {_mouse.LEFT: Button.LEFT, _mouse.MIDDLE: Button.MIDDLE, _mouse.RIGHT: Button.RIGHT}
_NAMED_KEYS = {_key.UP: "UP", _key.LEFT: "LEFT", _key.RIGHT: "RIGHT", _key.DOWN: "DOWN"}


def camera_mods(modifiers):
    """pyglet's modifier bits as the camera's Mod bits (Shift, Ctrl, Alt)."""
    mods = Mod(0)
    if modifiers & _key.MOD_SHIFT:
        mods |= Mod.SHIFT
    if modifiers & _key.MOD_CTRL:
        mods |= Mod.CTRL
    if modifiers & _key.MOD_ALT:
        mods |= Mod.ALT
    return mods


def key_name(symbol):
    """The table's name of a pyglet key symbol: a capital letter or UP, LEFT,
    RIGHT, DOWN; None for any other key."""
    if symbol in _NAMED_KEYS:
        return _NAMED_KEYS[symbol]
    if _key.A <= symbol <= _key.Z:
        return chr(ord("A") + symbol - _key.A)
    return None


class CameraControls:
    """Handlers pushed onto `window` that drive `camera`; close() removes
    them. `update_interval` is the time in seconds between the camera's
    inertia updates on pyglet's clock (None: no scheduling; call
    camera.update(dt) yourself). `on_change`, if given, is called with no
    argument after any event that may have moved the view, and after an
    update while the camera coasts: a program that draws on demand redraws
    there."""

    def __init__(self, window, camera, update_interval=1 / 60, on_change=None):
        self.window = window
        self.camera = camera
        self.on_change = on_change
        self.update_interval = update_interval
        self._motion_row = 1 if type(window).__module__.startswith("pyglet.window.xlib") else 0
        self._resize()
        self.held = _key.KeyStateHandler()
        # Two levels: in one, this object's key handlers would hide the
        # state handler's.
        window.push_handlers(self.held)
        window.push_handlers(self)
        if update_interval is not None:
            pyglet.clock.schedule_interval(self.update, update_interval)

    def close(self):
        """Removes the handlers and the clock's updates."""
        self.window.remove_handlers(self)
        self.window.remove_handlers(self.held)
        if self.update_interval is not None:
            pyglet.clock.unschedule(self.update)

    def pixel(self, x, y, motion=False):
        """A pyglet position (points, y up) as the camera's canvas position
        (pixels, y down from the top row). pyglet flips the window system's
        y as height - y, except that its X11 backend gives motion events
        height - y - 1: each is undone as it was made, so that a press and
        a motion at one spot land on one pixel."""
        width, height = self.window.get_framebuffer_size()
        sx = width / self.window.width if self.window.width > 0 else 1.0
        sy = height / self.window.height if self.window.height > 0 else 1.0
        row = self.window.height - y - (self._motion_row if motion else 0)
        return x * sx, row * sy

    def held_mods(self):
        """The Mod bits of the modifier keys held: pyglet's wheel event
        carries none."""
        keys = self.held
        mods = Mod(0)
        if keys[_key.LSHIFT] or keys[_key.RSHIFT]:
            mods |= Mod.SHIFT
        if keys[_key.LCTRL] or keys[_key.RCTRL]:
            mods |= Mod.CTRL
        if keys[_key.LALT] or keys[_key.RALT]:
            mods |= Mod.ALT
        return mods

    def changed(self):
        if self.on_change is not None:
            self.on_change()

    def update(self, dt):
        """Advances inertia by dt seconds (pyglet's clock calls it)."""
        if self.camera.update(max(0.0, dt)):
            self.changed()

    def _resize(self):
        self.camera.set_viewport(*self.window.get_framebuffer_size())

    def on_resize(self, width, height):
        self._resize()
        self.changed()

    def on_mouse_press(self, x, y, button, modifiers):
        if button in _BUTTONS:
            self.camera.pointer_down(_BUTTONS[button], *self.pixel(x, y),
                                     mods=camera_mods(modifiers))
            self.changed()

    def on_mouse_drag(self, x, y, dx, dy, buttons, modifiers):
        self.camera.pointer_move(*self.pixel(x, y, motion=True), mods=camera_mods(modifiers))
        self.changed()

    def on_mouse_release(self, x, y, button, modifiers):
        if button in _BUTTONS:
            self.camera.pointer_up(_BUTTONS[button], *self.pixel(x, y),
                                   mods=camera_mods(modifiers))
            self.changed()

    def on_mouse_scroll(self, x, y, scroll_x, scroll_y):
        if scroll_y:
            self.camera.wheel(*self.pixel(x, y), scroll_y, mods=self.held_mods())
            self.changed()

    def on_key_press(self, symbol, modifiers):
        code = pressed_key(key_name(symbol), camera_mods(modifiers))
        if code is not None:
            self.camera.key(code)
            self.changed()

    def on_text(self, text):
        code = typed_key(text)
        if code is not None:
            self.camera.key(code)
            self.changed()
