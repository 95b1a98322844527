# SPDX-License-Identifier: MIT
"""The extension viewer_camera._camera for setuptools, built by the
project's own CMake (the camera library and the Python module, nothing
else) with the interpreter that runs this build, so that pip builds what
`cmake --build` builds: the module linked against the library's archive.

Relies on cmake and a C++17 compiler on the PATH, pybind11's CMake package
(Debian pybind11-dev) and numpy. The version is camera/camera.h's.
Environment: VIEWER_CMAKE (the cmake program), CMAKE_BUILD_PARALLEL_LEVEL
(jobs; by default as many as processors)."""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = Path(__file__).resolve().parent


def header_version():
    header = (SOURCE / "camera" / "camera.h").read_text(encoding="utf-8")
    parts = [re.search(rf"^#define CAM_VERSION_{part} (\d+)$", header, re.M)
             for part in ("MAJOR", "MINOR", "PATCH")]
    if not all(parts):
        raise RuntimeError("camera/camera.h defines no CAM_VERSION_MAJOR, _MINOR and _PATCH")
    return ".".join(match.group(1) for match in parts)


class CMakeExtension(Extension):
    """An extension whose target the project's CMake builds."""

    def __init__(self, name, target):
        super().__init__(name, sources=[])
        self.target = target


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        cmake = os.environ.get("VIEWER_CMAKE") or shutil.which("cmake")
        if not cmake:
            raise RuntimeError("building viewer_camera needs cmake (Debian: apt install cmake)")
        build = Path(self.build_temp).resolve() / "cmake"
        configuration = "Debug" if self.debug else "Release"
        subprocess.run([
            cmake, "-S", str(SOURCE), "-B", str(build),
            f"-DCMAKE_BUILD_TYPE={configuration}",
            f"-DPython_EXECUTABLE={sys.executable}",
            "-DVIEWER_PYTHON=ON", "-DBUILD_TESTING=OFF", "-DVIEWER_BENCH=OFF",
            "-DVIEWER_BUILD_VIEWER=OFF", "-DVIEWER_BUILD_EXAMPLES=OFF",
            "-DVIEWER_WERROR=OFF", "-DBUILD_SHARED_LIBS=OFF",
        ], check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
        subprocess.run([cmake, "--build", str(build), "--target", ext.target, "-j", jobs],
                       check=True)
        built = build / "python" / "viewer_camera" / Path(self.get_ext_filename(ext.name)).name
        destination = Path(self.get_ext_fullpath(ext.name))
        destination.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, destination)


setup(
    version=header_version(),
    ext_modules=[CMakeExtension("viewer_camera._camera", "viewer_camera_python")],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": "build-python"}},
)
