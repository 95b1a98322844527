/*
 * session.h: what one run of the viewer works on, shared by the start-up
 * (main.cpp), the interactive window (interactive.cpp) and the picture
 * without a window (snapshot in main.cpp).
 */
#ifndef MODEL_VIEWER_SESSION_H
#define MODEL_VIEWER_SESSION_H

#include <GLFW/glfw3.h>

#include <future>
#include <string>

#include "bvh.h"
#include "model.h"
#include "model_frame.h"
#include "renderer.h"

struct Session {
    std::string modelPath;
    std::string modelName; /* the file name without its folders, for the title */
    Model model;
    ModelFrame frame; /* the frame the GPU draws the model in */
    Bvh bvh;
    /* The hierarchy is built on a thread of its own while the window opens
     * and the first frame is drawn; a pick waits for it. */
    std::future<void> bvhBuilt;
    Renderer* renderer = nullptr; /* lives while the window's context does */
    GLFWwindow* window = nullptr; /* also the camera's canvas */
};

/* Draws the camera's current view of the session's model into the bound
 * framebuffer. False, with only the background drawn, when the view has no
 * matrices in floats (see model_frame.h). */
bool drawView(const Session& session, int pixelWidth, int pixelHeight);

/* Runs the window until it is closed. Returns the exit status. */
int runInteractive(Session& session);

#endif
