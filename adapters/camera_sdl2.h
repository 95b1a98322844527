// SPDX-License-Identifier: MIT
/*
 * camera_sdl2.h: SDL2 windows driving the camera library.
 *
 * The program hands each event to camSdl2ProcessEvent, which passes what
 * concerns a driven window to the camera record of its canvas:
 *   - mouse buttons (left, middle, right) with Shift, Ctrl and Alt, and the
 *     pointer's motion while one is held: camPointerDown/Move/Up;
 *   - the wheel: camWheel at the pointer with the modifiers held, in notches
 *     (fractions of a notch from smooth wheels add up in the record); under
 *     the classic bindings each notch is a camZoomAt there;
 *   - keys: every key camKey acts on, by its code (the arrows with Shift or
 *     Ctrl, Ctrl+O, Ctrl+P, Shift+D, F, O, R, S, T, W, and w a s d); + and -
 *     as typed text (SDL_TEXTINPUT), whatever the keyboard layout;
 *   - the window's size in pixels: camSetViewport. Pointer positions are
 *     scaled from window coordinates to pixels, so the two agree on HiDPI
 *     screens;
 *   - fingers: camTouchDown/Move/Up, at their position in pixels, each
 *     named by its device and its number there, so that fingers of two
 *     touch devices do not mix; up to two at once, as the library takes.
 * Mouse events SDL makes up from touches, and touches it makes up from the
 * mouse, are left alone, so that one hand does not drive the camera twice.
 * camSdl2NewFrame advances the camera's smooth motion (camUpdate) by the
 * time since the last frame.
 *
 * An interface drawn over the view (Dear ImGui, a panel of the program's
 * own) tells the adapter when it wants the input: camSdl2SetCapture. While
 * it wants the pointer, presses, fingers put down and the wheel are left to
 * it (camSdl2ProcessEvent returns 0); while it wants the keyboard, keys and
 * text are. The release of a press the camera took, the motion of its drag
 * or its fingers, and sizes always reach the camera, so a drag begun in the
 * view that crosses the panel goes on, and one begun on the panel never
 * turns the camera.
 *
 * Typical use, the record made and the box set first:
 *   camCreate(window);
 *   camSetBox(window, ...);
 *   camSdl2Init(window, window);      sets the viewport
 *   camReset(window);
 *   for (;;) {
 *       SDL_Event event;
 *       while (SDL_PollEvent(&event)) {
 *           if (!camSdl2ProcessEvent(&event)) { ... the program's own ... }
 *       }
 *       camSdl2NewFrame(window);
 *       ... draw with camGetViewMatrixf and camGetProjectionMatrixf ...
 *   }
 *   camSdl2Shutdown(window);
 *   camDestroy(window);
 *
 * Up to CAM_SDL2_MAX_WINDOWS windows at once. Call everything from the
 * thread SDL's events come on. Nothing here allocates. C99 and C++.
 */
#ifndef CAMERA_CAMERA_SDL2_H
#define CAMERA_CAMERA_SDL2_H

#ifdef __cplusplus
extern "C" {
#endif

/* SDL's window and event, declared here without SDL's header. */
struct SDL_Window;
union SDL_Event;

#define CAM_SDL2_MAX_WINDOWS 16

/* Drives `canvas`'s camera record (often the window itself as the key)
 * from `window`'s events, and sets the viewport to the window's size in
 * pixels. Returns 1, or 0 (nothing done) for a null window, a window
 * already driven, or CAM_SDL2_MAX_WINDOWS windows driven already. */
int camSdl2Init(struct SDL_Window* window, void* canvas);

/* Stops driving the window. Call it before the window is destroyed. */
void camSdl2Shutdown(struct SDL_Window* window);

/* Passes the event on to the camera of the window it concerns. Returns 1
 * when the event was the camera's (a press, a drag's motion or release, the
 * wheel, a camera key, + or -, a resize, a finger it took), 0 for
 * everything else, which is the program's: other keys and text, motion
 * without a button, the release of a press it did not take, the motion or
 * lift of a finger it did not take, input the interface wanted, events of
 * windows not driven, a null event. */
int camSdl2ProcessEvent(const union SDL_Event* event);

/* The program's interface says when it wants the input: each predicate is
 * called with `user` when an event comes and returns nonzero for "mine"
 * (for Dear ImGui, io.WantCaptureMouse and io.WantCaptureKeyboard). A null
 * predicate never wants it. Returns 1, or 0 for a window not driven. */
int camSdl2SetCapture(struct SDL_Window* window, int (*wantsPointer)(void* user),
                      int (*wantsKeyboard)(void* user), void* user);

/* Calls camUpdate with the time since the previous call for this window (0
 * on the first) and returns its result: 1 while the camera still moves, so
 * a program that draws on demand keeps drawing frames, 0 at rest. 0 for a
 * window not driven. */
int camSdl2NewFrame(struct SDL_Window* window);

/* camKey's code for an SDL key (SDL_Keycode) with these modifiers
 * (SDL_Keymod: only Shift and Ctrl count), or 0 when camKey has none. + and
 * - come as text instead. */
int camSdl2KeyCode(int key, int mods);

#ifdef __cplusplus
}
#endif

#endif
