// SPDX-License-Identifier: MIT
/*
 * camera_fuzz.cpp: drives the camera library through its public interface
 * only, with calls decoded from arbitrary bytes, and checks after every call
 * what the library promises in camera.h.
 *
 * Each input is a run of calls, each call one byte choosing the entry point
 * and the bytes its arguments need, on one of four canvases (three addresses
 * and the null pointer). Numbers come either from a table of hard values
 * (NaN, infinities, subnormals, the largest and smallest doubles and ints)
 * or straight from the input's bytes. After every call, on every canvas:
 *   - a canvas with a record reports finite values only, a view window of
 *     finite, positive width and height, and a view a renderer can use:
 *     0 < near < far, eye and center apart, up not along the line of sight.
 *     A fresh record has no such view; once its depth range or its look has
 *     been sound, no call may leave it unsound. Near is always resolvably
 *     below far, a fresh record's too (glOrtho refuses them equal), and a
 *     look once sound is one gluLookAt's own double arithmetic turns into a
 *     rotation (drawable.h: no difference, square or root overflows, no
 *     length it divides by vanishes);
 *   - camGetView reports what the other getters do, and a sound view it
 *     gives is written as text and read back bit for bit;
 *   - a canvas without one has its getters write nothing;
 *   - a call on one canvas leaves the views of the others as they were;
 *   - no call but camCreate allocates.
 * The calls' own results are checked too: matrices, rays and projected
 * points finite, a ray's direction of unit length, an interpolation's ends
 * exact and every view it gives taken, a parsed view taken. A projection
 * matrix given, double or float, is invertible in its own type and maps
 * near and far to the ends of its clip range and the center inside it
 * (drawable.h). A motion by an amount and its opposite, where no limit
 * stopped it, give the view back within camera.h's bound: 1e-12 of its size
 * plus 2^-40 of the largest distance from the origin of its eye, its center
 * and the point a dolly scales about (for a pan, of where they moved to).
 * A broken promise aborts, which libFuzzer reports with the input.
 * Every input ends by destroying the records it made.
 */
#include "camera/camera.h"

#include <sanitizer/allocator_interface.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "tests/camera/drawable.h"

namespace {

/* The input as a stream; once it runs dry every read gives zeros. */
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const {
        return position_ >= size_;
    }

    std::uint8_t byte() {
        return position_ < size_ ? data_[position_++] : 0;
    }

    template <typename T>
    T raw() {
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& b : bytes) {
            b = byte();
        }
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    double number() {
        static const double hard[] = {
            std::numeric_limits<double>::quiet_NaN(),
            -std::numeric_limits<double>::quiet_NaN(),
            std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(),
            std::numeric_limits<double>::max(),
            -std::numeric_limits<double>::max(),
            std::numeric_limits<double>::min(),
            -std::numeric_limits<double>::min(),
            std::numeric_limits<double>::denorm_min(),
            -std::numeric_limits<double>::denorm_min(),
            0.0,
            -0.0,
            1.0,
            -1.0,
            0.5,
            1e-300,
            -1e-300,
            1e300,
            -1e300,
            1e-6,
            1e6,
            2.0,
            3.0,
        };
        const std::uint8_t pick = byte();
        if (pick < sizeof hard / sizeof hard[0]) {
            return hard[pick];
        }
        if (pick < 128) {
            return double(int(pick) - 64);
        }
        return raw<double>();
    }

    int integer() {
        static const int hard[] = {0,          1,       -1,      2,           4,          5,
                                   100,        -100,    640,     480,         1 << 16,    1 << 30,
                                   -(1 << 30), INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
        const std::uint8_t pick = byte();
        if (pick < sizeof hard / sizeof hard[0]) {
            return hard[pick];
        }
        if (pick < 160) {
            return int(pick) * 7 - 560;
        }
        return raw<int>();
    }

    char letter() {
        static const char letters[] = "posworxyz-+t1230";
        const std::uint8_t pick = byte();
        if (pick < sizeof letters - 1) {
            return letters[pick];
        }
        return char(pick);
    }

    /* A status string: the toolkit's usual ones, none, or bytes. */
    const char* status() {
        static const char* const usual[] = {nullptr, "",      "     ", "S    ", " C   ", "SC   ",
                                            "  1  ", "S 1  ", " C1  ", "   2 ", "    3", "SC123"};
        const std::uint8_t pick = byte();
        if (pick < sizeof usual / sizeof usual[0]) {
            return usual[pick];
        }
        const std::size_t length = byte() % (sizeof statusBytes_);
        for (std::size_t i = 0; i < length; ++i) {
            statusBytes_[i] = char(byte());
        }
        statusBytes_[length] = '\0';
        return statusBytes_;
    }

    int keyCode() {
#define KEY_CODE(name, code, key, mods, meaning) CAM_K_##name,
        static const int codes[] = {CAM_KEYS(KEY_CODE)};
#undef KEY_CODE
        const std::uint8_t pick = byte();
        if (pick < sizeof codes / sizeof codes[0]) {
            return codes[pick];
        }
        return pick < 200 ? int(pick) * 3 : raw<int>();
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    char statusBytes_[8] = {};
};

/* The canvases: three keys of our own and the null pointer, which the
 * library compares like any other. */
int canvasKeys[3];
void* const canvases[] = {&canvasKeys[0], &canvasKeys[1], &canvasKeys[2], nullptr};
constexpr int canvasCount = 4;
bool hasRecord[canvasCount];
/* Whether each canvas's depth range and look have been seen sound. */
bool depthSeenSound[canvasCount];
bool lookSeenSound[canvasCount];

/* Allocations counted while a call other than camCreate runs. */
bool counting = false;
int allocations = 0;

void countAllocation(const volatile void*, std::size_t) {
    if (counting) {
        ++allocations;
    }
}
void ignoreFree(const volatile void*) {}

[[noreturn]] void broken(const char* promise, int canvas) {
    std::fprintf(stderr, "camera_fuzz: canvas %d: %s\n", canvas, promise);
    std::abort();
}

bool sameView(const CamView& a, const CamView& b);

/* Everything the getters report of one canvas, marked with a value no
 * getter writes where a getter wrote nothing. */
struct Seen {
    double values[15];
    char modes[8]; /* projection, model, control; the rest pads, unwritten */
    CamView view;  /* camGetView's */

    /* Field by field: the padding of a CamView that camGetView copies out
     * holds whatever its source's padding held. */
    bool operator==(const Seen& other) const {
        return std::memcmp(values, other.values, sizeof values) == 0 &&
               std::memcmp(modes, other.modes, sizeof modes) == 0 && sameView(view, other.view);
    }
};

constexpr char unwritten = '\x7f';

Seen look(void* canvas) {
    Seen seen;
    std::memset(&seen, unwritten, sizeof seen);
    double* v = seen.values;
    camGetFrustum(canvas, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    camGetLookAt(canvas, &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12], &v[13], &v[14]);
    camGetProjection(canvas, &seen.modes[0]);
    camGetModel(canvas, &seen.modes[1]);
    camGetControl(canvas, &seen.modes[2]);
    camGetView(canvas, &seen.view);
    /* The bytes after the last field are padding, which a struct copy
     * leaves as it likes: marked again, so that only fields are compared. */
    const std::size_t fields = offsetof(CamView, projection) + 1;
    std::memset(reinterpret_cast<char*>(&seen.view) + fields, unwritten, sizeof(CamView) - fields);
    return seen;
}

bool untouched(const Seen& seen) {
    Seen blank;
    std::memset(&blank, unwritten, sizeof blank);
    return seen == blank;
}

bool allFinite(const double* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            return false;
        }
    }
    return true;
}

