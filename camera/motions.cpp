/*
 * motions.cpp: the view basis, the two motion primitives and the eleven drag
 * operations.
 *
 * Relies on xform for the rotations. Every camera motion of the library ends
 * in camRotateView or camTranslateView; the window zoom, window pan and dolly
 * work on the window and the near/far distances instead.
 */
#include <cmath>

#include "camera/internal.h"
#include "xform/xform.h"

double basisU[3] = {1.0, 0.0, 0.0};
double basisV[3] = {0.0, 1.0, 0.0};
double basisW[3] = {0.0, 0.0, 1.0};

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
/* A drag across the full canvas width turns the camera by half a turn. */
constexpr double kDegreesPerDrag = 180.0;

bool isUnit(const double v[3]) {
    const double lengthSquared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    return std::isfinite(lengthSquared) && lengthSquared > 0.5;
}

/* Unit vector along v even when |v|^2 over- or underflows: v is scaled by its
 * largest component first. False when v is zero or not finite. */
bool unitDirection(const double v[3], double out[3]) {
    double largest = 0.0;
    for (int i = 0; i < 3; ++i) {
        largest = std::fmax(largest, std::fabs(v[i]));
    }
    if (!(largest > 0.0) || !std::isfinite(largest)) {
        return false;
    }
    const double scaled[3] = {v[0] / largest, v[1] / largest, v[2] / largest};
    vecNormalize(scaled, out);
    return isUnit(out);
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
 * the current drag step. */
double sweptAngle(const Camera* camera, double dx, double dy) {
    const double x1 = camera->width * dx + dragLastX;
    const double y1 = camera->height * dy + dragLastY;
    const double cx = camera->width * 0.5;
    const double cy = camera->height * 0.5;
    const double a1 = std::atan2(y1 - cy, x1 - cx);
    const double a0 = std::atan2(dragLastY - cy, dragLastX - cx);
    return a1 - a0;
}

void rotateAboutView(Camera* camera, double dx, double dy, const double pivot[3]) {
    for (int i = 0; i < 3; ++i) {
        camera->rotAxis[i] = dx * basisV[i] - dy * basisU[i];
    }
    for (int i = 0; i < 3; ++i) {
        camera->rotPivot[i] = pivot[i];
    }
    camera->rotAngle = -kDegreesPerDrag * std::sqrt(dx * dx + dy * dy);
    camRotateView(camera);
}

void twistAboutSight(Camera* camera, double angle, const double pivot[3]) {
    for (int i = 0; i < 3; ++i) {
        camera->rotAxis[i] = basisW[i];
        camera->rotPivot[i] = pivot[i];
    }
    camera->rotAngle = angle;
    camRotateView(camera);
}

}  // namespace

void camUpdateFrame(Camera* camera) {
    const double sight[3] = {camera->center[0] - camera->eye[0], camera->center[1] - camera->eye[1],
                             camera->center[2] - camera->eye[2]};
    /* Cleared first so that a line of sight without direction, which
     * vecNormalize leaves alone, shows as a zero vector below. */
    basisW[0] = 0.0;
    basisW[1] = 0.0;
    basisW[2] = 0.0;
    vecNormalize(sight, basisW);
    for (double& component : basisW) {
        component *= -1.0;
    }
    vecCross(camera->up, basisW, basisU);
    vecNormalize(basisU, basisU);

    /* The basis is undefined when eye is on center or up lies along the line
     * of sight (or when a length overflows); the normalisations above then
     * leave vectors that are not unit. Rather than rotate about a zero axis
     * (which would shrink the view) the basis falls back to a right-handed
     * orthonormal frame: the line of sight from a rescaled difference, or the
     * world z axis when eye and center coincide; the right vector from a
     * rescaled up, or any perpendicular when up has no usable direction. */
    if (!isUnit(basisW) || !isUnit(basisU)) {
        double backward[3];
        if (unitDirection(sight, backward)) {
            for (int i = 0; i < 3; ++i) {
                basisW[i] = -backward[i];
            }
        } else {
            basisW[0] = 0.0;
            basisW[1] = 0.0;
            basisW[2] = 1.0;
        }
        double upDirection[3];
        double right[3] = {0.0, 0.0, 0.0};
        if (unitDirection(camera->up, upDirection)) {
            vecCross(upDirection, basisW, right);
        }
        if (!unitDirection(right, basisU)) {
            anyPerpendicular(basisW, basisU);
        }
    }
    vecCross(basisW, basisU, basisV);
}

