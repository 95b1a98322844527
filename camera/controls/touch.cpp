// SPDX-License-Identifier: MIT
/*
 * touch.cpp: fingers on a canvas. One finger drags as the left button does.
 * Two fingers move the view as a picture held at two points: their midpoint
 * pans it, the ratio of their distances dollies toward the midpoint and the
 * change of their angle twists it (not in turntable style), so that the
 * point under the midpoint at the center's depth stays under it. Further
 * fingers are ignored; lifting one of two goes on with the other from where
 * it is.
 *
 * Relies on the pointer drag of the canvas (mouse.cpp) for one finger, on
 * the pan, dolly and twist routines (motions.cpp) for two, and on
 * inertia.cpp to measure the gesture; under a preset other than the
 * classic, on the record's bindings (bindings.cpp). The fingers live in the
 * canvas's record. Allocates nothing.
 */
#include <cmath>
#include <limits>

#include "camera/internal.h"

namespace {

constexpr double kTurn = 6.283185307179586; /* radians */

bool isFinite(double x, double y) {
    return std::isfinite(x) && std::isfinite(y);
}

int fingerIndex(const CamTouches& touches, int id) {
    for (int i = 0; i < touches.count; ++i) {
        if (touches.finger[i].id == id) {
            return i;
        }
    }
    return -1;
}

/* Two fingers as the picture sees them: their midpoint, their distance and
 * the angle from the first to the second, in pixels and radians (y down). */
struct FingerPair {
    double midX;
    double midY;
    double distance;
    double angle;
};

FingerPair pairOf(const CamFinger& a, const CamFinger& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return {a.x * 0.5 + b.x * 0.5, a.y * 0.5 + b.y * 0.5, std::hypot(dx, dy), std::atan2(dy, dx)};
}

/* A change of angle within half a turn either way, in degrees. */
double turnBetween(double from, double to) {
    return std::remainder(to - from, kTurn) * kDegreesPerRadian;
}

/* Where turning the picture by `degrees` on the canvas (y down) takes its
 * point (x, y): the twist turns it about the pixel the center is seen at,
 * the window's origin. */
void twistedPixel(const Camera& camera, double degrees, double* x, double* y) {
    const double cx = camera.width * (-camera.winLeft / (camera.winRight - camera.winLeft));
    const double cy = camera.height * (camera.winTop / (camera.winTop - camera.winBottom));
    const double c = std::cos(degrees / kDegreesPerRadian);
    const double s = std::sin(degrees / kDegreesPerRadian);
    const double ox = *x - cx;
    const double oy = *y - cy;
    *x = cx + (c * ox - s * oy);
    *y = cy + (s * ox + c * oy);
}

/* The fingers moved from `from` to `to`: twist, pan the old midpoint's
 * point onto the new midpoint, then dolly toward it. */
void moveTwoFingers(Camera* camera, const FingerPair& from, const FingerPair& to) {
    double twist = 0.0;
    double x = from.midX;
    double y = from.midY;
    if (camOrbitStyleOf(*camera).twists) {
        /* The picture follows the fingers: it turns by their angle on the
         * canvas, y down, which is the other way round from the twist's
         * angle, y up. */
        const double turn = turnBetween(from.angle, to.angle);
        if (turn != 0.0 && camTwistRecord(camera, -turn)) {
            twistedPixel(*camera, turn, &x, &y);
            twist = -turn;
        }
    }
    camPanRecord(camera, to.midX - x, to.midY - y);
    /* Fingers that meet give a factor of 0 or no number, which the dolly
     * refuses. */
    camDollyAtRecord(camera, to.midX, to.midY, from.distance / to.distance);
    camMeasureTwoFingers(camera, to.midX - from.midX, to.midY - from.midY, twist);
}

void pressWith(Camera* camera, const CamFinger& finger) {
    camFingerPress(camera, camWholePixel(finger.x), camWholePixel(finger.y));
}

int touchDown(Camera* camera, int id, double x, double y) {
    CamTouches& touches = camera->touches;
    if (touches.count == 2 || fingerIndex(touches, id) >= 0) {
        return 0;
    }
    camStopMotion(camera);
    touches.finger[touches.count] = {id, x, y};
    ++touches.count;
    if (touches.count == 1) {
        pressWith(camera, touches.finger[0]);
    } else {
        camFingerLift(camera);
        camBeginTwoFingers(camera);
    }
    return 1;
}

int touchMove(Camera* camera, int id, double x, double y) {
    CamTouches& touches = camera->touches;
    const int index = fingerIndex(touches, id);
    if (index < 0) {
        return 0;
    }
    if (touches.count == 1) {
        touches.finger[0].x = x;
        touches.finger[0].y = y;
        camFingerDrag(camera, camWholePixel(x), camWholePixel(y));
        return 1;
    }
    const FingerPair from = pairOf(touches.finger[0], touches.finger[1]);
    touches.finger[index].x = x;
    touches.finger[index].y = y;
    const FingerPair to = pairOf(touches.finger[0], touches.finger[1]);
    if (camera->width > 0 && camera->height > 0 && isFinite(to.midX, to.midY) &&
        std::isfinite(to.distance)) {
        if (camUsesClassicBindings(*camera)) {
            moveTwoFingers(camera, from, to);
        } else {
            camBoundTwoFingers(camera, to.midX, to.midY, to.midX - from.midX, to.midY - from.midY,
                               to.distance / from.distance, turnBetween(from.angle, to.angle));
        }
    }
    return 1;
}

/* The position of a lift is not applied, as a button release's is not. */
int touchUp(Camera* camera, int id) {
    CamTouches& touches = camera->touches;
    const int index = fingerIndex(touches, id);
    if (index < 0) {
        return 0;
    }
    if (index == 0) {
        touches.finger[0] = touches.finger[1];
    }
    --touches.count;
    if (touches.count == 1) {
        /* The fingers' speed stays measured until the remaining finger
         * moves, so that two fingers lifted at nearly the same time carry
         * their motion on. */
        const CamInertia measured = camera->inertia;
        pressWith(camera, touches.finger[0]);
        camera->inertia = measured;
    } else {
        camFingerLift(camera);
    }
    return 1;
}

template <typename Event>
int onFinger(void* canvas, double x, double y, Event&& event) {
    int taken = 0;
    if (!isFinite(x, y)) {
        return 0;
    }
    camRun(canvas, CAM_FIELDS_NONE, [&](Camera* camera) { taken = event(camera); });
    return taken;
}

}  // namespace

int camTouchDown(void* canvas, int id, double x, double y) {
    return onFinger(canvas, x, y, [=](Camera* camera) { return touchDown(camera, id, x, y); });
}

int camTouchMove(void* canvas, int id, double x, double y) {
    return onFinger(canvas, x, y, [=](Camera* camera) { return touchMove(camera, id, x, y); });
}

int camTouchUp(void* canvas, int id, double x, double y) {
    return onFinger(canvas, x, y, [=](Camera* camera) { return touchUp(camera, id); });
}