/* The sound view of camera.h, judged with a margin: `resolvable` is the
 * least share of the magnitudes involved that must separate near from far,
 * eye from center, and up from the line of sight. camera.h says 2^-40; the
 * checks that a view stays sound use 2^-44, so that rounding in this
 * judge's own arithmetic is not taken for a fault. */
constexpr double promised = 0x1p-40;
constexpr double margin = 0x1p-44;

double largest3(const double* v) {
    return std::fmax(std::fabs(v[0]), std::fmax(std::fabs(v[1]), std::fabs(v[2])));
}

bool depthIsSound(double zNear, double zFar, double resolvable) {
    return zNear > 0.0 && zFar - zNear >= zFar * resolvable;
}

/* Eye, center and up of frustum-and-look-at values (as Seen::values). The
 * vectors are scaled to a largest component of 1 first, so that the
 * products neither overflow nor underflow. */
bool lookIsSound(const double* v, double resolvable) {
    const double* eye = &v[6];
    const double* center = &v[9];
    const double* up = &v[12];
    double sight[3] = {center[0] - eye[0], center[1] - eye[1], center[2] - eye[2]};
    const double distance = largest3(sight);
    const double place = std::fmax(largest3(eye), largest3(center));
    const double upSize = largest3(up);
    if (!(distance > 0.0) || !(distance >= place * resolvable) || !(upSize > 0.0) ||
        !std::isfinite(distance)) {
        return false;
    }
    double unitUp[3];
    for (int i = 0; i < 3; ++i) {
        sight[i] /= distance;
        unitUp[i] = up[i] / upSize;
    }
    const double side[3] = {unitUp[1] * sight[2] - unitUp[2] * sight[1],
                            unitUp[2] * sight[0] - unitUp[0] * sight[2],
                            unitUp[0] * sight[1] - unitUp[1] * sight[0]};
    return largest3(side) >= resolvable;
}

/* Whether the view a renderer is given is one glFrustum or glOrtho and
 * gluLookAt accept, with the margin. */
bool soundView(const double* v, double resolvable) {
    return depthIsSound(v[4], v[5], resolvable) && lookIsSound(v, resolvable);
}

bool sameView(const CamView& a, const CamView& b) {
    return std::memcmp(&a, &b, offsetof(CamView, projection)) == 0 && a.projection == b.projection;
}

/* A view as frustum-and-look-at values, for soundView. */
void viewValues(const CamView& view, double* v) {
    const double values[15] = {view.winLeft, view.winRight,  view.winBottom, view.winTop,
                               view.zNear,   view.zFar,      view.eye[0],    view.eye[1],
                               view.eye[2],  view.center[0], view.center[1], view.center[2],
                               view.up[0],   view.up[1],     view.up[2]};
    std::memcpy(v, values, sizeof values);
}

/* The promises of camera.h about one canvas's view, as the getters report
 * it. */
void checkView(int index, const Seen& seen, bool called) {
    if (!hasRecord[index]) {
        if (!untouched(seen)) {
            broken("a getter wrote for a canvas without a record", index);
        }
        return;
    }
    for (double value : seen.values) {
        if (!std::isfinite(value)) {
            broken("a value is not finite", index);
        }
    }
    const double* v = seen.values;
    const double width = v[1] - v[0];
    const double height = v[3] - v[2];
    if (!(width > 0.0 && std::isfinite(width)) || !(height > 0.0 && std::isfinite(height))) {
        broken("the view window has no finite, positive width and height", index);
    }
    /* A fresh record has no sound view; once its depth range or its look
     * has been sound, every call must keep it so. */
    if (depthSeenSound[index] && !depthIsSound(v[4], v[5], margin)) {
        broken("the depth range is no longer 0 < near < far", index);
    }
    if (lookSeenSound[index] && !lookIsSound(v, margin)) {
        broken("eye, center and up no longer make a look", index);
    }
    depthSeenSound[index] = depthSeenSound[index] || depthIsSound(v[4], v[5], promised);
    lookSeenSound[index] = lookSeenSound[index] || lookIsSound(v, promised);
    if (!drawable::depthIsApart(v[4], v[5])) {
        broken("near is not resolvably below far", index);
    }
    if (lookSeenSound[index]) {
        if (const char* why = drawable::whyLookAtFails(&v[6], &v[9], &v[12])) {
            broken(why, index);
        }
    }
    const CamView& view = seen.view;
    double fromView[15];
    viewValues(view, fromView);
    /* A view names the projection it is drawn with: any but 'p' draws as
     * orthographic. */
    const char drawnAs = seen.modes[0] == 'p' ? 'p' : 'o';
    if (std::memcmp(fromView, v, sizeof fromView) != 0 || view.projection != drawnAs) {
        broken("camGetView differs from camGetFrustum and camGetLookAt", index);
    }
    /* The text round trip, for the canvas just called (it costs a format
     * and a parse): a sound view (near, far and the look seen sound) is
     * written and comes back bit for bit. */
    if (called && depthSeenSound[index] && lookSeenSound[index]) {
        char text[CAM_VIEW_TEXT_SIZE];
        CamView back;
        if (!camFormatView(&view, text, sizeof text) || !camParseView(text, &back) ||
            !sameView(back, view)) {
            broken("the view does not come back from its text", index);
        }
    }
}

/* 16 doubles or floats, all finite. */
template <typename T>
bool finiteMatrix(const T* m) {
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(m[i])) {
            return false;
        }
    }
    return true;
}

/* No byte of count values was written over the `unwritten` fill. */
template <typename T>
bool unwrittenBytes(const T* values, std::size_t count) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(values);
    for (std::size_t i = 0; i < count * sizeof(T); ++i) {
        if (bytes[i] != static_cast<unsigned char>(unwritten)) {
            return false;
        }
    }
    return true;
}

/* The view and projection matrices, double and float: the view matrix
 * always written for a record, and finite; the projection matrix finite when
 * given, which it may refuse (a record whose numbers have no finite matrix
 * in the type) and must for an unknown clip convention, writing nothing
 * then. Nothing is written without a record. */
void matrices(Input& in, void* canvas, int index) {
    const int clip = in.byte() % 5 == 4 ? in.integer() : in.byte() % 4;
    const bool known = clip >= 0 && clip <= 3;
    double m[16];
    float f[16];
    std::memset(m, unwritten, sizeof m);
    std::memset(f, unwritten, sizeof f);
    camGetViewMatrix(canvas, m);
    camGetViewMatrixf(canvas, f);
    if (hasRecord[index] ? !finiteMatrix(m) || !finiteMatrix(f)
                         : !unwrittenBytes(m, 16) || !unwrittenBytes(f, 16)) {
        broken("the view matrix", index);
    }
    std::memset(m, unwritten, sizeof m);
    std::memset(f, unwritten, sizeof f);
    const int acted = camGetProjectionMatrix(canvas, clip, m);
    const int actedf = camGetProjectionMatrixf(canvas, clip, f);
    if ((acted || actedf) && (!hasRecord[index] || !known)) {
        broken("a projection matrix given where it must be refused", index);
    }
    /* Without a depth range (a fresh record's near is 0) there is no view
     * to project. */
    const Seen seen = look(canvas);
    if ((acted || actedf) && !depthIsSound(seen.values[4], seen.values[5], margin)) {
        broken("a projection matrix given without a view", index);
    }
    if (acted ? !finiteMatrix(m) : !unwrittenBytes(m, 16)) {
        broken("the projection matrix", index);
    }
    if (actedf ? !finiteMatrix(f) : !unwrittenBytes(f, 16)) {
        broken("the float projection matrix", index);
    }
    const double* v = seen.values;
    const bool perspective = seen.modes[0] == 'p';
    const double centerDistance = std::hypot(std::hypot(v[9] - v[6], v[10] - v[7]), v[11] - v[8]);
    if (acted) {
        if (const char* why =
                drawable::whyProjectionFails(m, perspective, clip, v[4], v[5], centerDistance)) {
            broken(why, index);
        }
    }
    if (actedf) {
        if (const char* why =
                drawable::whyProjectionFails(f, perspective, clip, v[4], v[5], centerDistance)) {
            std::fprintf(stderr, "camera_fuzz: the float matrix\n");
            broken(why, index);
        }
    }
}

