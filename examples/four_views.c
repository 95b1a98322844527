// SPDX-License-Identifier: MIT
/*
 * four_views.c: four views of the box in one GLFW window, each a camera
 * record of its own in a quarter of the framebuffer: a perspective view top
 * right, and orthographic views from the axes, the top (down the y axis)
 * top left, the front (down the z axis) bottom left and the right side
 * (down the x axis) bottom right. The GLFW adapter sends a press, its drag
 * and the wheel to the view under the pointer, in that view's pixels, and
 * keys to the view under the pointer. Each view's line of text is written
 * on standard output as "viewN camview1 ..." whenever it changes (N as
 * kViews numbers them); Esc closes.
 */
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <stdio.h>
#include <string.h>

#include "camera/camera.h"
#include "camera/camera_glfw.h"
#include "lit_box.h"

/* Each view: where it looks from, its up, its projection, its quarter as
 * fractions of the framebuffer from the bottom left. */
typedef struct ViewSetup {
    double direction[3], up[3];
    char projection;
    double x, y;
} ViewSetup;

static const ViewSetup kViews[4] = {
    {{-1.0, -1.0, -1.0}, {0.0, 1.0, 0.0}, 'p', 0.5, 0.5}, /* perspective */
    {{0.0, -1.0, 0.0}, {0.0, 0.0, -1.0}, 'o', 0.0, 0.5},  /* top */
    {{0.0, 0.0, -1.0}, {0.0, 1.0, 0.0}, 'o', 0.0, 0.0},   /* front */
    {{-1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, 'o', 0.5, 0.0},   /* right */
};

/* The records' keys, and the lines last written of their views. */
static char canvases[4];
static char written[4][CAM_VIEW_TEXT_SIZE];

static void writeChangedViews(void) {
    for (int i = 0; i < 4; ++i) {
        CamView view;
        char line[CAM_VIEW_TEXT_SIZE];
        camGetView(&canvases[i], &view);
        if (camFormatView(&view, line, sizeof line) && strcmp(line, written[i]) != 0) {
            memcpy(written[i], line, sizeof line);
            printf("view%d %s\n", i, line);
            fflush(stdout);
        }
    }
}

static void closeOnEscape(GLFWwindow* window, int key, int scancode, int action, int mods) {
    (void)scancode;
    if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS && mods == 0) {
        glfwSetWindowShouldClose(window, GLFW_TRUE);
    }
}

int main(void) {
    if (!glfwInit()) {
        fprintf(stderr, "four_views: no display\n");
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(800, 600, "four_views", NULL, NULL);
    LitBox box;
    if (window == NULL) {
        fprintf(stderr, "four_views: no OpenGL 3.3 core window\n");
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSetKeyCallback(window, closeOnEscape);
    if (!litBoxCreate(&box)) {
        fprintf(stderr, "four_views: the box's shaders do not build\n");
        return 1;
    }

    camGlfwInit(window, NULL, 1); /* no canvas over the whole window */
    for (int i = 0; i < 4; ++i) {
        void* canvas = &canvases[i];
        camCreate(canvas);
        camSetBox(canvas, -kLitBoxHalf[0], kLitBoxHalf[0], -kLitBoxHalf[1], kLitBoxHalf[1],
                  -kLitBoxHalf[2], kLitBoxHalf[2]);
        camGlfwAddViewportFractions(window, canvas, kViews[i].x, kViews[i].y, 0.5, 0.5);
        camResetFrom(canvas, kViews[i].direction, kViews[i].up);
        camSwitchProjection(canvas, kViews[i].projection);
    }

    glEnable(GL_SCISSOR_TEST);
    while (!glfwWindowShouldClose(window)) {
        int moving = 0;
        for (int i = 0; i < 4; ++i) {
            int rect[4] = {0, 0, 0, 0};
            float view[16], projection[16];
            camGlfwGetViewport(window, &canvases[i], rect);
            /* A pixel of the background between the quarters. */
            glViewport(rect[0] + 1, rect[1] + 1, rect[2] - 2, rect[3] - 2);
            glScissor(rect[0] + 1, rect[1] + 1, rect[2] - 2, rect[3] - 2);
            glClearColor(0.16f, 0.17f, 0.20f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            camGetViewMatrixf(&canvases[i], view);
            camGetProjectionMatrixf(&canvases[i], CAM_CLIP_MINUS_ONE_TO_ONE, projection);
            litBoxDraw(&box, view, projection);
        }
        glfwSwapBuffers(window);
        writeChangedViews();
        moving = camGlfwNewFrame(window);
        if (moving) {
            glfwPollEvents();
        } else {
            glfwWaitEvents();
        }
    }
    camGlfwShutdown(window);
    for (int i = 0; i < 4; ++i) {
        camDestroy(&canvases[i]);
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
