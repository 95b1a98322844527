// SPDX-License-Identifier: MIT
/*
 * camera_glfw.c: GLFW windows driving the camera library (camera_glfw.h).
 *
 * Relies on GLFW 3.3 and the camera library's public header. Each driven
 * window has a slot in a fixed table: its canvas, the callbacks it had
 * before, its canvases and their rectangles, the drag's canvas, the
 * pointer's last position, the buttons held, the two sizes and the
 * program's capture predicates. The window's user pointer stays the
 * program's.
 */
#include "camera_glfw.h"

#include <GLFW/glfw3.h>

#include <limits.h>
#include <math.h>
#include <stddef.h>
#include <string.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <stdio.h>
#endif

#include "adapter_input.h"
#include "camera/camera.h"

// Turns GLFW's window events into calls on a canvas's camera. camGlfwInit claims a slot in a
// static table, reads both window sizes and, when asked, puts the adapter's callbacks in front of
// those already set, which are saved here. An event callback finds its slot by window, passes the
// event to the saved callback, then converts position, modifiers or key and calls the library. The
// size callbacks maintain the scale that pointer positions depend on. camGlfwNewFrame runs apart
// from events, and camGlfwShutdown frees the slot.
typedef struct Previous {
    GLFWmousebuttonfun mouseButton;
    GLFWcursorposfun cursorPos;
    GLFWscrollfun scroll;
    GLFWkeyfun key;
    GLFWcharfun character;
    GLFWwindowsizefun windowSize;
    GLFWframebuffersizefun framebufferSize;
} Previous;

/* A canvas and its rectangle of the framebuffer: fixed in pixels, or
 * fractions of the framebuffer that follow its size. */
typedef struct View {
    void* canvas; /* null for a free view */
    int inPixels;
    int rect[4];        /* x, y from the bottom left, width, height: glViewport's */
    double fraction[4]; /* the same as fractions, when not in pixels */
} View;

typedef struct Slot {
    GLFWwindow* window; /* null for a free slot */
    int installed;
    Previous previous;
    View views[CAM_GLFW_MAX_VIEWPORTS];
    int dragView; /* the view the held buttons' drag belongs to, or -1 */
    int keyView;  /* the view last pressed in: keys go there off every view */
    CamAdapterCapture capture;
    double cursorX, cursorY; /* window coordinates of the last motion */
    int cursorKnown;
    int buttonsDown; /* a bit per camera button whose press the camera took */
    // Kept beside the pixel size because their ratio scales the pointer: with 800 points and 1600
    // pixels across, cursorX 100.5 becomes pixel 201.
    int windowWidth, windowHeight;
    int pixelWidth, pixelHeight;
    double lastFrame; /* glfwGetTime of the last camGlfwNewFrame, or -1 */
} Slot;

static Slot slots[CAM_GLFW_MAX_WINDOWS];

// The null test is needed because free slots hold a null window: without it a null argument would
// match one of them.
static Slot* slotOf(GLFWwindow* window) {
    for (int i = 0; window != NULL && i < CAM_GLFW_MAX_WINDOWS; ++i) {
        if (slots[i].window == window) {
            return &slots[i];
        }
    }
    return NULL;
}

static int cameraMods(int glfwMods) {
    return ((glfwMods & GLFW_MOD_SHIFT) ? CAM_MOD_SHIFT : 0) |
           ((glfwMods & GLFW_MOD_CONTROL) ? CAM_MOD_CTRL : 0) |
           ((glfwMods & GLFW_MOD_ALT) ? CAM_MOD_ALT : 0);
}

static int held(GLFWwindow* window, int left, int right) {
    return glfwGetKey(window, left) == GLFW_PRESS || glfwGetKey(window, right) == GLFW_PRESS;
}

/* The modifiers held now, for motion and wheel events, which carry none. */
static int heldMods(GLFWwindow* window) {
    return (held(window, GLFW_KEY_LEFT_SHIFT, GLFW_KEY_RIGHT_SHIFT) ? CAM_MOD_SHIFT : 0) |
           (held(window, GLFW_KEY_LEFT_CONTROL, GLFW_KEY_RIGHT_CONTROL) ? CAM_MOD_CTRL : 0) |
           (held(window, GLFW_KEY_LEFT_ALT, GLFW_KEY_RIGHT_ALT) ? CAM_MOD_ALT : 0);
}

