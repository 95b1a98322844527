// SPDX-License-Identifier: MIT
/*
 * camera.h: the camera manipulation library, as the viewer calls it.
 *
 * One camera record per canvas. The canvas is an opaque handle: the library
 * only compares it by identity to find the record and never dereferences it.
 * Every operation looks the record up first and does nothing when the canvas
 * has none; getters then write nothing. Only camCreate and the entry points
 * that can refuse their input return a result: 1 when they acted, 0 when
 * they refused and changed nothing (a caller may ignore it). The commands
 * that return nothing take any input; what the rule below undoes in them is
 * the rounding's doing, not the input's.
 *
 * Angles are degrees, positions world units, canvas sizes and pointer
 * positions pixels (y from the top edge, as the toolkit reports them).
 * Nothing here allocates except camCreate.
 *
 * Threads. Each record holds all of its canvas's state, so distinct
 * canvases may be driven from distinct threads at once, by group:
 *  - records (camCreate, camDestroy): from any thread, beside calls on
 *    other canvases on other threads (they alone take the registry's lock;
 *    the lookup of every other call takes none);
 *  - everything that names a canvas, but the mouse pair below: from any
 *    thread, one thread at a time for each canvas (a canvas moved between
 *    threads is the caller's to hand over, as any data is);
 *  - camMouseButton and camMouseMotion: one thread for all canvases, as
 *    they share one drag across canvases (the GUI thread);
 *  - the views as values (camInterpolateView, camFormatView,
 *    camParseView): from any thread, as they touch no record.
 *
 * The record never holds an infinite or undefined value: a command whose
 * result would not be finite (a step that overflows, say) leaves the view as
 * it was; a command that ends the drag still ends it. The same holds for a
 * command that would leave the view window without a usable size: each side
 * must stay positive, finite, and large enough against the window's centre
 * that its edges still move under a zoom step, so zooming in stops there,
 * zooming out stops before the size overflows, and either is undone by as
 * many steps the other way.
 *
 * Once framed by camReset (or given a view by camSetView), the view is
 * always one glFrustum or glOrtho and gluLookAt take, and a command that
 * would break that is refused in the same way: 0 < zNear < zFar in both
 * projections, with zFar - zNear resolvable against zFar; eye and center
 * apart by more than the rounding of their positions; up not parallel to the
 * line of sight ("resolvable" and "more than rounding": at least 2^-40 of the
 * magnitudes involved); and center - eye and up each with a largest
 * component from 2^-200 to 2^200 (about 6.2e-61 to 1.6e60), so that
 * gluLookAt's own arithmetic in double (the difference, the squares, the
 * square roots, the cross products) stays finite and nothing it divides by
 * vanishes. A fresh record has no such view until camReset: its creation
 * values put zNear at 0. Its zNear and zFar are apart all the same (0 and
 * 1), and no command brings them together: zFar - zNear is always resolvable
 * against the larger of the two.
 *
 * What comes back exactly. Each step has an opposite: a key and its
 * opposite key, a dial step and the other sign, a drag step and the drag
 * back over the same pixels. A step and its opposite restore the view to
 * within rounding, not bit for bit: positions to about 1e-16 of their
 * distance from the origin, directions and the window to about 1e-16 per
 * pair (measured: a thousand rotation drags there and back drift 4e-14 of
 * the eye's distance; a zoom step and its opposite, 5e-17 of the window).
 * Far from the origin that rounding is large beside a small scene: a 1e-6
 * block 1e6 from the origin is placed only to 1e-10. One step is not undone
 * by its opposite: the window-zoom drag (Ctrl+left) scales the window by
 * 1 / (1 + dx), dx the step as a fraction of the canvas width, so a drag and
 * its way back leave the window 1 / (1 - dx^2) larger (a 40-pixel step on an
 * 800-pixel canvas: 0.25 % larger); the zoom steps (+, -, camZoomStep) undo
 * each other. A drag in progress is ended by every command but the motions,
 * camSetBox, camSetViewport, camSave and the getters: by a key, a dial step,
 * a mode, framing, restore or a view set, and by a wheel notch (a zoom step);
 * its further motions then do nothing until the next press. The settings of
 * the controls below (the field of view, the clip range and its fit, limits,
 * damping but for turning it off, bindings, world up, orbit style, resize
 * policy, pivot, listener) end neither a drag nor a coast: a program may
 * call them every frame.
 */
#ifndef CAMERA_CAMERA_H
#define CAMERA_CAMERA_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Records: 1 when a record was made, 0 when memory ran out (the canvas then
 * has no record). Creating again replaces the record with a fresh one. */
int camCreate(void* canvas);
void camDestroy(void* canvas);

/* The scene box, stored as given (inverted or flat boxes too); a box with a
 * non-finite bound is refused (0, the box as it was). Does not re-frame the
 * view (call camReset). */
int camSetBox(void* canvas, double xmin, double xmax, double ymin, double ymax, double zmin,
              double zmax);

/* Modes: projection 'p' perspective, 'o' orthographic; model 's' scene,
 * 'w' walk, 'o' object; control 'r' rotate, 't' translate. The setters
 * store any character; a projection other than 'p' is drawn orthographic
 * everywhere (matrices, rays, projected points, views, framing). The
 * getters write nothing through a null pointer. */
void camSetProjection(void* canvas, char projection);
void camSetModel(void* canvas, char model);
void camSetControl(void* canvas, char control);
void camGetProjection(void* canvas, char* projection);
void camGetModel(void* canvas, char* model);
void camGetControl(void* canvas, char* control);

/* The canvas size in pixels; widens the view window to its proportions. The
 * size is always stored: a size without area (zero or negative) leaves the
 * window, and so does one the window cannot be widened to without
 * overflowing (the window then stays as it was, usable, and rays, projected
 * points and drags use the new size). */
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

/* Framing. camReset returns 1, or 0 when it refuses a box whose framing
 * camSetView would refuse (the record then as it was, a fresh one too, but
 * for the drag, which a reset ends either way): a box inverted on every axis (each
 * maximum below its minimum) would put near and far behind the eye, and a
 * box whose largest extent cannot be told apart from its position (x 0 to
 * 1e-300 at z 5) would put the eye on the center. A box inverted on some
 * axes only is framed by its largest extent, as given; a point, as the
 * unit cube about it. */
