// SPDX-License-Identifier: MIT
/*
 * viewer_camera.cpp: the camera library as the extension module
 * viewer_camera._camera, which the package viewer_camera re-exports.
 *
 * Relies on binding.h, camera/camera.h and pybind11 with its numpy support.
 * A Camera owns one record, keyed by the Camera's own address; it is made in
 * the constructor and destroyed by close(), by the end of a `with` block or
 * when the object is collected. Matrices come back as 4 x 4 numpy arrays in
 * row-major order (the library's column-major arrays transposed) so that
 * `m @ v` means what it says, and in OpenGL's order from the _gl getters.
 * Entry points that refuse their input raise ValueError naming the call; the
 * refusal has changed nothing. Positions in pixels are floats, rounded down
 * to the pixel where the library takes whole pixels.
 */
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <tuple>

#include "camera/camera.h"
#include "python/binding.h"

namespace viewer_camera {

// Turns the library's int result into an exception: zero raises ValueError, any other value
// returns. Callers write the library call as the first argument, so it has already run when the
// message is built. The text reads as call, "refused", reason: "set_box refused a bound that is
// not finite".
void require(int accepted, const char* call, const char* refused) {
    if (!accepted) {
        throw py::value_error(std::string(call) + " refused " + refused);
    }
}

// The lock is a function-local static, built by the first caller and, by the language's rule,
// built once even when threads race for it. Being recursive, it can be taken again by a thread
// that already holds it. forEachRow in points.cpp gives up the GIL before it waits here, so a
// waiting batch does not stop Python threads.
std::recursive_mutex& libraryLock() {
    static std::recursive_mutex lock;
    return lock;
}

// Counts the large batches in progress. forEachRow adds one while it still holds the GIL and
// subtracts one after it has the GIL back, so a thread that holds the GIL and reads zero knows
// that no such batch is between those two points.
std::atomic<int>& batchesRunning() {
    static std::atomic<int> count{0};
    return count;
}

// A constructor that throws gets no destructor call, so a failed camCreate is not followed by
// camDestroy for a record that was never made. pybind11 passes std::bad_alloc to Python as
// MemoryError.
Camera::Camera() {
    // The guard lives to the end of the constructor and so covers camCreate. It is needed by name
    // here because live() cannot be used yet: open_ is still false and live() would throw.
    LibraryCall call;
    if (!camCreate(canvas())) {
        throw std::bad_alloc();
    }
    // Set last, after the record exists; close() and live() both decide by this flag alone.
    open_ = true;
}

// An explicit close() followed by collection destroys the record once, because the second close()
// finds open_ false and does nothing.
Camera::~Camera() {
    close();
}

// Destroys the record, marks the Camera closed, then lets go of the listener, in that order.
// Calling it again has no effect.
void Camera::close() {
    if (open_) {
        camDestroy(Canvas(canvas()));
        open_ = false;
        // Dropping the last reference to a Python object can run Python code. By now open_ is
        // false, so if that code comes back to this Camera, live() raises and close() returns at
        // once instead of destroying the record twice.
        listener_ = py::none();
    }
}

// The gate to the record: the bindings below pass self.live() straight into the library call, so a
// closed Camera raises ValueError before the library is reached. The Canvas returned is a
// temporary in those calls and lasts until the whole call expression has finished.
Canvas Camera::live() const {
    if (!open_) {
        throw py::value_error("operation on a closed Camera");
    }
    return Canvas(canvas());
}

// Takes the bounds in the order xmin, xmax, ymin, ymax, zmin, zmax. They go to the library first
// and into box_ second.
void Camera::setBox(const std::array<double, 6>& b) {
    require(camSetBox(live(), b[0], b[1], b[2], b[3], b[4], b[5]), "set_box",
            "a bound that is not finite");
    // Reached only when the library took the box. After a refusal box_ still holds the earlier
    // bounds, so box() and the record stay in step.
    box_ = b;
}

// Answers from box_, the copy setBox keeps, and not from the record, so the numbers come back
// exactly as they were given.
py::tuple Camera::box() const {
    // Called for its check alone, with the result dropped. Without it a closed Camera would go on
    // reporting its last box.
    live();
    return py::make_tuple(box_[0], box_[1], box_[2], box_[3], box_[4], box_[5]);
}

// Zero is a valid size and is stored as zero; unprojection() in points.cpp counts such a side as
// one pixel when it divides by it. The sign is tested before live(), so a negative size on a
// closed Camera is reported as a negative size.
void Camera::setViewport(int width, int height) {
    if (width < 0 || height < 0) {
        throw py::value_error("set_viewport refused a negative size " + std::to_string(width) +
                              " x " + std::to_string(height));
    }
    // If live() throws here, width_ and height_ keep their old values. They must follow what the
    // library was told, since unproject scales positions by them while project leaves the scaling
    // to the record.
    camSetViewport(live(), width, height);
    width_ = width;
    height_ = height;
}

// Rounds a position down to its pixel and holds it within int's range: 2.7 gives 2, -0.5 gives -1,
// 1e12 gives 2147483647, and the infinities give the two ends. NaN returns false and leaves *pixel
// as it was. It throws nothing, so rays() can call it per row and report the row number itself.
bool pixelWithin(double position, int* pixel) {
    // This has to come first: NaN fails both range comparisons below and would reach the cast,
    // which is undefined for it.
    if (std::isnan(position)) {
        return false;
    }
    // floor and not a bare cast, because a cast cuts toward zero and would put -0.5 into pixel 0,
    // merging the strip left of the canvas with its first column.
    const double down = std::floor(position);
    // The range is tested while the value is still a double, since converting a double outside
    // int's range is undefined. Both int limits are exact as doubles, so the comparisons lose
    // nothing.
    if (down <= std::numeric_limits<int>::min()) {
        *pixel = std::numeric_limits<int>::min();
    } else if (down >= std::numeric_limits<int>::max()) {
        *pixel = std::numeric_limits<int>::max();
    } else {
        *pixel = static_cast<int>(down);
    }
    return true;
}

// The raising form of pixelWithin, for calls with a single position. `what` opens the message, as
// in "x is not a number". ray() comes through here and rays() calls pixelWithin directly, so both
// pick the same pixel for the same position.
int pixelOf(double position, const char* what) {
    int pixel = 0;
    if (!pixelWithin(position, &pixel)) {
        throw py::value_error(std::string(what) + " is not a number");
    }
    return pixel;
}

// Reads three numbers from a list, a tuple or an array of another number type. Something that
// cannot become an array of doubles raises TypeError; numbers in the wrong shape raise ValueError.
// `what` names the argument in both messages.
std::array<double, 3> vector3From(const py::handle& value, const char* what) {
    using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;
    // ensure() returns an empty handle and clears the Python error when the conversion fails, so
    // the test below must come before any use of the array.
    const Doubles array = Doubles::ensure(value);
    if (!array) {
        throw py::type_error(std::string(what) + " must be three numbers");
    }
    // The dimension is tested before shape(0) is read, because a plain number converts to an array
    // with no dimensions. A (3, 1) or (1, 3) array holds three values too, but is refused: the
    // shape must be flat.
    if (array.ndim() != 1 || array.shape(0) != 3) {
        throw py::value_error(std::string(what) +
                              " must be three numbers (shape (3,)), not shape " +
                              std::string(py::str(array.attr("shape"))));
    }
    // Indexing the raw pointer is right because c_style asks for contiguous storage: a strided
    // slice such as a[::2] has been copied into order by ensure().
    return {array.data()[0], array.data()[1], array.data()[2]};
}

// Copies the three values into an array with storage of its own, so callers can pass a local
// buffer that is gone when they return.
py::array_t<double> vector3(const double* v) {
    py::array_t<double> out(3);
    double* data = out.mutable_data();
    for (int i = 0; i < 3; ++i) {
        data[i] = v[i];
    }
    return out;
}

// The array is a copy, so writing to it could never reach the CamView it came from. With the write
// flag off, view.eye[0] = 1 raises in numpy instead of changing a temporary without a word.
py::array_t<double> frozenVector3(const double* v) {
    py::array_t<double> out = vector3(v);
    out.attr("setflags")(py::arg("write") = false);
    return out;
}

// Builds text of the form CamLimits(min_distance=0.0, max_distance=...). `names` must have at
// least as many entries as `fields`, in the same order; nothing here checks this, and a shorter
// list would be read past its end.
std::string valueRepr(const char* type, const char* const names[], const py::tuple& fields) {
    std::string text = std::string(type) + "(";
    for (size_t i = 0; i < fields.size(); ++i) {
        text += std::string(i ? ", " : "") + names[i] + "=" + std::string(py::repr(fields[i]));
    }
    return text + ")";
}

// Imports the package when called and not while this module loads, since the package that holds
// the enum classes itself imports this module. Once the package is loaded the import is a lookup.
// Calling the class with the value gives its member.
py::object enumMember(const char* name, int value) {
    return py::module_::import("viewer_camera").attr(name)(value);
}

namespace {

using Vec3 = std::array<double, 3>;

/* A mode's one character, checked against those the library knows. */
char modeCharacter(const std::string& mode, const char* what, const char* known) {
    // The length test guards mode[0] and turns away the empty string, longer words and a non-ASCII
    // letter, which arrives as several bytes. Searching a std::string and not the C string keeps
    // the terminator out of the match, so a lone NUL character is refused too.
    if (mode.size() != 1 || std::string(known).find(mode[0]) == std::string::npos) {
        std::string choices;
        for (const char* k = known; *k != '\0'; ++k) {
            // Joins the known letters for the message: "po" becomes 'p', 'o', giving "projection
            // is one of 'p', 'o', not 'x'".
            choices += std::string(choices.empty() ? "'" : ", '") + *k + "'";
        }
        throw py::value_error(std::string(what) + " is one of " + choices + ", not '" + mode + "'");
    }
    return mode[0];
}

/* Row r, column c of the result is m[c*4 + r]. */
template <typename T>
py::array_t<T> rowMajor(const T m[16]) {
    // The new array is in C order, so data[r * 4 + c] is what Python sees as [r, c]. The loops
    // transpose: the value at row 0, column 3 is read from m[12] and written to data[3].
    py::array_t<T> out({4, 4});
    T* data = out.mutable_data();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            data[r * 4 + c] = m[c * 4 + r];
        }
    }
    return out;
}

