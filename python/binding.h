// SPDX-License-Identifier: MIT
/*
 * binding.h: what the parts of the extension viewer_camera._camera share: a
 * Camera owning one record, the conversions of Python arguments (pixel
 * positions, flat 3-vectors) and the refusal as ValueError.
 *
 * Relies on camera/camera.h and pybind11 with its numpy support.
 *
 * Threads. The library takes one thread at a time for each canvas (and
 * one for all canvases' mouse entry points); the GIL serialises every call
 * into it, except while a batch (project, rays, unproject on many points)
 * runs with the GIL released. A batch holds the library lock for its whole
 * run, and every other call into the library waits for that lock while a
 * batch is running, so that no call meets a batch on its canvas; when none
 * is, a call only reads a counter.
 */
#ifndef PYTHON_BINDING_H
#define PYTHON_BINDING_H

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <atomic>
#include <mutex>
#include <string>

namespace viewer_camera {

namespace py = pybind11;

/* The library refuses and says nothing more: the message names the call and
 * what it refuses. */
void require(int accepted, const char* call, const char* refused);

/* The lock batches hold, and the number of batches running or waiting. */
std::recursive_mutex& libraryLock();
std::atomic<int>& batchesRunning();

/* Held across one call into the library: the lock only while a batch may
 * be running, nothing otherwise. */
class LibraryCall {
public:
    LibraryCall() {
        if (batchesRunning().load(std::memory_order_acquire) != 0) {
            lock_ = std::unique_lock<std::recursive_mutex>(libraryLock());
        }
    }

private:
    std::unique_lock<std::recursive_mutex> lock_;
};

/* The canvas of an open Camera for the length of one expression: the call
 * it is passed to runs under LibraryCall. */
class Canvas {
public:
    explicit Canvas(void* canvas) : canvas_(canvas) {}
    operator void*() const {
        return canvas_;
    }

private:
    LibraryCall call_;
    void* canvas_;
};

class Camera {
public:
    Camera();
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    void close();
    bool closed() const {
        return !open_;
    }

    /* The canvas of an open Camera; a closed one raises, as a closed file
     * does. */
    Canvas live() const;

    /* camSetBox keeps no box it refuses and has no getter: the binding
     * remembers the box it gave, starting from the record's creation box. */
    void setBox(const std::array<double, 6>& box);
    py::tuple box() const;

    /* The canvas size given to set_viewport, which unproject needs and the
     * library has no getter for; a record starts at 100 x 100. */
    void setViewport(int width, int height);
    int width() const {
        return width_;
    }
    /* The Python listener of the record's events (events.cpp), or None. */
    const py::object& listener() const {
        return listener_;
    }
    void setListener(const py::object& listener);
    int height() const {
        return height_;
    }

private:
    void* canvas() const {
        return const_cast<Camera*>(this);
    }

    bool open_ = false;
    std::array<double, 6> box_ = {0.0, 1.0, 0.0, 1.0, 0.0, 1.0};
    int width_ = 100;
    int height_ = 100;
    py::object listener_ = py::none();
};

/* A position in pixels, as the library's integer pixel entry points take
 * it: the pixel the position lies in (rounded down, as the window-system
 * adapters do), held within int's range. ValueError for NaN. */
int pixelOf(double position, const char* what);
/* The same without Python, for a batch without the GIL: false for NaN. */
bool pixelWithin(double position, int* pixel);

/* A flat 3-vector from any sequence of three numbers or a (3,) array; a
 * (3, 1) or (1, 3) array is refused (ValueError), as is anything else. */
std::array<double, 3> vector3From(const py::handle& value, const char* what);

/* A new float64 numpy vector of three values, writable or read-only. */
py::array_t<double> vector3(const double* v);
py::array_t<double> frozenVector3(const double* v);

/* A value's repr as the constructor call that makes it: Type(name=repr,
 * ...), one name a field. */
std::string valueRepr(const char* type, const char* const names[], const py::tuple& fields);

/* __eq__ and __hash__ of an immutable value class by its fields as a tuple
 * (fields(value)): equal values compare and hash equal; another type is
 * NotImplemented. */
template <typename T>
void bindValueEquality(py::class_<T>& cls, py::tuple (*fields)(const T&)) {
    cls.def("__eq__",
            [fields](const T& a, const py::object& other) -> py::object {
                if (!py::isinstance<T>(other)) {
                    return py::reinterpret_borrow<py::object>(Py_NotImplemented);
                }
                return py::bool_(fields(a).equal(fields(other.cast<const T&>())));
            })
        .def("__hash__", [fields](const T& value) { return py::hash(fields(value)); });
}

/* A value as a member of the package's enum class `name` (OrbitStyle,
 * Input, ...): getters give OrbitStyle.TURNTABLE, not 1. */
py::object enumMember(const char* name, int value);

/* The batched calls: project, rays and unproject, and the single unproject. */
void bindPoints(py::class_<Camera>& cls);

/* Binding values, the record's bindings, presets, the wheel and the pivot. */
void bindBindings(py::module_& m, py::class_<Camera>& cls);

/* The motion state and the listener. */
void bindEvents(py::class_<Camera>& cls);

}  // namespace viewer_camera

#endif
