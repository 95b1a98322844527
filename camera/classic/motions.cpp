// SPDX-License-Identifier: MIT
/*
 * motions.cpp: the view basis, the two motion primitives and the eleven drag
 * operations.
 *
 * Relies on xform for the rotations. Every camera motion of the library ends
 * in camRotateView or camTranslateView (the dial and key turns in
 * camRotateView's arithmetic, camTurnAbout, done aside and checked before
 * it is stored), but for three drags: the window zoom and window pan work
 * on the window alone, and the dolly moves the eye alone along the line of
 * sight, the center staying, with near and far shortened or lengthened by
 * the same step so that the clip planes stay where they were in the scene.
 */
#include <cmath>

#include "camera/internal.h"
#include "xform/xform.h"

namespace {

/* Of length one to the rounding of a normalization. A vector normalized by
 * a length whose squares fell below the smallest normal double is not: its
 * length is off by as much as a part in a thousand. */
bool isUnit(const double v[3]) {
    return std::fabs(camDot3(v, v) - 1.0) <= 1e-12;
}

/* A unit vector perpendicular to the unit vector w: w crossed with the world
 * axis it leans on least. */
void anyPerpendicular(const double w[3], double out[3]) {
    int least = 0;
    for (int i = 1; i < 3; ++i) {
        if (std::fabs(w[i]) < std::fabs(w[least])) {
            least = i;
        }
    }
    double axis[3] = {0.0, 0.0, 0.0};
    axis[least] = 1.0;
    double cross[3];
    vecCross(axis, w, cross);
    vecNormalize(cross, out);
}

/* Angle in radians that the pointer sweeps about the canvas centre during
 * the current drag step, from the drag's last position. */
double sweptAngle(const Camera* camera, const CamDrag& drag, double dx, double dy) {
    const double x1 = camera->width * dx + drag.lastX;
    const double y1 = camera->height * dy + drag.lastY;
    const double cx = camera->width * 0.5;
    const double cy = camera->height * 0.5;
    const double a1 = std::atan2(y1 - cy, x1 - cx);
    const double a0 = std::atan2(drag.lastY - cy, drag.lastX - cx);
    return a1 - a0;
}

void rotateAboutView(Camera* camera, double dx, double dy, const double pivot[3]) {
    for (int i = 0; i < 3; ++i) {
        camera->rotAxis[i] = dx * camera->basisV[i] - dy * camera->basisU[i];
    }
    for (int i = 0; i < 3; ++i) {
        camera->rotPivot[i] = pivot[i];
    }
    camera->rotAngle = -kDegreesPerDrag * std::sqrt(dx * dx + dy * dy);
    camRotateView(camera);
}

void twistAboutSight(Camera* camera, double angle, const double pivot[3]) {
    for (int i = 0; i < 3; ++i) {
        camera->rotAxis[i] = camera->basisW[i];
        camera->rotPivot[i] = pivot[i];
    }
    camera->rotAngle = angle;
    camRotateView(camera);
}

/* w: the unit vector from center toward eye. */
void sightOf(const Camera& camera, double w[3]) {
    const double sight[3] = {camera.center[0] - camera.eye[0], camera.center[1] - camera.eye[1],
                             camera.center[2] - camera.eye[2]};
    /* Cleared first so that a line of sight without direction, which
     * vecNormalize leaves alone, shows as a zero vector below. */
    w[0] = 0.0;
    w[1] = 0.0;
    w[2] = 0.0;
    vecNormalize(sight, w);
    for (int i = 0; i < 3; ++i) {
        w[i] *= -1.0;
    }
    /* Undefined when eye is on center, or when the length or the difference
     * itself overflows: the line of sight then comes from a rescaled
     * difference, or from the difference of the halves, which is finite for
     * any two finite points, or is the world z axis when eye and center
     * coincide. */
    if (!isUnit(w)) {
        const double halves[3] = {0.5 * camera.center[0] - 0.5 * camera.eye[0],
                                  0.5 * camera.center[1] - 0.5 * camera.eye[1],
                                  0.5 * camera.center[2] - 0.5 * camera.eye[2]};
        double backward[3];
        if (camScaledUnit3(sight, backward) || camScaledUnit3(halves, backward)) {
            for (int i = 0; i < 3; ++i) {
                w[i] = -backward[i];
            }
        } else {
            w[0] = 0.0;
            w[1] = 0.0;
            w[2] = 1.0;
        }
    }
}

}  // namespace

