// SPDX-License-Identifier: MIT
/*
 * glfw_adapter_test.cpp: the GLFW adapter on a real window of a virtual X
 * server. XTest presses, drags, turns the wheel, types and resizes; after
 * GLFW has handed the events to the adapter, the record it drives must
 * hold exactly the view a reference record holds after the library calls
 * those events stand for. The program's own callbacks, installed first,
 * must see every event, and get their places back at shutdown.
 */
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "camera/camera.h"
#include "camera/camera_glfw.h"
#include "interface_wants.h"
#include "view_text.h"
#include "xdriver.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;
constexpr const char* kTitle = "camera_glfw test";

/* What the program's own callbacks saw: how many of each, the GLFW key of
 * each key event, and the last event of each as text (window, then the
 * arguments in their order). */
struct ProgramCalls {
    int buttons = 0, cursor = 0, scroll = 0, keys = 0, characters = 0, windowSizes = 0,
        framebufferSizes = 0;
    std::vector<int> keyCodes;
    std::string last[7];
};
ProgramCalls calls;

template <typename... Args>
std::string argumentsOf(GLFWwindow* window, Args... args) {
    std::string text = window != nullptr ? "window" : "null";
    ((text += " " + std::to_string(args)), ...);
    return text;
}

void programButton(GLFWwindow* window, int button, int action, int mods) {
    ++calls.buttons;
    calls.last[0] = argumentsOf(window, button, action, mods);
}
void programCursor(GLFWwindow* window, double x, double y) {
    ++calls.cursor;
    calls.last[1] = argumentsOf(window, x, y);
}
void programScroll(GLFWwindow* window, double dx, double dy) {
    ++calls.scroll;
    calls.last[2] = argumentsOf(window, dx, dy);
}
void programKey(GLFWwindow* window, int key, int scancode, int action, int mods) {
    ++calls.keys;
    calls.keyCodes.push_back(key);
    calls.last[3] = argumentsOf(window, key, scancode, action, mods);
}
void programCharacter(GLFWwindow* window, unsigned int codepoint) {
    ++calls.characters;
    calls.last[4] = argumentsOf(window, codepoint);
}
void programWindowSize(GLFWwindow* window, int width, int height) {
    ++calls.windowSizes;
    calls.last[5] = argumentsOf(window, width, height);
}
void programFramebufferSize(GLFWwindow* window, int width, int height) {
    ++calls.framebufferSizes;
    calls.last[6] = argumentsOf(window, width, height);
}

class GlfwAdapter : public ::testing::Test {
protected:
    /* GLFW stays open for the process: terminating it unloads the X
     * libraries with their blocks, which leak checkers then cannot name. */
    static void SetUpTestSuite() {
        ASSERT_EQ(glfwInit(), GLFW_TRUE) << "no display for GLFW";
        ASSERT_TRUE(xdriver::connect()) << "no X display";
    }

