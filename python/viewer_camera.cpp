// SPDX-License-Identifier: MIT
/*
 * viewer_camera.cpp: the camera library as the Python module viewer_camera.
 *
 * Relies on camera/camera.h and pybind11 with its numpy support. A Camera
 * owns one record, keyed by the Camera's own address; it is made in the
 * constructor and destroyed by close(), by the end of a `with` block or when
 * the object is collected. Matrices come back as 4 x 4 numpy arrays in
 * row-major order (the library's column-major arrays transposed) so that
 * `m @ v` means what it says. Entry points that refuse their input raise
 * ValueError naming the call; the refusal has changed nothing.
 */
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <limits>
#include <new>
#include <string>
#include <tuple>

#include "camera/camera.h"

namespace py = pybind11;

namespace {

using Vec3 = std::array<double, 3>;

/* The library refuses and says nothing more: the message names the call and
 * what it refuses. */
void require(int accepted, const char* call, const char* refused) {
    if (!accepted) {
        throw py::value_error(std::string(call) + " refused " + refused);
    }
}

char modeCharacter(const std::string& mode, const char* what) {
    if (mode.size() != 1) {
        throw py::value_error(std::string(what) + " takes one character, not '" + mode + "'");
    }
    return mode[0];
}

py::array_t<double> vector3(const double* v) {
    py::array_t<double> out(3);
    double* data = out.mutable_data();
    for (int i = 0; i < 3; ++i) {
        data[i] = v[i];
    }
    return out;
}

py::array_t<double> frozenVector3(const double* v) {
    py::array_t<double> out = vector3(v);
    py::detail::array_proxy(out.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
    return out;
}

/* Row r, column c of the result is m[c*4 + r]. */
template <typename T>
py::array_t<T> rowMajor(const T m[16]) {
    py::array_t<T> out({4, 4});
    T* data = out.mutable_data();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            data[r * 4 + c] = m[c * 4 + r];
        }
    }
    return out;
}

/* The matrix element type a `dtype` argument names: float64 (the default)
 * or float32. */
bool wantsSingle(const py::object& dtype) {
    if (dtype.is_none()) {
        return false;
    }
    const py::dtype type = py::dtype::from_args(dtype);
    if (type.equal(py::dtype::of<double>())) {
        return false;
    }
    if (type.equal(py::dtype::of<float>())) {
        return true;
    }
    throw py::value_error("matrices are float64 or float32, not " + std::string(py::str(dtype)));
}

class Camera {
public:
    Camera() {
        if (!camCreate(canvas())) {
            throw std::bad_alloc();
        }
        open_ = true;
    }
    ~Camera() {
        close();
    }
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    void close() {
        if (open_) {
            camDestroy(canvas());
            open_ = false;
        }
    }
    bool closed() const {
        return !open_;
    }

    /* The canvas of an open Camera; a closed one raises, as a closed file
     * does. */
    void* live() const {
        if (!open_) {
            throw py::value_error("operation on a closed Camera");
        }
        return canvas();
    }

    /* camSetBox keeps no box it refuses and has no getter: the binding
     * remembers the box it gave, starting from the record's creation box. */
    void setBox(const std::array<double, 6>& b) {
        require(camSetBox(live(), b[0], b[1], b[2], b[3], b[4], b[5]), "set_box",
                "a bound that is not finite");
        box_ = b;
    }
    py::tuple box() const {
        live();
        return py::make_tuple(box_[0], box_[1], box_[2], box_[3], box_[4], box_[5]);
    }

private:
    void* canvas() const {
        return const_cast<Camera*>(this);
    }

    bool open_ = false;
    std::array<double, 6> box_ = {0.0, 1.0, 0.0, 1.0, 0.0, 1.0};
};

std::string getMode(const Camera& camera, void (*get)(void*, char*)) {
    char mode = 0;
    get(camera.live(), &mode);
    return std::string(1, mode);
}

