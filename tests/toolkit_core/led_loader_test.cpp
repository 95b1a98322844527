// SPDX-License-Identifier: MIT
/*
 * led_loader_test.cpp: the LED loader, through IupLoad and IupLoadBuffer.
 *
 * Reads every element and parameter form from every_element.led; checks each
 * type's parameter counts, the line ends, the ASCII case folding, one table
 * of malformed descriptions with the exact message each must give, the
 * limits at their boundaries and the files that are not read; and that a
 * failed load leaves no element and no name behind.
 */
#include "core/registry.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Fixture of the loader tests. Elements and names live in the library and outlast a load, so each
// test has to start from an empty registry for its element counts to hold.
class LedLoader : public ::testing::Test {
protected:
    // Runs also when an ASSERT has ended the test early, so the elements of a failed test do not
    // reach the next one.
    void TearDown() override {
        IupClose();
    }

    // Loads a text and returns the message, or "" when the load gave none. The message is copied
    // into a string at once, so later calls into the library cannot change what a test compares.
    static std::string load(const std::string& text) {
        const char* error = IupLoadBuffer(text.c_str());
        return error ? error : "";
    }
};

// Reads an attribute as a string for comparison. A null answer becomes "(unset)", which keeps a
// missing attribute apart from one set to an empty text.
std::string attr(Ihandle* element, const char* name) {
    const char* value = IupGetAttribute(element, name);
    return value ? value : "(unset)";
}

TEST_F(LedLoader, ReadsEveryElementAndParameterForm) {
    const char* error = IupLoad(VIEWER_SOURCE_DIR "/tests/toolkit_core/every_element.led");
    // The message is streamed only if the assertion fails, which is when error is not null.
    ASSERT_EQ(error, nullptr) << error;

    Ihandle* dialog = IupGetHandle("main");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->type, "dialog");
    EXPECT_EQ(attr(dialog, "TITLE"), "Every element");
    EXPECT_EQ(attr(dialog, "SIZE"), "200x");
    EXPECT_EQ(attr(dialog, "K_ANY"), "onKey");
    // An ASSERT, because the next line indexes the list of children.
    ASSERT_EQ(dialog->children.size(), 1u);

    Ihandle* column = dialog->children[0];
    EXPECT_EQ(column->type, "vbox");
    EXPECT_EQ(column->parent, dialog);
    EXPECT_EQ(attr(column, "MARGIN"), "4x4");
    std::vector<std::string> types;
    for (Ihandle* child : column->children) {
        types.push_back(child->type);
    }
    // Children keep the order of the description. The indices used further down rest on this list:
    // 1 is the frame, 2 the row of dials, 3 the label, 4 the button, 5 and 6 the two toggles.
    EXPECT_EQ(types, (std::vector<std::string>{"glcanvas", "frame", "hbox", "label", "button",
                                               "toggle", "toggle"}));

    // Names are case-insensitive; a name used as a child is that very element.
    Ihandle* view = IupGetHandle("VIEW");
    EXPECT_EQ(view, IupGetHandle("view"));
    EXPECT_EQ(column->children[0], view);
    // The attribute name is given in lower case here and in upper case below; both must find the
    // value.
    EXPECT_EQ(attr(view, "buffer"), "DOUBLE");
    EXPECT_EQ(attr(view, "RESIZE_CB"), "onResize");
    EXPECT_EQ(attr(view, "ACTION"), "onRedraw");

    Ihandle* frame = column->children[1];
    EXPECT_EQ(attr(frame, "TITLE"), "A frame");
    ASSERT_EQ(frame->children.size(), 1u);
    Ihandle* row = frame->children[0];
    ASSERT_EQ(row->children.size(), 3u);
    EXPECT_EQ(row->children[0], IupGetHandle("plain"));
    // A canvas may go without its parameter, and then ACTION stays unset instead of becoming an
    // empty name.
    EXPECT_EQ(attr(IupGetHandle("plain"), "ACTION"), "(unset)");
    EXPECT_EQ(attr(IupGetHandle("painted"), "ACTION"), "onPaint");
    Ihandle* choices = IupGetHandle("choices");
    EXPECT_EQ(choices->type, "list");
    // The items of a list are ordinary attributes whose names are the numbers "1", "2" and so on.
    EXPECT_EQ(attr(choices, "1"), "First item");
    EXPECT_EQ(attr(choices, "2"), "Second item");
    EXPECT_EQ(attr(choices, "DROPDOWN"), "YES");
    EXPECT_EQ(attr(choices, "ACTION"), "onChoose");

    Ihandle* dials = column->children[2];
    ASSERT_EQ(dials->children.size(), 4u);
    EXPECT_EQ(attr(dials->children[0], "ORIENTATION"), "HORIZONTAL");
    EXPECT_EQ(attr(dials->children[1], "ORIENTATION"), "VERTICAL");
    EXPECT_EQ(attr(dials->children[2], "ORIENTATION"), "CIRCULAR");
    EXPECT_EQ(attr(dials->children[2], "UNIT"), "DEGREES");
    EXPECT_EQ(dials->children[3]->type, "fill");

    EXPECT_EQ(attr(column->children[3], "TITLE"), "Two words");
    EXPECT_EQ(attr(column->children[4], "TITLE"), "Press me");
    EXPECT_EQ(attr(column->children[4], "ACTION"), "onPress");
    // The action of a toggle is optional: the first toggle leaves it out, the second names one.
    EXPECT_EQ(attr(column->children[5], "ACTION"), "(unset)");
    EXPECT_EQ(attr(column->children[6], "ACTION"), "onToggle");

    // Only the top-level definitions have names; unnamed elements are live too.
    EXPECT_EQ(iup::liveElementCount(), 17u);
}

