// SPDX-License-Identifier: MIT
/*
 * internal.h: the inside of the camera library, for its own files and its
 * unit tests. The viewer includes camera.h only.
 *
 * Holds the Camera record, the drag operation codes, the one drag the
 * mouse entry points share, and every internal routine. Internal
 * routines take the record itself; the public entry points look it up by
 * canvas first.
 */
#ifndef CAMERA_INTERNAL_H
#define CAMERA_INTERNAL_H

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "camera/camera.h"
#include "camera/numeric.h"

/* Drag operation codes, the values stored in Camera::operation. */
enum : std::int32_t {
    OP_ZOOM_WINDOW = 0,
    OP_PAN_WINDOW = 1,
    OP_DOLLY = 2,
    OP_SCENE_ROTATE = 3,
    OP_SCENE_TWIST = 4,
    OP_SCENE_PAN = 5,
    OP_SCENE_ADVANCE = 6,
    OP_WALK_ROTATE = 7,
    OP_WALK_TWIST = 8,
    OP_WALK_PAN = 9,
    OP_WALK_ADVANCE = 10,
    OP_NONE = 11,
    OP_BOUND = 12 /* a binding's own action (bindings.cpp), in the table's `drag` */
};

/* One view: what camSave keeps and camRestore brings back, the public
 * CamView. */
using CameraView = CamView;

/* A pointer drag: 1 between a press and a release, and the pixel position
 * (y from the bottom row) of the press or of the last applied step. The
 * mouse entry points keep one for the whole library, the pointer entry
 * points one in each record. */
struct CamDrag {
    int held;
    int lastX;
    int lastY;
};

/* Inertia and smooth motion of one canvas (inertia.cpp). A gesture's
 * speed is measured between camUpdate calls; on its release, and for the
 * smoothed dolly and wheel zoom, each amount still to go is carried out at a
 * rate that halves every halfLife seconds. */
enum : std::int32_t {
    CAM_GESTURE_NONE = 0,  /* nothing carried on: no drag, or one without inertia */
    CAM_GESTURE_DRAG = 1,  /* a rotate or pan drag: its step (dx, dy) */
    CAM_GESTURE_TWIST = 2, /* a twist drag: degrees about the line of sight */
    CAM_GESTURE_TOUCH = 3  /* two fingers: pan in pixels, twist in degrees */
};

/* camStopMotion clears the fields one by one: a new field is cleared there
 * too. */
struct CamInertia {
    double halfLife;            /* seconds; 0 is off */
    std::int32_t gesture;       /* CAM_GESTURE_ code of the gesture measured */
    std::int32_t released;      /* 1 from its release to the camUpdate that starts the coast */
    std::int32_t dragOperation; /* OP_ code of a measured or coasting drag */
    double moved[3];            /* the gesture's motion since the last camUpdate */
    double speed[3];            /* its speed per second, filtered */
    double drag[2];             /* drag step still to go, fractions of the canvas */
    double twist;               /* degrees still to go about the line of sight */
    double shift[3];            /* world translation still to go */
    double dolly;               /* log of the dolly factor still to go */
    double dollyX;              /* its pixel position, when dollyAtPixel */
    double dollyY;
    std::int32_t dollyAtPixel; /* 0: toward the center */
    std::int32_t zoomX;        /* pixel of the wheel zoom */
    std::int32_t zoomY;
    double zoom; /* log of the window zoom factor still to go */
};

/* Fingers on one canvas (touch.cpp): the first two down are tracked, in the
 * order they came down; further fingers are ignored. */
struct CamFinger {
    std::int32_t id;
    double x; /* pixels, y from the top edge */
    double y;
};

struct CamTouches {
    std::int32_t count; /* 0, 1 or 2 */
    CamFinger finger[2];
};

/* A record's table of bindings (bindings.cpp), made by camCreate in the
 * same allocation as the record but outside it, so that the copies the
 * rollback rule and framing make of a record do not copy the table. */
struct CamBindingTable {
    std::int32_t count;
    CamBinding entry[CAM_BINDINGS_CAPACITY];
    /* The drag a press chose through a binding (OP_BOUND) and the pixel of
     * the press (y from the top), for the actions aimed at the pointer. */
    CamBinding drag;
    std::int32_t pressX;
    std::int32_t pressY;
    /* camWheel's gathered fraction of a notch, under the classic preset. */
    double wheelGathered;
};

/* The camera of one canvas. Triples are x, y, z. The window and zNear/zFar
 * are the projection's six arguments: in the near plane under perspective
 * ('p'), in view units otherwise. */
