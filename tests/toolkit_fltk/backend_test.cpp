// SPDX-License-Identifier: MIT
/*
 * backend_test.cpp: the FLTK backend on a virtual X server, driven by real
 * input through XTest and watched through the window's pixels.
 *
 * The suites run in the order written: the alarm and the missing display
 * first, while no dialog exists; then demo.led's dialog is shown once and
 * shared by the DemoDialog tests; last a small dialog of the layout test's
 * own. Handlers record their arguments; the tests pump events
 * with IupFlush until what they wait for has happened or a deadline passed.
 * Widget positions come from the backend's own widgets (fltk_backend.h).
 */
#include "fltk_backend.h"
#include "iup.h"
#include "xdriver.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Window.H>
#include <FL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

/* Last: Xlib's macros (None, Bool, ...) must not meet gtest's names. */
#include <FL/fl_draw.H>
#include <FL/x.H>

namespace {

/* ------------------------------------------------------------- helpers */

bool pumpUntil(const std::function<bool()>& condition, double seconds = 5.0) {
    // IupFlush comes first in each round, so handlers for waiting events have run before the
    // condition looks at what they recorded. The result is false when the deadline passed.
    return xdriver::waitFor(
        [&] {
            IupFlush();
            return condition();
        },
        seconds);
}

/* Acts from inside the toolkit's own waiting (IupAlarm, IupMainLoop, a
 * drop-down's menu) once ready() holds, polling on an FLTK timeout. */
struct Driver {
    // Asked on each poll, from inside whatever loop the toolkit is running; it must not block.
    std::function<bool()> ready;
    std::function<void()> action;
    // Stays false when the deadline passed, which is how driveDuring tells a real answer from a
    // forced end.
    bool acted = false;
    // Seconds waited so far, counted as polls times driverPoll and not read from a clock.
    double waited = 0;
};

constexpr double driverPoll = 0.02;
// In seconds. With a poll every 0.02 this allows about 500 polls before the wait is broken off.
constexpr double driverDeadline = 10.0;

// The data is the Driver living in driveDuring's frame, so this may run only while that function
// waits.
void drive(void* data) {
    auto* driver = static_cast<Driver*>(data);
    if (driver->ready()) {
        driver->acted = true;
        // No timeout is set again on this path, so the action runs once. It is expected to bring
        // about the end of the wait, for instance by pressing a button of the alarm.
        driver->action();
        return;
    }
    driver->waited += driverPoll;
    if (driver->waited < driverDeadline) {
        // An FLTK timeout fires once, so the next poll has to be asked for here.
        Fl::repeat_timeout(driverPoll, drive, data);
        return;
    }
    /* It never got ready: end whatever waits, so the test fails (acted
     * stays false) instead of hanging. */
    if (Fl_Window* waiting = Fl::first_window()) {
        waiting->hide();
    }
}

/* Runs wait() with the driver polling meanwhile; true when it acted. */
bool driveDuring(Driver driver, const std::function<void()>& wait) {
    // The timeout keeps the address of the parameter, which lives until this function returns.
    Fl::add_timeout(driverPoll, drive, &driver);
    wait();
    // If the wait ended by itself before the driver was ready, a poll is still pending. It must go
    // now, or it would later run on a Driver that no longer exists.
    Fl::remove_timeout(drive, &driver);
    return driver.acted;
}

/* A driver that acts on the window with this title once it is shown. */
Driver onWindow(const std::string& title, std::function<void(xdriver::WindowId)> action) {
    // The title is captured by value because the Driver outlives this call. A window that exists
    // but is not yet viewable does not count, since clicks and keys would miss it.
    auto shown = [title] {
        const xdriver::WindowId window = xdriver::findWindow(title);
        return window && xdriver::isViewable(window);
    };
    return {shown, [title, action] {
                // The window is looked up again when the action runs, so no id has to be carried
                // from the poll to the action.
                action(xdriver::findWindow(title));
            }};
}

/* The toolkit's shown window of this title, or null. */
const Fl_Window* windowTitled(const std::string& title) {
    for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window)) {
        // A window without a label has a null pointer here, which must be ruled out before the
        // comparison with a string.
        if (window->label() && title == window->label()) {
            return window;
        }
    }
    return nullptr;
}

/* Waits until the toolkit has no shown window of this title and the X
 * server has destroyed it, so that xdriver, reading the titles of all
 * windows, does not meet it half gone. */
bool windowGone(const char* title) {
    const bool gone = pumpUntil([title] { return windowTitled(title) == nullptr; });
    // FLTK forgets the window before the server has handled the request to destroy it, and xdriver
    // reads the server over another connection. XSync waits until the requests queued on FLTK's
    // connection are done.
    XSync(fl_display, False);
    return gone;
}

/* WM_CLASS of a window: "name/Class". */
std::string windowClass(xdriver::WindowId window) {
    XClassHint hint{};
    // Zero means the window carries no WM_CLASS. On success Xlib has allocated both strings, and
    // the caller frees them once they are copied.
    if (!XGetClassHint(fl_display, window, &hint)) {
        return "";
    }
    const std::string both = std::string(hint.res_name) + "/" + hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return both;
}

/* The class every window of this program carries. */
const std::string programClass = "toolkit_fltk_backend_test/Toolkit_fltk_backend_test";

// Halves are cut off: a rectangle at 100 that is 21 wide has its centre at 110.
void centreOf(const xdriver::Rect& rect, int& x, int& y) {
    x = rect.x + rect.width / 2;
    y = rect.y + rect.height / 2;
}

/* ------------------------------------------------ alarm, before dialogs */

/* The alarm window holds the message and this many buttons. */
void expectAlarmShows(const std::string& title, const std::string& message, int buttons) {
    const Fl_Window* alarm = windowTitled(title);
    // A failed assertion leaves this helper only; the caller goes on and still answers the alarm,
    // so that its loop can end.
    ASSERT_NE(alarm, nullptr) << title;
    int buttonsShown = 0, messagesShown = 0;
    for (int i = 0; i < alarm->children(); ++i) {
        const Fl_Widget* child = alarm->child(i);
        // The cast also matches classes derived from Fl_Button, such as the return button, so the
        // default button is counted with the others.
        if (dynamic_cast<const Fl_Button*>(child)) {
            ++buttonsShown;
        } else if (child->label() && message == child->label()) {
            ++messagesShown;
        }
    }
    // Exactly one widget that is no button carries the message unchanged, its line breaks
    // included.
    EXPECT_EQ(messagesShown, 1) << title;
    EXPECT_EQ(buttonsShown, buttons) << title;
}

struct AlarmCase {
    const char* what;
    const char* b2;
    const char* b3;
    // Runs from inside IupAlarm's own loop and has to bring the alarm to an end.
    std::function<void(xdriver::WindowId)> answer;
    // IupAlarm numbers its buttons from 1.
    int expected;
};

TEST(Alarm, ReturnsTheButtonChosenBeforeAnyDialogExists) {
    // Later tests call IupOpen again in the same process and accept any result but IUP_ERROR; here
    // it has to be IUP_NOERROR.
    ASSERT_EQ(IupOpen(nullptr, nullptr), IUP_NOERROR);
    const AlarmCase cases[] = {
        {"Enter presses the first button", nullptr, nullptr,
         [](xdriver::WindowId window) {
             int x, y;
             centreOf(xdriver::geometry(window), x, y);
             // The pointer goes over the alarm first, because without a window manager the key
             // goes to the window the pointer is in.
             xdriver::movePointer(x, y);
             xdriver::typeKey("Return");
         },
         1},
        {"a click on the third button", "Two", "Three",
         [](xdriver::WindowId window) {
             const xdriver::Rect frame = xdriver::geometry(window);
             const Fl_Window* alarm = windowTitled(xdriver::windowTitle(window));
             for (int i = 0; alarm && i < alarm->children(); ++i) {
                 const Fl_Widget* child = alarm->child(i);
                 if (child->label() && std::string(child->label()) == "Three") {
                     // Widget positions are relative to their window, so the window's place on the
                     // screen is added. A button at 50 that is 80 wide, in a window at 200, is
                     // clicked at 200 + 50 + 40 = 290.
                     xdriver::click(frame.x + child->x() + child->w() / 2,
                                    frame.y + child->y() + child->h() / 2);
                 }
             }
         },
         3},
        {"closing the window", "Two", nullptr, xdriver::requestClose, 1},
    };
    for (const AlarmCase& c : cases) {
        // Each case gets a title of its own, so a window left from the case before cannot be taken
        // for this one.
        const std::string title = std::string("Alarm: ") + c.what;
        // The first button is there in all cases; "Two" without a third makes 2.
        const int buttons = 1 + (c.b2 ? 1 : 0) + (c.b3 ? 1 : 0);
        // Zero is no button's number, so a result left unset cannot pass for an answer.
        int pressed = 0;
        const bool acted = driveDuring(
            onWindow(title,
                     [&](xdriver::WindowId window) {
                         // The checks run here, inside the alarm's loop, because the window exists
                         // only as long as IupAlarm has not returned. For the same reason the
                         // locals may be captured by reference.
                         expectAlarmShows(title, "\nThe message\n", buttons);
                         EXPECT_EQ(windowClass(window), programClass);
                         c.answer(window);
                     }),
            [&] { pressed = IupAlarm(title.c_str(), "\nThe message\n", " OK ", c.b2, c.b3); });
        EXPECT_TRUE(acted) << c.what;
        EXPECT_EQ(pressed, c.expected) << c.what;
        EXPECT_TRUE(windowGone(title.c_str())) << c.what;
    }
}

TEST(NoDisplay, OpenFailsAndShowEndsTheProcessWithAMessage) {
    // In this style the child is a new run of the program and not a bare fork, so it does not
    // share the X connection this process has already opened.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both ways of going wrong, an IupOpen that succeeds and an IupShow that returns, end in exit
    // code 0, which the predicate turns down. The description loads without a display; only
    // showing it needs one. The last argument is searched for anywhere in the output.
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            if (IupOpen(nullptr, nullptr) != IUP_ERROR) {
                std::exit(0);
            }
            IupLoadBuffer("lonely = dialog(label(\"alone\"))");
            IupShow(IupGetHandle("lonely"));
            std::exit(0);
        },
        [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; }, "display");
}

/* ------------------------------------------------- the demo dialog */

struct ButtonCall {
    // The button is the character '1', '2' or '3', not a number. Positions count from the canvas's
    // top left corner and go negative to the left of it or above.
    int button, pressed, x, y;
    std::string status;
};
struct MotionCall {
    int x, y;
    std::string status;
    // How many button calls had been recorded when the motion came, which places it among them: 1
    // means after the first press and before the next button call.
    size_t buttonCallsBefore;
};
struct WheelCall {
    float delta;
    int x, y;
    std::string status;
};
struct ListCall {
    Ihandle* list;
    std::string text;
    // Items are numbered from 1. State 0 reports the item that lost the selection, state 1 the one
    // that gained it.
    int item, state;
};
struct DialCall {
    // "press", "move" or "release": the three dial handlers share one vector, so that their order
    // can be checked.
    std::string callback;
    Ihandle* dial;
    double angle;
};
struct KeyCall {
    Ihandle* element;
    int code;
};

struct Recorded {
    std::vector<std::string> canvas; /* "resize WxH" and "repaint" in order */
    int width = 0, height = 0;       /* from the last RESIZE_CB */
    uint32_t lastColour = 0;         /* cleared to by the last repaint */
    // Counts over the life of the dialog and is not reset between tests, since it also picks the
    // next colour of the palette.
    int repaints = 0;
    std::vector<ButtonCall> buttons;
    std::vector<MotionCall> motions;
    std::vector<WheelCall> wheels;
    std::vector<ListCall> lists;
    std::vector<DialCall> dials;
    std::vector<KeyCall> keys;
    int closePresses = 0;
} recorded;