int camReset(void* canvas);
void camFit(void* canvas);
void camZoomIn(void* canvas);
void camZoomOut(void* canvas);
void camZoomStep(void* canvas, int zoomIn);

/* Mouse drags: button is the toolkit's character '1', '2' or '3'; pressed 1
 * for a press, 0 for a release; status the toolkit's status string (a null
 * status reads as no modifier key down). The one drag they share across
 * canvases keeps them to one thread (see Threads above); the pointer entry
 * points below carry each canvas's own. */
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
 * Any other code does nothing.
 *
 * The list below is the one place the keys are written: the CAM_K_
 * constants, the window-system adapters' key tables, the Python module's
 * K_ constants (and the check of its stub), the viewer's compile-time check
 * and the fuzz target all expand it. X(name, code, key, mods, meaning):
 * CAM_K_<name> is `code`; `key` is the key a keyboard names it by (an
 * upper-case letter, or a CamNamedKey), pressed with exactly the CAM_MOD_
 * bits `mods`. CAM_KEYS_TYPED are read by the character they type instead
 * (where '+' lies differs from layout to layout), with no modifier of
 * their own. */
typedef enum CamNamedKey {
    CAM_KEY_UP = 0x10001,
    CAM_KEY_LEFT = 0x10002,
    CAM_KEY_RIGHT = 0x10003,
    CAM_KEY_DOWN = 0x10004
} CamNamedKey;

/* clang-format off */
#define CAM_KEYS_PRESSED(X)                                                   \
    X(cO,     15,  'O',           CAM_MOD_CTRL,  "orthographic projection")   \
    X(cP,     16,  'P',           CAM_MOD_CTRL,  "perspective projection")    \
    X(D,      68,  'D',           CAM_MOD_SHIFT, "reset the view")            \
    X(F,      70,  'F',           CAM_MOD_SHIFT, "fit the window to the box")     \
    X(O,      79,  'O',           CAM_MOD_SHIFT, "object model")              \
    X(R,      82,  'R',           CAM_MOD_SHIFT, "rotate control")            \
    X(S,      83,  'S',           CAM_MOD_SHIFT, "scene model")               \
    X(T,      84,  'T',           CAM_MOD_SHIFT, "translate control")         \
    X(W,      87,  'W',           CAM_MOD_SHIFT, "walk model")                \
    X(a,      97,  'A',           0,             "walk: step left")           \
    X(d,      100, 'D',           0,             "walk: step right")          \
    X(s,      115, 'S',           0,             "walk: back")                \
    X(w,      119, 'W',           0,             "walk: forward")             \
    X(UP,     328, CAM_KEY_UP,    0,             "up")                        \
    X(LEFT,   331, CAM_KEY_LEFT,  0,             "left")                      \
    X(RIGHT,  333, CAM_KEY_RIGHT, 0,             "right")                     \
    X(DOWN,   336, CAM_KEY_DOWN,  0,             "down")                      \
    X(cUP,    397, CAM_KEY_UP,    CAM_MOD_CTRL,  "Ctrl+Up")                   \
    X(cDOWN,  401, CAM_KEY_DOWN,  CAM_MOD_CTRL,  "Ctrl+Down")                 \
    X(sUP,    457, CAM_KEY_UP,    CAM_MOD_SHIFT, "Shift+Up")                  \
    X(sLEFT,  459, CAM_KEY_LEFT,  CAM_MOD_SHIFT, "Shift+Left")                \
    X(sRIGHT, 460, CAM_KEY_RIGHT, CAM_MOD_SHIFT, "Shift+Right")               \
    X(sDOWN,  462, CAM_KEY_DOWN,  CAM_MOD_SHIFT, "Shift+Down")
#define CAM_KEYS_TYPED(X)                                                     \
    X(plus,   43,  '+',           0,             "zoom in")                   \
    X(minus,  45,  '-',           0,             "zoom out")
/* clang-format on */
#define CAM_KEYS(X) CAM_KEYS_PRESSED(X) CAM_KEYS_TYPED(X)

#define CAM_KEY_CONSTANT(name, code, key, mods, meaning) CAM_K_##name = code,
enum { CAM_KEYS(CAM_KEY_CONSTANT) };
#undef CAM_KEY_CONSTANT

/* ------------------------------------------------------------------------
 * For any renderer and any window system.
 *
 * Pixels are the canvas's, as for the mouse entry points: x to the right, y
 * down from the top edge, the centre of pixel (x, y) at (x + 0.5, y + 0.5).
 * Matrices are 4 x 4 and column-major: row r, column c at m[c*4 + r]. An
 * entry point that can refuse its input returns 1 when it acted and 0 when
 * it refused; a refusal changes nothing and writes nothing.
 * ---------------------------------------------------------------------- */

/* Clip-space conventions of the projection matrix. Depth runs from -1 at
 * the near plane to 1 at the far (OpenGL), from 0 to 1 (Vulkan, Direct3D,
 * Metal, WebGPU), from 1 at the near plane to 0 at the far (reversed Z), or
 * from 1 at the near plane toward 0 at infinity (reversed Z with the far
 * plane at infinity: depth near / distance, for a floating-point depth
 * buffer cleared to 0 with a GREATER test; in orthographic projection, whose
 * depth cannot reach infinity, the record's far plane stays and the matrix
 * is the reversed-Z one). All keep y up in clip space: flipping y for
 * Vulkan's framebuffer is the caller's (a negative viewport height, or m[5]
 * negated). */
enum {
    CAM_CLIP_MINUS_ONE_TO_ONE = 0,
    CAM_CLIP_ZERO_TO_ONE = 1,
    CAM_CLIP_REVERSED_Z = 2,
    CAM_CLIP_REVERSED_Z_INFINITE = 3 /* reversed Z with the far plane at infinity */
};

/* The view matrix gluLookAt builds from the record's eye, center and up,
 * and the projection matrix glFrustum or glOrtho builds (by the record's
 * projection) from its window, near and far, remapped to `clip`. The
 * projection refuses an unknown clip convention, a record without a view
 * (a fresh one: its near of 0 makes the perspective matrix singular), and a
 * record whose numbers give no matrix a renderer can draw with in the
 * caller's type: one with an entry that is not finite or an inverse that is
 * not (sizes beyond the type's range, which floats end near 3.4e38, or so
 * small against it that an entry flushes to zero), or one that does not
 * put the near and far planes at their ends of the clip range within 2^-10
 * of it, and the center, where it lies between them, inside it (a depth
 * range too thin for the type's digits). What it returns is always such a
 * matrix. The view matrix is always
 * written: where gluLookAt has no answer (eye on center, up along the line
 * of sight) it takes the frame the motions use, and a translation beyond
 * the type's range is held at its largest value. */
