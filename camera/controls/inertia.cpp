// SPDX-License-Identifier: MIT
/*
 * inertia.cpp: damping. A pointer or touch gesture that rotates, pans or
 * twists goes on after its release at the speed it had, slowing by half
 * every half-life; the dolly and the wheel zoom spread their change over
 * time in the same way. camUpdate advances both.
 *
 * The law. An amount still to go, R, is carried out at the rate that
 * halves every half-life h: over dt seconds the share 1 - 2^(-dt/h) of R,
 * whatever dt is. The share of each update is taken from what remains, so
 * after any run of updates adding up to t, R 2^(-t/h) remains: the frame
 * rate changes nothing but rounding. A coast at speed v has R = v h / ln 2
 * to go (the integral of v 2^(-t/h)); once what remains is below what a
 * pixel can show, it is carried out whole and the motion is at rest, so
 * that the motion ends where it would have ended at any frame rate.
 *
 * The speed. Events carry no time: the caller's camUpdate calls do. The
 * motion since the last camUpdate, over its dt, is the gesture's rate for
 * that interval, and the speed follows those rates through a filter with a
 * time constant of kSpeedTime. Since the rate is taken as constant over each
 * interval, the filter's answer for a steady drag is the same at any frame
 * rate. A release is folded in by the next camUpdate, whose interval still
 * counts as part of the gesture: a pointer held still before its release
 * leaves no speed to carry, even when the caller drew nothing while it was
 * held.
 *
 * Relies on the drag steps of mouse.cpp, the motions on the record of
 * motion_by.cpp and orbit_style.cpp and the window zoom of framing.cpp for
 * every change of the view, each under the rollback rule and the limits.
 * The state lives in the record (CamInertia). Allocates nothing.
 */
#include <cmath>
#include <cstddef>

#include "camera/internal.h"

namespace {

constexpr double kLn2 = 0.6931471805599453;

/* The time constant of the speed filter, in seconds: a speed is the
 * gesture's rate over about the last few frames. */
constexpr double kSpeedTime = 0.04;

/* What remains is below what a pixel can show: a hundredth of a pixel on a
 * canvas of a thousand for drag steps (fractions of the canvas) and for
 * logarithmic factors at the canvas's edge, about as much for a twist in
 * degrees, and for a translation against the eye's distance to the
 * center. */
constexpr double kRestFraction = 1e-5;
constexpr double kRestDegrees = 1e-3;

/* The share of an amount still to go that dt seconds carry out. */
double decayShare(double dt, double halfLife) {
    return -std::expm1(-(dt / halfLife) * kLn2);
}

double finiteOrZero(double x) {
    return std::isfinite(x) ? x : 0.0;
}

bool below(double amount, double rest) {
    return std::fabs(amount) < rest;
}

/* Whether a step changed the view: one the rollback rule dropped, or one a
 * limit holds, ends its motion. */
bool sameView(const CamView& a, const Camera& b) {
    return std::memcmp(a.eye, b.eye, sizeof a.eye) == 0 &&
           std::memcmp(a.center, b.center, sizeof a.center) == 0 &&
           std::memcmp(a.up, b.up, sizeof a.up) == 0 && a.winLeft == b.winLeft &&
           a.winRight == b.winRight && a.winBottom == b.winBottom && a.winTop == b.winTop &&
           a.zNear == b.zNear && a.zFar == b.zFar;
}

/* The gesture's rate over the last dt seconds, into the filtered speed. */
void foldInterval(CamInertia& inertia, double dt) {
    const double keep = std::exp(-dt / kSpeedTime);
    for (int i = 0; i < 3; ++i) {
        const double rate = inertia.moved[i] / dt;
        inertia.speed[i] = finiteOrZero(rate + (inertia.speed[i] - rate) * keep);
        inertia.moved[i] = 0.0;
    }
}

/* The world translation a pan by (dx, dy) pixels makes now, worked out
 * by the pan itself on a copy of the record. */
bool panShift(const Camera& camera, double dx, double dy, double shift[3]) {
    Camera probe = camera;
    if (!camPanRecord(&probe, dx, dy)) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        shift[i] = probe.center[i] - camera.center[i];
    }
    return std::isfinite(shift[0]) && std::isfinite(shift[1]) && std::isfinite(shift[2]);
}