// Appends an element and everything below it, parent before children. The recursion is shallow for
// loaded trees, since the loader accepts at most 32 levels.
void collectTree(Ihandle* element, std::vector<Ihandle*>& elements) {
    elements.push_back(element);
    for (Ihandle* child : element->children) {
        collectTree(child, elements);
    }
}

TEST_F(LedLoader, OnlyTheDialGetsAnOrientation) {
    const char* error = IupLoad(VIEWER_SOURCE_DIR "/tests/toolkit_core/every_element.led");
    ASSERT_EQ(error, nullptr) << error;
    std::vector<Ihandle*> elements;
    collectTree(IupGetHandle("main"), elements);
    // Equal counts show that the tree under main holds every live element, so the loop misses
    // none. There are 17: the dialog, its vbox, the seven children of that, the row inside the
    // frame with its three children, and the four dials.
    ASSERT_EQ(elements.size(), iup::liveElementCount());
    for (Ihandle* element : elements) {
        // Comparing two truth values checks both directions: a dial must have an orientation, and
        // any other type must answer null.
        EXPECT_EQ(IupGetAttribute(element, "ORIENTATION") != nullptr, element->type == "dial")
            << element->type;
    }
}

/* How many parameters each type takes, as the language defines it; -1: no
 * upper bound. */
struct ParameterCount {
    const char* type;
    int least;
    int most;
};

// Written out by hand rather than taken from elementKinds(), so that the loader's own table is
// checked against something independent. A type added to the loader needs a row here, or the test
// of the counts stops at it.
const ParameterCount kParameterCounts[] = {
    {"dialog", 1, 1}, {"vbox", 1, -1}, {"hbox", 1, -1},    {"frame", 1, 1},
    {"fill", 0, 0},   {"label", 1, 1}, {"button", 2, 2},   {"toggle", 1, 2},
    {"list", 1, 1},   {"dial", 0, 1},  {"glcanvas", 1, 1}, {"canvas", 0, 1},
};

/* `count` well-formed parameters for the kind, as the text inside its parentheses. */
std::string parameters(const iup::ElementKind& kind, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        // A kind holds two roles: the first is for the first parameter, the second for all later
        // ones. A button thus gets "t", act, and a vbox repeats its second role for each further
        // child.
        switch (kind.roles[i == 0 ? 0 : 1]) {
            case iup::ParamRole::Child:
                // A nested fill() takes no parameters and needs no earlier definition, so it
                // serves as a child anywhere.
                text += "fill()";
                break;
            case iup::ParamRole::Title:
                text += "\"t\"";
                break;
            case iup::ParamRole::Action:
                text += "act";
                break;
            case iup::ParamRole::Orientation:
                text += "\"VERTICAL\"";
                break;
        }
        // The separator goes between parameters only; a comma after the last one would be an error
        // of its own.
        text += i + 1 < count ? ", " : "";
    }
    return text;
}

TEST_F(LedLoader, EveryElementTakesItsNumberOfParameters) {
    for (const iup::ElementKind& kind : iup::elementKinds()) {
        SCOPED_TRACE(kind.name);
        const ParameterCount* count = nullptr;
        for (const ParameterCount& known : kParameterCounts) {
            // The std::string on one side makes this a comparison of the characters, not of two
            // pointers.
            count = known.type == std::string(kind.name) ? &known : count;
        }
        ASSERT_NE(count, nullptr) << "no parameter count for this type";
        const std::string opening = std::string("a = ") + kind.name + "(";
        // Columns count from 1, so the character that follows a text stands at its length plus 1.
        // After "a = label(", ten characters, the closing parenthesis is at column 11.
        const auto column = [](const std::string& text) {
            return std::to_string(text.size() + 1);
        };

        // One parameter short: the error lies at the closing parenthesis. For button the text
        // before it is a = button("t", 14 characters, which gives column 15. A kind that needs no
        // parameter has no such case.
        if (count->least > 0) {
            const std::string before = opening + parameters(kind, count->least - 1);
            EXPECT_EQ(load(before + ")"), "buffer:1:" + column(before) + ": missing parameter: " +
                                              kind.name + " takes " + kind.takes);
        }
        // A kind without an upper bound is tried with three more than its least, so vbox is loaded
        // with one child and with four.
        const int most = count->most < 0 ? count->least + 3 : count->most;
        for (int n : {count->least, most}) {
            EXPECT_EQ(load(opening + parameters(kind, n) + ")"), "") << n << " parameters";
            // Clears the loaded elements, so the count of 0 at the end of the round speaks for the
            // failed loads alone.
            IupClose();
        }
        if (count->most >= 0) {
            const std::string all = opening + parameters(kind, count->most + 1);
            const std::string before = opening + parameters(kind, count->most);
            // The error lies at the start of the surplus parameter, so the separator counts as
            // text before it, if there is one. For dial that is 9 characters of opening, 10 of
            // "VERTICAL" in quotes and 2 of separator, hence column 22; for fill it is column 10.
            const std::string extra = before + (count->most > 0 ? ", " : "");
            EXPECT_EQ(load(all + ")"), "buffer:1:" + column(extra) + ": too many parameters: " +
                                           kind.name + " takes " + kind.takes);
        }
        EXPECT_EQ(iup::liveElementCount(), 0u);
    }
}

