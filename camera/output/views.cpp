// SPDX-License-Identifier: MIT
/*
 * views.cpp: views as values. Reading and taking the record's view, the view
 * a fraction of the way from one to another, and views as one line of text.
 *
 * Relies on camViewIsSound of records.cpp, the one judge of what a view may
 * be, and on camRun for the record lookup. Nothing here allocates. Numbers
 * are written and read with std::to_chars and std::from_chars, which neither
 * depend on the C locale (a program that sets a locale with a decimal comma
 * reads and writes the same text) nor allocate. A C++ library without their
 * floating-point forms (libc++ as emscripten ships it) writes with
 * snprintf's "%.17g", which to_chars's general form with a precision is
 * defined as, and reads with strtod, the locale's decimal point swapped for
 * '.' both ways, so that the text is the same character for character.
 */
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#if !defined(__cpp_lib_to_chars)
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#endif

#include "camera/internal.h"

namespace {

/* CamView's shape is fixed for good (see camera.h): programs built against
 * any 1.x header hold views of exactly this size. A field added to it fails
 * the build here instead of their programs at run time. */
struct FixedCamView {
    double numbers[15];
    char projection;
};
static_assert(sizeof(CamView) == sizeof(FixedCamView) &&
                  alignof(CamView) == alignof(FixedCamView) &&
                  offsetof(CamView, projection) == offsetof(FixedCamView, projection) &&
                  offsetof(CamView, zFar) == 14 * sizeof(double),
              "CamView never grows: new view data goes in a struct of its own");

/* The record holds a view's fifteen numbers in CamView's order, eye to
 * zFar, so camGetView copies them as one block: copied field by field, the
 * copy first tests whether the view overlaps the record, which costs as
 * much as the copy. */
constexpr bool viewNumbersInOrder() {
    return offsetof(Camera, center) - offsetof(Camera, eye) == offsetof(CamView, center) &&
           offsetof(Camera, up) - offsetof(Camera, eye) == offsetof(CamView, up) &&
           offsetof(Camera, winLeft) - offsetof(Camera, eye) == offsetof(CamView, winLeft) &&
           offsetof(Camera, winRight) - offsetof(Camera, eye) == offsetof(CamView, winRight) &&
           offsetof(Camera, winBottom) - offsetof(Camera, eye) == offsetof(CamView, winBottom) &&
           offsetof(Camera, winTop) - offsetof(Camera, eye) == offsetof(CamView, winTop) &&
           offsetof(Camera, zNear) - offsetof(Camera, eye) == offsetof(CamView, zNear) &&
           offsetof(Camera, zFar) - offsetof(Camera, eye) == offsetof(CamView, zFar) &&
           offsetof(CamView, eye) == 0;
}
static_assert(viewNumbersInOrder(), "the record's view numbers lie as CamView's do");

}  // namespace

/* A read changes nothing a listener hears of, so it looks the record up
 * itself instead of running under camRun's watch. */
void camGetView(void* canvas, CamView* view) {
    const Camera* camera = camFind(canvas);
    if (camera == nullptr || view == nullptr) {
        return;
    }
    const char* numbers = reinterpret_cast<const char*>(camera) + offsetof(Camera, eye);
    std::memcpy(view, numbers, offsetof(CamView, zFar) + sizeof view->zFar);
    /* The record stores any projection character it is given; a view names
     * the projection it is drawn with. */
    view->projection = camDrawnProjection(camera->projection);
}

namespace {

/* Proportions this close to the canvas's are the canvas's: the rounding of
 * a window widened to the canvas and zoomed since stays far below this, and
 * so does any difference a screen could show (a millionth of its pixels). */
constexpr double kSameProportions = 0x1p-20;

/* The window's height over width matches the canvas's. A canvas without
 * area matches every window (there is nothing to widen to), and a window
 * whose ratio over- or underflows matches none. */
bool hasCanvasProportions(const Camera& camera) {
    if (camera.width <= 0 || camera.height <= 0) {
        return true;
    }
    const double window = (camera.winTop - camera.winBottom) / (camera.winRight - camera.winLeft);
    const double canvas = static_cast<double>(camera.height) / camera.width;
    return camMagnitude(window / canvas - 1.0) <= kSameProportions;
}

}  // namespace

int camSetView(void* canvas, const CamView* view) {
    int taken = 0;
    camRun(canvas, CAM_FIELDS_NONE, [view, &taken](Camera* camera) {
        if (view == nullptr || !camViewIsSound(*view)) {
            return;
        }
        camTakeView(camera, *view);
        camera->operation = OP_NONE;
        camStopMotion(camera);
        camDropPivot(camera);
        /* A view of another canvas's proportions is widened to this one's,
         * as a restored view is, so that nothing is drawn stretched. One
         * that has them already (a view read from this canvas) keeps its
         * window bit for bit: widening would round its edges. */
        if (!hasCanvasProportions(*camera)) {
            camWidenToCanvas(camera);
        }
        taken = 1;
    });
    return taken;
}