    void SetUp() override {
        calls = ProgramCalls();
        glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
        window_ = glfwCreateWindow(kWidth, kHeight, kTitle, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        glfwSetMouseButtonCallback(window_, programButton);
        glfwSetCursorPosCallback(window_, programCursor);
        glfwSetScrollCallback(window_, programScroll);
        glfwSetKeyCallback(window_, programKey);
        glfwSetCharCallback(window_, programCharacter);
        glfwSetWindowSizeCallback(window_, programWindowSize);
        glfwSetFramebufferSizeCallback(window_, programFramebufferSize);
        ASSERT_EQ(camCreate(window_), 1);
        ASSERT_EQ(camGlfwInit(window_, window_, 1), 1);
        frameLikeReference(window_);
        xwindow_ = xdriver::waitForWindow(kTitle);
        ASSERT_NE(xwindow_, 0u) << "the window was not mapped";
        area_ = xdriver::geometry(xwindow_);
        /* Keys go to the window under the pointer: no window manager. */
        xdriver::movePointer(area_.x + kWidth / 2, area_.y + kHeight / 2);
        ASSERT_TRUE(settles(reference_)) << "the pointer's arrival changed the view";
    }

    void TearDown() override {
        if (window_ != nullptr) {
            camGlfwShutdown(window_);
            camDestroy(window_);
            glfwDestroyWindow(window_);
        }
    }

    /* Handles GLFW's events until the driven record shows the reference's
     * view. */
    bool settles(ReferenceCanvas& reference) {
        const std::string expected = reference.view();
        return xdriver::waitFor([&] {
            glfwPollEvents();
            return viewText(window_) == expected;
        });
    }

    void moveTo(int x, int y) {
        xdriver::movePointer(area_.x + x, area_.y + y);
    }

    /* Types a key, modifiers held, each press some milliseconds after the
     * one before: GLFW drops a key's press stamped with the same
     * millisecond as its previous press. */
    void type(const std::string& keysym, const std::vector<std::string>& modifiers = {}) {
        constexpr useconds_t kGap = 5000;
        for (const std::string& modifier : modifiers) {
            xdriver::holdKey(modifier == "shift" ? "Shift_L" : "Control_L", true);
        }
        xdriver::holdKey(keysym, true);
        xdriver::holdKey(keysym, false);
        for (const std::string& modifier : modifiers) {
            xdriver::holdKey(modifier == "shift" ? "Shift_L" : "Control_L", false);
        }
        usleep(kGap);
    }

    GLFWwindow* window_ = nullptr;
    xdriver::WindowId xwindow_ = 0;
    xdriver::Rect area_;
    ReferenceCanvas reference_{kWidth, kHeight};
};

TEST_F(GlfwAdapter, DragsWithEachButtonAndModifierAreThePointerCallsOfTheirPixels) {
    struct Drag {
        int button; /* X button: 1 left, 2 middle, 3 right */
        const char* modifier;
        int cameraButton;
        int mods;
    };
    const Drag drags[] = {
        {1, nullptr, CAM_BUTTON_LEFT, 0},
        {3, nullptr, CAM_BUTTON_RIGHT, 0},
        {1, "Shift_L", CAM_BUTTON_LEFT, CAM_MOD_SHIFT},
        {3, "Control_L", CAM_BUTTON_RIGHT, CAM_MOD_CTRL},
        {2, nullptr, CAM_BUTTON_MIDDLE, 0},
    };
    const int path[][2] = {{100, 80}, {130, 95}, {170, 120}, {210, 150}};
    for (const Drag& drag : drags) {
        SCOPED_TRACE(drag.button);
        if (drag.modifier != nullptr) {
            xdriver::holdKey(drag.modifier, true);
        }
        moveTo(path[0][0], path[0][1]);
        xdriver::pressButton(drag.button);
        camPointerDown(&reference_, drag.cameraButton, path[0][0], path[0][1], drag.mods);
        for (const auto& point : path) {
            moveTo(point[0], point[1]);
            camPointerMove(&reference_, point[0], point[1], drag.mods);
        }
        xdriver::releaseButton(drag.button);
        camPointerUp(&reference_, drag.cameraButton, path[3][0], path[3][1], drag.mods);
        if (drag.modifier != nullptr) {
            xdriver::holdKey(drag.modifier, false);
        }
        ASSERT_TRUE(settles(reference_)) << "the adapter shows " << viewText(window_);
    }
    EXPECT_GE(calls.buttons, 10) << "the program's button callback was not called";
    EXPECT_GE(calls.cursor, 15) << "the program's cursor callback was not called";
}

TEST_F(GlfwAdapter, WheelNotchesZoomAtThePointerBothWays) {
    moveTo(250, 60);
    xdriver::click(area_.x + 250, area_.y + 60, 4); /* away from the user: in */
    camZoomAt(&reference_, 250, 60, 1);
    ASSERT_TRUE(settles(reference_));
    moveTo(40, 200);
    xdriver::click(area_.x + 40, area_.y + 200, 5);
    xdriver::click(area_.x + 40, area_.y + 200, 5);
    camZoomAt(&reference_, 40, 200, 0);
    camZoomAt(&reference_, 40, 200, 0);
    ASSERT_TRUE(settles(reference_));
    EXPECT_EQ(calls.scroll, 3);
}

TEST_F(GlfwAdapter, KeysReachCamKeyAsItsCodesAndPlusMinusAsCharacters) {
    struct Key {
        const char* keysym;
        std::vector<std::string> modifiers;
        int code;
    };
    /* No key twice, so that no press shares a key's millisecond. */
    const Key keys[] = {
        {"Left", {}, CAM_K_LEFT},
        {"Up", {"shift"}, CAM_K_sUP},
        {"Down", {"ctrl"}, CAM_K_cDOWN},
        {"o", {"ctrl"}, CAM_K_cO},
        {"KP_Add", {}, CAM_K_plus},
        {"t", {"shift"}, CAM_K_T},
        {"w", {}, CAM_K_w},
        {"KP_Subtract", {}, CAM_K_minus},
        {"Right", {"shift"}, CAM_K_sRIGHT},
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(key.keysym);
        type(key.keysym, key.modifiers);
        camKey(&reference_, key.code);
        ASSERT_TRUE(settles(reference_)) << "the adapter shows " << viewText(window_);
    }
    EXPECT_GE(calls.keys, 9);
    for (int key : {GLFW_KEY_LEFT, GLFW_KEY_O, GLFW_KEY_KP_ADD, GLFW_KEY_RIGHT}) {
        EXPECT_NE(std::find(calls.keyCodes.begin(), calls.keyCodes.end(), key),
                  calls.keyCodes.end())
            << "the program gets its key events as they came: " << key;
    }
    EXPECT_EQ(calls.characters, 4); /* +, T, w and - */

    /* A key camKey has no code for changes nothing: then Shift+D, a reset,
     * is the sentinel that shows the key was handled before it. */
    type("x", {"ctrl"});
    type("d", {"shift"});
    camKey(&reference_, CAM_K_D);
    EXPECT_TRUE(settles(reference_)) << "the adapter shows " << viewText(window_);
}

TEST_F(GlfwAdapter, ResizingSetsTheViewportToTheFramebufferSize) {
    xdriver::resize(xwindow_, 200, 300);
    camSetViewport(&reference_, 200, 300);
    ASSERT_TRUE(settles(reference_)) << "the adapter shows " << viewText(window_);
    EXPECT_GE(calls.windowSizes, 1);
    EXPECT_GE(calls.framebufferSizes, 1);

    /* Pointer positions at the new size. */
    moveTo(20, 250);
    xdriver::pressButton(1);
    moveTo(90, 200);
    xdriver::releaseButton(1);
    camPointerDown(&reference_, CAM_BUTTON_LEFT, 20, 250, 0);
    camPointerMove(&reference_, 90, 200, 0);
    camPointerUp(&reference_, CAM_BUTTON_LEFT, 90, 200, 0);
    EXPECT_TRUE(settles(reference_)) << "the adapter shows " << viewText(window_);
}

/* A HiDPI screen, as GLFW reports it: a framebuffer twice the window's
 * size. The callbacks are called as a program that installs its own calls
 * them. */
TEST_F(GlfwAdapter, PointerPositionsAreScaledFromWindowToFramebufferPixels) {
    camGlfwWindowSizeCallback(window_, 160, 120);
    camGlfwFramebufferSizeCallback(window_, 320, 240);
    camGlfwCursorPosCallback(window_, 50.75, 40.5);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    camGlfwCursorPosCallback(window_, 90.25, 70.0);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    camGlfwScrollCallback(window_, 0.0, 1.0);
    camPointerDown(&reference_, CAM_BUTTON_LEFT, 101, 81, 0);
    camPointerMove(&reference_, 180, 140, 0);
    camPointerUp(&reference_, CAM_BUTTON_LEFT, 180, 140, 0);
    camZoomAt(&reference_, 180, 140, 1);
    EXPECT_EQ(viewText(window_), reference_.view());
}

TEST_F(GlfwAdapter, WheelFractionsAddUpAndRunawayValuesAreBounded) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::vector<double> deltas;
        int notches; /* zoom steps in, negative out */
    };
    const Case cases[] = {
        {"two halves", {0.5, 0.5}, 1},
        {"a half each way", {0.5, -0.5, 0.5}, 0},
        {"three and a bit out", {-3.25}, -3},
        {"a huge value", {1e300}, 64},
        {"not finite", {kInf, -kInf, std::nan("")}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        /* A fresh start: no fraction of a notch left, the reset view. */
        camGlfwShutdown(window_);
        ASSERT_EQ(camGlfwInit(window_, window_, 0), 1);
        camKey(window_, CAM_K_D);
        ReferenceCanvas reference(kWidth, kHeight);
        camGlfwCursorPosCallback(window_, 70.0, 30.0);
        for (double delta : c.deltas) {
            camGlfwScrollCallback(window_, 0.0, delta);
        }
        for (int n = 0; n < std::abs(c.notches); ++n) {
            camZoomAt(&reference, 70, 30, c.notches > 0);
        }
        EXPECT_EQ(viewText(window_), reference.view());
    }
}