void camGetViewMatrix(void* canvas, double m[16]);
void camGetViewMatrixf(void* canvas, float m[16]);
int camGetProjectionMatrix(void* canvas, int clip, double m[16]);
int camGetProjectionMatrixf(void* canvas, int clip, float m[16]);

/* The ray through the centre of pixel (x, y): from the eye in perspective,
 * from the near plane along the line of sight in orthographic projection;
 * the direction has unit length. A canvas without area counts as one
 * pixel. */
void camGetRay(void* canvas, int x, int y, double origin[3], double direction[3]);

/* Where a world point falls on the canvas, in pixels (fractional; the
 * centre of pixel (x, y) is at x + 0.5, y + 0.5), with its depth in
 * CAM_CLIP_ZERO_TO_ONE. 1 when the point lies between the near and far
 * planes, else 0 (the outputs are still written, and always finite: values
 * beyond the range of doubles are held at the largest). In perspective a
 * point in the plane of the eye has no image: it is taken as just in front
 * of the eye, far off the canvas in its own direction, depth far below 0.
 * A null output is skipped. */
int camProject(void* canvas, const double point[3], double* x, double* y, double* depth);

/* One zoom step (camZoomStep's factors) about the window point under the
 * centre of pixel (x, y) instead of the window's centre, so that what lies
 * under the pointer stays under it. A pixel more than the canvas's width
 * (or height) beyond its edge counts as that far off: the point a pixel far
 * off names lies so many windows away that the zoom would move the window
 * by millions of windows. Zooming in, then out at the same pixel (any
 * pixel) gives each edge back within 1e-12 of the window's size plus
 * 4.5e-16 (two roundings) of the largest edge's distance from the origin:
 * a window of size 1 at 1e5 from the origin comes back within 5e-11. Like
 * camZoomStep it ends the drag and leaves a window it would make unusable
 * as it was. */
void camZoomAt(void* canvas, int x, int y, int zoomIn);

/* Pointer input without the toolkit's conventions: each does what
 * camMouseButton or camMouseMotion does with the equivalent button
 * character ('1', '2', '3') and status string ('S' at 0 for CAM_MOD_SHIFT,
 * 'C' at 1 for CAM_MOD_CTRL; CAM_MOD_ALT, which the status string cannot
 * carry, is ignored by the classic bindings), but the drag (pressed or not, the last
 * position) belongs to the canvas: canvases are dragged at the same time,
 * and each ends as if driven alone. The library-wide drag of the mouse
 * entry points still follows these calls, as it always has, so that the
 * two forms stay interchangeable on one canvas. `mods` is a set of CAM_MOD_
 * bits; other bits are ignored, and so are the mods of a motion, as the
 * drag keeps what its press selected. Another button number selects no
 * drag. */
enum { CAM_BUTTON_LEFT = 1, CAM_BUTTON_MIDDLE = 2, CAM_BUTTON_RIGHT = 3 };
enum { CAM_MOD_SHIFT = 1, CAM_MOD_CTRL = 2, CAM_MOD_ALT = 4 };
void camPointerDown(void* canvas, int button, int x, int y, int mods);
void camPointerMove(void* canvas, int x, int y, int mods);
void camPointerUp(void* canvas, int button, int x, int y, int mods);

/* A view as a value, named as the record's fields are.
 *
 * CamView never grows: programs built today declare it, copy it and keep
 * arrays of it by the size they were compiled with, so a field added here
 * would have the library write past their variables. Its size and layout
 * are fixed for every 1.x release (the library checks them when it is
 * built); what a later version knows about a view beyond these fields comes
 * in a struct of its own, with entry points of its own, and the text form
 * changes its keyword ("camview2") rather than its meaning. */
typedef struct CamView {
    double eye[3];
    double center[3];
    double up[3];
    double winLeft;
    double winRight;
    double winBottom;
    double winTop;
    double zNear;
    double zFar;
    char projection; /* 'p' perspective, 'o' orthographic */
} CamView;

/* camGetView writes the record's view (nothing through a null pointer); its
 * projection is the one the view is drawn with: 'p', or 'o' for any other
 * character camSetProjection stored. A fresh record's view has near 0,
 * which camSetView refuses: there is no view until camReset.
 * camSetView takes a view the renderer can draw, as the guarantees at the
 * top say, and returns 1. Its window is widened to the canvas's proportions
 * as camRestore widens a saved view, so that a view kept from a canvas of
 * another shape is not drawn stretched; a window whose proportions are the
 * canvas's to one part in a million is taken exactly as given, so that a
 * view read from this canvas and set again at the same size comes back bit
 * for bit; a canvas without area, or a widening that would overflow, leaves
 * the window as given. It refuses (0, nothing
 * changed) a null view, a field that is not finite, a projection other than
 * 'p' or 'o', a window without a usable size, near not above zero or not
 * resolvably below far (in both projections: near and far are distances in
 * front of the eye, and Ctrl+P must be able to draw any view), eye and
 * center not resolvably apart, or up parallel to the line of sight. A view
 * taken ends the drag, as camRestore does. */
void camGetView(void* canvas, CamView* view);
int camSetView(void* canvas, const CamView* view);

/* The view a fraction t of the way from a to b, t in [0, 1]: t = 0 gives a
 * and t = 1 gives b exactly; between them the orientation (the eye's right,
 * up and backward directions) turns along the shortest arc, the
 * eye-to-center distance, the window's width and height, near and far
 * change geometrically (a tenfold zoom reads as even steps, and so does the
 * field of view), the center and the window's centre move linearly, and the
 * projection is a's until t = 1. The result's up is the turned true up,
 * perpendicular to its line of sight. Refuses (0, nothing written) a null
 * pointer, a or b that camSetView refuses, and t outside [0, 1] or NaN.
 * Every result is a view camSetView takes: a distance or window size that
 * the geometric step makes too small against the linear centre is raised
 * to the least that stays resolvable, and in what rounding leaves at the
 * very ends of the double range, the nearer of a and b stands in. The
 * caller drives time; the library has no timers. */
