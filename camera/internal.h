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

/* Registry of records, most recently created first. */
extern Camera* cameraList;

/* View basis of the record camUpdateFrame last ran on: basisU right, basisV
 * true up, basisW from center toward eye. Shared by all records. */
extern double basisU[3];
extern double basisV[3];
extern double basisW[3];

/* Drag state, shared by all canvases: 1 between a press and a release, and
 * the pixel position (y from the bottom row) of the press or last step. */
extern int dragging;
extern int dragLastX;
extern int dragLastY;

/* Records and view state. */
Camera* camFind(void* canvas);
void camAdjustWindow(Camera* camera, double* left, double* right, double* bottom, double* top);
/* Copies the current view into `saved` (hasSaved is not touched). */
void camSaveCurrentView(Camera* camera);
/* The rollback rule: puts `before` back into the record when the command
 * that started from it left any double non-finite, or changed the view
 * window and left it unusable; the command's `operation` stays. */
void camKeepSound(Camera* camera, const Camera& before);
/* A view window with a positive width and height, each large enough against
 * its centre for the zoom to act on (see records.cpp). */
bool camWindowIsUsable(double left, double right, double bottom, double top);

/* What a command may change in its record: CAM_FIELDS_NONE for commands that
 * only read or store their arguments as given, CAM_FIELDS_ALL for those that
 * compute geometry and so fall under the rollback rule. */
enum CamFields : unsigned { CAM_FIELDS_NONE = 0u, CAM_FIELDS_ALL = ~0u };

/* The guard of every entry point: finds the record of the canvas (a canvas
 * without one does nothing at all), runs the command on it and, when the
 * command may change fields, applies the rollback rule (camKeepSound). */
template <typename Command>
void camRun(void* canvas, CamFields fields, Command&& command) {
    Camera* camera = camFind(canvas);
    if (camera == nullptr) {
        return;
    }
    if (fields == CAM_FIELDS_NONE) {
        command(camera);
        return;
    }
    const Camera before = *camera;
    command(camera);
    camKeepSound(camera, before);
}

/* Framing. Returns 1 and writes the window when every corner of the box (and
 * the center) lies in front of the eye, 0 and writes nothing otherwise. */
int camProjectedExtents(Camera* camera, double* left, double* right, double* bottom, double* top);

/* Motions. */
void camUpdateFrame(Camera* camera);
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
