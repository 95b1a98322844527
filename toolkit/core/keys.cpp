// SPDX-License-Identifier: MIT
/*
 * keys.cpp: key presses to key codes, mouse state to status strings.
 *
 * Pure functions over the backend-neutral KeyPress, so that the whole scheme
 * is tested without a display. The scheme itself is written down next to the
 * codes in iup.h:
 *   - Alt with anything gives no code: those combinations belong to the
 *     window manager, and a camera command must not fire by accident.
 *   - A character is its code when it is printable ASCII; the first byte of
 *     a longer UTF-8 sequence is not a character, so it gives no code.
 *   - Ctrl with a letter gives 1 to 26 with or without Shift; Ctrl with any
 *     other character leaves the character as it is.
 *   - Enter, Esc, Tab and Backspace ignore the modifiers.
 *   - Navigation and function keys read their code from one table with a
 *     column per modifier; Ctrl wins over Shift.
 */
#include "internal.h"

namespace iup {
namespace {

struct SpecialKey {
    Key key;
    int plain;
    int shift;
    int ctrl;
};

constexpr SpecialKey kSpecialKeys[] = {
    {Key::Enter, K_CR, K_CR, K_CR},          {Key::Escape, K_ESC, K_ESC, K_ESC},
    {Key::Tab, K_TAB, K_TAB, K_TAB},         {Key::Backspace, K_BS, K_BS, K_BS},
    {Key::Up, K_UP, K_sUP, K_cUP},           {Key::Down, K_DOWN, K_sDOWN, K_cDOWN},
    {Key::Left, K_LEFT, K_sLEFT, K_cLEFT},   {Key::Right, K_RIGHT, K_sRIGHT, K_cRIGHT},
    {Key::Home, K_HOME, K_sHOME, K_cHOME},   {Key::End, K_END, K_sEND, K_cEND},
    {Key::PageUp, K_PGUP, K_sPGUP, K_cPGUP}, {Key::PageDown, K_PGDN, K_sPGDN, K_cPGDN},
    {Key::Insert, K_INS, K_sINS, K_cINS},    {Key::Delete, K_DEL, K_sDEL, K_cDEL},
    {Key::F1, K_F1, K_sF1, K_cF1},           {Key::F2, K_F2, K_sF2, K_cF2},
    {Key::F3, K_F3, K_sF3, K_cF3},           {Key::F4, K_F4, K_sF4, K_cF4},
    {Key::F5, K_F5, K_sF5, K_cF5},           {Key::F6, K_F6, K_sF6, K_cF6},
    {Key::F7, K_F7, K_sF7, K_cF7},           {Key::F8, K_F8, K_sF8, K_cF8},
    {Key::F9, K_F9, K_sF9, K_cF9},           {Key::F10, K_F10, K_sF10, K_cF10},
    {Key::F11, K_F11, K_sF11, K_cF11},       {Key::F12, K_F12, K_sF12, K_cF12},
};

int characterCode(const KeyPress& press) {
    const int c = press.text;
    if (c < ' ' || c > '~') {
        return 0;
    }
    if (press.ctrl) {
        if (c >= 'a' && c <= 'z') {
            return c - 'a' + K_cA;
        }
        if (c >= 'A' && c <= 'Z') {
            return c - 'A' + K_cA;
        }
    }
    return c;
}

}  // namespace

int keyCode(const KeyPress& press) {
    if (press.alt) {
        return 0;
    }
    if (press.key == Key::Character) {
        return characterCode(press);
    }
    for (const SpecialKey& special : kSpecialKeys) {
        if (special.key != press.key) {
            continue;
        }
        if (press.ctrl) {
            return special.ctrl;
        }
        return press.shift ? special.shift : special.plain;
    }
    return 0;
}

void statusString(char* status, bool shift, bool ctrl, bool button1, bool button2, bool button3,
                  bool doubleClick) {
    status[0] = shift ? 'S' : ' ';
    status[1] = ctrl ? 'C' : ' ';
    status[2] = button1 ? '1' : ' ';
    status[3] = button2 ? '2' : ' ';
    status[4] = button3 ? '3' : ' ';
    status[5] = doubleClick ? 'D' : '\0';
    status[6] = '\0';
}

}  // namespace iup