int camInterpolateView(const CamView* a, const CamView* b, double t, CamView* out);

/* Views as one line of text: the keyword and version "camview1", the
 * projection character, then eye, center, up, winLeft, winRight, winBottom,
 * winTop, zNear and zFar, each with 17 significant digits, separated by
 * single spaces; no newline. The C locale plays no part: the decimal point
 * is always '.'.
 * camFormatView returns 1, or returns 0 and leaves an empty string (nothing
 * at all for a null buffer or a size of 0) when the line does not fit in
 * `size` bytes (CAM_VIEW_TEXT_SIZE is always enough) or the view is one
 * camSetView refuses, so that every line written parses back.
 * camParseView reads such a line back bit for bit and returns 1; it also
 * takes runs of spaces or tabs between the fields, blanks around the line
 * and one "\n" or "\r\n" at its end (a line as fgets reads it), and any
 * decimal form of a number ("5e-1" for 0.5). It refuses (0, nothing written)
 * everything else: another keyword or version, fields missing or extra, a
 * number that does not parse (a sign '+', hexadecimal, a decimal comma) or
 * is not finite, a view camSetView refuses. */
#define CAM_VIEW_TEXT_SIZE 512
int camFormatView(const CamView* view, char* buffer, size_t size);
int camParseView(const char* text, CamView* view);

/* ------------------------------------------------------------------------
 * Controls: motion from code, orbit styles, limits, inertia, touch, lens,
 * framing from any side, resizing. Every one is opt-in: with none of these
 * called, every entry point above behaves as it always has.
 * ---------------------------------------------------------------------- */

/* The library's version, written here alone: the build reads it for the
 * packages (CMake, pkg-config, Debian, Python), and checks the Debian
 * changelog names it. */
#define CAM_VERSION_MAJOR 1
#define CAM_VERSION_MINOR 1
#define CAM_VERSION_PATCH 0

/* Motion by an amount, for trackpads, gamepads, scripts and animation. Each
 * ends the drag as a key does, stops on the limits it would cross and
 * returns 1; it returns 0 and changes nothing (the drag goes on) for a
 * canvas without a record, a non-finite argument, a factor not above zero,
 * or a motion whose result the guarantees at the top refuse (one that
 * overflows, say). The dollies also refuse a factor outside 1/1024 to 1024:
 * beyond them the way back cannot hold the bound below (a larger dolly is a
 * run of calls). Each and its opposite (an orbit by (a, e) and by (-a, -e),
 * a pan by (dx, dy) and by (-dx, -dy), a dolly by f and by 1/f at the same
 * pixel, a twist and its negative) give the view back but for rounding where
 * no limit stopped them: within 1e-12 of its size plus 2^-40 of R (1 + L), R
 * the largest distance from the origin of its eye and center (for a pan,
 * also where they moved to) and of the point the motion scales or turns
 * about (a dolly's point, an orbit's pivot), L how far the motion reaches
 * from the center (to that point, or by the pan's length) in units of the
 * eye's distance to the center, and the direction of up within that bound
 * over the eye's distance to the center (radians). The second term is the
 * rounding of positions far from the origin, and of the line of sight they
 * give, carried out by that reach: on the canvas of an ordinary view L is
 * about 1, and a view of size 1 at 1e5 from the origin comes back within
 * 2e-7. An orbit, a pan and a dolly at a pixel take their directions from
 * up, which an up nearly along the line of sight gives only to the rounding
 * over the sine of the angle between them: their bound is divided by that
 * sine. Where the second term reaches a 4096th of the view's size (a pivot
 * or a point far beyond the view), the rounding has lost the view, and the
 * way back may be refused.
 * camOrbitBy turns the eye about the center by degrees: a positive azimuth
 * counter-clockwise seen from above, about the camera's up (the world up
 * in turntable style), a positive elevation raising the eye, about the
 * camera's right axis. In trackball style the two make one turn about the
 * axis azimuth * up - elevation * right.
 * camPanBy moves the view so that a point at the center's depth moves by
 * (dx, dy) pixels on the canvas, y down (a canvas side without area counts
 * as one pixel).
 * camDollyBy multiplies the eye's distance to the center by `factor`,
 * keeping the field of view: the window and the clip planes scale with the
 * distance (in orthographic projection the window's scaling is the zoom).
 * A minimum distance of 0 lets the eye pass through the center.
 * camDollyAt does the same about the point under the canvas position
 * (x, y) at the center's depth, which stays under it (and with it the
 * whole ray through it): eye and center both move toward that point. x and
 * y are as camProject gives them: pixel (i, j) covers i..i+1, j..j+1.
 * camTwistBy turns the picture counter-clockwise by `angle` degrees about
 * the line of sight; in turntable style it returns 1 and turns nothing, as
 * the horizon stays level. */
int camOrbitBy(void* canvas, double azimuth, double elevation);
int camPanBy(void* canvas, double dx, double dy);
int camDollyBy(void* canvas, double factor);
int camDollyAt(void* canvas, double x, double y, double factor);
int camTwistBy(void* canvas, double angle);

/* Orbit styles. Trackball (the default) turns freely about the view's own
 * axes, as the drags always have. Turntable turns about the world up
 * through the center and about the camera's right axis: the rotate drags of
 * the scene model, its rotation keys and dial steps, camOrbitBy and touch.
 * It first rolls a tilted or upside-down camera level about its line of
 * sight (the eye stays), then keeps the camera's up in the plane of the
 * world up and the line of sight, so the horizon never tilts; it stops the
 * elevation at the limits (by default 0.1 degree short of either pole) and
 * does not twist (twist drags, keys and dial steps and camTwistBy do
 * nothing). The walk and object models turn as in trackball style.
 * camSetOrbitStyle refuses (0) a style other than the two; camSetWorldUp
 * refuses a null, zero or non-finite vector and keeps the direction of any
 * other (the default is +y). Neither ends a drag or a coast (the next
 * steps follow the new setting) nor moves the view. */
