// SPDX-License-Identifier: MIT
/*
 * orbit_style.cpp: how the camera turns about the center. Trackball, the
 * default, turns freely about the view's own axes; turntable turns about
 * the world up through the center and about the camera's right axis, keeps
 * the horizon level and stops the elevation at the record's limits.
 *
 * Relies on camViewFrame and camTurnAbout of motions.cpp (every turn here
 * is a pending rotation about the center, as camRotateView makes it) and
 * on the rollback rule.
 */
#include <cmath>

#include "camera/internal.h"

namespace {

constexpr unsigned kTurnFields = CAM_FIELDS_LOOK | CAM_FIELDS_ROTATION;

/* A right vector this close to perpendicular to the world up counts as
 * level. The turntable only ever leaves rounding (some 1e-16 a turn), so a
 * level camera is not rolled again: near the pole the roll that would
 * level it is known only to rounding divided by the distance from the
 * pole, and rolling by it would spin the view at random. */
constexpr double kLevelTolerance = 1e-13;

/* Degrees from the pole within which the world up is not used as the
 * camera's up (the right vector, g x w, is then shorter than 8.7e-4; the default
 * limits stop twice as far off). */
constexpr double kNearPole = 0.05;

/* The rotation by `angle` degrees about the unit vector k, by rows, with
 * the degree converted to full precision: xform's rotation converts with
 * an 11-digit constant, which would leave a limit or a level reached only
 * to 3e-12 of the angle turned. */
void rotationAbout(const double k[3], double angle, double r[9]) {
    const double theta = angle * kRadiansPerDegree;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double t = 1.0 - c;
    r[0] = t * k[0] * k[0] + c;
    r[1] = t * k[0] * k[1] - s * k[2];
    r[2] = t * k[0] * k[2] + s * k[1];
    r[3] = t * k[0] * k[1] + s * k[2];
    r[4] = t * k[1] * k[1] + c;
    r[5] = t * k[1] * k[2] - s * k[0];
    r[6] = t * k[0] * k[2] - s * k[1];
    r[7] = t * k[1] * k[2] + s * k[0];
    r[8] = t * k[2] * k[2] + c;
}

/* Turns eye, center and up by `angle` degrees about the unit vector `axis`
 * through the center, or through the pivot for an orbit (`orbit`) of a
 * record that has one, noting the turn as the pending rotation. No turn at
 * all for an angle of 0: a turn by 0 still rounds the positions about the
 * pivot. About the center the center stays as it is, bit for bit. Up is
 * left as it is when the caller puts an up of its own in its place
 * (`turnUp` false). */
void turnAbout(Camera* camera, const double axis[3], double angle, bool orbit, bool turnUp = true) {
    if (angle == 0.0) {
        return;
    }
    const bool aboutPivot = orbit && camera->hasPivot;
    camCopy3(camera->rotAxis, axis);
    camera->rotAngle = angle;
    camCopy3(camera->rotPivot, aboutPivot ? camera->pivot : camera->center);
    double r[9];
    rotationAbout(axis, angle, r);
    const double origin[3] = {0.0, 0.0, 0.0};
    double turned[3];
    camTurnAbout(r, camera->eye, camera->rotPivot, turned);
    camCopy3(camera->eye, turned);
    if (aboutPivot) {
        camTurnAbout(r, camera->center, camera->rotPivot, turned);
        camCopy3(camera->center, turned);
    }
    if (turnUp) {
        camTurnAbout(r, camera->up, origin, turned);
        camCopy3(camera->up, turned);
    }
}

void turnAboutCenter(Camera* camera, const double axis[3], double angle) {
    turnAbout(camera, axis, angle, false);
}

/* An orbit's turn: about the pivot when there is one. */
void orbitTurn(Camera* camera, const double axis[3], double angle) {
    turnAbout(camera, axis, angle, true);
}

/* One turn about the axis azimuth * v - elevation * u: a turn and its
 * opposite share that axis, as the turn leaves its own axis where it is,
 * so orbiting by (a, e) and then by (-a, -e) is undone but for rounding. */
void trackballOrbit(Camera* camera, double azimuth, double elevation) {
    double u[3];
    double v[3];
    double w[3];
    camViewFrame(*camera, u, v, w);
    const double angle = std::hypot(azimuth, elevation);
    if (!(angle > 0.0)) {
        return;
    }
    const double a = azimuth / angle;
    const double e = elevation / angle;
    const double axis[3] = {a * v[0] - e * u[0], a * v[1] - e * u[1], a * v[2] - e * u[2]};
    orbitTurn(camera, axis, angle);
}

/* Rolls the camera about its line of sight until its right vector is
 * perpendicular to the world up and its up leans toward it. A camera
 * upside down is turned the right way up; one looking along the world up
 * has nothing to level. With a pivot the roll is about the parallel line
 * through it, so that the pivot stays where it is on the canvas. */
void level(Camera* camera, const double g[3]) {
    double u[3];
    double v[3];
    double w[3];
    camViewFrame(*camera, u, v, w);
    const double across = camDot3(u, g);
    const double along = camDot3(v, g);
    if (std::fabs(across) <= kLevelTolerance && along >= -kLevelTolerance) {
        return;
    }
    orbitTurn(camera, w, std::atan2(-across, along) * kDegreesPerRadian);
}

/* The turntable: azimuth about the world up, then elevation about the
 * camera's right axis, stopped at the elevation limits. The elevation is
 * the angle of the eye above the plane normal to the world up, as seen
 * from the center: for a level camera, atan2(w . g, v . g), in [-90, 90]. */
void turntableOrbit(Camera* camera, double azimuth, double elevation) {
    const double* g = camera->worldUp;
    level(camera, g);
    orbitTurn(camera, g, azimuth);
    double u[3];
    double v[3];
    double w[3];
    camViewFrame(*camera, u, v, w);
    double now = std::atan2(camDot3(w, g), camDot3(v, g)) * kDegreesPerRadian;
    now = now > 90.0 ? 90.0 : now < -90.0 ? -90.0 : now;
    const double reached = camClampMotion(now, now + elevation, camera->limits.minElevation,
                                          camera->limits.maxElevation);
    /* Positive elevation raises the eye: a turn about the right axis the
     * other way. The requested elevation is used as given when it is not
     * stopped, so that an orbit and its opposite cancel exactly. */
    const double turn = reached == now + elevation ? elevation : reached - now;
    /* Up is kept as the world up itself, away from the pole: the right
     * vector, up x w, is then level whatever rounding the line of sight
     * takes from eye and center (far from the origin beside their distance,
     * that rounding alone would tilt a true up by 1e-12). Near the pole the
     * world up is too close to the line of sight to give the right vector,
     * and the turned true up stays; away from it up is not turned at all. */
    const bool upIsWorldUp = std::fabs(std::fabs(reached) - 90.0) > kNearPole;
    turnAbout(camera, u, -turn, true, !upIsWorldUp);
    if (upIsWorldUp) {
        camCopy3(camera->up, g);
    }
}

/* The turntable's scene drags and steps: orbits by the record, under its
 * limits; no turn about the line of sight. */
void turntableSceneRotate(Camera* camera, double dx, double dy) {
    camOrbitRecord(camera, -kDegreesPerDrag * dx, -kDegreesPerDrag * dy);
}

void turntableTurnU(Camera* camera, double amount) {
    camOrbitRecord(camera, 0.0, amount);
}

void turntableTurnV(Camera* camera, double amount) {
    camOrbitRecord(camera, -amount, 0.0);
}

void keepLevel(Camera* /*camera*/, double /*amount*/) {}

/* Indexed by CAM_ORBIT_ style. */
constexpr CamOrbitStyle kOrbitStyles[] = {
    {trackballOrbit,
     camTrackballSceneRotate,
     {camTrackballTurnU, camTrackballTurnV, camTrackballTurnW},
     true},
    {turntableOrbit, turntableSceneRotate, {turntableTurnU, turntableTurnV, keepLevel}, false},
};
static_assert(CAM_ORBIT_TRACKBALL == 0 && CAM_ORBIT_TURNTABLE == 1, "styles by their number");

}  // namespace

