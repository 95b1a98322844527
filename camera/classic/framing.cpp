// SPDX-License-Identifier: MIT
/*
 * framing.cpp: reset, fit and zoom of the view window around the scene box,
 * the zoom about the window's centre or about the point under a pixel.
 *
 * Relies on xform (the box is measured through the look-at and, under
 * perspective, the projection onto the near plane, in a matrix of each
 * call's own) and on camAdjustWindow for the canvas aspect.
 */
#include <algorithm>

#include "camera/internal.h"
#include "xform/xform.h"

namespace {

/* camReset: distance from center to eye, and zNear and zFar, as multiples of
 * the box's largest extent; zNear and zFar then lie half a cube diagonal in
 * front of and behind the center. */
constexpr double kEyeDistanceFactor = 2.5980762;
constexpr double kNearFactor = 1.7320508;
constexpr double kFarFactor = 3.4641016;
/* Each half-size of the window is this times the box's full projected size:
 * a 15 % margin on every side. */
constexpr double kWindowFactor = 0.575;
constexpr double kZoomInFactor = 0.8333333333333334; /* 1 / 1.2 as a double */
constexpr double kZoomOutFactor = 1.2;

/* The homogeneous coordinate the matrix gives the point, summed in the
 * order mtxTransformPointOn uses. */
double homogeneousW(const MtxMatrix& matrix, const double point[3]) {
    const double* m = matrix.m;
    return m[12] * point[0] + m[13] * point[1] + m[14] * point[2] + m[15];
}

/* Two doubles in one register: x and y divided by their W in one
 * instruction, each lane rounded as its own division is. */
typedef double CamPair __attribute__((vector_size(16)));

/* Where the matrix takes a point on the canvas plane: x and y as
 * mtxTransformPointOn gives them (summed in its order, divided by its W,
 * `tw`, and left as they were where W is 0), without the depth, which no
 * framing reads. A W of exactly 1 (every point of an orthographic framing)
 * divides nothing. */
void projectXY(const MtxMatrix& matrix, double point[3], double tw) {
    const double* m = matrix.m;
    const double px = point[0];
    const double py = point[1];
    const double pz = point[2];
    const double tx = m[0] * px + m[1] * py + m[2] * pz + m[3];
    const double ty = m[4] * px + m[5] * py + m[6] * pz + m[7];
    if (tw == 0.0) {
        return;
    }
    if (tw == 1.0) {
        point[0] = tx;
        point[1] = ty;
        return;
    }
    const CamPair t = {tx, ty};
    const CamPair w = {tw, tw};
    const CamPair projected = t / w;
    point[0] = projected[0];
    point[1] = projected[1];
}

/* The matrix of the look-at and, under perspective, the projection onto
 * the near plane, as mtxIdentityOn, mtxLookAtOn and mtxPerspectiveOn
 * compose it, to the bit, without the products' terms that have a zero
 * factor of the matrix composed on. Such a term, with a finite other
 * factor, is +0 or -0, and adding a zero leaves a non-zero sum as it is:
 * only the sign of a sum that is zero depends on those terms, so a zero
 * sum is taken in full. A frame or a matrix that is not finite (where a
 * zero factor would make NaN) is composed in full. */
template <typename Full>
double fullWhereZero(double reduced, Full&& full) {
    return reduced != 0.0 ? reduced : full();
}

void framingMatrix(const CameraView& lens, MtxMatrix* matrix) {
    double u[3];
    double v[3];
    double w[3];
    mtxLookAtBasis(lens.eye, lens.center, lens.up, u, v, w);
    if (!(camAllFinite(u, 3) && camAllFinite(v, 3) && camAllFinite(w, 3))) {
        mtxIdentityOn(matrix);
        mtxLookAtOn(matrix, lens.eye[0], lens.eye[1], lens.eye[2], lens.center[0], lens.center[1],
                    lens.center[2], lens.up[0], lens.up[1], lens.up[2]);
        if (lens.projection == 'p') {
            mtxPerspectiveOn(matrix, lens.zNear, lens.zNear, lens.zFar);
        }
        return;
    }
    /* The basis (rows u, v, w, then 0 0 0 1) times the translation by -eye. */
    const double t[3] = {-lens.eye[0], -lens.eye[1], -lens.eye[2]};
    const double* rows[3] = {u, v, w};
    double* m = matrix->m;
    for (int i = 0; i < 3; ++i) {
        const double* b = rows[i];
        for (int j = 0; j < 3; ++j) {
            m[4 * i + j] = fullWhereZero(b[j], [b, j] {
                return b[0] * (j == 0 ? 1.0 : 0.0) + b[1] * (j == 1 ? 1.0 : 0.0) +
                       b[2] * (j == 2 ? 1.0 : 0.0) + 0.0 * 0.0;
            });
        }
        m[4 * i + 3] = b[0] * t[0] + b[1] * t[1] + b[2] * t[2] + 0.0 * 1.0;
    }
    m[12] = 0.0;
    m[13] = 0.0;
    m[14] = 0.0;
    m[15] = 0.0 * t[0] + 0.0 * t[1] + 0.0 * t[2] + 1.0 * 1.0;
    matrix->isIdentity = 0;
    if (lens.projection != 'p') {
        return;
    }
    /* With the basis finite, the matrix is finite when its last column is:
     * tested where it was just written, the whole matrix read back would
     * wait for its stores. */
    if (!((m[3] - m[3]) + (m[7] - m[7]) + (m[11] - m[11]) + (m[15] - m[15]) == 0.0)) {
        mtxPerspectiveOn(matrix, lens.zNear, lens.zNear, lens.zFar);
        return;
    }
    /* The perspective (d 0 0 0, 0 d 0 0, 0 0 n+f nf, 0 0 -1 0) times it,
     * column by column in place: a column of the product takes only the
     * same column of the matrix. */
    const double d = lens.zNear;
    const double sum = lens.zNear + lens.zFar;
    const double product = lens.zNear * lens.zFar;
    for (int j = 0; j < 4; ++j) {
        const double a = m[j];
        const double b = m[4 + j];
        const double c = m[8 + j];
        const double e = m[12 + j];
        m[j] = fullWhereZero(d * a, [=] { return d * a + 0.0 * b + 0.0 * c + 0.0 * e; });
        m[4 + j] = fullWhereZero(d * b, [=] { return 0.0 * a + d * b + 0.0 * c + 0.0 * e; });
        m[8 + j] = fullWhereZero(sum * c + product * e,
                                 [=] { return 0.0 * a + 0.0 * b + sum * c + product * e; });
        m[12 + j] = fullWhereZero(-1.0 * c, [=] { return 0.0 * a + 0.0 * b + -1.0 * c + 0.0 * e; });
    }
}

/* camProjectedExtents for any box given as xmin, xmax, ymin, ymax, zmin,
 * zmax, seen in the view `lens` (its look, near, far and projection
 * character). */
int camProjectBox(const CameraView& lens, const double box[6], double* left, double* right,
                  double* bottom, double* top) {
    double corners[8][3];
    for (int k = 0; k < 8; ++k) {
        corners[k][0] = box[(k & 1) ? 1 : 0];
        corners[k][1] = box[(k & 2) ? 3 : 2];
        corners[k][2] = box[(k & 4) ? 5 : 4];
    }
    double center[3] = {lens.center[0], lens.center[1], lens.center[2]};

    MtxMatrix matrix;
    framingMatrix(lens, &matrix);

    /* Under perspective a point in the plane of the eye or behind it has no
     * projection (W is its depth in front of the eye). When the eye is inside
     * the box or past it no window can hold the box: report that and leave the
     * caller's window alone. Orthographic points always have W = 1, and the
     * center, on the line of sight of a sound look, is always in front. */
    double cornerW[8];
    for (int k = 0; k < 8; ++k) {
        cornerW[k] = homogeneousW(matrix, corners[k]);
        if (!(cornerW[k] > 0.0)) {
            return 0;
        }
    }

    projectXY(matrix, center, homogeneousW(matrix, center));
    for (int k = 0; k < 8; ++k) {
        projectXY(matrix, corners[k], cornerW[k]);
    }
    double xmin = corners[0][0];
    double xmax = corners[0][0];
    double ymin = corners[0][1];
    double ymax = corners[0][1];
    for (const double* corner : corners) {
        xmin = corner[0] < xmin ? corner[0] : xmin;
        xmax = corner[0] > xmax ? corner[0] : xmax;
        ymin = corner[1] < ymin ? corner[1] : ymin;
        ymax = corner[1] > ymax ? corner[1] : ymax;
    }
    const double cx = center[0];
    const double cy = center[1];
    /* The larger reach from the center's image to either side. The two
     * reaches add up to the extent, which is never negative, so the larger
     * one is never negative either, even with the center outside. */
    const double hx = camLarger(xmax - cx, cx - xmin);
    const double hy = camLarger(ymax - cy, cy - ymin);
    *left = cx - hx;
    *right = cx + hx;
    *bottom = cy - hy;
    *top = cy + hy;
    return 1;
}

}  // namespace

