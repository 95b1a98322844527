// SPDX-License-Identifier: MIT
/*
 * canvas_sync.cpp: see canvas_sync.h. The context's display connection is
 * the toolkit's own; XSync only flushes it and waits, leaving the events it
 * reads queued for the toolkit.
 */
#include "canvas_sync.h"

#include <GL/gl.h>
#include <GL/glx.h>

void finishCanvasDrawing() {
    glFinish();
    if (Display* display = glXGetCurrentDisplay()) {
        XSync(display, False);
    }
}
