// SPDX-License-Identifier: MIT
/*
 * focus_on_click_test.cpp: FOCUSONCLICK on a virtual X server, driven by
 * real clicks and keys through XTest.
 *
 * A dialog holds a canvas, which has the focus from the start, and one
 * control of each kind that can take the focus, each with FOCUSONCLICK=NO,
 * and one button left at the default. Each case runs in a process of its
 * own with the dialog freshly shown.
 */
#include "fltk_backend.h"
#include "iup.h"
#include "xdriver.h"

#include <FL/Fl_Widget.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

/* Last: Xlib's macros (None, Bool, ...) must not meet gtest's names. */
#include <FL/x.H>

namespace {

constexpr const char* description = R"(
    picture = glcanvas[RASTERSIZE=200x150](onRepaint)
    plain = list[1=one, 2=two, VALUE=1, FOCUSONCLICK=NO](onList)
    wheel = dial[FOCUSONCLICK=NO, BUTTON_PRESS_CB=onDial]("HORIZONTAL")
    push = button[FOCUSONCLICK=NO]("Push", onPush)
    check = toggle[FOCUSONCLICK=NO]("Check", onCheck)
    usual = button("Usual", onPush)
    main = dialog[TITLE="Focus test"](
        hbox(picture, vbox[MARGIN=4x4, GAP=4](plain, wheel, push, check, usual)))
)";

/* The handlers each note their call by name, and where the focus was
 * then. */
std::vector<std::string> calls;
std::vector<Ihandle*> focusDuringCalls;

void note(const std::string& call) {
    calls.push_back(call);
    focusDuringCalls.push_back(IupGetFocus());
}

int onRepaint(Ihandle*, float, float) {
    return IUP_DEFAULT;
}
int onList(Ihandle*, char*, int item, int state) {
    note("list " + std::to_string(item) + " " + std::to_string(state));
    return IUP_DEFAULT;
}
int onDial(Ihandle*, double) {
    note("dial");
    return IUP_DEFAULT;
}
/* A dialog the buttons' handler shows, when not null. */
Ihandle* shownByHandler = nullptr;

int onPush(Ihandle* button) {
    note(std::string("button ") + IupGetAttribute(button, "TITLE"));
    if (shownByHandler) {
        IupShow(shownByHandler);
    }
    return IUP_DEFAULT;
}
int onCheck(Ihandle*, int state) {
    note("toggle " + std::to_string(state));
    return IUP_DEFAULT;
}

bool pumpUntil(const std::function<bool()>& condition) {
    return xdriver::waitFor([&] {
        IupFlush();
        return condition();
    });
}

class FocusOnClick : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
        ASSERT_EQ(IupLoadBuffer(description), nullptr);
        IupSetFunction("onRepaint", onRepaint);
        IupSetFunction("onList", onList);
        IupSetFunction("onDial", onDial);
        IupSetFunction("onPush", onPush);
        IupSetFunction("onCheck", onCheck);
        ASSERT_EQ(IupShow(IupGetHandle("main")), IUP_NOERROR);
        window = xdriver::waitForWindow("Focus test");
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(pumpUntil([] { return IupGetFocus() == IupGetHandle("picture"); }));
        calls.clear();
        shownByHandler = nullptr;
    }

    void TearDown() override {
        IupClose();
    }

    /* Clicks an element at a point given as fractions of its rectangle. */
    void clickOn(const char* name, double fx = 0.5, double fy = 0.5) const {
        const Fl_Widget* widget = iup::fltk::nativeOf(IupGetHandle(name))->widget;
        const xdriver::Rect frame = xdriver::geometry(window);
        xdriver::click(frame.x + widget->x() + int(widget->w() * fx),
                       frame.y + widget->y() + int(widget->h() * fy));
    }

    /* What an element shows once everything pending is drawn. */
    xdriver::Image pictureOf(const char* name) const {
        IupFlush();
        XSync(fl_display, False);
        const Fl_Widget* widget = iup::fltk::nativeOf(IupGetHandle(name))->widget;
        const xdriver::Rect frame = xdriver::geometry(window);
        return xdriver::grab(
            {frame.x + widget->x(), frame.y + widget->y(), widget->w(), widget->h()});
    }

    xdriver::WindowId window = 0;
};