TEST_F(LedLoader, LoadsTheViewersDialog) {
    const char* error = IupLoad(VIEWER_SOURCE_DIR "/data/quib6.led");
    ASSERT_EQ(error, nullptr) << error;
    // These names must be defined in the dialog description under data; renaming one there makes
    // this test fail.
    for (const char* name :
         {"main", "datascreen", "vismodellist", "viscontrollist", "vistypelist"}) {
        EXPECT_NE(IupGetHandle(name), nullptr) << name;
    }
}

TEST_F(LedLoader, StringsKeepBlanksCaseAndEscapes) {
    ASSERT_EQ(load("l = label[TIP=\"  Mixed Case  \", MARK=a#b](\"say \\\"hi\\\"\\\\ \\n\\q\")"),
              "");
    Ihandle* label = IupGetHandle("l");
    EXPECT_EQ(attr(label, "TIP"), "  Mixed Case  ");
    EXPECT_EQ(attr(label, "MARK"), "a#b");  // '#' inside a word starts no comment
    EXPECT_EQ(attr(label, "TITLE"), "say \"hi\"\\ \n\\q");
}

TEST_F(LedLoader, ParametersWinOverBracketsAndDialDefaultsToBrackets) {
    // The button has each value twice, and the one in parentheses must win. The dial has no
    // parameter, so the default orientation must not overwrite the one in its brackets.
    ASSERT_EQ(load("b = button[TITLE=old, ACTION=oldAction](\"new\", newAction)\n"
                   "d = dial[ORIENTATION=VERTICAL]()"),
              "");
    EXPECT_EQ(attr(IupGetHandle("b"), "TITLE"), "new");
    EXPECT_EQ(attr(IupGetHandle("b"), "ACTION"), "newAction");
    EXPECT_EQ(attr(IupGetHandle("d"), "ORIENTATION"), "VERTICAL");
}

