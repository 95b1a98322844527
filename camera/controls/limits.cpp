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

bool lensIsLimited(const Camera& camera) {
    return camera.projection == 'p' &&
           (camera.limits.minFieldOfView > 0.0 || camera.limits.maxFieldOfView < 180.0);
}

/* Halvings of the bisection that finds where a zoom or a dolly meets a
 * limit: far more than the 52 of a double's digits, so that the search
 * ends on the last factor that does not cross it. */
constexpr int kHalvings = 80;

/* The factor between 1 and `toward` (exclusive) at which `crosses`
 * becomes true, from the side where it is false: the zoom stops there, on
 * the limit to the rounding of the factor, and never past it. The
 * factors are searched on a logarithmic scale, as zooms multiply. */
template <typename Crosses>
double lastFactorBefore(double toward, Crosses&& crosses) {
    double inside = 1.0;
    double beyond = toward;
    for (int i = 0; i < kHalvings; ++i) {
        const double middle = std::sqrt(inside * beyond);
        if (middle == inside || middle == beyond) {
            break;
        }
        (crosses(middle) ? beyond : inside) = middle;
    }
    return inside;
}

/* Whether a value moved from `from` to `to` past [low, high]: beyond a
 * bound it crossed, or farther beyond one it started past. */
bool passes(double from, double to, double low, double high) {
    return camClampMotion(from, to, low, high) != to;
}

/* How far inside the field-of-view limits fieldOfViewClearlyWithin wants
 * its bounds: far above their rounding (some 2^-50 of 180 degrees) and
 * that of the angle camFieldOfViewOf measures (each arctangent within a
 * few units in its last place, some 10^-14 degrees). */
constexpr double kClearlyWithin = 1e-9;

/* Whether camFieldOfViewOf(bottom, top, zNear), zNear above zero, lies
 * within the limits, told by a few products instead of its arctangents:
 * false means only that the arctangents must decide. The angle
 * atan(top / n) - atan(bottom / n) lies between (h / n) / (1 + (m / n)^2)
 * and h / n radians, with h = top - bottom and m the larger magnitude of
 * the two (the slope of atan is 1 / (1 + x^2): at most 1, and at least its
 * value at m / n). When both bounds are inside the limits by
 * kClearlyWithin, so is the angle measured. An overflow to infinity or a
 * NaN fails a comparison, and so does an inverted window. */
bool fieldOfViewClearlyWithin(const CamLimits& limits, double bottom, double top, double zNear) {
    const double perNear = 1.0 / zNear;
    const double widest = (top - bottom) * perNear * kDegreesPerRadian;
    const double off = camLarger(camMagnitude(bottom), camMagnitude(top)) * perNear;
    return widest <= limits.maxFieldOfView - kClearlyWithin &&
           widest >= (limits.minFieldOfView + kClearlyWithin) * (1.0 + off * off);
}

}  // namespace

double camFieldOfViewOf(double bottom, double top, double zNear) {
    return (std::atan2(top, zNear) - std::atan2(bottom, zNear)) * kDegreesPerRadian;
}

namespace {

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
    camera->minHeight = 0.0;
    camera->maxHeight = std::numeric_limits<double>::max();
    camera->pointerDrag = CamDrag{0, 0, 0};
}

/* The zooms scale the window's edges about a height `pivot` of the window:
 * bottom and top become pivot + (edge - pivot) * scale. camLimitZoom has
 * made sure a limit can act. */
