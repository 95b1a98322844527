// SPDX-License-Identifier: MIT
/*
 * interface_wants.h: what a program's interface wants, as the capture
 * predicates the GLFW and SDL2 adapters take report it, for their tests:
 * the test sets the two fields between events, as the pointer would cross
 * a panel.
 */
#ifndef TESTS_ADAPTERS_INTERFACE_WANTS_H
#define TESTS_ADAPTERS_INTERFACE_WANTS_H

struct Wants {
    int pointer = 0, keyboard = 0;
};

inline int wantsPointer(void* user) {
    return static_cast<Wants*>(user)->pointer;
}

inline int wantsKeyboard(void* user) {
    return static_cast<Wants*>(user)->keyboard;
}

#endif
