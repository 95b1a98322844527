// SPDX-License-Identifier: MIT
/*
 * camera_bench: time per camera command. Drag steps for each of the eleven
 * operations (one press, then motions alternating back and forth), dial and
 * key steps (each followed by its opposite), reset, fit and zoom; the
 * matrices, rays and projected points, the zoom at a pixel and the pointer
 * entry points; the views as values and as text (get, set, interpolate,
 * format, parse); motion by an amount, orbit styles, world up and limits;
 * damping, camUpdate with inertia running, and fingers; bindings, their
 * presets and the pivot.
 * Every so often the view is framed afresh outside the timed region, so that
 * long runs measure a sane camera and not one drifted to extreme values.
 *
 * Each drag, key and dial step runs beside its floor (the same name with
 * "_floor"): the same motion from the same input, written here with the
 * fewest operations on a plain view (the basis where the motion needs it, one
 * rotation built once and applied to eye, center and up, or one translation)
 * and without record lookup or dispatch. Of the rollback rule a floor does
 * the least that gives the same result: it computes the fields the motion
 * changes aside and stores them only when all are finite and the view they
 * make is one the renderer takes (eye and center resolvably apart, up
 * resolvably off the line of sight, after a change of either; near above
 * zero and resolvably below far, after a change of them), with the plain
 * products a view of everyday sizes allows (no floored motion changes the
 * view window, so the rule's window check has no share). After
 * the runs a table gives each step's CPU time over its floor, against the
 * goal of 1.5; the window zoom and pan, which need no basis, have a goal of
 * 40 ns instead.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "camera/internal.h"
#include "vtk_peers.h"

namespace {

int canvasKey = 0;
void* const kCanvas = &canvasKey;

constexpr int kRefreshEvery = 4096;
constexpr int kWidth = 1280;
constexpr int kHeight = 960;

void frameAfresh(char model, char control) {
    camCreate(kCanvas);
    camSetBox(kCanvas, 0, 1, 0, 2, 0, 3);
    camSetViewport(kCanvas, kWidth, kHeight);
    camReset(kCanvas);
    camSetModel(kCanvas, model);
    camSetControl(kCanvas, control);
}

/* ---------------------------------------------------------------------------
 * Floors: a plain view and the fewest operations for each motion.
 */

struct View : CameraView {
    double boxCentre[3];
};

/* The view the camera steps start from: framed afresh, as frameAfresh does. */
View freshView() {
    frameAfresh('s', 'r');
    const Camera& c = *camFind(kCanvas);
    View view;
    static_cast<CameraView&>(view) = camCurrentView(c);
    view.boxCentre[0] = (c.boxXmin + c.boxXmax) * 0.5;
    view.boxCentre[1] = (c.boxYmin + c.boxYmax) * 0.5;
    view.boxCentre[2] = (c.boxZmin + c.boxZmax) * 0.5;
    camDestroy(kCanvas);
    return view;
}

void normalize(double v[3]) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

void cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

/* u right, v true up, w from center toward eye. */
struct Basis {
    double u[3];
    double v[3];
    double w[3];
};

/* w alone, for the motions along or about the line of sight. */
void sightOf(const View& view, Basis& b) {
    for (int i = 0; i < 3; ++i) {
        b.w[i] = view.eye[i] - view.center[i];
    }
    normalize(b.w);
}

Basis basisOf(const View& view) {
    Basis b;
    sightOf(view, b);
    cross(view.up, b.w, b.u);
    normalize(b.u);
    cross(b.w, b.u, b.v);
    return b;
}

/* The rollback rule's share of a floor: a motion's results are computed
 * aside and stored only when every one is finite (x - x is 0 for a finite x
 * and NaN otherwise). The step keeps what it changes and puts it back; this
 * is the least that does the same. */
double zeroIfFinite(const double v[3]) {
    return (v[0] - v[0]) + (v[1] - v[1]) + (v[2] - v[2]);
}

double largest(const double v[3]) {
    return std::max(std::fabs(v[0]), std::max(std::fabs(v[1]), std::fabs(v[2])));
}

/* The rollback rule's share for eye, center and up: the distance between eye
 * and center stands out from the rounding of their positions, and the side
 * vector up x sight from that of up and sight, with 12 bits to spare. */
bool lookIsSound(const double eye[3], const double center[3], const double up[3]) {
    constexpr double kResolvable = 0x1p-40;
    const double sight[3] = {center[0] - eye[0], center[1] - eye[1], center[2] - eye[2]};
    double side[3];
    cross(up, sight, side);
    const double distance = largest(sight);
    return (distance >= std::max(largest(eye), largest(center)) * kResolvable) &
           (largest(side) >= largest(up) * distance * kResolvable);
}

/* Each triple is stored on its own, as the next step loads it: the compiler
 * would otherwise merge the stores of neighbouring triples into pieces that
 * straddle them, which those loads cannot take from the store buffer (a
 * stall of more than the whole translation). A copy through memcpy, as the
 * camera does it, costs the floor a round trip through the stack instead. */
void store(double to[3], const double from[3]) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
    benchmark::ClobberMemory();
}

/* One rotation built once, applied to eye and center about the pivot and to
 * up as a direction. */
void rotate(View& view, const double axis[3], double degrees, const double pivot[3]) {
    double k[3] = {axis[0], axis[1], axis[2]};
    normalize(k);
    const double theta = degrees * 0.01745329252;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double t = 1.0 - c;
    const double r[9] = {
        t * k[0] * k[0] + c,        t * k[0] * k[1] - k[2] * s, t * k[0] * k[2] + k[1] * s,
        t * k[0] * k[1] + k[2] * s, t * k[1] * k[1] + c,        t * k[1] * k[2] - k[0] * s,
        t * k[0] * k[2] - k[1] * s, t * k[1] * k[2] + k[0] * s, t * k[2] * k[2] + c};
    const double p[3] = {pivot[0], pivot[1], pivot[2]};
    double turned[3][3]; /* eye, center, up */
    const double* points[2] = {view.eye, view.center};
    for (int n = 0; n < 2; ++n) {
        const double* point = points[n];
        const double d[3] = {point[0] - p[0], point[1] - p[1], point[2] - p[2]};
        for (int i = 0; i < 3; ++i) {
            turned[n][i] = r[3 * i] * d[0] + r[3 * i + 1] * d[1] + r[3 * i + 2] * d[2] + p[i];
        }
    }
    const double u[3] = {view.up[0], view.up[1], view.up[2]};
    for (int i = 0; i < 3; ++i) {
        turned[2][i] = r[3 * i] * u[0] + r[3 * i + 1] * u[1] + r[3 * i + 2] * u[2];
    }
    if (zeroIfFinite(turned[0]) + zeroIfFinite(turned[1]) + zeroIfFinite(turned[2]) == 0.0 &&
        lookIsSound(turned[0], turned[1], turned[2])) {
        store(view.eye, turned[0]);
        store(view.center, turned[1]);
        store(view.up, turned[2]);
    }
}

