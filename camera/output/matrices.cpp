// SPDX-License-Identifier: MIT
/*
 * matrices.cpp: the record as matrices any renderer loads, and the way from
 * a pixel into the scene and back: the view and projection matrices, the
 * ray through a pixel, and where a world point falls on the canvas.
 *
 * Relies on camViewFrame (motions.cpp) for the look-at frame, so that the
 * matrices see the view exactly as the motions turn it. Only reads records.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "camera/internal.h"

namespace {

/* Within the finite range of doubles: a NaN (only the sum of two overflows
 * of opposite signs makes one) reads as 0, an overflow as the largest
 * double of its sign. The getters hold every output so, as the records are
 * finite but may be as large as doubles go. */
double held(double value) {
    if (value != value) {
        return 0.0;
    }
    /* Compared, not fmin and fmax, which are calls. */
    return std::clamp(value, -DBL_MAX, DBL_MAX);
}

/* A projection matrix by the six entries that vary, column-major: the
 * window's scales m[0] and m[5], its offsets (m[8] and m[9] in
 * perspective, m[12] and m[13] in orthographic projection) and the depth
 * row's m[10] and m[14]. The others are 0 but m[11], -1 in perspective,
 * and m[15], 1 in orthographic projection. The getter keeps the six in
 * registers and writes each entry of the caller's matrix once: a matrix
 * built in an array and copied on costs twice as much (the zeroing is a
 * string store, and the copies read in pairs what was stored one by one,
 * which a processor cannot forward from its stores). */
template <typename Real>
struct Projection {
    bool perspective;
    Real scaleX;
    Real scaleY;
    Real offsetX;
    Real offsetY;
    Real m10;
    Real m14;
};

/* The record's projection for `clip`: glFrustum's or glOrtho's matrix, its
 * depth row remapped. False for an unknown clip convention. */
bool projectionOf(const Camera& camera, int clip, Projection<double>* p) {
    if (clip != CAM_CLIP_MINUS_ONE_TO_ONE && clip != CAM_CLIP_ZERO_TO_ONE &&
        clip != CAM_CLIP_REVERSED_Z && clip != CAM_CLIP_REVERSED_Z_INFINITE) {
        return false;
    }
    const double l = camera.winLeft;
    const double r = camera.winRight;
    const double b = camera.winBottom;
    const double t = camera.winTop;
    const double n = camera.zNear;
    const double f = camera.zFar;
    p->perspective = camIsPerspective(camera.projection);
    if (!p->perspective) {
        p->scaleX = 2.0 / (r - l);
        p->scaleY = 2.0 / (t - b);
        p->offsetX = -(r + l) / (r - l);
        p->offsetY = -(t + b) / (t - b);
        if (clip == CAM_CLIP_MINUS_ONE_TO_ONE) {
            p->m10 = -2.0 / (f - n);
            p->m14 = -(f + n) / (f - n);
        } else if (clip == CAM_CLIP_ZERO_TO_ONE) {
            p->m10 = -1.0 / (f - n);
            p->m14 = -n / (f - n);
        } else {
            /* An orthographic depth cannot reach infinity: with the far
             * plane at infinity asked for, it stays where the record has it. */
            p->m10 = 1.0 / (f - n);
            p->m14 = f / (f - n);
        }
        return true;
    }
    p->scaleX = 2.0 * n / (r - l);
    p->scaleY = 2.0 * n / (t - b);
    p->offsetX = (r + l) / (r - l);
    p->offsetY = (t + b) / (t - b);
    /* The reversed depth is the clip w less the zero-to-one depth. Near
     * times far is formed as near times far / (far - near), a number near
     * 1, so that it underflows or overflows only where the result does. */
    if (clip == CAM_CLIP_MINUS_ONE_TO_ONE) {
        p->m10 = -(f + n) / (f - n);
        p->m14 = -2.0 * (n * (f / (f - n)));
    } else if (clip == CAM_CLIP_ZERO_TO_ONE) {
        p->m10 = f / (n - f);
        p->m14 = -(n * (f / (f - n)));
    } else if (clip == CAM_CLIP_REVERSED_Z) {
        p->m10 = n / (f - n);
        p->m14 = n * (f / (f - n));
    } else {
        /* The reversed depth's limit as far goes to infinity: near over the
         * distance in front of the eye, 1 at the near plane, 0 at infinity. */
        p->m10 = 0.0;
        p->m14 = n;
    }
    return true;
}