/* What the K_ANY handlers and the Close button return. */
int canvasKeyResult = IUP_DEFAULT;
int boxKeyResult = IUP_DEFAULT;
int dialogKeyResult = IUP_DEFAULT;
int closeResult = IUP_DEFAULT;

/* Each repaint clears to the next of these and swaps; then it clears the
 * back buffer to scratch, which only a second swap would bring on screen. */
constexpr uint32_t palette[] = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0xff00ff, 0x00ffff};
// Equal to no colour of the palette, so it cannot be counted as the last repaint's colour.
constexpr uint32_t scratch = 0x808080;

// The colour is 0xRRGGBB, and each byte becomes a share of 255: 0xff00ff gives red 1, green 0,
// blue 1.
void clearTo(uint32_t colour) {
    glClearColor(((colour >> 16) & 0xff) / 255.0f, ((colour >> 8) & 0xff) / 255.0f,
                 (colour & 0xff) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

int onRepaint(Ihandle* canvas, float, float) {
    // Goes round the six colours, so two repaints in a row differ and an old picture cannot pass
    // for the new one. With 7 repaints done, 7 % 6 = 1 picks 0x00ff00.
    const uint32_t colour = palette[recorded.repaints % std::size(palette)];
    clearTo(colour);
    IupGLSwapBuffers(canvas);
    clearTo(scratch);
    // Waits until GL has carried out everything asked for, the clear to scratch included, so the
    // back buffer is known to hold it when the handler returns.
    glFinish();
    recorded.lastColour = colour;
    ++recorded.repaints;
    recorded.canvas.push_back("repaint");
    return IUP_DEFAULT;
}

int onResize(Ihandle* canvas, int width, int height) {
    // glViewport acts on the current context, and a resize does not come from inside a repaint
    // that would have made this canvas's context current.
    IupGLMakeCurrent(canvas);
    glViewport(0, 0, width, height);
    recorded.width = width;
    recorded.height = height;
    // Goes into the same vector as the repaints, which is what lets a test check that the size
    // came first.
    recorded.canvas.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
    return IUP_DEFAULT;
}

int onButton(Ihandle*, int button, int pressed, int x, int y, char* status) {
    // The status pointer belongs to the caller, so its text is copied into a string at once.
    recorded.buttons.push_back({button, pressed, x, y, status});
    return IUP_DEFAULT;
}

int onMotion(Ihandle*, int x, int y, char* status) {
    // The number of button calls is taken at this moment and stays in the record, while the vector
    // itself keeps growing.
    recorded.motions.push_back({x, y, status, recorded.buttons.size()});
    return IUP_DEFAULT;
}

int onWheel(Ihandle*, float delta, int x, int y, char* status) {
    recorded.wheels.push_back({delta, x, y, status});
    return IUP_DEFAULT;
}

int onList(Ihandle* list, char* text, int item, int state) {
    // Serves the plain list and the drop-down alike; the list recorded with each call tells them
    // apart.
    recorded.lists.push_back({list, text, item, state});
    return IUP_DEFAULT;
}

int onDialPress(Ihandle* dial, double angle) {
    recorded.dials.push_back({"press", dial, angle});
    return IUP_DEFAULT;
}
int onDialMove(Ihandle* dial, double angle) {
    recorded.dials.push_back({"move", dial, angle});
    return IUP_DEFAULT;
}
int onDialRelease(Ihandle* dial, double angle) {
    recorded.dials.push_back({"release", dial, angle});
    return IUP_DEFAULT;
}

// The three K_ANY handlers differ only in the result they give. A test sets that result beforehand
// and so decides how far a key travels; the recorded elements show the way it took.
int onCanvasKey(Ihandle* element, int code) {
    recorded.keys.push_back({element, code});
    return canvasKeyResult;
}
int onBoxKey(Ihandle* element, int code) {
    recorded.keys.push_back({element, code});
    return boxKeyResult;
}
int onDialogKey(Ihandle* element, int code) {
    recorded.keys.push_back({element, code});
    return dialogKeyResult;
}

// What the close button's press leads to is up to closeResult: with IUP_CLOSE it ends the main
// loop, with IUP_DEFAULT it is only counted.
int onClose(Ihandle*) {
    ++recorded.closePresses;
    return closeResult;
}

// Casts the handler to the generic callback type. The call is made through the event's own
// signature, so the handler's parameters must be exactly those of the event it is named for.
template <typename Fn>
void registerHandler(const char* name, Fn handler) {
    IupSetFunction(name, reinterpret_cast<Icallback>(reinterpret_cast<void (*)()>(handler)));
}

class DemoDialog : public ::testing::Test {
protected:
    // Runs once, before the first DemoDialog test. An assertion that fails in here leaves window
    // at 0, which SetUp then checks, so the tests fail at once instead of waiting for a window
    // that is not there.
    static void SetUpTestSuite() {
        ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
        IupControlsOpen();
        IupGLCanvasOpen();
        // IupLoad returns null on success and otherwise the text of the error. The macro is a
        // string literal that the compiler joins with the path.
        const char* error = IupLoad(VIEWER_SOURCE_DIR "/tests/toolkit_fltk/demo.led");
        ASSERT_EQ(error, nullptr) << error;
        // Names are looked up when an event happens, so registering after the load is early
        // enough. It has to come before IupShow, because the first resize and repaint follow from
        // showing the dialog.
        registerHandler("onRepaint", onRepaint);
        registerHandler("onResize", onResize);
        registerHandler("onButton", onButton);
        registerHandler("onMotion", onMotion);
        registerHandler("onWheel", onWheel);
        registerHandler("onPlainList", onList);
        registerHandler("onDropList", onList);
        registerHandler("onDialPress", onDialPress);
        registerHandler("onDialMove", onDialMove);
        registerHandler("onDialRelease", onDialRelease);
        registerHandler("onCanvasKey", onCanvasKey);
        registerHandler("onBoxKey", onBoxKey);
        registerHandler("onDialogKey", onDialogKey);
        registerHandler("onClose", onClose);
        dialog = IupGetHandle("main");
        ASSERT_EQ(IupShow(dialog), IUP_NOERROR);
        window = xdriver::waitForWindow("Toolkit demo");
        ASSERT_NE(window, 0u);
        // A first repaint shows that the canvas is up and its GL context works, before the window
        // is moved.
        ASSERT_TRUE(pumpUntil([] { return recorded.repaints > 0; }));
        /* Without a window manager the dialog sits in the screen's corner;
         * the tests need room around it. */
        xdriver::move(window, 100, 100);
        // The tests turn widget positions into screen positions with this geometry, so the move
        // must have reached the server first.
        ASSERT_TRUE(pumpUntil([] { return xdriver::geometry(window).x == 100; }));
    }

    void SetUp() override {
        ASSERT_NE(window, 0u);
        // The results go back to IUP_DEFAULT before the flush, since events left over from the
        // last test may still call handlers during it. What those record is thrown away just
        // after.
        canvasKeyResult = boxKeyResult = dialogKeyResult = closeResult = IUP_DEFAULT;
        IupFlush();
        // The canvas log, its size and the repaint count are left alone: the first test reads how
        // the log began, and others compare against the running count.
        recorded.buttons.clear();
        recorded.motions.clear();
        recorded.wheels.clear();
        recorded.lists.clear();
        recorded.dials.clear();
        recorded.keys.clear();
        recorded.closePresses = 0;
    }

    /* An element's rectangle on the screen. */
    static xdriver::Rect screenRect(const char* name) {
        // FLTK gives a widget's position relative to its window even inside nested groups, so
        // adding the window's place is enough. The element must have a widget; boxes and fills
        // have none.
        const Fl_Widget* widget = iup::fltk::nativeOf(IupGetHandle(name))->widget;
        const xdriver::Rect frame = xdriver::geometry(window);
        return {frame.x + widget->x(), frame.y + widget->y(), widget->w(), widget->h()};
    }

    static void clickOn(const char* name) {
        int x, y;
        centreOf(screenRect(name), x, y);
        xdriver::click(x, y);
    }

    static Ihandle* dialog;
    // The X id of the demo window. It changes when the dialog is hidden and shown again, so the
    // test that does this stores the new one.
    static xdriver::WindowId window;
};

Ihandle* DemoDialog::dialog = nullptr;
xdriver::WindowId DemoDialog::window = 0;

TEST_F(DemoDialog, CanvasSizeIsReportedBeforeTheFirstRepaintAndOnEveryResize) {
    ASSERT_GE(recorded.canvas.size(), 2u);
    const xdriver::Rect canvas = screenRect("picture");
    // Reads the log from its very start, so this test has to run before one that clears it.
    EXPECT_EQ(recorded.canvas[0],
              "resize " + std::to_string(canvas.width) + "x" + std::to_string(canvas.height));
    EXPECT_EQ(recorded.canvas[1], "repaint");

    /* The canvas expands both ways by its own EXPAND; the column beside it
     * only holds a full-width button, so the canvas takes all the growth. */
    const xdriver::Rect before = xdriver::geometry(window);
    // Cleared before the resize, so that the first entry afterwards belongs to the new size.
    recorded.canvas.clear();
    xdriver::resize(window, before.width + 60, before.height + 40);
    ASSERT_TRUE(
        pumpUntil([] { return !recorded.canvas.empty() && recorded.canvas.back() == "repaint"; }));
    // The growth of the window goes to the canvas in full: from 200x150 it would have to report
    // "resize 260x190" before it repaints.
    EXPECT_EQ(recorded.canvas.front(), "resize " + std::to_string(canvas.width + 60) + "x" +
                                           std::to_string(canvas.height + 40));
    EXPECT_EQ(screenRect("picture").width, canvas.width + 60);
}

TEST_F(DemoDialog, WindowClassIsTheProgramsName) {
    EXPECT_EQ(windowClass(window), programClass);
}

TEST_F(DemoDialog, ScreenShowsWhatTheLastRepaintDrew) {
    const xdriver::Rect start = xdriver::geometry(window);
    for (int step = 1; step <= 3; ++step) {
        const int repaints = recorded.repaints;
        // Widths are counted from the starting one, giving 10, 20 and 30 pixels more, so the size
        // really changes in each step and forces a repaint.
        xdriver::resize(window, start.width + 10 * step, start.height);
        ASSERT_TRUE(pumpUntil([&] { return recorded.repaints > repaints; }));
        /* The repaint swapped once; a second swap would show scratch. */
        EXPECT_TRUE(pumpUntil([&] {
            const xdriver::Rect canvas = screenRect("picture");
            const xdriver::Image image = xdriver::grab(canvas);
            // The last colour has to cover the whole canvas; a single pixel of scratch or of an
            // older colour keeps the count short. The rectangle is read anew on each try because
            // the layout may still be following the resize.
            return image.count(recorded.lastColour) == size_t(canvas.width) * size_t(canvas.height);
        })) << "step "
            << step;
    }
}

struct MouseCase {
    std::string what;
    // Pressed before the mouse button and let go after it, so they are down for the whole drag.
    std::vector<const char*> held; /* modifier keysyms */
    int button;
    std::string pressStatus;
    std::string dragStatus;
    std::string releaseStatus;
};

/* Every button with every modifier: the status holds the modifiers and the
 * button at their places, at the press, the drag and the release alike. */
std::vector<MouseCase> everyButtonAndModifier() {
    const struct {
        const char* name;
        std::vector<const char*> held;
        const char* status;
    } modifiers[] = {{"", {}, "  "},
                     {" with Shift", {"Shift_L"}, "S "},
                     {" with Ctrl", {"Control_L"}, " C"},
                     {" with Shift and Ctrl", {"Shift_L", "Control_L"}, "SC"}};
    const char* names[] = {"left", "middle", "right"};
    std::vector<MouseCase> cases;
    // Three buttons with four sets of modifiers make twelve cases.
    for (int button = 1; button <= 3; ++button) {
        for (const auto& m : modifiers) {
            // Two places for the modifiers and three blank ones for the buttons. Button b goes to
            // index 1 + b: the right button with Shift turns "S    " into "S   3".
            std::string status = std::string(m.status) + "   ";
            status[1 + button] = char('0' + button);
            // One status serves for press, drag and release, because the release still counts the
            // button being let go as down.
            cases.push_back(
                {names[button - 1] + std::string(m.name), m.held, button, status, status, status});
        }
    }
    return cases;
}

TEST_F(DemoDialog, MouseReportsButtonPositionAndStatusAlsoOutsideTheCanvas) {
    const std::vector<MouseCase> cases = everyButtonAndModifier();
    const xdriver::Rect canvas = screenRect("picture");
    for (const MouseCase& c : cases) {
        recorded.buttons.clear();
        recorded.motions.clear();
        // The order matters: modifiers go down before the button and come up after it. Were they
        // released first, the status at the release would lack them.
        for (const char* key : c.held) {
            xdriver::holdKey(key, true);
        }
        xdriver::movePointer(canvas.x + 10, canvas.y + 20);
        xdriver::pressButton(c.button);
        // The press is handled by itself before the pointer moves, so the position it reports is
        // that of the press.
        ASSERT_TRUE(pumpUntil([] { return recorded.buttons.size() == 1; })) << c.what;
        /* to the left of the canvas, still held */
        xdriver::movePointer(canvas.x - 15, canvas.y + 25);
        ASSERT_TRUE(pumpUntil([] {
            return !recorded.motions.empty() && recorded.motions.back().x == -15;
        })) << c.what;
        xdriver::releaseButton(c.button);
        for (const char* key : c.held) {
            xdriver::holdKey(key, false);
        }
        // Both releases of the input are queued by now, and the second button call is the release
        // of the mouse button.
        ASSERT_TRUE(pumpUntil([] { return recorded.buttons.size() >= 2; })) << c.what;

        const ButtonCall& press = recorded.buttons[0];
        const ButtonCall& release = recorded.buttons[1];
        // The handler gets the digit as a character, so button 1 arrives as '1' and not as the
        // number 1.
        EXPECT_EQ(press.button, '0' + c.button) << c.what;
        EXPECT_EQ(press.pressed, 1) << c.what;
        EXPECT_EQ(press.x, 10) << c.what;
        EXPECT_EQ(press.y, 20) << c.what;
        EXPECT_EQ(press.status, c.pressStatus) << c.what;
        EXPECT_EQ(release.button, '0' + c.button) << c.what;
        EXPECT_EQ(release.pressed, 0) << c.what;
        // Positions keep counting from the canvas's corner outside it as well: 15 pixels to the
        // left of the canvas is -15, neither cut to 0 nor dropped.
        EXPECT_EQ(release.x, -15) << c.what;
        EXPECT_EQ(release.y, 25) << c.what;
        EXPECT_EQ(release.status, c.releaseStatus) << c.what;
        ASSERT_FALSE(recorded.motions.empty()) << c.what;
        EXPECT_EQ(recorded.motions.back().x, -15) << c.what;
        EXPECT_EQ(recorded.motions.back().y, 25) << c.what;
        EXPECT_EQ(recorded.motions.back().status, c.dragStatus) << c.what;
    }
}

/* A second button pressed while the first is held: the status of what
 * follows holds both, until each is let go. */
TEST_F(DemoDialog, StatusHoldsEveryButtonDown) {
    const xdriver::Rect canvas = screenRect("picture");
    xdriver::movePointer(canvas.x + 40, canvas.y + 30);
    xdriver::pressButton(1);
    // After each step the test waits for its call, so the four calls come one by one and their
    // order is settled.
    ASSERT_TRUE(pumpUntil([] { return recorded.buttons.size() == 1; }));
    xdriver::pressButton(3);
    ASSERT_TRUE(pumpUntil([] { return recorded.buttons.size() == 2; }));
    xdriver::movePointer(canvas.x + 45, canvas.y + 33);
    ASSERT_TRUE(
        pumpUntil([] { return !recorded.motions.empty() && recorded.motions.back().x == 45; }));
    xdriver::releaseButton(3);
    ASSERT_TRUE(pumpUntil([] { return recorded.buttons.size() == 3; }));
    xdriver::releaseButton(1);
    ASSERT_TRUE(pumpUntil([] { return recorded.buttons.size() == 4; }));

    // A release shows the status with its own button still in it: letting go of button 3 reports "
    // 1 3", and only the release of button 1 that follows has lost the 3.
    const struct {
        int button, pressed;
        const char* status;
    } expected[] = {{1, 1, "  1  "}, {3, 1, "  1 3"}, {3, 0, "  1 3"}, {1, 0, "  1  "}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(recorded.buttons[i].button, '0' + expected[i].button) << "call " << i;
        EXPECT_EQ(recorded.buttons[i].pressed, expected[i].pressed) << "call " << i;
        EXPECT_EQ(recorded.buttons[i].status, expected[i].status) << "call " << i;
        // The first two calls are the presses, made before the pointer moved from 40,30 to 45,33;
        // the two releases come after.
        EXPECT_EQ(recorded.buttons[i].x, i < 2 ? 40 : 45) << "call " << i;
        EXPECT_EQ(recorded.buttons[i].y, i < 2 ? 30 : 33) << "call " << i;
    }
    // Picks a motion that came after both presses and before the first release, so other motions
    // recorded in this test do not matter.
    const auto drag = std::find_if(recorded.motions.begin(), recorded.motions.end(),
                                   [](const MotionCall& m) { return m.buttonCallsBefore == 2; });
    ASSERT_NE(drag, recorded.motions.end()) << "a motion with both buttons down";
    EXPECT_EQ(drag->x, 45);
    EXPECT_EQ(drag->y, 33);
    EXPECT_EQ(drag->status, "  1 3");
}

TEST_F(DemoDialog, QuickDragReportsItsMotionBeforeTheRelease) {
    const xdriver::Rect canvas = screenRect("picture");
    xdriver::movePointer(canvas.x + 10, canvas.y + 10);
    // Nothing is pumped between press, move and release, so the toolkit finds them waiting
    // together and could easily handle the release before the motion.
    xdriver::pressButton(1);
    xdriver::movePointer(canvas.x + 50, canvas.y + 40);
    xdriver::releaseButton(1);
    ASSERT_TRUE(pumpUntil([] { return recorded.buttons.size() >= 2; }));
    const auto moved = std::find_if(recorded.motions.begin(), recorded.motions.end(),
                                    [](const MotionCall& m) { return m.x == 50 && m.y == 40; });
    ASSERT_NE(moved, recorded.motions.end());
    // One button call before it places the motion after the press; 2 would mean that the release
    // had been reported first.
    EXPECT_EQ(moved->buttonCallsBefore, 1u) << "between the press and the release";
    EXPECT_EQ(moved->status, "  1  ");
}

TEST_F(DemoDialog, WheelReportsOneNotchAwayAsPlusOneWithPositionAndStatus) {
    const struct {
        int button; /* X: 4 turned away from the user (up), 5 toward */
        const char* held;
        float delta;
        const char* status;
    } cases[] = {{4, nullptr, 1.0f, "     "},
                 {5, "Shift_L", -1.0f, "S    "},
                 {4, "Control_L", 1.0f, " C   "}};
    const xdriver::Rect canvas = screenRect("picture");
    for (const auto& c : cases) {
        recorded.wheels.clear();
        if (c.held) {
            xdriver::holdKey(c.held, true);
        }
        // A click of X button 4 or 5 is a single notch of the wheel.
        xdriver::click(canvas.x + 30, canvas.y + 20, c.button);
        if (c.held) {
            xdriver::holdKey(c.held, false);
        }
        ASSERT_TRUE(pumpUntil([] { return !recorded.wheels.empty(); })) << c.button;
        // One more round gives a surplus call the chance to arrive before the count is checked.
        IupFlush();
        ASSERT_EQ(recorded.wheels.size(), 1u) << c.button;
        EXPECT_EQ(recorded.wheels[0].delta, c.delta) << c.button;
        EXPECT_EQ(recorded.wheels[0].x, 30) << c.button;
        EXPECT_EQ(recorded.wheels[0].y, 20) << c.button;
        EXPECT_EQ(recorded.wheels[0].status, c.status) << c.button;
    }
    // The button record is not cleared between the cases, so this covers all three notches, their
    // X releases included.
    EXPECT_TRUE(recorded.buttons.empty()) << "a wheel notch is no button press";
}

TEST_F(DemoDialog, SecondPressOfADoubleClickIsMarked) {
    const xdriver::Rect canvas = screenRect("picture");
    xdriver::click(canvas.x + 30, canvas.y + 30);
    xdriver::click(canvas.x + 30, canvas.y + 30);
    ASSERT_TRUE(pumpUntil([] { return recorded.buttons.size() >= 4; }));
    // Two clicks make four calls: press, release, press, release. The mark is a sixth character on
    // the second press alone; the release after it is back to five.
    EXPECT_EQ(recorded.buttons[0].status, "  1  ");
    EXPECT_EQ(recorded.buttons[2].pressed, 1);
    EXPECT_EQ(recorded.buttons[2].status, "  1  D");
    EXPECT_EQ(recorded.buttons[3].status, "  1  ");
}

TEST_F(DemoDialog, PressOnTheCanvasOrADialGivesItTheFocus) {
    for (const char* name : {"picture", "wheelx", "wheely", "knob"}) {
        // The focus goes to the list before each click, so that it has to move for the check to
        // pass.
        clickOn("plainlist");
        ASSERT_TRUE(pumpUntil([] { return IupGetFocus() == IupGetHandle("plainlist"); }));
        clickOn(name);
        EXPECT_TRUE(pumpUntil([name] { return IupGetFocus() == IupGetHandle(name); })) << name;
    }
}

struct ListCase {
    const char* list;
    std::function<void()> changeToSecondItem; /* as a user, from the first */
    const char* first;
    const char* second;
};

TEST_F(DemoDialog, UsersListChangeReportsLostThenNewItemAndProgramChangeReportsNothing) {
    const ListCase cases[] = {
        {"plainlist",
         [] {
             /* the first item is selected: a click on it changes nothing */
             const xdriver::Rect list = screenRect("plainlist");
             // Eight pixels below the top edge is inside the first item's row.
             xdriver::click(list.x + list.width / 2, list.y + 8);
             // The arrow key goes to whatever has the focus, so it may be typed only once the list
             // has it.
             pumpUntil([] { return IupGetFocus() == IupGetHandle("plainlist"); });
             xdriver::typeKey("Down");
         },
         "scene", "walk"},
        {"droplist",
         [] {
             /* The menu runs its own loop inside the press. */
             const bool acted = driveDuring({[] { return Fl::grab() != nullptr; },
                                             [] {
                                                 xdriver::typeKey("Down");
                                                 xdriver::typeKey("Return");
                                             }},
                                            [] {
                                                // The click only queues input. The press is handled
                                                // in the pump that follows, and the menu's loop runs
                                                // inside that handling, where only the driver's
                                                // timeout can still act.
                                                clickOn("droplist");
                                                pumpUntil([] { return !recorded.lists.empty(); });
                                            });
             EXPECT_TRUE(acted);
         },
         "perspective", "orthographic"},
    };
    for (const ListCase& c : cases) {
        Ihandle* list = IupGetHandle(c.list);
        // Puts both lists on their first item, and must do so without a call to the handler: calls
        // report what the user does.
        IupSetAttribute(list, "VALUE", "1");
        IupFlush();
        EXPECT_TRUE(recorded.lists.empty()) << c.list << ": VALUE set by the program";

        c.changeToSecondItem();
        ASSERT_TRUE(pumpUntil([] { return recorded.lists.size() >= 2; })) << c.list;
        // The wait above ends with two calls or more; exactly two are allowed, one for the item
        // lost and one for the item gained.
        ASSERT_EQ(recorded.lists.size(), 2u) << c.list;
        EXPECT_EQ(recorded.lists[0].list, list);
        EXPECT_EQ(recorded.lists[0].text, c.first);
        EXPECT_EQ(recorded.lists[0].item, 1);
        EXPECT_EQ(recorded.lists[0].state, 0);
        EXPECT_EQ(recorded.lists[1].text, c.second);
        EXPECT_EQ(recorded.lists[1].item, 2);
        EXPECT_EQ(recorded.lists[1].state, 1);
        // The attribute follows the user's choice, although the program last set it to "1".
        EXPECT_STREQ(IupGetAttribute(list, "VALUE"), "2") << c.list;
        recorded.lists.clear();
    }

    /* A selection made by the program is the one the user's next change
     * reports as lost. */
    Ihandle* list = IupGetHandle("plainlist");
    IupSetAttribute(list, "VALUE", "3");
    IupFlush();
    EXPECT_TRUE(recorded.lists.empty());
    clickOn("picture");
    clickOn("plainlist");
    ASSERT_TRUE(pumpUntil([&] { return IupGetFocus() == list; }));
    // The click in the middle of the list may itself have chosen an item and reported it. VALUE is
    // therefore set again and the record cleared, so that the key starts from item 3.
    IupSetAttribute(list, "VALUE", "3");
    recorded.lists.clear();
    xdriver::typeKey("Up");
    ASSERT_TRUE(pumpUntil([] { return recorded.lists.size() >= 2; }));
    // Up from item 3 loses 3 and gains 2. Had the backend remembered only the user's own choices,
    // the lost item would be a different one.
    EXPECT_EQ(recorded.lists[0].item, 3);
    EXPECT_EQ(recorded.lists[0].state, 0);
    EXPECT_EQ(recorded.lists[1].item, 2);
    EXPECT_EQ(recorded.lists[1].state, 1);

    /* The user's next change reports as lost the item the last one chose. */
    recorded.lists.clear();
    xdriver::typeKey("Up");
    ASSERT_TRUE(pumpUntil([] { return recorded.lists.size() >= 2; }));
    EXPECT_EQ(recorded.lists[0].item, 2);
    EXPECT_EQ(recorded.lists[1].item, 1);
}

struct DialCase {
    const char* dial;
    int dx, dy;
    // Only the direction of the turn is checked, not its size.
    int sign; /* of the angle after the move */
};

TEST_F(DemoDialog, DialAngleIsZeroAtThePressAndFollowsTheMovement) {
    // Screen positions grow downwards, so -20 on the upright dial is a move up, and that counts as
    // positive. Movement across a dial's axis has to leave the angle at 0.
    const DialCase cases[] = {
        {"wheelx", 20, 0, +1},  {"wheelx", -20, 0, -1}, {"wheelx", 0, 15, 0},
        {"wheely", 0, -20, +1}, {"wheely", 0, 20, -1},  {"wheely", 15, 0, 0},
    };
    for (const DialCase& c : cases) {
        recorded.dials.clear();
        int x, y;
        centreOf(screenRect(c.dial), x, y);
        xdriver::movePointer(x, y);
        /* a quick turn: the toolkit sees it all at once */
        xdriver::pressButton(1);
        xdriver::movePointer(x + c.dx, y + c.dy);
        xdriver::releaseButton(1);
        ASSERT_TRUE(pumpUntil([] {
            return !recorded.dials.empty() && recorded.dials.back().callback == "release";
        })) << c.dial;
        ASSERT_GE(recorded.dials.size(), 3u) << c.dial;
        const DialCall& press = recorded.dials.front();
        const DialCall& release = recorded.dials.back();
        EXPECT_EQ(press.callback, "press");
        EXPECT_EQ(press.dial, IupGetHandle(c.dial));
        EXPECT_EQ(press.angle, 0.0) << c.dial;
        // The call just before the release is the last movement, which carries the whole of the
        // turn even if there were several.
        const DialCall& move = recorded.dials[recorded.dials.size() - 2];
        EXPECT_EQ(move.callback, "move") << c.dial;
        for (const DialCall* call : {&move, &release}) {
            // Gives 1, 0 or -1: an angle of -0.3 makes 0 - 1 = -1. The release has to agree with
            // the last movement.
            const int sign = (call->angle > 0) - (call->angle < 0);
            EXPECT_EQ(sign, c.sign)
                << c.dial << " moved by " << c.dx << "," << c.dy << ": " << call->callback;
        }
    }
}

TEST_F(DemoDialog, CircularDialGivesThePointersDirectionInDegrees) {
    const xdriver::Rect knob = screenRect("knob");
    int x, y;
    centreOf(knob, x, y);
    // Unlike the other two kinds, this dial already gives a direction at the press. Right is 0 and
    // up is 90 degrees; up is a negative dy on the screen.
    const struct {
        int dx, dy;
        double degrees;
    } cases[] = {{12, 0, 0.0}, {0, -12, 90.0}, {-12, 0, 180.0}};
    for (const auto& c : cases) {
        recorded.dials.clear();
        // One pixel off the axis at 12 pixels out is about 5 degrees, well within the 10 allowed
        // below. Taking the absolute value lets the left side come as 180 or -180.
        xdriver::click(x + c.dx, y + c.dy);
        ASSERT_TRUE(pumpUntil([] { return !recorded.dials.empty(); }));
        /* the pointer is within a pixel of the axis, 12 pixels out */
        EXPECT_NEAR(std::fabs(recorded.dials[0].angle), c.degrees, 10.0);
    }
}

/* Draws what is pending and waits until the server has done it, so that a
 * grab on the driver's connection sees it. */
void drawnOnScreen() {
    IupFlush();
    // The flush sends the drawing, but the server may still be working on it; xdriver's connection
    // is not ordered with FLTK's.
    XSync(fl_display, False);
}

/* The pixels of an image outside a rectangle inset by `margin` on each side
 * that differ from another image of the same area. */
size_t changedAround(const xdriver::Image& before, const xdriver::Image& after, int margin) {
    // Both images must have the same size, since one pair of positions reads both. With a margin
    // of 8, an image 116 pixels wide has its inner part from 8 to 107, and only pixels outside
    // that are compared.
    size_t changed = 0;
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            const bool inside = x >= margin && x < before.width - margin && y >= margin &&
                                y < before.height - margin;
            changed += !inside && before.at(x, y) != after.at(x, y);
        }
    }
    return changed;
}

