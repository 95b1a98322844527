// SPDX-License-Identifier: MIT
/*
 * dial_test.cpp: the dials on a virtual X server: the angle a wheel reports
 * for a drag along and across it, and what each shape draws, read from the
 * window's pixels (grooves as lines across the wheel that follow the
 * pointer, the knob's round outline and the mark where it was let go, a
 * border nothing inside draws over, nothing outside a dial too small to
 * hold its drawing).
 */
#include "widget_tests.h"

#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace widgets;

constexpr double pi = 3.14159265358979323846;

struct DialCall {
    std::string callback;
    double angle;
};
std::vector<DialCall> calls;

int onPress(Ihandle*, double angle) {
    calls.push_back({"press", angle});
    return IUP_DEFAULT;
}
int onMove(Ihandle*, double angle) {
    calls.push_back({"move", angle});
    return IUP_DEFAULT;
}
int onRelease(Ihandle*, double angle) {
    calls.push_back({"release", angle});
    return IUP_DEFAULT;
}

/* Wheels whose lengths differ from their breadths, one measuring in
 * degrees; knobs wider and taller than round; and two wheels too thin to hold anything inside their
 * border, with room around them. */
constexpr const char* dialsDescription = R"(
    wheelh = dial[RASTERSIZE=120x24, BUTTON_PRESS_CB=onPress, MOUSEMOVE_CB=onMove,
                  BUTTON_RELEASE_CB=onRelease]("HORIZONTAL")
    wheelv = dial[RASTERSIZE=24x100, UNIT=DEGREES, BUTTON_PRESS_CB=onPress,
                  MOUSEMOVE_CB=onMove, BUTTON_RELEASE_CB=onRelease]("VERTICAL")
    knobwide = dial[RASTERSIZE=60x40]("CIRCULAR")
    knobtall = dial[RASTERSIZE=40x60]("CIRCULAR")
    thinh = dial[RASTERSIZE=40x3]("HORIZONTAL")
    thinv = dial[RASTERSIZE=3x40]("VERTICAL")
    flath = dial[RASTERSIZE=40x4]("HORIZONTAL")
    flatv = dial[RASTERSIZE=4x40]("VERTICAL")
    dials = dialog[TITLE="Dials"](hbox[MARGIN=10x10, GAP=12](wheelh, wheelv, knobwide, knobtall, thinh, thinv, flath, flatv))
)";

class Dials : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
        IupControlsOpen();
        registerHandler("onPress", onPress);
        registerHandler("onMove", onMove);
        registerHandler("onRelease", onRelease);
        window = showLoaded(dialsDescription, "dials", "Dials");
        ASSERT_NE(window, 0u);
        drawnOnScreen();
    }

    static void TearDownTestSuite() {
        destroyShown("dials");
    }

    /* The area inside a dial's border. */
    static xdriver::Rect inside(const char* name) {
        const xdriver::Rect r = screenRect(window, name);
        return {r.x + Fl::box_dx(FL_DOWN_BOX), r.y + Fl::box_dy(FL_DOWN_BOX),
                r.width - Fl::box_dw(FL_DOWN_BOX), r.height - Fl::box_dh(FL_DOWN_BOX)};
    }

    struct Wheel {
        std::vector<int> grooves;    /* their positions along the wheel */
        bool linesAcross = true;     /* every line across is of one colour */
        bool litInTheMiddle = false; /* brightest in its middle third, darker at its ends */
        bool edgesPlain = true;      /* no groove reaches the two pixels along each side */
    };

    /* What a wheel shows: a groove is a line across it, two pixels short of
     * each side, darker than any shading. */
    static Wheel wheelOf(const char* name, bool vertical) {
        const xdriver::Image whole = xdriver::grab(inside(name));
        xdriver::Rect area = inside(name);
        if (vertical) {
            area.x += 2;
            area.width -= 4;
        } else {
            area.y += 2;
            area.height -= 4;
        }
        const xdriver::Image image = xdriver::grab(area);
        const uint32_t groove = rgbOf(fl_color_average(FL_GRAY, FL_BLACK, 0.3f));
        const int length = vertical ? image.height : image.width;
        const int breadth = vertical ? image.width : image.height;
        Wheel wheel;
        for (int i = 0; i < length; ++i) {
            auto at = [&](int j) {
                return vertical ? image.at(j, i) : image.at(i, j);
            };
            for (int j = 1; j < breadth; ++j) {
                wheel.linesAcross = wheel.linesAcross && at(j) == at(0);
            }
            if (at(0) == groove) {
                wheel.grooves.push_back(i);
            }
        }
        /* shaded like a lit cylinder: brightest across the middle */
        auto brightness = [&](int i) {
            return (vertical ? image.at(0, i) : image.at(i, 0)) & 0xff;
        };
        int brightest = 0;
        for (int i = 0; i < length; ++i) {
            brightest = brightness(i) > brightness(brightest) ? i : brightest;
        }
        for (int i = 0; i < length; ++i) {
            for (int j : {0, 1, breadth + 2, breadth + 3}) {
                wheel.edgesPlain =
                    wheel.edgesPlain && (vertical ? whole.at(j, i) : whole.at(i, j)) != groove;
            }
        }
        wheel.litInTheMiddle = brightest > length / 3 && brightest < 2 * length / 3 &&
                               brightness(0) < brightness(brightest) &&
                               brightness(length - 1) < brightness(brightest);
        return wheel;
    }

    static bool grooveNear(const Wheel& wheel, int position) {
        for (int g : wheel.grooves) {
            if (std::abs(g - position) <= 1) {
                return true;
            }
        }
        return false;
    }

    static xdriver::WindowId window;
};