void camViewFrame(const Camera& camera, double u[3], double v[3], double w[3]) {
    sightOf(camera, w);
    vecCross(camera.up, w, u);
    vecNormalize(u, u);
    /* Undefined when up lies along the line of sight or its length over- or
     * underflows. Rather than rotate about a zero axis (which would shrink
     * the view) the right vector comes from a rescaled up, or is any
     * perpendicular when up has no usable direction: the basis stays a
     * right-handed orthonormal frame. */
    if (!isUnit(u)) {
        double upDirection[3];
        double right[3] = {0.0, 0.0, 0.0};
        if (camScaledUnit3(camera.up, upDirection)) {
            vecCross(upDirection, w, right);
        }
        if (!camScaledUnit3(right, u)) {
            anyPerpendicular(w, u);
        }
    }
    vecCross(w, u, v);
}

void camUpdateSight(Camera* camera) {
    sightOf(*camera, camera->basisW);
}

void camUpdateFrame(Camera* camera) {
    camViewFrame(*camera, camera->basisU, camera->basisV, camera->basisW);
}

void camUpdateBasis(Camera* camera, BasisNeed need) {
    if (need == BASIS_FULL) {
        camUpdateFrame(camera);
    } else if (need == BASIS_SIGHT) {
        camUpdateSight(camera);
    }
}

void camRotateView(Camera* camera) {
    /* The rotation is built once, about the origin; eye and center turn
     * about the pivot as their offsets from it, up as a direction. Each
     * triple is stored whole, as the rollback guard of the next step copies
     * it (see camCopy3). */
    double r[9];
    mtxRotationMatrix(camera->rotAngle, camera->rotAxis[0], camera->rotAxis[1], camera->rotAxis[2],
                      r);
    const double* pivot = camera->rotPivot;
    const double origin[3] = {0.0, 0.0, 0.0};
    double turned[3];
    camTurnAbout(r, camera->eye, pivot, turned);
    camCopy3(camera->eye, turned);
    camTurnAbout(r, camera->center, pivot, turned);
    camCopy3(camera->center, turned);
    camTurnAbout(r, camera->up, origin, turned);
    camCopy3(camera->up, turned);
}

void camTranslateView(Camera* camera) {
    for (int i = 0; i < 3; ++i) {
        camera->eye[i] += camera->translation[i];
        camera->center[i] += camera->translation[i];
    }
}

void camZoomWindow(Camera* camera, double dx, double /*dy*/) {
    /* A step of a whole canvas width or more to the left (possible when the
     * pointer leaves the canvas during a drag) has no meaningful scale: the
     * divisor would be zero or turn the window inside out. It is skipped. */
    double s = dx + 1.0;
    if (!(s > 0.0)) {
        return;
    }
    const double allowed =
        camLimitZoom(*camera, 1.0 / s, (camera->winBottom + camera->winTop) * 0.5);
    if (allowed != 1.0 / s) {
        s = 1.0 / allowed;
    }
    const double cx = (camera->winLeft + camera->winRight) * 0.5;
    const double cy = (camera->winBottom + camera->winTop) * 0.5;
    const double hw = (camera->winRight - camera->winLeft) * 0.5;
    const double hh = (camera->winTop - camera->winBottom) * 0.5;
    camera->winLeft = cx - hw / s;
    camera->winRight = cx + hw / s;
    camera->winBottom = cy - hh / s;
    camera->winTop = cy + hh / s;
}