struct Camera {
    /* The view's numbers come first, in CamView's order: a record made by
     * camCreate starts a 64-byte cache line (records.cpp), so that no pair
     * of them that the steps load and store together (the window's sides,
     * the depth range) and no 16 bytes of camGetView's copy straddles two
     * lines. */
    double eye[3];
    double center[3];
    double up[3]; /* only its direction matters */
    double winLeft;
    double winRight;
    double winBottom;
    double winTop;
    double zNear; /* distances from the eye along the line of sight */
    double zFar;
    void* canvas;       /* lookup key, compared by identity, never dereferenced */
    std::int32_t width; /* canvas size, pixels */
    std::int32_t height;
    char upAxis;     /* world axis camReset turns up: 'x', 'y', anything else z */
    char projection; /* 'p' perspective, 'o' orthographic */
    char model;      /* 's' scene, 'w' walk, 'o' object */
    char control;    /* 'r' rotate, 't' translate */
    double boxXmin;
    double boxXmax;
    double boxYmin;
    double boxYmax;
    double boxZmin;
    double boxZmax;
    std::int32_t hasSaved; /* 1 once camSave ran; until then camReset refreshes `saved` */
    CameraView saved;
    std::int32_t operation; /* OP_ code chosen by the last press */
    /* Pending motion: filled right before camRotateView / camTranslateView. */
    double rotAxis[3];
    double rotAngle; /* degrees */
    double rotPivot[3];
    double translation[3];
    /* The view basis the pending motion is built from: basisU right, basisV
     * true up, basisW from center toward eye. No start values: each command
     * computes the part its motion uses first (the window zoom and pan and
     * the object model's steps none, the motions along or about the line of
     * sight basisW only), and the whole of it when it selects no motion. */
    double basisU[3];
    double basisV[3];
    double basisW[3];
    /* Controls (see camInitControls for their values in a fresh record). */
    std::int32_t orbitStyle; /* CAM_ORBIT_TRACKBALL or CAM_ORBIT_TURNTABLE */
    double worldUp[3];       /* unit length */
    CamLimits limits;
    /* The orthographic window's height limits (camSetHeightLimits), world
     * units: 0 and DBL_MAX hold nothing. */
    double minHeight;
    double maxHeight;
    CamDrag pointerDrag; /* the drag of camPointerDown, camPointerMove, camPointerUp */
    /* What camSetViewport does to the window: CAM_RESIZE_WIDEN or
     * CAM_RESIZE_KEEP_HEIGHT (resize_policy.cpp). */
    std::int32_t resizePolicy = CAM_RESIZE_WIDEN;
    CamInertia inertia;
    CamTouches touches;
    /* Bindings (bindings.cpp): the preset in use (CAM_BINDINGS_CLASSIC: the
     * model's own rules, and `bindings` unused) and the table. */
    std::int32_t bindingPreset;
    CamBindingTable* bindings;
    /* The pivot orbits turn about (pivot.cpp), when hasPivot is 1. */
    std::int32_t hasPivot;
    double pivot[3];
    /* 1 from a press (of either pointer form, or one finger) to its
     * release: with a drag operation selected, the canvas is dragging. */
    std::int32_t dragHeld;
    /* Events (events.cpp): the listener and its pointer, the entry-point
     * calls in progress on the record (counted while it has a listener),
     * and 1 while the listener runs. */
    CamListener listener;
    void* listenerUser;
    std::int32_t callDepth;
    std::int32_t notifying;
};

/* The library's shared state lives in a namespace of its own: variables at
 * global scope keep their bare names as link symbols, and a program linking
 * the static library may well have a global named `dragging` of its own. */
namespace camstate {

/* The drag of camMouseButton and camMouseMotion, shared by all canvases,
 * and its fields under their own names. The pointer and touch entry points
 * of every canvas copy their drag into it, from whichever thread drives
 * that canvas, so its fields are atomic: relaxed, plain loads and stores on
 * the usual processors. Only the mouse entry points read it. */
struct CamSharedDrag {
    std::atomic<int> held;
    std::atomic<int> lastX;
    std::atomic<int> lastY;
};
extern CamSharedDrag mouseDrag;
extern std::atomic<int>& dragging;
extern std::atomic<int>& dragLastX;
extern std::atomic<int>& dragLastY;

/* The registry's slots (registry.cpp): a canvas and its record each. A
 * lookup reads the first camSlotsUsed of camSlots; a new table of slots is
 * published before camSlotsUsed grows past the one it replaced. The first
 * slot is read before camSlotsUsed: it holds the first record made (most
 * programs have one canvas), a free slot, or, before any record, no canvas
 * and no record, so that a null canvas matching it finds none. */
struct CamSlot {
    std::atomic<void*> canvas;
    std::atomic<Camera*> camera;
};
extern std::atomic<CamSlot*> camSlots;
extern std::atomic<std::size_t> camSlotsUsed;

}  // namespace camstate
using namespace camstate;

/* Records and view state. camFind is the registry's lookup (registry.cpp),
 * safe beside camCreate and camDestroy on other threads; camRecordCount and
 * camRecordsOf count the records alive, of all canvases or of one.
 * camNewRecord makes a record with its creation values for `canvas` (null
 * when memory ran out), camDeleteRecord frees one (records.cpp). */
/* The walk of the table past its first slot. Never inline: what every
 * entry point holds inline is then the first slot's comparison alone,
 * small enough for link-time optimisation to inline a getter into its
 * caller. */
[[gnu::noinline]] Camera* camFindPastFirst(void* canvas);
/* Always inline: every entry point begins with it, and the call itself
 * would cost as much as the lookup of the few records a program has. The
 * first slot's record is the expected case, laid out as the straight path
 * on through the entry point. */
[[gnu::always_inline]] inline Camera* camFind(void* canvas) {
    const CamSlot* first = camSlots.load(std::memory_order_acquire);
    if (__builtin_expect(first->canvas.load(std::memory_order_acquire) == canvas, 1)) {
        return first->camera.load(std::memory_order_relaxed);
    }
    return camFindPastFirst(canvas);
}
int camRecordCount();
int camRecordsOf(const void* canvas);
Camera* camNewRecord(void* canvas);
void camDeleteRecord(Camera* camera);
void camAdjustWindow(Camera* camera, double* left, double* right, double* bottom, double* top);
/* camAdjustWindow on the record's own window, where it can: a widening that
 * would overflow the window leaves it as it was. */
void camWidenToCanvas(Camera* camera);
/* Writes the record's current view (projection, look-at, window and depth
 * range) where it goes: a view built aside and copied on in pairs of
 * doubles makes each pair wait for its two stores to reach the cache,
 * which costs more than the copy. */
inline void camWriteView(const Camera& camera, CameraView* view) {
    view->projection = camera.projection;
    for (int i = 0; i < 3; ++i) {
        view->eye[i] = camera.eye[i];
        view->center[i] = camera.center[i];
        view->up[i] = camera.up[i];
    }
    view->winLeft = camera.winLeft;
    view->winRight = camera.winRight;
    view->winBottom = camera.winBottom;
    view->winTop = camera.winTop;
    view->zNear = camera.zNear;
    view->zFar = camera.zFar;
}