int camProjectedExtents(Camera* camera, double* left, double* right, double* bottom, double* top) {
    const double box[6] = {camera->boxXmin, camera->boxXmax, camera->boxYmin,
                           camera->boxYmax, camera->boxZmin, camera->boxZmax};
    return camProjectBox(camCurrentView(*camera), box, left, right, bottom, top);
}

bool camFrameBox(Camera* camera, const double backward[3], const double up[3]) {
    double e = camera->boxXmax - camera->boxXmin;
    if (!(e > camera->boxYmax - camera->boxYmin)) {
        e = camera->boxYmax - camera->boxYmin;
    }
    if (!(e > camera->boxZmax - camera->boxZmin)) {
        e = camera->boxZmax - camera->boxZmin;
    }
    double framed[6] = {camera->boxXmin, camera->boxXmax, camera->boxYmin,
                        camera->boxYmax, camera->boxZmin, camera->boxZmax};
    /* A box whose largest extent is zero (a point) would put the eye on the
     * center, with zero near and far distances, no line of sight and a window
     * of no size. Such a box is framed as the unit cube about its point
     * instead, so the point is seen from a proper distance. */
    if (e == 0.0) {
        e = 1.0;
        for (int axis = 0; axis < 3; ++axis) {
            const double middle = (framed[2 * axis] + framed[2 * axis + 1]) * 0.5;
            framed[2 * axis] = middle - 0.5;
            framed[2 * axis + 1] = middle + 0.5;
        }
    }

    /* The framed view is made aside and taken only when it is one camSetView
     * takes, so that a refusal leaves the record as it was. */
    /* The center in registers, and the eye from them: an eye read back
     * from the view's center in pairs would wait for the center's stores
     * to reach the cache. */
    const double center[3] = {(camera->boxXmin + camera->boxXmax) * 0.5,
                              (camera->boxYmin + camera->boxYmax) * 0.5,
                              (camera->boxZmin + camera->boxZmax) * 0.5};
    const double d = kEyeDistanceFactor * e;
    CameraView view = camCurrentView(*camera);
    for (int i = 0; i < 3; ++i) {
        view.center[i] = center[i];
        view.eye[i] = center[i] + d * backward[i];
        view.up[i] = up[i];
    }
    view.zNear = kNearFactor * e;
    view.zFar = kFarFactor * e;

    /* An inverted box can reach behind this eye; the window then stays. */
    double left;
    double right;
    double bottom;
    double top;
    if (camProjectBox(view, framed, &left, &right, &bottom, &top)) {
        view.winRight = kWindowFactor * (right - left);
        view.winLeft = -view.winRight;
        view.winTop = kWindowFactor * (top - bottom);
        view.winBottom = -view.winTop;
        camAdjustWindow(camera, &view.winLeft, &view.winRight, &view.winBottom, &view.winTop);
    }
    /* The framed view must be drawable whatever the record held before: a
     * fresh record, whose near of 0 the rollback rule does not trust, would
     * otherwise keep the near and far behind the eye that a box inverted on
     * every axis gives. */
    const char projection = view.projection;
    view.projection = camDrawnProjection(projection);
    const bool sound = camViewIsSound(view);
    view.projection = projection;
    if (!sound) {
        return false;
    }
    camera->operation = OP_NONE;
    camStopMotion(camera);
    camDropPivot(camera);
    camTakeView(camera, view);
    /* The view just taken, as camSaveCurrentView would read it back. */
    if (camera->hasSaved == 0) {
        camera->saved = view;
    }
    return true;
}

