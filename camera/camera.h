/*
 * camera.h: the camera manipulation library, as the viewer calls it.
 *
 * One camera record per canvas. The canvas is an opaque handle: the library
 * only compares it by identity to find the record and never dereferences it.
 * Every operation looks the record up first and does nothing when the canvas
 * has none; getters then write nothing. Only camCreate returns a result.
 *
 * Angles are degrees, positions world units, canvas sizes and pointer
 * positions pixels (y from the top edge, as the toolkit reports them).
 * Single-threaded: call everything from the GUI thread.
 * Nothing here allocates except camCreate.
 *
 * The record never holds an infinite or undefined value: a command whose
 * result would not be finite (a step that overflows, say) leaves the view as
 * it was; a command that ends the drag still ends it. The same holds for a
 * command that would leave the view window without a usable size: each side
 * must stay positive and large enough against the window's centre that its
 * edges still move under a zoom step, so zooming in stops there and zooming
 * out can always undo it.
 */
#ifndef CAMERA_CAMERA_H
#define CAMERA_CAMERA_H

#ifdef __cplusplus
extern "C" {
#endif

/* Records: 1 when a record was made, 0 when memory ran out (the canvas then
 * has no record). Creating again replaces the record with a fresh one. */
int camCreate(void* canvas);
void camDestroy(void* canvas);

/* The scene box, stored as given (inverted or flat boxes too); a box with a
 * non-finite bound is refused. Does not re-frame the view (call camReset). */
void camSetBox(void* canvas, double xmin, double xmax, double ymin, double ymax, double zmin,
               double zmax);

/* Modes: projection 'p' perspective, 'o' orthographic; model 's' scene,
 * 'w' walk, 'o' object; control 'r' rotate, 't' translate. The getters
 * write nothing through a null pointer. */
void camSetProjection(void* canvas, char projection);
void camSetModel(void* canvas, char model);
void camSetControl(void* canvas, char control);
void camGetProjection(void* canvas, char* projection);
void camGetModel(void* canvas, char* model);
void camGetControl(void* canvas, char* control);

/* The canvas size in pixels; widens the view window to its proportions. A
 * size without area (zero or negative) is stored but leaves the window. */
void camSetViewport(void* canvas, int width, int height);

/* The view as the renderer needs it: the window and near/far distances
 * (glFrustum or glOrtho arguments), and the look-at eye, center, up. An
 * output passed as null is skipped; the others are still written. */
void camGetFrustum(void* canvas, double* left, double* right, double* bottom, double* top,
                   double* zNear, double* zFar);
void camGetLookAt(void* canvas, double* eyeX, double* eyeY, double* eyeZ, double* centerX,
                  double* centerY, double* centerZ, double* upX, double* upY, double* upZ);

/* One saved view, in memory. */
void camSave(void* canvas);
void camRestore(void* canvas);

/* Framing. */
void camReset(void* canvas);
void camFit(void* canvas);
void camZoomIn(void* canvas);
void camZoomOut(void* canvas);
void camZoomStep(void* canvas, int zoomIn);

/* Mouse drags: button is the toolkit's character '1', '2' or '3'; pressed 1
 * for a press, 0 for a release; status the toolkit's status string (a null
 * status reads as no modifier key down). */
void camMouseButton(void* canvas, int button, int pressed, int x, int y, const char* status);
void camMouseMotion(void* canvas, int x, int y, const char* status);

/* Steps: one dial step along or about axis 'x', 'y' or 'z' ('-' sign for a
 * negative step, anything else positive); one key command by key code. */
void camIncrement(void* canvas, char axis, char sign);
void camKey(void* canvas, int code);

/* The key codes camKey acts on. They are the toolkit's own codes (the viewer
 * passes its keyboard codes straight through; a compile-time check in the
 * viewer keeps the two equal), named here so that the library does not depend
 * on the toolkit. A lower-case letter after K_ is a modifier: c Ctrl, s Shift.
 * Any other code does nothing. */
enum {
    CAM_K_cO = 15,    /* Ctrl+O: orthographic projection */
    CAM_K_cP = 16,    /* Ctrl+P: perspective projection */
    CAM_K_plus = 43,  /* +: zoom in */
    CAM_K_minus = 45, /* -: zoom out */
    CAM_K_D = 68,     /* Shift+D: reset the view */
    CAM_K_F = 70,     /* Shift+F: fit the view window to the scene */
    CAM_K_O = 79,     /* Shift+O: object model */
    CAM_K_R = 82,     /* Shift+R: rotate control */
    CAM_K_S = 83,     /* Shift+S: scene model */
    CAM_K_T = 84,     /* Shift+T: translate control */
    CAM_K_W = 87,     /* Shift+W: walk model */
    CAM_K_a = 97,     /* a: walk, step left */
    CAM_K_d = 100,    /* d: walk, step right */
    CAM_K_s = 115,    /* s: walk, back */
    CAM_K_w = 119,    /* w: walk, forward */
    CAM_K_UP = 328,   /* the arrow keys, alone and with Ctrl or Shift */
    CAM_K_LEFT = 331,
    CAM_K_RIGHT = 333,
    CAM_K_DOWN = 336,
    CAM_K_cUP = 397,
    CAM_K_cDOWN = 401,
    CAM_K_sUP = 457,
    CAM_K_sLEFT = 459,
    CAM_K_sRIGHT = 460,
    CAM_K_sDOWN = 462
};

#ifdef __cplusplus
}
#endif

#endif