/* The per-frame hook: with damping on, a released drag coasts on over the
 * frames camGlfwNewFrame advances, which report the motion until it rests;
 * with damping off, frames change nothing. */
TEST_F(GlfwAdapter, NewFrameCarriesADampedDragOnUntilItRests) {
    const std::string reset = viewText(window_);
    EXPECT_EQ(camGlfwNewFrame(window_), 0);
    EXPECT_EQ(viewText(window_), reset) << "a frame moved the camera with damping off";

    ASSERT_EQ(camSetDamping(window_, 0.05), 1);
    camGlfwCursorPosCallback(window_, 100.0, 120.0);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    for (int step = 1; step <= 5; ++step) {
        usleep(10000); /* the drag's pace, which the speed is measured from */
        camGlfwCursorPosCallback(window_, 100.0 + 12.0 * step, 120.0);
        camGlfwNewFrame(window_);
    }
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    const std::string released = viewText(window_);
    ASSERT_NE(released, reset) << "the drag did not turn the view";
    EXPECT_TRUE(xdriver::waitFor([&] { return camGlfwNewFrame(window_) == 0; }))
        << "the motion did not come to rest";
    EXPECT_NE(viewText(window_), released) << "the drag did not coast on after its release";
    EXPECT_EQ(camGlfwNewFrame(nullptr), 0);
}

/* The first frame of a window carries no time, however long the program
 * ran before it: a glide begun before it does not jump; each later frame
 * carries the time since the one before. */
TEST_F(GlfwAdapter, TheFirstFrameCarriesNoTime) {
    glfwSetTime(1000.0);
    ASSERT_EQ(camSetDamping(window_, 0.5), 1);
    ASSERT_EQ(camDollyBy(window_, 2.0), 1);
    const std::string before = viewText(window_);
    EXPECT_EQ(camGlfwNewFrame(window_), 1);
    EXPECT_EQ(viewText(window_), before);
    /* The next carries the 20 ms since: some of the glide, not all. */
    usleep(20000);
    EXPECT_EQ(camGlfwNewFrame(window_), 1) << "the glide ended in one frame";
    EXPECT_NE(viewText(window_), before);
}