/* ------------------------------------------------------------------------
 * Interpolation.
 */

namespace {

/* The orientation of a view: the columns right, true up and backward (from
 * center toward eye) of a rotation matrix, m[row][column]. */
struct Orientation {
    double m[3][3];
};

Orientation orientationOf(const CamView& view) {
    const double backward[3] = {view.eye[0] - view.center[0], view.eye[1] - view.center[1],
                                view.eye[2] - view.center[2]};
    double w[3];
    double up[3];
    double side[3];
    double u[3];
    double v[3];
    /* A sound view's sight, up and side vectors are never zero. */
    camScaledUnit3(backward, w);
    camScaledUnit3(view.up, up);
    camCross3(up, w, side);
    camScaledUnit3(side, u);
    camCross3(w, u, v);
    Orientation o;
    for (int i = 0; i < 3; ++i) {
        o.m[i][0] = u[i];
        o.m[i][1] = v[i];
        o.m[i][2] = w[i];
    }
    return o;
}

struct Quaternion {
    double w;
    double x;
    double y;
    double z;
};

/* The unit quaternion of a rotation matrix, from its largest diagonal
 * term, so that the square root never takes a value near zero. */
Quaternion quaternionOf(const Orientation& o) {
    const double(&m)[3][3] = o.m;
    const double trace = m[0][0] + m[1][1] + m[2][2];
    Quaternion q;
    if (trace > 0.0) {
        const double s = 2.0 * std::sqrt(trace + 1.0);
        q = {0.25 * s, (m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const double s = 2.0 * std::sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]);
        q = {(m[2][1] - m[1][2]) / s, 0.25 * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s};
    } else if (m[1][1] > m[2][2]) {
        const double s = 2.0 * std::sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]);
        q = {(m[0][2] - m[2][0]) / s, (m[0][1] + m[1][0]) / s, 0.25 * s, (m[1][2] + m[2][1]) / s};
    } else {
        const double s = 2.0 * std::sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]);
        q = {(m[1][0] - m[0][1]) / s, (m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25 * s};
    }
    return q;
}

Orientation orientationOf(const Quaternion& q) {
    const double w = q.w;
    const double x = q.x;
    const double y = q.y;
    const double z = q.z;
    Orientation o;
    o.m[0][0] = 1.0 - 2.0 * (y * y + z * z);
    o.m[0][1] = 2.0 * (x * y - z * w);
    o.m[0][2] = 2.0 * (x * z + y * w);
    o.m[1][0] = 2.0 * (x * y + z * w);
    o.m[1][1] = 1.0 - 2.0 * (x * x + z * z);
    o.m[1][2] = 2.0 * (y * z - x * w);
    o.m[2][0] = 2.0 * (x * z - y * w);
    o.m[2][1] = 2.0 * (y * z + x * w);
    o.m[2][2] = 1.0 - 2.0 * (x * x + y * y);
    return o;
}

/* Spherical interpolation along the shorter arc: q and -q are the same
 * rotation, and the one nearer to a is taken. Nearly equal rotations are
 * interpolated linearly, where the sine of the angle between them would
 * divide by almost nothing; the result is normalised either way. */
Quaternion slerp(const Quaternion& a, Quaternion b, double t) {
    double cosine = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    if (cosine < 0.0) {
        b = {-b.w, -b.x, -b.y, -b.z};
        cosine = -cosine;
    }
    double wa = 1.0 - t;
    double wb = t;
    if (cosine < 0.9995) {
        const double angle = std::acos(cosine);
        const double sine = std::sin(angle);
        wa = std::sin((1.0 - t) * angle) / sine;
        wb = std::sin(t * angle) / sine;
    }
    Quaternion q = {wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y,
                    wa * a.z + wb * b.z};
    const double length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    q = {q.w / length, q.x / length, q.y / length, q.z / length};
    return q;
}

/* Linear and geometric steps between two finite values (two positive ones
 * for the geometric); equal ends give that value exactly. The weighted sum
 * cannot overflow, and the geometric step is taken in logarithms, so that
 * no ratio of the ends is formed. */
double linear(double a, double b, double t) {
    return a == b ? a : (1.0 - t) * a + t * b;
}

double geometric(double a, double b, double t) {
    return a == b ? a : std::exp((1.0 - t) * std::log(a) + t * std::log(b));
}

/* A size laid about a value must stand out from that value's rounding (see
 * the rule's 2^-40): with 2^-38 of the value as the least size, a size
 * interpolated between two that did, but over far smaller ones, still does. */
constexpr double kLeastSizeFraction = 0x1p-38;

