/*
 * window_requests.cpp: a window manager's close and resize requests (see
 * window_requests.h). Each opens its own display connection, sends, flushes
 * and closes it, so the request reaches the server before it returns.
 */
#include "window_requests.h"

#include <X11/Xlib.h>

bool sendCloseRequest(xdriver::WindowId window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return true;
}

bool resizeWindow(xdriver::WindowId window, int width, int height) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XResizeWindow(display, window, unsigned(width), unsigned(height));
    XCloseDisplay(display);
    return true;
}
