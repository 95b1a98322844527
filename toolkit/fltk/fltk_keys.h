// SPDX-License-Identifier: MIT
/*
 * fltk_keys.h: FLTK key events in the core's neutral terms.
 *
 * A pure function of what FLTK reports for a key-down (Fl::event_key(),
 * Fl::event_state(), Fl::event_text()), so that it can be tested without a
 * display; iup::keyCode turns the result into the toolkit's key code.
 */
#ifndef TOOLKIT_FLTK_KEYS_H
#define TOOLKIT_FLTK_KEYS_H

#include "core/internal.h"

namespace iup::fltk {

/* text may be null. Keys that produce text outside printable ASCII and lone
 * modifiers give Key::None: they have no key code. */
KeyPress keyPressOf(int fltkKey, int fltkState, const char* text);

}  // namespace iup::fltk

#endif
