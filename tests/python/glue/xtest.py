# SPDX-License-Identifier: MIT
"""The X server's XTest extension through ctypes: pointer motion, buttons
and keys as a user's, delivered by the server to whichever window is
under the pointer or has the focus; and waiting on a condition with a
deadline while a toolkit's loop runs."""

import ctypes
import ctypes.util
import time

_x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XStringToKeysym.restype = ctypes.c_ulong
_x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
_x11.XKeysymToKeycode.restype = ctypes.c_ubyte
_x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                       ctypes.c_ulong]
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                    ctypes.c_ulong]

# X's wheel buttons: 4 away from the user, 5 toward.
WHEEL_AWAY = 4
WHEEL_TOWARD = 5


class XTest:
    def __init__(self):
        self.display = _x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("no X display to drive")

    def close(self):
        _x11.XCloseDisplay(self.display)

    def _sent(self):
        _x11.XSync(self.display, 0)

    def move(self, x, y):
        """The pointer to screen position (x, y)."""
        _xtst.XTestFakeMotionEvent(self.display, -1, int(x), int(y), 0)
        self._sent()

    def button(self, number, down):
        _xtst.XTestFakeButtonEvent(self.display, number, 1 if down else 0, 0)
        self._sent()

    def click(self, number):
        self.button(number, True)
        self.button(number, False)

    def key(self, name, down):
        """A key by its keysym name ("Up", "o", "Shift_L", "plus")."""
        keysym = _x11.XStringToKeysym(name.encode())
        code = _x11.XKeysymToKeycode(self.display, keysym)
        if not code:
            raise ValueError(f"no key on this server types {name}")
        _xtst.XTestFakeKeyEvent(self.display, code, 1 if down else 0, 0)
        self._sent()

    def chord(self, *names):
        """Presses the keys in order and releases them in reverse."""
        for name in names:
            self.key(name, True)
        for name in reversed(names):
            self.key(name, False)


def wait_until(condition, pump, what, seconds=10.0):
    """Runs pump() until condition() holds; AssertionError naming `what`
    once the deadline passes."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        pump()