TEST_F(DemoDialog, DialDrawsOnlyInsideItsRectangleWhileDragged) {
    // A step of 0,0 marks the circular dial, whose pointer goes round instead of along a line.
    const struct {
        const char* dial;
        int dx, dy; /* per step of the drag */
    } cases[] = {{"wheelx", 4, 0}, {"wheely", 0, -3}, {"knob", 0, 0}};
    constexpr int margin = 8;
    for (const auto& c : cases) {
        /* the press moves the focus here first: what that redraws is not
         * the dial's drawing */
        clickOn(c.dial);
        ASSERT_TRUE(pumpUntil([&] { return IupGetFocus() == IupGetHandle(c.dial); }));
        const xdriver::Rect dial = screenRect(c.dial);
        // The grabbed area is the dial with 8 pixels more on each side. changedAround gets the
        // same margin, so it looks at just this ring.
        const xdriver::Rect around{dial.x - margin, dial.y - margin, dial.width + 2 * margin,
                                   dial.height + 2 * margin};
        // The picture to compare with also comes from a full redraw, so that both are drawn in the
        // same way.
        Fl::first_window()->redraw();
        drawnOnScreen();
        const xdriver::Image before = xdriver::grab(around);
        int x, y;
        centreOf(dial, x, y);
        xdriver::movePointer(x, y);
        xdriver::pressButton(1);
        for (int step = 1; step <= 12; ++step) {
            /* the knob's pointer goes round its centre */
            const double turn = step * 0.5;
            // The circle has a radius of 14 and moves on by half a radian per step. At step 3 the
            // angle is 1.5, so the pointer is 1 pixel to the right of the centre and 14 above it.
            // The height is subtracted because the screen counts downwards.
            const int px =
                c.dx || c.dy ? x + step * c.dx : x + int(std::lround(14 * std::cos(turn)));
            const int py =
                c.dx || c.dy ? y + step * c.dy : y - int(std::lround(14 * std::sin(turn)));
            xdriver::movePointer(px, py);
            ASSERT_TRUE(pumpUntil([step] {
                // Waits until this step's movement has been handled, so that the dial has turned
                // before the picture is taken. Only "move" calls are counted; the click that gave
                // the focus has added a press and a release.
                return std::count_if(
                           recorded.dials.begin(), recorded.dials.end(),
                           [](const DialCall& call) { return call.callback == "move"; }) >= step;
            })) << c.dial
                << " step " << step;
            /* The whole window drawn again: a dial's redraw alone reaches the
             * screen only within its own rectangle. */
            Fl::first_window()->redraw();
            drawnOnScreen();
            // The turning dial may change its own rectangle as it likes, but not one pixel of the
            // ring around it.
            EXPECT_EQ(changedAround(before, xdriver::grab(around), margin), 0u)
                << c.dial << " step " << step;
        }
        xdriver::releaseButton(1);
        ASSERT_TRUE(pumpUntil([] {
            return !recorded.dials.empty() && recorded.dials.back().callback == "release";
        })) << c.dial;
        // The movements of this dial must not count towards the steps of the next.
        recorded.dials.clear();
    }
}

