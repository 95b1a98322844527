// SPDX-License-Identifier: MIT
/*
 * camera_glfw.c: GLFW windows driving the camera library (camera_glfw.h).
 *
 * Relies on GLFW 3.3 and the camera library's public header. Each driven
 * window has a slot in a fixed table: its canvas, the callbacks it had
 * before, the pointer's last position, the buttons held, the wheel's
 * fractions of a notch and the two sizes. The window's user pointer stays
 * the program's.
 */
#include "camera_glfw.h"

#include <GLFW/glfw3.h>

#include <math.h>
#include <stddef.h>

#include "adapter_input.h"
#include "camera/camera.h"

typedef struct Previous {
    GLFWmousebuttonfun mouseButton;
    GLFWcursorposfun cursorPos;
    GLFWscrollfun scroll;
    GLFWkeyfun key;
    GLFWcharfun character;
    GLFWwindowsizefun windowSize;
    GLFWframebuffersizefun framebufferSize;
} Previous;

typedef struct Slot {
    GLFWwindow* window; /* null for a free slot */
    void* canvas;
    int installed;
    Previous previous;
    double cursorX, cursorY; /* window coordinates of the last motion */
    int cursorKnown;
    int buttonsDown; /* a bit per camera button */
    double wheel;    /* notches not yet acted on */
    int windowWidth, windowHeight;
    int pixelWidth, pixelHeight;
    double lastFrame; /* glfwGetTime of the last camGlfwNewFrame, or -1 */
} Slot;

static Slot slots[CAM_GLFW_MAX_WINDOWS];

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
           ((glfwMods & GLFW_MOD_CONTROL) ? CAM_MOD_CTRL : 0);
}

static int held(GLFWwindow* window, int left, int right) {
    return glfwGetKey(window, left) == GLFW_PRESS || glfwGetKey(window, right) == GLFW_PRESS;
}

/* The modifiers held now, for motion events, which carry none. */
static int heldMods(GLFWwindow* window) {
    return (held(window, GLFW_KEY_LEFT_SHIFT, GLFW_KEY_RIGHT_SHIFT) ? CAM_MOD_SHIFT : 0) |
           (held(window, GLFW_KEY_LEFT_CONTROL, GLFW_KEY_RIGHT_CONTROL) ? CAM_MOD_CTRL : 0);
}

/* Where the pointer was at the event being handled, in framebuffer pixels:
 * the position of the last motion event. Asking the display would give where
 * it is now, which after a slow frame is where a drag ends rather than where
 * it started. */
static void pointer(Slot* slot, int* x, int* y) {
    if (!slot->cursorKnown) {
        glfwGetCursorPos(slot->window, &slot->cursorX, &slot->cursorY);
        slot->cursorKnown = 1;
    }
    *x = camAdapterPixel(slot->cursorX, slot->pixelWidth, slot->windowWidth);
    *y = camAdapterPixel(slot->cursorY, slot->pixelHeight, slot->windowHeight);
}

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
    int x = 0, y = 0;
    pointer(slot, &x, &y);
    if (action == GLFW_PRESS) {
        slot->buttonsDown |= 1 << camera;
        camPointerDown(slot->canvas, camera, x, y, cameraMods(mods));
    } else if (action == GLFW_RELEASE) {
        slot->buttonsDown &= ~(1 << camera);
        camPointerUp(slot->canvas, camera, x, y, cameraMods(mods));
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
    if (slot->buttonsDown != 0) {
        int px = 0, py = 0;
        pointer(slot, &px, &py);
        camPointerMove(slot->canvas, px, py, heldMods(window));
    }
}

void camGlfwScrollCallback(GLFWwindow* window, double dx, double dy) {
    Slot* slot = slotOf(window);
    if (slot == NULL) {
        return;
    }
    if (slot->previous.scroll != NULL) {
        slot->previous.scroll(window, dx, dy);
    }
    int x = 0, y = 0;
    pointer(slot, &x, &y);
    camAdapterWheel(slot->canvas, &slot->wheel, dy, x, y);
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
    if (code != 0 && action != GLFW_RELEASE) {
        camKey(slot->canvas, code);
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
    for (size_t i = 0; i < sizeof kTypedCodes / sizeof kTypedCodes[0]; ++i) {
        if (kTypedCodes[i].key == (int)codepoint) {
            camKey(slot->canvas, kTypedCodes[i].code);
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
    slot->windowWidth = width;
    slot->windowHeight = height;
}

void camGlfwFramebufferSizeCallback(GLFWwindow* window, int width, int height) {
    Slot* slot = slotOf(window);
    if (slot == NULL) {
        return;
    }
    if (slot->previous.framebufferSize != NULL) {
        slot->previous.framebufferSize(window, width, height);
    }
    slot->pixelWidth = width;
    slot->pixelHeight = height;
    camSetViewport(slot->canvas, width, height);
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
    slot->canvas = canvas;
    slot->lastFrame = -1.0;
    glfwGetWindowSize(window, &slot->windowWidth, &slot->windowHeight);
    glfwGetFramebufferSize(window, &slot->pixelWidth, &slot->pixelHeight);
    camSetViewport(canvas, slot->pixelWidth, slot->pixelHeight);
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
    return camUpdate(slot->canvas, dt);
}