double atLeastAgainst(double size, double against) {
    return camLarger(size, camMagnitude(against) * kLeastSizeFraction);
}

}  // namespace

int camInterpolateView(const CamView* a, const CamView* b, double t, CamView* out) {
    if (a == nullptr || b == nullptr || out == nullptr || !(t >= 0.0 && t <= 1.0) ||
        !camViewIsSound(*a) || !camViewIsSound(*b)) {
        return 0;
    }
    if (t == 0.0) {
        *out = *a;
        return 1;
    }
    if (t == 1.0) {
        *out = *b;
        return 1;
    }
    CamView view;
    view.projection = a->projection;

    const Orientation turned =
        orientationOf(slerp(quaternionOf(orientationOf(*a)), quaternionOf(orientationOf(*b)), t));
    double center[3];
    double place = 0.0;
    for (int i = 0; i < 3; ++i) {
        center[i] = linear(a->center[i], b->center[i], t);
        place = camLarger(place, camMagnitude(center[i]));
    }
    const double sightA[3] = {a->eye[0] - a->center[0], a->eye[1] - a->center[1],
                              a->eye[2] - a->center[2]};
    const double sightB[3] = {b->eye[0] - b->center[0], b->eye[1] - b->center[1],
                              b->eye[2] - b->center[2]};
    const double distance =
        atLeastAgainst(geometric(camScaledLength3(sightA), camScaledLength3(sightB), t), place);
    for (int i = 0; i < 3; ++i) {
        view.center[i] = center[i];
        view.eye[i] = center[i] + distance * turned.m[i][2];
        view.up[i] = turned.m[i][1];
    }

    /* The window: its centre moves linearly, its size geometrically. */
    const double cx =
        linear(a->winLeft * 0.5 + a->winRight * 0.5, b->winLeft * 0.5 + b->winRight * 0.5, t);
    const double cy =
        linear(a->winBottom * 0.5 + a->winTop * 0.5, b->winBottom * 0.5 + b->winTop * 0.5, t);
    const double halfWidth =
        atLeastAgainst(0.5 * geometric(a->winRight - a->winLeft, b->winRight - b->winLeft, t), cx);
    const double halfHeight =
        atLeastAgainst(0.5 * geometric(a->winTop - a->winBottom, b->winTop - b->winBottom, t), cy);
    view.winLeft = cx - halfWidth;
    view.winRight = cx + halfWidth;
    view.winBottom = cy - halfHeight;
    view.winTop = cy + halfHeight;

    /* Near and far geometrically as well: the window over near, the field of
     * view in perspective, then changes geometrically too. */
    view.zNear = geometric(a->zNear, b->zNear, t);
    view.zFar = geometric(a->zFar, b->zFar, t);

    /* Rounding at the ends of the double range (a window whose edges lie
     * near the largest double, a depth range as thin as the rule allows) can
     * still leave the view unsound: the nearer end stands in for it. */
    if (!camViewIsSound(view)) {
        view = t < 0.5 ? *a : *b;
    }
    *out = view;
    return 1;
}

/* ------------------------------------------------------------------------
 * Text.
 */