enum { CAM_ORBIT_TRACKBALL = 0, CAM_ORBIT_TURNTABLE = 1 };
int camSetOrbitStyle(void* canvas, int style);
void camGetOrbitStyle(void* canvas, int* style);
int camSetWorldUp(void* canvas, const double up[3]);
void camGetWorldUp(void* canvas, double up[3]);

/* Limits of the eye's distance to the center, of the elevation above the
 * plane normal to the world up, and of the vertical field of view, in world
 * units and degrees. A drag, key or dial step, wheel notch, zoom, orbit,
 * dolly or touch that would cross a limit stops on it; one that starts
 * beyond a limit (a view set or restored there: camSetView and camRestore
 * take views as they are, and camSetLimits does not move the view) moves
 * freely back toward it and not at all further away. The distance limits
 * act in both styles (on the dolly drag and camDollyBy, camDollyAt); the
 * elevation limits in turntable style only, there in every model: the
 * turntable's turns stop on them, and no other motion of any model (the
 * walk and object models' turns, a pan or gesture far from the origin,
 * where rounding tilts the line of sight) takes the elevation past them,
 * or farther past, by more than 1e-9 degrees plus what the rounding of eye
 * and center can tilt the line of sight by (2^-50 of their magnitude over
 * their distance, in radians): such a step is not made; the field-of-view limits in
 * perspective (on the zooms, which scale the window, and on the dolly drag,
 * which moves the near plane), the field of view being the one
 * camGetFieldOfView reads and camSetFieldOfView sets: the angle between
 * the window's bottom and top edges seen from the eye (2 atan(window
 * height / 2 near) for a window centred on the line of sight; less for one
 * off it, as after a zoom at a pixel off the centre). A zoom stops on the
 * limit to within 1e-9 degrees at any pixel.
 * The defaults hold nothing any command of the library reaches in
 * trackball style: distance 0 to DBL_MAX, field of view 0 to 180, and
 * elevation -89.9 to 89.9 (turntable only). camSetLimits refuses (0,
 * nothing changed) a canvas without a record, a null pointer, a value that
 * is not finite (DBL_MAX stands for no upper distance limit), a minimum
 * above its maximum, or values outside distance >= 0, elevation in
 * [-90, 90] and field of view in [0, 180]. With the elevation limits at
 * +-90 the turntable reaches the pole; there, an azimuth turns the view
 * about its line of sight. */
typedef struct CamLimits {
    double minDistance;
    double maxDistance;
    double minElevation;
    double maxElevation;
    double minFieldOfView;
    double maxFieldOfView;
} CamLimits;
int camSetLimits(void* canvas, const CamLimits* limits);
void camGetLimits(void* canvas, CamLimits* limits);

/* The height of the orthographic window, in world units, has limits of its
 * own (CamLimits keeps its layout): in orthographic projection the zooms
 * (drag, steps, camZoomAt, camWheel), camDollyBy and camDollyAt stop on
 * them as the field-of-view limits stop the zooms in perspective, and a
 * view set beyond them moves freely back and not further away. The
 * defaults, 0 and DBL_MAX, hold nothing. camSetHeightLimits refuses (0,
 * nothing changed) a canvas without a record, a value not finite or
 * negative, and a minimum above the maximum; it moves nothing and ends no
 * drag. camGetHeightLimits skips a null output. */
int camSetHeightLimits(void* canvas, double minHeight, double maxHeight);
void camGetHeightLimits(void* canvas, double* minHeight, double* maxHeight);

/* Inertia and smooth motion. camSetDamping sets the half-life in seconds:
 * 0 (the default) is off, and turning it off ends any motion still to go;
 * a negative or non-finite value is refused (0). camGetDamping writes it
 * (nothing through a null pointer).
 * With damping on, a rotate, pan or twist drag of the scene model (pointer,
 * mouse or one finger) and a two-finger pan and twist go on after their
 * release at the speed they had, slowing by half every half-life until
 * what remains is below a hundredth of a pixel; a wheel notch (camZoomAt;
 * camZoomStep, camZoomIn and camZoomOut stay immediate), camDollyBy and
 * camDollyAt spread their change the same way, aimed at the pixel given
 * last. Each step keeps the limits and the rollback rule; a step that
 * changes nothing (a limit reached) ends its motion. A press, a touch, a
 * view put in place (camReset, camFit, camRestore, camSetView) and
 * damping off stop all motion at once; keys, dials and the motions by an
 * amount act beside it.
 * camUpdate advances the motion by dt seconds and returns 1 while there is
 * motion still to go, 0 at rest, so a renderer can draw on demand: call it
 * once a frame, with the time since the previous call, during drags too,
 * and keep drawing while it returns 1. The decay is integrated in closed
 * form: the same gesture ends alike at any frame rate. A dt that is zero,
 * negative or not finite moves nothing (the result still says whether
 * motion is to go). With damping off camUpdate changes nothing and returns
 * 0, and every entry point behaves as without damping.
 * The speed of a drag is measured from the dt of those camUpdate calls,
 * not from event times: the input entry points carry no time, and the
 * motion between two frames is what the picture showed. The interval that
 * holds a release still counts as part of the drag, so a drag held still
 * before its release carries nothing on, even when no frame was drawn
 * while it was held. */
int camSetDamping(void* canvas, double halfLife);
void camGetDamping(void* canvas, double* halfLife);
int camUpdate(void* canvas, double dt);

/* Touch, in pixels as the pointer (x to the right, y down; pixel (i, j)
 * spans i..i+1, j..j+1), for fingers named by any id. One finger drags as
 * the left button does, in the pixel it lies in. Two fingers move the
 * picture as if held at both: it pans with their midpoint, dollies toward
 * it by the ratio of their distances (camDollyAt's dolly) and twists by the
 * change of their angle (not in turntable style), so that the point at the
 * center's depth under the midpoint stays under it. Further fingers are
 * ignored; lifting one of two goes on with the other as a one-finger drag
 * from where it is. A touch stops the motion damping carries on; lifting
 * the last finger lets it coast. The fingers belong to the canvas: canvases
 * touched at the same time do not disturb each other.
 * Each returns 1 when it took the event and 0 when it refused it, changing
 * nothing: non-finite coordinates, a finger down that is already down or a
 * third one, a move or lift of a finger that is not down (or was ignored),
 * a canvas without record. The position of a lift is not applied, as a
 * button release's is not. */