TEST_F(GlfwAdapter, ShutdownGivesTheProgramItsCallbacksBackAndKeepsOnesInstalledSince) {
    glfwSetCharCallback(window_, nullptr); /* the program takes the character over */
    camGlfwShutdown(window_);
    EXPECT_EQ(glfwSetMouseButtonCallback(window_, nullptr), &programButton);
    EXPECT_EQ(glfwSetCursorPosCallback(window_, nullptr), &programCursor);
    EXPECT_EQ(glfwSetScrollCallback(window_, nullptr), &programScroll);
    EXPECT_EQ(glfwSetKeyCallback(window_, nullptr), &programKey);
    EXPECT_EQ(glfwSetCharCallback(window_, nullptr), nullptr);
    EXPECT_EQ(glfwSetWindowSizeCallback(window_, nullptr), &programWindowSize);
    EXPECT_EQ(glfwSetFramebufferSizeCallback(window_, nullptr), &programFramebufferSize);

    /* The window is free to be driven again; a window driven twice is not. */
    EXPECT_EQ(camGlfwInit(window_, window_, 0), 1);
    EXPECT_EQ(camGlfwInit(window_, window_, 0), 0);
    EXPECT_EQ(camGlfwInit(nullptr, window_, 0), 0);
}

/* Driven afresh, without callbacks of its own and before any motion, a
 * window's wheel turns at the pointer where it is. */
TEST_F(GlfwAdapter, AWheelBeforeAnyMotionIsWhereThePointerIs) {
    camGlfwShutdown(window_);
    ASSERT_EQ(camGlfwInit(window_, window_, 0), 1);
    double x = 0.0;
    double y = 0.0;
    glfwGetCursorPos(window_, &x, &y);
    ASSERT_GT(x, 1.0) << "the pointer is not over the window";
    camGlfwScrollCallback(window_, 0.0, 1.0);
    camZoomAt(&reference_, int(std::floor(x)), int(std::floor(y)), 1);
    EXPECT_EQ(viewText(window_), reference_.view());
}

/* The program's callbacks, called before the adapter's, get each event
 * as GLFW gave it. */
TEST_F(GlfwAdapter, TheProgramGetsEachEventAsGlfwGaveIt) {
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, GLFW_MOD_SHIFT);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, GLFW_MOD_SHIFT);
    camGlfwCursorPosCallback(window_, 12.5, 34.25);
    camGlfwScrollCallback(window_, 0.5, -2.0);
    camGlfwKeyCallback(window_, GLFW_KEY_A, 38, GLFW_PRESS, GLFW_MOD_CONTROL);
    camGlfwCharCallback(window_, '+');
    camGlfwWindowSizeCallback(window_, 300, 200);
    camGlfwFramebufferSizeCallback(window_, 600, 400);
    const std::string expected[7] = {
        argumentsOf(window_, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, GLFW_MOD_SHIFT),
        argumentsOf(window_, 12.5, 34.25),
        argumentsOf(window_, 0.5, -2.0),
        argumentsOf(window_, GLFW_KEY_A, 38, GLFW_PRESS, GLFW_MOD_CONTROL),
        argumentsOf(window_, unsigned('+')),
        argumentsOf(window_, 300, 200),
        argumentsOf(window_, 600, 400),
    };
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(calls.last[i], expected[i]) << i;
    }
}

/* Each callback the adapter still holds at its shutdown goes back to the
 * program's. */
TEST_F(GlfwAdapter, ShutdownGivesEveryCallbackItHoldsBack) {
    camGlfwShutdown(window_);
    EXPECT_EQ(glfwSetCharCallback(window_, nullptr), &programCharacter);
    EXPECT_EQ(glfwSetKeyCallback(window_, nullptr), &programKey);
}

/* Modifiers reach the bindings: Alt with a press (Maya's Alt+left orbit),
 * and the keys held at a wheel turn, which carries none (Blender's
 * Ctrl+wheel pans). */
/* As many windows as the adapter holds are driven at once, the fixture's
 * among them; one more is refused until another is let go. */