/* The library's column-major floats as they are: the 16 values in the order
 * glUniformMatrix4fv(..., GL_FALSE, ...) and moderngl's write take. */
py::array_t<float> glOrder(const float m[16]) {
    // Copies without the transposition rowMajor does, and gives a flat array of 16, not a 4 x 4
    // one. The two must not be swapped: a transposed matrix still has 16 values and would fail
    // nowhere.
    py::array_t<float> out(16);
    std::copy(m, m + 16, out.mutable_data());
    return out;
}

/* The matrix element type a `dtype` argument names: float64 (the default)
 * or float32. */
bool wantsSingle(const py::object& dtype) {
    if (dtype.is_none()) {
        return false;
    }
    // Accepts whatever numpy.dtype() accepts, such as "float32", numpy.float32 or Python's float
    // (which is float64). Anything numpy does not understand raises numpy's own error here.
    const py::dtype type = py::dtype::from_args(dtype);
    // equal() compares what the types mean, not which objects they are, so every spelling of
    // native float64 matches. A byte-swapped float64 is a different type and falls through to the
    // ValueError.
    if (type.equal(py::dtype::of<double>())) {
        return false;
    }
    if (type.equal(py::dtype::of<float>())) {
        return true;
    }
    throw py::value_error("matrices are float64 or float32, not " + std::string(py::str(dtype)));
}

// The common getter behind projection, model and control: `get` is the library function that
// writes the one character, returned to Python as a string of length one.
std::string getMode(const Camera& camera, void (*get)(void*, char*)) {
    char mode = 0;
    get(camera.live(), &mode);
    return std::string(1, mode);
}

// The dtype is settled before live() is called, so a bad dtype is reported even on a closed
// Camera. The float32 matrix comes from the library's own single-precision call and is not
// narrowed here.
py::object viewMatrix(const Camera& camera, const py::object& dtype) {
    if (wantsSingle(dtype)) {
        float m[16];
        camGetViewMatrixf(camera.live(), m);
        return rowMajor(m);
    }
    double m[16];
    camGetViewMatrix(camera.live(), m);
    return rowMajor(m);
}

// One wording for projection_matrix in both precisions and for projection_matrix_gl, so that they
// explain a refusal alike.
const char* const kProjectionRefused =
    "an unknown clip convention or a view without a finite matrix";

// m starts uninitialised. require() throws on a refusal before rowMajor reads it, so a matrix the
// library did not fill never gets to Python.
py::object projectionMatrix(const Camera& camera, int clip, const py::object& dtype) {
    if (wantsSingle(dtype)) {
        float m[16];
        require(camGetProjectionMatrixf(camera.live(), clip, m), "projection_matrix",
                kProjectionRefused);
        return rowMajor(m);
    }
    double m[16];
    require(camGetProjectionMatrix(camera.live(), clip, m), "projection_matrix",
            kProjectionRefused);
    return rowMajor(m);
}

