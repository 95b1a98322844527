// SPDX-License-Identifier: MIT
/*
 * points.cpp: the Camera's calls on arrays of points and pixels: project
 * for (N, 3) points, rays for (N, 2) pixels, unproject for pixels with
 * depths, each a loop in C++ over the library's own single call (or, for
 * unproject, the inverse of camProject's arithmetic on one reading of the
 * view), so that row i is bit for bit what the single call gives for row i.
 * Large batches run without the GIL (see binding.h for the lock).
 *
 * Relies on binding.h, camera/camera.h, pybind11's numpy support.
 */
#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <tuple>

#include "camera/camera.h"
#include "python/binding.h"

namespace viewer_camera {

namespace {

/* Below this many rows the GIL's release and retaking cost more than the
 * other threads could gain. */
constexpr py::ssize_t kReleaseFrom = 4096;

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

Doubles doublesFrom(const py::handle& value, const char* what) {
    Doubles array = Doubles::ensure(value);
    if (!array) {
        throw py::type_error(std::string(what) + " must be an array of numbers");
    }
    return array;
}

std::string shapeOf(const py::array& array) {
    return std::string(py::str(array.attr("shape")));
}

/* Rows of an (N, columns) array; ValueError for any other shape. */
py::ssize_t rowsOf(const Doubles& array, py::ssize_t columns, const char* what) {
    if (array.ndim() != 2 || array.shape(1) != columns) {
        throw py::value_error(std::string(what) + " must have shape (N, " +
                              std::to_string(columns) + "), not " + shapeOf(array));
    }
    return array.shape(0);
}

/* Runs row(i) for every i in [0, n) under the library lock, without the GIL
 * for a large n. row returns false for an input it refuses; the first such
 * row is returned, or -1. */
template <typename Row>
py::ssize_t forEachRow(py::ssize_t n, Row row) {
    py::ssize_t refused = -1;
    const auto run = [&] {
        for (py::ssize_t i = 0; i < n; ++i) {
            if (!row(i) && refused < 0) {
                refused = i;
            }
        }
    };
    if (n < kReleaseFrom) {
        LibraryCall call;
        run();
        return refused;
    }
    batchesRunning().fetch_add(1, std::memory_order_acq_rel);
    {
        py::gil_scoped_release release;
        std::lock_guard<std::recursive_mutex> lock(libraryLock());
        run();
    }
    batchesRunning().fetch_sub(1, std::memory_order_acq_rel);
    return refused;
}

void refuseRow(py::ssize_t row, const char* call, const char* what) {
    if (row >= 0) {
        throw py::value_error(std::string(call) + " refused " + what + " in row " +
                              std::to_string(row));
    }
}

py::object project(const Camera& self, const py::handle& points) {
    const Doubles in = doublesFrom(points, "points");
    if (in.ndim() == 1 && in.shape(0) == 3) {
        double pixel[3];
        const int inside = camProject(self.live(), in.data(), &pixel[0], &pixel[1], &pixel[2]);
        return py::make_tuple(vector3(pixel), inside != 0);
    }
    if (in.ndim() != 2 || in.shape(1) != 3) {
        throw py::value_error("points must have shape (3,) or (N, 3), not " + shapeOf(in));
    }
    const py::ssize_t n = in.shape(0);
    py::array_t<double> pixels({n, py::ssize_t{3}});
    py::array_t<bool> inside(n);
    const double* p = in.data();
    double* out = pixels.mutable_data();
    bool* flags = inside.mutable_data();
    void* canvas = self.live();
    forEachRow(n, [&](py::ssize_t i) {
        flags[i] =
            camProject(canvas, p + 3 * i, out + 3 * i, out + 3 * i + 1, out + 3 * i + 2) != 0;
        return true;
    });
    return py::make_tuple(pixels, inside);
}

py::tuple rays(const Camera& self, const py::handle& pixels) {
    const Doubles in = doublesFrom(pixels, "pixels");
    const py::ssize_t n = rowsOf(in, 2, "pixels");
    py::array_t<double> origins({n, py::ssize_t{3}});
    py::array_t<double> directions({n, py::ssize_t{3}});
    const double* p = in.data();
    double* o = origins.mutable_data();
    double* d = directions.mutable_data();
    void* canvas = self.live();
    const py::ssize_t refused = forEachRow(n, [&](py::ssize_t i) {
        int x = 0;
        int y = 0;
        if (!pixelWithin(p[2 * i], &x) || !pixelWithin(p[2 * i + 1], &y)) {
            return false;
        }
        camGetRay(canvas, x, y, o + 3 * i, d + 3 * i);
        return true;
    });
    refuseRow(refused, "rays", "a position that is not a number");
    return py::make_tuple(origins, directions);
}

/* What unproject needs of the record, read once: the view, its frame (the
 * view matrix's rows: right, up and backward) and the canvas size as
 * camProject counts it (a side without pixels counts as one). */
struct Unprojection {
    CamView view;
    double right[3];
    double up[3];
    double back[3];
    double width;
    double height;
};

Unprojection unprojection(const Camera& self) {
    Unprojection u;
    double m[16];
    {
        const Canvas canvas = self.live();
        camGetView(canvas, &u.view);
        camGetViewMatrix(canvas, m);
    }
    for (int c = 0; c < 3; ++c) {
        u.right[c] = m[c * 4 + 0];
        u.up[c] = m[c * 4 + 1];
        u.back[c] = m[c * 4 + 2];
    }
    u.width = self.width() > 0 ? self.width() : 1.0;
    u.height = self.height() > 0 ? self.height() : 1.0;
    return u;
}

/* The world point at canvas position (x, y) in pixels and depth in
 * CLIP_ZERO_TO_ONE: camProject's arithmetic run backwards. False for input
 * that is not finite. A perspective depth at or past the one of a point at
 * infinity (f / (f - n)) has no world point: NaN. */
bool unprojectPoint(const Unprojection& u, double x, double y, double depth, double out[3]) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(depth)) {
        return false;
    }
    const CamView& v = u.view;
    const double sx = v.winLeft + (v.winRight - v.winLeft) * (x / u.width);
    const double sy = v.winTop - (v.winTop - v.winBottom) * (y / u.height);
    const double n = v.zNear;
    const double f = v.zFar;
    double ahead = n + depth * (f - n);
    double scale = 1.0;
    if (v.projection == 'p') {
        const double rest = 1.0 - depth * ((f - n) / f);
        ahead = rest > 0.0 ? n / rest : std::numeric_limits<double>::quiet_NaN();
        scale = ahead / n;
    }
    for (int c = 0; c < 3; ++c) {
        out[c] = v.eye[c] + (u.right[c] * sx + u.up[c] * sy) * scale - u.back[c] * ahead;
    }
    return true;
}