py::object viewMatrix(const Camera& camera, const py::object& dtype) {
    void* c = camera.live();
    if (wantsSingle(dtype)) {
        float m[16];
        camGetViewMatrixf(c, m);
        return rowMajor(m);
    }
    double m[16];
    camGetViewMatrix(c, m);
    return rowMajor(m);
}

py::object projectionMatrix(const Camera& camera, int clip, const py::object& dtype) {
    void* c = camera.live();
    const char* refused = "an unknown clip convention or a view without a finite matrix";
    if (wantsSingle(dtype)) {
        float m[16];
        require(camGetProjectionMatrixf(c, clip, m), "projection_matrix", refused);
        return rowMajor(m);
    }
    double m[16];
    require(camGetProjectionMatrix(c, clip, m), "projection_matrix", refused);
    return rowMajor(m);
}

CamView makeView(const Vec3& eye, const Vec3& center, const Vec3& up, double winLeft,
                 double winRight, double winBottom, double winTop, double zNear, double zFar,
                 const std::string& projection) {
    CamView v;
    for (int i = 0; i < 3; ++i) {
        v.eye[i] = eye[i];
        v.center[i] = center[i];
        v.up[i] = up[i];
    }
    v.winLeft = winLeft;
    v.winRight = winRight;
    v.winBottom = winBottom;
    v.winTop = winTop;
    v.zNear = zNear;
    v.zFar = zFar;
    v.projection = modeCharacter(projection, "CamView projection");
    return v;
}

/* The view's fields in declaration order, as Python values. */
py::tuple viewFields(const CamView& v) {
    return py::make_tuple(py::make_tuple(v.eye[0], v.eye[1], v.eye[2]),
                          py::make_tuple(v.center[0], v.center[1], v.center[2]),
                          py::make_tuple(v.up[0], v.up[1], v.up[2]), v.winLeft, v.winRight,
                          v.winBottom, v.winTop, v.zNear, v.zFar, std::string(1, v.projection));
}

std::string viewRepr(const CamView& v) {
    const py::tuple f = viewFields(v);
    const char* names[] = {"eye",        "center",  "up",     "win_left", "win_right",
                           "win_bottom", "win_top", "z_near", "z_far",    "projection"};
    std::string text = "CamView(";
    for (size_t i = 0; i < f.size(); ++i) {
        text += std::string(i ? ", " : "") + names[i] + "=" + std::string(py::repr(f[i]));
    }
    return text + ")";
}

std::string formatView(const CamView& v) {
    char text[CAM_VIEW_TEXT_SIZE];
    require(camFormatView(&v, text, sizeof text), "to_text", "a view the camera cannot take");
    return text;
}

CamView parseView(const std::string& text) {
    CamView v;
    require(text.find('\0') == std::string::npos && camParseView(text.c_str(), &v), "from_text",
            "text that is not a view line");
    return v;
}

CamView interpolateView(const CamView& a, const CamView& b, double t) {
    CamView out;
    require(camInterpolateView(&a, &b, t, &out), "interpolate_view",
            "a view the camera cannot take, or t outside [0, 1]");
    return out;
}