TEST_F(GlfwAdapter, UpToTheMostWindowsAreDrivenAndOneMoreIsRefused) {
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    std::vector<GLFWwindow*> more(CAM_GLFW_MAX_WINDOWS);
    for (GLFWwindow*& window : more) {
        window = glfwCreateWindow(40, 30, "more", nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }
    glfwWindowHint(GLFW_VISIBLE, GLFW_TRUE);
    for (int i = 0; i + 1 < CAM_GLFW_MAX_WINDOWS; ++i) {
        EXPECT_EQ(camGlfwInit(more[i], more[i], 0), 1) << "window " << i + 2;
    }
    GLFWwindow* extra = more.back();
    EXPECT_EQ(camGlfwInit(extra, extra, 0), 0);
    camGlfwShutdown(more.front());
    EXPECT_EQ(camGlfwInit(extra, extra, 0), 1);
    for (GLFWwindow* window : more) {
        camGlfwShutdown(window);
        glfwDestroyWindow(window);
    }
}

TEST_F(GlfwAdapter, AltAndTheModifiersHeldAtAWheelTurnReachTheBindings) {
    ASSERT_EQ(camUseBindings(window_, CAM_BINDINGS_MAYA), 1);
    ASSERT_EQ(camUseBindings(&reference_, CAM_BINDINGS_MAYA), 1);
    camGlfwCursorPosCallback(window_, 100, 120);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, GLFW_MOD_ALT);
    camGlfwCursorPosCallback(window_, 160, 90);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, GLFW_MOD_ALT);
    reference_.drag(CAM_BUTTON_LEFT, 100, 120, 160, 90, CAM_MOD_ALT);
    ASSERT_NE(reference_.view(), ReferenceCanvas(kWidth, kHeight).view()) << "Alt+left is bound";
    EXPECT_EQ(viewText(window_), reference_.view());

    ASSERT_EQ(camUseBindings(window_, CAM_BINDINGS_BLENDER), 1);
    ASSERT_EQ(camUseBindings(&reference_, CAM_BINDINGS_BLENDER), 1);
    moveTo(200, 100);
    xdriver::click(area_.x + 200, area_.y + 100, 4); /* no key held: a dolly */
    camWheel(&reference_, 200, 100, 1.0, 0);
    EXPECT_TRUE(settles(reference_)) << "the adapter shows " << viewText(window_);
    xdriver::holdKey("Control_L", true);
    xdriver::click(area_.x + 200, area_.y + 100, 4);
    xdriver::holdKey("Control_L", false);
    camWheel(&reference_, 200, 100, 1.0, CAM_MOD_CTRL);
    EXPECT_TRUE(settles(reference_)) << "the adapter shows " << viewText(window_);
}

/* An interface over the view, its wishes switched between the events as
 * the pointer would cross it: what the camera must and must not see. */
TEST_F(GlfwAdapter, WhileTheInterfaceWantsTheInputPressesWheelAndKeysStayOffTheCamera) {
    Wants wants;
    ASSERT_EQ(camGlfwSetCapture(window_, wantsPointer, wantsKeyboard, &wants), 1);
    const std::string reset = viewText(window_);
    auto press = [&](int x, int y) {
        camGlfwCursorPosCallback(window_, x, y);
        camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    };
    auto release = [&] {
        camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    };

    /* A drag begun on the panel never turns the camera, even once it has
     * left the panel. */
    wants.pointer = 1;
    press(40, 40);
    wants.pointer = 0;
    camGlfwCursorPosCallback(window_, 200, 150);
    release();
    EXPECT_EQ(viewText(window_), reset) << "a drag begun on the panel turned the camera";

    /* Wheel, keys and typed + over the panel. */
    wants = {1, 1};
    camGlfwScrollCallback(window_, 0.0, 3.0);
    camGlfwKeyCallback(window_, GLFW_KEY_LEFT, 0, GLFW_PRESS, 0);
    camGlfwCharCallback(window_, '+');
    EXPECT_EQ(viewText(window_), reset) << "input the interface wanted reached the camera";

    /* A drag begun in the view goes on across the panel, to its release;
     * sizes pass whatever the interface wants. */
    wants = {0, 0};
    press(100, 120);
    wants = {1, 1};
    camGlfwCursorPosCallback(window_, 180, 60);
    release();
    camGlfwFramebufferSizeCallback(window_, 300, 200);
    camGlfwWindowSizeCallback(window_, 300, 200);
    reference_.drag(CAM_BUTTON_LEFT, 100, 120, 180, 60, 0);
    camSetViewport(&reference_, 300, 200);
    EXPECT_EQ(viewText(window_), reference_.view());

    /* Each wish holds back only its own input. */
    wants = {1, 0};
    camGlfwKeyCallback(window_, GLFW_KEY_UP, 0, GLFW_PRESS, 0);
    camKey(&reference_, CAM_K_UP);
    wants = {0, 1};
    camGlfwScrollCallback(window_, 0.0, 1.0);
    camZoomAt(&reference_, 180, 60, 1);
    EXPECT_EQ(viewText(window_), reference_.view());

    /* Without predicates everything reaches the camera again. */
    ASSERT_EQ(camGlfwSetCapture(window_, nullptr, nullptr, nullptr), 1);
    camGlfwCharCallback(window_, '-');
    camKey(&reference_, CAM_K_minus);
    EXPECT_EQ(viewText(window_), reference_.view());
    EXPECT_EQ(camGlfwSetCapture(nullptr, wantsPointer, wantsKeyboard, &wants), 0);
}

/* Four canvases in the window's quarters, as fractions of the framebuffer;
 * each has a reference, and after each input only the canvas it went to may
 * differ from its reference's untouched view. */