/* The record's current view, as a value. */
inline CameraView camCurrentView(const Camera& camera) {
    CameraView view;
    camWriteView(camera, &view);
    return view;
}
/* Puts a view into the record: projection, look-at, window and depth range
 * (the drag and the window's proportions are the caller's). */
void camTakeView(Camera* camera, const CameraView& view);
/* Copies the current view into `saved` (hasSaved is not touched). */
void camSaveCurrentView(Camera* camera);
/* A view window with a positive, finite width and height, each large enough
 * against its centre for the zoom to act on (see records.cpp). */
bool camWindowIsUsable(double left, double right, double bottom, double top);

/* The rest of what makes a view one that glFrustum or glOrtho and gluLookAt
 * accept. "Resolvable" below means standing out from the rounding of the
 * values it is measured against with 12 bits to spare: at least 2^-40 of
 * their magnitude (rounding is 2^-53 of it), and a normal number. */
constexpr double kResolvable = 0x1p-40;

/* Two directions usable together at any scale: eye and center apart by a
 * finite, resolvable distance against their own positions, up of a normal
 * size and resolvably off the line of sight (the side vector, up x sight,
 * resolvable against the product of their sizes). Finite inputs are
 * assumed. Up is rescaled so that the side vector can neither overflow nor
 * underflow: camResetFrom judges its direction and up so, whatever their
 * lengths, as only their directions are kept. */
bool camLookIsSoundScaled(const double* eye, const double* center, const double* up);

/* The least and largest components the look's vectors may have: the
 * largest component of center - eye, and of up, lies between these. A
 * renderer's look-at squares both, and their cross product, and takes
 * square roots, all in double: within 2^-200 to 2^200, each square, each
 * product of the two and its square stays a finite normal number, whether
 * it normalises the vectors before the product or after. */
constexpr double kLeastLook = 0x1p-200;
constexpr double kLargestLook = 0x1p200;

/* The look rule: eye and center apart by a resolvable distance against
 * their positions, that distance and up's size within kLeastLook to
 * kLargestLook, and up resolvably off the line of sight. Within those
 * bounds the plain products neither overflow nor lose digits, so the side
 * vector is formed as is (no division, and every comparison is evaluated,
 * so that the only branch is the one on the outcome). Always inline: the
 * steps that check a look before they store it then keep its triples in
 * registers, where a call takes them through memory (an object model's
 * translation step a tenth slower). */
[[gnu::always_inline]] inline bool camLookIsSound(const double* eye, const double* center,
                                                  const double* up) {
    const double sight[3] = {center[0] - eye[0], center[1] - eye[1], center[2] - eye[2]};
    const double side[3] = {up[1] * sight[2] - up[2] * sight[1],
                            up[2] * sight[0] - up[0] * sight[2],
                            up[0] * sight[1] - up[1] * sight[0]};
    const double distance = camLargest3(sight);
    const double place = camLarger(camLargest3(eye), camLargest3(center));
    const double upSize = camLargest3(up);
    const double least = upSize * distance * kResolvable;
    return (distance >= place * kResolvable) & (distance >= kLeastLook) &
           (distance <= kLargestLook) & (upSize >= kLeastLook) & (upSize <= kLargestLook) &
           (camLargest3(side) >= least);
}

/* Near resolvably below far, whatever their signs: far - near finite,
 * normal and resolvable against the larger magnitude. glOrtho takes any
 * such pair; a fresh record's (0 and 1) is one. */
inline bool camDepthIsApart(double zNear, double zFar) {
    const double range = zFar - zNear;
    return range >= std::numeric_limits<double>::min() &&
           range <= std::numeric_limits<double>::max() &&
           range >= camLarger(camMagnitude(zNear), camMagnitude(zFar)) * kResolvable;
}

/* The depth range: 0 < near < far, far - near resolvable against far. The
 * same in both projections: near and far are distances in front of the eye
 * either way, and the projection is a mode a key switches, which must leave
 * every view drawable. */
inline bool camDepthIsSound(double zNear, double zFar) {
    return zNear > 0.0 && camDepthIsApart(zNear, zFar);
}

/* A whole view: every field finite, projection 'p' or 'o', the window
 * usable, the depth range and the look sound. The one judge of camSetView
 * and camParseView; the rollback rule applies the same parts to the groups a
 * command changes. */
bool camViewIsSound(const CameraView& view);

/* The fields a command may change in its record, in groups. The rollback
 * rule keeps only these before the command and checks only these after it,
 * which keeps the guard of the frequent steps cheap. */
enum CamFields : unsigned {
    CAM_FIELDS_NONE = 0u,             /* reads, or stores its arguments as given */
    CAM_FIELDS_PLACE = 1u << 0,       /* eye, center */
    CAM_FIELDS_UP = 1u << 1,          /* up */
    CAM_FIELDS_WINDOW = 1u << 2,      /* winLeft, winRight, winBottom, winTop */
    CAM_FIELDS_DEPTH = 1u << 3,       /* zNear, zFar */
    CAM_FIELDS_ROTATION = 1u << 4,    /* rotAxis, rotAngle, rotPivot */
    CAM_FIELDS_TRANSLATION = 1u << 5, /* translation */
    CAM_FIELDS_LOOK = CAM_FIELDS_PLACE | CAM_FIELDS_UP,
    CAM_FIELDS_ALL = ~0u /* any field: the whole record is kept */
};

/* The copy and the check below are inline, and so is the guard: where the
 * groups are a constant, as they are for every command but a drag step, only
 * the doubles of those groups are kept and checked, without a branch per
 * group. */

/* A triple is copied as one block: copied double by double, neighbouring
 * triples (eye and center) are merged by the compiler into 16-byte loads
 * that straddle the stores of the step before, and a processor cannot take
 * such a load from its store buffer, so back-to-back steps wait for the
 * cache (a fifth of the time of a move, measured). */
inline void camCopy3(double* to, const double* from) {
    std::memcpy(to, from, 3 * sizeof(double));
}