void camRotateView(Camera* camera) {
    mtxIdentity();
    mtxRotateAbout(camera->rotAngle, camera->rotAxis[0], camera->rotAxis[1], camera->rotAxis[2],
                   camera->rotPivot[0], camera->rotPivot[1], camera->rotPivot[2]);
    mtxTransformPoint(&camera->eye[0], &camera->eye[1], &camera->eye[2]);
    mtxTransformPoint(&camera->center[0], &camera->center[1], &camera->center[2]);
    mtxIdentity();
    mtxRotate(camera->rotAngle, camera->rotAxis[0], camera->rotAxis[1], camera->rotAxis[2]);
    mtxTransformPoint(&camera->up[0], &camera->up[1], &camera->up[2]);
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
    const double s = dx + 1.0;
    if (!(s > 0.0)) {
        return;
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
    const double step = (camera->winRight - camera->winLeft) * dx;
    /* The strict test keeps zNear above zero: the eye never reaches the near
     * plane's position. */
    if (!(step < camera->zNear)) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        camera->eye[i] -= step * basisW[i];
    }
    camera->zNear -= step;
    camera->zFar -= step;
}

void camSceneRotate(Camera* camera, double dx, double dy) {
    const double pivot[3] = {camera->center[0], camera->center[1], camera->center[2]};
    rotateAboutView(camera, dx, dy, pivot);
}

void camWalkRotate(Camera* camera, double dx, double dy) {
    const double pivot[3] = {camera->eye[0], camera->eye[1], camera->eye[2]};
    rotateAboutView(camera, dx, dy, pivot);
}

void camSceneTwist(Camera* camera, double dx, double dy) {
    /* The picture turns with the pointer. The swept angle is not reduced to
     * half a turn: a step across the negative x half-axis differs by a full
     * turn, which is the same rotation. */
    const double pivot[3] = {camera->center[0], camera->center[1], camera->center[2]};
    twistAboutSight(camera, -sweptAngle(camera, dx, dy) * kDegreesPerRadian, pivot);
}

void camWalkTwist(Camera* camera, double dx, double dy) {
    const double pivot[3] = {camera->eye[0], camera->eye[1], camera->eye[2]};
    twistAboutSight(camera, +sweptAngle(camera, dx, dy) * kDegreesPerRadian, pivot);
}

void camScenePan(Camera* camera, double dx, double dy) {
    const double ww = camera->winRight - camera->winLeft;
    const double wh = camera->winTop - camera->winBottom;
    for (int i = 0; i < 3; ++i) {
        camera->translation[i] = (-ww * dx) * basisU[i] + (-wh * dy) * basisV[i];
    }
    camTranslateView(camera);
}

void camWalkPan(Camera* camera, double dx, double dy) {
    const double ww = camera->winRight - camera->winLeft;
    const double wh = camera->winTop - camera->winBottom;
    for (int i = 0; i < 3; ++i) {
        camera->translation[i] = (ww * dx) * basisU[i] + (wh * dy) * basisV[i];
    }
    camTranslateView(camera);
}

void camSceneAdvance(Camera* camera, double /*dx*/, double dy) {
    const double wh = camera->winTop - camera->winBottom;
    for (int i = 0; i < 3; ++i) {
        camera->translation[i] = (wh * dy) * basisW[i];
    }
    camTranslateView(camera);
}

void camWalkAdvance(Camera* camera, double /*dx*/, double dy) {
    const double wh = camera->winTop - camera->winBottom;
    for (int i = 0; i < 3; ++i) {
        camera->translation[i] = (-wh * dy) * basisW[i];
    }
    camTranslateView(camera);
}
