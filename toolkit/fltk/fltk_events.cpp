/*
 * fltk_events.cpp: the keyboard's way into the toolkit.
 *
 * Every FLTK event passes through dispatchEvent (installed with
 * Fl::event_dispatch), so a key-down reaches K_ANY exactly once, before the
 * focused widget sees it and before FLTK turns it into a shortcut or a focus
 * move. Relies on fltk_keys for the translation and on the core for the
 * handler table.
 */
#include "fltk_backend.h"
#include "fltk_keys.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

namespace iup::fltk {
namespace {

/* The element to look for K_ANY on first: the one whose widget has the
 * focus (or holds the focused part of it), when it is in this dialog; else
 * the dialog itself. */
Ihandle* focusedElementIn(Ihandle* dialog) {
    for (const Fl_Widget* widget = Fl::focus(); widget; widget = widget->parent()) {
        Ihandle* element = elementOfWidget(widget);
        for (Ihandle* ancestor = element; ancestor; ancestor = ancestor->parent) {
            if (ancestor == dialog) {
                return element;
            }
        }
    }
    return dialog;
}

/* True when K_ANY consumed the key. */
bool keyConsumed(Ihandle* dialog, int code) {
    for (Ihandle* element = focusedElementIn(dialog); element; element = element->parent) {
        if (!handlerOf(element, "K_ANY")) {
            continue;
        }
        const int result = noteResult(callHandler<IFni>(element, "K_ANY", code));
        if (result == IUP_CONTINUE) {
            continue;
        }
        return result == IUP_IGNORE || result == IUP_CLOSE;
    }
    return false;
}

}  // namespace

int dispatchEvent(int event, Fl_Window* window) {
    if (event == FL_KEYBOARD && window) {
        if (Ihandle* dialog = elementOfWidget(window->top_window())) {
            const int code =
                keyCode(keyPressOf(Fl::event_key(), Fl::event_state(), Fl::event_text()));
            if (code != 0 && keyConsumed(dialog, code)) {
                return 1;
            }
        }
    }
    return Fl::handle_(event, window);
}

}  // namespace iup::fltk