/* Copies the groups `fields` names from one record into another. */
inline void camCopyFields(Camera* to, const Camera& from, unsigned fields) {
    if (fields == CAM_FIELDS_ALL) {
        *to = from;
        return;
    }
    if (fields & CAM_FIELDS_PLACE) {
        camCopy3(to->eye, from.eye);
        camCopy3(to->center, from.center);
    }
    if (fields & CAM_FIELDS_UP) {
        camCopy3(to->up, from.up);
    }
    if (fields & CAM_FIELDS_WINDOW) {
        to->winLeft = from.winLeft;
        to->winRight = from.winRight;
        to->winBottom = from.winBottom;
        to->winTop = from.winTop;
    }
    if (fields & CAM_FIELDS_DEPTH) {
        to->zNear = from.zNear;
        to->zFar = from.zFar;
    }
    if (fields & CAM_FIELDS_ROTATION) {
        camCopy3(to->rotAxis, from.rotAxis);
        to->rotAngle = from.rotAngle;
        camCopy3(to->rotPivot, from.rotPivot);
    }
    if (fields & CAM_FIELDS_TRANSLATION) {
        camCopy3(to->translation, from.translation);
    }
}

/* Every double of the record, the saved view and the box included. */
bool camRecordIsFinite(const Camera& camera);

/* No double of the groups `fields` is infinite or undefined. Each group is
 * summed on its own, so that the sums do not wait for one another, and
 * their total is compared once. */
inline bool camFieldsAreFinite(const Camera& camera, unsigned fields) {
    if (fields == CAM_FIELDS_ALL) {
        return camRecordIsFinite(camera);
    }
    double sum = 0.0;
    if (fields & CAM_FIELDS_PLACE) {
        sum += camZeroIfFinite3(camera.eye) + camZeroIfFinite3(camera.center);
    }
    if (fields & CAM_FIELDS_UP) {
        sum += camZeroIfFinite3(camera.up);
    }
    if (fields & CAM_FIELDS_WINDOW) {
        sum += ((camera.winLeft - camera.winLeft) + (camera.winRight - camera.winRight)) +
               ((camera.winBottom - camera.winBottom) + (camera.winTop - camera.winTop));
    }
    if (fields & CAM_FIELDS_DEPTH) {
        sum += (camera.zNear - camera.zNear) + (camera.zFar - camera.zFar);
    }
    if (fields & CAM_FIELDS_ROTATION) {
        sum += camZeroIfFinite3(camera.rotAxis) + (camera.rotAngle - camera.rotAngle) +
               camZeroIfFinite3(camera.rotPivot);
    }
    if (fields & CAM_FIELDS_TRANSLATION) {
        sum += camZeroIfFinite3(camera.translation);
    }
    return sum == 0.0;
}

/* The view window of `camera` differs from that of `before`. */
inline bool camWindowChanged(const Camera& camera, const Camera& before) {
    return camera.winLeft != before.winLeft || camera.winRight != before.winRight ||
           camera.winBottom != before.winBottom || camera.winTop != before.winTop;
}

/* Puts the groups `fields` back from `before`; the command's `operation`
 * stays. */
void camRollBack(Camera* camera, const Camera& before, unsigned fields);

/* The look and the depth range of `before` as they were: the groups that
 * `fields` names come from `before`, the others (unchanged) from `camera`. */
bool camLookWasSound(const Camera& camera, const Camera& before, unsigned fields);
bool camDepthWasSound(const Camera& camera, const Camera& before, unsigned fields);

/* The rollback rule. Steps are scaled by the window, the canvas and the
 * pointer, none of which is bounded: a long enough run of huge drags or
 * zooms overflows somewhere, a long enough run of zoom-ins shrinks the
 * window below what doubles can resolve about its centre, a dolly far out
 * merges near and far, a reset of a degenerate box puts the eye on the
 * center. Rather than guard every formula, each command that computes
 * geometry keeps the fields it may change and, in the rare case its result
 * is not finite, or it changed the view window and left it unusable, or it
 * left the look or the depth range unsound where they were sound before,
 * or left near not resolvably below far, puts them all back, so that no
 * partly updated view survives either. Only the parts the groups `fields`
 * can break are checked: the look after a change of eye, center or up, the
 * depth range after one of near and far. (A record is unsound before its
 * first reset, its creation near being 0, but its near and far are apart,
 * and no command may merge them.) */
/* In turntable style, a look of `eye` and `center` after one of `eyeWas`
 * and `centerWas` keeps the elevation limits: it lies within them (to
 * 1e-9 degrees), or beyond one no farther than the look before it did.
 * Always true in trackball style, where the elevation limits hold nothing
 * (limits.cpp). */
bool camElevationKept(const Camera& camera, const double eye[3], const double center[3],
                      const double eyeWas[3], const double centerWas[3]);

/* The look of `eye` and `center` lies within the elevation limits by far
 * more than any rounding, which settles camElevationKept without its unit
 * vector and arcsine. With b = eye - center and t = b.g / |b| the sine of
 * the elevation, the arcsine lies between t and t pi/2 (it is convex on
 * [0, 1], below its chord, and odd), so the elevation in degrees lies
 * between 57.3 t and 90 t, in either order by the sign of t. When both
 * bounds are inside the limits by 1e-6 degrees, the elevation
 * camElevationKept measures is too: its sine differs from the one here by
 * a few parts in 10^16, which moves the bounds by some 10^-13 degrees.
 * False for a look too short, too long or not finite to square plainly:
 * camElevationKept then decides. */
inline bool camElevationClearlyWithin(const Camera& camera, const double eye[3],
                                      const double center[3]) {
    constexpr double kMargin = 1e-6;
    const double b[3] = {eye[0] - center[0], eye[1] - center[1], eye[2] - center[2]};
    const double squared = camDot3(b, b);
    const double length = std::sqrt(squared);
    const double along = camDot3(b, camera.worldUp);
    const double chord = 90.0 * along;
    const double tangent = kDegreesPerRadian * along;
    const double highest = camLarger(chord, tangent);
    const double lowest = -camLarger(-chord, -tangent);
    return (squared >= 0x1p-1000) & (squared <= 0x1p1000) &
           (highest <= (camera.limits.maxElevation - kMargin) * length) &
           (lowest >= (camera.limits.minElevation + kMargin) * length);
}