void bindView(py::module_& m) {
    py::class_<CamView>(m, "CamView",
                        "A view as an immutable value: eye, center and up, the view window, "
                        "near and far, and the projection character ('p' or 'o').")
        .def(py::init(&makeView), py::arg("eye"), py::arg("center"), py::arg("up"),
             py::arg("win_left"), py::arg("win_right"), py::arg("win_bottom"), py::arg("win_top"),
             py::arg("z_near"), py::arg("z_far"), py::arg("projection") = "p")
        .def_property_readonly("eye", [](const CamView& v) { return frozenVector3(v.eye); })
        .def_property_readonly("center", [](const CamView& v) { return frozenVector3(v.center); })
        .def_property_readonly("up", [](const CamView& v) { return frozenVector3(v.up); })
        .def_readonly("win_left", &CamView::winLeft)
        .def_readonly("win_right", &CamView::winRight)
        .def_readonly("win_bottom", &CamView::winBottom)
        .def_readonly("win_top", &CamView::winTop)
        .def_readonly("z_near", &CamView::zNear)
        .def_readonly("z_far", &CamView::zFar)
        .def_property_readonly("projection",
                               [](const CamView& v) { return std::string(1, v.projection); })
        .def("to_text", &formatView,
             "The view as one line of text that from_text reads back bit for bit. Raises "
             "ValueError for a view the camera would refuse.")
        .def_static("from_text", &parseView, py::arg("text"),
                    "The view a line of to_text's form holds; ValueError for anything else.")
        .def("__repr__", &viewRepr)
        .def("__eq__",
             [](const CamView& a, const py::object& other) -> py::object {
                 if (!py::isinstance<CamView>(other)) {
                     return py::reinterpret_borrow<py::object>(Py_NotImplemented);
                 }
                 return py::bool_(viewFields(a).equal(viewFields(other.cast<const CamView&>())));
             })
        .def("__hash__", [](const CamView& v) { return py::hash(viewFields(v)); })
        .def(py::pickle(&viewFields, [](const py::tuple& f) {
            return makeView(f[0].cast<Vec3>(), f[1].cast<Vec3>(), f[2].cast<Vec3>(),
                            f[3].cast<double>(), f[4].cast<double>(), f[5].cast<double>(),
                            f[6].cast<double>(), f[7].cast<double>(), f[8].cast<double>(),
                            f[9].cast<std::string>());
        }));

    m.def("interpolate_view", &interpolateView, py::arg("a"), py::arg("b"), py::arg("t"),
          "The view a fraction t in [0, 1] of the way from a to b (a at 0, b at 1 exactly).");
}

void bindConstants(py::module_& m) {
    const std::pair<const char*, int> constants[] = {
#define KEY_CONSTANT(name, code, key, mods, meaning) {"K_" #name, CAM_K_##name},
        CAM_KEYS(KEY_CONSTANT)
#undef KEY_CONSTANT
            {"CLIP_MINUS_ONE_TO_ONE", CAM_CLIP_MINUS_ONE_TO_ONE},
        {"CLIP_ZERO_TO_ONE", CAM_CLIP_ZERO_TO_ONE},
        {"CLIP_REVERSED_Z", CAM_CLIP_REVERSED_Z},
        {"CLIP_REVERSED_Z_INFINITE", CAM_CLIP_REVERSED_Z_INFINITE},
        {"BUTTON_LEFT", CAM_BUTTON_LEFT},
        {"BUTTON_MIDDLE", CAM_BUTTON_MIDDLE},
        {"BUTTON_RIGHT", CAM_BUTTON_RIGHT},
        {"MOD_SHIFT", CAM_MOD_SHIFT},
        {"MOD_CTRL", CAM_MOD_CTRL},
        {"ORBIT_TRACKBALL", CAM_ORBIT_TRACKBALL},
        {"ORBIT_TURNTABLE", CAM_ORBIT_TURNTABLE},
        {"RESIZE_WIDEN", CAM_RESIZE_WIDEN},
        {"RESIZE_KEEP_HEIGHT", CAM_RESIZE_KEEP_HEIGHT},
        {"VERSION_MAJOR", CAM_VERSION_MAJOR},
        {"VERSION_MINOR", CAM_VERSION_MINOR},
        {"VERSION_PATCH", CAM_VERSION_PATCH},
    };
    for (const auto& [name, value] : constants) {
        m.attr(name) = value;
    }
    m.attr("__version__") = std::to_string(CAM_VERSION_MAJOR) + "." +
                            std::to_string(CAM_VERSION_MINOR) + "." +
                            std::to_string(CAM_VERSION_PATCH);
}

