// SPDX-License-Identifier: MIT
/*
 * view_text.h: a canvas's view as its line of text, for the adapters'
 * tests. Two canvases show the same view exactly when their lines are
 * equal (17 significant digits give every double back), and a failure
 * prints both.
 */
#ifndef TESTS_ADAPTERS_VIEW_TEXT_H
#define TESTS_ADAPTERS_VIEW_TEXT_H

#include <string>

#include "camera/camera.h"

inline std::string viewText(void* canvas) {
    CamView view;
    camGetView(canvas, &view);
    char line[CAM_VIEW_TEXT_SIZE];
    return camFormatView(&view, line, sizeof line) == 1 ? line : "no view";
}

/* A record framed on the same box as the adapters' windows: the reference
 * that direct library calls drive. */
class ReferenceCanvas {
public:
    ReferenceCanvas(int width, int height) {
        camCreate(this);
        camSetBox(this, -1.0, 1.0, 0.0, 2.0, -1.5, 1.5);
        camSetViewport(this, width, height);
        camReset(this);
    }
    ~ReferenceCanvas() {
        camDestroy(this);
    }
    ReferenceCanvas(const ReferenceCanvas&) = delete;
    ReferenceCanvas& operator=(const ReferenceCanvas&) = delete;
    std::string view() {
        return viewText(this);
    }
    /* A drag pressed at (x0, y0), moved to (x1, y1) and released there. */
    void drag(int button, int x0, int y0, int x1, int y1, int mods) {
        camPointerDown(this, button, x0, y0, mods);
        camPointerMove(this, x1, y1, mods);
        camPointerUp(this, button, x1, y1, mods);
    }
};

/* The box of the reference, for the record the adapter drives. */
inline void frameLikeReference(void* canvas) {
    camSetBox(canvas, -1.0, 1.0, 0.0, 2.0, -1.5, 1.5);
    camReset(canvas);
}

#endif
