// SPDX-License-Identifier: MIT
/*
 * key_codes_test.cpp: key presses to key codes, mouse state to status strings.
 */
#include "core/internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using iup::Key;
using iup::KeyPress;

// Makes a press that carries one text byte. The text is an int and is passed on unchanged, so a
// test can also hand over values no printable character has, such as 0xC3 or -61. The flags go in
// the order shift, ctrl, alt: character('o', false, true) is Ctrl+O.
KeyPress character(int text, bool shift = false, bool ctrl = false, bool alt = false) {
    return KeyPress{Key::Character, text, shift, ctrl, alt};
}

// Makes a press of a named key. Its text is 0, so a code can only come from the key and the flags.
KeyPress special(Key key, bool shift = false, bool ctrl = false, bool alt = false) {
    return KeyPress{key, 0, shift, ctrl, alt};
}

// One press and the code it must give; a code of 0 means the press has none. The text in what is
// printed when the row fails.
struct KeyCase {
    const char* what;
    KeyPress press;
    int code;
};

// Rows with a K_ name follow the header if a constant there changes, while rows with a plain
// number, such as 328 for Up, do not. Ctrl+Shift+O expects 15 because o is the 15th letter and
// Shift makes no difference once Ctrl is held.
const KeyCase kKeyCases[] = {
    // Every code the camera reacts to, from the press that produces it.
    {"Ctrl+O", character('o', false, true), K_cO},
    {"Ctrl+P", character('p', false, true), K_cP},
    {"Ctrl+Shift+O", character('o', true, true), 15},
    {"Shift+= gives +", character('+', true), K_plus},
    {"keypad +", character('+'), 43},
    {"-", character('-'), K_minus},
    {"Shift+D", character('D', true), K_D},
    {"Shift+F", character('F', true), K_F},
    {"Shift+O", character('O', true), K_O},
    {"Shift+R", character('R', true), K_R},
    {"Shift+S", character('S', true), K_S},
    {"Shift+T", character('T', true), K_T},
    {"Shift+W", character('W', true), 87},
    {"a", character('a'), K_a},
    {"d", character('d'), K_d},
    {"s", character('s'), K_s},
    {"w", character('w'), 119},
    {"Up", special(Key::Up), 328},
    {"Left", special(Key::Left), 331},
    {"Right", special(Key::Right), 333},
    {"Down", special(Key::Down), 336},
    {"Ctrl+Up", special(Key::Up, false, true), 397},
    {"Ctrl+Down", special(Key::Down, false, true), 401},
    {"Shift+Up", special(Key::Up, true), 457},
    {"Shift+Left", special(Key::Left, true), 459},
    {"Shift+Right", special(Key::Right, true), 460},
    {"Shift+Down", special(Key::Down, true), 462},
    {"Ctrl+Left", special(Key::Left, false, true), K_cLEFT},
    {"Ctrl+Right", special(Key::Right, false, true), K_cRIGHT},
    {"Enter", special(Key::Enter), 13},
    {"Esc", special(Key::Escape), 27},
    {"Tab", special(Key::Tab), 9},
    {"Shift+Tab", special(Key::Tab, true), 9},
    {"Backspace", special(Key::Backspace), 8},
    // The rest of the scheme.
    {"space", character(' '), K_SP},
    {"Ctrl+upper-case letter", character('Z', false, true), K_cZ},
    {"Ctrl with a non-letter", character('+', false, true), K_plus},
    {"Ctrl wins over Shift", special(Key::Up, true, true), K_cUP},
    {"Home", special(Key::Home), K_HOME},
    {"Shift+Delete", special(Key::Delete, true), K_sDEL},
    {"Ctrl+F12", special(Key::F12, false, true), K_cF12},
    // No code.
    {"Alt+a", character('a', false, false, true), 0},
    {"Alt+Up", special(Key::Up, false, false, true), 0},
    {"first byte of a UTF-8 sequence", character(0xC3), 0},
    {"control character as text", character(0x1B), 0},
    {"DEL as text", character(0x7F), 0},
    {"negative text", character(-61), 0},
    {"lone modifier", special(Key::None, true, true), 0},
};

// EXPECT rather than ASSERT lets the remaining rows run after a mismatch, so one run lists all
// wrong codes.
TEST(KeyCodes, TranslateEachPress) {
    for (const KeyCase& c : kKeyCases) {
        EXPECT_EQ(iup::keyCode(c.press), c.code) << c.what;
    }
}

/* Every printable character, alone, with Shift and with Ctrl: itself,
 * except that Ctrl makes a letter of either case its place in the alphabet
 * (Ctrl+A 1 to Ctrl+Z 26). The characters just outside the printable range
 * give nothing, whatever is held. */