// Both the constructor and unpickling come through here. It checks the shape of the vectors and
// the projection letter, but not whether the numbers make a usable view; that is left to the
// library calls that later take the view, such as camSetView and camFormatView.
CamView makeView(const py::object& eye, const py::object& center, const py::object& up,
                 double winLeft, double winRight, double winBottom, double winTop, double zNear,
                 double zFar, const std::string& projection) {
    const Vec3 e = vector3From(eye, "CamView eye");
    const Vec3 c = vector3From(center, "CamView center");
    const Vec3 u = vector3From(up, "CamView up");
    CamView v;
    for (int i = 0; i < 3; ++i) {
        v.eye[i] = e[i];
        v.center[i] = c[i];
        v.up[i] = u[i];
    }
    v.winLeft = winLeft;
    v.winRight = winRight;
    v.winBottom = winBottom;
    v.winTop = winTop;
    v.zNear = zNear;
    v.zFar = zFar;
    // Throws for anything but 'p' or 'o', so a CamView made from Python cannot carry another
    // letter.
    v.projection = modeCharacter(projection, "a view's projection", "po");
    return v;
}

/* The view's fields in declaration order, as Python values. */
py::tuple viewFields(const CamView& v) {
    // The order is a contract. viewRepr pairs these entries with its names and unpickling reads
    // them by index: f[0] to f[2] the vectors, f[3] to f[6] the window, f[7] and f[8] near and
    // far, f[9] the projection. A new field must be added in all those places and in makeView. The
    // vectors are tuples because tuples of numbers hash and compare to one bool, which numpy
    // arrays do not.
    return py::make_tuple(py::make_tuple(v.eye[0], v.eye[1], v.eye[2]),
                          py::make_tuple(v.center[0], v.center[1], v.center[2]),
                          py::make_tuple(v.up[0], v.up[1], v.up[2]), v.winLeft, v.winRight,
                          v.winBottom, v.winTop, v.zNear, v.zFar, std::string(1, v.projection));
}

// The names follow viewFields entry by entry and match the constructor's keywords. The vectors
// print as tuples: CamView(eye=(0.0, 0.0, 5.0), ...).
std::string viewRepr(const CamView& v) {
    const char* names[] = {"eye",        "center",  "up",     "win_left", "win_right",
                           "win_bottom", "win_top", "z_near", "z_far",    "projection"};
    return valueRepr("CamView", names, viewFields(v));
}

std::string formatView(const CamView& v) {
    // The buffer has the size the library names for this text. The array is turned into a string
    // only after require() has let the result through, so refused output is never read.
    char text[CAM_VIEW_TEXT_SIZE];
    require(camFormatView(&v, text, sizeof text), "to_text", "a view the camera cannot take");
    return text;
}

CamView parseView(const std::string& text) {
    CamView v;
    // The NUL test must come first. c_str() hands over the text only as far as its first NUL, so a
    // good line followed by a NUL and other bytes would otherwise be read as if the rest were not
    // there. Because && stops early, such text never reaches camParseView.
    require(text.find('\0') == std::string::npos && camParseView(text.c_str(), &v), "from_text",
            "text that is not a view line");
    return v;
}

// The result is a new value; a and b are passed as const and stay as they were. A refusal throws
// before `out`, which starts uninitialised, can be returned.
CamView interpolateView(const CamView& a, const CamView& b, double t) {
    CamView out;
    require(camInterpolateView(&a, &b, t, &out), "interpolate_view",
            "a view the camera cannot take, or t outside [0, 1]");
    return out;
}

// The fields are bound read-only, because a value whose hash depends on its fields must not change
// while it is a dictionary key. To alter a view, Python code makes a new one.
void bindView(py::module_& m) {
    py::class_<CamView> view(m, "CamView",
                             "A view as an immutable value: eye, center and up in world units, the "
                             "view window (at the near plane in perspective), near and far as "
                             "distances from the eye, and the projection ('p' perspective or 'o' "
                             "orthographic). Equal views compare and hash equal; pickling and "
                             "to_text/from_text keep every bit.");
    view.def(py::init(&makeView), py::arg("eye"), py::arg("center"), py::arg("up"),
             py::arg("win_left"), py::arg("win_right"), py::arg("win_bottom"), py::arg("win_top"),
             py::arg("z_near"), py::arg("z_far"), py::arg("projection") = "p",
             "eye, center and up are three numbers each (a flat (3,) array or a sequence); "
             "projection 'p' or 'o'. Any numbers are taken: Camera.view refuses a view the "
             "camera cannot draw.")
        .def_property_readonly(
            "eye", [](const CamView& v) { return frozenVector3(v.eye); },
            "The eye's position in world units, a read-only (3,) float64 array.")
        .def_property_readonly(
            "center", [](const CamView& v) { return frozenVector3(v.center); },
            "The point looked at, in world units, a read-only (3,) float64 array.")
        .def_property_readonly(
            "up", [](const CamView& v) { return frozenVector3(v.up); },
            "The up direction (any length), a read-only (3,) float64 array.")
        .def_readonly("win_left", &CamView::winLeft,
                      "The view window's left edge in world units (at the near plane in "
                      "perspective).")
        .def_readonly("win_right", &CamView::winRight, "The view window's right edge.")
        .def_readonly("win_bottom", &CamView::winBottom, "The view window's bottom edge.")
        .def_readonly("win_top", &CamView::winTop, "The view window's top edge.")
        .def_readonly("z_near", &CamView::zNear,
                      "The near plane's distance from the eye in world units.")
        .def_readonly("z_far", &CamView::zFar,
                      "The far plane's distance from the eye in world units.")
        .def_property_readonly(
            "projection", [](const CamView& v) { return std::string(1, v.projection); },
            "'p' perspective or 'o' orthographic.")
        .def("to_text", &formatView,
             "The view as one line of text that from_text reads back bit for bit. Raises "
             "ValueError for a view the camera would refuse.")
        .def_static("from_text", &parseView, py::arg("text"),
                    "The view a line of to_text's form holds; ValueError for anything else.")
        .def("__repr__", &viewRepr)
        .def(py::pickle(&viewFields, [](const py::tuple& f) {
            // The indices mirror viewFields. The first three entries are passed on as Python
            // objects, since vector3From takes the nested tuples as it takes any sequence. Going
            // through makeView means a pickled state with a wrong shape or an unknown projection
            // letter raises and gives no view.
            return makeView(f[0], f[1], f[2], f[3].cast<double>(), f[4].cast<double>(),
                            f[5].cast<double>(), f[6].cast<double>(), f[7].cast<double>(),
                            f[8].cast<double>(), f[9].cast<std::string>());
        }));
    bindValueEquality(view, &viewFields);

    m.def("interpolate_view", &interpolateView, py::arg("a"), py::arg("b"), py::arg("t"),
          "The view a fraction t in [0, 1] of the way from a to b (a at 0, b at 1 exactly); "
          "ValueError for t outside [0, 1] or a view the camera cannot take.");
}

