/*
 * fltk_events.cpp: the keyboard's way into the toolkit, and the keyboard
 * focus on a click.
 *
 * Every FLTK event passes through dispatchEvent (installed with
 * Fl::event_dispatch), so a key-down reaches K_ANY exactly once, before the
 * focused widget sees it and before FLTK turns it into a shortcut or a focus
 * move. A press is handed on as it is; when the widget it reached took the
 * focus although its element's FOCUSONCLICK is NO, the focus goes back to
 * the widget that had it. Done here rather than in each widget, since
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
 * focus, when it is in this dialog; else the dialog itself. */
Ihandle* focusedElementIn(Ihandle* dialog) {
    for (const Fl_Widget* widget = Fl::focus(); widget; widget = widget->parent()) {
        Ihandle* element = elementOfWidget(widget);
        if (!element) {
            continue;
        }
        for (Ihandle* ancestor = element; ancestor; ancestor = ancestor->parent) {
            if (ancestor == dialog) {
                return element;
            }
        }
        break;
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

/* FL_PUSH: FLTK's own handling, then the focus given back when the widget
 * that took it asks for no focus on a click. The widget that had it must
 * still show an element: a handler called by the press may have destroyed
 * that element. No focus before stays no focus. */
int dispatchPress(Fl_Window* window) {
    Fl_Widget* before = Fl::focus();
    const int handled = Fl::handle_(FL_PUSH, window);
    Fl_Widget* after = Fl::focus();
    if (after == before) {
        return handled;
    }
    const Ihandle* taker = elementOfWidget(after);
    if (taker && !focusOnClick(taker) && (!before || elementOfWidget(before))) {
        Fl::focus(before);
    }
    return handled;
}

}  // namespace

bool focusOnClick(const Ihandle* element) {
    return !sameText(attribute(element, "FOCUSONCLICK"), "NO");
}

int dispatchEvent(int event, Fl_Window* window) {
    if (event == FL_PUSH) {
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
