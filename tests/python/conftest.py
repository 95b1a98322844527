# SPDX-License-Identifier: MIT
"""Fixtures of the Python module's tests: a framed Camera, and the shared C
library loaded with ctypes as an independent way to the same results."""

import ctypes
import os

import pytest
import viewer_camera as vc

BOX = (-1.0, 2.0, 0.0, 1.5, -0.5, 0.25)
SIZE = (640, 480)


def frame(cam):
    cam.set_box(*BOX)
    cam.set_viewport(*SIZE)
    cam.reset()
    return cam


@pytest.fixture
def camera():
    with vc.Camera() as cam:
        yield frame(cam)


class CCamera:
    """The C library's record for a canvas of its own, through ctypes."""

    def __init__(self, lib):
        self.lib = lib
        self.key = ctypes.create_string_buffer(1)
        self.canvas = ctypes.cast(self.key, ctypes.c_void_p)
        assert lib.camCreate(self.canvas) == 1

    def __getattr__(self, name):
        function = getattr(self.lib, name)
        return lambda *args: function(self.canvas, *args)


@pytest.fixture(scope="session")
def clib():
    lib = ctypes.CDLL(os.environ["VIEWER_CAMERA_LIBRARY"])
    lib.camSetBox.argtypes = [ctypes.c_void_p] + [ctypes.c_double] * 6
    lib.camZoomAt.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int]
    lib.camMouseButton.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                   ctypes.c_int, ctypes.c_char_p]
    lib.camMouseMotion.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_char_p]
    for name in ("camCreate", "camDestroy", "camSetViewport", "camReset", "camSetProjection",
                 "camGetViewMatrix", "camGetViewMatrixf", "camGetProjectionMatrix",
                 "camGetProjectionMatrixf", "camGetRay", "camProject", "camKey"):
        getattr(lib, name).argtypes = None
    return lib


@pytest.fixture
def ccamera(clib):
    cam = CCamera(clib)
    cam.camSetBox(*BOX)
    cam.camSetViewport(*SIZE)
    cam.camReset()
    yield cam
    cam.camDestroy()
