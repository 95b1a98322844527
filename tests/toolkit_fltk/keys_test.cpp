// SPDX-License-Identifier: MIT
/*
 * keys_test.cpp: FLTK key events to toolkit key codes, through the pure
 * translation the backend uses for every key-down.
 */
#include "fltk_keys.h"

#include <FL/Enumerations.H>
#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char* what;
    int fltkKey;
    int state;
    const char* text;
    int code;
};

/* What FLTK reports on X11 for each key: the key number (letters in lower
 * case), the modifiers, and the text the key produced. */
constexpr KeyCase keyCases[] = {
    {"Ctrl+O", 'o', FL_CTRL, "\x0f", K_cO},
    {"Ctrl+P", 'p', FL_CTRL, "\x10", K_cP},
    {"Ctrl+Shift+O", 'o', FL_CTRL | FL_SHIFT, "\x0f", K_cO},
    {"Shift+= gives +", '=', FL_SHIFT, "+", K_plus},
    {"keypad +", FL_KP + '+', 0, "+", K_plus},
    {"-", '-', 0, "-", K_minus},
    {"Shift+D", 'd', FL_SHIFT, "D", K_D},
    {"Shift+F", 'f', FL_SHIFT, "F", K_F},
    {"Shift+O", 'o', FL_SHIFT, "O", K_O},
    {"Shift+R", 'r', FL_SHIFT, "R", K_R},
    {"Shift+S", 's', FL_SHIFT, "S", K_S},
    {"Shift+T", 't', FL_SHIFT, "T", K_T},
    {"Shift+W", 'w', FL_SHIFT, "W", K_W},
    {"Caps Lock W", 'w', FL_CAPS_LOCK, "W", K_W},
    {"a", 'a', 0, "a", K_a},
    {"d", 'd', 0, "d", K_d},
    {"s", 's', 0, "s", K_s},
    {"w", 'w', 0, "w", K_w},
    {"Num Lock on", 'w', FL_NUM_LOCK, "w", K_w},
    {"Up", FL_Up, 0, "", K_UP},
    {"Left", FL_Left, 0, "", K_LEFT},
    {"Right", FL_Right, 0, "", K_RIGHT},
    {"Down", FL_Down, 0, "", K_DOWN},
    {"Ctrl+Up", FL_Up, FL_CTRL, "", K_cUP},
    {"Ctrl+Down", FL_Down, FL_CTRL, "", K_cDOWN},
    {"Ctrl+Left", FL_Left, FL_CTRL, "", K_cLEFT},
    {"Ctrl+Right", FL_Right, FL_CTRL, "", K_cRIGHT},
    {"Shift+Up", FL_Up, FL_SHIFT, "", K_sUP},
    {"Shift+Left", FL_Left, FL_SHIFT, "", K_sLEFT},
    {"Shift+Right", FL_Right, FL_SHIFT, "", K_sRIGHT},
    {"Shift+Down", FL_Down, FL_SHIFT, "", K_sDOWN},
    {"Enter", FL_Enter, 0, "\r", K_CR},
    {"keypad Enter", FL_KP_Enter, 0, "\r", K_CR},
    {"Esc", FL_Escape, 0, "\x1b", K_ESC},
    {"Tab", FL_Tab, 0, "\t", K_TAB},
    {"Backspace", FL_BackSpace, 0, "\b", K_BS},
    {"space", ' ', 0, " ", K_SP},
    {"Home", FL_Home, 0, "", K_HOME},
    {"End", FL_End, 0, "", K_END},
    {"Page Up", FL_Page_Up, 0, "", K_PGUP},
    {"Page Down", FL_Page_Down, 0, "", K_PGDN},
    {"Insert", FL_Insert, 0, "", K_INS},
    {"Delete", FL_Delete, 0, "\x7f", K_DEL},
    {"F1", FL_F + 1, 0, "", K_F1},
    {"F2", FL_F + 2, 0, "", K_F2},
    {"F3", FL_F + 3, 0, "", K_F3},
    {"F4", FL_F + 4, 0, "", K_F4},
    {"F5", FL_F + 5, 0, "", K_F5},
    {"F6", FL_F + 6, 0, "", K_F6},
    {"F7", FL_F + 7, 0, "", K_F7},
    {"F8", FL_F + 8, 0, "", K_F8},
    {"F9", FL_F + 9, 0, "", K_F9},
    {"F10", FL_F + 10, 0, "", K_F10},
    {"F11", FL_F + 11, 0, "", K_F11},
    {"F12", FL_F + 12, 0, "", K_F12},
    /* keys without a code */
    {"lone Shift", FL_Shift_L, FL_SHIFT, "", 0},
    {"lone Ctrl", FL_Control_L, FL_CTRL, "", 0},
    {"text beyond ASCII", 0xe9, 0, "\xc3\xa9", 0},
    {"no text at all", 'x', 0, nullptr, 0},
};

TEST(FltkKeys, EveryKeyGivesItsCode) {
    for (const KeyCase& c : keyCases) {
        const iup::KeyPress press = iup::fltk::keyPressOf(c.fltkKey, c.state, c.text);
        EXPECT_EQ(iup::keyCode(press), c.code) << c.what;
        if (c.code == 0) {
            EXPECT_EQ(press.key, iup::Key::None) << c.what;
        }
        /* the same key with Alt held is left to the window manager and menus */
        EXPECT_EQ(iup::keyCode(iup::fltk::keyPressOf(c.fltkKey, c.state | FL_ALT, c.text)), 0)
            << "Alt+" << c.what;
    }
}

/* Ctrl with every letter key, whatever control character X made of it; every
 * printable character typed alone; the characters just outside that range
 * give nothing. */
TEST(FltkKeys, EveryLetterWithCtrlAndEveryPrintableCharacter) {
    for (int c = 'a'; c <= 'z'; ++c) {
        const char control[] = {char(c - 'a' + 1), '\0'};
        EXPECT_EQ(iup::keyCode(iup::fltk::keyPressOf(c, FL_CTRL, control)), c - 'a' + K_cA)
            << "Ctrl+" << char(c);
    }
    for (int c = ' '; c <= '~'; ++c) {
        const char text[] = {char(c), '\0'};
        EXPECT_EQ(iup::keyCode(iup::fltk::keyPressOf(c, 0, text)), c) << char(c);
    }
    for (char c : {'\x1f', '\x7f'}) {
        const char text[] = {c, '\0'};
        const iup::KeyPress press = iup::fltk::keyPressOf(c, 0, text);
        EXPECT_EQ(press.key, iup::Key::None) << int(c);
        EXPECT_EQ(iup::keyCode(press), 0) << int(c);
    }
}

}  // namespace