/* Eye and center moved by scale times the direction. */
void translate(View& view, const double direction[3], double scale) {
    double eye[3];
    double center[3];
    for (int i = 0; i < 3; ++i) {
        eye[i] = view.eye[i] + scale * direction[i];
        center[i] = view.center[i] + scale * direction[i];
    }
    if (zeroIfFinite(eye) + zeroIfFinite(center) == 0.0 && lookIsSound(eye, center, view.up)) {
        store(view.eye, eye);
        store(view.center, center);
    }
}

double windowWidth(const View& view) {
    return view.winRight - view.winLeft;
}

double windowHeight(const View& view) {
    return view.winTop - view.winBottom;
}

/* The drag position of the floors, as the camera keeps it (y from the bottom). */
struct Pointer {
    int lastX;
    int lastY;
};

using DragFloor = void (*)(View&, const Pointer&, double dx, double dy);

void floorDolly(View& view, const Pointer&, double dx, double) {
    const Basis b = basisOf(view);
    const double step = windowWidth(view) * dx;
    if (step < view.zNear) {
        const double eye[3] = {view.eye[0] - step * b.w[0], view.eye[1] - step * b.w[1],
                               view.eye[2] - step * b.w[2]};
        const double zNear = view.zNear - step;
        const double zFar = view.zFar - step;
        if (zeroIfFinite(eye) + ((zNear - zNear) + (zFar - zFar)) == 0.0 &&
            lookIsSound(eye, view.center, view.up) & (zNear > 0.0) &
                (zFar - zNear >= zFar * 0x1p-40)) {
            store(view.eye, eye);
            view.zNear = zNear;
            view.zFar = zFar;
        }
    }
}

void floorRotate(View& view, double dx, double dy, const double pivot[3]) {
    const Basis b = basisOf(view);
    const double axis[3] = {dx * b.v[0] - dy * b.u[0], dx * b.v[1] - dy * b.u[1],
                            dx * b.v[2] - dy * b.u[2]};
    rotate(view, axis, -180.0 * std::sqrt(dx * dx + dy * dy), pivot);
}

void floorSceneRotate(View& view, const Pointer&, double dx, double dy) {
    const double pivot[3] = {view.center[0], view.center[1], view.center[2]};
    floorRotate(view, dx, dy, pivot);
}

void floorWalkRotate(View& view, const Pointer&, double dx, double dy) {
    const double pivot[3] = {view.eye[0], view.eye[1], view.eye[2]};
    floorRotate(view, dx, dy, pivot);
}

double sweptDegrees(const Pointer& pointer, double dx, double dy) {
    const double cx = kWidth * 0.5;
    const double cy = kHeight * 0.5;
    const double a1 =
        std::atan2(kHeight * dy + pointer.lastY - cy, kWidth * dx + pointer.lastX - cx);
    const double a0 = std::atan2(pointer.lastY - cy, pointer.lastX - cx);
    return (a1 - a0) * 57.29577951308232;
}

void floorSceneTwist(View& view, const Pointer& pointer, double dx, double dy) {
    const Basis b = basisOf(view);
    const double pivot[3] = {view.center[0], view.center[1], view.center[2]};
    rotate(view, b.w, -sweptDegrees(pointer, dx, dy), pivot);
}

void floorWalkTwist(View& view, const Pointer& pointer, double dx, double dy) {
    const Basis b = basisOf(view);
    const double pivot[3] = {view.eye[0], view.eye[1], view.eye[2]};
    rotate(view, b.w, sweptDegrees(pointer, dx, dy), pivot);
}

void floorPan(View& view, double sign, double dx, double dy) {
    const Basis b = basisOf(view);
    const double x = sign * windowWidth(view) * dx;
    const double y = sign * windowHeight(view) * dy;
    const double t[3] = {x * b.u[0] + y * b.v[0], x * b.u[1] + y * b.v[1], x * b.u[2] + y * b.v[2]};
    translate(view, t, 1.0);
}

void floorScenePan(View& view, const Pointer&, double dx, double dy) {
    floorPan(view, -1.0, dx, dy);
}

void floorWalkPan(View& view, const Pointer&, double dx, double dy) {
    floorPan(view, 1.0, dx, dy);
}

void floorSceneAdvance(View& view, const Pointer&, double, double dy) {
    const Basis b = basisOf(view);
    translate(view, b.w, windowHeight(view) * dy);
}

void floorWalkAdvance(View& view, const Pointer&, double, double dy) {
    const Basis b = basisOf(view);
    translate(view, b.w, -windowHeight(view) * dy);
}

/* Where a step's axis comes from and, for a rotation, its pivot. */
enum class Axis { U, V, W, X, Y, Z };
enum class Pivot { Center, Eye, BoxCentre };

struct StepMotion {
    bool rotation;
    Axis axis;
    Pivot pivot;
};

/* One dial or key step of `amount` (degrees, or a fraction of the window's
 * smaller side). */
