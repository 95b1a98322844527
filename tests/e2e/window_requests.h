/*
 * window_requests.h: the requests a window manager would make of a
 * top-level window, sent by the tests themselves since the virtual X server
 * runs none: close it (WM_DELETE_WINDOW) and resize it.
 *
 * Kept apart from the tests because Xlib's macros (None, Status, ...) clash
 * with GoogleTest's names.
 */
#ifndef TESTS_E2E_WINDOW_REQUESTS_H
#define TESTS_E2E_WINDOW_REQUESTS_H

#include "xdriver.h"

/* Both return false when the display cannot be opened. */
bool sendCloseRequest(xdriver::WindowId window);
bool resizeWindow(xdriver::WindowId window, int width, int height);

#endif