TEST_F(DemoDialog, CircularDialsMarkStartsAtTheKnobsCentre) {
    const xdriver::Rect knob = screenRect("knob");
    int x, y;
    centreOf(knob, x, y);
    xdriver::click(x + 12, y); /* angle 0: the mark points right */
    ASSERT_TRUE(pumpUntil(
        [] { return !recorded.dials.empty() && recorded.dials.back().callback == "release"; }));
    drawnOnScreen();
    /* inside the box's border */
    constexpr int inset = 3;
    const xdriver::Image inner = xdriver::grab(
        {knob.x + inset, knob.y + inset, knob.width - 2 * inset, knob.height - 2 * inset});
    // The smallest rectangle around the black pixels; with the border left out, these are the
    // mark. No black at all gives a width of 0.
    const xdriver::Rect mark = inner.boundsOf(0x000000);
    ASSERT_GT(mark.width, 0);
    // The mark was measured in the inner picture, so the inset is added to get back to positions
    // in the knob. A pixel either way is allowed for rounding.
    EXPECT_NEAR(mark.x + inset, knob.width / 2, 1);
    EXPECT_NEAR(mark.y + inset, knob.height / 2, 1);
    // At angle 0 the mark lies flat: at most two pixels high and at least a quarter of the knob's
    // width long.
    EXPECT_LE(mark.height, 2);
    EXPECT_GE(mark.width, knob.width / 4);
}

struct KeyCase {
    const char* what;
    const char* focus; /* element clicked first */
    const char* keysym;
    // What the three K_ANY handlers return: IUP_CONTINUE passes the key on to the next handler up,
    // while IUP_DEFAULT and IUP_IGNORE end the search.
    int canvasResult, boxResult, dialogResult;
    // Elements that have no K_ANY handler are passed over and do not appear: a key typed in the
    // list is first seen by "controls".
    std::vector<const char*> called; /* elements whose K_ANY ran, in order */
    int code;
    // Null means that the focus must have left the element clicked first, wherever it went.
    const char* focusAfter;
};