xdriver::WindowId Dials::window = 0;

/* A wheel turns by the pixels dragged along it over half its length, in
 * radians or degrees as UNIT says; a drag across it turns nothing. Its
 * grooves are lines across it, move with the pointer and stay where the
 * drag left them. */
TEST_F(Dials, WheelTurnsByADragAlongItsLengthOnlyAndItsGroovesFollowThePointer) {
    const struct {
        const char* dial;
        bool vertical;
        int dx, dy;
        double angle;
        int shift; /* of the grooves on the screen, along the wheel */
    } cases[] = {
        {"wheelh", false, 0, 15, 0.0, 0},
        {"wheelv", true, 15, 0, 0.0, 0},
        {"wheelh", false, 12, 0, 12 / 60.0, 12},
        {"wheelv", true, 0, -8, 8 / 50.0 * 180 / pi, -8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dial << " dragged by " << c.dx << "," << c.dy);
        const Wheel before = wheelOf(c.dial, c.vertical);
        EXPECT_TRUE(before.linesAcross);
        EXPECT_TRUE(before.edgesPlain);
        EXPECT_TRUE(before.litInTheMiddle);
        EXPECT_GE(before.grooves.size(), 5u);
        const xdriver::Rect dial = screenRect(window, c.dial);
        const int x = dial.x + dial.width / 2, y = dial.y + dial.height / 2;
        calls.clear();
        xdriver::movePointer(x, y);
        xdriver::pressButton(1);
        ASSERT_TRUE(pumpUntil([] { return !calls.empty(); }));
        xdriver::movePointer(x + c.dx, y + c.dy);
        ASSERT_TRUE(pumpUntil([] { return calls.back().callback == "move"; }));
        drawnOnScreen();
        const Wheel turning = wheelOf(c.dial, c.vertical);
        xdriver::releaseButton(1);
        ASSERT_TRUE(pumpUntil([] { return calls.back().callback == "release"; }));
        drawnOnScreen();
        const Wheel after = wheelOf(c.dial, c.vertical);

        EXPECT_EQ(calls.front().callback, "press");
        EXPECT_EQ(calls.front().angle, 0.0);
        /* one move for the one motion: a release where the pointer was last
         * reported adds none */
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [](const DialCall& call) { return call.callback == "move"; }),
                  1);
        for (const DialCall& call : calls) {
            if (call.callback != "press") {
                EXPECT_NEAR(call.angle, c.angle, 1e-9) << call.callback;
            }
        }
        for (const Wheel* wheel : {&turning, &after}) {
            EXPECT_TRUE(wheel->linesAcross);
            EXPECT_TRUE(wheel->edgesPlain);
            if (c.shift == 0) {
                EXPECT_EQ(wheel->grooves, before.grooves);
            } else {
                EXPECT_NE(wheel->grooves, before.grooves);
                /* the groove that was in the middle went along */
                const int middle = (c.vertical ? inside(c.dial).height : inside(c.dial).width) / 2;
                EXPECT_TRUE(grooveNear(before, middle));
                EXPECT_TRUE(grooveNear(*wheel, middle + c.shift));
            }
        }
    }
}