/* A pixel's ray (finite, its direction of unit length) and a point's pixel
 * (finite for a finite point, each output skipped when null). */
void rayAndPoint(Input& in, void* canvas, int index) {
    const int x = in.integer();
    const int y = in.integer();
    double origin[3];
    double direction[3];
    std::memset(origin, unwritten, sizeof origin);
    std::memset(direction, unwritten, sizeof direction);
    camGetRay(canvas, x, y, origin, direction);
    if (hasRecord[index]) {
        const double length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                        direction[2] * direction[2]);
        if (!allFinite(origin, 3) || !allFinite(direction, 3) ||
            !(std::fabs(length - 1.0) < 1e-9)) {
            broken("a pixel's ray", index);
        }
    } else if (!unwrittenBytes(origin, 3) || !unwrittenBytes(direction, 3)) {
        broken("a ray written without a record", index);
    }
    const double point[3] = {in.number(), in.number(), in.number()};
    double out[3];
    std::memset(out, unwritten, sizeof out);
    const std::uint8_t skip = in.byte();
    camProject(canvas, point, skip & 1 ? nullptr : &out[0], skip & 2 ? nullptr : &out[1],
               skip & 4 ? nullptr : &out[2]);
    for (int i = 0; i < 3; ++i) {
        const bool asked = !(skip & (1 << i));
        if (!hasRecord[index] || !asked) {
            if (!unwrittenBytes(&out[i], 1)) {
                broken("a point's pixel written where it must not be", index);
            }
        } else if (allFinite(point, 3) && !std::isfinite(out[i])) {
            broken("a point's pixel is not finite", index);
        }
    }
}

/* Pointer input: down, move or up. */
void pointer(Input& in, void* canvas, int which) {
    const int button = in.byte() % 4 == 3 ? in.integer() : 1 + in.byte() % 3;
    const int x = in.integer();
    const int y = in.integer();
    const int mods = in.byte() % 2 ? in.integer() : in.byte() % 4;
    if (which == 0) {
        camPointerDown(canvas, button, x, y, mods);
    } else if (which == 1) {
        camPointerMove(canvas, x, y, mods);
    } else {
        camPointerUp(canvas, button, x, y, mods);
    }
}

/* A view decoded from the input: every field its own number, or the view of
 * a canvas with one field replaced (a view camSetView may well take). */
CamView decodeView(Input& in) {
    CamView view;
    std::memset(&view, 0, sizeof view);
    if (in.byte() % 2) {
        camGetView(canvases[in.byte() % canvasCount], &view);
        double fields[15];
        viewValues(view, fields);
        fields[in.byte() % 15] = in.number();
        view.winLeft = fields[0];
        view.winRight = fields[1];
        view.winBottom = fields[2];
        view.winTop = fields[3];
        view.zNear = fields[4];
        view.zFar = fields[5];
        for (int i = 0; i < 3; ++i) {
            view.eye[i] = fields[6 + i];
            view.center[i] = fields[9 + i];
            view.up[i] = fields[12 + i];
        }
        if (in.byte() % 4 == 0) {
            view.projection = in.letter();
        }
        return view;
    }
    view.winLeft = in.number();
    view.winRight = in.number();
    view.winBottom = in.number();
    view.winTop = in.number();
    view.zNear = in.number();
    view.zFar = in.number();
    for (int i = 0; i < 3; ++i) {
        view.eye[i] = in.number();
        view.center[i] = in.number();
        view.up[i] = in.number();
    }
    view.projection = in.letter();
    return view;
}

/* Whether a view may be taken at all: its fields finite, a known
 * projection, a window of positive size and a sound view. (camSetView also
 * refuses a window too small for its zoom; that is not judged here.) */
bool takeable(const CamView& view) {
    double v[15];
    viewValues(view, v);
    return allFinite(v, 15) && (view.projection == 'p' || view.projection == 'o') &&
           v[1] - v[0] > 0.0 && v[3] - v[2] > 0.0 && soundView(v, margin) &&
           drawable::whyLookAtFails(view.eye, view.center, view.up) == nullptr;
}

void setView(Input& in, void* canvas, int index) {
    const CamView view = decodeView(in);
    if (camSetView(canvas, &view) && !takeable(view)) {
        broken("camSetView took a view it must refuse", index);
    }
}

/* Between this canvas's view and another's (or decoded ones); a result is
 * one camSetView takes, on this canvas. */
void interpolate(Input& in, void* canvas, int index) {
    CamView a;
    CamView b;
    std::memset(&a, 0, sizeof a);
    std::memset(&b, 0, sizeof b);
    camGetView(canvas, &a);
    camGetView(canvases[in.byte() % canvasCount], &b);
    if (in.byte() % 4 == 0) {
        a = decodeView(in);
    }
    if (in.byte() % 4 == 0) {
        b = decodeView(in);
    }
    const std::uint8_t pick = in.byte();
    const double t = pick % 4 == 0 ? 0.0 : pick % 4 == 1 ? 1.0 : in.number();
    CamView out;
    std::memset(&out, unwritten, sizeof out);
    if (!camInterpolateView(&a, &b, t, &out)) {
        if (!unwrittenBytes(&out, 1)) {
            broken("a refused interpolation wrote its result", index);
        }
        return;
    }
    if ((t == 0.0 && !sameView(out, a)) || (t == 1.0 && !sameView(out, b))) {
        broken("an interpolation's end is not its view exactly", index);
    }
    if (!takeable(out) || (hasRecord[index] && !camSetView(canvas, &out))) {
        broken("an interpolated view camSetView does not take", index);
    }
}

/* Text from the input, or a real line with bytes changed; a view read from
 * it is one camSetView takes. */
void parse(Input& in, void* canvas, int index) {
    char text[CAM_VIEW_TEXT_SIZE + 8];
    if (in.byte() % 2) {
        CamView view;
        std::memset(&view, 0, sizeof view);
        camGetView(canvases[in.byte() % canvasCount], &view);
        if (!camFormatView(&view, text, sizeof text)) {
            text[0] = '\0';
        }
        const std::size_t changes = in.byte() % 4;
        for (std::size_t i = 0; i < changes && text[0]; ++i) {
            text[in.byte() % std::strlen(text)] = char(in.byte() | 1);
        }
    } else {
        const std::size_t length = in.byte() % sizeof text;
        for (std::size_t i = 0; i < length; ++i) {
            text[i] = char(in.byte() | 1);
        }
        text[length] = '\0';
    }
    CamView view;
    std::memset(&view, unwritten, sizeof view);
    if (!camParseView(text, &view)) {
        if (!unwrittenBytes(&view, 1)) {
            broken("a refused text wrote a view", index);
        }
        return;
    }
    if (!takeable(view) || (hasRecord[index] && !camSetView(canvas, &view))) {
        broken("a parsed view camSetView does not take", index);
    }
}

/* An entry point that says whether it acted: acting leaves a view a
 * renderer can draw, whatever the record held before (a fresh one too);
 * refusing leaves the view as it was. */
