// SPDX-License-Identifier: MIT
/*
 * matrices.cpp: the record as matrices any renderer loads, and the way from
 * a pixel into the scene and back: the view and projection matrices, the
 * ray through a pixel, and where a world point falls on the canvas.
 *
 * Relies on camViewFrame (motions.cpp) for the look-at frame, so that the
 * matrices see the view exactly as the motions turn it. Only reads records.
 */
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
    return std::fmax(-DBL_MAX, std::fmin(DBL_MAX, value));
}

/* The six numbers of the record's projection, column-major, for `clip`:
 * glFrustum's or glOrtho's matrix, its depth row remapped. False for an
 * unknown clip convention. */
bool projectionMatrix(const Camera& camera, int clip, double m[16]) {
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
    for (int i = 0; i < 16; ++i) {
        m[i] = 0.0;
    }
    if (!camIsPerspective(camera.projection)) {
        m[0] = 2.0 / (r - l);
        m[5] = 2.0 / (t - b);
        m[12] = -(r + l) / (r - l);
        m[13] = -(t + b) / (t - b);
        m[15] = 1.0;
        if (clip == CAM_CLIP_MINUS_ONE_TO_ONE) {
            m[10] = -2.0 / (f - n);
            m[14] = -(f + n) / (f - n);
        } else if (clip == CAM_CLIP_ZERO_TO_ONE) {
            m[10] = -1.0 / (f - n);
            m[14] = -n / (f - n);
        } else {
            /* An orthographic depth cannot reach infinity: with the far
             * plane at infinity asked for, it stays where the record has it. */
            m[10] = 1.0 / (f - n);
            m[14] = f / (f - n);
        }
        return true;
    }
    m[0] = 2.0 * n / (r - l);
    m[5] = 2.0 * n / (t - b);
    m[8] = (r + l) / (r - l);
    m[9] = (t + b) / (t - b);
    m[11] = -1.0;
    /* The reversed depth is the clip w less the zero-to-one depth. Near
     * times far is formed as near times far / (far - near), a number near
     * 1, so that it underflows or overflows only where the result does. */
    const double nearTimesFarOverRange = n * (f / (f - n));
    if (clip == CAM_CLIP_MINUS_ONE_TO_ONE) {
        m[10] = -(f + n) / (f - n);
        m[14] = -2.0 * nearTimesFarOverRange;
    } else if (clip == CAM_CLIP_ZERO_TO_ONE) {
        m[10] = f / (n - f);
        m[14] = -nearTimesFarOverRange;
    } else if (clip == CAM_CLIP_REVERSED_Z) {
        m[10] = n / (f - n);
        m[14] = nearTimesFarOverRange;
    } else {
        /* The reversed depth's limit as far goes to infinity: near over the
         * distance in front of the eye, 1 at the near plane, 0 at infinity. */
        m[14] = n;
    }
    return true;
}

/* The clip-space depth (z / w) the matrix gives a point `distance` in front
 * of the eye, in its own type. In perspective w is the distance, divided
 * first, so a distance beyond the type's range gives the limit. */
template <typename Real>
Real depthAt(const Real m[16], bool perspective, double distance) {
    const Real d = static_cast<Real>(distance);
    return perspective ? -m[10] + m[14] / d : -m[10] * d + m[14];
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

/* Whether a projection matrix, converted to the caller's type, is one a
 * renderer can draw with: every entry finite, invertible in that type
 * (each entry of its inverse finite: the window's scale and the depth's,
 * and the offsets over them), and mapping the near and far planes to their
 * ends of the clip range and the center, where it lies between them,
 * inside it. A size beyond the type's range overflows or flushes an entry
 * to zero; near times far lost in the rounding of far - near puts every
 * depth at one end. */
template <typename Real>
bool isDrawable(const Real m[16], const Camera& camera, int clip) {
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(m[i])) {
            return false;
        }
    }
    const bool perspective = camIsPerspective(camera.projection);
    /* Where the window's offsets and the depth's scale and offset sit. */
    const int offsetX = perspective ? 8 : 12;
    const int offsetY = offsetX + 1;
    const int depthScale = perspective ? 14 : 10;
    const int depthOffset = perspective ? 10 : 14;
    const Real inverse[6] = {1 / m[0],          m[offsetX] / m[0], 1 / m[5],
                             m[offsetY] / m[5], 1 / m[depthScale], m[depthOffset] / m[depthScale]};
    for (Real entry : inverse) {
        if (!std::isfinite(entry)) {
            return false;
        }
    }
    double nearEnd;
    double farEnd;
    depthEnds(clip, &nearEnd, &farEnd);
    const double atNear = depthAt(m, perspective, camera.zNear);
    const double atFar = depthAt(m, perspective, camera.zFar);
    const bool farPlaneHeld = clip == CAM_CLIP_REVERSED_Z_INFINITE && perspective
                                  ? atFar >= -kDepthSlack && atFar < atNear
                                  : std::fabs(atFar - farEnd) <= kDepthSlack;
    if (!(std::fabs(atNear - nearEnd) <= kDepthSlack) || !farPlaneHeld) {
        return false;
    }
    const double distance = camEyeDistance(camera);
    if (distance >= camera.zNear && distance <= camera.zFar) {
        const double atCenter = depthAt(m, perspective, distance);
        return atCenter >= std::fmin(nearEnd, farEnd) - kDepthSlack &&
               atCenter <= std::fmax(nearEnd, farEnd) + kDepthSlack;
    }
    return true;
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
        double m[16];
        if (!camDepthIsSound(camera->zNear, camera->zFar) || !projectionMatrix(*camera, clip, m)) {
            return;
        }
        Real converted[16];
        for (int i = 0; i < 16; ++i) {
            converted[i] = static_cast<Real>(m[i]);
        }
        if (!isDrawable(converted, *camera, clip)) {
            return;
        }
        for (int i = 0; i < 16; ++i) {
            out[i] = converted[i];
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
            out[12 + r] = static_cast<Real>(std::fmax(-largest, std::fmin(largest, translation)));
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