/* camElevationKept, with the style and the common case decided inline. */
inline bool camElevationHolds(const Camera& camera, const double eye[3], const double center[3],
                              const double eyeWas[3], const double centerWas[3]) {
    return camera.orbitStyle != CAM_ORBIT_TURNTABLE ||
           camElevationClearlyWithin(camera, eye, center) ||
           camElevationKept(camera, eye, center, eyeWas, centerWas);
}

/* Always inline, as every guard's groups are a constant: called, it tests
 * each group at run time (a smoothed dolly's camUpdate a tenth slower). */
[[gnu::always_inline]] inline bool camKeepSound(Camera* camera, const Camera& before,
                                                unsigned fields) {
    if (camFieldsAreFinite(*camera, fields) &&
        (!(fields & CAM_FIELDS_WINDOW) || !camWindowChanged(*camera, before) ||
         camWindowIsUsable(camera->winLeft, camera->winRight, camera->winBottom, camera->winTop)) &&
        (!(fields & CAM_FIELDS_LOOK) || camLookIsSound(camera->eye, camera->center, camera->up) ||
         !camLookWasSound(*camera, before, fields)) &&
        (!(fields & CAM_FIELDS_DEPTH) || camDepthIsSound(camera->zNear, camera->zFar) ||
         (camDepthIsApart(camera->zNear, camera->zFar) &&
          !camDepthWasSound(*camera, before, fields))) &&
        (!(fields & CAM_FIELDS_PLACE) ||
         camElevationHolds(*camera, camera->eye, camera->center, before.eye, before.center))) {
        return true;
    }
    camRollBack(camera, before, fields);
    return false;
}

/* Runs a command that may change `fields` of the record under the rollback
 * rule; false when the rule put them back. */
template <typename Command>
bool camGuard(Camera* camera, unsigned fields, Command&& command) {
    if (fields == CAM_FIELDS_NONE) {
        command(camera);
        return true;
    }
    Camera before; /* only the groups of `fields` are filled */
    camCopyFields(&before, *camera, fields);
    command(camera);
    return camKeepSound(camera, before, fields);
}

/* Events (events.cpp). What a record shows when an entry-point call on it
 * begins: its view and its CAM_MOTION_ state. */
struct CamWatch {
    CamView view;
    std::int32_t motion;
};
/* The CAM_MOTION_ state of a record (camGetMotion's answer). */
std::int32_t camMotionOf(const Camera& camera);
void camWatchBegin(const Camera& camera, CamWatch* watch);
/* Calls the listener for what changed since `watch`. */
void camWatchEnd(Camera* camera, const CamWatch& watch);

/* One entry-point call on a record, from its lookup to its return: the
 * outermost call on a record with a listener watches it and, at its end,
 * tells the listener what changed. Without a listener it costs one test. */
class CamCall {
public:
    explicit CamCall(Camera* camera) : camera_(camera) {
        if (camera_ != nullptr && camera_->listener != nullptr) {
            counted_ = true;
            outermost_ = camera_->callDepth++ == 0;
            if (outermost_) {
                camWatchBegin(*camera_, &watch_);
            }
        }
    }
    ~CamCall() {
        if (counted_ && --camera_->callDepth == 0 && outermost_) {
            camWatchEnd(camera_, watch_);
        }
    }
    CamCall(const CamCall&) = delete;
    CamCall& operator=(const CamCall&) = delete;

private:
    Camera* camera_;
    bool counted_ = false;
    bool outermost_ = false;
    CamWatch watch_;
};

/* The guard of every entry point: finds the record of the canvas (a canvas
 * without one does nothing at all) and runs the command on it under the
 * rollback rule for the fields it may change, as one call. */
template <typename Command>
[[gnu::noinline]] void camRunWatched(Camera* camera, unsigned fields, Command& command) {
    const CamCall call(camera);
    camGuard(camera, fields, command);
}

/* A call on a record without a listener is the command under its guard
 * alone, without the watch's room on the stack: the getters and setters
 * cost little more than what they read or store. */
template <typename Command>
void camRun(void* canvas, unsigned fields, Command&& command) {
    Camera* camera = camFind(canvas);
    if (camera == nullptr) {
        return;
    }
    if (camera->listener == nullptr) {
        /* A command that changes no guarded field runs as it is, not
         * through camGuard, which the compiler may keep as a call of its
         * own around the command. */
        if (fields == CAM_FIELDS_NONE) {
            command(camera);
        } else {
            camGuard(camera, fields, command);
        }
        return;
    }
    camRunWatched(camera, fields, command);
}

/* Framing. Returns 1 and writes the window when every corner of the box (and
 * the center) lies in front of the eye, 0 and writes nothing otherwise. */
int camProjectedExtents(Camera* camera, double* left, double* right, double* bottom, double* top);

/* Motions. camUpdateFrame computes the whole view basis; camUpdateSight
 * only basisW, for the motions along or about the line of sight;
 * camUpdateBasis the part a motion names. */
enum BasisNeed { BASIS_NONE, BASIS_SIGHT, BASIS_FULL };
void camUpdateFrame(Camera* camera);
/* The same basis as camUpdateFrame (u right, v true up, w from center toward
 * eye: the frame gluLookAt builds) into the caller's vectors, the shared
 * basis untouched: for the getters. */
void camViewFrame(const Camera& camera, double u[3], double v[3], double w[3]);
void camUpdateSight(Camera* camera);
void camUpdateBasis(Camera* camera, BasisNeed need);
void camRotateView(Camera* camera);
/* out <- pivot + R (p - pivot), R a 3x3 rotation by rows: the arithmetic of
 * camRotateView, for the steps that turn aside before they store. Inline:
 * called, it stores the turned triple double by double and its caller
 * copies it on as one block, a load the processor cannot take from those
 * stores (a wait longer than the turn itself). */