/* Whether the program's interface wants the pointer or the keyboard now. */
static int wantsPointer(const Slot* slot) {
    return camAdapterWantsPointer(&slot->capture);
}
static int wantsKeyboard(const Slot* slot) {
    return camAdapterWantsKeyboard(&slot->capture);
}

/* Where the pointer was at the event being handled, in framebuffer pixels
 * from the top left: the position of the last motion event. Asking the
 * display would give where it is now, which after a slow frame is where a
 * drag ends rather than where it started. */
static void pointer(Slot* slot, int* x, int* y) {
    // The query is a fallback for an event that arrives before any motion was seen. Its result is
    // kept, so later events use it until a motion replaces it.
    if (!slot->cursorKnown) {
        glfwGetCursorPos(slot->window, &slot->cursorX, &slot->cursorY);
        slot->cursorKnown = 1;
    }
    *x = camAdapterPixel(slot->cursorX, slot->pixelWidth, slot->windowWidth);
    *y = camAdapterPixel(slot->cursorY, slot->pixelHeight, slot->windowHeight);
}

/* The rectangle's top row counted from the framebuffer's top. */
static int topOf(const Slot* slot, const View* view) {
    return slot->pixelHeight - view->rect[1] - view->rect[3];
}

/* The view whose rectangle holds framebuffer pixel (x, y), the last one
 * given where they overlap, or -1. */
static int viewAt(const Slot* slot, int x, int y) {
    for (int i = CAM_GLFW_MAX_VIEWPORTS - 1; i >= 0; --i) {
        const View* view = &slot->views[i];
        const int top = topOf(slot, view);
        if (view->canvas != NULL && x >= view->rect[0] && x - view->rect[0] < view->rect[2] &&
            y >= top && y - top < view->rect[3]) {
            return i;
        }
    }
    return -1;
}

/* Pixel (x, y) of the framebuffer as a pixel of the view's canvas. */
static void inView(const Slot* slot, int index, int* x, int* y) {
    const View* view = &slot->views[index];
    *x = (int)fmax(INT_MIN, fmin(INT_MAX, (double)*x - view->rect[0]));
    *y = (int)fmax(INT_MIN, fmin(INT_MAX, (double)*y - topOf(slot, view)));
}

/* Fractions of the framebuffer as pixels; neighbours that share an edge as
 * fractions share it as pixels. */
static void placeFractions(const Slot* slot, View* view) {
    const double w = slot->pixelWidth, h = slot->pixelHeight;
    const int left = (int)floor(view->fraction[0] * w + 0.5);
    const int bottom = (int)floor(view->fraction[1] * h + 0.5);
    view->rect[0] = left;
    view->rect[1] = bottom;
    view->rect[2] = (int)floor((view->fraction[0] + view->fraction[2]) * w + 0.5) - left;
    view->rect[3] = (int)floor((view->fraction[1] + view->fraction[3]) * h + 0.5) - bottom;
}

/* Every view's rectangle from the framebuffer's size now, and each canvas
 * told its size. */
static void placeViews(Slot* slot) {
    for (int i = 0; i < CAM_GLFW_MAX_VIEWPORTS; ++i) {
        View* view = &slot->views[i];
        if (view->canvas == NULL) {
            continue;
        }
        if (!view->inPixels) {
            placeFractions(slot, view);
        }
        camSetViewport(view->canvas, view->rect[2], view->rect[3]);
    }
}

/* The view keys go to: the one being dragged, the one under the pointer,
 * or the one last pressed in; -1 when the window has no view. */
static int keyTarget(Slot* slot) {
    if (slot->dragView >= 0) {
        return slot->dragView;
    }
    int x = 0, y = 0;
    pointer(slot, &x, &y);
    const int under = viewAt(slot, x, y);
    if (under >= 0) {
        return under;
    }
    if (slot->keyView >= 0 && slot->views[slot->keyView].canvas != NULL) {
        return slot->keyView;
    }
    for (int i = 0; i < CAM_GLFW_MAX_VIEWPORTS; ++i) {
        if (slot->views[i].canvas != NULL) {
            return i;
        }
    }
    return -1;
}

#ifdef __EMSCRIPTEN__
/* In the browser, emscripten's GLFW port hands on the wheel event's deltaY
 * as it is (positive toward the user, in the event's unit) and keeps the
 * canvas at one pixel per CSS pixel; its pointer positions are in the
 * canvas's own pixels. The adapter reads the unit from the event, which a
 * listener on the window sees before the port's on the canvas, and gives the
 * canvas the screen's pixels (the device pixel ratio) at the window's CSS
 * size, so that the framebuffer is the screen's and the port's framebuffer
 * sizes, which are the CSS ones, are not taken. */