void bindCamera(py::class_<Camera>& cls) {
    using C = const Camera&;
    const py::arg x("x"), y("y");
    cls.def(py::init<>())
        .def("close", &Camera::close, "Destroys the record; later calls raise ValueError.")
        .def_property_readonly("closed", &Camera::closed)
        .def(
            "__enter__",
            [](Camera& self) -> Camera& {
                self.live();
                return self;
            },
            py::return_value_policy::reference)
        .def("__exit__", [](Camera& self, const py::args&) { self.close(); })

        .def_property("box", &Camera::box, &Camera::setBox,
                      "The scene box (xmin, xmax, ymin, ymax, zmin, zmax), stored as given; "
                      "a bound that is not finite raises ValueError. reset() frames it.")
        .def(
            "set_box",
            [](Camera& self, double xmin, double xmax, double ymin, double ymax, double zmin,
               double zmax) {
                self.setBox({xmin, xmax, ymin, ymax, zmin, zmax});
            },
            py::arg("xmin"), py::arg("xmax"), py::arg("ymin"), py::arg("ymax"), py::arg("zmin"),
            py::arg("zmax"))

        .def_property(
            "projection", [](C self) { return getMode(self, camGetProjection); },
            [](C self, const std::string& p) {
                camSetProjection(self.live(), modeCharacter(p, "projection"));
            },
            "'p' perspective or 'o' orthographic.")
        .def_property(
            "model", [](C self) { return getMode(self, camGetModel); },
            [](C self, const std::string& p) {
                camSetModel(self.live(), modeCharacter(p, "model"));
            },
            "'s' scene, 'w' walk or 'o' object.")
        .def_property(
            "control", [](C self) { return getMode(self, camGetControl); },
            [](C self, const std::string& p) {
                camSetControl(self.live(), modeCharacter(p, "control"));
            },
            "'r' rotate or 't' translate.")

        .def(
            "set_viewport",
            [](C self, int width, int height) { camSetViewport(self.live(), width, height); },
            py::arg("width"), py::arg("height"))
        .def_property_readonly(
            "frustum",
            [](C self) {
                double f[6];
                camGetFrustum(self.live(), &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]);
                return std::make_tuple(f[0], f[1], f[2], f[3], f[4], f[5]);
            },
            "(left, right, bottom, top, z_near, z_far) as glFrustum or glOrtho take them.")
        .def_property_readonly(
            "look_at",
            [](C self) {
                double e[3], c[3], u[3];
                camGetLookAt(self.live(), &e[0], &e[1], &e[2], &c[0], &c[1], &c[2], &u[0], &u[1],
                             &u[2]);
                return std::make_tuple(vector3(e), vector3(c), vector3(u));
            },
            "(eye, center, up) as three numpy vectors.")

        .def("save", [](C self) { camSave(self.live()); })
        .def("restore", [](C self) { camRestore(self.live()); })
        .def(
            "reset",
            [](C self) {
                require(camReset(self.live()), "reset",
                        "a box inverted on every axis or too small to frame");
            },
            "Frames the box; ValueError (the view as it was) for a box inverted on every axis "
            "or too small for its place.")
        .def("fit", [](C self) { camFit(self.live()); })
        .def("zoom_in", [](C self) { camZoomIn(self.live()); })
        .def("zoom_out", [](C self) { camZoomOut(self.live()); })
        .def(
            "zoom_step", [](C self, bool zoomIn) { camZoomStep(self.live(), zoomIn); },
            py::arg("zoom_in") = true)

        .def(
            "mouse_button",
            [](C self, const std::string& button, bool pressed, int px, int py,
               const std::string& status) {
                camMouseButton(self.live(), modeCharacter(button, "mouse_button button"), pressed,
                               px, py, status.c_str());
            },
            py::arg("button"), py::arg("pressed"), x, y, py::arg("status") = "")
        .def(
            "mouse_motion",
            [](C self, int px, int py, const std::string& status) {
                camMouseMotion(self.live(), px, py, status.c_str());
            },
            x, y, py::arg("status") = "")
        .def(
            "increment",
            [](C self, const std::string& axis, const std::string& sign) {
                camIncrement(self.live(), modeCharacter(axis, "increment axis"),
                             modeCharacter(sign, "increment sign"));
            },
            py::arg("axis"), py::arg("sign") = "+")
        .def(
            "key", [](C self, int code) { camKey(self.live(), code); }, py::arg("code"))

        .def("view_matrix", &viewMatrix, py::arg("dtype") = py::none(),
             "The look-at view matrix, 4 x 4 row-major (m @ v transforms a column vector v); "
             "dtype float64 (the default) or float32.")
        .def("projection_matrix", &projectionMatrix,
             py::arg("clip") = static_cast<int>(CAM_CLIP_MINUS_ONE_TO_ONE),
             py::arg("dtype") = py::none(),
             "The projection matrix for a CLIP_ convention, 4 x 4 row-major (m @ v transforms "
             "a column vector v); ValueError for an unknown convention or a view without a "
             "finite matrix.")
        .def(
            "ray",
            [](C self, int px, int py) {
                double origin[3], direction[3];
                camGetRay(self.live(), px, py, origin, direction);
                return std::make_tuple(vector3(origin), vector3(direction));
            },
            x, y, "(origin, direction) of the ray through the centre of pixel (x, y).")
        .def(
            "project",
            [](C self, const Vec3& point) {
                double pixel[3];
                const int inside =
                    camProject(self.live(), point.data(), &pixel[0], &pixel[1], &pixel[2]);
                return std::make_tuple(vector3(pixel), inside != 0);
            },
            py::arg("point"),
            "(numpy [x, y, depth], inside): the point's place on the canvas in pixels, its "
            "depth from 0 to 1, and whether it lies between the near and far planes.")
        .def(
            "zoom_at",
            [](C self, int px, int py, bool zoomIn) { camZoomAt(self.live(), px, py, zoomIn); }, x,
            y, py::arg("zoom_in") = true)

        .def(
            "pointer_down",
            [](C self, int button, int px, int py, int mods) {
                camPointerDown(self.live(), button, px, py, mods);
            },
            py::arg("button"), x, y, py::arg("mods") = 0)
        .def(
            "pointer_move",
            [](C self, int px, int py, int mods) { camPointerMove(self.live(), px, py, mods); }, x,
            y, py::arg("mods") = 0)
        .def(
            "pointer_up",
            [](C self, int button, int px, int py, int mods) {
                camPointerUp(self.live(), button, px, py, mods);
            },
            py::arg("button"), x, y, py::arg("mods") = 0)

        .def_property(
            "view",
            [](C self) {
                CamView v;
                camGetView(self.live(), &v);
                return v;
            },
            [](C self, const CamView& v) {
                require(camSetView(self.live(), &v), "view", "a view the camera cannot draw");
            },
            "The record's view as a CamView; setting one the camera cannot draw raises "
            "ValueError.");
}

