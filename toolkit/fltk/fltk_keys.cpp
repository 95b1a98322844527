// SPDX-License-Identifier: MIT
/*
 * fltk_keys.cpp: translation of FLTK key events into iup::KeyPress.
 * Relies only on FLTK's key and state constants (FL/Enumerations.H).
 */
#include "fltk_keys.h"

#include <FL/Enumerations.H>

namespace iup::fltk {
namespace {

struct NamedKey {
    int fltkKey;
    Key key;
};

/* Keys known by their FLTK key number rather than by the text they produce. */
constexpr NamedKey namedKeys[] = {
    {FL_Enter, Key::Enter},
    {FL_KP_Enter, Key::Enter},
    {FL_Escape, Key::Escape},
    {FL_Tab, Key::Tab},
    {FL_BackSpace, Key::Backspace},
    {FL_Up, Key::Up},
    {FL_Down, Key::Down},
    {FL_Left, Key::Left},
    {FL_Right, Key::Right},
    {FL_Home, Key::Home},
    {FL_End, Key::End},
    {FL_Page_Up, Key::PageUp},
    {FL_Page_Down, Key::PageDown},
    {FL_Insert, Key::Insert},
    {FL_Delete, Key::Delete},
    {FL_F + 1, Key::F1},
    {FL_F + 2, Key::F2},
    {FL_F + 3, Key::F3},
    {FL_F + 4, Key::F4},
    {FL_F + 5, Key::F5},
    {FL_F + 6, Key::F6},
    {FL_F + 7, Key::F7},
    {FL_F + 8, Key::F8},
    {FL_F + 9, Key::F9},
    {FL_F + 10, Key::F10},
    {FL_F + 11, Key::F11},
    {FL_F + 12, Key::F12},
};

}  // namespace

KeyPress keyPressOf(int fltkKey, int fltkState, const char* text) {
    KeyPress press;
    press.shift = (fltkState & FL_SHIFT) != 0;
    press.ctrl = (fltkState & FL_CTRL) != 0;
    press.alt = (fltkState & FL_ALT) != 0;
    for (const NamedKey& named : namedKeys) {
        if (named.fltkKey == fltkKey) {
            press.key = named.key;
            return press;
        }
    }
    /* With Ctrl held, X produces a control character as text; the letter
     * comes from the key number instead (FLTK reports letters in lower case). */
    if (press.ctrl && fltkKey >= 'a' && fltkKey <= 'z') {
        press.key = Key::Character;
        press.text = fltkKey;
        return press;
    }
    const unsigned char first = text ? static_cast<unsigned char>(text[0]) : 0;
    if (first >= 0x20 && first < 0x7f) {
        press.key = Key::Character;
        press.text = first;
    }
    return press;
}

}  // namespace iup::fltk