TEST_F(LedLoader, ALeadingByteOrderMarkIsSkippedAndEveryLineEndEndsALine) {
    const struct {
        const char* text;
        const char* result;  // "" when it loads, with "b" defined
    } cases[] = {
        {"\xef\xbb\xbf"
         "b = fill()",
         ""},
        {"\xef\xbb\xbf"
         "b = window()",
         "buffer:1:5: unknown element type 'window'"},
        {"# comment\ra = fill()\rb = vbox(a)", ""},
        {"# comment\r\na = fill()\r\nb = vbox(a)\r\n", ""},
        {"# comment\na = fill() # comment\rb = vbox(a)", ""},
        {"# c\ra = fill()\rb = window()", "buffer:3:5: unknown element type 'window'"},
        {"# c\r\na = fill()\r\nb = window()", "buffer:3:5: unknown element type 'window'"},
        {"\r\r\n\n\rb = window()", "buffer:5:5: unknown element type 'window'"},
        {"b = label(\"one\rtwo\")", "buffer:1:11: unterminated string"},
        {"b = label(\"one\r\ntwo\")", "buffer:1:11: unterminated string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(load(c.text), c.result);
        // b must exist exactly when no message is expected.
        EXPECT_EQ(IupGetHandle("b") != nullptr, *c.result == '\0');
        // Without this, the b of one case would still be found after the failed load of the next.
        IupClose();
    }
    // The mark alone is an empty text; its first two bytes are no mark.
    EXPECT_EQ(load("\xef\xbb\xbf"), "");
    // Two bytes of the mark are read as a word, and columns count bytes, so the text ends at
    // column 3.
    EXPECT_EQ(load("\xef\xbb"), "buffer:1:3: expected '=' after '\xef\xbb', found end of file");
    // A CR that ends the text ends its line, whatever lies past the text.
    const char crThenMore[] = "a = \r\n";
    // The length 5 covers "a = " and the CR but not the LF after it. The loader has to keep to the
    // length it is given, even when it looks ahead for the second half of a CRLF.
    const char* error = iup::loadDescription(crThenMore, 5, "buffer");
    EXPECT_STREQ(error ? error : "(loaded)",
                 "buffer:2:1: expected an element type, found end of file");
}

/* Whatever the C locale, only the 26 ASCII letters change case, each into
 * its ASCII partner: 'i' and 'I' too. */
void expectAsciiCaseFolding() {
    // Starts at 1 because sameText takes C strings, in which a zero byte would be the end. Bytes
    // from 128 up belong to no ASCII letter and must come back unchanged.
    for (int byte = 1; byte < 256; ++byte) {
        const std::string c(1, static_cast<char>(byte));
        const bool upper = byte >= 'A' && byte <= 'Z';
        const bool lower = byte >= 'a' && byte <= 'z';
        // For 'i' this is 105 - 97 + 65 = 73, which is 'I'.
        const std::string up(1, static_cast<char>(lower ? byte - 'a' + 'A' : byte));
        const std::string down(1, static_cast<char>(upper ? byte - 'A' + 'a' : byte));
        // ASSERT stops at the first wrong byte, as a broken folding would otherwise report a long
        // run of them. It leaves only this function, not the test that called it.
        ASSERT_EQ(iup::upperCase(c), up) << "byte " << byte;
        ASSERT_EQ(iup::lowerCase(c), down) << "byte " << byte;
        ASSERT_TRUE(iup::sameText(up.c_str(), down.c_str())) << "byte " << byte;
    }
    EXPECT_EQ(iup::upperCase("title"), "TITLE");
    EXPECT_EQ(iup::lowerCase("DIALOG"), "dialog");
    EXPECT_TRUE(iup::sameText("Title", "TITLE"));
    EXPECT_FALSE(iup::sameText("\xc4\xb1", "I"));  // dotless i is no 'I'
}

TEST_F(LedLoader, CaseFoldingIsAscii) {
    expectAsciiCaseFolding();
}

/* An application may set the user's locale. Under Turkish rules the C
 * library folds 'i' to a dotted capital and 'I' to a dotless small letter,
 * which must change nothing in the loader. */
TEST_F(LedLoader, CaseFoldingIgnoresATurkishLocale) {
    const char* turkish = nullptr;
    // Systems spell the same locale differently. setlocale returns null and changes nothing for a
    // name it does not know, so the loop ends at the first one installed.
    for (const char* name : {"tr_TR.UTF-8", "tr_TR.utf8", "tr_TR.ISO-8859-9", "tr_TR"}) {
        if (std::setlocale(LC_ALL, name)) {
            turkish = name;
            break;
        }
    }
    if (!turkish) {
        GTEST_SKIP() << "no Turkish locale on this machine (see locale -a); "
                        "'localedef -i tr_TR -f UTF-8 tr_TR.UTF-8' makes one";
    }
    // GTEST_SKIP and ASSERT return from the test at once, so the locale is put back by a
    // destructor, which runs on each of these exits. The skip above needs no guard, since no
    // locale was set by then.
    struct RestoreLocale {
        ~RestoreLocale() {
            std::setlocale(LC_ALL, "C");
        }
    } restore;
    // If the C library folds these two letters as ASCII does, a loader that used toupper and
    // tolower would pass as well.
    if (std::toupper('i') == 'I' && std::tolower('I') == 'i') {
        GTEST_SKIP() << turkish << " folds 'i' as ASCII does here: it would prove nothing";
    }

    expectAsciiCaseFolding();
    ASSERT_EQ(load("Main = DIALOG[title=\"Kept\", Icon=I](VBOX(FILL(), label[tip=t](\"i\")))"), "");
    Ihandle* dialog = IupGetHandle("MAIN");
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(IupGetClassName(dialog), "dialog");
    EXPECT_EQ(attr(dialog, "TITLE"), "Kept");
    EXPECT_EQ(attr(dialog, "title"), "Kept");
    EXPECT_EQ(attr(dialog, "icon"), "I");
    EXPECT_EQ(attr(dialog->children[0]->children[1], "TIP"), "t");
}

TEST_F(LedLoader, EmptyAndCommentOnlyDescriptionsDefineNothing) {
    EXPECT_EQ(load(""), "");
    // A comment that ends with the text instead of a line end is complete.
    EXPECT_EQ(load("  # nothing here\n\t# nor here"), "");
    EXPECT_EQ(iup::liveElementCount(), 0u);
}

// A text that must be refused and the whole message it must give, position included.
struct BadDescription {
    const char* text;
    const char* message;
};

// Positions are line and column, both from 1, and point at the token that does not fit. Where the
// text ends too soon they point just past it: "a = fill" has 8 characters, so the end is at column
// 9, and after a final line feed it is column 1 of the next line. An unterminated string is
// reported at its opening quote, but a forbidden character inside a string at the character
// itself.
const BadDescription kBadDescriptions[] = {
    // Structure of a definition.
    {"= fill()", "buffer:1:1: expected a name to define, found '='"},
    {"\"a\" = fill()", "buffer:1:1: expected a name to define, found a string"},
    {"a fill()", "buffer:1:3: expected '=' after 'a', found 'fill'"},
    {"a = ", "buffer:1:5: expected an element type, found end of file"},
    {"a = (fill())", "buffer:1:5: expected an element type, found '('"},
    {"a = window()", "buffer:1:5: unknown element type 'window'"},
    {"a = fill", "buffer:1:9: expected '[' or '(' after fill, found end of file"},
    {"a = fill[X=1]", "buffer:1:14: expected '(' after fill, found end of file"},
    // Attributes.
    {"a = fill[]()", "buffer:1:10: expected an attribute name, found ']'"},
    {"a = fill[X 1]()", "buffer:1:12: expected '=' after attribute X, found '1'"},
    {"a = fill[x=]()", "buffer:1:12: expected the value of attribute X, found ']'"},
    {"a = fill[X=1 Y=2]()", "buffer:1:14: expected ',' or ']' after attribute X, found 'Y'"},
    {"a = fill[X=1,", "buffer:1:14: expected an attribute name, found end of file"},
    // Parameters and their separators; end of file inside an element.
    {"a = vbox(fill() fill())",
     "buffer:1:17: expected ',' or ')' after a parameter of vbox, found 'fill'"},
    {"a = vbox(fill(),)", "buffer:1:17: expected a parameter of vbox, found ')'"},
    {"a = vbox(fill(),\n", "buffer:2:1: expected a parameter of vbox, found end of file"},
    {"a = vbox(fill()",
     "buffer:1:16: expected ',' or ')' after a parameter of vbox, found end of file"},
    {"a = vbox(\n  fill(\n", "buffer:3:1: expected a parameter of fill, found end of file"},
    // Parameter counts.
    {"a = dialog(fill(), fill())", "buffer:1:20: too many parameters: dialog takes one child"},
    {"a = dialog()", "buffer:1:12: missing parameter: dialog takes one child"},
    {"a = vbox()", "buffer:1:10: missing parameter: vbox takes one or more children"},
    {"a = fill(x)", "buffer:1:10: too many parameters: fill takes no parameters"},
    {"a = label()", "buffer:1:11: missing parameter: label takes a title string"},
    {"a = button(\"t\")",
     "buffer:1:15: missing parameter: button takes a title string and an action name"},
    {"a = toggle(\"t\", b, c)",
     "buffer:1:20: too many parameters: toggle takes a title string and an optional action name"},
    {"a = list()", "buffer:1:10: missing parameter: list takes an action name"},
    {"a = glcanvas(r, s)", "buffer:1:17: too many parameters: glcanvas takes an action name"},
    {"a = canvas(r, s)", "buffer:1:15: too many parameters: canvas takes an optional action name"},
    {"a = dial(\"VERTICAL\", x)",
     "buffer:1:22: too many parameters: dial takes an optional orientation string"},
    // Parameter kinds.
    {"a = frame(\"text\")", "buffer:1:11: expected a child of frame, found a string"},
    {"a = label(title)", "buffer:1:11: expected the title string of label, found 'title'"},
    {"a = button(fill(), act)",
     "buffer:1:12: expected the title string of button, found an element"},
    {"a = list(fill())", "buffer:1:10: expected the action name of list, found an element"},
    {"a = dial(\"diagonal\")",
     "buffer:1:10: expected the orientation of dial "
     "(\"HORIZONTAL\", \"VERTICAL\" or \"CIRCULAR\"), found a string"},
    // Names.
    {"a = vbox(b)\nb = fill()", "buffer:1:10: 'b' is not defined earlier in the file"},
    {"a = vbox(a)", "buffer:1:10: 'a' is not defined earlier in the file"},
    {"a = fill()\nA = fill()", "buffer:2:1: 'A' is already defined at line 1"},
    {"f = fill()\na = vbox(f)\nb = vbox(f)", "buffer:3:10: 'f' already has a parent"},
    {"f = fill()\na = vbox(f, f)", "buffer:2:13: 'f' already has a parent"},
    {"d = dialog(fill())\nb = vbox(d)", "buffer:2:10: a dialog cannot be a child of vbox"},
    {"b = vbox(dialog(fill()))", "buffer:1:10: a dialog cannot be a child of vbox"},
    // Characters and strings.
    {"a = label(\"open)", "buffer:1:11: unterminated string"},
    {"a = label(\"open\\", "buffer:1:11: unterminated string"},
    {"a = label(\"two\nlines\")", "buffer:1:11: unterminated string"},
    {"a = label(\"bell\a\")", "buffer:1:16: unexpected character 0x07 in a string"},
    {"a = fill()\x01", "buffer:1:11: unexpected character 0x01"},
    {"a\x7f = fill()", "buffer:1:2: unexpected character 0x7f"},
    // A lexical error is reported where it lies, after the errors before it.
    {"a = window(\"open", "buffer:1:5: unknown element type 'window'"},
};

TEST_F(LedLoader, MalformedDescriptionsGiveOneLineWithThePosition) {
    for (const BadDescription& bad : kBadDescriptions) {
        SCOPED_TRACE(bad.text);
        EXPECT_EQ(load(bad.text), bad.message);
        // A refused load must undo what it had already built, such as the inner fill() of a dialog
        // or the b defined before an error.
        EXPECT_EQ(iup::liveElementCount(), 0u);
        // Holds even where a was complete before the error, as in the text that defines a and then
        // A.
        EXPECT_EQ(IupGetHandle("a"), nullptr);
    }
}

TEST_F(LedLoader, FailedLoadLeavesNoElementAndNoName) {
    ASSERT_EQ(load("kept = label(\"from before\")"), "");
    Ihandle* kept = IupGetHandle("kept");
    const std::string text =
        "canvas = glcanvas(draw)\n"
        "kept = label(\"would replace\")\n"
        "side = vbox(canvas, hbox(button(\"b\", act), dial()))\n"
        "main = dialog(hbox(side, fill(), label(\"x\"), oops))\n";
    EXPECT_EQ(load(text), "buffer:4:46: 'oops' is not defined earlier in the file");
    EXPECT_EQ(iup::liveElementCount(), 1u);
    // The same pointer as before: the second definition of kept must not have taken the name over,
    // not even for a while with a new element left behind.
    EXPECT_EQ(IupGetHandle("kept"), kept);
    EXPECT_EQ(attr(kept, "TITLE"), "from before");
    for (const char* name : {"canvas", "side", "main"}) {
        EXPECT_EQ(IupGetHandle(name), nullptr) << name;
    }
}

TEST_F(LedLoader, ASecondLoadMovesARedefinedName) {
    ASSERT_EQ(load("shared = label(\"first\")"), "");
    Ihandle* first = IupGetHandle("shared");
    // Within one text a repeated name is an error, whatever its case; across two loads the later
    // definition takes the name.
    ASSERT_EQ(load("SHARED = label(\"second\")"), "");
    Ihandle* second = IupGetHandle("shared");
    EXPECT_NE(second, first);
    EXPECT_EQ(attr(second, "TITLE"), "second");
    EXPECT_EQ(iup::liveElementCount(), 2u);  // the first element lives on, unnamed
}

TEST_F(LedLoader, ZeroBytesInsideTheTextAreRefused) {
    const char text[] = "a = label(\"x\0y\")";
    // Calls the loader directly with a length, because a C string would end at the zero. The - 1
    // leaves out the literal's own terminator. The opening quote is at column 11 and x at 12, so
    // the zero is at 13.
    const char* error = iup::loadDescription(text, sizeof text - 1, "nul.led");
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error, "nul.led:1:13: unexpected character 0x00 in a string");
}