/* A press starts the angle from 0 again, but the wheel stays turned where
 * the last drag left it: the press moves no groove, and a drag back by as
 * much brings the grooves back to where they were before the first. */
TEST_F(Dials, GroovesStayWhereTheLastDragLeftThem) {
    const struct {
        const char* dial;
        bool vertical;
        int dx, dy; /* the first drag; the second goes back */
    } cases[] = {
        {"wheelh", false, 10, 0},
        {"wheelv", true, 0, -8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dial);
        const xdriver::Rect dial = screenRect(window, c.dial);
        const int x = dial.x + dial.width / 2, y = dial.y + dial.height / 2;
        auto press = [&](int fromX, int fromY) {
            calls.clear();
            xdriver::movePointer(fromX, fromY);
            xdriver::pressButton(1);
            return pumpUntil([] { return !calls.empty(); });
        };
        auto dragAndRelease = [&](int toX, int toY) {
            xdriver::movePointer(toX, toY);
            xdriver::releaseButton(1);
            return pumpUntil([] { return calls.back().callback == "release"; });
        };
        auto shown = [&] {
            drawnOnScreen();
            return wheelOf(c.dial, c.vertical);
        };
        const Wheel before = shown();
        ASSERT_TRUE(press(x, y));
        ASSERT_TRUE(dragAndRelease(x + c.dx, y + c.dy));
        const Wheel turned = shown();
        ASSERT_TRUE(press(x + c.dx, y + c.dy));
        const Wheel pressedAgain = shown();
        ASSERT_TRUE(dragAndRelease(x, y));
        const Wheel back = shown();

        EXPECT_NE(turned.grooves, before.grooves);
        EXPECT_EQ(pressedAgain.grooves, turned.grooves);
        EXPECT_EQ(back.grooves, before.grooves);
    }
}

/* The colours of a dial's border: each side's two rows or columns of
 * pixels across the middle third of it, outermost first, top, bottom, left,
 * right; a side whose colours vary along that third reads 0 there. */
std::vector<uint32_t> borderOf(const xdriver::Image& image) {
    std::vector<uint32_t> colours;
    const auto side = [&](bool alongX, int fixed) {
        const int length = alongX ? image.width : image.height;
        const auto at = [&](int i) {
            return alongX ? image.at(i, fixed) : image.at(fixed, i);
        };
        const uint32_t first = at(length / 3);
        for (int i = length / 3; i < 2 * length / 3; ++i) {
            if (at(i) != first) {
                return uint32_t{0};
            }
        }
        return first;
    };
    for (int depth = 0; depth < 2; ++depth) {
        colours.push_back(side(true, depth));
        colours.push_back(side(true, image.height - 1 - depth));
        colours.push_back(side(false, depth));
        colours.push_back(side(false, image.width - 1 - depth));
    }
    return colours;
}

/* Every dial shows the border of its box untouched by what it draws inside:
 * the wheels' shading and grooves stop where the knob's face does, with the
 * wheel turned pixel by pixel through a groove's spacing and more, so that
 * grooves pass both ends. */
TEST_F(Dials, WheelsDrawNothingOverTheirBorder) {
    Fl::first_window()->redraw();
    drawnOnScreen();
    const std::vector<uint32_t> knob = borderOf(xdriver::grab(screenRect(window, "knobwide")));
    EXPECT_EQ(std::count(knob.begin(), knob.end(), 0u), 0) << "the knob's border is plain";
    for (const auto& [name, vertical] : {std::pair{"wheelh", false}, std::pair{"wheelv", true}}) {
        const xdriver::Rect dial = screenRect(window, name);
        const int x = dial.x + dial.width / 2, y = dial.y + dial.height / 2;
        xdriver::movePointer(x, y);
        xdriver::pressButton(1);
        for (int step = 0; step <= 24; ++step) {
            xdriver::movePointer(vertical ? x : x + step, vertical ? y + step : y);
            drawnOnScreen();
            ASSERT_EQ(borderOf(xdriver::grab(dial)), knob) << name << " turned by " << step;
        }
        xdriver::releaseButton(1);
        drawnOnScreen();
    }
}

/* A wheel whose border leaves no room inside shows its border alone: its
 * rows (across a horizontal one) or columns (down a vertical one) each of
 * one colour along the middle third. */
