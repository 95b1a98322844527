// SPDX-License-Identifier: MIT
/*
 * canvas_sync.h: makes what the current OpenGL context has drawn and swapped
 * reach the X server, so that reading the screen shows it.
 *
 * Kept apart from the tests because GLX brings Xlib's macros (None, Status,
 * ...), which clash with GoogleTest's names.
 */
#ifndef TESTS_APP_CANVAS_SYNC_H
#define TESTS_APP_CANVAS_SYNC_H

/* Finishes the GL commands and waits until the server has handled every
 * request of the context's display connection. Dispatches no events, so no
 * toolkit callback runs. */
void finishCanvasDrawing();

#endif