inline void camTurnAbout(const double r[9], const double p[3], const double pivot[3],
                         double out[3]) {
    const double x = p[0] - pivot[0];
    const double y = p[1] - pivot[1];
    const double z = p[2] - pivot[2];
    out[0] = r[0] * x + r[1] * y + r[2] * z + pivot[0];
    out[1] = r[3] * x + r[4] * y + r[5] * z + pivot[1];
    out[2] = r[6] * x + r[7] * y + r[8] * z + pivot[2];
}
void camTranslateView(Camera* camera);
void camZoomWindow(Camera* camera, double dx, double dy);
void camPanWindow(Camera* camera, double dx, double dy);
void camDolly(Camera* camera, double dx, double dy);
void camSceneRotate(Camera* camera, double dx, double dy);
void camSceneTwist(Camera* camera, double dx, double dy);
void camScenePan(Camera* camera, double dx, double dy);
void camSceneAdvance(Camera* camera, double dx, double dy);
void camWalkRotate(Camera* camera, double dx, double dy);
void camWalkTwist(Camera* camera, double dx, double dy);
void camWalkPan(Camera* camera, double dx, double dy);
void camWalkAdvance(Camera* camera, double dx, double dy);

/* Where the centre of pixel (x, y), y from the top edge, lies on the canvas
 * as fractions of its width from the left and of its height from the top,
 * and the point of the view window under it (see matrices.cpp). */
void camPixelFractions(const Camera& camera, int x, int y, double* fx, double* fy);
void camPixelToWindow(const Camera& camera, int x, int y, double* wx, double* wy);

/* The twists read the pointer position the step starts from: the forms
 * above from the mouse drag, these from the drag they are given. */
void camSceneTwistFrom(Camera* camera, const CamDrag& drag, double dx, double dy);
void camWalkTwistFrom(Camera* camera, const CamDrag& drag, double dx, double dy);

/* Mouse drags. camApplyOperation is camApplyDragStep of the mouse drag;
 * camMouseDragNow reads the shared drag as it is. */
void camMouseDragNow(CamDrag* drag);
void camSelectOperation(Camera* camera, int button, int controlDown, int shiftDown);
void camApplyOperation(Camera* camera, double dx, double dy);
void camApplyDragStep(Camera* camera, const CamDrag& drag, double dx, double dy);

/* Step operations of the dials and keys: rotations take +-1.0 (degrees),
 * translations +-0.02 (of the window's smaller side). */
void camSceneRotateU(Camera* camera, double amount);
void camSceneRotateV(Camera* camera, double amount);
void camSceneRotateW(Camera* camera, double amount);
void camWalkRotateU(Camera* camera, double amount);
void camWalkRotateV(Camera* camera, double amount);
void camWalkRotateW(Camera* camera, double amount);
void camObjectRotateX(Camera* camera, double amount);
void camObjectRotateY(Camera* camera, double amount);
void camObjectRotateZ(Camera* camera, double amount);
void camSceneTranslateU(Camera* camera, double amount);
void camSceneTranslateV(Camera* camera, double amount);
void camSceneTranslateW(Camera* camera, double amount);
void camWalkTranslateU(Camera* camera, double amount);
void camWalkTranslateV(Camera* camera, double amount);
void camWalkTranslateW(Camera* camera, double amount);
void camObjectTranslateX(Camera* camera, double amount);
void camObjectTranslateY(Camera* camera, double amount);
void camObjectTranslateZ(Camera* camera, double amount);

/* ------------------------------------------------------------------------
 * Manipulation models as data (models.cpp): what a model's buttons select,
 * what its dials and keys step, for each control. The press, camIncrement
 * and camKey read the rows of the record's model and nothing else.
 * ---------------------------------------------------------------------- */

/* A rule field that matches any value. */
constexpr int CAM_RULE_ANY = -1;
constexpr char CAM_RULE_ANY_CONTROL = '\0';

/* A drag rule: the button character with Control and Shift down (1), up
 * (0) or either (CAM_RULE_ANY), under a control ('r', 't' or any). */
struct CamDragRule {
    char control;
    int button;
    int controlDown;
    int shiftDown;
    std::int32_t operation;
};

using CamStepOperation = void (*)(Camera*, double);

/* A dial or key step: the step operation, its amount (for a dial's positive
 * step), and the part of the view basis it uses. */
struct CamDialRow {
    CamStepOperation step;
    double amount;
    BasisNeed basis;
};

struct CamKeyRow {
    int code;
    CamStepOperation step;
    double amount;
    BasisNeed basis;
};

template <typename Row>
struct CamRows {
    const Row* rows;
    int count;
};

/* One model. The window rules are read before the model's own, and the
 * first rule that matches wins. Dial rows by control ('r' then 't') and
 * axis (x, y, z); key rows for control 'r', 't' and any other. */
struct CamModel {
    CamRows<CamDragRule> windowRules;
    CamRows<CamDragRule> ownRules;
    const CamDialRow* dials; /* six rows */
    CamRows<CamKeyRow> keys[3];
};

/* The model a model character names: 's' scene, 'w' walk, 'o' object, and
 * any other character the window drags with the scene's dials and keys. */
const CamModel& camModelOf(char model);

/* Where a control's rows are: 0 for 'r', 1 for 't', 2 for any other. */
inline int camControlSlot(char control) {
    return control == 'r' ? 0 : control == 't' ? 1 : 2;
}

/* Orbit styles as data (orbit_style.cpp): how the style turns an orbit by
 * an amount, the scene model's rotate drag and its three rotation steps
 * (about u, v, w), and whether it twists about the line of sight. */