/* The key codes camKey acts on, from the library's key table: the name and
 * code, the key (an upper-case letter or a CamNamedKey), its modifiers,
 * whether the key is read by the character it types rather than pressed,
 * and its meaning. */
struct KeyCode {
    // Points at a string literal made by #name in the macros below, so it stays valid for the life
    // of the program.
    const char* name;
    // What camKey takes and what knownKey compares. It is separate from `key`, which says what is
    // pressed or typed to produce it.
    int code;
    int key;
    int mods;
    // Set by the macro that made the entry: false from PRESSED_KEY, true from TYPED_KEY.
    bool typed;
    const char* meaning;
};

// The library's lists call the macro they are given once per key. These two differ only in the
// flag they store, and the comma that ends each expansion is what lets the entries stand side by
// side in the array.
#define PRESSED_KEY(name, code, key, mods, meaning) {#name, code, key, mods, false, meaning},
#define TYPED_KEY(name, code, key, mods, meaning) {#name, code, key, mods, true, meaning},
// Pressed keys come first, then typed ones, and KEYS in Python has the same order. A key added to
// one of the library's lists appears here without an edit, unless it is a new named key, which
// keyName must learn as well.
const KeyCode kKeys[] = {CAM_KEYS_PRESSED(PRESSED_KEY) CAM_KEYS_TYPED(TYPED_KEY)};
#undef PRESSED_KEY
#undef TYPED_KEY

/* A key as the glue names it: the character, or UP, LEFT, RIGHT, DOWN. */
std::string keyName(int key) {
    // Named keys need a case of their own: the default narrows the int to a char, which is right
    // for a letter ('R' gives "R") but would turn a named key without a case into an unrelated
    // character.
    switch (key) {
        case CAM_KEY_UP:
            return "UP";
        case CAM_KEY_LEFT:
            return "LEFT";
        case CAM_KEY_RIGHT:
            return "RIGHT";
        case CAM_KEY_DOWN:
            return "DOWN";
        default:
            return std::string(1, static_cast<char>(key));
    }
}

// Compares command codes, not keys or modifiers. The scan is linear, which suits a short table
// read once per key command.
bool knownKey(int code) {
    for (const KeyCode& key : kKeys) {
        if (key.code == code) {
            return true;
        }
    }
    return false;
}