// Builds one definition that is exactly levels deep: levels - 1 boxes around a fill. nested(3) is
// a = vbox(vbox(fill())). The argument must be at least 1, as levels - 1 becomes the length of the
// run of closing parentheses.
std::string nested(int levels) {
    std::string text = "a = ";
    for (int i = 1; i < levels; ++i) {
        text += "vbox(";
    }
    text += "fill()";
    text += std::string(static_cast<std::size_t>(levels - 1), ')');
    return text;
}

// Builds count separate definitions, one element per line, so the number of the line is also the
// number of the element.
std::string definitions(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "e" + std::to_string(i) + " = fill()\n";
    }
    return text;
}

/* n0 = fill(), n1 = vbox(n0), ... up to n<last>: a tree of last + 1 levels. */
std::string namedChain(int last) {
    std::string text = "n0 = fill()\n";
    // Each box refers to the name one line above, so no line nests anything in its own text; the
    // depth arises through the names alone.
    for (int i = 1; i <= last; ++i) {
        text += "n" + std::to_string(i) + " = vbox(n" + std::to_string(i - 1) + ")\n";
    }
    return text;
}

TEST_F(LedLoader, LimitsAreEnforcedAtTheirBoundary) {
    EXPECT_EQ(load(nested(32)), "");
    IupClose();
    // The innermost fill is the 33rd level. Before it stand "a = " and 32 times "vbox(", which is
    // 4 + 160 characters, so it is at column 165.
    EXPECT_EQ(load(nested(33)), "buffer:1:165: elements nested deeper than 32 levels");

    // The depth is that of the whole tree: children referred to by name bring
    // the levels below them along, inside nested elements too.
    EXPECT_EQ(load(namedChain(31)), "");
    IupClose();
    const char* tooDeep = "buffer:33:12: elements nested deeper than 32 levels through 'n31'";
    EXPECT_EQ(load(namedChain(32)), tooDeep);
    // The load ends at the first definition that is too deep, so a far longer chain gives the same
    // message.
    EXPECT_EQ(load(namedChain(9000)), tooDeep);
    EXPECT_EQ(load(namedChain(29) + "top = vbox(vbox(n29))"), "");
    IupClose();
    EXPECT_EQ(load(namedChain(30) + "top = vbox(vbox(n30))"),
              "buffer:32:17: elements nested deeper than 32 levels through 'n30'");
    EXPECT_EQ(iup::liveElementCount(), 0u);

    EXPECT_EQ(load("a = fill[W=" + std::string(4096, 'w') + "]()"), "");
    IupClose();
    // One byte over the limit. The error lies at the start of the word, after the 11 characters "a
    // = fill[W=", and not at the byte that is too many.
    EXPECT_EQ(load("a = fill[W=" + std::string(4097, 'w') + "]()"),
              "buffer:1:12: word longer than 4096 bytes");
    EXPECT_EQ(load("a = label(\"" + std::string(4097, 's') + "\")"),
              "buffer:1:11: string longer than 4096 bytes");

    EXPECT_EQ(load(definitions(10000)), "");
    EXPECT_EQ(iup::liveElementCount(), 10000u);
    IupClose();
    EXPECT_EQ(load(definitions(10001)), "buffer:10001:10: more than 10000 elements");
    EXPECT_EQ(iup::liveElementCount(), 0u);

    // Two bytes over the limit, because of the "# " in front. The text is only a comment and
    // otherwise valid, and the message carries no position, as it concerns the text as a whole.
    std::string huge = "# " + std::string(1 << 20, 'x');
    EXPECT_EQ(load(huge), "buffer: larger than the limit of 1048576 bytes");

    /* Letters that differ, so that a cut one character off shows. */
    std::string word;
    // The letters run from a to z and start again. The 40th is n and the 41st o, so a message cut
    // one character early or late differs from the expected one.
    for (int i = 0; i < 50; ++i) {
        word += static_cast<char>('a' + i % 26);
    }
    EXPECT_EQ(load("a = " + word + "()"),
              "buffer:1:5: unknown element type '" + word.substr(0, 40) + "...'");
}

