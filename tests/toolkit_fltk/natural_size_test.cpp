// SPDX-License-Identifier: MIT
/*
 * natural_size_test.cpp: the natural size of every kind of element, worked
 * out here from the font's metrics and the paddings the layout gives each
 * kind at 96 dpi, on a display of 96 dpi and on one of 192. The layer reads
 * the display's Xft.dpi once, when it opens, so the denser display is tried
 * in a process of its own: this program again, on the test below alone,
 * with NATURAL_SIZE_DPI set.
 */
#include "widget_tests.h"

#include <FL/fl_draw.H>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace widgets;

/* Titles: short, long and none; list items of different lengths, one
 * longer than the others, items all shorter than the narrowest list, and no
 * items; boxes of two fixed labels with margins and a gap; frames with a
 * title wider than their child and without one. */
constexpr const char* everyKind = R"(
    shortlabel = label("Go")
    longlabel = label("Framing and turning")
    bare = label("")
    shortbutton = button("Go", onNothing)
    longbutton = button("Framing and turning", onNothing)
    barebutton = button("", onNothing)
    shorttoggle = toggle("Go")
    longtoggle = toggle("Framing and turning", onNothing)
    baretoggle = toggle("")
    mixed = list[1="a", 2="perspective and more", 3="cc"](onNothing)
    narrow = list[1="x", 2="y"](onNothing)
    single = list[1="orthographic"](onNothing)
    dropmixed = list[DROPDOWN=YES, 1="walk", 2="perspective and more", 3="o"](onNothing)
    dropnarrow = list[DROPDOWN=YES, 1="x"](onNothing)
    empty = list(onNothing)
    dropempty = list[DROPDOWN=YES](onNothing)
    wheelh = dial("HORIZONTAL")
    wheelv = dial("VERTICAL")
    knob = dial("CIRCULAR")
    drawing = glcanvas(onNothing)
    space = fill()
    flat = label[RASTERSIZE=30x0]("Go")
    va = label[RASTERSIZE=30x20]("a")
    vb = label[RASTERSIZE=50x10]("b")
    ha = label[RASTERSIZE=30x20]("a")
    hb = label[RASTERSIZE=50x10]("b")
    column = vbox[MARGIN=3x5, GAP=7](va, vb)
    row = hbox[MARGIN=3x5, GAP=7](ha, hb)
    titledchild = label[RASTERSIZE=20x12]("t")
    titled = frame[TITLE="A title wider than its child"](titledchild)
    untitledchild = label[RASTERSIZE=90x40]("u")
    untitled = frame[MARGIN=9x9](untitledchild)
    sizes = dialog[TITLE="Sizes"](hbox(
        vbox(shortlabel, longlabel, bare, shortbutton, longbutton, barebutton),
        vbox(shorttoggle, longtoggle, baretoggle, wheelh, wheelv, knob),
        vbox(mixed, narrow, single, dropmixed, dropnarrow, empty, dropempty),
        vbox(drawing, space, flat, column, row, titled, untitled)))
)";

int onNothing(Ihandle*) {
    return IUP_DEFAULT;
}

struct Size {
    int width, height;
};

bool operator==(const Size& a, const Size& b) {
    return a.width == b.width && a.height == b.height;
}

std::ostream& operator<<(std::ostream& out, const Size& s) {
    return out << s.width << "x" << s.height;
}

Size naturalSizeOf(const char* name) {
    const iup::fltk::NativeElement* native = iup::fltk::nativeOf(IupGetHandle(name));
    return {native->naturalWidth, native->naturalHeight};
}

/* The display's metrics, read here and not from the layer. */
struct Metrics {
    double scale; /* dpi / 96 */

    int px(int pixelsAt96) const {
        return static_cast<int>(std::lround(pixelsAt96 * scale));
    }
    static int textWidth(const char* text) {
        fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
        int w = 0, h = 0;
        fl_measure(text, w, h, 0);
        return w;
    }
    static int lineHeight() {
        fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
        return fl_height();
    }
    /* The mean width of the 52 letters, rounded. */
    static int characterWidth() {
        fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
        return static_cast<int>(
            std::lround(fl_width("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") / 52));
    }
};

int dpiOfThisRun() {
    const char* dpi = std::getenv("NATURAL_SIZE_DPI");
    return dpi ? std::atoi(dpi) : 96;
}

/* A label pads its text by 4 pixels each way; a button by two characters
 * and 8 across and 10 down; a toggle by 28 across (its box) and 6 down. A
 * plain list is its widest item (at least four characters) plus the 6
 * pixels it draws beside an item's text, its border and a scroll bar across,
 * and as tall as its items and its border; a drop-down
 * list adds 34 across (its arrow) and is one line and 10 tall. Wheels are
 * 96 by 22, knobs 40 square, the OpenGL canvas 128 square, fill nothing. A
 * box adds its margins on both sides and its gaps; a frame a border of 6 on
 * three sides and its title's line on top, and is at least 24 wider than its
 * title; a MARGIN is a box's alone, and a frame takes none. */