/* The projection in the caller's type, each entry converted. */
template <typename Real>
Projection<Real> converted(const Projection<double>& p) {
    return {p.perspective,
            static_cast<Real>(p.scaleX),
            static_cast<Real>(p.scaleY),
            static_cast<Real>(p.offsetX),
            static_cast<Real>(p.offsetY),
            static_cast<Real>(p.m10),
            static_cast<Real>(p.m14)};
}

/* The clip-space depth (z / w) the matrix gives a point `distance` in front
 * of the eye, in its own type. In perspective w is the distance, divided
 * first, so a distance beyond the type's range gives the limit. */
template <typename Real>
Real depthAt(const Projection<Real>& p, double distance) {
    const Real d = static_cast<Real>(distance);
    return p.perspective ? -p.m10 + p.m14 / d : -p.m10 * d + p.m14;
}

/* The ends of a clip convention's depth range, at near and at far (the far
 * end of the infinite one is that of the reversed one: there it is reached
 * at infinity only). */
void depthEnds(int clip, double* atNear, double* atFar) {
    *atNear = clip == CAM_CLIP_MINUS_ONE_TO_ONE ? -1.0 : clip == CAM_CLIP_ZERO_TO_ONE ? 0.0 : 1.0;
    *atFar = clip == CAM_CLIP_REVERSED_Z || clip == CAM_CLIP_REVERSED_Z_INFINITE ? 0.0 : 1.0;
}

/* 2^-10 of the depth range: what a projection's rounding may move a plane
 * off its end. Far beyond it, the depths a renderer gets say nothing of
 * the scene. */
constexpr double kDepthSlack = 0x1p-10;

/* Whether every entry of a projection matrix is finite in its type, and
 * so is every entry of its inverse: each scale's reciprocal and each
 * offset over its scale (the depth's scale is m[14] in perspective, m[10]
 * in orthographic projection). With every entry at most 2^60 and every
 * scale at least 2^-60 in magnitude, no entry of the inverse exceeds 2^120
 * (a quotient's rounding does not pass a power of two it lies under),
 * within float's range and double's: only a matrix of extreme sizes is
 * divided out. */
template <typename Real>
bool isInvertible(const Projection<Real>& p) {
    const Real scales[3] = {p.scaleX, p.scaleY, p.perspective ? p.m14 : p.m10};
    const Real offsets[3] = {p.offsetX, p.offsetY, p.perspective ? p.m10 : p.m14};
    bool moderate = true;
    for (int k = 0; k < 3; ++k) {
        moderate &= std::fabs(scales[k]) >= Real(0x1p-60) && std::fabs(scales[k]) <= Real(0x1p60) &&
                    std::fabs(offsets[k]) <= Real(0x1p60);
    }
    if (moderate) {
        return true;
    }
    for (int k = 0; k < 3; ++k) {
        if (!std::isfinite(scales[k]) || !std::isfinite(offsets[k]) ||
            !std::isfinite(1 / scales[k]) || !std::isfinite(offsets[k] / scales[k])) {
            return false;
        }
    }
    return true;
}

/* Whether a projection matrix, converted to the caller's type, is one a
 * renderer can draw with: every entry finite, invertible in that type,
 * and mapping the near and far planes to their ends of the clip range and
 * the center, where it lies between them, inside it. A size beyond the
 * type's range overflows or flushes an entry to zero; near times far lost
 * in the rounding of far - near puts every depth at one end. */