double camLimitZoomWithin(const Camera& camera, double scale, double pivot) {
    const double bottom = camera.winBottom;
    const double top = camera.winTop;
    if (camIsPerspective(camera.projection)) {
        const double n = camera.zNear;
        const auto edge = [&](double e, double f) {
            return pivot + (e - pivot) * f;
        };
        if (fieldOfViewClearlyWithin(camera.limits, edge(bottom, scale), edge(top, scale), n)) {
            return scale;
        }
        const double from = camFieldOfViewOf(bottom, top, n);
        const auto crosses = [&](double f) {
            return passes(from, camFieldOfViewOf(edge(bottom, f), edge(top, f), n),
                          camera.limits.minFieldOfView, camera.limits.maxFieldOfView);
        };
        return crosses(scale) ? lastFactorBefore(scale, crosses) : scale;
    }
    const double from = top - bottom;
    const auto crosses = [&](double f) {
        return passes(from, from * f, camera.minHeight, camera.maxHeight);
    };
    return crosses(scale) ? lastFactorBefore(scale, crosses) : scale;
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
    /* The drag moves the near plane with the eye, the window staying: the
     * field of view grows as it closes in. A step up to the near plane
     * itself is the drag's own refusal. The step is searched as the factor
     * of near it leaves. */
    if (lensIsLimited(camera) && camera.zNear > 0.0 && allowed < camera.zNear) {
        const double n = camera.zNear;
        const double from = camFieldOfViewOf(camera.winBottom, camera.winTop, n);
        const auto crosses = [&](double f) {
            return passes(from, camFieldOfViewOf(camera.winBottom, camera.winTop, n * f),
                          camera.limits.minFieldOfView, camera.limits.maxFieldOfView);
        };
        const double factor = (n - allowed) / n;
        if (!fieldOfViewClearlyWithin(camera.limits, camera.winBottom, camera.winTop, n * factor) &&
            crosses(factor)) {
            allowed = n - n * lastFactorBefore(factor, crosses);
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

int camSetHeightLimits(void* canvas, double minHeight, double maxHeight) {
    int taken = 0;
    camRun(canvas, CAM_FIELDS_NONE, [&](Camera* camera) {
        if (!(0.0 <= minHeight && minHeight <= maxHeight &&
              maxHeight <= std::numeric_limits<double>::max())) {
            return;
        }
        camera->minHeight = minHeight;
        camera->maxHeight = maxHeight;
        taken = 1;
    });
    return taken;
}

void camGetHeightLimits(void* canvas, double* minHeight, double* maxHeight) {
    camRun(canvas, CAM_FIELDS_NONE, [&](const Camera* camera) {
        if (minHeight != nullptr) {
            *minHeight = camera->minHeight;
        }
        if (maxHeight != nullptr) {
            *maxHeight = camera->maxHeight;
        }
    });
}

namespace {

/* Degrees of the eye above the plane normal to the world up g, seen from
 * the center; false when eye and center give no direction. */
bool elevationOf(const double eye[3], const double center[3], const double g[3], double* degrees) {
    const double backward[3] = {eye[0] - center[0], eye[1] - center[1], eye[2] - center[2]};
    double w[3];
    if (!camScaledUnit3(backward, w)) {
        return false;
    }
    *degrees = std::asin(std::fmax(-1.0, std::fmin(1.0, camDot3(w, g)))) * kDegreesPerRadian;
    return true;
}

/* What the turntable's own stop on a limit may leave beyond it: 1e-9
 * degrees, and what the rounding of eye and center can tilt the line of
 * sight by (far from the origin beside their distance, more than that). */
constexpr double kElevationSlack = 1e-9;

double elevationSlack(const double eye[3], const double center[3]) {
    const double sight[3] = {center[0] - eye[0], center[1] - eye[1], center[2] - eye[2]};
    const double place = camLarger(camLargest3(eye), camLargest3(center));
    return kElevationSlack + 0x1p-50 * place / camLargest3(sight) * kDegreesPerRadian;
}

}  // namespace

bool camElevationKept(const Camera& camera, const double eye[3], const double center[3],
                      const double eyeWas[3], const double centerWas[3]) {
    double now;
    if (camera.orbitStyle != CAM_ORBIT_TURNTABLE ||
        !elevationOf(eye, center, camera.worldUp, &now)) {
        return true;
    }
    const double slack = elevationSlack(eye, center);
    const double low = camera.limits.minElevation - slack;
    const double high = camera.limits.maxElevation + slack;
    if (now >= low && now <= high) {
        return true;
    }
    double was;
    if (!elevationOf(eyeWas, centerWas, camera.worldUp, &was)) {
        return false;
    }
    return now > high ? now <= was : now >= was;
}