TEST_F(DemoDialog, KeyIsLookedForFromTheFocusedElementUp) {
    const KeyCase cases[] = {
        {"DEFAULT on the canvas ends the search",
         "picture",
         "w",
         IUP_DEFAULT,
         IUP_DEFAULT,
         IUP_DEFAULT,
         {"picture"},
         K_w,
         "picture"},
        {"CONTINUE goes on to the dialog",
         "picture",
         "w",
         IUP_CONTINUE,
         IUP_DEFAULT,
         IUP_DEFAULT,
         {"picture", "main"},
         K_w,
         "picture"},
        {"from a list through its box",
         "plainlist",
         "a",
         IUP_DEFAULT,
         IUP_CONTINUE,
         IUP_DEFAULT,
         {"controls", "main"},
         K_a,
         "plainlist"},
        {"IGNORE keeps an arrow from moving the focus",
         "picture",
         "Right",
         IUP_IGNORE,
         IUP_DEFAULT,
         IUP_DEFAULT,
         {"picture"},
         K_RIGHT,
         "picture"},
        {"DEFAULT lets the arrow move the focus",
         "picture",
         "Right",
         IUP_DEFAULT,
         IUP_DEFAULT,
         IUP_DEFAULT,
         {"picture"},
         K_RIGHT,
         nullptr},
    };
    for (const KeyCase& c : cases) {
        clickOn(c.focus);
        ASSERT_TRUE(pumpUntil([&] { return IupGetFocus() == IupGetHandle(c.focus); })) << c.what;
        // Set once the focus has arrived and before the key is typed, so that they apply to this
        // key alone.
        canvasKeyResult = c.canvasResult;
        boxKeyResult = c.boxResult;
        dialogKeyResult = c.dialogResult;
        recorded.keys.clear();
        xdriver::typeKey(c.keysym);
        ASSERT_TRUE(pumpUntil([&] { return recorded.keys.size() >= c.called.size(); })) << c.what;
        // The wait ends at the expected number of calls; this further round lets a handler that
        // should not run show itself.
        IupFlush();
        ASSERT_EQ(recorded.keys.size(), c.called.size()) << c.what;
        for (size_t i = 0; i < c.called.size(); ++i) {
            EXPECT_EQ(recorded.keys[i].element, IupGetHandle(c.called[i])) << c.what << " #" << i;
            EXPECT_EQ(recorded.keys[i].code, c.code) << c.what;
        }
        // IGNORE and DEFAULT both end the search. They differ in what FLTK then does with the
        // arrow: nothing, or moving the focus.
        if (c.focusAfter) {
            EXPECT_EQ(IupGetFocus(), IupGetHandle(c.focusAfter)) << c.what;
        } else {
            EXPECT_NE(IupGetFocus(), IupGetHandle(c.focus)) << c.what;
        }
    }
}

TEST_F(DemoDialog, KeysWithoutACodeNeverReachTheHandler) {
    clickOn("picture");
    ASSERT_TRUE(pumpUntil([] { return IupGetFocus() == IupGetHandle("picture"); }));
    xdriver::typeKey("Shift_L");
    // Reported with the capital's code. It also serves as a marker: events come in order, so once
    // it has been seen the Shift key before it has been dealt with.
    xdriver::typeKey("d", {"shift"});
    ASSERT_TRUE(pumpUntil([] { return !recorded.keys.empty(); }));
    IupFlush();
    ASSERT_EQ(recorded.keys.size(), 1u);
    EXPECT_EQ(recorded.keys[0].code, K_D);
}

TEST_F(DemoDialog, InactiveBoxTakesNoClicksOnWhatItHolds) {
    // The attribute is set on the box, not on the button: what a box holds goes inactive with it.
    IupSetAttribute(IupGetHandle("controls"), "ACTIVE", "NO");
    clickOn("closebutton");
    /* events come in order: once a later click has been seen, so has this */
    clickOn("picture");
    ASSERT_TRUE(pumpUntil([] { return recorded.buttons.size() >= 2; }));
    EXPECT_EQ(recorded.closePresses, 0);

    IupSetAttribute(IupGetHandle("controls"), "ACTIVE", "YES");
    // Active again, the same click works, which shows that the first one was aimed well. It also
    // leaves the shared dialog usable for the tests that follow.
    clickOn("closebutton");
    EXPECT_TRUE(pumpUntil([] { return recorded.closePresses == 1; }));
}

TEST_F(DemoDialog, EscapeLeftToTheDialogDoesNotCloseIt) {
    clickOn("picture");
    ASSERT_TRUE(pumpUntil([] { return IupGetFocus() == IupGetHandle("picture"); }));
    xdriver::typeKey("Escape");
    xdriver::typeKey("w"); /* seen after Escape, so Escape was handled */
    ASSERT_TRUE(pumpUntil([] { return recorded.keys.size() >= 2; }));
    EXPECT_EQ(recorded.keys[0].code, K_ESC);
    // The dialog's own handler returned IUP_DEFAULT for Escape, and a plain FLTK window would
    // close on that key.
    EXPECT_TRUE(xdriver::isViewable(window));
}

/* A key the event loop hands to a dialog goes to that dialog's K_ANY
 * handlers, even while the keyboard focus is in another dialog, as it is
 * under a modal one. */
TEST_F(DemoDialog, KeyGoesToTheDialogItCameToNotTheOneWithTheFocus) {
    ASSERT_EQ(IupLoadBuffer(R"(second = dialog[TITLE="Second", K_ANY=onDialogKey](
                                   label("Only a label")))"),
              nullptr);
    Ihandle* second = IupGetHandle("second");
    ASSERT_EQ(IupShow(second), IUP_NOERROR);
    ASSERT_NE(xdriver::waitForWindow("Second"), 0u);
    auto* secondWindow = static_cast<Fl_Window*>(iup::fltk::nativeOf(second)->widget);
    // Puts the focus in the other dialog by hand, since a key typed through the server could not
    // be steered to a window that does not have it.
    Fl::focus(iup::fltk::nativeOf(IupGetHandle("picture"))->widget);
    recorded.keys.clear();

    // FLTK's event text is a pointer to writable characters and stays set after the call, so the
    // buffer is static.
    static char typed[] = "w";
    // Builds the key event in FLTK's own event variables and then hands it straight to the window,
    // past the X server.
    Fl::e_keysym = 'w';
    Fl::e_state = 0;
    Fl::e_text = typed;
    Fl::e_length = 1;
    Fl::handle(FL_KEYBOARD, secondWindow);

    // Fl::handle runs the handlers before it returns, so there is nothing to wait for.
    ASSERT_EQ(recorded.keys.size(), 1u);
    EXPECT_EQ(recorded.keys[0].element, second);
    EXPECT_EQ(recorded.keys[0].code, K_w);
    IupDestroy(second);
    EXPECT_TRUE(windowGone("Second"));
}

/* The main loop, with the driver acting on the dialog from inside it. */
bool mainLoopWhile(std::function<void(xdriver::WindowId)> action) {
    // The main loop blocks, so the driver's timeout is the way to act on the dialog while it runs.
    return driveDuring(onWindow("Toolkit demo", std::move(action)), [] { IupMainLoop(); });
}

TEST_F(DemoDialog, CloseFromAHandlerEndsTheMainLoop) {
    // It is this result, and not the button itself, that ends the loop.
    closeResult = IUP_CLOSE;
    EXPECT_TRUE(mainLoopWhile([](xdriver::WindowId) { clickOn("closebutton"); }));
    EXPECT_EQ(recorded.closePresses, 1);

    /* and from K_ANY */
    clickOn("picture");
    ASSERT_TRUE(pumpUntil([] { return IupGetFocus() == IupGetHandle("picture"); }));
    canvasKeyResult = IUP_CLOSE;
    EXPECT_TRUE(mainLoopWhile([](xdriver::WindowId) { xdriver::typeKey("w"); }));
    ASSERT_EQ(recorded.keys.size(), 1u);
    // IUP_CLOSE ends the loop but does not hide the dialog, which the tests after this one still
    // need.
    EXPECT_TRUE(xdriver::isViewable(window));
}

TEST_F(DemoDialog, ClosingTheLastDialogEndsTheMainLoop) {
    // No handler returns IUP_CLOSE here: the loop ends because its last shown dialog is gone.
    EXPECT_TRUE(mainLoopWhile(xdriver::requestClose));
    EXPECT_TRUE(windowGone("Toolkit demo"));

    /* Shown again, with a new GL context: the size comes first again. */
    recorded.canvas.clear();
    IupShow(dialog);
    EXPECT_TRUE(pumpUntil([] {
        // Showing the dialog again makes a new X window, so the shared id is replaced for whoever
        // uses it next.
        window = xdriver::findWindow("Toolkit demo");
        return window && xdriver::isViewable(window);
    }));
    ASSERT_TRUE(
        pumpUntil([] { return !recorded.canvas.empty() && recorded.canvas.back() == "repaint"; }));
    // Found at position 0 means that the entry starts with "resize ". The size has to be the first
    // entry again, even if it is the same as before.
    EXPECT_EQ(recorded.canvas.front().rfind("resize ", 0), 0u) << recorded.canvas.front();
}

/* ------------------------------------------------ dialogs of one case */

/* Shows the dialog of this name and waits until its window with this title
 * is viewable; 0 when it did not come. */
xdriver::WindowId showDialog(const char* dialog, const char* title) {
    if (IupShow(IupGetHandle(dialog)) != IUP_NOERROR) {
        return 0;
    }
    xdriver::WindowId shown = 0;
    // Without a window manager's word on it, the window counts as shown once the server has it
    // mapped; the events that lead there are handled by the pump.
    pumpUntil([&] {
        shown = xdriver::findWindow(title);
        return shown && xdriver::isViewable(shown);
    });
    return shown;
}

/* Loads a description first. */
xdriver::WindowId showLoaded(const char* description, const char* dialog, const char* title) {
    // The elements and names made here live until the dialog is destroyed, so a test that loads
    // the same names again calls destroyShown first.
    const char* error = IupLoadBuffer(description);
    EXPECT_EQ(error, nullptr) << error;
    return error ? 0 : showDialog(dialog, title);
}

/* Destroys a dialog shown by showLoaded and waits until its window is gone. */
void destroyShown(const char* dialog, const char* title) {
    // Takes the named elements inside the dialog with it, which frees their names for the next
    // description.
    IupDestroy(IupGetHandle(dialog));
    EXPECT_TRUE(windowGone(title)) << title;
}

/* ------------------------------------------------------------ layout */

/* Margins, gaps, alignment, SIZE units, fill and equal shares, in a dialog
 * of a given size; destroyed while shown at the end. */
constexpr const char* layoutDescription = R"(
    ltop = button("Top", onNothing)
    lleft = label[EXPAND=YES]("same")
    lright = label[EXPAND=YES]("same")
    lsized = label[SIZE=40x16]("sized")
    lbottom = button("Bottom", onNothing)
    layout = dialog[TITLE="Layout", RASTERSIZE=300x200](
        vbox[MARGIN=10x5, GAP=7, ALIGNMENT=ARIGHT](
            ltop, hbox[GAP=4](lleft, lright), fill(), lsized, lbottom))
)";

// Relative to the window, unlike DemoDialog::screenRect, so it needs no place on the screen. To
// click there, the window's position has to be added.
xdriver::Rect widgetRect(const char* name) {
    const Fl_Widget* widget = iup::fltk::nativeOf(IupGetHandle(name))->widget;
    return {widget->x(), widget->y(), widget->w(), widget->h()};
}