/* The released gesture's speed becomes the amounts its coast carries out. */
void startCoast(Camera* camera) {
    CamInertia& inertia = camera->inertia;
    const double span = inertia.halfLife / kLn2;
    const double go[3] = {finiteOrZero(inertia.speed[0] * span),
                          finiteOrZero(inertia.speed[1] * span),
                          finiteOrZero(inertia.speed[2] * span)};
    if (inertia.gesture == CAM_GESTURE_DRAG) {
        inertia.drag[0] = go[0];
        inertia.drag[1] = go[1];
    } else if (inertia.gesture == CAM_GESTURE_TWIST) {
        inertia.twist = go[0];
    } else if (inertia.gesture == CAM_GESTURE_TOUCH) {
        /* The pan goes on as the world translation it makes now, which
         * leaves the twist's axis where it is: the two then give the same
         * view in any order and in any number of steps. */
        double shift[3];
        if (panShift(*camera, go[0], go[1], shift)) {
            for (int i = 0; i < 3; ++i) {
                inertia.shift[i] = shift[i];
            }
        }
        inertia.twist = go[2];
    }
    inertia.gesture = CAM_GESTURE_NONE;
    inertia.released = 0;
}

/* One channel's step: `share` of what remains, or all of it once the rest
 * would show as nothing. Returns the step to take. */
double takeShare(double* remaining, double share, bool atRest) {
    const double step = atRest ? *remaining : *remaining * share;
    *remaining = atRest ? 0.0 : *remaining - step;
    return step;
}

/* Runs one step of a channel and ends the channel when the view did not
 * change (the step was dropped or held at a limit). This and
 * advanceAmount are always inline: called, a channel with nothing to go
 * costs a call to learn it, and the smoothed dolly's camUpdate is some 3%
 * slower. */
template <typename Step>
[[gnu::always_inline]] inline bool stepChanges(Camera* camera, Step&& step) {
    const CamView before = camCurrentView(*camera);
    step(camera);
    return !sameView(before, *camera);
}

void advanceDrag(Camera* camera, double share) {
    CamInertia& inertia = camera->inertia;
    if (inertia.drag[0] == 0.0 && inertia.drag[1] == 0.0) {
        return;
    }
    const bool atRest =
        below(inertia.drag[0], kRestFraction) && below(inertia.drag[1], kRestFraction);
    const double dx = takeShare(&inertia.drag[0], share, atRest);
    const double dy = takeShare(&inertia.drag[1], share, atRest);
    const std::int32_t operation = inertia.dragOperation;
    if (!stepChanges(camera, [=](Camera* c) { camDragStep(c, operation, dx, dy); })) {
        inertia.drag[0] = 0.0;
        inertia.drag[1] = 0.0;
    }
}

/* A channel of one amount: `share` of it, or the rest, through `apply`. */
template <typename Apply>
[[gnu::always_inline]] inline void advanceAmount(Camera* camera, double* remaining, double rest,
                                                 double share, Apply&& apply) {
    if (*remaining == 0.0) {
        return;
    }
    const double step = takeShare(remaining, share, below(*remaining, rest));
    if (!stepChanges(camera, [&](Camera* c) { apply(c, step); })) {
        *remaining = 0.0;
    }
}

/* Every part of a translation still to go is below what a pixel can show
 * against the eye's distance to the center. The distance is two calls of
 * hypot, and a coast is far from rest most of its way: a part that reaches
 * the rest of a bound on the distance settles it first. The bound is
 * |d0| + |d1| + |d2|, which the distance never exceeds, raised by far more
 * than the rounding of either (a few parts in 10^16); one that overflows
 * settles nothing. */
bool shiftAtRest(const Camera& camera, const double shift[3]) {
    const double d[3] = {camera.center[0] - camera.eye[0], camera.center[1] - camera.eye[1],
                         camera.center[2] - camera.eye[2]};
    const double bound = (std::fabs(d[0]) + std::fabs(d[1]) + std::fabs(d[2])) * (1.0 + 0x1p-40);
    const double farthest = camLargest3(shift);
    if (farthest >= kRestFraction * bound) {
        return false;
    }
    return farthest < kRestFraction * camEyeDistance(camera);
}