void camPanWindow(Camera* camera, double dx, double dy) {
    const double ww = camera->winRight - camera->winLeft;
    const double wh = camera->winTop - camera->winBottom;
    camera->winLeft -= ww * dx;
    camera->winRight -= ww * dx;
    camera->winBottom -= wh * dy;
    camera->winTop -= wh * dy;
}

void camDolly(Camera* camera, double dx, double /*dy*/) {
    const double step = camLimitDollyStep(*camera, (camera->winRight - camera->winLeft) * dx);
    /* The strict test keeps zNear above zero: the eye never reaches the near
     * plane's position. */
    if (!(step < camera->zNear)) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        camera->eye[i] -= step * camera->basisW[i];
    }
    camera->zNear -= step;
    camera->zFar -= step;
}

void camSceneRotate(Camera* camera, double dx, double dy) {
    camOrbitStyleOf(*camera).sceneRotate(camera, dx, dy);
}

void camTrackballSceneRotate(Camera* camera, double dx, double dy) {
    const double* centre = camOrbitCentre(*camera);
    const double pivot[3] = {centre[0], centre[1], centre[2]};
    rotateAboutView(camera, dx, dy, pivot);
}

void camWalkRotate(Camera* camera, double dx, double dy) {
    const double pivot[3] = {camera->eye[0], camera->eye[1], camera->eye[2]};
    rotateAboutView(camera, dx, dy, pivot);
}

void camSceneTwistFrom(Camera* camera, const CamDrag& drag, double dx, double dy) {
    /* The picture turns with the pointer. The swept angle is not reduced to
     * half a turn: a step across the negative x half-axis differs by a full
     * turn, which is the same rotation. A style that keeps the horizon
     * level does not twist. */
    if (!camOrbitStyleOf(*camera).twists) {
        return;
    }
    const double pivot[3] = {camera->center[0], camera->center[1], camera->center[2]};
    twistAboutSight(camera, -sweptAngle(camera, drag, dx, dy) * kDegreesPerRadian, pivot);
}

void camWalkTwistFrom(Camera* camera, const CamDrag& drag, double dx, double dy) {
    const double pivot[3] = {camera->eye[0], camera->eye[1], camera->eye[2]};
    twistAboutSight(camera, +sweptAngle(camera, drag, dx, dy) * kDegreesPerRadian, pivot);
}

void camSceneTwist(Camera* camera, double dx, double dy) {
    CamDrag drag;
    camMouseDragNow(&drag);
    camSceneTwistFrom(camera, drag, dx, dy);
}

void camWalkTwist(Camera* camera, double dx, double dy) {
    CamDrag drag;
    camMouseDragNow(&drag);
    camWalkTwistFrom(camera, drag, dx, dy);
}

void camScenePan(Camera* camera, double dx, double dy) {
    const double ww = camera->winRight - camera->winLeft;
    const double wh = camera->winTop - camera->winBottom;
    for (int i = 0; i < 3; ++i) {
        camera->translation[i] = (-ww * dx) * camera->basisU[i] + (-wh * dy) * camera->basisV[i];
    }
    camTranslateView(camera);
}

void camWalkPan(Camera* camera, double dx, double dy) {
    const double ww = camera->winRight - camera->winLeft;
    const double wh = camera->winTop - camera->winBottom;
    for (int i = 0; i < 3; ++i) {
        camera->translation[i] = (ww * dx) * camera->basisU[i] + (wh * dy) * camera->basisV[i];
    }
    camTranslateView(camera);
}

void camSceneAdvance(Camera* camera, double /*dx*/, double dy) {
    const double wh = camera->winTop - camera->winBottom;
    for (int i = 0; i < 3; ++i) {
        camera->translation[i] = (wh * dy) * camera->basisW[i];
    }
    camTranslateView(camera);
}

void camWalkAdvance(Camera* camera, double /*dx*/, double dy) {
    const double wh = camera->winTop - camera->winBottom;
    for (int i = 0; i < 3; ++i) {
        camera->translation[i] = (-wh * dy) * camera->basisW[i];
    }
    camTranslateView(camera);
}