static const int kSizesFromWindow = 1;
static unsigned long lastWheelUnit = DOM_DELTA_PIXEL;

static EM_BOOL rememberWheelUnit(int type, const EmscriptenWheelEvent* event, void* user) {
    (void)type;
    (void)user;
    lastWheelUnit = event->deltaMode;
    return EM_FALSE; /* the port's own listener still acts */
}

static void watchWheelUnit(void) {
    emscripten_set_wheel_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, NULL, EM_TRUE, rememberWheelUnit);
}

/* One notch as browsers and emscripten count it: 100 pixels, 3 lines or a
 * page. */
static double wheelNotches(double dy) {
    switch (lastWheelUnit) {
        case DOM_DELTA_PIXEL:
            return -dy / 100.0;
        case DOM_DELTA_LINE:
            return -dy / 3.0;
        default:
            return -dy;
    }
}

static void takeWindowSize(Slot* slot, int width, int height) {
    const double ratio = emscripten_get_device_pixel_ratio();
    const double scale = isfinite(ratio) && ratio > 0.0 ? ratio : 1.0;
    const int pixelWidth = (int)floor(width * scale + 0.5);
    const int pixelHeight = (int)floor(height * scale + 0.5);
    char script[200];
    snprintf(script, sizeof script,
             "(function(c){c.style.width='%dpx';c.style.height='%dpx';c.width=%d;c.height=%d;})"
             "(Module['canvas'])",
             width, height, pixelWidth, pixelHeight);
    emscripten_run_script(script);
    slot->windowWidth = slot->pixelWidth = pixelWidth;
    slot->windowHeight = slot->pixelHeight = pixelHeight;
    placeViews(slot);
}
#else
static const int kSizesFromWindow = 0;

static void watchWheelUnit(void) {}

/* GLFW's notches: positive away from the user, fractions from smooth
 * wheels. */
static double wheelNotches(double dy) {
    return dy;
}

static void takeWindowSize(Slot* slot, int width, int height) {
    slot->windowWidth = width;
    slot->windowHeight = height;
}
#endif

static int cameraButton(int glfwButton) {
    switch (glfwButton) {
        case GLFW_MOUSE_BUTTON_LEFT:
            return CAM_BUTTON_LEFT;
        case GLFW_MOUSE_BUTTON_MIDDLE:
            return CAM_BUTTON_MIDDLE;
        case GLFW_MOUSE_BUTTON_RIGHT:
            return CAM_BUTTON_RIGHT;
        default:
            return 0;
    }
}

/* The keys camKey acts on: the GLFW key with exactly these modifiers (of
 * Shift and Ctrl) gives the library's code. */
typedef struct KeyCode {
    int key;
    int mods;
    int code;
} KeyCode;

/* GLFW names a letter key by its upper-case character; the camera's named
 * keys by its own codes. */
#define GLFW_KEY_OF(key)                       \
    ((key) == CAM_KEY_UP      ? GLFW_KEY_UP    \
     : (key) == CAM_KEY_LEFT  ? GLFW_KEY_LEFT  \
     : (key) == CAM_KEY_RIGHT ? GLFW_KEY_RIGHT \
     : (key) == CAM_KEY_DOWN  ? GLFW_KEY_DOWN  \
                              : (key))
#define GLFW_MODS_OF(mods) \
    ((((mods)&CAM_MOD_SHIFT) ? GLFW_MOD_SHIFT : 0) | (((mods)&CAM_MOD_CTRL) ? GLFW_MOD_CONTROL : 0))
#define KEY_ROW(name, code, key, mods, meaning) {GLFW_KEY_OF(key), GLFW_MODS_OF(mods), code},
static const KeyCode kKeyCodes[] = {CAM_KEYS_PRESSED(KEY_ROW)};
#undef KEY_ROW

/* The keys read by the character they type, whatever modifier typed it. */
#define TYPED_ROW(name, code, key, mods, meaning) {key, 0, code},
static const KeyCode kTypedCodes[] = {CAM_KEYS_TYPED(TYPED_ROW)};
#undef TYPED_ROW

