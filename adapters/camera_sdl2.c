// SPDX-License-Identifier: MIT
/*
 * camera_sdl2.c: SDL2 windows driving the camera library (camera_sdl2.h).
 *
 * Relies on SDL 2.0.18 or later and the camera library's public header.
 * Each driven window has a slot in a fixed table, found by the window ID
 * every event carries: its canvas, the buttons held, the fingers down, the
 * pointer's last position, the window's two sizes and the program's
 * capture predicates.
 */
#include "camera_sdl2.h"

#include <SDL.h>

#include <math.h>
#include <stddef.h>

#include "adapter_input.h"
#include "camera/camera.h"

/* A finger down on the canvas: SDL names it by its device and its number
 * on that device (each device counts its fingers from 0); the library by
 * the finger's place in the slot's table. */
typedef struct Finger {
    int down;
    SDL_TouchID device;
    SDL_FingerID finger;
} Finger;

#define CAM_SDL2_MAX_FINGERS 10

typedef struct Slot {
    SDL_Window* window; /* null for a free slot */
    Uint32 id;
    void* canvas;
    CamAdapterCapture capture;
    Finger fingers[CAM_SDL2_MAX_FINGERS];
    int buttonsDown;      /* a bit per camera button whose press the camera took */
    int cursorX, cursorY; /* window coordinates of the last motion */
    int windowWidth, windowHeight;
    int pixelWidth, pixelHeight;
    Uint64 lastFrame; /* SDL_GetPerformanceCounter of the last frame, or 0 */
} Slot;

static Slot slots[CAM_SDL2_MAX_WINDOWS];

// A freed slot keeps its old id, so the window test is what stops a late event from reaching a
// canvas no longer driven. An id of 0 belongs to no window.
static Slot* slotOf(Uint32 id) {
    for (int i = 0; id != 0 && i < CAM_SDL2_MAX_WINDOWS; ++i) {
        if (slots[i].window != NULL && slots[i].id == id) {
            return &slots[i];
        }
    }
    return NULL;
}

static Slot* slotOfWindow(SDL_Window* window) {
    for (int i = 0; window != NULL && i < CAM_SDL2_MAX_WINDOWS; ++i) {
        if (slots[i].window == window) {
            return &slots[i];
        }
    }
    return NULL;
}

static int cameraMods(int sdlMods) {
    return ((sdlMods & KMOD_ALT) ? CAM_MOD_ALT : 0) | ((sdlMods & KMOD_SHIFT) ? CAM_MOD_SHIFT : 0) |
           ((sdlMods & KMOD_CTRL) ? CAM_MOD_CTRL : 0);
}

/* Whether the program's interface wants the pointer or the keyboard now. */
static int wantsPointer(const Slot* slot) {
    return camAdapterWantsPointer(&slot->capture);
}
static int wantsKeyboard(const Slot* slot) {
    return camAdapterWantsKeyboard(&slot->capture);
}

// Reads both sizes in one go and passes the pixel size on, so that pointer scaling and viewport
// agree. The slot's window and canvas must be set first.
static void readSizes(Slot* slot) {
    SDL_GetWindowSize(slot->window, &slot->windowWidth, &slot->windowHeight);
#if SDL_VERSION_ATLEAST(2, 26, 0)
    SDL_GetWindowSizeInPixels(slot->window, &slot->pixelWidth, &slot->pixelHeight);
#else
    SDL_GL_GetDrawableSize(slot->window, &slot->pixelWidth, &slot->pixelHeight);
#endif
    camSetViewport(slot->canvas, slot->pixelWidth, slot->pixelHeight);
}

static int cameraButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return CAM_BUTTON_LEFT;
        case SDL_BUTTON_MIDDLE:
            return CAM_BUTTON_MIDDLE;
        case SDL_BUTTON_RIGHT:
            return CAM_BUTTON_RIGHT;
        default:
            return 0;
    }
}

/* The keys camKey acts on: the SDL key with exactly these modifiers gives
 * the library's code. */
typedef struct KeyCode {
    SDL_Keycode key;
    int mods; /* CAM_MOD_ bits */
    int code;
} KeyCode;

/* SDL names a letter key by its lower-case character; the camera's named
 * keys by its own codes. */
#define SDL_KEY_OF(key)                    \
    ((key) == CAM_KEY_UP      ? SDLK_UP    \
     : (key) == CAM_KEY_LEFT  ? SDLK_LEFT  \
     : (key) == CAM_KEY_RIGHT ? SDLK_RIGHT \
     : (key) == CAM_KEY_DOWN  ? SDLK_DOWN  \
                              : (key) - 'A' + 'a')
#define KEY_ROW(name, code, key, mods, meaning) {SDL_KEY_OF(key), mods, code},
static const KeyCode kKeyCodes[] = {CAM_KEYS_PRESSED(KEY_ROW)};
#undef KEY_ROW