TEST_F(FocusOnClick, AClickActsAndLeavesTheFocusWhereItWas) {
    struct Case {
        const char* element;
        double fy; /* where in its height it is clicked */
        const char* call;
    };
    const Case cases[] = {
        {"plain", 0.75, "list 2 1"}, /* the second of two items */
        {"wheel", 0.5, "dial"},
        {"push", 0.5, "button Push"},
        {"check", 0.5, "toggle 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        calls.clear();
        focusDuringCalls.clear();
        clickOn(c.element, 0.5, c.fy);
        EXPECT_TRUE(pumpUntil([&] {
            return std::find(calls.begin(), calls.end(), c.call) != calls.end();
        })) << "the click did not act";
        IupFlush();
        EXPECT_EQ(IupGetFocus(), IupGetHandle("picture"));
        /* also while its handlers ran */
        for (Ihandle* focused : focusDuringCalls) {
            EXPECT_EQ(focused, IupGetHandle("picture"));
        }
    }
}

/* A button clicked without taking the focus looks as it did before the
 * click: it draws no focus frame. Given the focus by Tab, it does. */
TEST_F(FocusOnClick, AClickedButtonThatTakesNoFocusDrawsNoFocusFrame) {
    const xdriver::Image before = pictureOf("push");
    clickOn("push");
    ASSERT_TRUE(pumpUntil([] { return !calls.empty(); }));
    EXPECT_EQ(pictureOf("push").pixels, before.pixels);

    for (int i = 0; i < 3; ++i) {
        xdriver::typeKey("Tab");
    }
    ASSERT_TRUE(pumpUntil([] { return IupGetFocus() == IupGetHandle("push"); }));
    EXPECT_NE(pictureOf("push").pixels, before.pixels) << "the focus frame of a focused button";
}

/* A dialog shown by a click's handler gets the focus at its start element,
 * whether the button clicked takes the focus or not, and whether that
 * element takes it on a click or not. */
TEST_F(FocusOnClick, ADialogShownByAClickTakesTheFocusAtItsStart) {
    for (const char* clicked : {"push", "usual"}) {
        for (const char* onClick : {"NO", "YES"}) {
            SCOPED_TRACE(testing::Message() << "clicked " << clicked << ", FOCUSONCLICK=" << onClick
                                            << " at the new dialog's start");
            const std::string otherDescription =
                std::string("otherlist = list[1=a, 2=b, VALUE=1, FOCUSONCLICK=") + onClick +
                "](onList)\nother = dialog[TITLE=\"Other\"](otherlist)";
            ASSERT_EQ(IupLoadBuffer(otherDescription.c_str()), nullptr);
            shownByHandler = IupGetHandle("other");
            calls.clear();
            clickOn(clicked);
            ASSERT_TRUE(pumpUntil([] { return xdriver::findWindow("Other") != 0; }));
            IupFlush();
            EXPECT_EQ(IupGetFocus(), IupGetHandle("otherlist"));
            IupDestroy(shownByHandler);
            shownByHandler = nullptr;
            ASSERT_TRUE(pumpUntil([] { return xdriver::findWindow("Other") == 0; }));
        }
    }
}

/* The first of a dialog's controls counts as any other: clicked, it acts
 * and leaves the focus where it was. */
TEST(FocusOnClickFirst, TheFirstControlOfADialogTakesNoFocusEither) {
    ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
    IupSetFunction("onRepaint", onRepaint);
    IupSetFunction("onPush", onPush);
    ASSERT_EQ(IupLoadBuffer(R"(
        firstbutton = button[FOCUSONCLICK=NO, RASTERSIZE=80x30]("First", onPush)
        firstcanvas = glcanvas[RASTERSIZE=80x60](onRepaint)
        firstdialog = dialog[TITLE="First", STARTFOCUS=firstcanvas](vbox(firstbutton, firstcanvas)))"),
              nullptr);
    ASSERT_EQ(IupShow(IupGetHandle("firstdialog")), IUP_NOERROR);
    const xdriver::WindowId window = xdriver::waitForWindow("First");
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(pumpUntil([] { return IupGetFocus() == IupGetHandle("firstcanvas"); }));
    calls.clear();
    const Fl_Widget* button = iup::fltk::nativeOf(IupGetHandle("firstbutton"))->widget;
    const xdriver::Rect frame = xdriver::geometry(window);
    xdriver::click(frame.x + button->x() + button->w() / 2,
                   frame.y + button->y() + button->h() / 2);
    ASSERT_TRUE(pumpUntil([] { return !calls.empty(); })) << "the click did not act";
    IupFlush();
    EXPECT_EQ(IupGetFocus(), IupGetHandle("firstcanvas"));
    IupClose();
}

/* The default: a click gives the control the focus, as before. */
TEST_F(FocusOnClick, AControlLeftAtTheDefaultTakesTheFocusOnAClick) {
    clickOn("usual");
    EXPECT_TRUE(pumpUntil([] { return IupGetFocus() == IupGetHandle("usual"); }));
    EXPECT_EQ(calls, std::vector<std::string>{"button Usual"});
}

/* Tab goes from the canvas through every control, those that take no focus
 * on a click included, in the order of the description. */
TEST_F(FocusOnClick, TabStillGivesEveryControlTheFocus) {
    std::vector<std::string> visited;
    const Fl_Widget* widget = iup::fltk::nativeOf(IupGetHandle("picture"))->widget;
    const xdriver::Rect frame = xdriver::geometry(window);
    xdriver::movePointer(frame.x + widget->x() + 5, frame.y + widget->y() + 5);
    for (int i = 0; i < 5; ++i) {
        Ihandle* before = IupGetFocus();
        xdriver::typeKey("Tab");
        ASSERT_TRUE(pumpUntil([&] { return IupGetFocus() != before; }))
            << "Tab did not move the focus on from " << IupGetAttribute(before, "TITLE");
        for (const char* name : {"picture", "plain", "wheel", "push", "check", "usual"}) {
            if (IupGetFocus() == IupGetHandle(name)) {
                visited.push_back(name);
            }
        }
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"plain", "wheel", "push", "check", "usual"}));
}

}  // namespace