Vec3 worldUp(const Camera& camera) {
    Vec3 up{};
    camGetWorldUp(camera.live(), up.data());
    return up;
}

CamLimits makeLimits(double minDistance, double maxDistance, double minElevation,
                     double maxElevation, double minFieldOfView, double maxFieldOfView) {
    return CamLimits{minDistance,  maxDistance,    minElevation,
                     maxElevation, minFieldOfView, maxFieldOfView};
}

py::tuple limitsFields(const CamLimits& l) {
    return py::make_tuple(l.minDistance, l.maxDistance, l.minElevation, l.maxElevation,
                          l.minFieldOfView, l.maxFieldOfView);
}

void bindLimits(py::module_& m) {
    const double none = std::numeric_limits<double>::max();
    py::class_<CamLimits>(m, "CamLimits",
                          "Limits of the eye's distance to the center, of the elevation "
                          "(turntable style) and of the vertical field of view, in world units "
                          "and degrees; the defaults are a fresh record's (DBL_MAX: no upper "
                          "distance limit).")
        .def(py::init(&makeLimits), py::arg("min_distance") = 0.0, py::arg("max_distance") = none,
             py::arg("min_elevation") = -89.9, py::arg("max_elevation") = 89.9,
             py::arg("min_field_of_view") = 0.0, py::arg("max_field_of_view") = 180.0)
        .def_readonly("min_distance", &CamLimits::minDistance)
        .def_readonly("max_distance", &CamLimits::maxDistance)
        .def_readonly("min_elevation", &CamLimits::minElevation)
        .def_readonly("max_elevation", &CamLimits::maxElevation)
        .def_readonly("min_field_of_view", &CamLimits::minFieldOfView)
        .def_readonly("max_field_of_view", &CamLimits::maxFieldOfView)
        .def("__eq__",
             [](const CamLimits& a, const py::object& other) -> py::object {
                 if (!py::isinstance<CamLimits>(other)) {
                     return py::reinterpret_borrow<py::object>(Py_NotImplemented);
                 }
                 return py::bool_(limitsFields(a).equal(limitsFields(other.cast<CamLimits>())));
             })
        .def("__hash__", [](const CamLimits& l) { return py::hash(limitsFields(l)); })
        .def("__repr__", [](const CamLimits& l) {
            return "CamLimits(min_distance=" + std::string(py::repr(py::float_(l.minDistance))) +
                   ", max_distance=" + std::string(py::repr(py::float_(l.maxDistance))) +
                   ", min_elevation=" + std::string(py::repr(py::float_(l.minElevation))) +
                   ", max_elevation=" + std::string(py::repr(py::float_(l.maxElevation))) +
                   ", min_field_of_view=" + std::string(py::repr(py::float_(l.minFieldOfView))) +
                   ", max_field_of_view=" + std::string(py::repr(py::float_(l.maxFieldOfView))) +
                   ")";
        });
}

