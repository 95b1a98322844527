// SPDX-License-Identifier: MIT
/*
 * camera_glfw.h: GLFW windows driving the camera library.
 *
 * One call hands a window's input to the camera record of a canvas:
 *   - mouse buttons (left, middle, right) with Shift, Ctrl and Alt, and the
 *     pointer's motion while one is held: camPointerDown/Move/Up;
 *   - the wheel: camWheel at the pointer with the modifiers held, in notches
 *     (fractions of a notch from smooth wheels add up in the record); under
 *     the classic bindings each notch is a camZoomAt there;
 *   - keys: every key camKey acts on, by its code (the arrows with Shift or
 *     Ctrl, Ctrl+O, Ctrl+P, Shift+D, F, O, R, S, T, W, and w a s d); + and -
 *     as typed characters, whatever the keyboard layout;
 *   - the framebuffer size: camSetViewport. Pointer positions are scaled from
 *     window coordinates to framebuffer pixels, so the two agree on HiDPI
 *     screens.
 * camGlfwNewFrame advances the camera's smooth motion (camUpdate) by the
 * time since the last frame.
 *
 * An interface drawn over the view (Dear ImGui, a panel of the program's
 * own) tells the adapter when it wants the input: camGlfwSetCapture. While
 * it wants the pointer, presses and the wheel do not reach the camera; while
 * it wants the keyboard, keys and characters do not. The release of a press
 * the camera took, the motion of its drag, and sizes always do, so a drag
 * begun in the view that crosses the panel goes on, and one begun on the
 * panel never turns the camera. (GLFW releases the buttons and keys held
 * when the window loses the focus, so a drag never outlives it.)
 *
 * A window can show several canvases, each in a rectangle of its
 * framebuffer (split views): camGlfwAddViewport. A press goes to the canvas
 * under the pointer and its drag stays with it until the last button is
 * released; the wheel goes to the canvas under the pointer; keys to the
 * canvas being dragged, else the one under the pointer, else the one last
 * pressed in. Positions are the canvas's own pixels, from its rectangle's
 * top left, and each canvas's viewport is its rectangle's size.
 *
 * In the browser (emscripten's GLFW port) the adapter gives the canvas the
 * screen's pixels (the device pixel ratio) and counts the wheel in notches
 * as browsers report it (100 pixels, 3 lines or a page a notch); draw with
 * the sizes camGlfwGetViewport gives, which are the screen's pixels there.
 *
 * Callbacks a program installed before camGlfwInit stay in force: each
 * adapter callback calls the program's first, then acts. A program that
 * installs its own callbacks after camGlfwInit, or asks for none to be
 * installed, calls the camGlfw...Callback functions from its own.
 *
 * Typical use, the record made and the box set first:
 *   camCreate(window);
 *   camSetBox(window, ...);
 *   camGlfwInit(window, window, 1);   the whole framebuffer; sets the viewport
 *   camReset(window);
 *   while (!glfwWindowShouldClose(window)) {
 *       glfwPollEvents();
 *       camGlfwNewFrame(window);
 *       ... draw with camGetViewMatrixf and camGetProjectionMatrixf ...
 *   }
 *   camGlfwShutdown(window);
 *   camDestroy(window);
 *
 * Up to CAM_GLFW_MAX_WINDOWS windows at once. Call everything from the
 * thread GLFW's events come on. Nothing here allocates. C99 and C++.
 */
#ifndef CAMERA_CAMERA_GLFW_H
#define CAMERA_CAMERA_GLFW_H