/* The keys read by the one character they type. */
#define TYPED_ROW(name, code, key, mods, meaning) {key, 0, code},
static const KeyCode kTypedCodes[] = {CAM_KEYS_TYPED(TYPED_ROW)};
#undef TYPED_ROW

int camSdl2KeyCode(int key, int mods) {
    const int counted = cameraMods(mods) & (CAM_MOD_SHIFT | CAM_MOD_CTRL);
    for (size_t i = 0; i < sizeof kKeyCodes / sizeof kKeyCodes[0]; ++i) {
        if (kKeyCodes[i].key == key && kKeyCodes[i].mods == counted) {
            return kKeyCodes[i].code;
        }
    }
    return 0;
}

static int button(Slot* slot, const SDL_MouseButtonEvent* event) {
    const int camera = cameraButton(event->button);
    if (event->which == SDL_TOUCH_MOUSEID || camera == 0) {
        return 0;
    }
    const int x = camAdapterPixel(event->x, slot->pixelWidth, slot->windowWidth);
    const int y = camAdapterPixel(event->y, slot->pixelHeight, slot->windowHeight);
    const int mods = cameraMods(SDL_GetModState());
    const int bit = 1 << camera;
    slot->cursorX = event->x;
    slot->cursorY = event->y;
    if (event->state == SDL_PRESSED) {
        /* A press while a drag is on belongs to the drag; one that would
         * start a drag is the interface's while it wants the pointer. */
        if (slot->buttonsDown == 0 && wantsPointer(slot)) {
            return 0;
        }
        slot->buttonsDown |= bit;
        camPointerDown(slot->canvas, camera, x, y, mods);
        return 1;
    }
    /* Only a press the camera took is released on it. */
    if ((slot->buttonsDown & bit) == 0) {
        return 0;
    }
    slot->buttonsDown &= ~bit;
    camPointerUp(slot->canvas, camera, x, y, mods);
    return 1;
}

static int motion(Slot* slot, const SDL_MouseMotionEvent* event) {
    if (event->which == SDL_TOUCH_MOUSEID) {
        return 0;
    }
    // Noted before the button test: with SDL older than 2.26 the wheel event has no position of
    // its own and uses this one.
    slot->cursorX = event->x;
    slot->cursorY = event->y;
    if (slot->buttonsDown == 0) {
        return 0;
    }
    camPointerMove(slot->canvas, camAdapterPixel(event->x, slot->pixelWidth, slot->windowWidth),
                   camAdapterPixel(event->y, slot->pixelHeight, slot->windowHeight),
                   cameraMods(SDL_GetModState()));
    return 1;
}

static int wheel(Slot* slot, const SDL_MouseWheelEvent* event) {
    if (event->which == SDL_TOUCH_MOUSEID || !isfinite(event->preciseY) || wantsPointer(slot)) {
        return 0;
    }
    const double notches =
        event->direction == SDL_MOUSEWHEEL_FLIPPED ? -event->preciseY : event->preciseY;
#if SDL_VERSION_ATLEAST(2, 26, 0)
    slot->cursorX = event->mouseX;
    slot->cursorY = event->mouseY;
#endif
    camAdapterWheel(slot->canvas, notches,
                    camAdapterPixel(slot->cursorX, slot->pixelWidth, slot->windowWidth),
                    camAdapterPixel(slot->cursorY, slot->pixelHeight, slot->windowHeight),
                    cameraMods(SDL_GetModState()));
    return 1;
}

static int key(Slot* slot, const SDL_KeyboardEvent* event) {
    const int code = camSdl2KeyCode(event->keysym.sym, event->keysym.mod);
    if (code == 0 || wantsKeyboard(slot)) {
        return 0;
    }
    camKey(slot->canvas, code);
    return 1;
}

static int text(Slot* slot, const SDL_TextInputEvent* event) {
    if (wantsKeyboard(slot)) {
        return 0;
    }
    for (size_t i = 0; i < sizeof kTypedCodes / sizeof kTypedCodes[0]; ++i) {
        if (event->text[0] == kTypedCodes[i].key && event->text[1] == '\0') {
            camKey(slot->canvas, kTypedCodes[i].code);
            return 1;
        }
    }
    return 0;
}

/* The place of a finger down in the table, or -1. */
static int fingerIndex(const Slot* slot, SDL_TouchID device, SDL_FingerID finger) {
    for (int i = 0; i < CAM_SDL2_MAX_FINGERS; ++i) {
        const Finger* f = &slot->fingers[i];
        if (f->down && f->device == device && f->finger == finger) {
            return i;
        }
    }
    return -1;
}