void bindConstants(py::module_& m) {
    // The names are the library's without the CAM_ prefix. The values go out as plain ints; the
    // enum classes that group them are added by the Python package.
    const std::pair<const char*, int> constants[] = {
        {"CLIP_MINUS_ONE_TO_ONE", CAM_CLIP_MINUS_ONE_TO_ONE},
        {"CLIP_ZERO_TO_ONE", CAM_CLIP_ZERO_TO_ONE},
        {"CLIP_REVERSED_Z", CAM_CLIP_REVERSED_Z},
        {"CLIP_REVERSED_Z_INFINITE", CAM_CLIP_REVERSED_Z_INFINITE},
        {"BUTTON_LEFT", CAM_BUTTON_LEFT},
        {"BUTTON_MIDDLE", CAM_BUTTON_MIDDLE},
        {"BUTTON_RIGHT", CAM_BUTTON_RIGHT},
        {"MOD_SHIFT", CAM_MOD_SHIFT},
        {"MOD_CTRL", CAM_MOD_CTRL},
        {"MOD_ALT", CAM_MOD_ALT},
        {"INPUT_BUTTON", CAM_INPUT_BUTTON},
        {"INPUT_WHEEL", CAM_INPUT_WHEEL},
        {"INPUT_ONE_FINGER", CAM_INPUT_ONE_FINGER},
        {"INPUT_TWO_FINGERS", CAM_INPUT_TWO_FINGERS},
        {"INPUT_KEY", CAM_INPUT_KEY},
        {"ACTION_NONE", CAM_ACTION_NONE},
        {"ACTION_ORBIT", CAM_ACTION_ORBIT},
        {"ACTION_PAN", CAM_ACTION_PAN},
        {"ACTION_DOLLY", CAM_ACTION_DOLLY},
        {"ACTION_DOLLY_AT", CAM_ACTION_DOLLY_AT},
        {"ACTION_ZOOM", CAM_ACTION_ZOOM},
        {"ACTION_ZOOM_AT", CAM_ACTION_ZOOM_AT},
        {"ACTION_TWIST", CAM_ACTION_TWIST},
        {"ACTION_WINDOW_ZOOM", CAM_ACTION_WINDOW_ZOOM},
        {"ACTION_WINDOW_PAN", CAM_ACTION_WINDOW_PAN},
        {"ACTION_CLASSIC_DOLLY", CAM_ACTION_CLASSIC_DOLLY},
        {"ACTION_SCENE_ROTATE", CAM_ACTION_SCENE_ROTATE},
        {"ACTION_SCENE_TWIST", CAM_ACTION_SCENE_TWIST},
        {"ACTION_SCENE_PAN", CAM_ACTION_SCENE_PAN},
        {"ACTION_SCENE_ADVANCE", CAM_ACTION_SCENE_ADVANCE},
        {"ACTION_WALK_ROTATE", CAM_ACTION_WALK_ROTATE},
        {"ACTION_WALK_TWIST", CAM_ACTION_WALK_TWIST},
        {"ACTION_WALK_PAN", CAM_ACTION_WALK_PAN},
        {"ACTION_WALK_ADVANCE", CAM_ACTION_WALK_ADVANCE},
        {"AXIS_VERTICAL", CAM_AXIS_VERTICAL},
        {"AXIS_HORIZONTAL", CAM_AXIS_HORIZONTAL},
        {"BINDINGS_CLASSIC", CAM_BINDINGS_CLASSIC},
        {"BINDINGS_ORBIT", CAM_BINDINGS_ORBIT},
        {"BINDINGS_BLENDER", CAM_BINDINGS_BLENDER},
        {"BINDINGS_MAYA", CAM_BINDINGS_MAYA},
        {"BINDINGS_CAD", CAM_BINDINGS_CAD},
        {"BINDINGS_VTK", CAM_BINDINGS_VTK},
        {"MOTION_IDLE", CAM_MOTION_IDLE},
        {"MOTION_DRAGGING", CAM_MOTION_DRAGGING},
        {"MOTION_COASTING", CAM_MOTION_COASTING},
        {"EVENT_CHANGE", CAM_EVENT_CHANGE},
        {"EVENT_START", CAM_EVENT_START},
        {"EVENT_END", CAM_EVENT_END},
        {"EVENT_REST", CAM_EVENT_REST},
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
    // Tuples cannot grow in place, so the entries are gathered in a list and converted at the end,
    // which also leaves KEYS immutable. Python code that unpacks an entry relies on the order
    // name, code, key, mods, typed, meaning.
    py::list keys;
    for (const KeyCode& key : kKeys) {
        keys.append(
            py::make_tuple(key.name, key.code, keyName(key.key), key.mods, key.typed, key.meaning));
    }
    m.attr("KEYS") = py::tuple(keys);
    // Built from the same macros as the VERSION_ constants above, so the text and the numbers
    // cannot disagree.
    m.attr("__version__") = std::to_string(CAM_VERSION_MAJOR) + "." +
                            std::to_string(CAM_VERSION_MINOR) + "." +
                            std::to_string(CAM_VERSION_PATCH);
}

/* A mode property: the getter, and a setter that refuses a character the
 * library does not know. */
void bindMode(py::class_<Camera>& cls, const char* name, void (*get)(void*, char*),
              void (*set)(void*, char), const char* known, const char* doc) {
    // The lambdas run long after bindMode has returned and hold `name` and `known` as bare
    // pointers, so both must be string literals or otherwise outlive the module. The setter
    // reaches the library only when the Camera is open and the letter is known; `name` then also
    // opens the error message.
    cls.def_property(
        name, [get](const Camera& self) { return getMode(self, get); },
        [set, name, known](const Camera& self, const std::string& mode) {
            set(self.live(), modeCharacter(mode, name, known));
        },
        doc);
}

// The lambdas take a const Camera even where they move the view: const covers the Camera object,
// while the record behind live() belongs to the library and is changed through it.
void bindCamera(py::class_<Camera>& cls) {
    using C = const Camera&;
    // Shared by the calls that name their position x and y. Binding copies the argument, so one
    // pair serves them all.
    const py::arg x("x"), y("y");
    cls.def(py::init<>(), "A record of its own, framed on the unit box until set_box and reset.")
        .def("close", &Camera::close,
             "Destroys the record; later calls raise ValueError. Closing twice is harmless.")
        .def_property_readonly("closed", &Camera::closed, "True once close() has run.")
        .def(
            "__enter__",
            [](Camera& self) -> Camera& {
                // Makes `with` on a closed Camera fail at the start of the block and not at the
                // first call inside it. __exit__ below returns None, so an exception raised in the
                // block still propagates after the record is destroyed.
                self.live();
                return self;
            },
            py::return_value_policy::reference)
        .def("__exit__", [](Camera& self, const py::args&) { self.close(); })

        .def_property("box", &Camera::box, &Camera::setBox,
                      "The scene box (xmin, xmax, ymin, ymax, zmin, zmax) in world units, "
                      "stored as given; a bound that is not finite raises ValueError. reset() "
                      "frames it.")
        .def(
            "set_box",
            [](Camera& self, double xmin, double xmax, double ymin, double ymax, double zmin,
               double zmax) {
                // The braces build the array in the order setBox reads it. The method and the
                // `box` property thus share one path, with the same check and the same stored
                // copy.
                self.setBox({xmin, xmax, ymin, ymax, zmin, zmax});
            },
            py::arg("xmin"), py::arg("xmax"), py::arg("ymin"), py::arg("ymax"), py::arg("zmin"),
            py::arg("zmax"), "Sets box; ValueError for a bound that is not finite.");
    // The letters are listed here and not asked of the library, so a letter it gains stays refused
    // until it is added to the string. "po" is also written out in makeView and switch_projection.
    bindMode(cls, "projection", camGetProjection, camSetProjection, "po",
             "'p' perspective or 'o' orthographic; ValueError for any other character.");
    bindMode(cls, "model", camGetModel, camSetModel, "swo",
             "'s' scene, 'w' walk or 'o' object; ValueError for any other character.");
    bindMode(cls, "control", camGetControl, camSetControl, "rt",
             "'r' rotate or 't' translate; ValueError for any other character.");

    cls.def("set_viewport", &Camera::setViewport, py::arg("width"), py::arg("height"),
            "The canvas size in pixels (the framebuffer's, not the window's points on a "
            "HiDPI screen). 0 (a minimised window) is taken; ValueError for a negative size.")
        .def_property_readonly(
            "viewport", [](C self) { return std::make_tuple(self.width(), self.height()); },
            "(width, height) in pixels as last given to set_viewport; (100, 100) before.")
        .def_property_readonly(
            "frustum",
            [](C self) {
                double f[6];
                camGetFrustum(self.live(), &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]);
                return std::make_tuple(f[0], f[1], f[2], f[3], f[4], f[5]);
            },
            "(left, right, bottom, top, z_near, z_far) in world units, as glFrustum or "
            "glOrtho take them.")
        .def_property_readonly(
            "look_at",
            [](C self) {
                // Local buffers for nine separate out-pointers, given in the order gluLookAt has:
                // eye, center, up. vector3 copies each into an array before they go out of scope.
                double e[3], c[3], u[3];
                camGetLookAt(self.live(), &e[0], &e[1], &e[2], &c[0], &c[1], &c[2], &u[0], &u[1],
                             &u[2]);
                return std::make_tuple(vector3(e), vector3(c), vector3(u));
            },
            "(eye, center, up) as three (3,) float64 arrays, as gluLookAt takes them.")

        .def(
            "save", [](C self) { camSave(self.live()); }, "Remembers the view for restore().")
        .def(
            "restore", [](C self) { camRestore(self.live()); },
            "Goes back to the view save() remembered.")
        .def(
            "reset",
            [](C self) {
                // camReset reports whether it could frame the box, hence the require(); camFit
                // below is called without looking at a result.
                require(camReset(self.live()), "reset",
                        "a box inverted on every axis or too small to frame");
            },
            "Frames the box; ValueError (the view as it was) for a box inverted on every axis "
            "or too small for its place.")
        .def(
            "fit", [](C self) { camFit(self.live()); },
            "Fits the view window to the box without moving the eye.")
        .def(
            "zoom_in", [](C self) { camZoomIn(self.live()); },
            "One zoom step in about the window's centre.")
        .def(
            "zoom_out", [](C self) { camZoomOut(self.live()); },
            "One zoom step out about the window's centre.")
        .def(
            "zoom_step", [](C self, bool zoomIn) { camZoomStep(self.live(), zoomIn); },
            py::arg("zoom_in") = true, "zoom_in() when zoom_in is true, else zoom_out().")

        .def(
            "mouse_button",
            [](C self, const std::string& button, bool pressed, double px, double py,
               const std::string& status) {
                // C++ finishes the arguments before it makes the call, so a wrong button or a NaN
                // position raises without the library having seen a press. The pointer from
                // c_str() is valid because `status` outlives the call.
                camMouseButton(self.live(), modeCharacter(button, "mouse_button button", "123"),
                               pressed, pixelOf(px, "x"), pixelOf(py, "y"), status.c_str());
            },
            py::arg("button"), py::arg("pressed"), x, y, py::arg("status") = "",
            "A press or release in the toolkit's form: button '1', '2' or '3', position in "
            "pixels (y down; fractions round down to the pixel), status 'S' at 0 for Shift, "
            "'C' at 1 for Ctrl.")
        .def(
            "mouse_motion",
            [](C self, double px, double py, const std::string& status) {
                camMouseMotion(self.live(), pixelOf(px, "x"), pixelOf(py, "y"), status.c_str());
            },
            x, y, py::arg("status") = "", "A motion in the toolkit's form (see mouse_button).")
        .def(
            "increment",
            [](C self, const std::string& axis, const std::string& sign) {
                // The two characters are checked under different names, so the message tells which
                // was wrong: "increment sign is one of '+', '-', not '*'".
                camIncrement(self.live(), modeCharacter(axis, "increment axis", "xyz"),
                             modeCharacter(sign, "increment sign", "+-"));
            },
            py::arg("axis"), py::arg("sign") = "+",
            "One dial step along or about axis 'x', 'y' or 'z', sign '+' or '-'.")
        .def(
            "key",
            [](C self, int code) {
                // No result of camKey is looked at below, so this test against the key table is
                // what makes an unknown code raise.
                if (!knownKey(code)) {
                    throw py::value_error("key refused " + std::to_string(code) +
                                          ", which is no Key");
                }
                camKey(self.live(), code);
            },
            py::arg("code"), "One key command: a Key member (or its int); ValueError for another.")

        .def("view_matrix", &viewMatrix, py::arg("dtype") = py::none(),
             "The look-at view matrix, a 4 x 4 row-major array: m[r, c] is row r, column c, "
             "and m @ v transforms a column vector v. dtype float64 (the default) or float32. "
             "For an upload to OpenGL use view_matrix_gl().")
        .def(
            "view_matrix_gl",
            [](C self) {
                // glOrder passes on the library's own column-major values, where view_matrix
                // transposes them. An upload that used view_matrix's row-major data with GL_FALSE
                // would give the shader the transposed matrix.
                float m[16];
                camGetViewMatrixf(self.live(), m);
                return glOrder(m);
            },
            "The view matrix as OpenGL takes it: 16 contiguous float32 in column-major order, "
            "for glUniformMatrix4fv(location, 1, GL_FALSE, m) and moderngl's "
            "uniform.write(m). The same values as view_matrix(dtype=float32).T.ravel().")
        .def("projection_matrix", &projectionMatrix,
             py::arg("clip") = static_cast<int>(CAM_CLIP_MINUS_ONE_TO_ONE),
             py::arg("dtype") = py::none(),
             "The projection matrix for a Clip convention, a 4 x 4 row-major array (m @ v "
             "transforms a column vector v); ValueError for an unknown convention or a view "
             "without a finite matrix.")
        .def(
            "projection_matrix_gl",
            [](C self, int clip) {
                float m[16];
                // The call is named for the method Python used, so the message does not point to
                // projection_matrix, although the library function is the same.
                require(camGetProjectionMatrixf(self.live(), clip, m), "projection_matrix_gl",
                        kProjectionRefused);
                return glOrder(m);
            },
            py::arg("clip") = static_cast<int>(CAM_CLIP_MINUS_ONE_TO_ONE),
            "The projection matrix as OpenGL takes it: 16 contiguous float32 in column-major "
            "order (see view_matrix_gl).")
        .def(
            "ray",
            [](C self, double px, double py) {
                // pixelOf rounds first, so x = 10.2 and x = 10.9 both give the ray through the
                // centre of pixel 10. rays() makes the same library call after the same rounding,
                // which is why its rows agree with this one bit for bit.
                double origin[3], direction[3];
                camGetRay(self.live(), pixelOf(px, "x"), pixelOf(py, "y"), origin, direction);
                return std::make_tuple(vector3(origin), vector3(direction));
            },
            x, y,
            "(origin, direction), two (3,) float64 arrays: the ray through the centre of the "
            "pixel that canvas position (x, y) lies in (pixels, y down, fractions round down); "
            "the direction has unit length. ValueError for NaN.")
        .def(
            "zoom_at",
            [](C self, double px, double py, bool zoomIn) {
                camZoomAt(self.live(), pixelOf(px, "x"), pixelOf(py, "y"), zoomIn);
            },
            x, y, py::arg("zoom_in") = true,
            "One zoom step about what lies under the pixel that position (x, y) lies in, which "
            "stays under it.")

        .def(
            "pointer_down",
            [](C self, int button, double px, double py, int mods) {
                // Unlike mouse_button, which checks its button character, this hands the button
                // and modifier bits to the library as they come; the one check made here is for a
                // NaN position.
                camPointerDown(self.live(), button, pixelOf(px, "x"), pixelOf(py, "y"), mods);
            },
            py::arg("button"), x, y, py::arg("mods") = 0,
            "A press of a Button at canvas position (x, y) in pixels (y down; fractions round "
            "down to the pixel, as the window-system adapters do) with Mod bits: left rotates, "
            "middle or Shift+left pans, right or Ctrl+left zooms.")
        .def(
            "pointer_move",
            [](C self, double px, double py, int mods) {
                camPointerMove(self.live(), pixelOf(px, "x"), pixelOf(py, "y"), mods);
            },
            x, y, py::arg("mods") = 0,
            "The pointer at (x, y) in pixels: moves the drag a press started, if any.")
        .def(
            "pointer_up",
            [](C self, int button, double px, double py, int mods) {
                camPointerUp(self.live(), button, pixelOf(px, "x"), pixelOf(py, "y"), mods);
            },
            py::arg("button"), x, y, py::arg("mods") = 0,
            "The release of a Button at (x, y) in pixels: ends its drag.")

        .def_property(
            "view",
            [](C self) {
                // Returned by value: the Python object is a snapshot, and later motion of the
                // camera does not change it.
                CamView v;
                camGetView(self.live(), &v);
                return v;
            },
            [](C self, const CamView& v) {
                // This is where numbers that makeView let through are judged. The view is taken or
                // refused as a whole, and a refusal leaves the current one in place.
                require(camSetView(self.live(), &v), "view", "a view the camera cannot draw");
            },
            "The record's view as a CamView; setting one the camera cannot draw raises "
            "ValueError.");
}