TEST_F(LedLoader, FilesThatCannotBeReadGiveTheSystemsReason) {
    const std::string missing = "/nonexistent-dir/quib6.led";
    // The name is absolute, so the message has no folder at its end. The reason is compared with
    // strerror, not with a fixed text.
    EXPECT_EQ(std::string(IupLoad(missing.c_str())), missing + ": " + std::strerror(ENOENT));
    // A null name or description gives a message instead of being read.
    EXPECT_STREQ(IupLoad(nullptr), "no file name given");
    /* a regular file whose reading fails: the start of this process's
     * memory is not mapped */
    const std::string unreadable = "/proc/self/mem";
    EXPECT_EQ(std::string(IupLoad(unreadable.c_str())), unreadable + ": " + std::strerror(EIO));
    EXPECT_STREQ(IupLoadBuffer(nullptr), "buffer: no description given");
}

/* A directory of its own for the files a test makes; removed with them. */
class TemporaryDirectory {
public:
    // mkdtemp writes the final name into pattern, which therefore has to be an array and not a
    // pointer to a literal. If it fails the path is empty, and the tests check that before they
    // use the directory.
    TemporaryDirectory() {
        char pattern[] = "/tmp/led_loader_test_XXXXXX";
        path_ = mkdtemp(pattern) ? pattern : "";
    }
    // unlink does not remove a directory, so an entry it refuses is tried with rmdir. The
    // directory itself goes last, since rmdir needs it empty.
    ~TemporaryDirectory() {
        for (const std::string& entry : made_) {
            if (unlink(entry.c_str()) != 0) {
                rmdir(entry.c_str());
            }
        }
        rmdir(path_.c_str());
    }
    /* The path of an entry in the directory, removed with it. */
    std::string entry(const char* name) {
        // The name is noted before anything exists under it, so the entry is cleaned up even if
        // the test stops right after creating it. An entry never created only makes the two calls
        // fail.
        made_.push_back(path_ + "/" + name);
        return made_.back();
    }
    const std::string& path() const {
        return path_;
    }

private:
    std::string path_;
    std::vector<std::string> made_;
};