/* A finger's entry point as a method that raises for what it refuses. */
auto touchCall(int (*touch)(void*, int, double, double), const char* name) {
    return [touch, name](const Camera& self, int id, double x, double y) {
        require(touch(self.live(), id, x, y), name, "a coordinate that is not finite");
    };
}

/* The controls: motion by an amount, orbit styles and world up, limits,
 * inertia, touch, the lens, framing from any side and the resize policy. */
void bindControls(py::class_<Camera>& cls) {
    using C = const Camera&;
    cls.def(
           "orbit_by",
           [](C self, double azimuth, double elevation) {
               require(camOrbitBy(self.live(), azimuth, elevation), "orbit_by",
                       "an angle that is not finite");
           },
           py::arg("azimuth") = 0.0, py::arg("elevation") = 0.0,
           "Turns the eye about the center by degrees: azimuth about the up direction, "
           "elevation about the camera's right axis.")
        .def(
            "pan_by",
            [](C self, double dx, double dy) {
                require(camPanBy(self.live(), dx, dy), "pan_by", "an offset that is not finite");
            },
            py::arg("dx"), py::arg("dy"),
            "Moves what lies at the center's depth by (dx, dy) pixels, y down.")
        .def(
            "dolly_by",
            [](C self, double factor) {
                require(camDollyBy(self.live(), factor), "dolly_by",
                        "a factor not above zero or not finite");
            },
            py::arg("factor"), "Multiplies the eye's distance to the center by factor.")
        .def(
            "dolly_at",
            [](C self, double px, double py, double factor) {
                require(camDollyAt(self.live(), px, py, factor), "dolly_at",
                        "a factor not above zero or a value not finite");
            },
            py::arg("x"), py::arg("y"), py::arg("factor"),
            "dolly_by toward the point under pixel position (x, y), which stays under it.")
        .def(
            "twist_by",
            [](C self, double angle) {
                require(camTwistBy(self.live(), angle), "twist_by", "an angle that is not finite");
            },
            py::arg("angle"), "Turns about the line of sight by degrees.")
        .def_property(
            "orbit_style",
            [](C self) {
                int style = CAM_ORBIT_TRACKBALL;
                camGetOrbitStyle(self.live(), &style);
                return style;
            },
            [](C self, int style) {
                require(camSetOrbitStyle(self.live(), style), "orbit_style",
                        "a style other than ORBIT_TRACKBALL and ORBIT_TURNTABLE");
            },
            "ORBIT_TRACKBALL (the default) or ORBIT_TURNTABLE.")
        .def_property(
            "world_up", [](C self) { return vector3(worldUp(self).data()); },
            [](C self, const Vec3& up) {
                require(camSetWorldUp(self.live(), up.data()), "world_up",
                        "a zero vector or one not finite");
            },
            "The world's up direction (default +y) as a numpy vector.")
        .def_property(
            "limits",
            [](C self) {
                CamLimits limits;
                camGetLimits(self.live(), &limits);
                return limits;
            },
            [](C self, const CamLimits& limits) {
                require(camSetLimits(self.live(), &limits), "limits",
                        "a value not finite, a minimum above its maximum, or one "
                        "outside its range");
            },
            "The motion limits as a CamLimits value.")
        .def_property(
            "damping",
            [](C self) {
                double halfLife = 0.0;
                camGetDamping(self.live(), &halfLife);
                return halfLife;
            },
            [](C self, double halfLife) {
                require(camSetDamping(self.live(), halfLife), "damping",
                        "a half-life negative or not finite");
            },
            "Inertia's half-life in seconds; 0 (the default) turns inertia off.")
        .def(
            "update", [](C self, double dt) { return camUpdate(self.live(), dt) != 0; },
            py::arg("dt"), "Advances the motion by dt seconds; True while the camera still moves.")
        .def("touch_down", touchCall(camTouchDown, "touch_down"), py::arg("id"), py::arg("x"),
             py::arg("y"))
        .def("touch_move", touchCall(camTouchMove, "touch_move"), py::arg("id"), py::arg("x"),
             py::arg("y"))
        .def("touch_up", touchCall(camTouchUp, "touch_up"), py::arg("id"), py::arg("x"),
             py::arg("y"))
        .def_property(
            "field_of_view",
            [](C self) {
                double fovy = 0.0;
                camGetFieldOfView(self.live(), &fovy);
                return fovy;
            },
            [](C self, double fovy) {
                require(camSetFieldOfView(self.live(), fovy), "field_of_view",
                        "an angle that gives no view the camera can draw");
            },
            "The vertical field of view in degrees, in perspective.")
        .def(
            "set_clip_range",
            [](C self, double zNear, double zFar) {
                require(camSetClipRange(self.live(), zNear, zFar), "set_clip_range",
                        "near and far that give no view the camera can draw");
            },
            py::arg("z_near"), py::arg("z_far"))
        .def(
            "fit_clip_range",
            [](C self) {
                require(camFitClipRange(self.live()), "fit_clip_range",
                        "a range that gives no view the camera can draw");
            },
            "Near and far enclosing the box from the current eye, with a margin.")
        .def(
            "switch_projection",
            [](C self, const std::string& p) {
                require(camSwitchProjection(self.live(), modeCharacter(p, "switch_projection")),
                        "switch_projection",
                        "a projection other than 'p' and 'o', or a view the camera cannot draw");
            },
            py::arg("projection"),
            "Changes to 'p' or 'o' keeping the size on the canvas of what lies at the "
            "center's depth.")
        .def(
            "reset_from",
            [](C self, const Vec3& direction, const Vec3& up) {
                require(camResetFrom(self.live(), direction.data(), up.data()), "reset_from",
                        "a zero or non-finite vector, or the two parallel");
            },
            py::arg("direction"), py::arg("up"), "Frames the box looking along direction, with up.")
        .def_property(
            "resize_policy",
            [](C self) {
                int policy = CAM_RESIZE_WIDEN;
                camGetResizePolicy(self.live(), &policy);
                return policy;
            },
            [](C self, int policy) {
                require(camSetResizePolicy(self.live(), policy), "resize_policy",
                        "a policy other than RESIZE_WIDEN and RESIZE_KEEP_HEIGHT");
            },
            "What set_viewport does to the window: RESIZE_WIDEN (the default) or "
            "RESIZE_KEEP_HEIGHT.");
}

}  // namespace

PYBIND11_MODULE(viewer_camera, m) {
    m.doc() =
        "Camera manipulation for OpenGL and other renderers: a Camera per canvas, its "
        "view as matrices, rays and immutable CamView values.";
    bindConstants(m);
    bindView(m);
    py::class_<Camera> camera(m, "Camera",
                              "One camera record, made by the constructor and destroyed by "
                              "close(), a with block or collection.");
    bindCamera(camera);
    bindLimits(m);
    bindControls(camera);
}
