// SPDX-License-Identifier: MIT
/*
 * window_class.h: reads the class hint (WM_CLASS) of an X window, which
 * window managers and task bars use to group a program's windows.
 *
 * Kept apart from the tests because Xlib brings macros (None, Status, ...)
 * that clash with GoogleTest's names.
 */
#ifndef TESTS_E2E_WINDOW_CLASS_H
#define TESTS_E2E_WINDOW_CLASS_H

#include <string>

struct WindowClass {
    std::string name;      /* the instance name */
    std::string className; /* the class */
    bool present = false;  /* false when the window has no class hint */
};

/* The class hint of a window of the display named by DISPLAY. */
WindowClass windowClassOf(unsigned long window);

#endif