py::array_t<double> unproject(const Camera& self, const py::handle& pixels,
                              const py::handle& depths) {
    const Doubles at = doublesFrom(pixels, "pixels");
    const Doubles depth = doublesFrom(depths, "depths");
    const Unprojection u = unprojection(self);
    if (at.ndim() == 1 && at.shape(0) == 2) {
        if (depth.ndim() != 0) {
            throw py::value_error("the depth of one pixel must be a number, not shape " +
                                  shapeOf(depth));
        }
        double point[3];
        if (!unprojectPoint(u, at.data()[0], at.data()[1], depth.data()[0], point)) {
            throw py::value_error("unproject refused a position or depth that is not finite");
        }
        return vector3(point);
    }
    const py::ssize_t n = rowsOf(at, 2, "pixels");
    if (!(depth.ndim() == 0 || (depth.ndim() == 1 && depth.shape(0) == n))) {
        throw py::value_error("depths must be a number or have shape (" + std::to_string(n) +
                              ",), not " + shapeOf(depth));
    }
    const py::ssize_t step = depth.ndim() == 0 ? 0 : 1;
    py::array_t<double> points({n, py::ssize_t{3}});
    const double* p = at.data();
    const double* d = depth.data();
    double* out = points.mutable_data();
    const py::ssize_t refused = forEachRow(n, [&](py::ssize_t i) {
        return unprojectPoint(u, p[2 * i], p[2 * i + 1], d[step * i], out + 3 * i);
    });
    refuseRow(refused, "unproject", "a position or depth that is not finite");
    return points;
}

}  // namespace

void bindPoints(py::class_<Camera>& cls) {
    cls.def("project", &project, py::arg("points"),
            "Where world points fall on the canvas. For one point (three numbers): "
            "(numpy [x, y, depth], inside). For an (N, 3) array: (an (N, 3) float64 array "
            "of x, y, depth, an (N,) bool array of inside flags), row i bit for bit what the "
            "single call gives. x and y are pixels from the top-left corner, fractional (the "
            "centre of pixel (i, j) at (i + 0.5, j + 0.5)); depth runs from 0 at the near "
            "plane to 1 at the far (CLIP_ZERO_TO_ONE); inside says the point lies between "
            "the two planes. A (3, 1) array is refused: a point is a flat triple.")
        .def("rays", &rays, py::arg("pixels"),
             "The rays through the centres of the pixels of an (N, 2) array of canvas "
             "positions (x, y) in pixels, y down, each rounded down to the pixel it lies in "
             "as ray() does: (origins, directions), two (N, 3) float64 arrays, directions of "
             "unit length; row i bit for bit ray(x_i, y_i). ValueError for NaN.")
        .def("unproject", &unproject, py::arg("pixels"), py::arg("depths"),
             "The world points at canvas positions in pixels (fractional, y down, as "
             "project() gives them) and depths from 0 at the near plane to 1 at the far "
             "(CLIP_ZERO_TO_ONE): project() undone, within rounding. One position (x, y) and "
             "one depth give a (3,) array; an (N, 2) array and N depths (or one for all) an "
             "(N, 3) array. In perspective a depth at or beyond f / (f - n), where points at "
             "infinity land, gives NaN; a position or depth that is not finite raises "
             "ValueError. Uses the canvas size given to set_viewport.");
}

}  // namespace viewer_camera