class GlfwSplitViews : public GlfwAdapter {
protected:
    void SetUp() override {
        GlfwAdapter::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        camGlfwRemoveViewport(window_, window_);
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(camCreate(&canvases_[i]), 1);
            frameLikeReference(&canvases_[i]);
            /* Quarters from the bottom left: 0 bottom left, 1 bottom right,
             * 2 top left, 3 top right. */
            ASSERT_EQ(camGlfwAddViewportFractions(window_, &canvases_[i], 0.5 * (i % 2),
                                                  0.5 * (i / 2), 0.5, 0.5),
                      1);
        }
    }
    void TearDown() override {
        for (char& canvas : canvases_) {
            camDestroy(&canvas);
        }
        GlfwAdapter::TearDown();
    }
    /* Which canvases show something other than their references. */
    std::string moved(ReferenceCanvas* references) {
        std::string which;
        for (int i = 0; i < 4; ++i) {
            if (viewText(&canvases_[i]) != references[i].view()) {
                which += char('0' + i);
            }
        }
        return which;
    }
    char canvases_[4] = {};
};

TEST_F(GlfwSplitViews, EachInputGoesToTheCanvasUnderThePointerInItsOwnPixels) {
    ReferenceCanvas references[4] = {{160, 120}, {160, 120}, {160, 120}, {160, 120}};
    EXPECT_EQ(moved(references), "");
    int rect[4] = {};
    ASSERT_EQ(camGlfwGetViewport(window_, &canvases_[1], rect), 1);
    EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{160, 0, 160, 120}));

    /* A press in the top right quarter; the drag crosses into the others
     * and stays with it, in its pixels, until the release. */
    camGlfwCursorPosCallback(window_, 200, 30);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    camGlfwCursorPosCallback(window_, 90, 200);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    camPointerDown(&references[3], CAM_BUTTON_LEFT, 40, 30, 0);
    camPointerMove(&references[3], -70, 200, 0);
    camPointerDown(&references[3], CAM_BUTTON_RIGHT, -70, 200, 0);
    camPointerUp(&references[3], CAM_BUTTON_RIGHT, -70, 200, 0);
    camPointerUp(&references[3], CAM_BUTTON_LEFT, -70, 200, 0);
    EXPECT_EQ(moved(references), "");

    /* The wheel and keys where the pointer is: the bottom left quarter. */
    camGlfwScrollCallback(window_, 0.0, 1.0);
    camZoomAt(&references[0], 90, 80, 1);
    camGlfwKeyCallback(window_, GLFW_KEY_LEFT, 0, GLFW_PRESS, 0);
    camKey(&references[0], CAM_K_LEFT);
    EXPECT_EQ(moved(references), "");

    /* A larger framebuffer: each canvas its quarter's size. */
    camGlfwWindowSizeCallback(window_, 401, 301);
    camGlfwFramebufferSizeCallback(window_, 401, 301);
    camSetViewport(&references[0], 201, 151);
    camSetViewport(&references[1], 200, 151);
    camSetViewport(&references[2], 201, 150);
    camSetViewport(&references[3], 200, 150);
    EXPECT_EQ(moved(references), "");
    ASSERT_EQ(camGlfwGetViewport(window_, &canvases_[3], rect), 1);
    EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{201, 151, 200, 150}));

    /* A rectangle in pixels, over the others: it takes what lands in it. */
    ASSERT_EQ(camGlfwAddViewport(window_, &canvases_[2], 100, 100, 50, 40), 1);
    camSetViewport(&references[2], 50, 40);
    camGlfwCursorPosCallback(window_, 120, 172); /* 20, 11 in the rectangle */
    camGlfwScrollCallback(window_, 0.0, -1.0);
    camZoomAt(&references[2], 20, 11, 0);
    EXPECT_EQ(moved(references), "");
}

/* With the top right quarter given up, a drag begun there moves no canvas.
 * A drag whose canvas is taken away stops where it is, and keys then go to
 * the canvas under the pointer; a drag goes on to its release while
 * another canvas is taken away. */
TEST_F(GlfwSplitViews, ADragBeginsOnlyOnACanvasAndOutlivesAnotherOnesRemoval) {
    ReferenceCanvas references[4] = {{160, 120}, {160, 120}, {160, 120}, {160, 120}};
    camGlfwRemoveViewport(window_, &canvases_[3]);
    camGlfwCursorPosCallback(window_, 250, 40);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    camGlfwCursorPosCallback(window_, 200, 160);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    EXPECT_EQ(moved(references), "");

    /* Bottom left, taken away mid-drag; then a key over the top left. */
    camGlfwCursorPosCallback(window_, 60, 210);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    camGlfwCursorPosCallback(window_, 80, 200);
    camPointerDown(&references[0], CAM_BUTTON_LEFT, 60, 90, 0);
    camPointerMove(&references[0], 80, 80, 0);
    camGlfwRemoveViewport(window_, &canvases_[0]);
    camGlfwCursorPosCallback(window_, 40, 50);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    camGlfwKeyCallback(window_, GLFW_KEY_LEFT, 0, GLFW_PRESS, 0);
    camKey(&references[2], CAM_K_LEFT);
    EXPECT_EQ(moved(references), "");

    /* Top left, with the bottom right taken away mid-drag. */
    camGlfwCursorPosCallback(window_, 40, 50);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    camGlfwCursorPosCallback(window_, 90, 30);
    camGlfwRemoveViewport(window_, &canvases_[1]);
    camGlfwCursorPosCallback(window_, 120, 70);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    camPointerDown(&references[2], CAM_BUTTON_LEFT, 40, 50, 0);
    camPointerMove(&references[2], 90, 30, 0);
    camPointerMove(&references[2], 120, 70, 0);
    camPointerUp(&references[2], CAM_BUTTON_LEFT, 120, 70, 0);
    EXPECT_EQ(moved(references), "");
    EXPECT_EQ(camGetMotion(&canvases_[2]), CAM_MOTION_IDLE) << "the release did not arrive";
}

