// SPDX-License-Identifier: MIT
/*
 * motion_by.cpp: motion by an amount, for trackpads, gamepads, scripts and
 * animation: orbit, pan, dolly, dolly toward a pixel and twist, each on the
 * record (for the library's own gestures) and as an entry point.
 *
 * Relies on the orbit styles (orbit_style.cpp), the limits (limits.cpp),
 * camViewFrame and camTranslateView of motions.cpp, and the rollback rule.
 * The pan and the dollies measure pixels on the plane through the center
 * normal to the line of sight, where the eye's distance to the center is
 * the depth.
 */
#include <cmath>
#include <cstdint>

#include "camera/internal.h"

namespace {

constexpr unsigned kMoveFields = CAM_FIELDS_PLACE | CAM_FIELDS_TRANSLATION;
constexpr unsigned kScaleFields = CAM_FIELDS_PLACE | CAM_FIELDS_WINDOW | CAM_FIELDS_DEPTH;

/* The view's frame, and the world units per unit of the view window at
 * the center's depth: the window lies in the near plane in perspective,
 * and is the scene's own size in orthographic projection. */
struct CenterPlane {
    double u[3];
    double v[3];
    double w[3];
    double scale;
};

/* The eye's distance to the center, two calls of hypot, is written to
 * `distance` as well when it is given, for a caller that needs it in either
 * projection. The calls come after the frame's, which stores its vectors
 * one double at a time: they give those stores the time to settle before
 * the caller reads the vectors two doubles at a time (loads that cannot be
 * taken from the stores would wait for the cache). */
CenterPlane centerPlaneOf(const Camera& camera, double* distance = nullptr) {
    CenterPlane plane;
    camViewFrame(camera, plane.u, plane.v, plane.w);
    const bool perspective = camera.projection == 'p';
    const double eyeDistance = perspective || distance != nullptr ? camEyeDistance(camera) : 0.0;
    if (distance != nullptr) {
        *distance = eyeDistance;
    }
    plane.scale = perspective ? eyeDistance / camera.zNear : 1.0;
    return plane;
}

/* Scales the whole view about the point p by `factor`: eye and center move
 * toward p (or away), and the window, near and far scale with the eye's
 * distance, so what lies at p stays where it is on the canvas and the field
 * of view is kept. */
void scaleAbout(Camera* camera, const double p[3], double factor) {
    for (int i = 0; i < 3; ++i) {
        camera->eye[i] = p[i] + (camera->eye[i] - p[i]) * factor;
        camera->center[i] = p[i] + (camera->center[i] - p[i]) * factor;
    }
    camera->winLeft *= factor;
    camera->winRight *= factor;
    camera->winBottom *= factor;
    camera->winTop *= factor;
    camera->zNear *= factor;
    camera->zFar *= factor;
}

/* The factor a dolly may scale the view by: under the distance limits,
 * and in orthographic projection, where its scaling of the window (about
 * the window's origin) is the zoom, under the height limits too. */
double dollyFactor(const Camera& camera, double factor) {
    const double allowed = camLimitDistanceFactor(camera, factor);
    return camIsPerspective(camera.projection) ? allowed : camLimitZoom(camera, allowed, 0.0);
}

/* Runs a motion for an entry point: nothing without a record; the motion
 * ends the drag as a key does, unless it changed nothing (refused), when
 * the drag goes on as it was. */
template <typename Motion>
int motionOn(Camera* camera, Motion& motion) {
    const std::int32_t operation = camera->operation;
    camera->operation = OP_NONE;
    if (motion(camera) != 0) {
        return 1;
    }
    camera->operation = operation;
    return 0;
}

/* Watched as one call when the record has a listener; out of line, so that
 * a call without one keeps no watch on the stack. */
template <typename Motion>
[[gnu::noinline]] int watchedMotionOn(Camera* camera, Motion& motion) {
    const CamCall call(camera);
    return motionOn(camera, motion);
}

template <typename Motion>
int runMotion(void* canvas, Motion&& motion) {
    Camera* camera = camFind(canvas);
    if (camera == nullptr) {
        return 0;
    }
    return camera->listener == nullptr ? motionOn(camera, motion) : watchedMotionOn(camera, motion);
}

void panBy(Camera* camera, double dx, double dy) {
    const CenterPlane plane = centerPlaneOf(*camera);
    const double across =
        (camera->winRight - camera->winLeft) / camPixelsAcross(camera->width) * plane.scale * dx;
    const double down =
        (camera->winTop - camera->winBottom) / camPixelsAcross(camera->height) * plane.scale * dy;
    /* The scene follows: the camera moves against the pixels, y down on the
     * canvas being -v. */
    for (int i = 0; i < 3; ++i) {
        camera->translation[i] = -across * plane.u[i] + down * plane.v[i];
    }
    camTranslateView(camera);
}

void dollyAt(Camera* camera, double x, double y, double factor) {
    double distance;
    const CenterPlane plane = centerPlaneOf(*camera, &distance);
    /* The window point under (x, y), carried to the center's depth along
     * its ray. */
    const double wx = (camera->winLeft + (camera->winRight - camera->winLeft) *
                                             (x / camPixelsAcross(camera->width))) *
                      plane.scale;
    const double wy = (camera->winTop - (camera->winTop - camera->winBottom) *
                                            (y / camPixelsAcross(camera->height))) *
                      plane.scale;
    double p[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = camera->eye[i] + wx * plane.u[i] + wy * plane.v[i] - distance * plane.w[i];
    }
    scaleAbout(camera, p, dollyFactor(*camera, factor));
}

void dollyBy(Camera* camera, double factor) {
    const double center[3] = {camera->center[0], camera->center[1], camera->center[2]};
    scaleAbout(camera, center, dollyFactor(*camera, factor));
}

bool isFactor(double factor) {
    return std::isfinite(factor) && factor > 0.0;
}

/* The factors camDollyBy and camDollyAt take. A dolly by f and its
 * opposite give the view back only to the rounding of the view between,
 * which is f (or 1/f) times the view's size: within 1/1024 to 1024 that
 * stays under 1e-12 of it, as camera.h promises. A larger change is a run
 * of calls. The two bounds are exact reciprocals. */
constexpr double kLargestDollyFactor = 1024.0;

bool isDollyFactor(double factor) {
    return factor >= 1.0 / kLargestDollyFactor && factor <= kLargestDollyFactor;
}

}  // namespace