namespace {

/* The keyword names the format and its version. */
constexpr char kKeyword[] = "camview1";
constexpr std::size_t kKeywordLength = sizeof kKeyword - 1;
constexpr int kNumbers = 15;

/* The numbers of a view in the order of the line. */
template <typename View, typename Double>
void numbersOf(View& view, Double* numbers[kNumbers]) {
    Double* all[kNumbers] = {&view.eye[0],    &view.eye[1],    &view.eye[2],   &view.center[0],
                             &view.center[1], &view.center[2], &view.up[0],    &view.up[1],
                             &view.up[2],     &view.winLeft,   &view.winRight, &view.winBottom,
                             &view.winTop,    &view.zNear,     &view.zFar};
    for (int i = 0; i < kNumbers; ++i) {
        numbers[i] = all[i];
    }
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

const char* skipBlanks(const char* p, const char* end) {
    while (p != end && isBlank(*p)) {
        ++p;
    }
    return p;
}

#if defined(__cpp_lib_to_chars)

/* Writes the number with 17 significant digits at p, returning the end. */
char* writeNumber(char* p, char* end, double number) {
    return std::to_chars(p, end, number, std::chars_format::general, 17).ptr;
}

/* Reads a number at field; the end of what it read, or null. */
const char* readNumber(const char* field, const char* end, double* number) {
    const std::from_chars_result read =
        std::from_chars(field, end, *number, std::chars_format::general);
    return read.ec == std::errc() ? read.ptr : nullptr;
}

#else

/* The locale's decimal point, which snprintf writes and strtod reads. */
const char* localePoint() {
    const char* point = std::localeconv()->decimal_point;
    return point != nullptr && *point != '\0' ? point : ".";
}

char* writeNumber(char* p, char* end, double number) {
    char digits[64];
    const int written = std::snprintf(digits, sizeof digits, "%.17g", number);
    if (written <= 0 || static_cast<std::size_t>(written) >= sizeof digits) {
        return p;
    }
    const char* point = localePoint();
    const std::size_t pointLength = std::strlen(point);
    for (const char* d = digits; *d != '\0' && p != end;) {
        if (std::strncmp(d, point, pointLength) == 0) {
            *p++ = '.';
            d += pointLength;
        } else {
            *p++ = *d++;
        }
    }
    return p;
}

/* What from_chars's general form reads: an optional '-' (no '+'), digits
 * with a '.', an exponent; no blanks, no hexadecimal, none of strtod's
 * other forms. The field is copied with the locale's decimal point for
 * strtod; a field longer than the copy holds is refused. */
const char* readNumber(const char* field, const char* end, double* number) {
    const char* last = field;
    while (last != end && (std::strchr("0123456789.eE+-", *last) != nullptr)) {
        ++last;
    }
    if (last == field || *field == '+') {
        return nullptr;
    }
    char copy[128];
    const char* point = localePoint();
    const std::size_t pointLength = std::strlen(point);
    std::size_t length = 0;
    for (const char* c = field; c != last; ++c) {
        const char* piece = *c == '.' ? point : c;
        const std::size_t pieceLength = *c == '.' ? pointLength : 1;
        if (length + pieceLength >= sizeof copy) {
            return nullptr;
        }
        std::memcpy(copy + length, piece, pieceLength);
        length += pieceLength;
    }
    copy[length] = '\0';
    char* stop = nullptr;
    errno = 0;
    const double value = std::strtod(copy, &stop);
    if (stop == copy || (errno == ERANGE && value == 0.0)) {
        return nullptr;
    }
    /* strtod may stop short of the copy ("1e" reads as 1): the field's
     * text after what it read is left to the caller, which refuses it as
     * it refuses what from_chars leaves. */
    const char* stopField = field;
    for (const char* c = copy; c < stop; ++stopField) {
        c += *stopField == '.' ? pointLength : 1;
    }
    *number = value;
    return stopField;
}

#endif

}  // namespace

int camFormatView(const CamView* view, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    buffer[0] = '\0';
    /* Only a view camParseView takes back is written. */
    if (view == nullptr || !camViewIsSound(*view)) {
        return 0;
    }
    char line[CAM_VIEW_TEXT_SIZE];
    char* const end = line + sizeof line;
    std::memcpy(line, kKeyword, kKeywordLength);
    char* p = line + kKeywordLength;
    *p++ = ' ';
    *p++ = view->projection;
    const double* numbers[kNumbers];
    numbersOf(*view, numbers);
    for (const double* number : numbers) {
        *p++ = ' ';
        /* 17 significant digits bring every double back bit for bit; 24
         * characters at most ("-2.2250738585072014e-308"), so the line
         * always fits in CAM_VIEW_TEXT_SIZE. */
        p = writeNumber(p, end, *number);
    }
    const std::size_t length = static_cast<std::size_t>(p - line);
    if (length >= size) {
        return 0;
    }
    std::memcpy(buffer, line, length);
    buffer[length] = '\0';
    return 1;
}

/* Fields are separated by blanks (spaces or tabs, as many as the writer
 * liked); blanks around the line and one line end ("\n" or "\r\n") after it
 * are allowed, so that a line read with fgets parses. */
int camParseView(const char* text, CamView* view) {
    if (text == nullptr || view == nullptr) {
        return 0;
    }
    const char* const end = text + std::strlen(text);
    const char* p = skipBlanks(text, end);
    if (static_cast<std::size_t>(end - p) < kKeywordLength ||
        std::memcmp(p, kKeyword, kKeywordLength) != 0) {
        return 0;
    }
    p += kKeywordLength;
    CamView parsed;
    const char* field = skipBlanks(p, end);
    if (field == p || field == end || (field + 1 != end && !isBlank(field[1]))) {
        return 0;
    }
    parsed.projection = *field;
    p = field + 1;
    double* numbers[kNumbers];
    numbersOf(parsed, numbers);
    for (double* number : numbers) {
        field = skipBlanks(p, end);
        if (field == p) {
            return 0;
        }
        p = readNumber(field, end, number);
        if (p == nullptr || !std::isfinite(*number)) {
            return 0;
        }
    }
    p = skipBlanks(p, end);
    if (end - p == 2 && p[0] == '\r' && p[1] == '\n') {
        p += 2;
    } else if (end - p == 1 && p[0] == '\n') {
        ++p;
    }
    if (p != end || !camViewIsSound(parsed)) {
        return 0;
    }
    *view = parsed;
    return 1;
}