void advanceShift(Camera* camera, double share) {
    CamInertia& inertia = camera->inertia;
    if (inertia.shift[0] == 0.0 && inertia.shift[1] == 0.0 && inertia.shift[2] == 0.0) {
        return;
    }
    const bool atRest = shiftAtRest(*camera, inertia.shift);
    double step[3];
    for (int i = 0; i < 3; ++i) {
        step[i] = takeShare(&inertia.shift[i], share, atRest);
    }
    const bool changed = stepChanges(camera, [&](Camera* c) {
        camGuard(c, CAM_FIELDS_PLACE | CAM_FIELDS_TRANSLATION, [&](Camera* moved) {
            camCopy3(moved->translation, step);
            camTranslateView(moved);
        });
    });
    if (!changed) {
        for (double& s : inertia.shift) {
            s = 0.0;
        }
    }
}

/* The dolly and the zoom go by logarithmic steps: the factors of any run
 * of steps multiply to the same whole. */
void advanceDolly(Camera* camera, double share) {
    CamInertia& inertia = camera->inertia;
    advanceAmount(camera, &inertia.dolly, kRestFraction, share, [&](Camera* c, double step) {
        if (inertia.dollyAtPixel) {
            camDollyAtRecord(c, inertia.dollyX, inertia.dollyY, std::exp(step));
        } else {
            camDollyRecord(c, std::exp(step));
        }
    });
}

void advanceZoom(Camera* camera, double share) {
    CamInertia& inertia = camera->inertia;
    advanceAmount(camera, &inertia.zoom, kRestFraction, share, [&](Camera* c, double step) {
        camGuard(c, CAM_FIELDS_WINDOW, [&](Camera* zoomed) {
            camZoomWindowAt(zoomed, inertia.zoomX, inertia.zoomY, std::exp(step));
        });
    });
}

bool stillToGo(const CamInertia& inertia) {
    return inertia.released != 0 || inertia.drag[0] != 0.0 || inertia.drag[1] != 0.0 ||
           inertia.twist != 0.0 || inertia.shift[0] != 0.0 || inertia.shift[1] != 0.0 ||
           inertia.shift[2] != 0.0 || inertia.dolly != 0.0 || inertia.zoom != 0.0;
}

/* camUpdate's command; returns whether motion is still to go. A dt that is
 * negative or not a number moves nothing. */
bool advance(Camera* camera, double dt) {
    CamInertia& inertia = camera->inertia;
    if (!camDampingOn(*camera)) {
        return false;
    }
    if (dt > 0.0 && dt <= std::numeric_limits<double>::max()) {
        if (inertia.gesture != CAM_GESTURE_NONE) {
            foldInterval(inertia, dt);
        }
        if (inertia.released != 0) {
            startCoast(camera);
        } else if (stillToGo(inertia)) {
            /* At rest every channel below has nothing to go: the share,
             * an exponential, is not worked out for none. */
            const double share = decayShare(dt, inertia.halfLife);
            advanceDrag(camera, share);
            advanceAmount(camera, &inertia.twist, kRestDegrees, share,
                          [](Camera* c, double angle) { camTwistRecord(c, angle); });
            advanceShift(camera, share);
            advanceDolly(camera, share);
            advanceZoom(camera, share);
        }
    }
    return stillToGo(inertia);
}

}  // namespace

bool camMotionToGo(const Camera& camera) {
    return camDampingOn(camera) && stillToGo(camera.inertia);
}

/* Every field but the half-life, by name: cleared as one block, the
 * compiler makes the clear a string store, whose start-up alone costs a
 * press more than the rest of it. */
void camStopMotion(Camera* camera) {
    static_assert(offsetof(CamInertia, zoom) + sizeof(double) == sizeof(CamInertia),
                  "a field added to CamInertia is cleared here too");
    CamInertia& inertia = camera->inertia;
    inertia.gesture = CAM_GESTURE_NONE;
    inertia.released = 0;
    inertia.dragOperation = 0;
    for (int i = 0; i < 3; ++i) {
        inertia.moved[i] = 0.0;
        inertia.speed[i] = 0.0;
        inertia.shift[i] = 0.0;
    }
    inertia.drag[0] = 0.0;
    inertia.drag[1] = 0.0;
    inertia.twist = 0.0;
    inertia.dolly = 0.0;
    inertia.dollyX = 0.0;
    inertia.dollyY = 0.0;
    inertia.dollyAtPixel = 0;
    inertia.zoomX = 0;
    inertia.zoomY = 0;
    inertia.zoom = 0.0;
}