template <typename Real>
bool isDrawable(const Projection<Real>& p, const Camera& camera, int clip) {
    if (!isInvertible(p)) {
        return false;
    }
    double nearEnd;
    double farEnd;
    depthEnds(clip, &nearEnd, &farEnd);
    const double atNear = depthAt(p, camera.zNear);
    const double atFar = depthAt(p, camera.zFar);
    const bool farPlaneHeld = clip == CAM_CLIP_REVERSED_Z_INFINITE && p.perspective
                                  ? atFar >= -kDepthSlack && atFar < atNear
                                  : std::fabs(atFar - farEnd) <= kDepthSlack;
    /* The center needs no test of its own. depthAt is monotonic in the
     * distance (a conversion, one product or quotient by a constant and one
     * sum, each correctly rounded), so a center between near and far maps
     * between the planes' depths. These lie within the clip range widened
     * by the slack when the comparisons hold: a depth within 2^-10 of an
     * end of -1, 0 or 1 is subtracted from it exactly (Sterbenz). */
    return std::fabs(atNear - nearEnd) <= kDepthSlack && farPlaneHeld;
}

/* The projection refuses, besides an unknown clip convention, a record
 * without a depth range (a fresh one, whose near of 0 makes the perspective
 * matrix singular) and one whose matrix a renderer could not draw with in
 * the caller's type (isDrawable: sizes beyond its range, floats ending near
 * 3.4e38, and depth ranges it cannot resolve). Nothing is written then. */
template <typename Real>
int getProjection(void* canvas, int clip, Real out[16]) {
    int taken = 0;
    camRun(canvas, CAM_FIELDS_NONE, [&](const Camera* camera) {
        Projection<double> exact;
        if (!camDepthIsSound(camera->zNear, camera->zFar) || !projectionOf(*camera, clip, &exact)) {
            return;
        }
        const Projection<Real> p = converted<Real>(exact);
        if (!isDrawable(p, *camera, clip)) {
            return;
        }
        const bool persp = p.perspective;
        const Real column0[4] = {p.scaleX, 0, 0, 0};
        const Real column1[4] = {0, p.scaleY, 0, 0};
        const Real column2[4] = {persp ? p.offsetX : 0, persp ? p.offsetY : 0, p.m10,
                                 Real(persp ? -1 : 0)};
        const Real column3[4] = {persp ? 0 : p.offsetX, persp ? 0 : p.offsetY, p.m14,
                                 Real(persp ? 0 : 1)};
        const Real* columns[4] = {column0, column1, column2, column3};
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                out[c * 4 + r] = columns[c][r];
            }
        }
        taken = 1;
    });
    return taken;
}

/* The view matrix always exists: eye on center or up along the line of
 * sight, where gluLookAt has no answer, get the frame the motions use (see
 * camViewFrame). Only the translation can leave the type's range (an eye
 * beyond 3.4e38 for floats); it is held at the largest finite value. */
template <typename Real>
void getView(void* canvas, Real out[16], double largest) {
    camRun(canvas, CAM_FIELDS_NONE, [&](const Camera* camera) {
        double u[3];
        double v[3];
        double w[3];
        camViewFrame(*camera, u, v, w);
        const double* rows[3] = {u, v, w};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                out[c * 4 + r] = static_cast<Real>(rows[r][c]);
            }
            const double translation = held(-camDot3(rows[r], camera->eye));
            out[12 + r] = static_cast<Real>(std::clamp(translation, -largest, largest));
            out[r * 4 + 3] = 0;
        }
        out[15] = 1;
    });
}

}  // namespace

void camPixelFractions(const Camera& camera, int x, int y, double* fx, double* fy) {
    *fx = (x + 0.5) / camPixelsAcross(camera.width);
    *fy = (y + 0.5) / camPixelsAcross(camera.height);
}

void camPixelToWindow(const Camera& camera, int x, int y, double* wx, double* wy) {
    double fx;
    double fy;
    camPixelFractions(camera, x, y, &fx, &fy);
    *wx = camera.winLeft + (camera.winRight - camera.winLeft) * fx;
    *wy = camera.winTop - (camera.winTop - camera.winBottom) * fy;
}