int camTouchDown(void* canvas, int id, double x, double y);
int camTouchMove(void* canvas, int id, double x, double y);
int camTouchUp(void* canvas, int id, double x, double y);

/* The lens. Each setter returns 1, or refuses (0, nothing
 * changed) an argument it cannot take and a result camSetView would refuse
 * (a record without a view among them: a fresh one, before camReset).
 * camGetFieldOfView writes the vertical angle the window spans from the
 * eye, in degrees, (0, 180) (for an orthographic view, the angle the same
 * numbers would span in perspective). camSetFieldOfView sets it in
 * perspective, scaling the window about its centre, its aspect kept (off
 * the line of sight, the angle between the window's top and bottom edges
 * is the one set); it refuses an angle outside (0, 180) or not finite, and
 * orthographic projection, which has none; an angle beyond the
 * field-of-view limits is taken as the limit. camSetClipRange sets near and
 * far (0 < near < far, resolvably apart) and keeps the picture: in
 * perspective the window, which lies in the near plane, scales with near.
 * camFitClipRange sets them as camSetClipRange would around the box from
 * the current eye: 1 % of the farthest corner's depth (or of the box's
 * depth, when larger) between the box and each plane, near no smaller
 * than 1e-4 of far (so with the eye inside the box near is that, above 0,
 * and what lies behind the eye is not held); it refuses a box wholly
 * behind the eye. camSwitchProjection changes to 'p' or 'o' (it refuses
 * any other character) keeping the size and place on the canvas of what
 * lies at the center's depth: the window scales by the eye's distance to
 * the center over near, or back (camSetProjection keeps the window's
 * numbers instead, and the picture jumps). Switching to the projection the
 * view has changes nothing and returns 1. camSetFieldOfView,
 * camSetClipRange and camFitClipRange leave a drag and a coast alone (a
 * drag with camFitClipRange called after each motion ends where it would
 * without); camSwitchProjection ends the drag when it acts, as a mode
 * does. */
void camGetFieldOfView(void* canvas, double* fovy);
int camSetFieldOfView(void* canvas, double fovy);
int camSetClipRange(void* canvas, double zNear, double zFar);
int camFitClipRange(void* canvas);
int camSwitchProjection(void* canvas, char projection);

/* camReset's framing of the box, looking along `direction` with `up`
 * (neither need be of unit length; up need not be square to the direction,
 * only off it): the center at the box's centre, the eye back along the
 * direction at camReset's distance, near and far and the window as camReset
 * makes them, the saved view refreshed as camReset does until the first
 * camSave. Returns 1 and ends the drag; refuses (0, nothing changed) a null,
 * zero or non-finite vector, the two parallel (either way, or resolvably
 * less than rounding apart), and a box camReset refuses. camReset itself
 * keeps its own side of the box. */
int camResetFrom(void* canvas, const double direction[3], const double up[3]);

/* What camSetViewport does to the window: widen it to the canvas's
 * proportions (the default; a run of resizes between two shapes then only
 * grows it), or keep its height and centre and set its width from the
 * canvas's aspect, either way (the vertical field of view stays, and any
 * run of resizes leaves the window as it was but for rounding). A canvas
 * without area leaves the window under either. camSetResizePolicy refuses
 * (0) any other value; it acts from the next camSetViewport on and does not
 * end a drag. Framing and camRestore widen, whatever the policy, so that
 * the box and the saved view stay whole. */
enum { CAM_RESIZE_WIDEN = 0, CAM_RESIZE_KEEP_HEIGHT = 1 };
int camSetResizePolicy(void* canvas, int policy);
void camGetResizePolicy(void* canvas, int* policy);

/* ------------------------------------------------------------------------
 * Bindings: which input does what, as data in each record.
 *
 * A binding maps one input (a button with a set of modifiers held, the
 * wheel with modifiers, one finger, two fingers, a key) to one action with
 * a speed. A record holds one table of them; the presets below are tables
 * the library ships, and camSetBindings takes a program's own. With none
 * of these called the record uses CAM_BINDINGS_CLASSIC, and every entry
 * point above behaves as it always has.
 *
 * Matching. A press takes the first binding of the table with its button
 * and exactly its modifiers (CAM_MOD_ bits; other bits are ignored), and
 * its drag keeps that binding until the release, whatever is set
 * meanwhile; a press no binding names drags nothing. camWheel and camKey
 * take the first binding of their input and modifiers, one finger the
 * first one-finger binding; two fingers act by every two-finger binding in
 * the table, in order (a pinch can pan, dolly and twist at once). The
 * mouse entry points' status string carries Shift and Ctrl only.
 *
 * Actions and their amounts at speed 1 (the speed multiplies the amount;
 * a negative speed turns the action the other way). H is the canvas
 * height in pixels; a drag measures the pointer's motion since the last
 * step (no dead zone), a notch is one unit of camWheel's `notches`
 * (positive: the wheel turned away from the user), and a key press counts
 * as one notch, at the canvas's centre where the action needs a position.
 *
 *   action        drag (button, one finger)    notch, key press
 *   ORBIT         180 degrees per H moved:     1 degree: azimuth (axis
 *                 right turns the eye          CAM_AXIS_HORIZONTAL) or
 *                 clockwise seen from above,   elevation (vertical)
 *                 down raises it
 *   PAN           the point at the center's    1 pixel right (horizontal)
 *                 depth follows the pointer    or down (vertical)
 *   DOLLY         distance x 2 per H down      distance / 1.2
 *   DOLLY_AT      as DOLLY, toward the press   as DOLLY, toward the
 *                 pixel                        wheel's pixel
 *   ZOOM          window x 2 per H down        window / 1.2
 *   ZOOM_AT       as ZOOM, about the press     as ZOOM, about the wheel's
 *                 pixel                        pixel (camZoomAt's zoom)
 *   TWIST         the picture turns with the   1 degree counter-clockwise
 *                 pointer about the canvas's
 *                 centre
 *   WINDOW_ZOOM ... WALK_ADVANCE: the classic drag operations of that name
 *                 (the Ctrl+left window zoom, the Shift+left window pan,
 *                 the Ctrl+right dolly, and the rotate, twist, pan and
 *                 advance drags of the scene and walk models), each step
 *                 scaled by the speed; drags only.
 *   NONE          nothing: an input bound to NONE is taken and ignored.
 *
 * Two fingers: PAN follows their midpoint, ORBIT takes the midpoint's
 * motion as a drag's, DOLLY, DOLLY_AT (toward the midpoint), ZOOM and
 * ZOOM_AT scale by the ratio of their distances (to the power of the
 * speed), TWIST turns by the change of their angle times the speed.
 * ORBIT turns by the record's orbit style (a turntable keeps the horizon
 * level and stops at the elevation limits), about the pivot when one is
 * set; TWIST does nothing in turntable style. Every action keeps the
 * limits and the rollback rule of the commands it stands for; the ones
 * damping smooths coast and glide as theirs do: the classic drags bound by
 * name, the ORBIT, PAN and TWIST drags (as the rotate drag, and as two
 * fingers' pan and twist), the wheel's and keys' dollies and zooms toward
 * the pointer (DOLLY, DOLLY_AT, ZOOM_AT; their ZOOM steps at once); the
 * DOLLY and ZOOM drags stop at the release, as the classic dolly drag
 * does.
 *
 * Keys: a key binding's code is the camKey code of the key pressed without
 * modifiers and its mods the modifiers (CAM_KEYS lists both for each
 * code): camKey(CAM_K_sUP) matches {CAM_INPUT_KEY, CAM_K_UP,
 * CAM_MOD_SHIFT}, camKey(CAM_K_D) matches {CAM_INPUT_KEY, CAM_K_d,
 * CAM_MOD_SHIFT}; a code whose key has no code without modifiers
 * (CAM_K_cO), or one not listed, matches itself with no modifiers. A key
 * no binding names does what camKey always did (the mode
 * keys, and the steps of the model and control), so framing and mode keys
 * keep working under every preset.
 *
 * Storage: the table is kept with the record, allocated by camCreate, and
 * holds at most CAM_BINDINGS_CAPACITY bindings; nothing is allocated
 * after camCreate. Lifetime: the table is copied in; the caller's array is
 * not kept. Thread: as every call that names a canvas (see Threads above).
 * ---------------------------------------------------------------------- */