CamLimits makeLimits(double minDistance, double maxDistance, double minElevation,
                     double maxElevation, double minFieldOfView, double maxFieldOfView) {
    // The values go in by position, so they must follow the order in which CamLimits declares its
    // members. All six are doubles, and the compiler would not notice two that changed places.
    return CamLimits{minDistance,  maxDistance,    minElevation,
                     maxElevation, minFieldOfView, maxFieldOfView};
}

// The same order as `names` in bindLimits and as the constructor's arguments. repr and value
// equality both read this tuple, so a limit missing here would be missing from both.
py::tuple limitsFields(const CamLimits& l) {
    return py::make_tuple(l.minDistance, l.maxDistance, l.minElevation, l.maxElevation,
                          l.minFieldOfView, l.maxFieldOfView);
}

void bindLimits(py::module_& m) {
    // The largest finite double stands for "no upper limit". Infinity would not do, because the
    // library refuses limits that are not finite.
    const double none = std::numeric_limits<double>::max();
    const char* names[] = {"min_distance",  "max_distance",      "min_elevation",
                           "max_elevation", "min_field_of_view", "max_field_of_view"};
    py::class_<CamLimits> limits(
        m, "CamLimits",
        "Limits of the eye's distance to the center (world units), of the "
        "elevation (degrees, turntable style) and of the vertical field of "
        "view (degrees), as an immutable value; the defaults are a fresh "
        "record's (max_distance 1.7976931348623157e308: no upper limit).");
    // The defaults are written out here and not read from the library, while the class text says
    // they are a fresh record's; if the library's change, these must change with them.
    limits
        .def(py::init(&makeLimits), py::arg("min_distance") = 0.0, py::arg("max_distance") = none,
             py::arg("min_elevation") = -89.9, py::arg("max_elevation") = 89.9,
             py::arg("min_field_of_view") = 0.0, py::arg("max_field_of_view") = 180.0)
        .def_readonly("min_distance", &CamLimits::minDistance,
                      "Least distance from eye to center, world units.")
        .def_readonly("max_distance", &CamLimits::maxDistance,
                      "Greatest distance from eye to center, world units.")
        .def_readonly("min_elevation", &CamLimits::minElevation,
                      "Lowest elevation above the world's horizontal plane, degrees.")
        .def_readonly("max_elevation", &CamLimits::maxElevation,
                      "Highest elevation above the world's horizontal plane, degrees.")
        .def_readonly("min_field_of_view", &CamLimits::minFieldOfView,
                      "Narrowest vertical field of view, degrees.")
        .def_readonly("max_field_of_view", &CamLimits::maxFieldOfView,
                      "Widest vertical field of view, degrees.")
        .def("__repr__", [names](const CamLimits& l) {
            // `names` is a local of bindLimits, so the lambda captures a copy of the array; the
            // literals it points to last as long as the program.
            return valueRepr("CamLimits", names, limitsFields(l));
        });
    // Compares by the fields, so limits read from two Cameras are equal when their numbers are.
    bindValueEquality(limits, &limitsFields);
}