static int finger(Slot* slot, const SDL_TouchFingerEvent* event) {
    if (event->touchId == SDL_MOUSE_TOUCHID || !isfinite(event->x) || !isfinite(event->y)) {
        return 0;
    }
    /* Fingers come as fractions of the window's width and height. */
    const double x = (double)event->x * slot->pixelWidth;
    const double y = (double)event->y * slot->pixelHeight;
    int index = fingerIndex(slot, event->touchId, event->fingerId);
    if (event->type == SDL_FINGERDOWN) {
        if (index >= 0 || wantsPointer(slot)) {
            return 0;
        }
        for (index = 0; index < CAM_SDL2_MAX_FINGERS && slot->fingers[index].down; ++index) {
        }
        /* A finger the library does not take (a third one) is not kept:
         * its motion and lift are then not the camera's either. */
        if (index == CAM_SDL2_MAX_FINGERS || !camTouchDown(slot->canvas, index, x, y)) {
            return 0;
        }
        const Finger down = {1, event->touchId, event->fingerId};
        slot->fingers[index] = down;
        return 1;
    }
    if (index < 0) {
        return 0;
    }
    if (event->type == SDL_FINGERMOTION) {
        return camTouchMove(slot->canvas, index, x, y);
    }
    slot->fingers[index].down = 0;
    return camTouchUp(slot->canvas, index, x, y);
}

int camSdl2ProcessEvent(const SDL_Event* event) {
    if (event == NULL) {
        return 0;
    }
    switch (event->type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            Slot* slot = slotOf(event->button.windowID);
            return slot != NULL && button(slot, &event->button);
        }
        case SDL_MOUSEMOTION: {
            Slot* slot = slotOf(event->motion.windowID);
            return slot != NULL && motion(slot, &event->motion);
        }
        case SDL_MOUSEWHEEL: {
            Slot* slot = slotOf(event->wheel.windowID);
            return slot != NULL && wheel(slot, &event->wheel);
        }
        case SDL_KEYDOWN: {
            Slot* slot = slotOf(event->key.windowID);
            return slot != NULL && key(slot, &event->key);
        }
        case SDL_TEXTINPUT: {
            Slot* slot = slotOf(event->text.windowID);
            return slot != NULL && text(slot, &event->text);
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Slot* slot = slotOf(event->tfinger.windowID);
            return slot != NULL && finger(slot, &event->tfinger);
        }
        case SDL_WINDOWEVENT: {
            Slot* slot = slotOf(event->window.windowID);
            // SDL sends SIZE_CHANGED also when the program itself resizes the window, which
            // SDL_WINDOWEVENT_RESIZED does not report.
            if (slot == NULL || event->window.event != SDL_WINDOWEVENT_SIZE_CHANGED) {
                return 0;
            }
            readSizes(slot);
            return 1;
        }
        default:
            return 0;
    }
}

int camSdl2Init(SDL_Window* window, void* canvas) {
    if (window == NULL || slotOfWindow(window) != NULL) {
        return 0;
    }
    const Uint32 id = SDL_GetWindowID(window);
    // SDL_GetWindowID gives 0 on failure; the loop then does not start, and the call returns 0
    // just as with a full table.
    for (int i = 0; id != 0 && i < CAM_SDL2_MAX_WINDOWS; ++i) {
        if (slots[i].window == NULL) {
            // Clears the held buttons, wheel fractions and lastFrame that an earlier window may
            // have left in this slot.
            const Slot fresh = {0};
            Slot* slot = &slots[i];
            *slot = fresh;
            slot->window = window;
            slot->id = id;
            slot->canvas = canvas;
            // Gives the wheel a position to zoom at before the first motion event.
            SDL_GetMouseState(&slot->cursorX, &slot->cursorY);
            readSizes(slot);
            return 1;
        }
    }
    return 0;
}

int camSdl2SetCapture(SDL_Window* window, int (*pointerWanted)(void* user),
                      int (*keyboardWanted)(void* user), void* user) {
    Slot* slot = slotOfWindow(window);
    if (slot == NULL) {
        return 0;
    }
    const CamAdapterCapture capture = {pointerWanted, keyboardWanted, user};
    slot->capture = capture;
    return 1;
}

void camSdl2Shutdown(SDL_Window* window) {
    Slot* slot = slotOfWindow(window);
    if (slot != NULL) {
        slot->window = NULL;
    }
}

int camSdl2NewFrame(SDL_Window* window) {
    Slot* slot = slotOfWindow(window);
    if (slot == NULL) {
        return 0;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    // The counter is unsigned, so subtracting a later reading from an earlier one would wrap to a
    // huge step; that case counts as 0, as does the first frame, when lastFrame is still 0. With
    // 10,000,000 ticks a second, 160,000 ticks make 0.016 seconds.
    const double dt = slot->lastFrame == 0 || now < slot->lastFrame
                          ? 0.0
                          : (double)(now - slot->lastFrame) / (double)SDL_GetPerformanceFrequency();
    slot->lastFrame = now;
    return camUpdate(slot->canvas, dt);
}
