// SPDX-License-Identifier: MIT
/*
 * camera_glfw.h: GLFW windows driving the camera library.
 *
 * One call hands a window's input to the camera record of a canvas:
 *   - mouse buttons (left, middle, right) with Shift and Ctrl, and the
 *     pointer's motion while one is held: camPointerDown/Move/Up;
 *   - the wheel: camZoomAt at the pointer, one call per notch (fractions of a
 *     notch from smooth wheels add up);
 *   - keys: every key camKey acts on, by its code (the arrows with Shift or
 *     Ctrl, Ctrl+O, Ctrl+P, Shift+D, F, O, R, S, T, W, and w a s d); + and -
 *     as typed characters, whatever the keyboard layout;
 *   - the framebuffer size: camSetViewport. Pointer positions are scaled from
 *     window coordinates to framebuffer pixels, so the two agree on HiDPI
 *     screens.
 * camGlfwNewFrame advances the camera's smooth motion (camUpdate) by the
 * time since the last frame.
 *
 * Callbacks a program installed before camGlfwInit stay in force: each
 * adapter callback calls the program's first, then acts. A program that
 * installs its own callbacks after camGlfwInit, or asks for none to be
 * installed, calls the camGlfw...Callback functions from its own.
 *
 * Typical use, the record made and the box set first:
 *   camCreate(window);
 *   camSetBox(window, ...);
 *   camGlfwInit(window, window, 1);   sets the viewport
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

/* Drives `canvas`'s camera record (often the window itself as the key)
 * from `window`. With installCallbacks, installs the adapter's callbacks,
 * keeping the ones in place to call first. Sets the viewport to the
 * framebuffer size. Returns 1, or 0 (nothing done) for a null window, a
 * window already driven, or CAM_GLFW_MAX_WINDOWS windows driven already. */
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