typedef enum CamInput {
    CAM_INPUT_BUTTON = 0,      /* code: CAM_BUTTON_LEFT, _MIDDLE or _RIGHT */
    CAM_INPUT_WHEEL = 1,       /* code 0 */
    CAM_INPUT_ONE_FINGER = 2,  /* code 0, mods 0 */
    CAM_INPUT_TWO_FINGERS = 3, /* code 0, mods 0 */
    CAM_INPUT_KEY = 4          /* code: a camKey code without modifiers */
} CamInput;

typedef enum CamAction {
    CAM_ACTION_NONE = 0,
    CAM_ACTION_ORBIT = 1,
    CAM_ACTION_PAN = 2,      /* eye and center together: truck and pedestal */
    CAM_ACTION_DOLLY = 3,    /* the eye's distance; the field of view kept */
    CAM_ACTION_DOLLY_AT = 4, /* the same toward the point under the pointer */
    CAM_ACTION_ZOOM = 5,     /* the field of view, or the window in orthographic */
    CAM_ACTION_ZOOM_AT = 6,  /* the same about the point under the pointer */
    CAM_ACTION_TWIST = 7,
    CAM_ACTION_WINDOW_ZOOM = 8, /* the classic drag operations, by name */
    CAM_ACTION_WINDOW_PAN = 9,
    CAM_ACTION_CLASSIC_DOLLY = 10,
    CAM_ACTION_SCENE_ROTATE = 11,
    CAM_ACTION_SCENE_TWIST = 12,
    CAM_ACTION_SCENE_PAN = 13,
    CAM_ACTION_SCENE_ADVANCE = 14,
    CAM_ACTION_WALK_ROTATE = 15,
    CAM_ACTION_WALK_TWIST = 16,
    CAM_ACTION_WALK_PAN = 17,
    CAM_ACTION_WALK_ADVANCE = 18
} CamAction;

/* The direction a notch or key press moves an ORBIT or PAN. */
typedef enum CamAxis { CAM_AXIS_VERTICAL = 0, CAM_AXIS_HORIZONTAL = 1 } CamAxis;

/* The enum fields are ints, of a fixed size whatever the compiler makes
 * of an enum, and any value a caller stores in them is read safely (and
 * refused when it is none of the enum's). */
typedef struct CamBinding {
    int input;    /* CamInput */
    int code;     /* the button or key; 0 for the wheel and fingers */
    int mods;     /* the CAM_MOD_ bits held, exactly */
    int action;   /* CamAction */
    int axis;     /* CamAxis: ORBIT and PAN on the wheel or a key; else ignored */
    double speed; /* finite and not 0 */
} CamBinding;

#define CAM_BINDINGS_CAPACITY 32

/* The presets, each one table (docs/camera-library.md gives each beside
 * the peer's documented defaults):
 *   CLASSIC  the viewer's own rules, chosen by model and control (the
 *            default): the drag operations of camMouseButton, the wheel
 *            as camZoomAt, one finger as the left button, two fingers
 *            pan, dolly toward their midpoint and twist, the keys of
 *            camKey.
 *   ORBIT    three.js OrbitControls: left orbit, middle dolly, right pan,
 *            Shift/Ctrl+left pan, wheel dolly toward the pointer, arrows
 *            pan, one finger orbit, two fingers dolly and pan.
 *   BLENDER  middle orbit, Shift+middle pan, Ctrl+middle dolly, wheel
 *            dolly, Ctrl+wheel horizontal pan, Shift+wheel vertical pan.
 *   MAYA     Alt+left orbit, Alt+middle pan, Alt+right dolly, wheel dolly.
 *   CAD      middle orbit, Ctrl+middle pan, Shift+middle zoom, wheel zoom
 *            toward the pointer.
 *   VTK      left orbit, middle pan, right dolly, Shift+left pan,
 *            Ctrl+left twist, wheel dolly. */
typedef enum CamBindingPreset {
    CAM_BINDINGS_CLASSIC = 0,
    CAM_BINDINGS_ORBIT = 1,
    CAM_BINDINGS_BLENDER = 2,
    CAM_BINDINGS_MAYA = 3,
    CAM_BINDINGS_CAD = 4,
    CAM_BINDINGS_VTK = 5
} CamBindingPreset;

