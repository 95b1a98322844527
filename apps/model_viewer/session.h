// SPDX-License-Identifier: MIT
/*
 * session.h: what one run of the viewer works on, shared by the start-up
 * (main.cpp), the interactive window (interactive.cpp) and the picture
 * without a window (snapshot in main.cpp).
 */
#ifndef MODEL_VIEWER_SESSION_H
#define MODEL_VIEWER_SESSION_H

#include <GLFW/glfw3.h>

#include <cstddef>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "bvh.h"
#include "model.h"
#include "model_frame.h"
#include "overlay.h"
#include "renderer.h"
#include "settings.h"

struct Session {
    std::vector<std::string> files; /* every model file of the command line */
    std::size_t fileIndex = 0;      /* the one shown */
    UpAxis upGiven;                 /* --up, or axis -1 */
    bool verbose = false;           /* -v: progress and what is read */
    std::string modelPath;
    std::string modelName; /* the file name without its folders, for the title */
    /* Once uploaded, only what picking reads stays (Renderer::initReleasing);
     * `counts` says what the model held. */
    Model model;
    ModelCounts counts;
    ModelFrame frame; /* the frame the GPU draws the model in */
    Bvh bvh;
    /* The hierarchy is built on a thread of its own while the window opens
     * and the first frame is drawn; a pick waits for it. */
    std::future<void> bvhBuilt;
    /* So is the coarse mesh of a large model (coarse_mesh.h), handed to the
     * renderer once it is there. */
    std::future<std::vector<std::uint32_t>> coarseBuilt;
    Renderer* renderer = nullptr; /* lives while the window's context does */
    Overlay* overlay = nullptr;   /* likewise */
    GLFWwindow* window = nullptr; /* also the camera's canvas */
    bool showGrid = false;
    bool showAxes = false;
    Settings settings; /* the configuration file's, then the command line's */
    /* The animation shown: its clip, its time in seconds, whether it plays
     * (and from when, by the window's clock). */
    std::size_t clip = 0;
    double clipTime = 0.0;
    bool playing = false;
    double playedFrom = 0.0;
    int cameraIndex = -1; /* the file's camera the view came from; -1: the start view */
};

/* Starts building the picking hierarchy and the coarse mesh of the
 * session's model on threads of their own. */
void startModelWork(Session& session);
/* Waits for them: the model's buffers they read may go once it returns. */
void finishModelWork(Session& session);

/* The up axis the model is seen with: --up, else the file's own, else +y. */
UpAxis sessionUp(const Session& session);

/* Reads a model file for the session: its warnings (textures left out,
 * vertices skipped) go to standard error. False with *error set to one line
 * naming the file when it cannot be shown. */
bool readModel(const Session& session, const std::string& path, Model* model, std::string* error);

/* Makes `model` the one shown: its box and up axis to the camera (a
 * turntable about that axis), the grid, and the start view. */
void showModel(Session& session);

/* The start view: the model framed as camReset frames it, seen from its
 * front, right and above, the up axis up. */
void startView(const Session& session);

/* Draws the camera's current view of the session's model, with the grid and
 * the axes marker where shown, into the bound framebuffer. False, with only
 * the background drawn, when the view has no matrices in floats (see
 * model_frame.h). */
bool drawView(const Session& session, int pixelWidth, int pixelHeight);

/* Draws the model in the pose of its animation's clip at the given time
 * (clamped to the clip), and keeps both as the session's. Nothing for a
 * model without animations. */
void poseModel(Session& session, std::size_t clip, double seconds);

/* Runs the window until it is closed. Returns the exit status. */
int runInteractive(Session& session);

#endif
