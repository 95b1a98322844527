// SPDX-License-Identifier: MIT
/*
 * fltk_events.cpp: the keyboard's way into the toolkit, and the keyboard
 * focus on a click.
 *
 * Every FLTK event passes through dispatchEvent (installed with
 * Fl::event_dispatch), so a key-down reaches K_ANY exactly once, before the
 * focused widget sees it and before FLTK turns it into a shortcut or a focus
 * move. A press on an element whose FOCUSONCLICK is NO leaves the focus
 * where it was (dispatchPress). Done here rather than in each widget, since
 * FLTK's own buttons, browsers and choices take the focus on a press
 * themselves. Relies on fltk_keys for the translation and on the core for
 * the handler table.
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

/* The element whose widget a press in a dialog's window lands on: the
 * widgets are the window's direct children, the later ones drawn above. */
const Ihandle* elementUnderPointer(const Fl_Window* window) {
    for (int i = window->children() - 1; i >= 0; --i) {
        const Fl_Widget* child = window->child(i);
        if (child->visible() && Fl::event_inside(child)) {
            if (const Ihandle* element = elementOfWidget(child)) {
                return element;
            }
        }
    }
    return nullptr;
}

/* FL_PUSH. FLTK's buttons, browsers and choices take the focus on a press
 * only while Fl::visible_focus() is on, so it is off while a press reaches
 * an element whose FOCUSONCLICK is NO: its handlers, called during the
 * press, see the focus where it was. The canvas and the dial read
 * FOCUSONCLICK themselves. */
int dispatchPress(Fl_Window* window) {
    const Ihandle* pressed = elementUnderPointer(window);
    const bool keepFocus = pressed && !focusOnClick(pressed);
    const int visibleFocus = Fl::visible_focus();
    if (keepFocus) {
        Fl::visible_focus(0);
    }
    const int handled = Fl::handle_(FL_PUSH, window);
    if (keepFocus) {
        Fl::visible_focus(visibleFocus);
    }
    return handled;
}

}  // namespace

bool focusOnClick(const Ihandle* element) {
    return !sameText(attribute(element, "FOCUSONCLICK"), "NO");
}

int dispatchEvent(int event, Fl_Window* window) {
    if (event == FL_PUSH && window) {
        return dispatchPress(window);
    }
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