// Leaves a socket file at the path: bind creates it, and it stays there after the descriptor is
// closed. That is enough for a test that needs a file of this kind, with nobody listening.
bool makeSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a short fixed array; snprintf cuts a path that is too long and still terminates
    // it.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    const bool bound =
        fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

/* How many descriptors the process holds open. */
int openDescriptors() {
    // The listing also counts ".", ".." and the descriptor opendir itself uses. The number is
    // therefore too high by a constant, and only a comparison of two calls means something.
    DIR* fds = opendir("/proc/self/fd");
    if (!fds) {
        return -1;
    }
    int count = 0;
    while (readdir(fds)) {
        ++count;
    }
    closedir(fds);
    return count;
}

/* Nothing but regular files is read, nothing is waited for, and a file
 * refused leaves no descriptor open behind it. */
TEST_F(LedLoader, OnlyRegularFilesAreReadAndNothingElseIsWaitedFor) {
    TemporaryDirectory dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string fifo = dir.entry("fifo.led");
    const std::string socketPath = dir.entry("socket.led");
    const std::string toNull = dir.entry("null.led");
    const std::string regular = dir.entry("regular.led");
    const std::string toRegular = dir.entry("link.led");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(makeSocket(socketPath));
    // A link to a device: the kind of file must be judged by what the link leads to. The link to a
    // regular file further down is the counterpart that has to load.
    ASSERT_EQ(symlink("/dev/null", toNull.c_str()), 0);
    std::FILE* file = std::fopen(regular.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("main = dialog(fill())\n", file);
    // Closing writes the buffered text out, so the loader finds the whole description.
    std::fclose(file);
    ASSERT_EQ(symlink(regular.c_str(), toRegular.c_str()), 0);

    // A FIFO without a writer would block a plain open for ever: a hang ends
    // the test with SIGALRM instead of holding up the run.
    alarm(10);
    for (const std::string& path :
         {fifo, socketPath, std::string("/dev/null"), toNull, dir.path(), std::string("/")}) {
        SCOPED_TRACE(path);
        // Counted anew for each path, so a descriptor left open is reported for the path that
        // caused it.
        const int descriptors = openDescriptors();
        const char* error = IupLoad(path.c_str());
        EXPECT_EQ(std::string(error ? error : "(loaded)"), path + ": not a regular file");
        EXPECT_EQ(openDescriptors(), descriptors);
    }
    EXPECT_EQ(iup::liveElementCount(), 0u);

    // A link to a regular file is read like the file, to its end, whatever
    // errno the caller left behind.
    errno = EINTR;
    const int descriptors = openDescriptors();
    EXPECT_EQ(IupLoad(toRegular.c_str()), nullptr);
    EXPECT_EQ(openDescriptors(), descriptors);
    // Cancels the alarm, which belongs to the process and would otherwise end a later test.
    alarm(0);
    EXPECT_NE(IupGetHandle("main"), nullptr);
}

/* A relative name that cannot be read says which folder it was looked for
 * in; an absolute one names its folder already. */
TEST_F(LedLoader, RefusedRelativeNamesGiveTheFolderTheyWereLookedIn) {
    TemporaryDirectory dir;
    ASSERT_FALSE(dir.path().empty());
    // Made through entry(), so the destructor removes it with its rmdir fallback.
    ASSERT_EQ(mkdir(dir.entry("folder.led").c_str(), 0700), 0);
    // Given a null buffer, getcwd allocates one of the size needed, which the test frees.
    char* before = getcwd(nullptr, 0);
    ASSERT_NE(before, nullptr);
    // The working directory is shared by the whole process, so it is noted above and put back
    // before the test ends.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    // Asked from the system instead of taken from dir.path(), since getcwd gives the path with
    // links resolved and the two can differ.
    char* here = getcwd(nullptr, 0);
    const std::string folder = here ? here : "?";
    std::free(here);

    struct Case {
        std::string name, expected;
    };
    const Case cases[] = {
        {"missing.led", "missing.led: No such file or directory (looked in " + folder + ")"},
        {"folder.led", "folder.led: not a regular file (looked in " + folder + ")"},
        {folder + "/missing.led", folder + "/missing.led: No such file or directory"},
    };
    for (const Case& c : cases) {
        const char* error = IupLoad(c.name.c_str());
        EXPECT_EQ(std::string(error ? error : "(loaded)"), c.expected);
    }

    // A folder whose name is longer than a first guess at its length.
    std::vector<std::string> deeper;
    std::string deep = folder;
    // Each round adds 61 bytes, a slash and 60 equal letters, with the next letter of the alphabet
    // for each level. From a folder name of 27 bytes it takes 16 rounds to reach 1003. A single
    // name of that length would exceed what file systems commonly allow.
    while (deep.size() < 1000) {
        deep += "/" + std::string(60, char('a' + deeper.size()));
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
        // Noted only after mkdir succeeded, so the list holds just folders that exist.
        deeper.push_back(deep);
    }
    ASSERT_EQ(chdir(deep.c_str()), 0);
    const char* error = IupLoad("missing.led");
    EXPECT_EQ(std::string(error ? error : "(loaded)"),
              "missing.led: No such file or directory (looked in " + deep + ")");

    // Back to the old folder before the new ones are removed, so the process does not stay in a
    // deleted directory.
    EXPECT_EQ(chdir(before), 0);
    std::free(before);
    // Deepest first, as rmdir removes only empty directories; the outer one is left to the
    // destructor of dir.
    for (auto made = deeper.rbegin(); made != deeper.rend(); ++made) {
        rmdir(made->c_str());
    }
}

/* Each blank character separates the parts of a definition as a space does. */
TEST_F(LedLoader, EveryBlankCharacterSeparatesTokens) {
    for (const std::string blank : {" ", "\t", "\f", "\v"}) {
        // The characters are invisible in a message, so the trace gives their numbers.
        SCOPED_TRACE(testing::Message() << "character " << int(blank[0]));
        // The same blank also stands between the two definitions: no line end is needed there. The
        // box around a then shows that the first definition was read in full.
        EXPECT_EQ(load("a" + blank + "=" + blank + "fill()" + blank + "b" + blank + "=" + blank +
                       "vbox(" + blank + "a" + blank + ")"),
                  "");
        EXPECT_NE(IupGetHandle("b"), nullptr);
        IupClose();
    }
}

TEST_F(LedLoader, FileErrorsNameTheFileAndOversizedFilesAreRefused) {
    char path[] = "/tmp/led_loader_test_XXXXXX";
    // mkstemp puts the final name into path and returns the file already open. fdopen takes that
    // descriptor over, so fclose closes both.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::FILE* file = fdopen(fd, "wb");
    const std::string broken = "# broken\nmain = dialog(vbox(fill(), ))\n";
    std::fwrite(broken.data(), 1, broken.size(), file);
    std::fclose(file);
    EXPECT_EQ(std::string(IupLoad(path)),
              std::string(path) + ":2:28: expected a parameter of vbox, found ')'");

    // Opening with "wb" empties the file, so nothing of the first description remains.
    file = std::fopen(path, "wb");
    // One byte over the limit. The whole file is a single valid comment, so its size is the only
    // ground for refusing it.
    const std::string oversized((1 << 20) + 1, '#');
    std::fwrite(oversized.data(), 1, oversized.size(), file);
    std::fclose(file);
    EXPECT_EQ(std::string(IupLoad(path)),
              std::string(path) + ": larger than the limit of 1048576 bytes");
    std::remove(path);
}

}  // namespace