TEST(KeyCodes, EveryCharacterWithEachModifier) {
    for (int c = ' '; c <= '~'; ++c) {
        const bool lower = c >= 'a' && c <= 'z', upper = c >= 'A' && c <= 'Z';
        // 'o' and 'O' both give 15 ('o' - 'a' + 1), while '+' or '7' has no place in the alphabet
        // and stays itself.
        const int withCtrl = lower ? c - 'a' + 1 : upper ? c - 'A' + 1 : c;
        EXPECT_EQ(iup::keyCode(character(c)), c) << "'" << char(c) << "'";
        // Shift is expected to leave the text alone: 'a' with Shift stays 'a', because the
        // upper-case letter has to arrive as text already.
        EXPECT_EQ(iup::keyCode(character(c, true)), c) << "Shift+'" << char(c) << "'";
        EXPECT_EQ(iup::keyCode(character(c, false, true)), withCtrl) << "Ctrl+'" << char(c) << "'";
        EXPECT_EQ(iup::keyCode(character(c, true, true)), withCtrl)
            << "Shift+Ctrl+'" << char(c) << "'";
    }
    // These are 0, 31, 127 and 255: the neighbours of the printable range 32 to 126 and the two
    // ends of a byte.
    for (int c : {0, ' ' - 1, '~' + 1, 0xFF}) {
        // Bit 1 of mods stands for Shift and bit 2 for Ctrl, so 0 to 3 covers none, Shift, Ctrl
        // and both.
        for (int mods = 0; mods < 4; ++mods) {
            EXPECT_EQ(iup::keyCode(character(c, mods & 1, mods & 2)), 0)
                << "character " << c << " modifiers " << mods;
        }
    }
    // Ties the header's constant to the formula used above: 'a' - 'a' + 1 is 1.
    EXPECT_EQ(K_cA, 1);
}

/* Enter, Esc, Tab and Backspace give their own code whatever is held; on
 * the other named keys Ctrl wins over Shift. */
TEST(KeyCodes, ModifiersOfEveryNamedKey) {
    for (Key key : {Key::Enter, Key::Escape, Key::Tab, Key::Backspace}) {
        // Only sameness under modifiers is checked here; the values themselves (13, 27, 9 and 8)
        // are fixed by the rows of kKeyCases.
        const int plain = iup::keyCode(special(key));
        for (int mods = 1; mods < 4; ++mods) {
            EXPECT_EQ(iup::keyCode(special(key, mods & 1, mods & 2)), plain)
                << "key " << static_cast<int>(key) << " modifiers " << mods;
        }
    }
    // Steps through the enumerators by number, so it reaches just the keys declared from Up to
    // F12. A key added outside that range is not covered by this loop or by the one in the next
    // test.
    for (int k = static_cast<int>(Key::Up); k <= static_cast<int>(Key::F12); ++k) {
        const Key key = static_cast<Key>(k);
        EXPECT_EQ(iup::keyCode(special(key, true, true)), iup::keyCode(special(key, false, true)))
            << "key " << k;
    }
}

/* Two keys sharing a code would run the wrong command. */
TEST(KeyCodes, NamedKeysAreDistinctAndAboveTheCharacters) {
    // Kept across both loops, so a clash also shows between different keys under different
    // modifiers.
    std::set<int> seen;
    for (int k = static_cast<int>(Key::Up); k <= static_cast<int>(Key::F12); ++k) {
        // 0 is the plain key, 1 Shift and 2 Ctrl. Both together are left out: they give the same
        // code as Ctrl alone and would count as a duplicate.
        for (int mods = 0; mods < 3; ++mods) {
            const int code = iup::keyCode(special(static_cast<Key>(k), mods == 1, mods == 2));
            // Above 255 no code of a named key can equal that of a character byte.
            EXPECT_GT(code, 255) << "key " << k << " modifiers " << mods;
            EXPECT_TRUE(seen.insert(code).second) << "code " << code << " given twice";
        }
    }
}

// The held modifiers and buttons, in the order in which statusString takes them, and the exact
// text expected.
struct StatusCase {
    const char* what;
    bool shift, ctrl, button1, button2, button3, doubleClick;
    const char* status;
};

// Each flag has a fixed column: S at 0, C at 1, then 1, 2 and 3 at 2 to 4, with a blank where
// nothing is held. A double click appends D at 5, so the text has five characters, or six in that
// one case.
const StatusCase kStatusCases[] = {
    {"nothing held", false, false, false, false, false, false, "     "},
    {"Shift", true, false, false, false, false, false, "S    "},
    {"Control", false, true, false, false, false, false, " C   "},
    {"left button", false, false, true, false, false, false, "  1  "},
    {"middle button", false, false, false, true, false, false, "   2 "},
    {"right button", false, false, false, false, true, false, "    3"},
    {"press of a double click", false, false, true, false, false, true, "  1  D"},
    {"release of the right button, which the backend reports as held", false, true, false, false,
     true, false, " C  3"},
    {"everything", true, true, true, true, true, false, "SC123"},
};

TEST(StatusString, PositionsAndLength) {
    for (const StatusCase& c : kStatusCases) {
        // The longest text, "  1  D", needs seven bytes with its terminator.
        char status[8];
        // Filling with 'x' makes a column the function leaves unwritten show up in the comparison,
        // and the end of the string has to be one the function wrote.
        std::fill(status, status + sizeof status, 'x');
        iup::statusString(status, c.shift, c.ctrl, c.button1, c.button2, c.button3, c.doubleClick);
        EXPECT_EQ(std::string(status), c.status) << c.what;
    }
}

}  // namespace