const CamOrbitStyle& camOrbitStyleOf(const Camera& camera) {
    return kOrbitStyles[camera.orbitStyle];
}

int camOrbitRecord(Camera* camera, double azimuth, double elevation) {
    if (!std::isfinite(azimuth) || !std::isfinite(elevation)) {
        return 0;
    }
    const auto orbit = camOrbitStyleOf(*camera).orbit;
    return camGuard(camera, kTurnFields,
                    [orbit, azimuth, elevation](Camera* c) { orbit(c, azimuth, elevation); })
               ? 1
               : 0;
}

int camTwistRecord(Camera* camera, double angle) {
    if (!std::isfinite(angle)) {
        return 0;
    }
    /* A style that keeps the horizon level accepts the twist and does
     * nothing. */
    if (!camOrbitStyleOf(*camera).twists) {
        return 1;
    }
    return camGuard(camera, kTurnFields,
                    [angle](Camera* c) {
                        double u[3];
                        double v[3];
                        double w[3];
                        camViewFrame(*c, u, v, w);
                        /* The camera turns the other way about w, toward the
                         * viewer, so the picture turns by +angle. */
                        turnAboutCenter(c, w, -angle);
                    })
               ? 1
               : 0;
}

int camSetOrbitStyle(void* canvas, int style) {
    Camera* camera = camFind(canvas);
    if (camera == nullptr || (style != CAM_ORBIT_TRACKBALL && style != CAM_ORBIT_TURNTABLE)) {
        return 0;
    }
    camera->orbitStyle = style;
    return 1;
}

void camGetOrbitStyle(void* canvas, int* style) {
    camRun(canvas, CAM_FIELDS_NONE, [style](const Camera* camera) {
        if (style != nullptr) {
            *style = camera->orbitStyle;
        }
    });
}

int camSetWorldUp(void* canvas, const double up[3]) {
    Camera* camera = camFind(canvas);
    double unit[3];
    if (camera == nullptr || up == nullptr || !std::isfinite(up[0]) || !std::isfinite(up[1]) ||
        !std::isfinite(up[2]) || !camScaledUnit3(up, unit)) {
        return 0;
    }
    camCopy3(camera->worldUp, unit);
    return 1;
}

void camGetWorldUp(void* canvas, double up[3]) {
    camRun(canvas, CAM_FIELDS_NONE, [up](const Camera* camera) {
        if (up != nullptr) {
            camCopy3(up, camera->worldUp);
        }
    });
}
