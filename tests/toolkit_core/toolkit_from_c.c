// SPDX-License-Identifier: MIT
/*
 * toolkit_from_c.c: the toolkit layer's header as a C program sees it,
 * compiled as strict C99 and linked against the layer.
 *
 * Loads a description from memory, registers a handler through the generic
 * callback type, and reads back elements, names, classes and attributes;
 * none of it needs a display. Exits 1, saying what differed, else 0.
 */
#include <stdio.h>
#include <string.h>

#include "iup.h"

static int pressed(Ihandle* element) {
    (void)element;
    return IUP_DEFAULT;
}

static int failures = 0;

static void check(int holds, const char* what) {
    if (!holds) {
        fprintf(stderr, "toolkit_from_c: %s\n", what);
        ++failures;
    }
}

static int sameText(const char* a, const char* b) {
    return a && b && strcmp(a, b) == 0;
}

int main(void) {
    /* IupOpen lives in the native backend: it links with C linkage too. */
    int (*openToolkit)(int*, char***) = IupOpen;
    const char* error;
    Ihandle* dialog;
    Ihandle* button;

    check(openToolkit != NULL, "IupOpen has no address");
    check(IupControlsOpen() == IUP_NOERROR, "IupControlsOpen failed");
    IupGLCanvasOpen();

    error = IupLoadBuffer(
        "ok = button[TIP=\"Press me\"](\"OK\", pressAction)\n"
        "main = dialog[TITLE=\"From C\"](vbox(ok))\n");
    check(error == NULL, error ? error : "");
    check(IupSetFunction("pressAction", pressed) == NULL, "a handler was registered before");
    check(IupGetFunction("pressAction") == pressed, "the handler does not read back");

    dialog = IupGetHandle("main");
    button = IupGetHandle("ok");
    check(dialog != NULL && button != NULL, "the elements have no names");
    check(sameText(IupGetClassName(button), "button"), "the button's class");
    check(IupGetParent(IupGetParent(button)) == dialog, "the button is not in the dialog");
    check(sameText(IupGetAttribute(button, "tip"), "Press me"), "TIP does not read back");
    IupSetAttribute(dialog, "FOCUSONCLICK", "NO");
    check(sameText(IupGetAttribute(dialog, "FocusOnClick"), "NO"), "an attribute set from C");

    error = IupLoadBuffer("broken = vbox(");
    check(error != NULL && strstr(error, "buffer:") == error, "a broken buffer loads");

    check(K_UP == 328 && K_cA == 1 && K_sDOWN == 462, "key codes");
    check(IUP_IGNORE == -1 && IUP_DEFAULT == -2 && IUP_CLOSE == -3 && IUP_CONTINUE == -4,
          "return codes");

    IupDestroy(dialog);
    check(IupGetHandle("ok") == NULL, "the button's name outlives its dialog");
    IupClose();
    return failures ? 1 : 0;
}