void checkActed(int acted, void* canvas, int index, const Seen& before, const char* what) {
    const Seen now = look(canvas);
    if (acted) {
        if (!hasRecord[index] || !depthIsSound(now.values[4], now.values[5], margin) ||
            !lookIsSound(now.values, margin)) {
            std::fprintf(stderr, "camera_fuzz: %s acted\n", what);
            broken("a command that acted left a view a renderer cannot draw", index);
        }
    } else if (!(now == before)) {
        std::fprintf(stderr, "camera_fuzz: %s refused\n", what);
        broken("a command that refused changed the view", index);
    }
}

/* The lens: the field of view read and set, the clip range set and fitted,
 * the projection switched. */
void lens(Input& in, void* canvas, int index) {
    const Seen before = look(canvas);
    switch (in.byte() % 5) {
        case 0: {
            double fovy = 0.0;
            camGetFieldOfView(canvas, in.byte() % 2 ? &fovy : nullptr);
            if (!std::isfinite(fovy) || fovy < 0.0 || fovy > 180.0) {
                broken("the field of view is not an angle in [0, 180]", index);
            }
            break;
        }
        case 1:
            checkActed(camSetFieldOfView(canvas, in.number()), canvas, index, before,
                       "camSetFieldOfView");
            break;
        case 2: {
            const double zNear = in.number();
            checkActed(camSetClipRange(canvas, zNear, in.number()), canvas, index, before,
                       "camSetClipRange");
            break;
        }
        case 3:
            checkActed(camFitClipRange(canvas), canvas, index, before, "camFitClipRange");
            break;
        default:
            checkActed(camSwitchProjection(canvas, in.letter()), canvas, index, before,
                       "camSwitchProjection");
            break;
    }
}

/* A home view from the direction and up the input gives, or from one of
 * two sound pairs. */
void resetFrom(Input& in, void* canvas, int index) {
    const Seen before = look(canvas);
    double direction[3] = {0.0, -0.5, -1.0};
    double up[3] = {0.0, 1.0, 0.0};
    if (in.byte() % 2) {
        for (int i = 0; i < 3; ++i) {
            direction[i] = in.number();
            up[i] = in.number();
        }
    }
    checkActed(camResetFrom(canvas, in.byte() % 8 ? direction : nullptr, up), canvas, index, before,
               "camResetFrom");
}

/* The resize policy: set (taken only when known) and read back. */
void resizePolicy(Input& in, void* canvas, int index) {
    const int policy = in.byte() % 4 == 3 ? in.integer() : in.byte() % 2;
    const int acted = camSetResizePolicy(canvas, policy);
    const bool known = policy == CAM_RESIZE_WIDEN || policy == CAM_RESIZE_KEEP_HEIGHT;
    if (acted != (hasRecord[index] && known)) {
        broken("the resize policy taken or refused wrongly", index);
    }
    int read = -1;
    camGetResizePolicy(canvas, &read);
    if (hasRecord[index] && acted && read != policy) {
        broken("the resize policy reads back as another", index);
    }
}

/* Motion by an amount, orbit styles, world up and limits: each result 1
 * or 0, 0 for a canvas without a record, and a refusal changes nothing. */
void controls(Input& in, void* canvas, int index, int which) {
    const Seen before = look(canvas);
    int acted = 0;
    switch (which) {
        case 0: {
            const double azimuth = in.number();
            acted = camOrbitBy(canvas, azimuth, in.number());
            break;
        }
        case 1: {
            const double dx = in.number();
            acted = camPanBy(canvas, dx, in.number());
            break;
        }
        case 2:
            acted = camDollyBy(canvas, in.number());
            break;
        case 3: {
            const double x = in.number();
            const double y = in.number();
            acted = camDollyAt(canvas, x, y, in.number());
            break;
        }
        case 4:
            acted = camTwistBy(canvas, in.number());
            break;
        case 5: {
            const int style = in.byte() % 2 ? in.integer() : in.byte() % 2;
            acted = camSetOrbitStyle(canvas, style);
            int stored = -1;
            camGetOrbitStyle(canvas, &stored);
            if (hasRecord[index] && (stored < 0 || stored > 1 || (acted && stored != style))) {
                broken("the orbit style", index);
            }
            break;
        }
        case 6: {
            const double up[3] = {in.number(), in.number(), in.number()};
            acted = camSetWorldUp(canvas, up);
            double stored[3];
            std::memset(stored, unwritten, sizeof stored);
            camGetWorldUp(canvas, stored);
            const double length =
                std::sqrt(stored[0] * stored[0] + stored[1] * stored[1] + stored[2] * stored[2]);
            if (hasRecord[index] ? !(std::fabs(length - 1.0) < 1e-12)
                                 : !unwrittenBytes(stored, 3)) {
                broken("the world up", index);
            }
            break;
        }
        default: {
            CamLimits limits = {0.0, 1e300, -89.9, 89.9, 0.0, 180.0};
            camGetLimits(canvas, &limits);
            double* fields[] = {&limits.minDistance,    &limits.maxDistance,
                                &limits.minElevation,   &limits.maxElevation,
                                &limits.minFieldOfView, &limits.maxFieldOfView};
            const int changes = in.byte() % 4;
            for (int i = 0; i < changes; ++i) {
                *fields[in.byte() % 6] = in.number();
            }
            acted = camSetLimits(canvas, &limits);
            CamLimits stored;
            std::memset(&stored, unwritten, sizeof stored);
            camGetLimits(canvas, &stored);
            if (acted && std::memcmp(&stored, &limits, sizeof stored) != 0) {
                broken("limits set are not the limits read back", index);
            }
            break;
        }
    }
    if (acted != 0 && acted != 1) {
        broken("a control's result is neither 1 nor 0", index);
    }
    if (!acted && !(look(canvas) == before)) {
        broken("a refused control changed the view", index);
    }
    if (acted && !hasRecord[index]) {
        broken("a control acted without a record", index);
    }
}

/* Damping and fingers: the half-life set and read back, camUpdate by any
 * time (a frame's, mostly), fingers down, moving and up by a few ids. */
void gestures(Input& in, void* canvas, int index, int which) {
    const Seen before = look(canvas);
    double halfLife = 0.0;
    camGetDamping(canvas, &halfLife);
    int acted = 0;
    bool refusable = true;
    switch (which) {
        case 0: {
            const double wanted = in.byte() % 2 ? in.number() : 0.05 * (in.byte() % 8);
            acted = camSetDamping(canvas, wanted);
            double stored = -1.0;
            camGetDamping(canvas, &stored);
            if (hasRecord[index] && acted && stored != wanted) {
                broken("a half-life set is not the one read back", index);
            }
            break;
        }
        case 1: {
            const double dt = in.byte() % 2 ? in.number() : 1.0 / (1 + in.byte());
            acted = camUpdate(canvas, dt);
            if (acted && !(halfLife > 0.0)) {
                broken("camUpdate moved on with damping off", index);
            }
            if (!(halfLife > 0.0) && !(look(canvas) == before)) {
                broken("camUpdate changed a view with damping off", index);
            }
            refusable = false;
            break;
        }
        default: {
            const int id = in.byte() % 2 ? in.integer() : in.byte() % 4;
            const double x = in.byte() % 2 ? in.number() : 8.0 * in.byte();
            const double y = in.byte() % 2 ? in.number() : 8.0 * in.byte();
            if (which == 2) {
                acted = camTouchDown(canvas, id, x, y);
            } else if (which == 3) {
                acted = camTouchMove(canvas, id, x, y);
            } else {
                acted = camTouchUp(canvas, id, x, y);
            }
            break;
        }
    }
    if (acted != 0 && acted != 1) {
        broken("a damping or touch result is neither 1 nor 0", index);
    }
    if (refusable && !acted && !(look(canvas) == before)) {
        broken("a refused damping or touch call changed the view", index);
    }
    if (acted && !hasRecord[index]) {
        broken("a damping or touch call acted without a record", index);
    }
}

