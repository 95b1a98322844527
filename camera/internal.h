/*
 * internal.h: the inside of the camera library, for its own files and its
 * unit tests. The viewer includes camera.h only.
 *
 * Holds the Camera record, the drag operation codes, the module-level view
 * basis and drag state, the registry, and every internal routine. Internal
 * routines take the record itself; the public entry points look it up by
 * canvas first.
 */
#ifndef CAMERA_INTERNAL_H
#define CAMERA_INTERNAL_H

#include <cstdint>

#include "camera/camera.h"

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
    OP_NONE = 11
};

/* One view: what camSave keeps and camRestore brings back. */
struct CameraView {
    char projection;
    double eye[3];
    double center[3];
    double up[3];
    double winLeft;
    double winRight;
    double winBottom;
    double winTop;
    double zNear;
    double zFar;
};

/* The camera of one canvas. Triples are x, y, z. The window and zNear/zFar
 * are the projection's six arguments: in the near plane under perspective
 * ('p'), in view units otherwise. */
struct Camera {
    Camera* next;       /* registry link, most recent first */
    void* canvas;       /* lookup key, compared by identity, never dereferenced */
    std::int32_t width; /* canvas size, pixels */
    std::int32_t height;
    double eye[3];
    double center[3];
    double up[3]; /* only its direction matters */
    double winLeft;
    double winRight;
    double winBottom;
    double winTop;
    double zNear; /* distances from the eye along the line of sight */
    double zFar;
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
};

/* The library's shared state lives in a namespace of its own: variables at
 * global scope keep their bare names as link symbols, and a program linking
 * the static library may well have a global named `dragging` of its own. */
namespace camstate {

/* Registry of records, most recently created first. */
extern Camera* cameraList;

/* View basis of the record camUpdateFrame last ran on: basisU right, basisV
 * true up, basisW from center toward eye. Shared by all records. Each
 * command computes the part its motion uses (the window zoom and pan and the
 * object model's steps none, the motions along or about the line of sight
 * basisW only) and the whole of it when it selects no motion. */
extern double basisU[3];
extern double basisV[3];
extern double basisW[3];

/* Drag state, shared by all canvases: 1 between a press and a release, and
 * the pixel position (y from the bottom row) of the press or last step. */
extern int dragging;
extern int dragLastX;
extern int dragLastY;

}  // namespace camstate
using namespace camstate;

/* Records and view state. */
Camera* camFind(void* canvas);
void camAdjustWindow(Camera* camera, double* left, double* right, double* bottom, double* top);
/* The record's current view: projection, look-at, window and depth range. */
CameraView camCurrentView(const Camera& camera);
/* Copies the current view into `saved` (hasSaved is not touched). */
void camSaveCurrentView(Camera* camera);
/* A view window with a positive width and height, each large enough against
 * its centre for the zoom to act on (see records.cpp). */
bool camWindowIsUsable(double left, double right, double bottom, double top);

/* The fields a command may change in its record, in groups. The rollback
 * rule keeps only these before the command and checks only these after it,
 * which keeps the guard of the frequent steps cheap. */
enum CamFields : unsigned {
    CAM_FIELDS_NONE = 0u,        /* reads, or stores its arguments as given */
    CAM_FIELDS_LOOK = 1u << 0,   /* eye, center, up */
    CAM_FIELDS_WINDOW = 1u << 1, /* winLeft, winRight, winBottom, winTop */
    CAM_FIELDS_DEPTH = 1u << 2,  /* zNear, zFar */
    CAM_FIELDS_MOTION = 1u << 3, /* rotAxis, rotAngle, rotPivot, translation */
    CAM_FIELDS_ALL = ~0u         /* any field: the whole record is kept */
};

/* Copies the groups `fields` names from one record into another. */
void camCopyFields(Camera* to, const Camera& from, unsigned fields);
/* The rollback rule: when the command that started from `before` left any
 * double of `fields` non-finite, or changed the view window and left it
 * unusable, those fields are put back; the command's `operation` stays. */
void camKeepSound(Camera* camera, const Camera& before, unsigned fields);

/* Runs a command that may change `fields` of the record under the rollback
 * rule. */
template <typename Command>
void camGuard(Camera* camera, unsigned fields, Command&& command) {
    if (fields == CAM_FIELDS_NONE) {
        command(camera);
        return;
    }
    Camera before; /* only the groups of `fields` are filled */
    camCopyFields(&before, *camera, fields);
    command(camera);
    camKeepSound(camera, before, fields);
}

/* The guard of every entry point: finds the record of the canvas (a canvas
 * without one does nothing at all) and runs the command on it under the
 * rollback rule for the fields it may change. */
template <typename Command>
void camRun(void* canvas, unsigned fields, Command&& command) {
    Camera* camera = camFind(canvas);
    if (camera == nullptr) {
        return;
    }
    camGuard(camera, fields, command);
}

/* Framing. Returns 1 and writes the window when every corner of the box (and
 * the center) lies in front of the eye, 0 and writes nothing otherwise. */
int camProjectedExtents(Camera* camera, double* left, double* right, double* bottom, double* top);

/* Motions. camUpdateFrame computes the whole view basis; camUpdateSight
 * only basisW, for the motions along or about the line of sight;
 * camUpdateBasis the part a motion names. */
enum BasisNeed { BASIS_NONE, BASIS_SIGHT, BASIS_FULL };
void camUpdateFrame(Camera* camera);
void camUpdateSight(Camera* camera);
void camUpdateBasis(Camera* camera, BasisNeed need);
void camRotateView(Camera* camera);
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

/* Mouse drags. */
void camSelectOperation(Camera* camera, int button, int controlDown, int shiftDown);
void camApplyOperation(Camera* camera, double dx, double dy);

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

#endif
