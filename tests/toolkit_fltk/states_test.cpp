// SPDX-License-Identifier: MIT
/*
 * states_test.cpp: what buttons, toggles and lists draw in each of their
 * states, read from the window's pixels on a virtual X server: a toggle's
 * check mark, a button held down or inactive, the row a list highlights and
 * the item a drop-down list shows.
 */
#include "widget_tests.h"

#include <FL/fl_draw.H>

#include <cstdint>
#include <string>

namespace {

using namespace widgets;

int onNothing(Ihandle*) {
    return IUP_DEFAULT;
}

constexpr const char* statesDescription = R"(
    check = toggle("Check me")
    push = button("Push me", onNothing)
    idle = button[ACTIVE=NO]("Push me", onNothing)
    rows = list[1="first", 2="second", 3="third", 4="fourth", VALUE=1](onNothing)
    choice = list[DROPDOWN=YES, 1="perspective", 2="o", VALUE=1](onNothing)
    states = dialog[TITLE="States"](vbox[MARGIN=10x10, GAP=10](check, push, idle, rows, choice))
)";

/* The darkest channel-sum in a picture: text drawn in the foreground colour
 * is black, inactive text is grey. */
int darkest(const xdriver::Image& image) {
    int least = 3 * 255;
    for (uint32_t p : image.pixels) {
        least = std::min(least, int(p >> 16 & 0xff) + int(p >> 8 & 0xff) + int(p & 0xff));
    }
    return least;
}

long brightness(const xdriver::Image& image) {
    long sum = 0;
    for (uint32_t p : image.pixels) {
        sum += long(p >> 16 & 0xff) + long(p >> 8 & 0xff) + long(p & 0xff);
    }
    return sum;
}

class States : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
        registerHandler("onNothing", onNothing);
        window = showLoaded(statesDescription, "states", "States");
        ASSERT_NE(window, 0u);
        drawnOnScreen();
    }

    static void TearDownTestSuite() {
        destroyShown("states");
    }

    static xdriver::Image picture(const char* name) {
        drawnOnScreen();
        return xdriver::grab(screenRect(window, name));
    }

    static xdriver::WindowId window;
};

xdriver::WindowId States::window = 0;

/* The check mark shows in the toggle's box, left of its title, exactly
 * while it is on, whether a click or the program turned it: the middle of
 * the box is light all over when it is off, dark where the mark crosses it. */
TEST_F(States, ToggleShowsItsCheckMarkOnlyWhileOn) {
    auto boxMiddle = [] {
        drawnOnScreen();
        const xdriver::Rect toggle = screenRect(window, "check");
        const int side = toggle.height;
        return xdriver::grab({toggle.x + side / 4, toggle.y + side / 4, side / 3, side / 3});
    };
    Ihandle* check = IupGetHandle("check");
    IupSetAttribute(check, "VALUE", "OFF");
    const xdriver::Image off = boxMiddle();
    IupSetAttribute(check, "VALUE", "ON");
    const xdriver::Image on = boxMiddle();
    EXPECT_GT(darkest(off), 3 * 128) << "the box is light and empty while off";
    EXPECT_LT(darkest(on), 3 * 128) << "set by the program";

    const xdriver::Rect toggle = screenRect(window, "check");
    for (const char* value : {"OFF", "ON"}) {
        xdriver::click(toggle.x + toggle.height / 2, toggle.y + toggle.height / 2);
        ASSERT_TRUE(
            pumpUntil([&] { return std::string(IupGetAttribute(check, "VALUE")) == value; }));
        EXPECT_EQ(boxMiddle().pixels, std::string(value) == "ON" ? on.pixels : off.pixels)
            << "turned " << value << " by a click";
    }
}

/* A button held down looks pressed in, darker than at rest, and looks as
 * before when let go; an inactive one draws its title grey, never black. */
TEST_F(States, ButtonLooksPressedWhileHeldAndGreyWhileInactive) {
    const xdriver::Rect push = screenRect(window, "push");
    /* at rest with the focus, as after the press below */
    xdriver::click(push.x + push.width / 2, push.y + push.height / 2);
    ASSERT_TRUE(pumpUntil([] { return IupGetFocus() == IupGetHandle("push"); }));
    const xdriver::Image rest = picture("push");
    xdriver::movePointer(push.x + push.width / 2, push.y + push.height / 2);
    xdriver::pressButton(1);
    ASSERT_TRUE(pumpUntil([] { return Fl::pushed() == widgetOf("push"); }));
    const xdriver::Image held = picture("push");
    xdriver::releaseButton(1);
    ASSERT_TRUE(pumpUntil([] { return Fl::pushed() == nullptr; }));
    const xdriver::Image released = picture("push");

    EXPECT_LT(brightness(held), brightness(rest));
    EXPECT_EQ(released.pixels, rest.pixels);
    EXPECT_EQ(darkest(rest), 0) << "an active title is black";
    EXPECT_GT(darkest(picture("idle")), 3 * 64) << "an inactive title is grey";
}

/* A list highlights the row of the item selected, and only that row; a
 * drop-down list shows the item selected, and shows it the same way again
 * when it comes back to it. */
TEST_F(States, ListHighlightsTheRowSelectedAndADropDownShowsIt) {
    Ihandle* rows = IupGetHandle("rows");
    const uint32_t highlight = rgbOf(widgetOf("rows")->selection_color());
    int rowHeight = 0, firstTop = 0;
    for (int item = 1; item <= 4; ++item) {
        SCOPED_TRACE(testing::Message() << "item " << item);
        IupSetAttribute(rows, "VALUE", std::to_string(item).c_str());
        const xdriver::Rect band = picture("rows").boundsOf(highlight);
        ASSERT_GT(band.height, 0);
        if (item == 1) {
            rowHeight = band.height;
            firstTop = band.y;
        }
        EXPECT_EQ(band.height, rowHeight);
        EXPECT_EQ(band.y, firstTop + (item - 1) * rowHeight);
    }

    Ihandle* choice = IupGetHandle("choice");
    const xdriver::Image first = picture("choice");
    IupSetAttribute(choice, "VALUE", "2");
    const xdriver::Image second = picture("choice");
    IupSetAttribute(choice, "VALUE", "1");
    EXPECT_NE(second.pixels, first.pixels);
    EXPECT_EQ(picture("choice").pixels, first.pixels);
}

}  // namespace