/* Bindings and the pivot: a preset, a table of bindings made of the input
 * (mostly sound, some not), the table read back into a buffer of any room,
 * the wheel, and the pivot set, set at a pixel, cleared and read. None of
 * the setters moves the view; a refused call changes nothing. */
void bindings(Input& in, void* canvas, int index, int which) {
    const Seen before = look(canvas);
    int acted = 0;
    bool moves = false;
    switch (which) {
        case 0:
            acted = camUseBindings(canvas, in.byte() % 8 == 7 ? in.integer() : in.byte() % 6);
            break;
        case 1: {
            CamBinding table[CAM_BINDINGS_CAPACITY + 1];
            const int count = in.byte() % (CAM_BINDINGS_CAPACITY + 2);
            for (int i = 0; i < count && i <= CAM_BINDINGS_CAPACITY; ++i) {
                const bool wild = in.byte() % 8 == 0;
                table[i].input = wild ? in.integer() : in.byte() % 5;
                table[i].code = wild ? in.integer() : in.byte() % 4;
                table[i].mods = in.byte() % 8;
                table[i].action = wild ? in.integer() : in.byte() % 19;
                table[i].axis = in.byte() % 2;
                table[i].speed = in.byte() % 2 ? in.number() : 0.5 * (1 + in.byte() % 4);
            }
            acted = camSetBindings(canvas, in.byte() % 16 ? table : nullptr,
                                   count <= CAM_BINDINGS_CAPACITY ? count : in.integer());
            break;
        }
        case 2: {
            CamBinding out[CAM_BINDINGS_CAPACITY + 1];
            std::memset(out, unwritten, sizeof out);
            const int room = in.byte() % (CAM_BINDINGS_CAPACITY + 1);
            const int count = camGetBindings(canvas, out, room);
            if (count < 0 || count > CAM_BINDINGS_CAPACITY || (!hasRecord[index] && count != 0) ||
                !unwrittenBytes(&out[room], 1)) {
                broken("camGetBindings counted or wrote beyond its room", index);
            }
            return;
        }
        case 3: {
            const double x = in.byte() % 2 ? in.number() : 8.0 * in.byte();
            const double y = in.byte() % 2 ? in.number() : 8.0 * in.byte();
            const double notches = in.byte() % 2 ? in.number() : 0.25 * (in.byte() % 9) - 1.0;
            acted = camWheel(canvas, x, y, notches, in.byte() % 8);
            moves = true;
            break;
        }
        case 4: {
            const double point[3] = {in.number(), in.number(), in.number()};
            acted = camSetPivot(canvas, in.byte() % 16 ? point : nullptr);
            break;
        }
        case 5: {
            const double x = in.byte() % 2 ? in.number() : 8.0 * in.byte();
            const double y = in.byte() % 2 ? in.number() : 8.0 * in.byte();
            acted = camSetPivotAt(canvas, x, y, in.byte() % 2 ? in.number() : in.byte() / 256.0);
            break;
        }
        default: {
            camClearPivot(canvas);
            double pivot[3];
            std::memset(pivot, unwritten, sizeof pivot);
            if (camGetPivot(canvas, pivot) || !unwrittenBytes(pivot, 3)) {
                broken("a cleared pivot reads back", index);
            }
            break;
        }
    }
    if (acted != 0 && acted != 1) {
        broken("a binding or pivot result is neither 1 nor 0", index);
    }
    if ((!acted || !moves) && !(look(canvas) == before)) {
        broken("a binding or pivot call that moves nothing changed the view", index);
    }
    if (acted && !hasRecord[index]) {
        broken("a binding or pivot call acted without a record", index);
    }
}

/* The view window as camGetFrustum reports it: left, right, bottom, top. */
struct Window {
    double edges[4];
};

Window windowOf(void* canvas) {
    Window w = {{0, 0, 0, 0}};
    camGetFrustum(canvas, &w.edges[0], &w.edges[1], &w.edges[2], &w.edges[3], nullptr, nullptr);
    return w;
}

/* A size with area leaves the window either as it was (it could not be
 * widened without overflowing) or in the canvas's proportions, to the
 * rounding of edges far from their size. */
void viewport(void* canvas, int index, int width, int height) {
    const Window before = windowOf(canvas);
    camSetViewport(canvas, width, height);
    const Window after = windowOf(canvas);
    if (!hasRecord[index] || width <= 0 || height <= 0 ||
        std::memcmp(&before, &after, sizeof before) == 0) {
        return;
    }
    const double* e = after.edges;
    const double w = e[1] - e[0];
    const double h = e[3] - e[2];
    const double largest = std::fmax(std::fmax(std::fabs(e[0]), std::fabs(e[1])),
                                     std::fmax(std::fabs(e[2]), std::fabs(e[3])));
    const double rounding = 0x1p-20 + 0x1p-49 * largest / std::fmin(w, h);
    if (!(std::fabs((h / w) / (double(height) / width) - 1.0) <= rounding)) {
        broken("a widened window is not in the canvas's proportions", index);
    }
}

/* One zoom at a pixel, or a zoom in and out there, which gives each edge
 * back within camera.h's figure: 1e-12 of the window's size plus 4.5e-16
 * of the largest edge's distance from the origin, unless field-of-view
 * limits are set, which may stop either zoom. */
void zoomAt(Input& in, void* canvas, int index) {
    const int x = in.integer();
    const int y = in.integer();
    if (in.byte() % 2) {
        camZoomAt(canvas, x, y, in.integer());
        return;
    }
    const Window start = windowOf(canvas);
    camZoomAt(canvas, x, y, 1);
    const Window zoomedIn = windowOf(canvas);
    if (std::memcmp(&start, &zoomedIn, sizeof start) == 0) {
        return;
    }
    camZoomAt(canvas, x, y, 0);
    const Window back = windowOf(canvas);
    CamLimits limits = {0.0, 0.0, 0.0, 0.0, 0.0, 180.0};
    camGetLimits(canvas, &limits);
    double lowHeight = 0.0;
    double highHeight = std::numeric_limits<double>::max();
    camGetHeightLimits(canvas, &lowHeight, &highHeight);
    if (limits.minFieldOfView > 0.0 || limits.maxFieldOfView < 180.0 || lowHeight > 0.0 ||
        highHeight < std::numeric_limits<double>::max()) {
        return;
    }
    const double* s = start.edges;
    double largest = 0;
    for (double edge : start.edges) {
        largest = std::fmax(largest, std::fabs(edge));
    }
    for (int i = 0; i < 4; ++i) {
        const double size = i < 2 ? s[1] - s[0] : s[3] - s[2];
        if (!(std::fabs(back.edges[i] - s[i]) <= 1e-12 * size + 4.5e-16 * largest)) {
            broken("a zoom in and out at a pixel did not give the window back", index);
        }
    }
}

/* The limits. The call in progress puts a view in place (creation, a
 * viewport, a projection set, restore, reset, fit, a view set, framing
 * or interpolated or parsed, framing from a side, a resize policy): the
 * limits do not move such views. Any
 * other call is a motion, which may not take the view farther past a
 * limit than it was: the eye's distance, the elevation in turntable style,
 * the field of view in perspective and the window's height in
 * orthographic projection, each measured for the view before the call and
 * after it by the limits after it (a call that sets them moves nothing). */
bool placesView = false;