struct CamOrbitStyle {
    void (*orbit)(Camera* camera, double azimuth, double elevation);
    void (*sceneRotate)(Camera* camera, double dx, double dy);
    CamStepOperation sceneTurns[3];
    bool twists;
};

/* The record's style. */
const CamOrbitStyle& camOrbitStyleOf(const Camera& camera);

/* The trackball's scene drag and steps, turning about the view's own axes
 * through the pivot or the center (motions.cpp, steps.cpp). */
void camTrackballSceneRotate(Camera* camera, double dx, double dy);
void camTrackballTurnU(Camera* camera, double amount);
void camTrackballTurnV(Camera* camera, double amount);
void camTrackballTurnW(Camera* camera, double amount);

/* A drag across the full canvas width turns the camera by half a turn. */
constexpr double kDegreesPerDrag = 180.0;

/* ------------------------------------------------------------------------
 * Controls: orbit styles, world up, limits and motion by an amount.
 * ---------------------------------------------------------------------- */

/* Limits that hold nothing the classic commands could reach: any distance
 * (a minimum of 0 lets the eye pass through the center, as the dolly drag
 * always could), any field of view, and an elevation that stops 0.1 degree
 * short of either pole, which acts in turntable style only. */
constexpr CamLimits kDefaultLimits = {0.0,  std::numeric_limits<double>::max(), -89.9, 89.9, 0.0,
                                      180.0};

/* The eye's distance to the center, without overflow in the squares. */
inline double camEyeDistance(const Camera& camera) {
    return std::hypot(
        std::hypot(camera.center[0] - camera.eye[0], camera.center[1] - camera.eye[1]),
        camera.center[2] - camera.eye[2]);
}

/* Pixels across a canvas side: one for a side without area (not yet sized,
 * minimised), which then stands for the whole window. */
inline double camPixelsAcross(std::int32_t size) {
    return size > 0 ? static_cast<double>(size) : 1.0;
}

/* A fresh record's controls: trackball, world up +y, kDefaultLimits, no
 * pointer drag. */
void camInitControls(Camera* camera);

/* Where a motion from `from` toward `to` stops within [low, high]: at `to`
 * when that lies within; on the bound it would cross; where it is when it
 * is already beyond the bound it moves away from (a view set or restored
 * outside the limits is taken as it is, and no motion jumps it back). */
inline double camClampMotion(double from, double to, double low, double high) {
    if (to > from && to > high) {
        return from > high ? from : high;
    }
    if (to < from && to < low) {
        return from < low ? from : low;
    }
    return to;
}

/* The field of view of a window from bottom to top at distance zNear: the
 * angle between its bottom and top edges seen from the eye, in degrees
 * (2 atan(h / 2 zNear) for a window centred on the line of sight). The one
 * definition of the getter, the setter and the limits. */
double camFieldOfViewOf(double bottom, double top, double zNear);
/* The factor a zoom may scale the view window by, its edges about the
 * window height `pivot`, under the field-of-view limits in perspective and
 * the height limits in orthographic projection: `scale` itself, exactly,
 * unless it would cross a limit; then the factor that stops on it.
 * camLimitZoom decides inline whether any limit can act (the zoom steps'
 * common case, none), camLimitZoomWithin does the rest. */
double camLimitZoomWithin(const Camera& camera, double scale, double pivot);
inline double camLimitZoom(const Camera& camera, double scale, double pivot);
/* The step toward the center the dolly drag may take (eye, near and far
 * move by it, the window stays) under the distance and field-of-view
 * limits: `step` itself, exactly, unless it would cross a limit. */
double camLimitDollyStep(const Camera& camera, double step);
/* The factor the eye's distance to the center may be multiplied by under
 * the distance limits: `factor` itself, exactly, unless it would cross a
 * limit. */
double camLimitDistanceFactor(const Camera& camera, double factor);

/* Motion by an amount, on the record: what camOrbitBy, camPanBy,
 * camDollyBy, camDollyAt and camTwistBy do after the lookup, for the
 * library's own gestures. Each follows the record's orbit style, keeps its
 * limits and the rollback rule, and returns 1, or 0 when it refused its
 * arguments (not finite, a factor not above zero) or the rollback rule put
 * the view back; 0 means nothing changed. They do not end a drag: the
 * caller decides. Angles in degrees, pixels y down (x and y of camDollyAt
 * as camProject gives them: pixel (i, j) spans i..i+1, j..j+1). */
int camOrbitRecord(Camera* camera, double azimuth, double elevation);
int camPanRecord(Camera* camera, double dx, double dy);
int camDollyRecord(Camera* camera, double factor);
int camDollyAtRecord(Camera* camera, double x, double y, double factor);
int camTwistRecord(Camera* camera, double angle);
/* The lens, framing and resizing. The record stores any projection
 * character it is given; 'p' draws in perspective and every other character
 * orthographically, in the matrices, rays and framing alike. */
inline bool camIsPerspective(char projection) {
    return projection == 'p';
}

/* Whether a limit can act on a zoom: in perspective, field-of-view limits
 * other than 0 and 180 degrees and a near distance above zero (the angle
 * is measured there); in orthographic projection, height limits. */
inline bool camZoomIsLimited(const Camera& camera) {
    if (camIsPerspective(camera.projection)) {
        return (camera.limits.minFieldOfView > 0.0 || camera.limits.maxFieldOfView < 180.0) &&
               camera.zNear > 0.0;
    }
    return camera.minHeight > 0.0 || camera.maxHeight < std::numeric_limits<double>::max();
}

inline double camLimitZoom(const Camera& camera, double scale, double pivot) {
    return camZoomIsLimited(camera) ? camLimitZoomWithin(camera, scale, pivot) : scale;
}

/* The projection a character draws with, 'p' or 'o': what the rule's judge
 * camViewIsSound takes. */
inline char camDrawnProjection(char projection) {
    return camIsPerspective(projection) ? 'p' : 'o';
}