int camGlfwKeyCode(int key, int mods) {
    // The match is exact once other modifiers are masked out: Ctrl+O with Caps Lock on still gives
    // CAM_K_cO, while Ctrl+Shift+O keeps both bits, equals no row and gives 0.
    const int counted = mods & (GLFW_MOD_SHIFT | GLFW_MOD_CONTROL);
    for (size_t i = 0; i < sizeof kKeyCodes / sizeof kKeyCodes[0]; ++i) {
        if (kKeyCodes[i].key == key && kKeyCodes[i].mods == counted) {
            return kKeyCodes[i].code;
        }
    }
    return 0;
}

void camGlfwMouseButtonCallback(GLFWwindow* window, int button, int action, int mods) {
    Slot* slot = slotOf(window);
    if (slot == NULL) {
        return;
    }
    if (slot->previous.mouseButton != NULL) {
        slot->previous.mouseButton(window, button, action, mods);
    }
    const int camera = cameraButton(button);
    if (camera == 0) {
        return;
    }
    const int bit = 1 << camera;
    int x = 0, y = 0;
    pointer(slot, &x, &y);
    if (action == GLFW_PRESS) {
        /* A press starts a drag in the view under the pointer unless the
         * program's interface takes it; a press while a drag is on belongs
         * to that drag, wherever the pointer is. */
        if (slot->dragView < 0) {
            const int under = viewAt(slot, x, y);
            if (under < 0 || wantsPointer(slot)) {
                return;
            }
            slot->dragView = slot->keyView = under;
        }
        slot->buttonsDown |= bit;
        inView(slot, slot->dragView, &x, &y);
        camPointerDown(slot->views[slot->dragView].canvas, camera, x, y, cameraMods(mods));
    } else if (action == GLFW_RELEASE && (slot->buttonsDown & bit) != 0) {
        /* Only a press the camera took is released on it, over the
         * program's interface too. */
        const int view = slot->dragView;
        slot->buttonsDown &= ~bit;
        if (slot->buttonsDown == 0) {
            slot->dragView = -1;
        }
        inView(slot, view, &x, &y);
        camPointerUp(slot->views[view].canvas, camera, x, y, cameraMods(mods));
    }
}

void camGlfwCursorPosCallback(GLFWwindow* window, double x, double y) {
    Slot* slot = slotOf(window);
    if (slot == NULL) {
        return;
    }
    if (slot->previous.cursorPos != NULL) {
        slot->previous.cursorPos(window, x, y);
    }
    slot->cursorX = x;
    slot->cursorY = y;
    slot->cursorKnown = 1;
    if (slot->dragView >= 0) {
        int px = 0, py = 0;
        pointer(slot, &px, &py);
        inView(slot, slot->dragView, &px, &py);
        camPointerMove(slot->views[slot->dragView].canvas, px, py, heldMods(window));
    }
}

/* Notches of the wheel (positive away from the user) at the pointer, to the
 * view under it. */
static void wheel(Slot* slot, double notches) {
    int x = 0, y = 0;
    pointer(slot, &x, &y);
    const int under = viewAt(slot, x, y);
    if (under < 0 || wantsPointer(slot)) {
        return;
    }
    inView(slot, under, &x, &y);
    camAdapterWheel(slot->views[under].canvas, notches, x, y, heldMods(slot->window));
}

void camGlfwScrollCallback(GLFWwindow* window, double dx, double dy) {
    Slot* slot = slotOf(window);
    if (slot == NULL) {
        return;
    }
    if (slot->previous.scroll != NULL) {
        slot->previous.scroll(window, dx, dy);
    }
    wheel(slot, wheelNotches(dy));
}

void camGlfwKeyCallback(GLFWwindow* window, int key, int scancode, int action, int mods) {
    Slot* slot = slotOf(window);
    if (slot == NULL) {
        return;
    }
    if (slot->previous.key != NULL) {
        slot->previous.key(window, key, scancode, action, mods);
    }
    const int code = camGlfwKeyCode(key, mods);
    if (code == 0 || action == GLFW_RELEASE || wantsKeyboard(slot)) {
        return;
    }
    const int view = keyTarget(slot);
    if (view >= 0) {
        camKey(slot->views[view].canvas, code);
    }
}

void camGlfwCharCallback(GLFWwindow* window, unsigned int codepoint) {
    Slot* slot = slotOf(window);
    if (slot == NULL) {
        return;
    }
    if (slot->previous.character != NULL) {
        slot->previous.character(window, codepoint);
    }
    if (wantsKeyboard(slot)) {
        return;
    }
    const int view = keyTarget(slot);
    for (size_t i = 0; view >= 0 && i < sizeof kTypedCodes / sizeof kTypedCodes[0]; ++i) {
        if (kTypedCodes[i].key == (int)codepoint) {
            camKey(slot->views[view].canvas, kTypedCodes[i].code);
        }
    }
}