TEST_F(Dials, AWheelWithNoRoomInsideItsBorderShowsTheBorderAlone) {
    Fl::first_window()->redraw();
    drawnOnScreen();
    for (const auto& [name, vertical] : {std::pair{"flath", false}, std::pair{"flatv", true}}) {
        const xdriver::Image image = xdriver::grab(screenRect(window, name));
        const int length = vertical ? image.height : image.width;
        const int breadth = vertical ? image.width : image.height;
        for (int j = 0; j < breadth; ++j) {
            const auto at = [&](int i) {
                return vertical ? image.at(j, i) : image.at(i, j);
            };
            for (int i = length / 3; i < 2 * length / 3; ++i) {
                EXPECT_EQ(at(i), at(length / 3)) << name << ": line " << j << ", pixel " << i;
            }
        }
    }
}

/* A knob's mark points where the pointer was let go, and still does once
 * the knob is drawn again. */
TEST_F(Dials, AKnobKeepsPointingWhereItWasLetGo) {
    const xdriver::Rect knob = inside("knobwide");
    const int cx = knob.x + knob.width / 2, cy = knob.y + knob.height / 2;
    xdriver::movePointer(cx + 12, cy);
    xdriver::pressButton(1);
    xdriver::movePointer(cx, cy - 12);
    xdriver::releaseButton(1);
    drawnOnScreen();
    Fl::first_window()->redraw();
    drawnOnScreen();
    const xdriver::Image image = xdriver::grab(knob);
    const uint32_t mark = rgbOf(FL_BLACK);
    int above = 0, right = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y) == mark) {
                above += x >= image.width / 2 - 1 && x <= image.width / 2 + 1 &&
                         y < image.height / 2 - 3;
                right += x > image.width / 2 + 3;
            }
        }
    }
    EXPECT_GT(above, 3) << "the mark points up, where the pointer was let go";
    EXPECT_EQ(right, 0) << "and no longer to the right, where it was pressed";
}

/* A knob: a round dark outline filling the middle square inside its
 * border, the square's corners left as they were. Dials too thin for their
 * border draw nothing around them. */
TEST_F(Dials, KnobIsRoundAndADialTooSmallForItsDrawingDrawsNothingOutside) {
    const uint32_t outline = rgbOf(FL_DARK3);
    for (const char* name : {"knobwide", "knobtall"}) {
        SCOPED_TRACE(name);
        const xdriver::Rect knob = inside(name);
        const int size = std::min(knob.width, knob.height);
        const int left = (knob.width - size) / 2, top = (knob.height - size) / 2;
        const xdriver::Image image = xdriver::grab(knob);
        const xdriver::Rect bounds = image.boundsOf(outline);
        EXPECT_NEAR(bounds.x, left, 1);
        EXPECT_NEAR(bounds.y, top, 1);
        EXPECT_NEAR(bounds.width, size, 2);
        EXPECT_NEAR(bounds.height, size, 2);
        const int last = size - 1;
        const std::pair<int, int> corners[] = {
            {0, 0},    {1, 1},        {last, 0},    {last - 1, 1},
            {0, last}, {1, last - 1}, {last, last}, {last - 1, last - 1}};
        for (auto [x, y] : corners) {
            EXPECT_NE(image.at(left + x, top + y), outline) << "corner pixel " << x << "," << y;
        }
    }

    const uint32_t background =
        xdriver::grab({xdriver::geometry(window).x, xdriver::geometry(window).y, 1, 1}).at(0, 0);
    constexpr int margin = 5;
    for (const char* name : {"thinh", "thinv"}) {
        Fl::first_window()->redraw();
        drawnOnScreen();
        const xdriver::Rect dial = screenRect(window, name);
        const xdriver::Image around = xdriver::grab(
            {dial.x - margin, dial.y - margin, dial.width + 2 * margin, dial.height + 2 * margin});
        size_t drawnOutside = 0;
        for (int y = 0; y < around.height; ++y) {
            for (int x = 0; x < around.width; ++x) {
                const bool outside = x < margin || x >= margin + dial.width || y < margin ||
                                     y >= margin + dial.height;
                drawnOutside += outside && around.at(x, y) != background;
            }
        }
        EXPECT_EQ(drawnOutside, 0u) << name;
    }
}

}  // namespace