/* A wheel on either side of the edges between the quarters goes to the
 * canvas it is in, at that canvas's own pixel. */
TEST_F(GlfwSplitViews, AWheelOnEitherSideOfAnEdgeGoesToTheCanvasItIsIn) {
    ReferenceCanvas references[4] = {{160, 120}, {160, 120}, {160, 120}, {160, 120}};
    const struct {
        int x, y;   /* in the window, from its top left */
        int canvas; /* and the canvas's pixel there */
        int cx, cy;
    } turns[] = {
        {160, 119, 3, 0, 119}, {159, 119, 2, 159, 119}, {160, 120, 1, 0, 0},
        {159, 120, 0, 159, 0}, {319, 239, 1, 159, 119},
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(::testing::Message() << t.x << ", " << t.y);
        camGlfwCursorPosCallback(window_, t.x + 0.5, t.y + 0.5);
        camGlfwScrollCallback(window_, 0.0, 1.0);
        camZoomAt(&references[t.canvas], t.cx, t.cy, 1);
        EXPECT_EQ(moved(references), "");
    }
    /* Just past the bottom left quarter's right and top edges, with its
     * neighbours there given up: no canvas. */
    camGlfwRemoveViewport(window_, &canvases_[1]);
    camGlfwRemoveViewport(window_, &canvases_[2]);
    for (const auto& [x, y] : {std::pair{160.5, 130.5}, {30.5, 119.5}}) {
        camGlfwCursorPosCallback(window_, x, y);
        camGlfwScrollCallback(window_, 0.0, 1.0);
        EXPECT_EQ(moved(references), "") << x << ", " << y;
    }
}

/* Keys go to the canvas being dragged, wherever the pointer is; else to
 * the one under the pointer; else to the one last pressed in; else, before
 * any press, to the first. */
TEST_F(GlfwSplitViews, KeysGoToTheDraggedCanvasOrTheOneUnderThePointerOrTheLastPressed) {
    ReferenceCanvas references[4] = {{160, 120}, {160, 120}, {160, 120}, {160, 120}};
    camGlfwRemoveViewport(window_, &canvases_[3]);
    const auto keyAt = [&](double x, double y, int canvas) {
        camGlfwCursorPosCallback(window_, x, y);
        camGlfwKeyCallback(window_, GLFW_KEY_LEFT, 0, GLFW_PRESS, 0);
        camKey(&references[canvas], CAM_K_LEFT);
        EXPECT_EQ(moved(references), "") << "a key at " << x << ", " << y;
    };
    keyAt(250.5, 40.5, 0);
    camGlfwCursorPosCallback(window_, 40.5, 200.5);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    camPointerDown(&references[0], CAM_BUTTON_LEFT, 40, 80, 0);
    camPointerMove(&references[0], 40, -70, 0); /* where keyAt takes the pointer */
    keyAt(40.5, 50.5, 0);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    camPointerUp(&references[0], CAM_BUTTON_LEFT, 40, -70, 0);
    keyAt(200.5, 200.5, 1);
    camGlfwCursorPosCallback(window_, 40.5, 50.5);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    camPointerDown(&references[2], CAM_BUTTON_LEFT, 40, 50, 0);
    camPointerUp(&references[2], CAM_BUTTON_LEFT, 40, 50, 0);
    keyAt(250.5, 40.5, 2);
}

/* A second button pressed while a drag is on belongs to that drag, also
 * over another canvas; the mouse's other buttons are the program's. */