void camGlfwWindowSizeCallback(GLFWwindow* window, int width, int height) {
    Slot* slot = slotOf(window);
    if (slot == NULL) {
        return;
    }
    if (slot->previous.windowSize != NULL) {
        slot->previous.windowSize(window, width, height);
    }
    takeWindowSize(slot, width, height);
}

void camGlfwFramebufferSizeCallback(GLFWwindow* window, int width, int height) {
    Slot* slot = slotOf(window);
    if (slot == NULL) {
        return;
    }
    if (slot->previous.framebufferSize != NULL) {
        slot->previous.framebufferSize(window, width, height);
    }
    if (!kSizesFromWindow) {
        slot->pixelWidth = width;
        slot->pixelHeight = height;
        placeViews(slot);
    }
}

int camGlfwInit(GLFWwindow* window, void* canvas, int installCallbacks) {
    if (window == NULL || slotOf(window) != NULL) {
        return 0;
    }
    Slot* slot = NULL;
    for (int i = 0; slot == NULL && i < CAM_GLFW_MAX_WINDOWS; ++i) {
        if (slots[i].window == NULL) {
            slot = &slots[i];
        }
    }
    if (slot == NULL) {
        return 0;
    }
    const Slot fresh = {0};
    *slot = fresh;
    slot->window = window;
    slot->dragView = slot->keyView = -1;
    slot->lastFrame = -1.0;
    watchWheelUnit();
    glfwGetWindowSize(window, &slot->windowWidth, &slot->windowHeight);
    glfwGetFramebufferSize(window, &slot->pixelWidth, &slot->pixelHeight);
    takeWindowSize(slot, slot->windowWidth, slot->windowHeight);
    if (canvas != NULL) {
        camGlfwAddViewportFractions(window, canvas, 0.0, 0.0, 1.0, 1.0);
    }
    if (installCallbacks) {
        Previous* previous = &slot->previous;
        slot->installed = 1;
        previous->mouseButton = glfwSetMouseButtonCallback(window, camGlfwMouseButtonCallback);
        previous->cursorPos = glfwSetCursorPosCallback(window, camGlfwCursorPosCallback);
        previous->scroll = glfwSetScrollCallback(window, camGlfwScrollCallback);
        previous->key = glfwSetKeyCallback(window, camGlfwKeyCallback);
        previous->character = glfwSetCharCallback(window, camGlfwCharCallback);
        previous->windowSize = glfwSetWindowSizeCallback(window, camGlfwWindowSizeCallback);
        previous->framebufferSize =
            glfwSetFramebufferSizeCallback(window, camGlfwFramebufferSizeCallback);
    }
    return 1;
}

/* The view of the canvas in the window, or a free one for it; null when the
 * window has CAM_GLFW_MAX_VIEWPORTS views already. */
static View* viewFor(Slot* slot, void* canvas) {
    View* free = NULL;
    for (int i = 0; i < CAM_GLFW_MAX_VIEWPORTS; ++i) {
        View* view = &slot->views[i];
        if (view->canvas == canvas) {
            return view;
        }
        if (view->canvas == NULL && free == NULL) {
            free = view;
        }
    }
    if (free != NULL) {
        const View fresh = {0};
        *free = fresh;
        free->canvas = canvas;
    }
    return free;
}

int camGlfwAddViewport(GLFWwindow* window, void* canvas, int x, int y, int width, int height) {
    Slot* slot = slotOf(window);
    if (slot == NULL || canvas == NULL || width < 1 || height < 1) {
        return 0;
    }
    View* view = viewFor(slot, canvas);
    if (view == NULL) {
        return 0;
    }
    const int rect[4] = {x, y, width, height};
    view->inPixels = 1;
    memcpy(view->rect, rect, sizeof rect);
    camSetViewport(canvas, width, height);
    return 1;
}

int camGlfwAddViewportFractions(GLFWwindow* window, void* canvas, double x, double y, double width,
                                double height) {
    Slot* slot = slotOf(window);
    /* Written to refuse NaN too: every comparison with it is false. */
    if (slot == NULL || canvas == NULL ||
        !(x >= 0.0 && y >= 0.0 && width > 0.0 && height > 0.0 && x + width <= 1.0 &&
          y + height <= 1.0)) {
        return 0;
    }
    View* view = viewFor(slot, canvas);
    if (view == NULL) {
        return 0;
    }
    const double fraction[4] = {x, y, width, height};
    view->inPixels = 0;
    memcpy(view->fraction, fraction, sizeof fraction);
    placeFractions(slot, view);
    camSetViewport(canvas, view->rect[2], view->rect[3]);
    return 1;
}

