// SPDX-License-Identifier: MIT
/*
 * bench_floor.cpp: the yardsticks of the Python binding's benchmark, as the
 * module camera_bench_floor. identity_matrix is the plainest pybind11
 * function that returns a 4 x 4 numpy array: what any binding of a matrix
 * getter costs at least. c_ns_per_call times the C entry points themselves
 * on a record of its own, in the state the Python side times them in.
 *
 * Relies on camera/camera.h (the shared library) and pybind11.
 */
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <chrono>
#include <string>

#include "camera/camera.h"

namespace py = pybind11;

namespace {

int canvasKey = 0;
void* const kCanvas = &canvasKey;

py::array_t<double> identityMatrix() {
    py::array_t<double> out({4, 4});
    double* data = out.mutable_data();
    for (int i = 0; i < 16; ++i) {
        data[i] = i % 5 == 0 ? 1.0 : 0.0;
    }
    return out;
}

/* The framed record the Python benchmark also uses: box, canvas, a left
 * drag in progress. */
void frame() {
    camCreate(kCanvas);
    camSetBox(kCanvas, 0, 1, 0, 2, 0, 3);
    camSetViewport(kCanvas, 1280, 960);
    camReset(kCanvas);
    camPointerDown(kCanvas, CAM_BUTTON_LEFT, 600, 400, 0);
}

/* Nanoseconds per call of the entry point `name`, over `count` calls. */
double cNsPerCall(const std::string& name, long count) {
    frame();
    double m[16];
    double sink = 0.0;
    const auto start = std::chrono::steady_clock::now();
    if (name == "view_matrix") {
        for (long i = 0; i < count; ++i) {
            camGetViewMatrix(kCanvas, m);
            sink += m[i & 15];
        }
    } else if (name == "projection_matrix") {
        for (long i = 0; i < count; ++i) {
            camGetProjectionMatrix(kCanvas, CAM_CLIP_MINUS_ONE_TO_ONE, m);
            sink += m[i & 15];
        }
    } else if (name == "pointer_move") {
        for (long i = 0; i < count; ++i) {
            camPointerMove(kCanvas, (i & 1) ? 640 : 600, 400, 0);
        }
    } else {
        throw py::value_error("no C timing for " + name);
    }
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    camDestroy(kCanvas);
    volatile double keep = sink;
    (void)keep;
    return elapsed.count() / static_cast<double>(count);
}

}  // namespace

PYBIND11_MODULE(camera_bench_floor, m) {
    m.def("identity_matrix", &identityMatrix);
    m.def("c_ns_per_call", &cNsPerCall, py::arg("name"), py::arg("count"));
}
