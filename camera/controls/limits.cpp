// SPDX-License-Identifier: MIT
/*
 * limits.cpp: the limits of a record (the eye's distance to the center,
 * the elevation, the field of view), their setter and getter, and the
 * clamps the motions apply: a motion that would cross a limit stops on it.
 *
 * Relies on internal.h only. The elevation is clamped where the turntable
 * turns (orbit_style.cpp); the distance and the field of view here, for the
 * zooms, the dolly drag and the dollies by a factor.
 */
#include <cmath>
#include <limits>

#include "camera/internal.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

/* The field of view of a window of height h at distance n is
 * 2 atan(h / 2n): the limits in degrees become bounds on h / n, which the
 * zooms and the dolly change directly. A limit of 0 or 180 degrees bounds
 * nothing a finite window reaches. */
double lensRatio(double fieldOfView) {
    return fieldOfView >= 180.0 ? kInfinity : 2.0 * std::tan(0.5 * fieldOfView * kRadiansPerDegree);
}

bool lensIsLimited(const Camera& camera) {
    return camera.projection == 'p' &&
           (camera.limits.minFieldOfView > 0.0 || camera.limits.maxFieldOfView < 180.0);
}

/* Where a change of h / n from `from` to `to` stops under the field-of-view
 * limits. */
double limitLensRatio(const Camera& camera, double from, double to) {
    return camClampMotion(from, to, lensRatio(camera.limits.minFieldOfView),
                          lensRatio(camera.limits.maxFieldOfView));
}

bool distanceIsLimited(const Camera& camera) {
    return camera.limits.minDistance > 0.0 ||
           camera.limits.maxDistance < std::numeric_limits<double>::max();
}

/* A lower limit of 0 holds nothing: the eye may pass through the center. */
double limitDistance(const Camera& camera, double from, double to) {
    const double low = camera.limits.minDistance > 0.0 ? camera.limits.minDistance : -kInfinity;
    return camClampMotion(from, to, low, camera.limits.maxDistance);
}

}  // namespace

void camInitControls(Camera* camera) {
    camera->orbitStyle = CAM_ORBIT_TRACKBALL;
    camera->worldUp[0] = 0.0;
    camera->worldUp[1] = 1.0;
    camera->worldUp[2] = 0.0;
    camera->limits = kDefaultLimits;
    camera->pointerDrag = CamDrag{0, 0, 0};
}

double camLimitZoom(const Camera& camera, double scale) {
    const double height = camera.winTop - camera.winBottom;
    if (!lensIsLimited(camera) || !(camera.zNear > 0.0)) {
        return scale;
    }
    const double from = height / camera.zNear;
    const double to = from * scale;
    const double allowed = limitLensRatio(camera, from, to);
    return allowed == to ? scale : allowed / from;
}

double camLimitDollyStep(const Camera& camera, double step) {
    double allowed = step;
    if (distanceIsLimited(camera)) {
        const double distance = camEyeDistance(camera);
        const double limitedDistance = limitDistance(camera, distance, distance - step);
        if (limitedDistance != distance - step) {
            allowed = distance - limitedDistance;
        }
    }
    /* The drag moves the near plane with the eye: h / n grows as it closes
     * in. A step up to the near plane itself is the drag's own refusal. */
    if (lensIsLimited(camera) && camera.zNear > 0.0 && allowed < camera.zNear) {
        const double height = camera.winTop - camera.winBottom;
        const double from = height / camera.zNear;
        const double to = height / (camera.zNear - allowed);
        const double limited = limitLensRatio(camera, from, to);
        if (limited != to) {
            allowed = camera.zNear - height / limited;
        }
    }
    return allowed;
}

double camLimitDistanceFactor(const Camera& camera, double factor) {
    if (!distanceIsLimited(camera)) {
        return factor;
    }
    const double distance = camEyeDistance(camera);
    const double to = distance * factor;
    const double allowed = limitDistance(camera, distance, to);
    return allowed == to || !(distance > 0.0) ? factor : allowed / distance;
}

int camSetLimits(void* canvas, const CamLimits* limits) {
    Camera* camera = camFind(canvas);
    if (camera == nullptr || limits == nullptr) {
        return 0;
    }
    const CamLimits& l = *limits;
    const bool finite = std::isfinite(l.minDistance) && std::isfinite(l.maxDistance) &&
                        std::isfinite(l.minElevation) && std::isfinite(l.maxElevation) &&
                        std::isfinite(l.minFieldOfView) && std::isfinite(l.maxFieldOfView);
    if (!finite || !(0.0 <= l.minDistance && l.minDistance <= l.maxDistance) ||
        !(-90.0 <= l.minElevation && l.minElevation <= l.maxElevation && l.maxElevation <= 90.0) ||
        !(0.0 <= l.minFieldOfView && l.minFieldOfView <= l.maxFieldOfView &&
          l.maxFieldOfView <= 180.0)) {
        return 0;
    }
    camera->limits = l;
    return 1;
}

void camGetLimits(void* canvas, CamLimits* limits) {
    camRun(canvas, CAM_FIELDS_NONE, [limits](const Camera* camera) {
        if (limits != nullptr) {
            *limits = camera->limits;
        }
    });
}