void camGetViewMatrix(void* canvas, double m[16]) {
    getView(canvas, m, DBL_MAX);
}

void camGetViewMatrixf(void* canvas, float m[16]) {
    getView(canvas, m, FLT_MAX);
}

int camGetProjectionMatrix(void* canvas, int clip, double m[16]) {
    return getProjection(canvas, clip, m);
}

int camGetProjectionMatrixf(void* canvas, int clip, float m[16]) {
    return getProjection(canvas, clip, m);
}

void camGetRay(void* canvas, int x, int y, double origin[3], double direction[3]) {
    camRun(canvas, CAM_FIELDS_NONE, [&](const Camera* camera) {
        double u[3];
        double v[3];
        double w[3];
        camViewFrame(*camera, u, v, w);
        double wx;
        double wy;
        camPixelToWindow(*camera, x, y, &wx, &wy);
        const double n = camera->zNear;
        if (!camIsPerspective(camera->projection)) {
            for (int i = 0; i < 3; ++i) {
                origin[i] = held(camera->eye[i] + (held(wx * u[i] + wy * v[i]) - n * w[i]));
                direction[i] = -w[i];
            }
            return;
        }
        /* Toward the pixel's point in the near plane. With a near distance of
         * zero (a fresh record) the pixel at the window's centre has no such
         * direction; it looks along the line of sight. */
        const double toward[3] = {held(wx * u[0] + wy * v[0] - n * w[0]),
                                  held(wx * u[1] + wy * v[1] - n * w[1]),
                                  held(wx * u[2] + wy * v[2] - n * w[2])};
        double unit[3];
        const bool aimed = camScaledUnit3(toward, unit);
        for (int i = 0; i < 3; ++i) {
            origin[i] = camera->eye[i];
            direction[i] = aimed ? unit[i] : -w[i];
        }
    });
}

int camProject(void* canvas, const double point[3], double* x, double* y, double* depth) {
    int inside = 0;
    camRun(canvas, CAM_FIELDS_NONE, [&](const Camera* camera) {
        double u[3];
        double v[3];
        double w[3];
        camViewFrame(*camera, u, v, w);
        const double offset[3] = {point[0] - camera->eye[0], point[1] - camera->eye[1],
                                  point[2] - camera->eye[2]};
        double sx = camDot3(u, offset);
        double sy = camDot3(v, offset);
        /* Distance in front of the eye, along the line of sight. */
        double ahead = -camDot3(w, offset);
        const double n = camera->zNear;
        const double f = camera->zFar;
        const bool orthographic = !camIsPerspective(camera->projection);
        inside = ahead >= n && ahead <= f && (orthographic || ahead > 0.0) ? 1 : 0;
        double d;
        if (orthographic) {
            d = (ahead - n) / (f - n);
        } else {
            /* A point in the plane of the eye has no image. It is taken as
             * just in front of the eye, the limit from the side that can be
             * seen: it lands far off the canvas in its own direction (held
             * at the largest double; the eye itself at the window's centre,
             * or where the window puts the line of sight), with a depth far
             * below 0, and is reported outside. */
            if (ahead == 0.0) {
                ahead = DBL_TRUE_MIN;
            }
            sx = n * (sx / ahead);
            sy = n * (sy / ahead);
            d = (f / (f - n)) * (1.0 - n / ahead);
        }
        const double px = camPixelsAcross(camera->width) *
                          ((sx - camera->winLeft) / (camera->winRight - camera->winLeft));
        const double py = camPixelsAcross(camera->height) *
                          ((camera->winTop - sy) / (camera->winTop - camera->winBottom));
        if (x != nullptr) {
            *x = held(px);
        }
        if (y != nullptr) {
            *y = held(py);
        }
        if (depth != nullptr) {
            *depth = held(d);
        }
    });
    return inside;
}