void floorStep(View& view, const StepMotion& motion, double amount) {
    static const double kWorld[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const bool usesBasis =
        motion.axis == Axis::U || motion.axis == Axis::V || motion.axis == Axis::W;
    Basis b;
    const double* axis;
    if (motion.axis == Axis::W) {
        sightOf(view, b);
        axis = b.w;
    } else if (usesBasis) {
        b = basisOf(view);
        axis = motion.axis == Axis::U ? b.u : b.v;
    } else {
        axis = kWorld[static_cast<int>(motion.axis) - static_cast<int>(Axis::X)];
    }
    if (motion.rotation) {
        const double* source = motion.pivot == Pivot::Center ? view.center
                               : motion.pivot == Pivot::Eye  ? view.eye
                                                             : view.boxCentre;
        const double pivot[3] = {source[0], source[1], source[2]};
        rotate(view, axis, amount, pivot);
    } else {
        translate(view, axis, amount * std::min(windowWidth(view), windowHeight(view)));
    }
}

/* ---------------------------------------------------------------------------
 * Drag steps.
 */

struct DragSetting {
    const char* name;
    char model;
    char control;
    int button;
    const char* status;
    DragFloor floor; /* none for the window zoom and pan: their goal is absolute */
};

/* One row per operation code, in code order. */
const DragSetting kDrags[] = {
    {"zoom_window", 's', 'r', '1', " C", nullptr},
    {"pan_window", 's', 'r', '1', "S ", nullptr},
    {"dolly", 's', 'r', '3', " C", floorDolly},
    {"scene_rotate", 's', 'r', '1', "  ", floorSceneRotate},
    {"scene_twist", 's', 'r', '3', "  ", floorSceneTwist},
    {"scene_pan", 's', 't', '1', "  ", floorScenePan},
    {"scene_advance", 's', 't', '3', "  ", floorSceneAdvance},
    {"walk_rotate", 'w', 'r', '1', "  ", floorWalkRotate},
    {"walk_twist", 'w', 'r', '3', "  ", floorWalkTwist},
    {"walk_pan", 'w', 't', '1', "  ", floorWalkPan},
    {"walk_advance", 'w', 't', '3', "  ", floorWalkAdvance},
};

/* The pointer alternates between the press and 40 right, 30 up of it. */
constexpr int kPressX = 600;
constexpr int kPressY = 500;

void pressAt(const DragSetting& drag) {
    frameAfresh(drag.model, drag.control);
    camMouseButton(kCanvas, drag.button, 1, kPressX, kPressY, drag.status);
}

void dragStep(benchmark::State& state, const DragSetting& drag) {
    pressAt(drag);
    int step = 0;
    for (auto _ : state) {
        const bool away = (step & 1) == 0;
        camMouseMotion(kCanvas, away ? kPressX + 40 : kPressX, away ? kPressY - 30 : kPressY, "");
        if (++step == kRefreshEvery) {
            state.PauseTiming();
            pressAt(drag);
            step = 0;
            state.ResumeTiming();
        }
    }
    camDestroy(kCanvas);
}

void dragFloor(benchmark::State& state, const DragSetting& drag) {
    const View start = freshView();
    View view = start;
    const Pointer press = {kPressX, kHeight - kPressY - 1};
    Pointer pointer = press;
    int step = 0;
    for (auto _ : state) {
        const bool away = (step & 1) == 0;
        const int x = away ? press.lastX + 40 : press.lastX;
        const int y = away ? press.lastY + 30 : press.lastY;
        const double dx = static_cast<double>(x - pointer.lastX) / kWidth;
        const double dy = static_cast<double>(y - pointer.lastY) / kHeight;
        drag.floor(view, pointer, dx, dy);
        pointer = {x, y};
        benchmark::DoNotOptimize(view);
        if (++step == kRefreshEvery) {
            state.PauseTiming();
            view = start;
            pointer = press;
            step = 0;
            state.ResumeTiming();
        }
    }
}

/* The same steps without the entry point (record lookup, dead zone and the
 * guard that rolls back unsound results): drag/<name> over this, per
 * operation, is what camMouseMotion adds. */
void dragOperationOnly(benchmark::State& state, const DragSetting& drag) {
    pressAt(drag);
    Camera* camera = camFind(kCanvas);
    int step = 0;
    for (auto _ : state) {
        const bool away = (step & 1) == 0;
        camApplyOperation(camera, away ? 40.0 / kWidth : -40.0 / kWidth,
                          away ? 30.0 / kHeight : -30.0 / kHeight);
        /* The shared drag moves on as camMouseMotion moves it: plain
         * stores, no read-modify-write. */
        const int sign = away ? 1 : -1;
        dragLastX.store(dragLastX.load(std::memory_order_relaxed) + 40 * sign,
                        std::memory_order_relaxed);
        dragLastY.store(dragLastY.load(std::memory_order_relaxed) + 30 * sign,
                        std::memory_order_relaxed);
        if (++step == kRefreshEvery) {
            state.PauseTiming();
            pressAt(drag);
            camera = camFind(kCanvas);
            step = 0;
            state.ResumeTiming();
        }
    }
    camDestroy(kCanvas);
}

/* ---------------------------------------------------------------------------
 * Key and dial steps.
 */

struct KeyPair {
    const char* name;
    char model;
    char control;
    int key;
    int opposite;
    StepMotion motion; /* of `key`; `opposite` is the same with the amount negated */
    double amount;
};

const KeyPair kKeyPairs[] = {
    {"scene_rotate_up_down", 's', 'r', CAM_K_UP, CAM_K_DOWN, {true, Axis::U, Pivot::Center}, 1},
    {"scene_translate_left_right",
     's',
     't',
     CAM_K_LEFT,
     CAM_K_RIGHT,
     {false, Axis::U, Pivot::Center},
     0.02},
    {"walk_forward_back", 'w', 'r', CAM_K_w, CAM_K_s, {false, Axis::W, Pivot::Center}, -0.02},
    {"walk_turn_left_right", 'w', 't', CAM_K_LEFT, CAM_K_RIGHT, {true, Axis::V, Pivot::Eye}, 1},
    {"object_rotate_up_down", 'o', 'r', CAM_K_UP, CAM_K_DOWN, {true, Axis::Y, Pivot::BoxCentre}, 1},
    {"object_translate_sup_sdown",
     'o',
     't',
     CAM_K_sUP,
     CAM_K_sDOWN,
     {false, Axis::Z, Pivot::Center},
     0.02},
};

void keyStep(benchmark::State& state, const KeyPair& pair) {
    frameAfresh(pair.model, pair.control);
    int step = 0;
    for (auto _ : state) {
        camKey(kCanvas, (step & 1) ? pair.opposite : pair.key);
        if (++step == kRefreshEvery) {
            state.PauseTiming();
            frameAfresh(pair.model, pair.control);
            step = 0;
            state.ResumeTiming();
        }
    }
    camDestroy(kCanvas);
}

void keyFloor(benchmark::State& state, const KeyPair& pair) {
    const View start = freshView();
    View view = start;
    int step = 0;
    for (auto _ : state) {
        floorStep(view, pair.motion, (step & 1) ? -pair.amount : pair.amount);
        benchmark::DoNotOptimize(view);
        if (++step == kRefreshEvery) {
            state.PauseTiming();
            view = start;
            step = 0;
            state.ResumeTiming();
        }
    }
}

/* The dial steps cycle through the axes x, y and z, each step followed by
 * its opposite. */
struct DialMode {
    const char* name;
    char model;
    char control;
    StepMotion motions[3]; /* for x, y and z */
    double amount;
};

const DialMode kDialModes[] = {
    {"scene_rotate",
     's',
     'r',
     {{true, Axis::V, Pivot::Center},
      {true, Axis::U, Pivot::Center},
      {true, Axis::W, Pivot::Center}},
     1},
    {"scene_translate",
     's',
     't',
     {{false, Axis::U, Pivot::Center},
      {false, Axis::V, Pivot::Center},
      {false, Axis::W, Pivot::Center}},
     0.02},
    {"walk_rotate",
     'w',
     'r',
     {{true, Axis::V, Pivot::Eye}, {true, Axis::U, Pivot::Eye}, {true, Axis::W, Pivot::Eye}},
     1},
    {"walk_translate",
     'w',
     't',
     {{false, Axis::U, Pivot::Center},
      {false, Axis::V, Pivot::Center},
      {false, Axis::W, Pivot::Center}},
     0.02},
    {"object_rotate",
     'o',
     'r',
     {{true, Axis::X, Pivot::BoxCentre},
      {true, Axis::Y, Pivot::BoxCentre},
      {true, Axis::Z, Pivot::BoxCentre}},
     1},
    {"object_translate",
     'o',
     't',
     {{false, Axis::X, Pivot::Center},
      {false, Axis::Y, Pivot::Center},
      {false, Axis::Z, Pivot::Center}},
     0.02},
};

void dialStep(benchmark::State& state, const DialMode& mode) {
    frameAfresh(mode.model, mode.control);
    int step = 0;
    for (auto _ : state) {
        camIncrement(kCanvas, "xyz"[(step >> 1) % 3], (step & 1) ? '-' : '+');
        if (++step == kRefreshEvery * 3) {
            state.PauseTiming();
            frameAfresh(mode.model, mode.control);
            step = 0;
            state.ResumeTiming();
        }
    }
    camDestroy(kCanvas);
}

void dialFloor(benchmark::State& state, const DialMode& mode) {
    const View start = freshView();
    View view = start;
    int step = 0;
    for (auto _ : state) {
        floorStep(view, mode.motions[(step >> 1) % 3], (step & 1) ? -mode.amount : mode.amount);
        benchmark::DoNotOptimize(view);
        if (++step == kRefreshEvery * 3) {
            state.PauseTiming();
            view = start;
            step = 0;
            state.ResumeTiming();
        }
    }
}

/* ---------------------------------------------------------------------------
 * Commands without floor.
 */

void BM_ModeKey(benchmark::State& state) {
    frameAfresh('s', 'r');
    int step = 0;
    for (auto _ : state) {
        camKey(kCanvas, (step++ & 1) ? CAM_K_S : CAM_K_W);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_ModeKey);

void BM_Reset(benchmark::State& state) {
    frameAfresh('s', 'r');
    camSetProjection(kCanvas, state.range(0) ? 'p' : 'o');
    state.SetLabel(state.range(0) ? "perspective" : "orthographic");
    for (auto _ : state) {
        camReset(kCanvas);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_Reset)->Arg(0)->Arg(1);

void BM_Fit(benchmark::State& state) {
    frameAfresh('s', 'r');
    camSetProjection(kCanvas, state.range(0) ? 'p' : 'o');
    state.SetLabel(state.range(0) ? "perspective" : "orthographic");
    camIncrement(kCanvas, 'x', '+');
    for (auto _ : state) {
        camFit(kCanvas);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_Fit)->Arg(0)->Arg(1);

void BM_ZoomStep(benchmark::State& state) {
    frameAfresh('s', 'r');
    int step = 0;
    for (auto _ : state) {
        camZoomStep(kCanvas, step++ & 1);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_ZoomStep);

/* The getters for renderers: the projection by clip convention and
 * projection, rays and projected points by projection. */
const char* projectionLabel(std::int64_t perspective) {
    return perspective ? "perspective" : "orthographic";
}

void BM_ViewMatrix(benchmark::State& state) {
    frameAfresh('s', 'r');
    camIncrement(kCanvas, 'x', '+');
    double m[16];
    for (auto _ : state) {
        camGetViewMatrix(kCanvas, m);
        benchmark::DoNotOptimize(m);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_ViewMatrix);

void BM_ViewMatrixf(benchmark::State& state) {
    frameAfresh('s', 'r');
    camIncrement(kCanvas, 'x', '+');
    float m[16];
    for (auto _ : state) {
        camGetViewMatrixf(kCanvas, m);
        benchmark::DoNotOptimize(m);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_ViewMatrixf);

template <typename Real, int (*get)(void*, int, Real*)>
void projectionMatrix(benchmark::State& state) {
    frameAfresh('s', 'r');
    camSetProjection(kCanvas, state.range(1) ? 'p' : 'o');
    const char* clips[] = {"-1..1", "0..1", "reversed", "reversed, infinite"};
    state.SetLabel(std::string(clips[state.range(0)]) + ", " + projectionLabel(state.range(1)));
    Real m[16];
    for (auto _ : state) {
        benchmark::DoNotOptimize(get(kCanvas, static_cast<int>(state.range(0)), m));
        benchmark::DoNotOptimize(m);
    }
    camDestroy(kCanvas);
}

void BM_ProjectionMatrix(benchmark::State& state) {
    projectionMatrix<double, camGetProjectionMatrix>(state);
}
BENCHMARK(BM_ProjectionMatrix)->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

void BM_ProjectionMatrixf(benchmark::State& state) {
    projectionMatrix<float, camGetProjectionMatrixf>(state);
}
BENCHMARK(BM_ProjectionMatrixf)->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

void BM_GetRay(benchmark::State& state) {
    frameAfresh('s', 'r');
    camSetProjection(kCanvas, state.range(0) ? 'p' : 'o');
    state.SetLabel(projectionLabel(state.range(0)));
    double origin[3];
    double direction[3];
    int step = 0;
    for (auto _ : state) {
        camGetRay(kCanvas, step & 1023, step & 511, origin, direction);
        benchmark::DoNotOptimize(origin);
        benchmark::DoNotOptimize(direction);
        ++step;
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_GetRay)->Arg(0)->Arg(1);

void BM_Project(benchmark::State& state) {
    frameAfresh('s', 'r');
    camSetProjection(kCanvas, state.range(0) ? 'p' : 'o');
    state.SetLabel(projectionLabel(state.range(0)));
    const double corner[3] = {1.0, 2.0, 3.0};
    double x;
    double y;
    double depth;
    for (auto _ : state) {
        benchmark::DoNotOptimize(camProject(kCanvas, corner, &x, &y, &depth));
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(depth);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_Project)->Arg(0)->Arg(1);

void BM_ZoomAt(benchmark::State& state) {
    frameAfresh('s', 'r');
    int step = 0;
    for (auto _ : state) {
        camZoomAt(kCanvas, 200, 700, step++ & 1);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_ZoomAt);

/* A press and a release cost no geometry: measured as pairs, each call is
 * half the time. The motion is one drag step, as drag/scene_rotate. */
void BM_PointerDownThenUp(benchmark::State& state) {
    frameAfresh('s', 'r');
    for (auto _ : state) {
        camPointerDown(kCanvas, CAM_BUTTON_LEFT, kPressX, kPressY, CAM_MOD_SHIFT);
        camPointerUp(kCanvas, CAM_BUTTON_LEFT, kPressX, kPressY, CAM_MOD_SHIFT);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_PointerDownThenUp);

/* Pointer motions back and forth after `press`, which frames afresh and
 * presses, and does so again every so often. */
template <typename Press>
void moveBackAndForth(benchmark::State& state, Press press, int mods) {
    press();
    int step = 0;
    for (auto _ : state) {
        const bool away = (step & 1) == 0;
        camPointerMove(kCanvas, away ? kPressX + 40 : kPressX, away ? kPressY - 30 : kPressY, mods);
        if (++step == kRefreshEvery) {
            state.PauseTiming();
            press();
            step = 0;
            state.ResumeTiming();
        }
    }
    camDestroy(kCanvas);
}

void BM_PointerMove(benchmark::State& state) {
    moveBackAndForth(
        state,
        [] {
            frameAfresh('s', 'r');
            camPointerDown(kCanvas, CAM_BUTTON_LEFT, kPressX, kPressY, 0);
        },
        0);
}
BENCHMARK(BM_PointerMove);

/* ---------------------------------------------------------------------------
 * Events: the motion state, and a pointer motion heard by a listener (with
 * none, the motion is BM_PointerMove above).
 */

void BM_GetMotion(benchmark::State& state) {
    frameAfresh('s', 'r');
    camPointerDown(kCanvas, CAM_BUTTON_LEFT, kPressX, kPressY, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(camGetMotion(kCanvas));
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_GetMotion);

void heardEvent(void*, int event, void* user) {
    *static_cast<int*>(user) += event;
}

void BM_PointerMoveHeard(benchmark::State& state) {
    int heard = 0;
    moveBackAndForth(
        state,
        [&heard] {
            frameAfresh('s', 'r');
            camSetListener(kCanvas, heardEvent, &heard);
            camPointerDown(kCanvas, CAM_BUTTON_LEFT, kPressX, kPressY, 0);
        },
        0);
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_PointerMoveHeard);

/* ---------------------------------------------------------------------------
 * The lens, framing from any side and the resize policy. The setters
 * alternate between two values, so that every call acts.
 */

void BM_GetFieldOfView(benchmark::State& state) {
    frameAfresh('s', 'r');
    double fovy;
    for (auto _ : state) {
        camGetFieldOfView(kCanvas, &fovy);
        benchmark::DoNotOptimize(fovy);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_GetFieldOfView);

void BM_SetFieldOfView(benchmark::State& state) {
    frameAfresh('s', 'r');
    int step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(camSetFieldOfView(kCanvas, (step++ & 1) ? 30.0 : 60.0));
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_SetFieldOfView);

void BM_SetClipRange(benchmark::State& state) {
    frameAfresh('s', 'r');
    camSetProjection(kCanvas, state.range(0) ? 'p' : 'o');
    state.SetLabel(projectionLabel(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        const bool near = (step++ & 1) != 0;
        benchmark::DoNotOptimize(camSetClipRange(kCanvas, near ? 0.5 : 2.0, near ? 50.0 : 20.0));
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_SetClipRange)->Arg(0)->Arg(1);

void BM_FitClipRange(benchmark::State& state) {
    frameAfresh('s', 'r');
    camSetProjection(kCanvas, state.range(0) ? 'p' : 'o');
    state.SetLabel(projectionLabel(state.range(0)));
    camIncrement(kCanvas, 'x', '+');
    for (auto _ : state) {
        benchmark::DoNotOptimize(camFitClipRange(kCanvas));
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_FitClipRange)->Arg(0)->Arg(1);

void BM_SwitchProjection(benchmark::State& state) {
    frameAfresh('s', 'r');
    int step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(camSwitchProjection(kCanvas, (step++ & 1) ? 'p' : 'o'));
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_SwitchProjection);

void BM_ResetFrom(benchmark::State& state) {
    frameAfresh('s', 'r');
    const double directions[2][3] = {{-1.0, -1.0, -1.0}, {0.3, -2.0, 5.0}};
    const double up[3] = {0.0, 1.0, 0.0};
    int step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(camResetFrom(kCanvas, directions[step++ & 1], up));
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_ResetFrom);

void BM_ResizePolicy(benchmark::State& state) {
    frameAfresh('s', 'r');
    int step = 0;
    int policy;
    for (auto _ : state) {
        benchmark::DoNotOptimize(camSetResizePolicy(kCanvas, step++ & 1));
        camGetResizePolicy(kCanvas, &policy);
        benchmark::DoNotOptimize(policy);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_ResizePolicy);

/* camSetViewport between two shapes, widening (which grows the window
 * until it is refreshed) or keeping the height. */
void BM_Viewport(benchmark::State& state) {
    frameAfresh('s', 'r');
    camSetResizePolicy(kCanvas, static_cast<int>(state.range(0)));
    state.SetLabel(state.range(0) == CAM_RESIZE_KEEP_HEIGHT ? "keep height" : "widen");
    int step = 0;
    for (auto _ : state) {
        const bool wide = (step & 1) != 0;
        camSetViewport(kCanvas, wide ? 1600 : 900, wide ? 900 : 1600);
        if (++step == kRefreshEvery) {
            state.PauseTiming();
            frameAfresh('s', 'r');
            camSetResizePolicy(kCanvas, static_cast<int>(state.range(0)));
            step = 0;
            state.ResumeTiming();
        }
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_Viewport)->Arg(CAM_RESIZE_WIDEN)->Arg(CAM_RESIZE_KEEP_HEIGHT);

/* ---------------------------------------------------------------------------
 * Views as values and as text.
 */

/* Two views of the scene: the reset one, and one turned, moved and zoomed
 * from it. */
void twoViews(CamView* a, CamView* b) {
    frameAfresh('s', 'r');
    camGetView(kCanvas, a);
    camMouseButton(kCanvas, '1', 1, kPressX, kPressY, "  ");
    camMouseMotion(kCanvas, kPressX + 200, kPressY - 90, "");
    camZoomIn(kCanvas);
    camKey(kCanvas, CAM_K_T);
    camKey(kCanvas, CAM_K_LEFT);
    camGetView(kCanvas, b);
}

void BM_GetView(benchmark::State& state) {
    frameAfresh('s', 'r');
    CamView view;
    for (auto _ : state) {
        camGetView(kCanvas, &view);
        benchmark::DoNotOptimize(view);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_GetView);

void BM_SetView(benchmark::State& state) {
    CamView views[2];
    twoViews(&views[0], &views[1]);
    int step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(camSetView(kCanvas, &views[step++ & 1]));
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_SetView);

void BM_InterpolateView(benchmark::State& state) {
    CamView a;
    CamView b;
    twoViews(&a, &b);
    camDestroy(kCanvas);
    CamView out;
    double t = 0.0;
    for (auto _ : state) {
        t = t >= 0.99 ? 0.01 : t + 0.01;
        benchmark::DoNotOptimize(camInterpolateView(&a, &b, t, &out));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_InterpolateView);

void BM_FormatView(benchmark::State& state) {
    CamView a;
    CamView b;
    twoViews(&a, &b);
    camDestroy(kCanvas);
    char line[CAM_VIEW_TEXT_SIZE];
    for (auto _ : state) {
        benchmark::DoNotOptimize(camFormatView(&b, line, sizeof line));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FormatView);

void BM_ParseView(benchmark::State& state) {
    CamView a;
    CamView b;
    twoViews(&a, &b);
    camDestroy(kCanvas);
    char line[CAM_VIEW_TEXT_SIZE];
    camFormatView(&b, line, sizeof line);
    CamView view;
    for (auto _ : state) {
        benchmark::DoNotOptimize(camParseView(line, &view));
        benchmark::DoNotOptimize(view);
    }
}
BENCHMARK(BM_ParseView);

/* ---------------------------------------------------------------------------
 * Motion by an amount, orbit styles, world up and limits. Each motion
 * alternates with its opposite, so the view stays where it started.
 */

const char* styleLabel(std::int64_t turntable) {
    return turntable ? "turntable" : "trackball";
}

void BM_OrbitBy(benchmark::State& state) {
    frameAfresh('s', 'r');
    camSetOrbitStyle(kCanvas, static_cast<int>(state.range(0)));
    state.SetLabel(styleLabel(state.range(0)));
    double sign = 1.0;
    for (auto _ : state) {
        camOrbitBy(kCanvas, 3.0 * sign, 2.0 * sign);
        sign = -sign;
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_OrbitBy)->Arg(CAM_ORBIT_TRACKBALL)->Arg(CAM_ORBIT_TURNTABLE);

void BM_PanBy(benchmark::State& state) {
    frameAfresh('s', 'r');
    double sign = 1.0;
    for (auto _ : state) {
        camPanBy(kCanvas, 12.0 * sign, -7.0 * sign);
        sign = -sign;
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_PanBy);

void BM_DollyBy(benchmark::State& state) {
    frameAfresh('s', 'r');
    int step = 0;
    for (auto _ : state) {
        camDollyBy(kCanvas, (step++ & 1) ? 1.0 / 1.1 : 1.1);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_DollyBy);

void BM_DollyAt(benchmark::State& state) {
    frameAfresh('s', 'r');
    int step = 0;
    for (auto _ : state) {
        camDollyAt(kCanvas, 200.5, 700.5, (step++ & 1) ? 1.0 / 1.1 : 1.1);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_DollyAt);

void BM_TwistBy(benchmark::State& state) {
    frameAfresh('s', 'r');
    double sign = 1.0;
    for (auto _ : state) {
        camTwistBy(kCanvas, 5.0 * sign);
        sign = -sign;
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_TwistBy);

/* A rotate drag step in turntable style, as drag/scene_rotate is in
 * trackball style. */
void BM_TurntableDragStep(benchmark::State& state) {
    frameAfresh('s', 'r');
    camSetOrbitStyle(kCanvas, CAM_ORBIT_TURNTABLE);
    camPointerDown(kCanvas, CAM_BUTTON_LEFT, kPressX, kPressY, 0);
    int step = 0;
    for (auto _ : state) {
        const bool away = (step++ & 1) == 0;
        camPointerMove(kCanvas, away ? kPressX + 40 : kPressX, away ? kPressY - 30 : kPressY, 0);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_TurntableDragStep);

/* The zoom step with field-of-view limits that it never reaches, beside
 * BM_ZoomStep without: what checking the limits costs. */
void BM_ZoomStepWithinLimits(benchmark::State& state) {
    frameAfresh('s', 'r');
    const CamLimits limits = {0.0, 1e300, -89.9, 89.9, 1.0, 179.0};
    camSetLimits(kCanvas, &limits);
    int step = 0;
    for (auto _ : state) {
        camZoomStep(kCanvas, step++ & 1);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_ZoomStepWithinLimits);

/* The settings, each set and read back: measured as pairs. */
void BM_SetAndGetOrbitStyle(benchmark::State& state) {
    frameAfresh('s', 'r');
    int style = 0;
    for (auto _ : state) {
        camSetOrbitStyle(kCanvas, style ^ 1);
        camGetOrbitStyle(kCanvas, &style);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_SetAndGetOrbitStyle);

void BM_SetAndGetWorldUp(benchmark::State& state) {
    frameAfresh('s', 'r');
    double up[3] = {0.0, 2.0, 1.0};
    for (auto _ : state) {
        camSetWorldUp(kCanvas, up);
        camGetWorldUp(kCanvas, up);
        benchmark::DoNotOptimize(up);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_SetAndGetWorldUp);

void BM_SetAndGetLimits(benchmark::State& state) {
    frameAfresh('s', 'r');
    CamLimits limits = {1.0, 100.0, -45.0, 45.0, 10.0, 120.0};
    for (auto _ : state) {
        camSetLimits(kCanvas, &limits);
        camGetLimits(kCanvas, &limits);
        benchmark::DoNotOptimize(limits);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_SetAndGetLimits);

void BM_SetAndGetHeightLimits(benchmark::State& state) {
    frameAfresh('s', 'r');
    double heights[2] = {0.5, 20.0};
    for (auto _ : state) {
        camSetHeightLimits(kCanvas, heights[0], heights[1]);
        camGetHeightLimits(kCanvas, &heights[0], &heights[1]);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_SetAndGetHeightLimits);

/* ---------------------------------------------------------------------------
 * Damping and fingers.
 */

/* Setting the half-life and reading it back, as pairs: each call is half. */
void BM_SetDampingThenGet(benchmark::State& state) {
    frameAfresh('s', 'r');
    double halfLife = 0.25;
    for (auto _ : state) {
        camSetDamping(kCanvas, halfLife);
        camGetDamping(kCanvas, &halfLife);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_SetDampingThenGet);

/* One camUpdate of a frame at 144 Hz with inertia running: a rotate drag's
 * coast (0), a two-finger pan and twist's (1), a smoothed dolly (2); with a
 * half-life so long that the motion lasts the whole run. And at rest (3):
 * what a renderer pays to learn that nothing moves. */
void BM_Update(benchmark::State& state) {
    frameAfresh('s', 'r');
    camSetDamping(kCanvas, state.range(0) == 3 ? 0.25 : 1e6);
    if (state.range(0) == 0) {
        camPointerDown(kCanvas, CAM_BUTTON_LEFT, kPressX, kPressY, 0);
        camPointerMove(kCanvas, kPressX + 40, kPressY - 30, 0);
        camPointerUp(kCanvas, CAM_BUTTON_LEFT, kPressX + 40, kPressY - 30, 0);
    } else if (state.range(0) == 1) {
        camTouchDown(kCanvas, 1, 400, 400);
        camTouchDown(kCanvas, 2, 600, 400);
        camTouchMove(kCanvas, 2, 640, 440);
        camTouchUp(kCanvas, 1, 0, 0);
        camTouchUp(kCanvas, 2, 0, 0);
    } else if (state.range(0) == 2) {
        camDollyAt(kCanvas, 300.5, 200.5, 0.01);
    }
    camUpdate(kCanvas, 1.0 / 144);
    for (auto _ : state) {
        benchmark::DoNotOptimize(camUpdate(kCanvas, 1.0 / 144));
    }
    if (state.range(0) != 3 && camUpdate(kCanvas, 1.0 / 144) == 0) {
        state.SkipWithError("the motion came to rest during the run");
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_Update)->DenseRange(0, 3);

/* A finger down and up, as pairs: each call is half the time. */
void BM_TouchDownThenUp(benchmark::State& state) {
    frameAfresh('s', 'r');
    for (auto _ : state) {
        camTouchDown(kCanvas, 1, kPressX + 0.5, kPressY + 0.5);
        camTouchUp(kCanvas, 1, kPressX + 0.5, kPressY + 0.5);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_TouchDownThenUp);

/* A finger moving back and forth: one finger's drag step (0), as
 * BM_PointerMove; with a second finger down, a pan, pinch and twist (1). */
void BM_TouchMove(benchmark::State& state) {
    const bool two = state.range(0) == 1;
    auto press = [two] {
        frameAfresh('s', 'r');
        camTouchDown(kCanvas, 1, kPressX + 0.5, kPressY + 0.5);
        if (two) {
            camTouchDown(kCanvas, 2, kPressX + 200.5, kPressY + 100.5);
        }
    };
    press();
    int step = 0;
    for (auto _ : state) {
        const bool away = (step & 1) == 0;
        camTouchMove(kCanvas, 1, away ? kPressX + 40.5 : kPressX + 0.5,
                     away ? kPressY - 29.5 : kPressY + 0.5);
        if (++step == kRefreshEvery) {
            state.PauseTiming();
            press();
            step = 0;
            state.ResumeTiming();
        }
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_TouchMove)->Arg(0)->Arg(1);

/* ---------------------------------------------------------------------------
 * Bindings and the pivot. A drag step of each preset's left-button or
 * middle-button orbit, pan and dolly, back and forth as BM_PointerMove;
 * the wheel under the classic preset (a notch in, a notch out: each a
 * camZoomAt) and under OrbitControls' dolly toward the pointer; a preset
 * put in place and the table read back; the pivot set, and set at a pixel.
 */

struct BoundDrag {
    int preset;
    int button;
    int mods;
};

/* Arg: 0 OrbitControls' orbit, 1 its pan, 2 its dolly, 3 VTK's twist. */
constexpr BoundDrag kBoundDrags[] = {
    {CAM_BINDINGS_ORBIT, CAM_BUTTON_LEFT, 0},
    {CAM_BINDINGS_ORBIT, CAM_BUTTON_RIGHT, 0},
    {CAM_BINDINGS_ORBIT, CAM_BUTTON_MIDDLE, 0},
    {CAM_BINDINGS_VTK, CAM_BUTTON_LEFT, CAM_MOD_CTRL},
};

void BM_BoundDragStep(benchmark::State& state) {
    const BoundDrag& drag = kBoundDrags[state.range(0)];
    moveBackAndForth(
        state,
        [&drag] {
            frameAfresh('s', 'r');
            camUseBindings(kCanvas, drag.preset);
            camPointerDown(kCanvas, drag.button, kPressX, kPressY, drag.mods);
        },
        drag.mods);
}
BENCHMARK(BM_BoundDragStep)->DenseRange(0, 3);

/* Arg: the preset (0 classic, 1 OrbitControls). */
void BM_Wheel(benchmark::State& state) {
    frameAfresh('s', 'r');
    camUseBindings(kCanvas, static_cast<int>(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        camWheel(kCanvas, 200.5, 700.5, (step++ & 1) ? 1.0 : -1.0, 0);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_Wheel)->Arg(CAM_BINDINGS_CLASSIC)->Arg(CAM_BINDINGS_ORBIT);

void BM_UseBindingsThenGet(benchmark::State& state) {
    frameAfresh('s', 'r');
    CamBinding table[CAM_BINDINGS_CAPACITY];
    int step = 0;
    for (auto _ : state) {
        camUseBindings(kCanvas, (step++ & 1) ? CAM_BINDINGS_VTK : CAM_BINDINGS_ORBIT);
        benchmark::DoNotOptimize(camGetBindings(kCanvas, table, CAM_BINDINGS_CAPACITY));
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_UseBindingsThenGet);

void BM_SetPivot(benchmark::State& state) {
    frameAfresh('s', 'r');
    const double points[2][3] = {{0.25, 1.5, 2.0}, {0.75, 0.5, 1.0}};
    int step = 0;
    for (auto _ : state) {
        camSetPivot(kCanvas, points[step++ & 1]);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_SetPivot);

void BM_SetPivotAt(benchmark::State& state) {
    frameAfresh('s', 'r');
    int step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(camSetPivotAt(kCanvas, 640.5, (step++ & 1) ? 300.5 : 500.5, 0.4));
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_SetPivotAt);

/* The rotate drag step of BM_PointerMove, about a pivot off the center. */
void BM_PointerMoveAboutPivot(benchmark::State& state) {
    const double pivot[3] = {0.25, 1.5, 2.0};
    moveBackAndForth(
        state,
        [&pivot] {
            frameAfresh('s', 'r');
            camSetPivot(kCanvas, pivot);
            camPointerDown(kCanvas, CAM_BUTTON_LEFT, kPressX, kPressY, 0);
        },
        0);
}
BENCHMARK(BM_PointerMoveAboutPivot);

/* ---------------------------------------------------------------------------
 * Registration and the table of ratios.
 */

constexpr double kFloorRatioGoal = 1.5;
constexpr double kWindowStepGoalNs = 40.0;
const char* const kFloorSuffix = "_floor";
/* The VTK peer of a step is named as the step after this. */
const std::string kPeerPrefix = "vtk/";

/* Prints as the console reporter does and keeps each run's CPU time in
 * nanoseconds (the median when repetitions give one). */
class RatioReporter : public benchmark::ConsoleReporter {
public:
    /* Colours only on a terminal, so that a saved run reads cleanly. */
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") {
                    medians_[name] = nanoseconds(run);
                }
            } else {
                times_[name].push_back(nanoseconds(run));
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-38s %10s %10s %7s %s\n", "step", "CPU ns", "floor ns", "ratio", "goal");
        std::set<std::string> names;
        for (const auto& entry : times_) {
            names.insert(entry.first);
        }
        for (const auto& entry : medians_) {
            names.insert(entry.first);
        }
        for (const std::string& name : names) {
            const double time = cpuNs(name);
            const double floorTime = cpuNs(name + kFloorSuffix);
            if (floorTime > 0.0) {
                const double ratio = time / floorTime;
                std::printf("%-38s %10.1f %10.1f %7.2f <= %.1f %s\n", name.c_str(), time, floorTime,
                            ratio, kFloorRatioGoal, ratio <= kFloorRatioGoal ? "met" : "MISSED");
            } else if (name == "drag/zoom_window" || name == "drag/pan_window") {
                std::printf("%-38s %10.1f %10s %7s <= %.0f ns %s\n", name.c_str(), time, "", "",
                            kWindowStepGoalNs, time <= kWindowStepGoalNs ? "met" : "MISSED");
            }
        }
        std::printf("\n%-38s %10s %10s %7s %s\n", "step", "CPU ns", "VTK ns", "ratio", "goal");
        if (!vtkPeersBuilt()) {
            std::printf(
                "VTK's vtkCamera not measured: this build found no VTK (Debian "
                "libvtk9-dev; scripts/install-deps.sh --bench)\n");
        }
        for (const std::string& name : names) {
            const double time = cpuNs(name);
            const double peerTime = cpuNs(kPeerPrefix + name);
            if (peerTime > 0.0 && name.compare(0, kPeerPrefix.size(), kPeerPrefix) != 0) {
                const double ratio = time / peerTime;
                std::printf("%-38s %10.1f %10.1f %7.2f <= 1 %s\n", name.c_str(), time, peerTime,
                            ratio, ratio <= 1.0 ? "met" : "MISSED");
            }
        }
    }

private:
    static double nanoseconds(const Run& run) {
        return run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    double cpuNs(const std::string& name) const {
        const auto median = medians_.find(name);
        if (median != medians_.end()) {
            return median->second;
        }
        const auto found = times_.find(name);
        if (found == times_.end() || found->second.empty()) {
            return 0.0;
        }
        std::vector<double> sorted = found->second;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }

    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> medians_;
};

/* camReset of the box in either projection, beside VTK's reset. */
void resetStep(benchmark::State& state, bool perspective) {
    frameAfresh('s', 'r');
    camSetProjection(kCanvas, perspective ? 'p' : 'o');
    for (auto _ : state) {
        camReset(kCanvas);
    }
    camDestroy(kCanvas);
}

/* What the VTK peers start from: the camera's steps' fresh view. */
PeerStart peerStart() {
    PeerStart start{freshView(), kWidth, kHeight, {0, 1, 0, 2, 0, 3}};
    return start;
}

/* Each step, then its floor, then VTK's doing the same, one after the
 * other, so that a load on the machine falls on all three alike. */
void registerSteps() {
    const PeerStart start = peerStart();
    for (const DragSetting& drag : kDrags) {
        const std::string name = std::string("drag/") + drag.name;
        benchmark::RegisterBenchmark(name.c_str(), dragStep, drag);
        if (drag.floor != nullptr) {
            benchmark::RegisterBenchmark((name + kFloorSuffix).c_str(), dragFloor, drag);
        }
        registerVtkDrag(drag.name, start);
    }
    for (const bool perspective : {true, false}) {
        const char* name = perspective ? "reset/perspective" : "reset/orthographic";
        benchmark::RegisterBenchmark(name, resetStep, perspective);
        registerVtkReset(name, start, perspective);
    }
    for (const DragSetting& drag : kDrags) {
        benchmark::RegisterBenchmark((std::string("drag_operation_only/") + drag.name).c_str(),
                                     dragOperationOnly, drag);
    }
    for (const KeyPair& pair : kKeyPairs) {
        const std::string name = std::string("key/") + pair.name;
        benchmark::RegisterBenchmark(name.c_str(), keyStep, pair);
        benchmark::RegisterBenchmark((name + kFloorSuffix).c_str(), keyFloor, pair);
    }
    for (const DialMode& mode : kDialModes) {
        const std::string name = std::string("dial/") + mode.name;
        benchmark::RegisterBenchmark(name.c_str(), dialStep, mode);
        benchmark::RegisterBenchmark((name + kFloorSuffix).c_str(), dialFloor, mode);
        registerVtkDial(mode.name, start, mode.amount);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    registerSteps();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