struct Beyond {
    double distance;
    double elevation;
    double fieldOfView;
    double height;
};

double past(double value, double low, double high) {
    return value < low ? low - value : value > high ? value - high : 0.0;
}

Beyond beyondLimits(void* canvas, const CamView& view) {
    CamLimits limits;
    camGetLimits(canvas, &limits);
    int style = CAM_ORBIT_TRACKBALL;
    camGetOrbitStyle(canvas, &style);
    double g[3] = {0.0, 1.0, 0.0};
    camGetWorldUp(canvas, g);
    double lowHeight = 0.0;
    double highHeight = std::numeric_limits<double>::max();
    camGetHeightLimits(canvas, &lowHeight, &highHeight);
    const double w[3] = {view.eye[0] - view.center[0], view.eye[1] - view.center[1],
                         view.eye[2] - view.center[2]};
    const double distance = std::hypot(std::hypot(w[0], w[1]), w[2]);
    Beyond b = {past(distance, limits.minDistance, limits.maxDistance), 0.0, 0.0, 0.0};
    if (style == CAM_ORBIT_TURNTABLE && distance > 0.0 && std::isfinite(distance)) {
        const double s = (w[0] * g[0] + w[1] * g[1] + w[2] * g[2]) / distance;
        const double e = std::asin(std::fmax(-1.0, std::fmin(1.0, s))) * 57.29577951308232;
        b.elevation = past(e, limits.minElevation, limits.maxElevation);
    }
    if (view.projection == 'p') {
        const double f =
            (std::atan2(view.winTop, view.zNear) - std::atan2(view.winBottom, view.zNear)) *
            57.29577951308232;
        b.fieldOfView = past(f, limits.minFieldOfView, limits.maxFieldOfView);
    } else {
        b.height = past(view.winTop - view.winBottom, lowHeight, highHeight);
    }
    return b;
}

/* What rounding leaves: of the distance and the height, 1e-9 of their own
 * size; of the angles, 1e-7 degrees, and for the elevation what the
 * rounding of eye and center tilts the line of sight by. */
void checkLimits(int index, const CamView& before, const CamView& after) {
    void* canvas = canvases[index];
    /* A record without a view (near 0, before its first reset) has no
     * field of view the limits could hold. */
    if (placesView || before.projection != after.projection || !(before.zNear > 0.0) ||
        !(after.zNear > 0.0)) {
        return;
    }
    const Beyond was = beyondLimits(canvas, before);
    const Beyond now = beyondLimits(canvas, after);
    const double w[3] = {after.eye[0] - after.center[0], after.eye[1] - after.center[1],
                         after.eye[2] - after.center[2]};
    double place = 0.0;
    for (int i = 0; i < 3; ++i) {
        place = std::fmax(place, std::fmax(std::fabs(after.eye[i]), std::fabs(after.center[i])));
    }
    const double distance = std::hypot(std::hypot(w[0], w[1]), w[2]);
    const double tilt = 0x1p-48 * place / distance * 57.29577951308232;
    if (now.distance > was.distance + 1e-9 * distance) {
        broken("a motion took the eye's distance farther past its limits", index);
    }
    if (now.elevation > was.elevation + 1e-7 + tilt) {
        broken("a motion took the elevation farther past its limits", index);
    }
    if (now.fieldOfView > was.fieldOfView + 1e-7) {
        broken("a motion took the field of view farther past its limits", index);
    }
    if (now.height > was.height + 1e-9 * (after.winTop - after.winBottom)) {
        broken("a motion took the orthographic window's height farther past its limits", index);
    }
}

/* Events: the canvas of the call in progress, which alone may hear any;
 * each event heard must be one of the four. */
void* callingCanvas = nullptr;

void heard(void* canvas, int event, void* user) {
    const int index = static_cast<int>(reinterpret_cast<std::intptr_t>(user));
    if (canvas != callingCanvas) {
        broken("a listener heard of a call on another canvas", index);
    }
    if (event < CAM_EVENT_CHANGE || event > CAM_EVENT_REST) {
        broken("a listener heard an event that is none of the four", index);
    }
}

/* camGetMotion says one of its three states; camSetListener puts the
 * listener on or takes it off; camSetHeightLimits takes any two numbers
 * and the limits read back are ones it takes. */
void events(Input& in, void* canvas, int index, int which) {
    if (which == 2) {
        const double low = in.number();
        camSetHeightLimits(canvas, low, in.number());
        double heights[2] = {0.0, 0.0};
        camGetHeightLimits(canvas, &heights[0], &heights[1]);
        if (!(heights[0] >= 0.0 && heights[0] <= heights[1] &&
              heights[1] <= std::numeric_limits<double>::max())) {
            broken("height limits read back that camSetHeightLimits would refuse", index);
        }
        return;
    }
    if (which == 0) {
        const int motion = camGetMotion(canvas);
        if (motion != CAM_MOTION_IDLE && motion != CAM_MOTION_DRAGGING &&
            motion != CAM_MOTION_COASTING) {
            broken("camGetMotion said none of its states", index);
        }
        return;
    }
    void* const user = reinterpret_cast<void*>(static_cast<std::intptr_t>(index));
    if (camSetListener(canvas, in.byte() % 4 ? heard : nullptr, user) !=
        (hasRecord[index] ? 1 : 0)) {
        broken("camSetListener did not say whether the canvas has a record", index);
    }
}

/* A view's eye and center, and the distance between them. */
double largestPlace(const CamView& v) {
    return std::fmax(largest3(v.eye), largest3(v.center));
}

double distanceOf(const CamView& v) {
    return std::hypot(std::hypot(v.center[0] - v.eye[0], v.center[1] - v.eye[1]),
                      v.center[2] - v.eye[2]);
}

/* How far from the center the point under canvas position (x, y) at the
 * center's depth lies, at most: the pixels from the center's own pixel
 * over the pixels a world unit spans there, along the view's right and up
 * (camProject of the center and of points beside it). Infinite when the
 * projections give nothing to go by. */
double offsetUnder(void* canvas, const CamView& v, double x, double y) {
    double sight[3] = {v.center[0] - v.eye[0], v.center[1] - v.eye[1], v.center[2] - v.eye[2]};
    double f[3];
    double side[3];
    double right[3];
    double up[3];
    if (!drawable::normalised(sight, f)) {
        return HUGE_VAL;
    }
    drawable::cross3(f, v.up, side);
    if (!drawable::normalised(side, right)) {
        return HUGE_VAL;
    }
    drawable::cross3(right, f, up);
    const double step = distanceOf(v);
    double cx = 0.0;
    double cy = 0.0;
    camProject(canvas, v.center, &cx, &cy, nullptr);
    double along[2];
    const double* directions[2] = {right, up};
    for (int k = 0; k < 2; ++k) {
        const double point[3] = {v.center[0] + step * directions[k][0],
                                 v.center[1] + step * directions[k][1],
                                 v.center[2] + step * directions[k][2]};
        double px = 0.0;
        double py = 0.0;
        camProject(canvas, point, &px, &py, nullptr);
        along[k] = std::hypot(px - cx, py - cy) / step;
    }
    if (!(along[0] > 0.0) || !(along[1] > 0.0)) {
        return HUGE_VAL;
    }
    return std::fabs(x - cx) / along[0] + std::fabs(y - cy) / along[1];
}

/* Whether `now` is `start` within camera.h's bound for a motion and its
 * opposite: eye and center within 1e-12 of the view's size plus 2^-40 of
 * `spread`, both times `condition`, the direction of up within that over
 * the view's size (radians, as it subtends at the eye), the
 * window and the depth range within 1e-12 of their sizes plus 2^-40 of
 * their own distances from 0. */