namespace {

void beginGesture(Camera* camera, std::int32_t gesture, std::int32_t operation) {
    if (!camDampingOn(*camera)) {
        return;
    }
    CamInertia& inertia = camera->inertia;
    inertia.gesture = gesture;
    inertia.dragOperation = operation;
    inertia.released = 0;
    for (int i = 0; i < 3; ++i) {
        inertia.moved[i] = 0.0;
        inertia.speed[i] = 0.0;
    }
}

void measure(Camera* camera, double a, double b, double c) {
    CamInertia& inertia = camera->inertia;
    if (inertia.gesture == CAM_GESTURE_NONE) {
        return;
    }
    inertia.moved[0] = finiteOrZero(inertia.moved[0] + a);
    inertia.moved[1] = finiteOrZero(inertia.moved[1] + b);
    inertia.moved[2] = finiteOrZero(inertia.moved[2] + c);
}

/* Degrees that up turned about the line of sight (toward the eye) from
 * `before` to `camera`: what a twist drag step did. */
double twistOf(const CamView& before, const Camera& camera) {
    double u[3];
    double v[3];
    double w[3];
    camViewFrame(camera, u, v, w);
    const double up0[3] = {before.up[0], before.up[1], before.up[2]};
    /* In the frame after the step: the old up's share along u and v. */
    const double along = camDot3(up0, v);
    const double aside = camDot3(up0, u);
    return std::atan2(aside, along) * kDegreesPerRadian;
}

}  // namespace

void camBeginDrag(Camera* camera, std::int32_t operation) {
    const std::int32_t gesture = operation == OP_SCENE_ROTATE || operation == OP_SCENE_PAN
                                     ? CAM_GESTURE_DRAG
                                 : operation == OP_SCENE_TWIST ? CAM_GESTURE_TWIST
                                                               : CAM_GESTURE_NONE;
    beginGesture(camera, gesture, operation);
}

void camBeginTwoFingers(Camera* camera) {
    beginGesture(camera, CAM_GESTURE_TOUCH, OP_NONE);
}

void camMeasureDragStep(Camera* camera, const CamView& before, double dx, double dy) {
    if (camera->inertia.gesture == CAM_GESTURE_TOUCH) {
        camBeginDrag(camera, camera->operation);
    }
    if (camera->inertia.gesture == CAM_GESTURE_TWIST) {
        /* The twist turns the camera the other way about w. */
        measure(camera, -twistOf(before, *camera), 0.0, 0.0);
    } else {
        measure(camera, dx, dy, 0.0);
    }
}

void camMeasureTwoFingers(Camera* camera, double dx, double dy, double degrees) {
    measure(camera, dx, dy, degrees);
}

void camReleaseGesture(Camera* camera) {
    CamInertia& inertia = camera->inertia;
    if (inertia.gesture != CAM_GESTURE_NONE) {
        inertia.released = 1;
    }
}

int camSmoothDolly(Camera* camera, double factor, int atPixel, double x, double y) {
    if (!std::isfinite(factor) || !(factor > 0.0) || !std::isfinite(x) || !std::isfinite(y)) {
        return 0;
    }
    CamInertia& inertia = camera->inertia;
    inertia.dolly = finiteOrZero(inertia.dolly + std::log(factor));
    inertia.dollyAtPixel = atPixel;
    inertia.dollyX = x;
    inertia.dollyY = y;
    return 1;
}

void camSmoothZoom(Camera* camera, double factor, int x, int y) {
    CamInertia& inertia = camera->inertia;
    inertia.zoom = finiteOrZero(inertia.zoom + std::log(factor));
    inertia.zoomX = x;
    inertia.zoomY = y;
}

/* Damping takes a half-life of zero (off) or above; turning it off ends
 * every motion still to go, which camUpdate would no longer carry out. */
int camSetDamping(void* canvas, double halfLife) {
    int taken = 0;
    camRun(canvas, CAM_FIELDS_NONE, [&](Camera* camera) {
        if (!(halfLife >= 0.0 && halfLife <= std::numeric_limits<double>::max())) {
            return;
        }
        if (halfLife == 0.0) {
            camStopMotion(camera);
        }
        camera->inertia.halfLife = halfLife;
        taken = 1;
    });
    return taken;
}

void camGetDamping(void* canvas, double* halfLife) {
    camRun(canvas, CAM_FIELDS_NONE, [&](const Camera* camera) {
        if (halfLife != nullptr) {
            *halfLife = camera->inertia.halfLife;
        }
    });
}

int camUpdate(void* canvas, double dt) {
    int moving = 0;
    camRun(canvas, CAM_FIELDS_NONE, [&](Camera* camera) { moving = advance(camera, dt) ? 1 : 0; });
    return moving;
}