#ifdef __cplusplus
extern "C" {
#endif

/* GLFW's window, declared here without GLFW's header (a second typedef of
 * its name is not C99). */
struct GLFWwindow;

#define CAM_GLFW_MAX_WINDOWS 16
#define CAM_GLFW_MAX_VIEWPORTS 8

/* Drives `canvas`'s camera record (often the window itself as the key)
 * from `window`, the canvas spanning the whole framebuffer (a null canvas:
 * none yet, for camGlfwAddViewport to add). With installCallbacks, installs
 * the adapter's callbacks, keeping the ones in place to call first. Sets the
 * viewport to the framebuffer size. Returns 1, or 0 (nothing done) for a
 * null window, a window already driven, or CAM_GLFW_MAX_WINDOWS windows
 * driven already. */
int camGlfwInit(struct GLFWwindow* window, void* canvas, int installCallbacks);

/* Stops driving the window: puts back the callbacks camGlfwInit found, if
 * it installed its own, and forgets the window. Call it before the window
 * is destroyed. */
void camGlfwShutdown(struct GLFWwindow* window);

/* Calls camUpdate with the time since the previous call for this window (0
 * on the first) and returns its result: 1 while the camera still moves, so
 * a program that draws on demand keeps drawing frames, 0 at rest. 0 for a
 * window not driven. */
int camGlfwNewFrame(struct GLFWwindow* window);

/* Gives `canvas` (a camera record's key) the rectangle of the window's
 * framebuffer at (x, y) from its bottom left, width by height pixels, as
 * glViewport takes them, and sets its viewport to that size; a canvas the
 * window shows already moves there. The program calls it again when the
 * framebuffer changes size. camGlfwAddViewportFractions gives the rectangle
 * as fractions of the framebuffer instead (x, y, width, height in [0, 1],
 * the rectangle within it), which the adapter follows when it resizes; the
 * canvas camGlfwInit names spans 0, 0, 1, 1. Where rectangles overlap, the
 * one given last is under the pointer. Each returns 1, or 0 (nothing done)
 * for a window not driven, a null canvas, a rectangle without area or not
 * within the framebuffer (fractions), or CAM_GLFW_MAX_VIEWPORTS canvases
 * shown already. */
int camGlfwAddViewport(struct GLFWwindow* window, void* canvas, int x, int y, int width,
                       int height);
int camGlfwAddViewportFractions(struct GLFWwindow* window, void* canvas, double x, double y,
                                double width, double height);

/* Stops showing the canvas in the window (its drag, if any, ends with no
 * further call on it). */
void camGlfwRemoveViewport(struct GLFWwindow* window, void* canvas);

/* Writes the canvas's rectangle now (x, y from the bottom left, width,
 * height, for glViewport) and returns 1; 0 for a canvas the window does not
 * show. */
int camGlfwGetViewport(struct GLFWwindow* window, void* canvas, int rect[4]);

/* The program's interface says when it wants the input: each predicate is
 * called with `user` when an event comes and returns nonzero for "mine"
 * (for Dear ImGui, io.WantCaptureMouse and io.WantCaptureKeyboard). A null
 * predicate never wants it. Returns 1, or 0 for a window not driven. */
int camGlfwSetCapture(struct GLFWwindow* window, int (*wantsPointer)(void* user),
                      int (*wantsKeyboard)(void* user), void* user);

/* camKey's code for a GLFW key with these modifiers (only Shift and Ctrl
 * count), or 0 when camKey has none. + and - come as characters instead. */
int camGlfwKeyCode(int key, int mods);

/* The adapter's callbacks, for a program that installs its own. Each does
 * nothing for a window not driven. */
void camGlfwMouseButtonCallback(struct GLFWwindow* window, int button, int action, int mods);
void camGlfwCursorPosCallback(struct GLFWwindow* window, double x, double y);
void camGlfwScrollCallback(struct GLFWwindow* window, double dx, double dy);
void camGlfwKeyCallback(struct GLFWwindow* window, int key, int scancode, int action, int mods);
void camGlfwCharCallback(struct GLFWwindow* window, unsigned int codepoint);
void camGlfwWindowSizeCallback(struct GLFWwindow* window, int width, int height);
void camGlfwFramebufferSizeCallback(struct GLFWwindow* window, int width, int height);

#ifdef __cplusplus
}
#endif

#endif