bool backWithin(const CamView& now, const CamView& start, double spread, double condition) {
    const double place = (1e-12 * distanceOf(start) + 0x1p-40 * spread) * condition;
    const double turn = place / distanceOf(start);
    const double upSize = largest3(start.up);
    const double nowUpSize = largest3(now.up);
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(now.eye[i] - start.eye[i]) <= place) ||
            !(std::fabs(now.center[i] - start.center[i]) <= place) ||
            !(std::fabs(now.up[i] / nowUpSize - start.up[i] / upSize) <= turn)) {
            return false;
        }
    }
    const double window = std::fmax(start.winRight - start.winLeft, start.winTop - start.winBottom);
    const double edges[4][2] = {{now.winLeft, start.winLeft},
                                {now.winRight, start.winRight},
                                {now.winBottom, start.winBottom},
                                {now.winTop, start.winTop}};
    for (const auto& edge : edges) {
        if (!(std::fabs(edge[0] - edge[1]) <= 1e-12 * window + 0x1p-40 * std::fabs(edge[1]))) {
            return false;
        }
    }
    return std::fabs(now.zNear - start.zNear) <= 1e-12 * start.zFar &&
           std::fabs(now.zFar - start.zFar) <= 1e-12 * start.zFar;
}

CamView viewOf(void* canvas) {
    CamView v;
    std::memset(&v, 0, sizeof v);
    camGetView(canvas, &v);
    return v;
}

/* A motion by an amount and its opposite on a record with damping off (it
 * would spread them over time). The opposite must act when the motion did,
 * and, where no limit stopped the motion, give the view back within the
 * bound. Orbits and twists are paired in trackball style only: turntable
 * style levels the camera on its first turn. */
void motionPair(Input& in, void* canvas, int index) {
    double halfLife = 0.0;
    int style = CAM_ORBIT_TRACKBALL;
    camGetDamping(canvas, &halfLife);
    camGetOrbitStyle(canvas, &style);
    const int kind = in.byte() % 5;
    const double a =
        in.byte() % 2 ? in.number() : std::ldexp(1.0 + in.byte() / 256.0, int(in.byte() % 24) - 12);
    const double b = in.byte() % 2 ? in.number() : 8.0 * in.byte() - 512.0;
    const double c = in.byte() % 2 ? in.number() : 4.0 * in.byte() - 200.0;
    if (!hasRecord[index] || halfLife > 0.0 ||
        ((kind == 0 || kind == 4) && style != CAM_ORBIT_TRACKBALL)) {
        return;
    }
    const CamView start = viewOf(canvas);
    const Seen before = look(canvas);
    int acted = 0;
    double reach = largestPlace(start);
    double lever = 0.0; /* how far the motion reaches from the center */
    switch (kind) {
        case 0: {
            /* An orbit turns about the pivot, when there is one. */
            double pivot[3];
            if (camGetPivot(canvas, pivot)) {
                reach = std::fmax(reach, largest3(pivot));
                lever =
                    std::hypot(std::hypot(pivot[0] - start.center[0], pivot[1] - start.center[1]),
                               pivot[2] - start.center[2]);
            }
            acted = camOrbitBy(canvas, b, c);
            break;
        }
        case 1:
            acted = camPanBy(canvas, b, c);
            break;
        case 2:
            acted = camDollyBy(canvas, a);
            break;
        case 3:
            lever = offsetUnder(canvas, start, b, c);
            reach = std::fmax(reach, largest3(start.center) + lever);
            acted = camDollyAt(canvas, b, c, a);
            break;
        default:
            acted = camTwistBy(canvas, b);
            break;
    }
    if (!acted) {
        if (!(look(canvas) == before)) {
            broken("a refused motion changed the view", index);
        }
        return;
    }
    const CamView between = viewOf(canvas);
    /* Distance limits may stop a dolly there or back, by as little as
     * rounding, and so may height limits in orthographic projection,
     * where a dolly scales the window: such pairs are not judged. */
    CamLimits limits = {0.0, DBL_MAX, 0.0, 0.0, 0.0, 0.0};
    camGetLimits(canvas, &limits);
    double lowHeight = 0.0;
    double highHeight = DBL_MAX;
    camGetHeightLimits(canvas, &lowHeight, &highHeight);
    const bool heightsHold = start.projection != 'p' && (lowHeight > 0.0 || highHeight < DBL_MAX);
    const bool dolly = kind == 2 || kind == 3;
    const bool stopped =
        dolly && (limits.minDistance > 0.0 || limits.maxDistance < DBL_MAX || heightsHold);
    int back = 0;
    switch (kind) {
        case 0:
            back = camOrbitBy(canvas, -b, -c);
            break;
        case 1:
            reach = std::fmax(reach, largestPlace(between));
            lever = std::hypot(std::hypot(between.center[0] - start.center[0],
                                          between.center[1] - start.center[1]),
                               between.center[2] - start.center[2]);
            back = camPanBy(canvas, -b, -c);
            break;
        case 2:
            back = camDollyBy(canvas, 1.0 / a);
            break;
        case 3:
            back = camDollyAt(canvas, b, c, 1.0 / a);
            break;
        default:
            back = camTwistBy(canvas, -b);
            break;
    }
    const CamView now = viewOf(canvas);
    if (stopped) {
        return;
    }
    /* An orbit, a pan and a dolly at a pixel take their directions from
     * up, which up nearly along the line of sight gives only to the
     * rounding over the sine of the angle between them (camera.h). */
    double condition = 1.0;
    if (kind == 0 || kind == 1 || kind == 3) {
        double sight[3] = {start.center[0] - start.eye[0], start.center[1] - start.eye[1],
                           start.center[2] - start.eye[2]};
        double f[3];
        double u[3];
        double side[3];
        drawable::normalised(sight, f);
        drawable::normalised(start.up, u);
        drawable::cross3(f, u, side);
        condition = 1.0 / std::sqrt(drawable::dot3(side, side));
    }
    /* The direction of the line of sight is rounded with the positions,
     * and a motion reaching far from the center carries that rounding out
     * by its reach in units of the view's size. */
    const double spread = reach * (1.0 + lever / distanceOf(start));
    /* A motion whose rounding alone moves the view by a 4096th of its
     * size or more (a pivot or a point far beyond the view) has lost the
     * view in it: its way back may not even be a view the rule takes. */
    if (0x1p-40 * spread * condition >= 0x1p-12 * distanceOf(start)) {
        return;
    }
    if (!back) {
        std::fprintf(stderr, "camera_fuzz: motion %d by %.17g %.17g %.17g\n", kind, a, b, c);
        broken("a motion acted and its opposite was refused", index);
    }
    if (!backWithin(now, start, spread, condition)) {
        std::fprintf(stderr, "camera_fuzz: motion %d by %.17g %.17g %.17g\n", kind, a, b, c);
        double pivot[3] = {0.0, 0.0, 0.0};
        if (camGetPivot(canvas, pivot)) {
            std::fprintf(stderr, "camera_fuzz: pivot %.17g %.17g %.17g\n", pivot[0], pivot[1],
                         pivot[2]);
        }
        const CamView* views[3] = {&start, &between, &now};
        for (const CamView* view : views) {
            double values[15];
            viewValues(*view, values);
            std::fprintf(stderr, "camera_fuzz:");
            for (double value : values) {
                std::fprintf(stderr, " %.17g", value);
            }
            std::fprintf(stderr, "\n");
        }
        broken("a motion and its opposite did not give the view back", index);
    }
}

/* The call `entry` (which entry point) on canvas `index`, its arguments
 * decoded from the input. */