TEST(Layout, BoxesPlaceTheirChildrenByMarginGapAlignmentAndExpansion) {
    ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
    ASSERT_EQ(IupLoadBuffer(layoutDescription), nullptr);
    Ihandle* layout = IupGetHandle("layout");
    ASSERT_EQ(IupShow(layout), IUP_NOERROR);
    xdriver::WindowId shown = 0;
    ASSERT_TRUE(pumpUntil([&] {
        shown = xdriver::findWindow("Layout");
        return shown && xdriver::isViewable(shown);
    }));
    const xdriver::Rect frame = xdriver::geometry(shown);
    EXPECT_EQ(frame.width, 300);
    EXPECT_EQ(frame.height, 200);

    const xdriver::Rect top = widgetRect("ltop"), left = widgetRect("lleft"),
                        right = widgetRect("lright"), sized = widgetRect("lsized"),
                        bottom = widgetRect("lbottom");
    /* right-aligned inside the 10x5 margin */
    EXPECT_EQ(top.y, 5);
    // The dialog is 300 wide with a margin of 10, so the right edge of what is right-aligned is at
    // 290.
    EXPECT_EQ(top.x + top.width, 290);
    EXPECT_EQ(sized.x + sized.width, 290);
    /* the row spans the inner width, shared equally by its two labels */
    EXPECT_EQ(left.x, 10);
    EXPECT_EQ(left.y, top.y + top.height + 7);
    EXPECT_EQ(right.x, left.x + left.width + 4);
    EXPECT_EQ(right.x + right.width, 290);
    // The inner width is 300 - 20 = 280. Less the gap of 4, that leaves 276, or 138 for each
    // label: one runs from 10 to 148, the other from 152 to 290.
    EXPECT_EQ(left.width, right.width);
    /* SIZE counts quarter characters across and eighth lines down */
    EXPECT_EQ(sized.width, 40 * iup::fltk::averageCharacterWidth() / 4);
    EXPECT_EQ(sized.height, 16 * iup::fltk::fontLineHeight() / 8);
    /* fill takes the rest, so the last ones sit on the bottom margin */
    EXPECT_EQ(bottom.y + bottom.height, 195);
    EXPECT_EQ(sized.y + sized.height + 7, bottom.y);

    IupDestroy(layout);
    EXPECT_TRUE(windowGone("Layout"));
    // The children's names went with the dialog, although only the dialog was destroyed.
    EXPECT_EQ(IupGetHandle("ltop"), nullptr);
}

struct LayoutCase {
    const char* what;
    const char* la; /* the elements named la and lb */
    const char* lb;
    const char* row; /* the content of a dialog 301 pixels wide */
    // Runs while the dialog is shown, since it reads the positions of live widgets.
    std::function<void()> check;
};

TEST(Layout, FillExpansionAndUnevenSharesReachTheBoxEdge) {
    ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
    const LayoutCase cases[] = {
        {"fill in an hbox takes the spare width", R"(label("a"))", R"(label("b"))",
         "hbox(la, fill(), lb)",
         [] {
             EXPECT_EQ(widgetRect("lb").x + widgetRect("lb").width, 301);
         }},
        {"fill with RASTERSIZE only keeps its width", R"(label("a"))", R"(label("b"))",
         "hbox(la, fill[RASTERSIZE=10x](), lb)",
         [] {
             // A size given with "10x" sets the width alone. Having one keeps the fill from
             // growing, so the second label follows right after it.
             const xdriver::Rect a = widgetRect("la");
             EXPECT_EQ(widgetRect("lb").x, a.x + a.width + 10);
         }},
        {"fill with SIZE only keeps its width", R"(label("a"))", R"(label("b"))",
         "hbox(la, fill[SIZE=40x](), lb)",
         [] {
             const xdriver::Rect a = widgetRect("la");
             EXPECT_EQ(widgetRect("lb").x,
                       a.x + a.width + 40 * iup::fltk::averageCharacterWidth() / 4);
         }},
        {"two expanding children share an odd spare width to the last pixel",
         R"(label[RASTERSIZE=40x, EXPAND=YES]("a"))", R"(label[RASTERSIZE=40x, EXPAND=YES]("b"))",
         "hbox(la, lb)",
         [] {
             const xdriver::Rect a = widgetRect("la"), b = widgetRect("lb");
             // Each label asks for 40, which leaves 301 - 80 = 221 to share. One must get 110 and
             // the other 111, or a pixel would be left over at the edge.
             EXPECT_EQ(b.x, a.x + a.width);
             EXPECT_EQ(b.x + b.width, 301);
             EXPECT_LE(std::abs(a.width - b.width), 1);
         }},
        {"EXPAND=VERTICAL takes the dialog's height and no spare width",
         R"(label[EXPAND=VERTICAL]("a"))", R"(label("b"))", "hbox(la, lb)",
         [] {
             const xdriver::Rect a = widgetRect("la"), b = widgetRect("lb");
             // The dialog is 60 high with no margin, so a child that grows downwards is 60 high as
             // well.
             EXPECT_EQ(a.height, 60);
             EXPECT_LT(b.height, 60);
             EXPECT_EQ(b.x, a.x + a.width);
             EXPECT_LT(b.x + b.width, 301);
         }},
        {"EXPAND=HORIZONTAL takes the spare width and not the height",
         R"(label[EXPAND=HORIZONTAL]("a"))", R"(label("b"))", "hbox(la, lb)",
         [] {
             const xdriver::Rect a = widgetRect("la"), b = widgetRect("lb");
             EXPECT_LT(a.height, 60);
             EXPECT_EQ(b.x + b.width, 301);
         }},
        {"a drop-down is at least as tall as a label", R"(label("Xy"))",
         R"(list[DROPDOWN=YES, 1="Xy"](onNothing))", "hbox(la, lb)",
         [] {
             EXPECT_GE(widgetRect("lb").height, widgetRect("la").height);
         }},
        /* a fill stretches its own box only, so the box holding it takes no
         * spare room the other way */
        {"fill in an hbox takes no height", R"(label("a"))", R"(label("b"))",
         "vbox(hbox(fill(), la), lb)",
         [] {
             const xdriver::Rect a = widgetRect("la"), b = widgetRect("lb");
             EXPECT_EQ(a.x + a.width, 301);
             EXPECT_EQ(b.y, a.y + a.height);
         }},
        {"fill in a vbox takes no width", R"(label("a"))", R"(label("b"))",
         "hbox(vbox(fill(), la), lb)",
         [] {
             const xdriver::Rect a = widgetRect("la"), b = widgetRect("lb");
             EXPECT_EQ(a.y + a.height, 60);
             EXPECT_EQ(b.x, a.x + a.width);
         }},
        {"ALIGNMENT=ACENTER centres each child across a vbox", R"(label[RASTERSIZE=41x10]("a"))",
         R"(label[RASTERSIZE=20x10]("b"))", "vbox[ALIGNMENT=ACENTER](la, lb)",
         [] { /* the box is as wide as its widest child */
              EXPECT_EQ(widgetRect("la").x, 0);
              // The widest child sets the width at 41, and (41 - 20) / 2 is 10 in whole numbers.
              EXPECT_EQ(widgetRect("lb").x, (41 - 20) / 2);
         }},
        {"ALIGNMENT=ACENTER centres each child across an hbox", R"(label[RASTERSIZE=40x11]("a"))",
         R"(label[RASTERSIZE=40x20]("b"))", "hbox[ALIGNMENT=ACENTER](la, lb)",
         [] { /* the box is as tall as its tallest child */
              // The row is as high as its tallest child, 20, so the smaller one starts at (20 -
              // 11) / 2 = 4.
              EXPECT_EQ(widgetRect("la").y, (20 - 11) / 2);
              EXPECT_EQ(widgetRect("lb").y, 0);
         }},
        {"a frame's expanding child fills it to its border and no further",
         R"(label[EXPAND=YES]("a"))", R"(frame[TITLE="Title"](la))", "hbox(lb)",
         [] {
             const xdriver::Rect child = widgetRect("la"), frame = widgetRect("lb");
             // The border is measured on the left and then expected on the right and at the
             // bottom. At the top the child starts lower, since the title needs room there.
             const int border = child.x - frame.x;
             EXPECT_GT(border, 0);
             EXPECT_EQ(frame.x + frame.width - (child.x + child.width), border);
             EXPECT_EQ(frame.y + frame.height - (child.y + child.height), border);
             EXPECT_GT(child.y - frame.y, border);
             EXPECT_EQ(frame.height, 60);
         }},
    };
    for (const LayoutCase& c : cases) {
        // la comes first because lb may hold it, as in the frame's case. A case's row then uses
        // the two names inside a dialog of 301x60, an odd width that shows up uneven shares.
        const std::string description = std::string("la = ") + c.la + "\nlb = " + c.lb +
                                        "\nspread = dialog[TITLE=Spread, RASTERSIZE=301x60](" +
                                        c.row + ")";
        ASSERT_NE(showLoaded(description.c_str(), "spread", "Spread"), 0u) << c.what;
        SCOPED_TRACE(c.what);
        c.check();
        // Frees the names la, lb and spread, which the next case defines anew.
        destroyShown("spread", "Spread");
    }
}

/* ------------------------------------------- a handler ends its dialog */

std::vector<int> doomedStates;

// The item lost is reported first, so the dialog goes away while the backend is still in the
// middle of reporting one change and has the second call ahead of it.
int onDoomedList(Ihandle*, char*, int, int state) {
    doomedStates.push_back(state);
    if (state == 0) {
        IupDestroy(IupGetHandle("doomed"));
    }
    return IUP_DEFAULT;
}

TEST(Destroying, ListHandlerMayDestroyItsDialogBeforeTheSecondCall) {
    ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
    ASSERT_EQ(IupLoadBuffer(R"(
        doomedlist = list[1="one", 2="two", VALUE=1](onDoomedList)
        doomed = dialog[TITLE="Doomed"](doomedlist))"),
              nullptr);
    registerHandler("onDoomedList", onDoomedList);
    ASSERT_EQ(IupShow(IupGetHandle("doomed")), IUP_NOERROR);
    xdriver::WindowId shown = 0;
    ASSERT_TRUE(pumpUntil([&] {
        shown = xdriver::findWindow("Doomed");
        return shown && xdriver::isViewable(shown);
    }));
    const xdriver::Rect frame = xdriver::geometry(shown);
    const xdriver::Rect list = widgetRect("doomedlist");
    /* the first item is selected: the click only gives the list the focus */
    xdriver::click(frame.x + list.x + list.width / 2, frame.y + list.y + 8);
    ASSERT_TRUE(pumpUntil([] { return IupGetFocus() == IupGetHandle("doomedlist"); }));
    xdriver::typeKey("Down");
    EXPECT_TRUE(windowGone("Doomed"));
    // Only the call for the lost item was made. A second one would have passed a list that no
    // longer exists.
    EXPECT_EQ(doomedStates, std::vector<int>{0});
}

/* A frame whose child is destroyed is laid out again empty, its border
 * and title alone. */
TEST(Destroying, AFrameWhoseChildIsGoneIsLaidOutEmpty) {
    ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
    ASSERT_NE(showLoaded(R"(
        framed = label[RASTERSIZE=40x20]("in")
        holder = frame[TITLE="T"](framed)
        below = label("below")
        emptied = dialog[TITLE="Emptied"](vbox(holder, below)))",
                         "emptied", "Emptied"),
              0u);
    const xdriver::Rect before = widgetRect("holder");
    // The frame stays and loses its only child, so the layout has to cope with a frame that holds
    // nothing.
    IupDestroy(IupGetHandle("framed"));
    // A new size for the label below sets off the layout whose results are read next.
    IupSetAttribute(IupGetHandle("below"), "RASTERSIZE", "60x20");
    IupFlush();
    EXPECT_EQ(widgetRect("holder").x, before.x);
    EXPECT_EQ(widgetRect("holder").y, before.y);
    // The child was 20 high and the frame wraps it closely, so the frame shrinks by exactly that.
    EXPECT_EQ(widgetRect("holder").height, before.height - 20);  // the child's 20 gone
    EXPECT_EQ(widgetRect("below").width, 60);
    destroyShown("emptied", "Emptied");
}

/* ------------------------------------------------ pixel format */

struct PixelFormat {
    // -1 stands for no repaint yet, because 0 is a real answer: a canvas without a depth buffer.
    int depthBits = -1;
    GLboolean doubleBuffered = GL_FALSE;
} pixelFormat;

int onFormatRepaint(Ihandle* canvas, float, float) {
    // GL answers these only for a current context, which is why they are asked in the repaint and
    // not in the test.
    glGetIntegerv(GL_DEPTH_BITS, &pixelFormat.depthBits);
    glGetBooleanv(GL_DOUBLEBUFFER, &pixelFormat.doubleBuffered);
    glClear(GL_COLOR_BUFFER_BIT);
    IupGLSwapBuffers(canvas);
    return IUP_DEFAULT;
}