namespace {

/* camReset's sides: the eye on the positive side of the axis after the up
 * axis (y for an x up, z for y, x for z), the up axis turned up. */
bool resetView(Camera* camera) {
    constexpr double kAxes[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    const int upAxis = camera->upAxis == 'x' ? 0 : camera->upAxis == 'y' ? 1 : 2;
    return camFrameBox(camera, kAxes[(upAxis + 1) % 3], kAxes[upAxis]);
}

/* camFit's command. */
void fitView(Camera* camera) {
    camera->operation = OP_NONE;
    double left;
    double right;
    double bottom;
    double top;
    if (!camProjectedExtents(camera, &left, &right, &bottom, &top)) {
        return;
    }
    camStopMotion(camera);
    camDropPivot(camera);
    const double mx = (left + right) * 0.5;
    const double my = (bottom + top) * 0.5;
    camera->winLeft = mx - kWindowFactor * (right - left);
    camera->winRight = mx + kWindowFactor * (right - left);
    camera->winBottom = my - kWindowFactor * (top - bottom);
    camera->winTop = my + kWindowFactor * (top - bottom);
    camAdjustWindow(camera, &camera->winLeft, &camera->winRight, &camera->winBottom,
                    &camera->winTop);
}

/* camZoomStep's command. */
void zoomView(Camera* camera, int zoomIn) {
    camera->operation = OP_NONE;
    camScaleWindow(camera, zoomIn ? kZoomInFactor : kZoomOutFactor);
}

/* A point closer to the origin than this share of the window's size is taken
 * as the origin by camZoomAt: 2^-40 of the window is far below a pixel. */
constexpr double kIndistinct = 0x1p-40;

/* How far off the canvas, in canvas widths or heights beyond its edge, a
 * pixel still has its own point to zoom about; one farther off counts as
 * that far. A zoom moves the window by a sixth of the way to its point, so
 * a point a billion windows away would move it by millions of windows; its
 * edges would be rounded at that distance, and the way back, scaled up by
 * the same distance, would miss the window by up to many windows. Within
 * this band the zoom steps undo each other as closely as at the centre,
 * and a wheel turned over the canvas is always in it. */
constexpr double kFarthestOff = 1.0;

}  // namespace

void camScaleWindow(Camera* camera, double factor) {
    const double mx = (camera->winRight + camera->winLeft) * 0.5;
    const double my = (camera->winBottom + camera->winTop) * 0.5;
    double hw = (camera->winRight - camera->winLeft) * 0.5;
    double hh = (camera->winTop - camera->winBottom) * 0.5;
    const double allowed = camLimitZoom(*camera, factor, my);
    hw *= allowed;
    hh *= allowed;
    camera->winLeft = mx - hw;
    camera->winRight = mx + hw;
    camera->winBottom = my - hh;
    camera->winTop = my + hh;
}

/* The window scaled by `factor` about the point under the pixel,
 * which therefore stays where it is in the window and on the canvas. Each
 * edge moves by its share of the window's size toward or away from that
 * point, so that it is rounded once, at its own magnitude; zooming out at
 * the same pixel then brings the window back but for that rounding.
 *
 * Zoomed far out, the edges are rounded at the window's size, so the point
 * under the pixel is known only to that rounding: left as found, what the
 * rounding made of it (some 2^-50 of the size, anywhere) would be the point
 * the zoom-ins come back to, and once the window shrank to 2^-39 of its
 * distance from the origin no zoom could act on it any more. A point the
 * window cannot tell from the origin is therefore taken as the origin,
 * which every zoom-in can come back to (a shift far below a pixel). */
void camZoomWindowAt(Camera* camera, int x, int y, double factor) {
    double fx;
    double fy;
    camPixelFractions(*camera, x, y, &fx, &fy);
    /* Held by comparisons, not fmin and fmax, which are calls: the
     * fractions are never NaN (a whole pixel over at least one). */
    fx = std::clamp(fx, -kFarthestOff, 1.0 + kFarthestOff);
    fy = std::clamp(fy, -kFarthestOff, 1.0 + kFarthestOff);
    const double width = camera->winRight - camera->winLeft;
    const double height = camera->winTop - camera->winBottom;
    /* From the point to each edge. */
    double toLeft = width * fx;
    double toRight = width * (1.0 - fx);
    double toBottom = height * (1.0 - fy);
    double toTop = height * fy;
    if (camMagnitude(camera->winLeft + toLeft) < kIndistinct * width) {
        toLeft = -camera->winLeft;
        toRight = camera->winRight;
    }
    if (camMagnitude(camera->winBottom + toBottom) < kIndistinct * height) {
        toBottom = -camera->winBottom;
        toTop = camera->winTop;
    }
    const double shrink = 1.0 - camLimitZoom(*camera, factor, camera->winBottom + toBottom);
    camera->winLeft += toLeft * shrink;
    camera->winRight -= toRight * shrink;
    camera->winBottom += toBottom * shrink;
    camera->winTop -= toTop * shrink;
}

namespace {

/* camZoomAt's command. With damping on, a notch is spread over time. */
void zoomViewAt(Camera* camera, int x, int y, int zoomIn) {
    camera->operation = OP_NONE;
    const double factor = zoomIn ? kZoomInFactor : kZoomOutFactor;
    if (camDampingOn(*camera)) {
        camSmoothZoom(camera, factor, x, y);
        return;
    }
    camZoomWindowAt(camera, x, y, factor);
}

}  // namespace

int camReset(void* canvas) {
    int framed = 0;
    /* camFrameBox keeps the whole record itself. */
    camRun(canvas, CAM_FIELDS_NONE, [&framed](Camera* camera) {
        /* Refused or not, a reset ends the drag. */
        camera->operation = OP_NONE;
        framed = resetView(camera);
    });
    return framed;
}

void camFit(void* canvas) {
    camRun(canvas, CAM_FIELDS_WINDOW, fitView);
}

/* Flattened: the compiler left the guard's check of the window a call, a
 * tenth of the step. (camZoomAt is not: flattened, it measured twice as
 * slow.) */
[[gnu::flatten]] void camZoomStep(void* canvas, int zoomIn) {
    camRun(canvas, CAM_FIELDS_WINDOW, [zoomIn](Camera* camera) { zoomView(camera, zoomIn); });
}

void camZoomAt(void* canvas, int x, int y, int zoomIn) {
    camRun(canvas, CAM_FIELDS_WINDOW,
           [x, y, zoomIn](Camera* camera) { zoomViewAt(camera, x, y, zoomIn); });
}

void camZoomIn(void* canvas) {
    camZoomStep(canvas, 1);
}

void camZoomOut(void* canvas) {
    camZoomStep(canvas, 0);
}