constexpr int createEntry = 0;
constexpr int controlsEntry = 40;
constexpr int controlsCount = 8;
constexpr int lensEntry = controlsEntry + controlsCount;
constexpr int gesturesEntry = lensEntry + 3;
constexpr int gesturesCount = 5;
constexpr int bindingsEntry = gesturesEntry + gesturesCount;
constexpr int bindingsCount = 7;
constexpr int eventsEntry = bindingsEntry + bindingsCount;
constexpr int eventsCount = 3;
constexpr int pairEntry = eventsEntry + eventsCount;
constexpr int entryCount = pairEntry + 1;

void call(Input& in, int index, int entry) {
    void* canvas = canvases[index];
    callingCanvas = canvas;
    placesView = entry == createEntry || entry == 3 || entry == 6 || entry == 9 || entry == 10 ||
                 entry == 11 || (entry >= 31 && entry <= 35) || entry == lensEntry + 1 ||
                 entry == lensEntry + 2;
    switch (entry) {
        case createEntry: {
            /* Without memory the canvas is left with no record. */
            hasRecord[index] = camCreate(canvas) != 0;
            depthSeenSound[index] = false;
            lookSeenSound[index] = false;
            break;
        }
        case 1:
            camDestroy(canvas);
            hasRecord[index] = false;
            break;
        case 2: {
            double box[6];
            for (double& bound : box) {
                bound = in.number();
            }
            camSetBox(canvas, box[0], box[1], box[2], box[3], box[4], box[5]);
            break;
        }
        case 3:
            camSetProjection(canvas, in.letter());
            break;
        case 4:
            camSetModel(canvas, in.letter());
            break;
        case 5:
            camSetControl(canvas, in.letter());
            break;
        case 6: {
            const int width = in.integer();
            viewport(canvas, index, width, in.integer());
            break;
        }
        case 7: {
            /* Getters with some outputs null: the others are still written. */
            const std::uint8_t mask = in.byte();
            double v[9];
            char c;
            camGetFrustum(canvas, mask & 1 ? &v[0] : nullptr, mask & 2 ? &v[1] : nullptr,
                          mask & 4 ? &v[2] : nullptr, mask & 8 ? &v[3] : nullptr,
                          mask & 16 ? &v[4] : nullptr, mask & 32 ? &v[5] : nullptr);
            camGetLookAt(canvas, mask & 1 ? &v[0] : nullptr, nullptr, mask & 2 ? &v[2] : nullptr,
                         nullptr, mask & 4 ? &v[4] : nullptr, nullptr, mask & 8 ? &v[6] : nullptr,
                         nullptr, mask & 16 ? &v[8] : nullptr);
            camGetProjection(canvas, mask & 64 ? &c : nullptr);
            camGetModel(canvas, mask & 128 ? &c : nullptr);
            camGetControl(canvas, nullptr);
            break;
        }
        case 8:
            camSave(canvas);
            break;
        case 9:
            camRestore(canvas);
            break;
        case 10: {
            const Seen before = look(canvas);
            checkActed(camReset(canvas), canvas, index, before, "camReset");
            break;
        }
        case 11:
            camFit(canvas);
            break;
        case 12:
            camZoomIn(canvas);
            break;
        case 13:
            camZoomOut(canvas);
            break;
        case 14:
            camZoomStep(canvas, in.integer());
            break;
        case 15:
        case 16: {
            const int button = in.byte() % 4 == 3 ? in.integer() : '1' + in.byte() % 3;
            const int pressed = in.byte() % 2;
            const int x = in.integer();
            const int y = in.integer();
            camMouseButton(canvas, button, pressed, x, y, in.status());
            break;
        }
        case 17:
        case 18:
        case 19: {
            const int x = in.integer();
            const int y = in.integer();
            camMouseMotion(canvas, x, y, in.status());
            break;
        }
        case 20: {
            const char axis = in.letter();
            camIncrement(canvas, axis, in.letter());
            break;
        }
        case 21:
        case 22:
        case 23: {
            const int code = in.keyCode();
            camKey(canvas, code);
            /* A reset or a fit puts a framed view in place. */
            placesView = code == CAM_K_D || code == CAM_K_F;
            break;
        }
        case 24:
            matrices(in, canvas, index);
            break;
        case 25:
            rayAndPoint(in, canvas, index);
            break;
        case 26:
        case 27:
            zoomAt(in, canvas, index);
            break;
        case 28:
        case 29:
        case 30:
            pointer(in, canvas, entry - 28);
            break;
        case 31:
        case 32:
            setView(in, canvas, index);
            break;
        case 33:
        case 34:
            interpolate(in, canvas, index);
            break;
        case 35:
            parse(in, canvas, index);
            break;
        case controlsEntry + 0:
        case controlsEntry + 1:
        case controlsEntry + 2:
        case controlsEntry + 3:
        case controlsEntry + 4:
        case controlsEntry + 5:
        case controlsEntry + 6:
        case controlsEntry + 7:
            controls(in, canvas, index, entry - controlsEntry);
            break;
        case lensEntry:
            lens(in, canvas, index);
            break;
        case lensEntry + 1:
            resetFrom(in, canvas, index);
            break;
        case lensEntry + 2:
            resizePolicy(in, canvas, index);
            break;
        case gesturesEntry + 0:
        case gesturesEntry + 1:
        case gesturesEntry + 2:
        case gesturesEntry + 3:
        case gesturesEntry + 4:
            gestures(in, canvas, index, entry - gesturesEntry);
            break;
        case bindingsEntry + 0:
        case bindingsEntry + 1:
        case bindingsEntry + 2:
        case bindingsEntry + 3:
        case bindingsEntry + 4:
        case bindingsEntry + 5:
        case bindingsEntry + 6:
            bindings(in, canvas, index, entry - bindingsEntry);
            break;
        case eventsEntry + 0:
        case eventsEntry + 1:
        case eventsEntry + 2:
            events(in, canvas, index, entry - eventsEntry);
            break;
        case pairEntry:
            motionPair(in, canvas, index);
            break;
        default: {
            /* Any size, enough or not: a line that does not fit leaves "". */
            CamView view;
            camGetView(canvas, &view);
            char text[CAM_VIEW_TEXT_SIZE];
            const std::size_t size = in.byte() % 2 ? sizeof text : in.byte() % sizeof text;
            std::memset(text, 'x', sizeof text);
            if (hasRecord[index] && !camFormatView(&view, text, size) && size > 0 && text[0] != 0) {
                broken("a view text that does not fit left more than an empty string", index);
            }
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __sanitizer_install_malloc_and_free_hooks(countAllocation, ignoreFree);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    Seen seen[canvasCount];
    for (int i = 0; i < canvasCount; ++i) {
        hasRecord[i] = false;
        depthSeenSound[i] = false;
        lookSeenSound[i] = false;
        seen[i] = look(canvases[i]);
    }
    while (!in.empty()) {
        const int index = in.byte() % canvasCount;
        const int entry = in.byte() % entryCount;
        allocations = 0;
        counting = true;
        call(in, index, entry);
        counting = false;
        if (allocations != 0 && entry != createEntry) {
            broken("a call other than camCreate allocated", index);
        }
        for (int i = 0; i < canvasCount; ++i) {
            const Seen now = look(canvases[i]);
            if (i != index && !(now == seen[i])) {
                broken("a call on another canvas changed this one", i);
            }
            checkView(i, now, i == index);
            if (i == index && hasRecord[i]) {
                checkLimits(i, seen[i].view, now.view);
            }
            seen[i] = now;
        }
    }
    for (void* canvas : canvases) {
        camDestroy(canvas);
    }
    return 0;
}
