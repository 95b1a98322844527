// SPDX-License-Identifier: MIT
/*
 * minimal_glfw.c: the camera library in a GLFW window, in few lines: a lit
 * box (lit_box.h), the GLFW adapter handing the window's input to the
 * camera. Left drag turns, right drag twists, the wheel zooms at the
 * pointer, the camera's keys work (Shift+D resets); V writes the view's
 * line of text on standard output; Esc closes. On the desktop it draws a
 * frame only when something changed. Built with emscripten it runs in a web
 * page (WebGL 2), its loop handing each frame back to the browser, its
 * output in the browser's console.
 */
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <stdio.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "camera/camera.h"
#include "camera/camera_glfw.h"
#include "lit_box.h"

typedef struct App {
    GLFWwindow* window;
    LitBox box;
} App;

/* The program's own keys; the adapter calls this before its own. */
static void programKeys(GLFWwindow* window, int key, int scancode, int action, int mods) {
    (void)scancode;
    if (action != GLFW_PRESS || mods != 0) {
        return;
    }
    if (key == GLFW_KEY_ESCAPE) {
        glfwSetWindowShouldClose(window, GLFW_TRUE);
    } else if (key == GLFW_KEY_V) {
        CamView view;
        char line[CAM_VIEW_TEXT_SIZE];
        camGetView(window, &view);
        if (camFormatView(&view, line, sizeof line)) {
            printf("%s\n", line);
            fflush(stdout);
        }
    }
}

/* Draws a frame and advances the camera's smooth motion; 1 while it moves. */
static int frame(App* app) {
    int rect[4] = {0, 0, 0, 0};
    float view[16], projection[16];
    camGlfwGetViewport(app->window, app->window, rect);
    glViewport(rect[0], rect[1], rect[2], rect[3]);
    glClearColor(0.16f, 0.17f, 0.20f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    camGetViewMatrixf(app->window, view);
    camGetProjectionMatrixf(app->window, CAM_CLIP_MINUS_ONE_TO_ONE, projection);
    litBoxDraw(&app->box, view, projection);
    glfwSwapBuffers(app->window);
    return camGlfwNewFrame(app->window);
}

#ifdef __EMSCRIPTEN__
static void browserFrame(void* app) {
    frame(app);
}
#endif

int main(void) {
    if (!glfwInit()) {
        fprintf(stderr, "minimal_glfw: no display\n");
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    App app = {glfwCreateWindow(640, 480, "minimal_glfw", NULL, NULL), {0, 0, 0, 0, 0}};
    if (app.window == NULL || !camCreate(app.window)) {
        fprintf(stderr, "minimal_glfw: no OpenGL 3.3 core window\n");
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(app.window);
    glfwSetKeyCallback(app.window, programKeys);
    if (!litBoxCreate(&app.box)) {
        fprintf(stderr, "minimal_glfw: the box's shaders do not build\n");
        return 1;
    }

    camSetBox(app.window, -kLitBoxHalf[0], kLitBoxHalf[0], -kLitBoxHalf[1], kLitBoxHalf[1],
              -kLitBoxHalf[2], kLitBoxHalf[2]);
    camGlfwInit(app.window, app.window, 1); /* also the viewport: the framebuffer's size */
    camReset(app.window);

#ifdef __EMSCRIPTEN__
    emscripten_set_main_loop_arg(browserFrame, &app, 0, 1);
#else
    while (!glfwWindowShouldClose(app.window)) {
        /* Smooth motion, when damping is on, needs frames until it rests. */
        if (frame(&app)) {
            glfwPollEvents();
        } else {
            glfwWaitEvents();
        }
    }
    camGlfwShutdown(app.window);
    camDestroy(app.window);
    glfwDestroyWindow(app.window);
    glfwTerminate();
#endif
    return 0;
}