/* A finger's entry point as a method that raises for what it refuses. */
auto touchCall(int (*touch)(void*, int, double, double), const char* name) {
    // The three touch entry points have one signature, so a single closure serves them, holding
    // the function pointer and the name by value. `name` must be a literal, since the closure
    // lives as long as the module. With the Camera as its first parameter, pybind11 binds the
    // result as an ordinary method. Positions stay fractional and do not pass through pixelOf.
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
               // Both angles default to 0, so orbit_by(elevation=10) tilts without turning.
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
                // The factor multiplies: 0.5 halves the distance, 2 doubles it, and two calls with
                // 0.5 leave a quarter. Zero would put the eye on the center, and is refused.
                require(camDollyBy(self.live(), factor), "dolly_by",
                        "a factor not above zero or not finite");
            },
            py::arg("factor"),
            "Multiplies the eye's distance to the center by factor (below 1 moves closer).")
        .def(
            "dolly_at",
            [](C self, double px, double py, double factor) {
                // The position goes on as doubles, without pixelOf, so 10.9 stays 10.9 where
                // zoom_at would use pixel 10. A NaN is therefore caught by the library's result
                // and not by the rounding.
                require(camDollyAt(self.live(), px, py, factor), "dolly_at",
                        "a factor not above zero or a value not finite");
            },
            py::arg("x"), py::arg("y"), py::arg("factor"),
            "dolly_by toward the point under canvas position (x, y) in pixels (fractional, "
            "y down), which stays under it.")
        .def(
            "twist_by",
            [](C self, double angle) {
                require(camTwistBy(self.live(), angle), "twist_by", "an angle that is not finite");
            },
            py::arg("angle"), "Turns about the line of sight by degrees, counterclockwise.")
        .def_property(
            "orbit_style",
            [](C self) {
                // The library writes a plain int, which enumMember turns into the package's enum
                // member. The setter below takes an int and leaves it to the library to refuse an
                // unknown style.
                int style = CAM_ORBIT_TRACKBALL;
                camGetOrbitStyle(self.live(), &style);
                return enumMember("OrbitStyle", style);
            },
            [](C self, int style) {
                require(camSetOrbitStyle(self.live(), style), "orbit_style",
                        "a style other than OrbitStyle.TRACKBALL and OrbitStyle.TURNTABLE");
            },
            "OrbitStyle.TRACKBALL (the default) or OrbitStyle.TURNTABLE.")
        .def_property(
            "world_up",
            [](C self) {
                // The array returned is a copy and, unlike CamView's vectors, can be written to.
                // Changing an element of it does not reach the record; a new direction takes
                // effect by assigning world_up.
                double up[3];
                camGetWorldUp(self.live(), up);
                return vector3(up);
            },
            [](C self, const py::object& up) {
                // Shape and type are settled here, before the record is touched. A zero vector has
                // the right shape and is refused by the library call.
                const Vec3 v = vector3From(up, "world_up");
                require(camSetWorldUp(self.live(), v.data()), "world_up",
                        "a zero vector or one not finite");
            },
            "The world's up direction (default +y) as a (3,) float64 array; set from three "
            "numbers.")
        .def_property(
            "limits",
            [](C self) {
                // A copy again: to change one limit, build a new CamLimits and assign it. The
                // library then judges the six values together, so a minimum can be tested against
                // its maximum.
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
                // With a half-life of 0.5 seconds, a released drag has half its speed left after
                // 0.5 seconds and a quarter after 1.
                double halfLife = 0.0;
                camGetDamping(self.live(), &halfLife);
                return halfLife;
            },
            [](C self, double halfLife) {
                require(camSetDamping(self.live(), halfLife), "damping",
                        "a half-life negative or not finite");
            },
            "Inertia's half-life in seconds: a released drag's speed halves in that time; 0 "
            "(the default) turns inertia off.")
        .def(
            "update",
            [](C self, double dt) {
                // Written as !(dt >= 0.0) and not dt < 0.0 because comparisons with NaN are false:
                // this form catches NaN together with negative values, and isfinite catches
                // infinity. Zero passes. The test has to be made here, since camUpdate's result
                // tells whether the camera still moves and not whether dt was accepted.
                if (!(dt >= 0.0) || !std::isfinite(dt)) {
                    // Python's repr shows the number as the caller would write it, -0.1 or nan,
                    // where std::to_string would pad it to six decimals.
                    throw py::value_error("update refused dt " +
                                          std::string(py::repr(py::float_(dt))) +
                                          ": seconds since the last update, finite and not "
                                          "negative");
                }
                return camUpdate(self.live(), dt) != 0;
            },
            py::arg("dt"),
            "Advances inertia by dt seconds (since the last call; ValueError for a negative "
            "or non-finite dt); True while the camera still moves, so a program draws again.")
        .def("touch_down", touchCall(camTouchDown, "touch_down"), py::arg("id"), py::arg("x"),
             py::arg("y"),
             "A finger `id` down at canvas position (x, y) in pixels (fractional, y down): one "
             "finger rotates, two pan, pinch and twist.")
        .def("touch_move", touchCall(camTouchMove, "touch_move"), py::arg("id"), py::arg("x"),
             py::arg("y"), "Finger `id` moved to (x, y) in pixels.")
        .def("touch_up", touchCall(camTouchUp, "touch_up"), py::arg("id"), py::arg("x"),
             py::arg("y"), "Finger `id` lifted at (x, y) in pixels.")
        .def_property(
            "field_of_view",
            [](C self) {
                // The starting value is what Python would get if the library left the variable
                // alone, so the result is never indeterminate.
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
                // near and far are set in one call, so the library can judge them as a pair.
                // Setting them one after the other could pass through a range it refuses.
                require(camSetClipRange(self.live(), zNear, zFar), "set_clip_range",
                        "near and far that give no view the camera can draw");
            },
            py::arg("z_near"), py::arg("z_far"),
            "Near and far plane distances from the eye, world units; ValueError for a range "
            "the camera cannot draw.")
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
                // There are two ways to get a ValueError: an unknown letter, raised before the
                // library is called, and a view it cannot draw. Assigning the `projection`
                // property goes through camSetProjection and checks the letter alone.
                require(
                    camSwitchProjection(self.live(), modeCharacter(p, "switch_projection", "po")),
                    "switch_projection", "a view the camera cannot draw");
            },
            py::arg("projection"),
            "Changes to 'p' or 'o' keeping the size on the canvas of what lies at the "
            "center's depth.")
        .def(
            "reset_from",
            [](C self, const py::object& direction, const py::object& up) {
                // Both vectors are converted before the library is called, so a wrong shape in
                // `up` leaves the view untouched. Direction (0, 0, -1) with up (0, 1, 0) is a
                // usable pair; (0, 1, 0) for both is parallel and refused.
                const Vec3 d = vector3From(direction, "reset_from direction");
                const Vec3 u = vector3From(up, "reset_from up");
                require(camResetFrom(self.live(), d.data(), u.data()), "reset_from",
                        "a zero or non-finite vector, or the two parallel");
            },
            py::arg("direction"), py::arg("up"),
            "Frames the box looking along direction (three numbers, world axes), with up.")
        .def_property(
            "resize_policy",
            [](C self) {
                // The policy matters at the next set_viewport call; like orbit_style it is read as
                // an enum member and set from an int.
                int policy = CAM_RESIZE_WIDEN;
                camGetResizePolicy(self.live(), &policy);
                return enumMember("ResizePolicy", policy);
            },
            [](C self, int policy) {
                require(camSetResizePolicy(self.live(), policy), "resize_policy",
                        "a policy other than ResizePolicy.WIDEN and ResizePolicy.KEEP_HEIGHT");
            },
            "What set_viewport does to the window: ResizePolicy.WIDEN (the default) or "
            "ResizePolicy.KEEP_HEIGHT.");
}

}  // namespace

}  // namespace viewer_camera