/* The record's view as it is drawn. */
inline CameraView camDrawnView(const Camera& camera) {
    CameraView view = camCurrentView(camera);
    view.projection = camDrawnProjection(camera.projection);
    return view;
}

/* camReset's framing of the box with the eye on the side `backward` points
 * to from the center (a unit vector) and `up` as the camera's up. Returns
 * true, the drag ended, when the framed view is one camSetView takes, and
 * otherwise puts the whole record back as it was and returns false. */
bool camFrameBox(Camera* camera, const double backward[3], const double up[3]);

/* Fits the window to the canvas size as the record's resize policy says. */
void camResizeWindow(Camera* camera);
/* Inertia and smooth motion (inertia.cpp). Damping is on when halfLife is
 * above zero; every routine below does nothing with it off, so that the
 * library then behaves exactly as without them. */
inline bool camDampingOn(const Camera& camera) {
    return camera.inertia.halfLife > 0.0;
}
/* Ends every motion still to go and the gesture measured: a press, a touch,
 * a view put in place. */
void camStopMotion(Camera* camera);
/* Damping has motion still to go: what camUpdate would return. */
bool camMotionToGo(const Camera& camera);
/* A pointer drag of the OP_ code `operation` begins (rotate, pan and twist
 * drags of the scene model are carried on), or a two-finger gesture. */
void camBeginDrag(Camera* camera, std::int32_t operation);
void camBeginTwoFingers(Camera* camera);
/* A drag step (dx, dy) was applied to the view that was `before`. */
void camMeasureDragStep(Camera* camera, const CamView& before, double dx, double dy);
/* Two fingers panned by (dx, dy) pixels and twisted by `degrees`. */
void camMeasureTwoFingers(Camera* camera, double dx, double dy, double degrees);
/* The pointer or the last finger went up: the next camUpdate starts the
 * coast. */
void camReleaseGesture(Camera* camera);
/* The dolly and the wheel zoom spread over time: the factor joins what is
 * still to go, aimed at the center or at the pixel position given last.
 * camSmoothDolly refuses (0) what camDollyRecord and camDollyAtRecord
 * refuse. */
int camSmoothDolly(Camera* camera, double factor, int atPixel, double x, double y);
void camSmoothZoom(Camera* camera, double factor, int x, int y);
/* One drag step of the OP_ code `operation` under the rollback rule, as a
 * pointer motion applies it (mouse.cpp). */
void camDragStep(Camera* camera, std::int32_t operation, double dx, double dy);
/* One finger drags as the left button on the canvas's own pointer drag
 * (mouse.cpp): a press at (x, y), a motion to it, a release. */
void camFingerPress(Camera* camera, int x, int y);
void camFingerDrag(Camera* camera, int x, int y);
void camFingerLift(Camera* camera);
/* The window scaled by `factor` about the point under pixel (x, y), as
 * camZoomAt scales it by one notch's factor, held at the field-of-view
 * limits (framing.cpp). */
void camZoomWindowAt(Camera* camera, int x, int y, double factor);
/* The window scaled by `factor` about its centre, as camZoomStep scales it
 * by one step's factor, held at the field-of-view limits (framing.cpp). */
void camScaleWindow(Camera* camera, double factor);

/* The whole pixel a canvas position lies in (its centre is at +0.5), held
 * within int. */
inline int camWholePixel(double v) {
    const double held = std::fmax(std::numeric_limits<int>::min(),
                                  std::fmin(std::numeric_limits<int>::max(), std::floor(v)));
    return static_cast<int>(held);
}

/* ------------------------------------------------------------------------
 * Bindings and the pivot.
 * ---------------------------------------------------------------------- */

/* A fresh record's bindings: the classic preset, an empty table (`table` is
 * the record's own, allocated by camCreate), no pivot. */
void camInitBindings(Camera* camera, CamBindingTable* table);
inline bool camUsesClassicBindings(const Camera& camera) {
    return camera.bindingPreset == CAM_BINDINGS_CLASSIC;
}
/* A press of a button (CAM_BUTTON_ number) or of one finger
 * (CAM_INPUT_ONE_FINGER) under a preset other than the classic: selects the
 * record's operation by the table (OP_NONE when nothing is bound). */
void camBindPress(Camera* camera, CamInput input, int button, int mods, int x, int y);
/* The classic drag operation (OP_ code) an OP_BOUND drag's binding names,
 * with the speed it steps at; OP_BOUND for the binding's own actions. */
std::int32_t camBoundOperation(const Camera& camera);
double camBoundSpeed(const Camera& camera);
/* Measures an OP_BOUND drag for damping to carry on: a classic operation
 * as its own drag, the orbit as the scene's rotate drag, the pan and the
 * twist as two fingers' (inertia.cpp). */
void camBeginBoundDrag(Camera* camera);
/* One step of an OP_BOUND drag of the binding's own action from `drag`'s
 * last position to (x, flippedY), y from the bottom row. */
void camBoundDragStep(Camera* camera, const CamDrag& drag, int x, int flippedY);
/* Two fingers moved under a preset other than the classic: their midpoint
 * by (dx, dy) pixels to (x, y), their distance by the factor `spread` (new
 * over old), their angle by `turn` degrees on the canvas (y down). */
void camBoundTwoFingers(Camera* camera, double x, double y, double dx, double dy, double spread,
                        double turn);
/* A key under a preset other than the classic: 1 when a binding took it. */
int camBoundKey(Camera* camera, int code);
/* A preset's table and its length (presets.cpp); false for an unknown
 * preset. The classic preset's table is empty: its rules are the model's. */
bool camPresetTable(int preset, const CamBinding** rows, int* count);
/* Clears the pivot: framing, restore and a view set. */
inline void camDropPivot(Camera* camera) {
    camera->hasPivot = 0;
}
/* The point orbits turn about: the pivot, or else the center. */
inline const double* camOrbitCentre(const Camera& camera) {
    return camera.hasPivot ? camera.pivot : camera.center;
}

#endif