TEST(NaturalSize, OfEveryKindFollowsTheFontAndThePaddings) {
    const int dpi = dpiOfThisRun();
    xdriver::setResources(dpi == 96 ? "" : "Xft.dpi:\t" + std::to_string(dpi) + "\n");
    ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
    IupControlsOpen();
    IupGLCanvasOpen();
    registerHandler("onNothing", onNothing);
    /* Whatever font was drawn with last, the sizes are measured in the one
     * the elements are drawn in. */
    fl_font(FL_COURIER_BOLD, 40);
    ASSERT_NE(showLoaded(everyKind, "sizes", "Sizes"), 0u);
    xdriver::setResources("");

    const Metrics m{dpi / 96.0};
    const int line = Metrics::lineHeight();
    const int character = Metrics::characterWidth();
    auto text = Metrics::textWidth;
    const int listBorder = Fl::box_dh(FL_DOWN_BOX);
    const int listBorderWidth = Fl::box_dw(FL_DOWN_BOX);
    const int scrollBar = Fl::scrollbar_size();
    const int frameBorder = m.px(6);
    /* One list item's height, from the list of one item. */
    const int item = naturalSizeOf("single").height - listBorder;
    EXPECT_GE(item, line);

    auto label = [&](const char* t) {
        return Size{text(t) + m.px(4), line + m.px(4)};
    };
    auto button = [&](const char* t) {
        return Size{text(t) + 2 * character + m.px(8), line + m.px(10)};
    };
    auto toggle = [&](const char* t) {
        return Size{text(t) + m.px(28), line + m.px(6)};
    };
    auto list = [&](int widest, int items) {
        return Size{std::max(widest, 4 * character) + 6 + listBorderWidth + scrollBar,
                    items * item + listBorder};
    };
    auto dropdown = [&](int widest) {
        return Size{std::max(widest, 4 * character) + m.px(34), line + m.px(10)};
    };
    const Size column{std::max(m.px(30), m.px(50)) + 2 * m.px(3),
                      m.px(20) + m.px(7) + m.px(10) + 2 * m.px(5)};
    const Size row{m.px(30) + m.px(7) + m.px(50) + 2 * m.px(3),
                   std::max(m.px(20), m.px(10)) + 2 * m.px(5)};
    const Size titled{
        std::max(m.px(20) + 2 * frameBorder, text("A title wider than its child") + m.px(24)),
        m.px(12) + line + frameBorder};
    const Size untitled{std::max(m.px(90) + 2 * frameBorder, text("") + m.px(24)),
                        m.px(40) + line + frameBorder};

    const struct {
        const char* name;
        Size expected;
    } rows[] = {
        {"shortlabel", label("Go")},
        {"longlabel", label("Framing and turning")},
        {"bare", label("")},
        {"shortbutton", button("Go")},
        {"longbutton", button("Framing and turning")},
        {"barebutton", button("")},
        {"shorttoggle", toggle("Go")},
        {"longtoggle", toggle("Framing and turning")},
        {"baretoggle", toggle("")},
        {"mixed", list(text("perspective and more"), 3)},
        {"narrow", list(std::max(text("x"), text("y")), 2)},
        {"single", list(text("orthographic"), 1)},
        {"dropmixed", dropdown(text("perspective and more"))},
        {"dropnarrow", dropdown(text("x"))},
        /* a list without items keeps one empty row */
        {"empty", {4 * character + 6 + listBorderWidth + scrollBar, line + listBorder}},
        {"dropempty", dropdown(0)},
        {"wheelh", {m.px(96), m.px(22)}},
        {"wheelv", {m.px(22), m.px(96)}},
        {"knob", {m.px(40), m.px(40)}},
        {"drawing", {m.px(128), m.px(128)}},
        {"space", {0, 0}},
        {"flat", {m.px(30), 0}},
        {"column", column},
        {"row", row},
        {"titled", titled},
        {"untitled", untitled},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(naturalSizeOf(r.name), r.expected) << r.name << " at " << dpi << " dpi";
    }
    /* Measured again after something drew in another font (a new title
     * measures the dialog again), a label keeps the size of its own font. */
    fl_font(FL_COURIER_BOLD, 40);
    IupSetAttribute(IupGetHandle("shortlabel"), "TITLE", "Framing and turning");
    EXPECT_EQ(naturalSizeOf("shortlabel"), label("Framing and turning"));
    destroyShown("sizes");
}

/* The test above on a display of 192 dpi, in a process of its own. */
TEST(NaturalSize, OfEveryKindAtTwiceTheResolution) {
    if (dpiOfThisRun() != 96) {
        GTEST_SKIP() << "this run is the one at another resolution";
    }
    std::array<char, 4096> self{};
    ASSERT_GT(readlink("/proc/self/exe", self.data(), self.size() - 1), 0);
    const std::string command =
        std::string("NATURAL_SIZE_DPI=192 '") + self.data() +
        "' --gtest_filter=NaturalSize.OfEveryKindFollowsTheFontAndThePaddings 2>&1";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    std::array<char, 4096> chunk;
    for (size_t n; (n = fread(chunk.data(), 1, chunk.size(), child)) > 0;) {
        output.append(chunk.data(), n);
    }
    const int status = pclose(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