// The name here must match the built module's file name, because the macro derives from it the
// init function that Python looks up on import.
PYBIND11_MODULE(_camera, m) {
    namespace vc = viewer_camera;
    m.doc() =
        "The camera library's bindings; import viewer_camera, which adds the enum classes "
        "and the event glue.";
    vc::bindConstants(m);
    // Runs before bindCamera on purpose: pybind11 writes type names into a method's signature when
    // the method is defined, and a CamView not yet registered would show under its C++ name in the
    // help for `view`.
    vc::bindView(m);
    // The class object is made once and passed by reference to the bind functions, so methods
    // defined in several source files, bindPoints in points.cpp among them, end up on one Python
    // class.
    pybind11::class_<vc::Camera> camera(m, "Camera",
                                        "One camera record, made by the constructor and "
                                        "destroyed by close(), a with block or collection. "
                                        "Pixels run x right and y down from the canvas's top "
                                        "left corner; angles are degrees.");
    vc::bindCamera(camera);
    vc::bindPoints(camera);
    vc::bindBindings(m, camera);
    vc::bindEvents(camera);
    // Comes before bindControls for the same reason as bindView before bindCamera: the `limits`
    // property there mentions CamLimits in its signature.
    vc::bindLimits(m);
    vc::bindControls(camera);
}