TEST(PixelFormat, CanvasHasExactlyTheBuffersItsAttributesAskFor) {
    ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
    registerHandler("onFormatRepaint", onFormatRepaint);
    // A canvas that does not mention DEPTH_SIZE has no depth buffer, and one that does not mention
    // BUFFER is single buffered. The display may give more bits than asked for, so the wanted
    // depth is a range: 16 may turn out as 24.
    const struct {
        const char* attributes;
        int depthAtLeast, depthAtMost;
        bool doubleBuffered;
    } cases[] = {
        {"BUFFER=DOUBLE", 0, 0, true},
        {"BUFFER=SINGLE, DEPTH_SIZE=0", 0, 0, false},
        {"BUFFER=DOUBLE, DEPTH_SIZE=16", 16, 32, true},
        {"DEPTH_SIZE=24", 24, 32, false},
    };
    for (const auto& c : cases) {
        const std::string description = std::string("formatdialog = dialog[TITLE=Format](") +
                                        "glcanvas[RASTERSIZE=64x48, " + c.attributes +
                                        "](onFormatRepaint))";
        // Back to -1, or the wait below would end at once with the values of the case before.
        pixelFormat = {};
        ASSERT_NE(showLoaded(description.c_str(), "formatdialog", "Format"), 0u) << c.attributes;
        ASSERT_TRUE(pumpUntil([] { return pixelFormat.depthBits >= 0; })) << c.attributes;
        EXPECT_GE(pixelFormat.depthBits, c.depthAtLeast) << c.attributes;
        EXPECT_LE(pixelFormat.depthBits, c.depthAtMost) << c.attributes;
        EXPECT_EQ(pixelFormat.doubleBuffered == GL_TRUE, c.doubleBuffered) << c.attributes;
        destroyShown("formatdialog", "Format");
    }
}
TEST(PixelFormat, AFormatTheDisplayDoesNotOfferEndsTheProcessWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit code 0 is reached only if IupShow returns, and then the test fails. The depth asked for
    // is beyond what a display offers, and the message has to name the dialog and the buffers it
    // could not get.
    EXPECT_EXIT(
        {
            IupOpen(nullptr, nullptr);
            IupLoadBuffer(R"(deep = dialog[TITLE=Deep](
                                 glcanvas[BUFFER=DOUBLE, DEPTH_SIZE=1024](onNothing)))");
            IupShow(IupGetHandle("deep"));
            std::exit(0);
        },
        ::testing::ExitedWithCode(1),
        "cannot show the dialog \"Deep\": the display offers no OpenGL visual for its canvas "
        "\\(double buffer, 1024-bit depth buffer\\)");
}

/* ------------------------------------------------ focus at start-up */

struct StartFocusCase {
    const char* what;
    const char* description; /* a dialog "start" titled "Start" */
    const char* focused;
};

std::vector<Ihandle*> startKeys;

// One handler for whichever element has the focus; the elements recorded show who got the key and
// how often.
int onStartKey(Ihandle* element, int) {
    startKeys.push_back(element);
    return IUP_DEFAULT;
}

TEST(StartFocus, GoesToStartFocusOrTheFirstElementThatTakesIt) {
    ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
    registerHandler("onStartKey", onStartKey);
    const StartFocusCase cases[] = {
        {"the canvas comes first",
         R"(sfcanvas = glcanvas[RASTERSIZE=60x40, K_ANY=onStartKey](onNothing)
            sfbutton = button[K_ANY=onStartKey]("Go", onNothing)
            start = dialog[TITLE=Start](hbox(sfcanvas, vbox(sfbutton, list[1=a](onNothing)))))",
         "sfcanvas"},
        {"labels, fill and boxes are passed over",
         R"(sfdial = dial[K_ANY=onStartKey]("VERTICAL")
            start = dialog[TITLE=Start](vbox(label("first"), hbox(fill(), sfdial),
                                             button("Go", onNothing))))",
         "sfdial"},
        {"an inactive button is passed over",
         R"(sflist = list[1=a, 2=b, VALUE=1, K_ANY=onStartKey](onNothing)
            start = dialog[TITLE=Start](vbox(button[ACTIVE=NO]("Go", onNothing), sflist)))",
         "sflist"},
        {"STARTFOCUS names a later element",
         R"(sftoggle = toggle[K_ANY=onStartKey]("On", onNothing)
            start = dialog[TITLE=Start, STARTFOCUS=sftoggle](
                vbox(button("Go", onNothing), sftoggle)))",
         "sftoggle"},
        {"STARTFOCUS naming a label falls back to the first",
         R"(sfbutton = button[K_ANY=onStartKey]("Go", onNothing)
            sflabel = label("l")
            start = dialog[TITLE=Start, STARTFOCUS=sflabel](vbox(sflabel, sfbutton)))",
         "sfbutton"},
    };
    for (const StartFocusCase& c : cases) {
        const xdriver::WindowId shown = showLoaded(c.description, "start", "Start");
        ASSERT_NE(shown, 0u) << c.what;
        Ihandle* expected = IupGetHandle(c.focused);
        // Checked straight after the dialog appears, before a click or key could have moved the
        // focus.
        EXPECT_EQ(IupGetFocus(), expected) << c.what;
        /* a key typed at once reaches it, with no click first */
        const xdriver::Rect frame = xdriver::geometry(shown);
        // Keys go to the window under the pointer, so it is put two pixels inside the lower right
        // corner. It is not clicked, since that could move the focus.
        xdriver::movePointer(frame.x + frame.width - 2, frame.y + frame.height - 2);
        startKeys.clear();
        xdriver::typeKey("w");
        EXPECT_TRUE(pumpUntil([] { return !startKeys.empty(); })) << c.what;
        // Exactly one call, for the expected element: the key has not gone to another handler as
        // well.
        EXPECT_EQ(startKeys, std::vector<Ihandle*>{expected}) << c.what;
        destroyShown("start", "Start");
    }
}

/* ----------------------------------------------------- literal text */

/* The width FLTK gives a text as its label drawing shows it: '@' starting
 * symbols and, where the widget draws shortcuts, '&' marking one. */
int drawnWidth(const char* text, bool drawsShortcuts) {
    // fl_measure works with the current font, so it is set first. literalWidth uses the same font
    // and size, which makes the two widths comparable.
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    // A global of FLTK's drawing code that decides whether '&' is taken as a mark. It is put back
    // after measuring so that later drawing is not affected.
    const char saved = fl_draw_shortcut;
    fl_draw_shortcut = drawsShortcuts ? 1 : 0;
    // The width passed in is also read, as the limit to wrap at; 0 means no wrapping. A leftover
    // value would break the text into lines.
    int width = 0, height = 0;
    fl_measure(text, width, height, 1);
    fl_draw_shortcut = saved;
    return width;
}

/* The width of the text itself, every character shown. */
int literalWidth(const std::string& text) {
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    int width = 0, height = 0;
    // The last argument turns symbols off, so an '@' is measured like any other character.
    fl_measure(text.c_str(), width, height, 0);
    return width;
}

/* Shown as the text itself, with no shortcut taken from it. */
void expectLiteral(const char* shown, bool drawsShortcuts, const std::string& text,
                   const char* where) {
    ASSERT_NE(shown, nullptr) << where;
    // The label may hold escapes, so the strings are not compared; their widths as drawn are. For
    // "@dialog" a label of "@@dialog" fits, since FLTK draws the pair as one '@'. An unescaped one
    // would be measured as a symbol.
    EXPECT_EQ(drawnWidth(shown, drawsShortcuts), literalWidth(text)) << where << ": " << text;
    if (drawsShortcuts) {
        // Gives the key marked by a single '&'; a doubled one marks none and yields 0.
        EXPECT_EQ(Fl_Widget::label_shortcut(shown), 0u) << where << ": " << text;
    }
}

const Fl_Widget* widgetOf(const char* name) {
    return iup::fltk::nativeOf(IupGetHandle(name))->widget;
}

TEST(LiteralText, EveryTextIsShownAsItIsWrittenInEachKindOfElement) {
    ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
    constexpr const char* description = R"(
        litlabel = label[TIP=""]("")
        litbutton = button("", onNothing)
        littoggle = toggle("", onNothing)
        litlist = list[2="other", VALUE=1](onNothing)
        litdrop = list[DROPDOWN=YES, 2="other", VALUE=1](onNothing)
        litframe = frame(vbox(litlabel, litbutton, littoggle, litlist, litdrop))
        lit = dialog(litframe))";
    // Characters that FLTK treats specially in some kind of element: '@' starts symbols, '&' marks
    // shortcuts, and in menu items '/' makes submenus, a leading '_' a divider and a backslash
    // escapes.
    const std::string texts[] = {"@dialog", "a@b",   "@@2",   "Save & quit",
                                 "&File",   "a/b|c", "_x\\y", "x\\/y"};
    for (const std::string& text : texts) {
        ASSERT_EQ(IupLoadBuffer(description), nullptr);
        for (const char* name : {"lit", "litframe", "litlabel", "litbutton", "littoggle"}) {
            // The text goes in through the attribute and not through the description, so the
            // quoting rules of the description play no part.
            IupSetAttribute(IupGetHandle(name), "TITLE", text.c_str());
        }
        IupSetAttribute(IupGetHandle("litlabel"), "TIP", text.c_str());
        for (const char* name : {"litlist", "litdrop"}) {
            // The description leaves item 1 out, and it is filled in here before the dialog is
            // shown.
            IupSetAttribute(IupGetHandle(name), "1", text.c_str());
        }
        /* the window title: found by its exact name */
        ASSERT_NE(showDialog("lit", text.c_str()), 0u) << text;
        EXPECT_EQ(std::string(widgetOf("litframe")->label()), text) << "frame (drawn as is)";
        expectLiteral(widgetOf("litlabel")->label(), false, text, "label");
        expectLiteral(widgetOf("litlabel")->tooltip(), false, text, "tooltip");
        expectLiteral(widgetOf("litbutton")->label(), true, text, "button");
        expectLiteral(widgetOf("littoggle")->label(), true, text, "toggle");

        const auto* browser = static_cast<const Fl_Hold_Browser*>(widgetOf("litlist"));
        EXPECT_EQ(browser->size(), 2) << text;
        // Zero switches off the browser's own codes, so its text needs no escaping and is compared
        // as it stands.
        EXPECT_EQ(browser->format_char(), 0) << "list items are drawn without format codes";
        EXPECT_EQ(std::string(browser->text(1)), text) << "list";

        const auto* choice = static_cast<const Fl_Choice*>(widgetOf("litdrop"));
        // FLTK counts the entry that ends the menu, so two items make 3. A '/' taken as a submenu
        // would add entries.
        EXPECT_EQ(choice->size(), 3) << "two items and the menu's end, no submenu: " << text;
        const Fl_Menu_Item& item = choice->menu()[0];
        EXPECT_EQ(item.flags, 0) << "no submenu, no divider: " << text;
        EXPECT_EQ(item.shortcut(), 0) << "no key chooses an item: " << text;
        expectLiteral(item.label(), true, text, "drop-down item");
        destroyShown("lit", text.c_str());

        const std::string alarmTitle = "Alarm " + text;
        const bool acted = driveDuring(
            onWindow(alarmTitle,
                     [&](xdriver::WindowId window) {
                         const Fl_Window* alarm = windowTitled(alarmTitle);
                         int buttons = 0;
                         // Message and buttons were all given the same text, so each child of the
                         // alarm is checked against it, as a button or as plain text according to
                         // its class.
                         for (int i = 0; alarm && i < alarm->children(); ++i) {
                             const Fl_Widget* child = alarm->child(i);
                             const bool isButton = dynamic_cast<const Fl_Button*>(child);
                             buttons += isButton;
                             expectLiteral(child->label(), isButton, text,
                                           isButton ? "alarm button" : "alarm message");
                         }
                         EXPECT_EQ(buttons, 2) << text;
                         /* with no window manager, keys go to the window under the pointer */
                         int x, y;
                         centreOf(xdriver::geometry(window), x, y);
                         xdriver::movePointer(x, y);
                         xdriver::typeKey("Return");
                     }),
            [&] {
                IupAlarm(alarmTitle.c_str(), text.c_str(), text.c_str(), text.c_str(), nullptr);
            });
        EXPECT_TRUE(acted) << text;
        EXPECT_TRUE(windowGone(alarmTitle.c_str())) << text;
    }
}