TEST_F(GlfwSplitViews, ASecondPressJoinsTheDragAndOtherButtonsAreThePrograms) {
    ReferenceCanvas references[4] = {{160, 120}, {160, 120}, {160, 120}, {160, 120}};
    camGlfwCursorPosCallback(window_, 40.5, 200.5);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    camGlfwCursorPosCallback(window_, 230.5, 190.5);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    camGlfwCursorPosCallback(window_, 250.5, 170.5);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
    camGlfwMouseButtonCallback(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    camPointerDown(&references[0], CAM_BUTTON_LEFT, 40, 80, 0);
    camPointerMove(&references[0], 230, 70, 0);
    camPointerDown(&references[0], CAM_BUTTON_RIGHT, 230, 70, 0);
    camPointerMove(&references[0], 250, 50, 0);
    camPointerUp(&references[0], CAM_BUTTON_RIGHT, 250, 50, 0);
    camPointerUp(&references[0], CAM_BUTTON_LEFT, 250, 50, 0);
    EXPECT_EQ(moved(references), "");

    for (const int other : {GLFW_MOUSE_BUTTON_4, GLFW_MOUSE_BUTTON_8}) {
        camGlfwCursorPosCallback(window_, 40.5, 200.5);
        camGlfwMouseButtonCallback(window_, other, GLFW_PRESS, 0);
        camGlfwCursorPosCallback(window_, 90.5, 150.5);
        camGlfwMouseButtonCallback(window_, other, GLFW_RELEASE, 0);
        EXPECT_EQ(moved(references), "") << other;
    }
}

/* Fractions of the framebuffer become the nearest pixels. */
TEST_F(GlfwSplitViews, FractionsBecomeTheNearestPixels) {
    char another = 0;
    ASSERT_EQ(
        camGlfwAddViewportFractions(window_, &another, 100.497 / 320, 50.497 / 240, 0.25, 0.375),
        1);
    int rect[4] = {};
    ASSERT_EQ(camGlfwGetViewport(window_, &another, rect), 1);
    EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{100, 50, 80, 90}));
}

TEST_F(GlfwSplitViews, RectanglesTheAdapterCannotShowAreRefused) {
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    char another = 0;
    struct Case {
        const char* what;
        double x, y, width, height;
    };
    const Case fractions[] = {
        {"no width", 0.0, 0.0, 0.0, 0.5},
        {"no height", 0.0, 0.0, 0.5, 0.0},
        {"negative height", 0.0, 0.5, 0.5, -0.5},
        {"past the right", 0.6, 0.0, 0.5, 0.5},
        {"below the bottom", 0.0, -0.1, 0.5, 0.5},
        {"past the top", 0.0, 0.6, 0.5, 0.5},
        {"a hair past the right", 0.5, 0.0, 0.52, 0.5},
        {"a hair past the top", 0.0, 0.5, 0.5, 0.52},
        {"not a number", kNan, 0.0, 0.5, 0.5},
        {"not a number wide", 0.0, 0.0, kNan, 0.5},
    };
    for (const Case& c : fractions) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(camGlfwAddViewportFractions(window_, &another, c.x, c.y, c.width, c.height), 0);
    }
    EXPECT_EQ(camGlfwAddViewport(window_, &another, 0, 0, 0, 10), 0);
    EXPECT_EQ(camGlfwAddViewport(window_, &another, 5, 5, 1, 1), 1) << "a single pixel";
    camGlfwRemoveViewport(window_, &another);
    EXPECT_EQ(camGlfwAddViewport(window_, &another, 0, 0, 10, -1), 0);
    EXPECT_EQ(camGlfwAddViewport(window_, nullptr, 0, 0, 10, 10), 0);
    EXPECT_EQ(camGlfwAddViewportFractions(window_, nullptr, 0.0, 0.0, 0.5, 0.5), 0);
    EXPECT_EQ(camGlfwAddViewportFractions(nullptr, &another, 0.0, 0.0, 0.5, 0.5), 0);
    EXPECT_EQ(camGlfwAddViewport(nullptr, &another, 0, 0, 10, 10), 0);
    int rect[4] = {};
    EXPECT_EQ(camGlfwGetViewport(window_, &another, rect), 0) << "a refused canvas was added";

    /* Eight canvases at most; a removed one frees its place. */
    char more[4] = {};
    for (char& canvas : more) {
        EXPECT_EQ(camGlfwAddViewport(window_, &canvas, 0, 0, 10, 10), 1);
    }
    EXPECT_EQ(camGlfwAddViewport(window_, &another, 0, 0, 10, 10), 0);
    EXPECT_EQ(camGlfwAddViewportFractions(window_, &another, 0.0, 0.0, 0.5, 0.5), 0);
    EXPECT_EQ(camGlfwGetViewport(window_, &another, rect), 0) << "a ninth canvas was added";
    camGlfwRemoveViewport(window_, &more[0]);
    EXPECT_EQ(camGlfwAddViewport(window_, &another, 0, 0, 10, 10), 1);
}

TEST(GlfwAdapterKeys, OnlyShiftAndCtrlCountAndOtherKeysHaveNoCode) {
    EXPECT_EQ(camGlfwKeyCode(GLFW_KEY_D, GLFW_MOD_SHIFT | GLFW_MOD_CAPS_LOCK), CAM_K_D);
    EXPECT_EQ(camGlfwKeyCode(GLFW_KEY_LEFT, GLFW_MOD_ALT), CAM_K_LEFT);
    EXPECT_EQ(camGlfwKeyCode(GLFW_KEY_D, GLFW_MOD_SHIFT | GLFW_MOD_CONTROL), 0);
    EXPECT_EQ(camGlfwKeyCode(GLFW_KEY_X, 0), 0);
    EXPECT_EQ(camGlfwKeyCode(GLFW_KEY_LEFT, GLFW_MOD_CONTROL), 0); /* Ctrl+Left has no code */
}

}  // namespace
