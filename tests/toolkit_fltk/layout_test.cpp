// SPDX-License-Identifier: MIT
/*
 * layout_test.cpp: a box's MARGIN on a virtual X server: it is part of the
 * box's natural size, so a dialog opens large enough for its contents and
 * their margins, and the children sit inside it at their natural sizes.
 */
#include "widget_tests.h"

#include <FL/Fl_Window.H>

#include <string>

namespace {

using namespace widgets;

/* Two labels of fixed sizes, 30x20 and 50x10, in a box of each kind with a
 * margin of 7 across and 3 down and a gap of 5; the dialog takes its
 * natural size. */
struct MarginCase {
    const char* content;
    int width, height;  /* of the dialog */
    xdriver::Rect a, b; /* where the labels sit in it */
};

TEST(Margin, IsPartOfTheNaturalSizeOfEachKindOfBoxAndHoldsItsChildren) {
    ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
    const MarginCase cases[] = {
        {"vbox[MARGIN=7x3, GAP=5](la, lb)", 64, 41, {7, 3, 30, 20}, {7, 28, 50, 10}},
        {"hbox[MARGIN=7x3, GAP=5](la, lb)", 99, 26, {7, 3, 30, 20}, {42, 3, 50, 10}},
        /* the inner box's margin counts in the outer box's layout */
        {"hbox(vbox[MARGIN=4x6](la), lb)", 88, 32, {4, 6, 30, 20}, {38, 0, 50, 10}},
    };
    for (const MarginCase& c : cases) {
        SCOPED_TRACE(c.content);
        const std::string description = std::string(
                                            "la = label[RASTERSIZE=30x20](\"a\")\n"
                                            "lb = label[RASTERSIZE=50x10](\"b\")\n"
                                            "margined = dialog[TITLE=\"Margined\"](") +
                                        c.content + ")";
        ASSERT_NE(showLoaded(description.c_str(), "margined", "Margined"), 0u);
        const Fl_Widget* window = widgetOf("margined");
        EXPECT_EQ(window->w(), c.width);
        EXPECT_EQ(window->h(), c.height);
        for (const auto& [name, expected] : {std::pair{"la", c.a}, std::pair{"lb", c.b}}) {
            const xdriver::Rect placed = widgetRect(name);
            EXPECT_EQ(placed.x, expected.x) << name;
            EXPECT_EQ(placed.y, expected.y) << name;
            EXPECT_EQ(placed.width, expected.width) << name;
            EXPECT_EQ(placed.height, expected.height) << name;
        }
        destroyShown("margined");
    }
}

/* Without a size of their own, a horizontal wheel is wider than tall, a
 * vertical one taller than wide and a knob square; a button is larger than
 * a label of the same text and a toggle wider, for its box; a frame holds
 * its child inside its border, below its title. A size given in one
 * direction only keeps the natural size in the other, and a size of 0
 * leaves the one pixel a widget keeps. */
TEST(NaturalSize, FollowsEachKindAndTheSizesGivenAndAFrameHoldsItsChild) {
    ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
    IupControlsOpen();
    ASSERT_NE(showLoaded(R"(
        nh = dial("HORIZONTAL")
        nv = dial("VERTICAL")
        nk = dial("CIRCULAR")
        text = label("Go")
        push = button("Go", onNothing)
        check = toggle("Go", onNothing)
        widthonly = label[RASTERSIZE=50]("Go")
        flat = label[SIZE=40x0]("Go")
        misspelt = label[RASTERSIZE=3O0x20]("Go")
        negative = label[RASTERSIZE=-5x20]("Go")
        narrow = label[RASTERSIZE=0x20]("Go")
        boxed = label[RASTERSIZE=90x20]("boxed")
        holder = frame[TITLE="T"](boxed)
        natural = dialog[TITLE="Natural"](
            hbox(nh, nv, nk, vbox(text, push, check, widthonly, flat, misspelt, negative, narrow), holder))
    )",
                         "natural", "Natural"),
              0u);
    const xdriver::Rect h = widgetRect("nh"), v = widgetRect("nv"), k = widgetRect("nk");
    EXPECT_GT(h.width, 2 * h.height);
    EXPECT_GT(v.height, 2 * v.width);
    EXPECT_EQ(k.width, k.height);
    EXPECT_EQ(h.width, v.height);
    EXPECT_EQ(h.height, v.width);

    const xdriver::Rect text = widgetRect("text"), push = widgetRect("push"),
                        check = widgetRect("check"), widthOnly = widgetRect("widthonly"),
                        flat = widgetRect("flat");
    EXPECT_GT(push.width, text.width);
    EXPECT_GT(push.height, text.height);
    EXPECT_GT(check.width, text.width);
    EXPECT_GE(check.height, text.height);
    EXPECT_EQ(widthOnly.width, 50);
    EXPECT_EQ(widthOnly.height, text.height);
    EXPECT_EQ(flat.height, 1);
    EXPECT_EQ(widgetRect("narrow").width, 1);
    /* a width that is no number, or negative, is left natural */
    for (const char* name : {"misspelt", "negative"}) {
        EXPECT_EQ(widgetRect(name).width, text.width) << name;
        EXPECT_EQ(widgetRect(name).height, 20) << name;
    }

    const xdriver::Rect frame = widgetRect("holder"), child = widgetRect("boxed");
    const int border = child.x - frame.x;
    EXPECT_GT(border, 0);
    EXPECT_EQ(frame.x + frame.width - (child.x + child.width), border);
    EXPECT_EQ(frame.y + frame.height - (child.y + child.height), border);
    EXPECT_GT(child.y - frame.y, border);
    EXPECT_EQ(child.width, 90);
    EXPECT_EQ(child.height, 20);
    destroyShown("natural");
}

}  // namespace