/* ------------------------------------------------------------- tips */

TEST(Tip, EveryElementTakesATipFromTheFileOrTheProgramAndReadsItBack) {
    ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
    // One name for each kind of element, boxes and fill included; the loops below go through all
    // of them twice.
    const char* kinds[] = {"tipdialog", "tipbox",  "tipfill", "tipframe", "tiplabel", "tipbutton",
                           "tiptoggle", "tiplist", "tipdrop", "tipdial",  "tipcanvas"};
    ASSERT_NE(showLoaded(R"(
        tipfill = fill[TIP="from the file"]()
        tiplabel = label[TIP="from the file"]("l")
        tipbutton = button[TIP="from the file"]("Go", onNothing)
        tiptoggle = toggle[TIP="from the file"]("On", onNothing)
        tiplist = list[TIP="from the file", 1=a](onNothing)
        tipdrop = list[TIP="from the file", DROPDOWN=YES, 1=a](onNothing)
        tipdial = dial[TIP="from the file"]("CIRCULAR")
        tipcanvas = glcanvas[TIP="from the file", RASTERSIZE=40x30](onNothing)
        tipbox = vbox[TIP="from the file"](tipfill, tiplabel, tipbutton, tiptoggle, tiplist,
                                         tipdrop, tipdial, tipcanvas)
        tipframe = frame[TIP="from the file"](tipbox)
        tipdialog = dialog[TITLE=Tips, TIP="from the file"](tipframe))",
                         "tipdialog", "Tips"),
              0u);
    // The first round reads what the description set, the second replaces it while the dialog is
    // shown. The order matters, since the second overwrites the first.
    for (const char* source : {"from the file", "from the program"}) {
        for (const char* name : kinds) {
            Ihandle* element = IupGetHandle(name);
            // Turned into a string so that the characters are compared and not the addresses of
            // two literals.
            if (std::string(source) == "from the program") {
                IupSetAttribute(element, "TIP", "from the program");
            }
            EXPECT_STREQ(IupGetAttribute(element, "TIP"), source) << name;
            /* boxes and fill have no widget: nothing to show it on */
            if (const Fl_Widget* widget = iup::fltk::nativeOf(element)->widget) {
                ASSERT_NE(widget->tooltip(), nullptr) << name;
                EXPECT_EQ(std::string(widget->tooltip()), source) << name;
            }
        }
    }
    /* FLTK's tooltip takes it up when the pointer rests on the element */
    const xdriver::Rect frame = xdriver::geometry(xdriver::findWindow("Tips"));
    for (const char* name : {"tipbutton", "tiptoggle", "tiplist", "tipdial"}) {
        const xdriver::Rect area = widgetRect(name);
        // Three pixels below the top edge, in the middle across, is still on the element. Nothing
        // is clicked: resting the pointer there is enough.
        xdriver::movePointer(frame.x + area.x + area.width / 2, frame.y + area.y + 3);
        EXPECT_TRUE(pumpUntil([name] { return Fl_Tooltip::current() == widgetOf(name); })) << name;
    }
    destroyShown("tipdialog", "Tips");
}

/* ----------------------------------------------- a list keeps one item */

std::vector<ListCall> keptCalls;

int onKeptList(Ihandle* list, char* text, int item, int state) {
    keptCalls.push_back({list, text, item, state});
    return IUP_DEFAULT;
}

struct KeptCase {
    const char* what;
    // 0, -1 and 3 name no item of a list of two, so setting them must leave item 2 selected.
    const char* value;                      /* set by the program before the click, or null */
    int clickY;                             /* from the list's top */
    std::vector<std::pair<int, int>> calls; /* (item, state) */
    const char* valueAfter;
};

TEST(SingleSelectionList, AlwaysKeepsExactlyOneItemSelected) {
    ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
    registerHandler("onKeptList", onKeptList);
    // Two items fill only a small part of 160 pixels, so a click 140 pixels down lands on empty
    // space.
    const xdriver::WindowId shown = showLoaded(R"(
        keptlist = list[RASTERSIZE=120x160, 1="one", 2="two", VALUE=2](onKeptList)
        kept = dialog[TITLE=Kept](keptlist))",
                                               "kept", "Kept");
    ASSERT_NE(shown, 0u);
    Ihandle* list = IupGetHandle("keptlist");
    const auto* browser = static_cast<const Fl_Hold_Browser*>(widgetOf("keptlist"));
    /* shown from the first item, though the second was selected while the
     * list had no size yet */
    EXPECT_EQ(browser->topline(), 1);
    // The refused values show in the calls as well: a click on the first item reports 2 as lost,
    // because 2 was still selected. The click on empty space changes nothing and so makes no call.
    const KeptCase cases[] = {
        {"a click on the empty space below the items", nullptr, 140, {}, "2"},
        {"VALUE 0, then a click on the first item", "0", 8, {{2, 0}, {1, 1}}, "1"},
        {"VALUE -1, then a click on the first item", "-1", 8, {{2, 0}, {1, 1}}, "1"},
        {"VALUE past the last item, then a click on the first", "3", 8, {{2, 0}, {1, 1}}, "1"},
    };
    for (const KeptCase& c : cases) {
        // The case before may have ended on item 1, so each starts from item 2 again.
        IupSetAttribute(list, "VALUE", "2");
        if (c.value) {
            IupSetAttribute(list, "VALUE", c.value);
            EXPECT_STREQ(IupGetAttribute(list, "VALUE"), "2") << c.what << ": names no item";
        }
        IupFlush();
        keptCalls.clear();
        const xdriver::Rect frame = xdriver::geometry(shown);
        const xdriver::Rect area = widgetRect("keptlist");
        xdriver::click(frame.x + area.x + area.width / 2, frame.y + area.y + c.clickY);
        // For the case that expects no calls the second half is true from the start, and the list
        // may have the focus already. What a late call would do is caught by the sync and flush
        // that follow.
        EXPECT_TRUE(pumpUntil([&] {
            return IupGetFocus() == list && keptCalls.size() >= c.calls.size();
        })) << c.what;
        /* the release too: the server has sent it once the driver synced */
        xdriver::sync();
        IupFlush();
        std::vector<std::pair<int, int>> calls;
        for (const ListCall& call : keptCalls) {
            calls.push_back({call.item, call.state});
            EXPECT_EQ(call.text, call.item == 1 ? "one" : "two") << c.what;
        }
        EXPECT_EQ(calls, c.calls) << c.what;
        EXPECT_STREQ(IupGetAttribute(list, "VALUE"), c.valueAfter) << c.what;
        // Fl_Hold_Browser numbers its lines from 1, as VALUE does, so the two are compared
        // directly. 0 would mean nothing selected.
        EXPECT_EQ(browser->value(), std::atoi(c.valueAfter)) << c.what;
    }
    /* VALUE taken away by the program names no item either */
    IupSetAttribute(list, "VALUE", "2");
    IupSetAttribute(list, "VALUE", nullptr);
    EXPECT_STREQ(IupGetAttribute(list, "VALUE"), "2");
    EXPECT_EQ(browser->value(), 2);
    destroyShown("kept", "Kept");
}

/* A drop-down whose items are all taken away shows none and has no VALUE;
 * given an item again, it selects it. */
TEST(SingleSelectionList, ADropDownWhoseItemsAreAllTakenAwayShowsNone) {
    ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
    ASSERT_NE(showLoaded(R"(
        gone = list[DROPDOWN=YES, 1="one", 2="two", VALUE=2](onNothing)
        gonedialog = dialog[TITLE=Gone](gone))",
                         "gonedialog", "Gone"),
              0u);
    Ihandle* list = IupGetHandle("gone");
    const auto* choice = static_cast<const Fl_Choice*>(widgetOf("gone"));
    // Fl_Choice counts from 0, so VALUE=2 is its item 1.
    EXPECT_EQ(choice->value(), 1);
    // The items are read from "1" upwards until one is missing. Without the first, the second is
    // not shown either, although its attribute is still there.
    IupSetAttribute(list, "1", nullptr);
    EXPECT_EQ(choice->value(), -1);
    EXPECT_EQ(IupGetAttribute(list, "VALUE"), nullptr);
    IupSetAttribute(list, "1", "again");
    EXPECT_EQ(choice->value(), 0);
    EXPECT_STREQ(IupGetAttribute(list, "VALUE"), "1");
    // Giving item 1 back also brings back "two", which had kept its attribute: two items and the
    // end entry.
    EXPECT_EQ(choice->size(), 3) << "the two items and the menu's end";
    EXPECT_STREQ(choice->text(), "again");
    destroyShown("gonedialog", "Gone");
}

/* -------------------------------------------------------- size clamps */

int xErrors = 0;

// Stands in for the handler that was set before, so that an error is counted and the test goes on.
// Xlib does not use the result.
int countXError(Display*, XErrorEvent*) {
    ++xErrors;
    return 0;
}

TEST(SizeClamps, NoWindowOrWidgetExceedsTheLargestSizeAndTheServerRaisesNoError) {
    ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
    constexpr int largest = 16384;
    /* Each too large across only, so that the double buffer of the window
     * stays small. */
    const struct {
        const char* what;
        const char* content;
    } cases[] = {
        {"nested margins", R"(vbox[MARGIN=16384x0](vbox[MARGIN=16384x2](
                                  label("x"), glcanvas[RASTERSIZE=20x20](onNothing))))"},
        {"a huge gap", R"(hbox[GAP=99999](label("a"), label("b"),
                                           glcanvas[RASTERSIZE=20x20](onNothing)))"},
        {"SIZE past the limit", R"(hbox(label[SIZE=99999x]("x"), button("b", onNothing)))"},
        {"RASTERSIZE past the limit side by side",
         R"(hbox(glcanvas[RASTERSIZE=99999x20](onNothing),
                 glcanvas[RASTERSIZE=16384x20](onNothing), label("after")))"},
        {"a frame around a full-width box",
         R"(frame[TITLE=f](hbox[MARGIN=16384x0](label[RASTERSIZE=16384x]("x"))))"},
    };
    // Stays in place for all cases and is exchanged for FLTK's own at the end of the test.
    const auto fltkHandler = XSetErrorHandler(countXError);
    for (const auto& c : cases) {
        const std::string description = std::string("huge = dialog[TITLE=Huge](") + c.content + ")";
        xErrors = 0;
        const xdriver::WindowId shown = showLoaded(description.c_str(), "huge", "Huge");
        ASSERT_NE(shown, 0u) << c.what;
        IupFlush();
        // Errors come back later than the requests that caused them. XSync waits until the server
        // has answered everything sent so far, so that the handler has run before the count is
        // read.
        XSync(fl_display, False);
        IupFlush();
        EXPECT_EQ(xErrors, 0) << c.what;
        const xdriver::Rect frame = xdriver::geometry(shown);
        EXPECT_LE(frame.width, largest) << c.what;
        EXPECT_LE(frame.height, largest) << c.what;
        const Fl_Window* window = windowTitled("Huge");
        ASSERT_NE(window, nullptr) << c.what;
        for (int i = 0; i < window->children(); ++i) {
            const Fl_Widget* widget = window->child(i);
            // The lower bound matters as well: X refuses windows with a width or height of 0, and
            // a canvas is a window of its own.
            EXPECT_TRUE(widget->w() >= 1 && widget->w() <= largest) << c.what << " #" << i;
            EXPECT_TRUE(widget->h() >= 1 && widget->h() <= largest) << c.what << " #" << i;
            EXPECT_TRUE(widget->x() >= 0 && widget->x() <= largest) << c.what << " #" << i;
        }
        destroyShown("huge", "Huge");
    }
    XSetErrorHandler(fltkHandler);
}

}  // namespace