/* camSetBindings puts `count` bindings (0 to CAM_BINDINGS_CAPACITY) in
 * place of the record's table and returns 1; an empty table binds nothing
 * (no drag, wheel or finger moves the view; unbound keys still act). It
 * refuses (0, the table as it was) a canvas without a record, a null
 * array with a count above 0, a count out of range, and a binding with an
 * unknown input, action or axis, a code its input does not take (a button
 * other than the three, a code for the wheel or fingers, a key with a
 * negative code), mods on a finger, a classic drag operation on anything
 * but a button or one finger, or a speed that is 0 or not finite.
 * camGetBindings writes up to `capacity` bindings of the record's table to
 * `out` and returns how many the table holds (0 without a record; nothing
 * written through a null `out`); under the classic preset, the table the
 * classic rules give for the record's model and control.
 * camUseBindings puts a preset's table in place and returns 1, or refuses
 * (0) a canvas without a record or an unknown preset. Neither setter moves
 * the view or ends a drag: a drag in progress goes on with the binding its
 * press chose. */
int camSetBindings(void* canvas, const CamBinding* bindings, int count);
int camGetBindings(void* canvas, CamBinding* out, int capacity);
int camUseBindings(void* canvas, int preset);

/* The wheel, through the bindings: `notches` of the wheel at the canvas
 * position (x, y) (as camProject gives positions), positive turned away
 * from the user, fractions of a notch for smooth wheels and touchpads. It
 * acts by the wheel binding of `mods`. Under the classic preset the
 * fractions add up, in the record, and each whole notch is one camZoomAt
 * at the pixel (x, y) lies in (in when positive); a change of direction
 * drops what was gathered the other way, a sum within 1e-9 of a whole
 * notch counts as one (ten tenths make a notch), and one call carries out
 * 64 whole notches at most (the rest is dropped: no wheel sends more, and
 * a huge amount would be as many steps). Under the other presets the
 * amount acts as it comes, fractions and all. Returns 1 when it took the
 * event (bound or not), 0 when it refused it and changed nothing: no
 * record, a position or amount that is not finite. Ends the drag when a
 * binding (or, under the classic preset, a whole notch) acts, as a wheel
 * notch always has. */
int camWheel(void* canvas, double x, double y, double notches, int mods);

/* ------------------------------------------------------------------------
 * The pivot: the point orbits turn about.
 *
 * Without a pivot, orbits turn about the center, as they always have. With
 * one, the rotate drags of the scene model and its rotation keys and dial
 * steps, camOrbitBy, one finger and the presets' ORBIT turn eye, center
 * and up about the pivot instead, so that its image stays where it is on
 * the canvas (in turntable style: about the world up through the pivot and
 * the camera's right axis through it). Setting or clearing it moves
 * nothing and ends no drag. camReset, camResetFrom, camFit, camRestore and
 * camSetView clear it.
 * camSetPivot takes a finite point (1), or refuses (0, nothing changed) a
 * null pointer, a point not finite, or a canvas without a record.
 * camSetPivotAt sets it at the point seen at canvas position (x, y) (as
 * camProject gives positions: pixel (i, j) spans i..i+1, j..j+1) at window
 * depth `depth`: the value a depth buffer holds there, 0 at the near plane
 * and 1 at the far, as OpenGL's default glDepthRange writes it and
 * CAM_CLIP_ZERO_TO_ONE defines it (camProject's depth; under a reversed-Z
 * projection pass 1 - depth). It refuses (0, nothing changed) a position or
 * depth not finite, a depth below 0 or not below 1 (a cleared pixel: no
 * surface there), a record without a view (a fresh one), and a point whose
 * coordinates would not be finite. camGetPivot writes the pivot and
 * returns 1, or returns 0 and writes nothing when there is none. */
int camSetPivot(void* canvas, const double point[3]);
int camSetPivotAt(void* canvas, double x, double y, double depth);
void camClearPivot(void* canvas);
int camGetPivot(void* canvas, double point[3]);

/* What a canvas is doing: camGetMotion returns CAM_MOTION_DRAGGING from a
 * press that selected a drag (pointer, mouse or one finger) or a touch to
 * the release or the lift of the last finger, or until a command ends the
 * drag; CAM_MOTION_COASTING while damping carries a motion on (a released
 * drag's coast, a wheel notch's or a dolly's glide: camUpdate has motion
 * to go); CAM_MOTION_IDLE otherwise, and for a canvas without a record. */
typedef enum CamMotion {
    CAM_MOTION_IDLE = 0,
    CAM_MOTION_DRAGGING = 1,
    CAM_MOTION_COASTING = 2
} CamMotion;
int camGetMotion(void* canvas);

/* Events, for a renderer that draws on demand. camSetListener gives the
 * canvas one listener (null removes it) and returns 1, or 0 for a canvas
 * without a record. At the end of each call on the canvas, the listener
 * is called, synchronously and without allocation, for what the call did,
 * in this order: CAM_EVENT_CHANGE once when the view (eye, center, up,
 * window, near, far or projection) differs from what it was when the call
 * began; CAM_EVENT_END when a drag or gesture ended (a release, the last
 * finger lifted, or a command that ends the drag); CAM_EVENT_REST when a
 * coast or glide stopped (camUpdate ran it out, or a press, a touch, a
 * view put in place or damping off stopped it); CAM_EVENT_START when a
 * drag or gesture began (the states of camGetMotion). A refused call
 * emits nothing, as it changes nothing; a call on another canvas emits
 * nothing here. `canvas` is the canvas, `user` the pointer given with the
 * listener.
 * The listener may call every entry point on every canvas, its own
 * included: reading the view (camGetView, the matrices) is what it is for.
 * A command it calls acts at once, but emits no events (the listener
 * knows what it did), so a listener that moves the view on each change
 * does not call itself without end. It may not destroy or re-create its
 * own canvas: camDestroy and camCreate of that canvas are refused while its
 * listener runs (camCreate returns 0). The listener runs on the thread
 * that made the call. */
typedef enum CamEvent {
    CAM_EVENT_CHANGE = 1,
    CAM_EVENT_START = 2,
    CAM_EVENT_END = 3,
    CAM_EVENT_REST = 4
} CamEvent;
typedef void (*CamListener)(void* canvas, int event, void* user);
int camSetListener(void* canvas, CamListener listener, void* user);

#ifdef __cplusplus
}
#endif

#endif
