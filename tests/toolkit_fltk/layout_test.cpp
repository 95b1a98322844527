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

}  // namespace