int camPanRecord(Camera* camera, double dx, double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        return 0;
    }
    return camGuard(camera, kMoveFields, [dx, dy](Camera* c) { panBy(c, dx, dy); }) ? 1 : 0;
}

int camDollyRecord(Camera* camera, double factor) {
    if (!isFactor(factor)) {
        return 0;
    }
    return camGuard(camera, kScaleFields, [factor](Camera* c) { dollyBy(c, factor); }) ? 1 : 0;
}

int camDollyAtRecord(Camera* camera, double x, double y, double factor) {
    if (!std::isfinite(x) || !std::isfinite(y) || !isFactor(factor)) {
        return 0;
    }
    return camGuard(camera, kScaleFields, [x, y, factor](Camera* c) { dollyAt(c, x, y, factor); })
               ? 1
               : 0;
}

int camOrbitBy(void* canvas, double azimuth, double elevation) {
    return runMotion(canvas, [=](Camera* c) { return camOrbitRecord(c, azimuth, elevation); });
}

int camPanBy(void* canvas, double dx, double dy) {
    return runMotion(canvas, [=](Camera* c) { return camPanRecord(c, dx, dy); });
}

/* With damping on, the dollies are spread over time (inertia.cpp). The
 * library's own gestures (a pinch, a coast) dolly by any factor; only the
 * entry points, whose round trip camera.h promises, bound it. */
int camDollyBy(void* canvas, double factor) {
    return runMotion(canvas, [=](Camera* c) {
        if (!isDollyFactor(factor)) {
            return 0;
        }
        return camDampingOn(*c) ? camSmoothDolly(c, factor, 0, 0.0, 0.0)
                                : camDollyRecord(c, factor);
    });
}

int camDollyAt(void* canvas, double x, double y, double factor) {
    return runMotion(canvas, [=](Camera* c) {
        if (!isDollyFactor(factor)) {
            return 0;
        }
        return camDampingOn(*c) ? camSmoothDolly(c, factor, 1, x, y)
                                : camDollyAtRecord(c, x, y, factor);
    });
}

int camTwistBy(void* canvas, double angle) {
    return runMotion(canvas, [=](Camera* c) { return camTwistRecord(c, angle); });
}