void camGlfwRemoveViewport(GLFWwindow* window, void* canvas) {
    Slot* slot = slotOf(window);
    for (int i = 0; slot != NULL && canvas != NULL && i < CAM_GLFW_MAX_VIEWPORTS; ++i) {
        if (slot->views[i].canvas == canvas) {
            if (slot->dragView == i) {
                slot->dragView = -1;
                slot->buttonsDown = 0;
            }
            slot->views[i].canvas = NULL;
        }
    }
}

int camGlfwGetViewport(GLFWwindow* window, void* canvas, int rect[4]) {
    Slot* slot = slotOf(window);
    for (int i = 0; slot != NULL && canvas != NULL && rect != NULL && i < CAM_GLFW_MAX_VIEWPORTS;
         ++i) {
        if (slot->views[i].canvas == canvas) {
            memcpy(rect, slot->views[i].rect, sizeof slot->views[i].rect);
            return 1;
        }
    }
    return 0;
}

int camGlfwSetCapture(GLFWwindow* window, int (*pointerWanted)(void* user),
                      int (*keyboardWanted)(void* user), void* user) {
    Slot* slot = slotOf(window);
    if (slot == NULL) {
        return 0;
    }
    const CamAdapterCapture capture = {pointerWanted, keyboardWanted, user};
    slot->capture = capture;
    return 1;
}

/* Puts the program's callback back where the adapter's is still in place;
 * one the program installed since stays. */
#define CAM_GLFW_RESTORE(type, setter, ours, theirs)            \
    do {                                                        \
        const type current = setter(window, NULL);              \
        setter(window, current == (ours) ? (theirs) : current); \
    } while (0)

void camGlfwShutdown(GLFWwindow* window) {
    Slot* slot = slotOf(window);
    if (slot == NULL) {
        return;
    }
    if (slot->installed) {
        const Previous* p = &slot->previous;
        // GLFW's setter is the way to learn which callback is current, so the macro sets null,
        // looks at what came back and sets again. If a later callback of the program's is left in
        // place and still calls the adapter's, slotOf finds no slot after shutdown and the call
        // does nothing.
        CAM_GLFW_RESTORE(GLFWmousebuttonfun, glfwSetMouseButtonCallback, camGlfwMouseButtonCallback,
                         p->mouseButton);
        CAM_GLFW_RESTORE(GLFWcursorposfun, glfwSetCursorPosCallback, camGlfwCursorPosCallback,
                         p->cursorPos);
        CAM_GLFW_RESTORE(GLFWscrollfun, glfwSetScrollCallback, camGlfwScrollCallback, p->scroll);
        CAM_GLFW_RESTORE(GLFWkeyfun, glfwSetKeyCallback, camGlfwKeyCallback, p->key);
        CAM_GLFW_RESTORE(GLFWcharfun, glfwSetCharCallback, camGlfwCharCallback, p->character);
        CAM_GLFW_RESTORE(GLFWwindowsizefun, glfwSetWindowSizeCallback, camGlfwWindowSizeCallback,
                         p->windowSize);
        CAM_GLFW_RESTORE(GLFWframebuffersizefun, glfwSetFramebufferSizeCallback,
                         camGlfwFramebufferSizeCallback, p->framebufferSize);
    }
    // Frees the slot once the callbacks saved in it have been put back. From here on slotOf no
    // longer finds the window, and camGlfwInit can claim the slot again.
    slot->window = NULL;
}

int camGlfwNewFrame(GLFWwindow* window) {
    Slot* slot = slotOf(window);
    if (slot == NULL) {
        return 0;
    }
    const double now = glfwGetTime();
    /* The clock can be set back (glfwSetTime): no time passes then. */
    const double dt = slot->lastFrame < 0.0 ? 0.0 : fmax(0.0, now - slot->lastFrame);
    slot->lastFrame = now;
    int moving = 0;
    for (int i = 0; i < CAM_GLFW_MAX_VIEWPORTS; ++i) {
        if (slot->views[i].canvas != NULL) {
            moving |= camUpdate(slot->views[i].canvas, dt);
        }
    }
    return moving;
}
