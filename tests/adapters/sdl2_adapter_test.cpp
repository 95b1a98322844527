// SPDX-License-Identifier: MIT
/*
 * sdl2_adapter_test.cpp: the SDL2 adapter fed from SDL's own queue. Events
 * are pushed (SDL_PushEvent), or made by SDL itself (a window resized),
 * polled and handed to camSdl2ProcessEvent, on SDL's display-less video
 * driver. The record the adapter drives must then hold exactly the view a
 * reference record holds after the library calls the events stand for,
 * and what is not the camera's must be left to the program.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <limits>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "camera/camera_sdl2.h"
#include "interface_wants.h"
#include "view_text.h"

namespace {

// The window, the reference's viewport and the scaling of finger positions all use this one size.
// Were they to differ, the views would part even with the same calls.
constexpr int kWidth = 320, kHeight = 240;

// The window's pointer is also the key of the canvas the adapter drives, and reference_ is a
// second record keyed by its own address. A test feeds events to the first, makes the matching
// library calls on the second in the same order, and compares the two lines of viewText.
class Sdl2Adapter : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // SDL picks its video driver inside SDL_Init, so the hint has to be set before that call.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() {
        SDL_Quit();
    }

    // The same pointer goes to camSdl2Init twice, once as the window and once as the canvas. The
    // record is framed after the adapter is attached, so the view starts from the reference's box
    // and reset.
    void SetUp() override {
        window_ = SDL_CreateWindow("camera_sdl2 test", 0, 0, kWidth, kHeight, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        ASSERT_EQ(camCreate(window_), 1);
        ASSERT_EQ(camSdl2Init(window_, window_), 1);
        frameLikeReference(window_);
        // Creating a window queues events of its own. They are drained here, so that the counts
        // the tests expect from pump cover their own events alone.
        pump();
        // SDL's modifier state is global and outlives a test: the drag test, for one, ends with
        // left Shift and Num Lock still set.
        SDL_SetModState(KMOD_NONE);
    }

    // Taken down in the reverse order of SetUp: the adapter lets go of the window first, then the
    // record goes, and the window comes last because both were keyed by its pointer.
    void TearDown() override {
        camSdl2Shutdown(window_);
        camDestroy(window_);
        SDL_DestroyWindow(window_);
    }

    /* Hands every queued event to the adapter; returns how many it used. */
    int pump() {
        // camSdl2ProcessEvent gives 1 for an event it took and 0 for one it left, so the sum is
        // the number of events taken.
        int used = 0;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            used += camSdl2ProcessEvent(&event);
        }
        return used;
    }

    // SDL_Event is a union whose members all begin with the type, so setting button.type sets
    // event.type too. The field which stays 0, an ordinary mouse; tests that need a press made
    // from a touch set it afterwards. Button events have no field for modifiers, so those come
    // from SDL_SetModState.
    SDL_Event mouseButton(Uint32 type, int button, int x, int y) const {
        SDL_Event event{};
        event.button.type = type;
        event.button.windowID = SDL_GetWindowID(window_);
        event.button.button = Uint8(button);
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    SDL_Event mouseMotion(int x, int y) const {
        SDL_Event event{};
        event.motion.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(window_);
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }
    SDL_Event wheel(float notches, Uint32 direction, int x, int y) const {
        SDL_Event event{};
        event.wheel.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = SDL_GetWindowID(window_);
        event.wheel.y = int(notches);
        // The fraction survives only here: 0.5 and 0.75 both become 0 in the whole-number field y.
        event.wheel.preciseY = notches;
        event.wheel.direction = direction;
        // A wheel event brings its own pointer position, so no motion has to be pushed before it
        // to say where the zoom is centred.
        event.wheel.mouseX = x;
        event.wheel.mouseY = y;
        return event;
    }
    // Key events carry their modifiers in keysym.mod, so tests of keys pass them here and leave
    // SDL's global modifier state alone.
    SDL_Event keyDown(SDL_Keycode key, Uint16 mods) const {
        SDL_Event event{};
        event.key.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(window_);
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mods;
        return event;
    }
    SDL_Event text(const char* typed) const {
        SDL_Event event{};
        event.text.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(window_);
        // The text is a fixed array inside the event. SDL_strlcpy cuts longer text to fit and
        // still ends it with a null.
        SDL_strlcpy(event.text.text, typed, sizeof event.text.text);
        return event;
    }
    // SDL gives finger positions as fractions of the window, not pixels: x 0.25 in a window 320
    // wide is pixel 80. The device is 1 unless a test overwrites touchId.
    SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) const {
        SDL_Event event{};
        event.tfinger.type = type;
        event.tfinger.windowID = SDL_GetWindowID(window_);
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }

    // SDL_PushEvent copies the event into the queue, so a temporary can be passed. It returns 1
    // when the event was queued, 0 when a filter dropped it and a negative number on an error.
    static void push(SDL_Event event) {
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    SDL_Window* window_ = nullptr;
    // GoogleTest builds a new fixture object for each test, so the reference starts freshly framed
    // every time.
    ReferenceCanvas reference_{kWidth, kHeight};
};

TEST_F(Sdl2Adapter, DragsWithEachButtonAndModifierAreThePointerCallsOfTheirPixels) {
    struct Drag {
        int button;
        SDL_Keymod held;
        int cameraButton;
        int mods;
    };
    // Left and right modifier keys give the same camera modifier, and Num Lock adds nothing: left
    // Shift with Num Lock must act as Shift alone.
    const Drag drags[] = {
        {SDL_BUTTON_LEFT, KMOD_NONE, CAM_BUTTON_LEFT, 0},
        {SDL_BUTTON_RIGHT, KMOD_NONE, CAM_BUTTON_RIGHT, 0},
        {SDL_BUTTON_LEFT, KMOD_RSHIFT, CAM_BUTTON_LEFT, CAM_MOD_SHIFT},
        {SDL_BUTTON_RIGHT, KMOD_LCTRL, CAM_BUTTON_RIGHT, CAM_MOD_CTRL},
        {SDL_BUTTON_LEFT, SDL_Keymod(KMOD_LSHIFT | KMOD_NUM), CAM_BUTTON_LEFT, CAM_MOD_SHIFT},
    };
    const int path[][2] = {{100, 80}, {130, 95}, {170, 120}, {210, 150}};
    for (const Drag& drag : drags) {
        SCOPED_TRACE(drag.button);
        // Mouse events carry no modifiers, so this state has to hold until the events are
        // processed. That is why each drag is pumped inside the loop, before the next one changes
        // the state.
        SDL_SetModState(drag.held);
        push(mouseButton(SDL_MOUSEBUTTONDOWN, drag.button, path[0][0], path[0][1]));
        camPointerDown(&reference_, drag.cameraButton, path[0][0], path[0][1], drag.mods);
        for (const auto& point : path) {
            push(mouseMotion(point[0], point[1]));
            camPointerMove(&reference_, point[0], point[1], drag.mods);
        }
        push(mouseButton(SDL_MOUSEBUTTONUP, drag.button, path[3][0], path[3][1]));
        camPointerUp(&reference_, drag.cameraButton, path[3][0], path[3][1], drag.mods);
        // One press, four motions and one release. The first motion repeats the pixel of the
        // press.
        EXPECT_EQ(pump(), 6);
        // The drags add up on the same two records, so a mismatch would spoil the comparisons
        // after it; the test stops at the first.
        ASSERT_EQ(viewText(window_), reference_.view());
    }
}

/* A drag pressed on the window's edge and carried past its top left
 * corner, where SDL's coordinates are 0 and below, and a wheel turned on
 * the corner pixel: the camera gets those pixels. Once the drag is
 * released, motion is not the camera's, nor is motion made up from a
 * touch during a drag. */
TEST_F(Sdl2Adapter, APointerAtAndPastTheTopLeftCornerIsAtThosePixels) {
    push(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0));
    push(mouseMotion(-30, 12));
    push(mouseMotion(25, -40));
    push(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 25, -40));
    push(wheel(1.0f, SDL_MOUSEWHEEL_NORMAL, 0, 0));
    EXPECT_EQ(pump(), 5);
    camPointerDown(&reference_, CAM_BUTTON_LEFT, 0, 0, 0);
    camPointerMove(&reference_, -30, 12, 0);
    camPointerMove(&reference_, 25, -40, 0);
    camPointerUp(&reference_, CAM_BUTTON_LEFT, 25, -40, 0);
    camZoomAt(&reference_, 0, 0, 1);
    EXPECT_EQ(viewText(window_), reference_.view());

    push(mouseMotion(60, 70));
    EXPECT_EQ(pump(), 0) << "motion after the release was taken";
    // A real press comes first so that a drag is under way. The motion after it can then be
    // refused only for its source, not for want of a held button.
    push(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
    SDL_Event fromTouch = mouseMotion(150, 130);
    fromTouch.motion.which = SDL_TOUCH_MOUSEID;
    push(fromTouch);
    EXPECT_EQ(pump(), 1) << "the press alone is the camera's";
    // The reference gets the press but no move, so the views agree only if the motion to (150,
    // 130) changed nothing.
    camPointerDown(&reference_, CAM_BUTTON_LEFT, 100, 100, 0);
    EXPECT_EQ(viewText(window_), reference_.view());
}

TEST_F(Sdl2Adapter, WheelNotchesZoomAtThePointerAndFractionsAddUp) {
    push(wheel(1.0f, SDL_MOUSEWHEEL_NORMAL, 250, 60));
    camZoomAt(&reference_, 250, 60, 1);
    push(wheel(1.0f, SDL_MOUSEWHEEL_FLIPPED, 40, 200)); /* flipped: out */
    camZoomAt(&reference_, 40, 200, 0);
    // Half a notch zooms nothing yet. With the 0.75 after it the sum is 1.25, which passes one
    // whole notch, so there is a single zoom, at the pointer of the second event (12, 14).
    push(wheel(0.5f, SDL_MOUSEWHEEL_NORMAL, 10, 10));
    push(wheel(0.75f, SDL_MOUSEWHEEL_NORMAL, 12, 14));
    camZoomAt(&reference_, 12, 14, 1);
    push(wheel(std::numeric_limits<float>::quiet_NaN(), SDL_MOUSEWHEEL_NORMAL, 5, 5));
    // Five events were pushed. The one whose amount is not a number is left to the program and
    // adds nothing to the view.
    EXPECT_EQ(pump(), 4);
    EXPECT_EQ(viewText(window_), reference_.view());
}

TEST_F(Sdl2Adapter, KeysReachCamKeyAsItsCodesAndPlusMinusAsText) {
    struct Key {
        SDL_Keycode key;
        Uint16 mods;
        int code;
    };
    // Either Shift or either Ctrl picks the code, and Caps Lock held together with Shift does not
    // turn the letter back to lower case.
    const Key keys[] = {
        {SDLK_LEFT, KMOD_NONE, CAM_K_LEFT},
        {SDLK_UP, KMOD_LSHIFT, CAM_K_sUP},
        {SDLK_DOWN, KMOD_RCTRL, CAM_K_cDOWN},
        {SDLK_o, KMOD_LCTRL, CAM_K_cO},
        {SDLK_t, KMOD_LSHIFT, CAM_K_T},
        {SDLK_w, KMOD_NONE, CAM_K_w},
        {SDLK_d, KMOD_LSHIFT | KMOD_CAPS, CAM_K_D},
    };
    for (const Key& key : keys) {
        push(keyDown(key.key, key.mods));
        camKey(&reference_, key.code);
    }
    // Which key types a plus or a minus depends on the keyboard layout, so these are sent as the
    // typed text and not as key codes.
    push(text("+"));
    push(text("-"));
    push(text("+"));
    camKey(&reference_, CAM_K_plus);
    camKey(&reference_, CAM_K_minus);
    camKey(&reference_, CAM_K_plus);
    // Seven keys and three typed signs.
    EXPECT_EQ(pump(), 10);
    EXPECT_EQ(viewText(window_), reference_.view());
}

TEST_F(Sdl2Adapter, AResizeSetsTheViewportToTheWindowsPixels) {
    SDL_SetWindowSize(window_, 200, 300);
    camSetViewport(&reference_, 200, 300);
    // SDL itself queues the events of a size change and may send more than one for it, so only a
    // lower bound is checked.
    EXPECT_GE(pump(), 1);
    EXPECT_EQ(viewText(window_), reference_.view());
}

TEST_F(Sdl2Adapter, FingersAreTouchesAtTheirPixels) {
    const float path[][4] = {
        {0.40f, 0.50f, 0.60f, 0.50f},
        {0.38f, 0.48f, 0.65f, 0.55f},
        {0.30f, 0.45f, 0.70f, 0.60f},
    };
    // The shift binds tighter than the or, so second is 2^40 + 7. Its low 32 bits equal those of
    // first, and an adapter that cut the ids to 32 bits would take the two fingers for one.
    const SDL_FingerID first = 7, second = SDL_FingerID(1) << 40 | 7;
    auto down = [&](SDL_FingerID id, int which, float x, float y) {
        push(finger(SDL_FINGERDOWN, id, x, y));
        // The float is widened before it is multiplied, because the views are compared to the last
        // digit: 0.4f * 320 in double is about 128.0000019, not 128. The numbers 1 and 2 only tell
        // the reference's touches apart and need not be SDL's ids.
        camTouchDown(&reference_, which, double(x) * kWidth, double(y) * kHeight);
    };
    down(first, 1, path[0][0], path[0][1]);
    down(second, 2, path[0][2], path[0][3]);
    for (const auto& step : path) {
        push(finger(SDL_FINGERMOTION, first, step[0], step[1]));
        push(finger(SDL_FINGERMOTION, second, step[2], step[3]));
        camTouchMove(&reference_, 1, double(step[0]) * kWidth, double(step[1]) * kHeight);
        camTouchMove(&reference_, 2, double(step[2]) * kWidth, double(step[3]) * kHeight);
    }
    // The second finger lifts first, so the motion after it tests the change from a gesture of two
    // fingers to one of a single finger.
    push(finger(SDL_FINGERUP, second, path[2][2], path[2][3]));
    camTouchUp(&reference_, 2, double(path[2][2]) * kWidth, double(path[2][3]) * kHeight);
    push(finger(SDL_FINGERMOTION, first, 0.2f, 0.3f));
    camTouchMove(&reference_, 1, double(0.2f) * kWidth, double(0.3f) * kHeight);
    push(finger(SDL_FINGERUP, first, 0.2f, 0.3f));
    camTouchUp(&reference_, 1, double(0.2f) * kWidth, double(0.3f) * kHeight);
    // Two fingers down, six motions in the loop, then a lift, a motion and a lift.
    EXPECT_EQ(pump(), 11);
    EXPECT_EQ(viewText(window_), reference_.view());
}

/* A finger at no position on either axis is not the camera's. */
TEST_F(Sdl2Adapter, FingersAtNoPositionAreLeftToTheProgram) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    push(finger(SDL_FINGERDOWN, 3, nan, 0.5f));
    push(finger(SDL_FINGERDOWN, 4, 0.5f, nan));
    // Had either of these been held, the finger that follows would be the second of a pair and its
    // motion would give another view than the reference's single touch.
    EXPECT_EQ(pump(), 0);
    push(finger(SDL_FINGERDOWN, 5, 0.25f, 0.5f));
    camTouchDown(&reference_, 1, double(0.25f) * kWidth, double(0.5f) * kHeight);
    push(finger(SDL_FINGERMOTION, 5, 0.35f, 0.45f));
    camTouchMove(&reference_, 1, double(0.35f) * kWidth, double(0.45f) * kHeight);
    EXPECT_EQ(pump(), 2) << "the first finger the camera takes is the first with a position";
    EXPECT_EQ(viewText(window_), reference_.view());
}

/* Two touch devices each count their fingers from 0: their fingers are
 * two, not one finger moved back and forth; a third finger is not the
 * camera's, nor its motion and lift. */
TEST_F(Sdl2Adapter, FingersOfTwoDevicesWithTheSameNumberAreTwoFingers) {
    // Each event is given the finger id 0, so the device alone tells the fingers apart. The events
    // go straight to the adapter, without the queue, so each answer can be checked by itself.
    auto on = [&](SDL_TouchID device, Uint32 type, float x, float y) {
        SDL_Event event = finger(type, 0, x, y);
        event.tfinger.touchId = device;
        return camSdl2ProcessEvent(&event);
    };
    EXPECT_EQ(on(1, SDL_FINGERDOWN, 0.4f, 0.5f), 1);
    EXPECT_EQ(on(2, SDL_FINGERDOWN, 0.6f, 0.5f), 1);
    EXPECT_EQ(on(3, SDL_FINGERDOWN, 0.1f, 0.1f), 0) << "a third finger was claimed";
    EXPECT_EQ(on(2, SDL_FINGERMOTION, 0.7f, 0.6f), 1);
    EXPECT_EQ(on(3, SDL_FINGERMOTION, 0.2f, 0.1f), 0);
    EXPECT_EQ(on(3, SDL_FINGERUP, 0.2f, 0.1f), 0);
    EXPECT_EQ(on(2, SDL_FINGERUP, 0.7f, 0.6f), 1);
    EXPECT_EQ(on(2, SDL_FINGERUP, 0.7f, 0.6f), 0) << "a finger was lifted twice";
    EXPECT_EQ(on(1, SDL_FINGERUP, 0.4f, 0.5f), 1);
    // The reference leaves out the third device and the repeated lift, which must not touch the
    // view. Its ids 10 and 20 are free choices; they only have to differ.
    camTouchDown(&reference_, 10, double(0.4f) * kWidth, double(0.5f) * kHeight);
    camTouchDown(&reference_, 20, double(0.6f) * kWidth, double(0.5f) * kHeight);
    camTouchMove(&reference_, 20, double(0.7f) * kWidth, double(0.6f) * kHeight);
    camTouchUp(&reference_, 20, double(0.7f) * kWidth, double(0.6f) * kHeight);
    camTouchUp(&reference_, 10, double(0.4f) * kWidth, double(0.5f) * kHeight);
    EXPECT_EQ(viewText(window_), reference_.view());
}

/* A finger put down twice is one finger, and a lift at no position is
 * not the camera's: the finger stays down until a lift at a position, and
 * then a finger put down is taken again. */
TEST_F(Sdl2Adapter, AFingerDownTwiceOrLiftedAtNoPositionStaysOneFinger) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto on = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event = finger(type, id, x, y);
        return camSdl2ProcessEvent(&event);
    };
    EXPECT_EQ(on(SDL_FINGERDOWN, 5, 0.25f, 0.5f), 1);
    // The position differs from the first one on purpose: a repeated press treated as a move to
    // 0.75 would show in the view.
    EXPECT_EQ(on(SDL_FINGERDOWN, 5, 0.75f, 0.5f), 0) << "a finger down twice became two";
    EXPECT_EQ(on(SDL_FINGERUP, 5, nan, 0.5f), 0);
    EXPECT_EQ(on(SDL_FINGERUP, 5, 0.3f, 0.5f), 1) << "the finger was not down any more";
    EXPECT_EQ(on(SDL_FINGERDOWN, 6, 0.5f, 0.5f), 1);
    EXPECT_EQ(on(SDL_FINGERMOTION, 6, 0.55f, 0.45f), 1);
    EXPECT_EQ(on(SDL_FINGERUP, 6, 0.55f, 0.45f), 1);
    camTouchDown(&reference_, 1, double(0.25f) * kWidth, double(0.5f) * kHeight);
    camTouchUp(&reference_, 1, double(0.3f) * kWidth, double(0.5f) * kHeight);
    // The reference takes the new finger as a lone touch. If finger 5 were still held, finger 6
    // would be the second of two and its motion would give a different view.
    camTouchDown(&reference_, 1, double(0.5f) * kWidth, double(0.5f) * kHeight);
    camTouchMove(&reference_, 1, double(0.55f) * kWidth, double(0.45f) * kHeight);
    camTouchUp(&reference_, 1, double(0.55f) * kWidth, double(0.45f) * kHeight);
    EXPECT_EQ(viewText(window_), reference_.view());
}

/* Alt with a press reaches the bindings (Maya's Alt+left orbit), and so
 * do the modifiers held at a wheel turn (Blender's Ctrl+wheel pans). */
TEST_F(Sdl2Adapter, AltAndTheModifiersHeldAtAWheelTurnReachTheBindings) {
    ASSERT_EQ(camUseBindings(window_, CAM_BINDINGS_MAYA), 1);
    ASSERT_EQ(camUseBindings(&reference_, CAM_BINDINGS_MAYA), 1);
    // The events below are processed directly, and the adapter can learn of Alt only from this
    // state, which therefore stays set until the release has been handled.
    SDL_SetModState(KMOD_LALT);
    const SDL_Event events[] = {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 120),
                                mouseMotion(160, 90),
                                mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 160, 90)};
    for (const SDL_Event& event : events) {
        EXPECT_EQ(camSdl2ProcessEvent(&event), 1);
    }
    reference_.drag(CAM_BUTTON_LEFT, 100, 120, 160, 90, CAM_MOD_ALT);
    // Guards the comparison below: if this drag moved nothing, two untouched views would be equal
    // and prove nothing. The canvas it is held against is a temporary one, freshly framed.
    ASSERT_NE(reference_.view(), ReferenceCanvas(kWidth, kHeight).view()) << "Alt+left is bound";
    EXPECT_EQ(viewText(window_), reference_.view());

    ASSERT_EQ(camUseBindings(window_, CAM_BINDINGS_BLENDER), 1);
    ASSERT_EQ(camUseBindings(&reference_, CAM_BINDINGS_BLENDER), 1);
    SDL_SetModState(KMOD_LCTRL);
    const SDL_Event notch = wheel(1.0f, SDL_MOUSEWHEEL_NORMAL, 200, 100);
    EXPECT_EQ(camSdl2ProcessEvent(&notch), 1);
    SDL_SetModState(KMOD_NONE);
    // camWheel takes the modifiers as an argument, which camZoomAt does not, so the bindings can
    // choose what the turn does.
    camWheel(&reference_, 200, 100, 1.0, CAM_MOD_CTRL);
    EXPECT_EQ(viewText(window_), reference_.view());
}

TEST_F(Sdl2Adapter, WhileTheInterfaceWantsTheInputItIsLeftToTheProgram) {
    Wants wants{1, 1};
    // The adapter is given the address of wants, so the test changes the wishes later by assigning
    // to it, without setting the capture again.
    ASSERT_EQ(camSdl2SetCapture(window_, wantsPointer, wantsKeyboard, &wants), 1);
    struct Case {
        const char* what;
        SDL_Event event;
    };
    // The drag and release belong to a press that was refused, so they are refused as well, and so
    // is the lift of the refused finger.
    const Case held[] = {
        {"a press", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 40)},
        {"its drag", mouseMotion(200, 150)},
        {"its release", mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 150)},
        {"the wheel", wheel(2.0f, SDL_MOUSEWHEEL_NORMAL, 50, 50)},
        {"a camera key", keyDown(SDLK_LEFT, KMOD_NONE)},
        {"+ typed", text("+")},
        {"a finger down", finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f)},
        {"its lift", finger(SDL_FINGERUP, 4, 0.5f, 0.5f)},
    };
    for (const Case& c : held) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(camSdl2ProcessEvent(&c.event), 0);
        EXPECT_EQ(viewText(window_), reference_.view());
    }

    /* A drag begun in the view goes on over the panel, to its release;
     * each wish holds back only its own input. */
    wants = {0, 0};
    const SDL_Event press = mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 120);
    EXPECT_EQ(camSdl2ProcessEvent(&press), 1);
    // The interface now wants the pointer but not the keyboard. The drag was taken before that, so
    // its motion and release still pass, and the key is free to pass too.
    wants = {1, 0};
    const SDL_Event drag = mouseMotion(180, 60);
    const SDL_Event release = mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 180, 60);
    const SDL_Event key = keyDown(SDLK_UP, KMOD_NONE);
    EXPECT_EQ(camSdl2ProcessEvent(&drag), 1);
    EXPECT_EQ(camSdl2ProcessEvent(&release), 1);
    EXPECT_EQ(camSdl2ProcessEvent(&key), 1);
    // Now only the keyboard is wanted, so a wheel turn has to get through.
    wants = {0, 1};
    const SDL_Event notch = wheel(1.0f, SDL_MOUSEWHEEL_NORMAL, 180, 60);
    EXPECT_EQ(camSdl2ProcessEvent(&notch), 1);
    reference_.drag(CAM_BUTTON_LEFT, 100, 120, 180, 60, 0);
    camKey(&reference_, CAM_K_UP);
    camZoomAt(&reference_, 180, 60, 1);
    EXPECT_EQ(viewText(window_), reference_.view());
    EXPECT_EQ(camSdl2SetCapture(nullptr, wantsPointer, wantsKeyboard, &wants), 0);
}

/* The per-frame hook: with damping on, a released drag coasts on over the
 * frames camSdl2NewFrame advances, which report the motion until it rests. */
TEST_F(Sdl2Adapter, NewFrameCarriesADampedDragOnUntilItRests) {
    // Nothing is moving yet, so the frame reports no motion.
    EXPECT_EQ(camSdl2NewFrame(window_), 0);
    ASSERT_EQ(camSetDamping(window_, 0.05), 1);
    push(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 120));
    pump();
    // Five steps of 12 pixels take the pointer from 100 to 160, where it is released. A frame
    // follows each step, as in a program's loop.
    for (int step = 1; step <= 5; ++step) {
        SDL_Delay(10); /* the drag's pace, which the speed is measured from */
        push(mouseMotion(100 + 12 * step, 120));
        pump();
        camSdl2NewFrame(window_);
    }
    push(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 160, 120));
    pump();
    // How far the drag coasts depends on real time, so there is no reference to match here; the
    // view at the release is kept and the test checks that it changes afterwards.
    const std::string released = viewText(window_);
    // Keeps the loop finite: if the motion has not ended after five seconds, the check below the
    // loop fails instead of the test hanging.
    const Uint64 deadline = SDL_GetTicks64() + 5000;
    while (camSdl2NewFrame(window_) == 1 && SDL_GetTicks64() < deadline) {
        SDL_Delay(1);
    }
    EXPECT_EQ(camSdl2NewFrame(window_), 0) << "the motion did not come to rest";
    EXPECT_NE(viewText(window_), released) << "the drag did not coast on after its release";
}

TEST_F(Sdl2Adapter, EventsThatAreNotTheCamerasAreLeftToTheProgram) {
    // The key itself is one the camera takes, so the foreign window id is the only reason to
    // refuse it.
    SDL_Event otherWindow = keyDown(SDLK_LEFT, KMOD_NONE);
    otherWindow.key.windowID += 100;
    SDL_Event fromTouch = mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    SDL_Event fromMouse = finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    // SDL can make touches out of the mouse as well as mouse events out of touches. Taking both
    // kinds would count one action twice.
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event focus{};
    focus.window.type = SDL_WINDOWEVENT;
    focus.window.windowID = SDL_GetWindowID(window_);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_Event otherResized = focus;
    otherResized.window.windowID += 100;
    otherResized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    struct Case {
        const char* what;
        SDL_Event event;
    };
    const Case cases[] = {
        {"a key without a code", keyDown(SDLK_x, KMOD_NONE)},
        {"Ctrl+Left", keyDown(SDLK_LEFT, KMOD_LCTRL)},
        {"Shift+Ctrl+D", keyDown(SDLK_d, KMOD_LSHIFT | KMOD_LCTRL)},
        {"other text", text("+-")},
        {"motion with no button held", mouseMotion(30, 40)},
        {"the X1 button", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 30, 40)},
        {"another window's key", otherWindow},
        {"a press made up from a touch", fromTouch},
        {"a finger made up from the mouse", fromMouse},
        {"a lift of a finger never down", finger(SDL_FINGERUP, 3, 0.5f, 0.5f)},
        {"a motion of a finger never down", finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f)},
        {"a release of a press never taken", mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 9, 9)},
        {"quit", quit},
        {"the window gaining focus", focus},
        {"another window resized", otherResized},
    };
    // The cases run in order on one record, and the view is compared after each, so a refused
    // press that still left something held would show up at a later motion or release.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(camSdl2ProcessEvent(&c.event), 0);
        EXPECT_EQ(viewText(window_), reference_.view());
    }
    EXPECT_EQ(camSdl2ProcessEvent(nullptr), 0);
}

/* Driven again, a window starts afresh: no capture predicates, no button
 * or finger held, and a first frame without time, whatever was so before
 * its shutdown. */
TEST_F(Sdl2Adapter, AWindowIsDrivenOnceAndFreeAgainAfterShutdown) {
    // A window already driven is refused, and so is a null one; neither attempt disturbs the
    // fixture's own hold on the window, as the events taken below show.
    EXPECT_EQ(camSdl2Init(window_, window_), 0);
    EXPECT_EQ(camSdl2Init(nullptr, window_), 0);
    Wants wants;
    ASSERT_EQ(camSdl2SetCapture(window_, wantsPointer, wantsKeyboard, &wants), 1);
    // The button and the finger are left down on purpose, so that the shutdown happens with both
    // held.
    push(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 120));
    push(finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f));
    EXPECT_EQ(pump(), 2);
    camSdl2NewFrame(window_);
    camSdl2Shutdown(window_);
    push(keyDown(SDLK_LEFT, KMOD_NONE));
    EXPECT_EQ(pump(), 0) << "a window no longer driven still moved the camera";
    ASSERT_EQ(camCreate(window_), 1) << "a fresh record";
    frameLikeReference(window_);
    EXPECT_EQ(camSdl2Init(window_, window_), 1);
    // Both wishes are raised after the new start. Predicates kept from before would hold back the
    // key pushed below, so its being taken shows they are gone.
    wants.pointer = wants.keyboard = 1;
    push(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 120));
    push(finger(SDL_FINGERUP, 4, 0.5f, 0.5f));
    EXPECT_EQ(pump(), 0) << "a press or a finger from before the shutdown was still held";
    push(keyDown(SDLK_LEFT, KMOD_NONE));
    EXPECT_EQ(pump(), 1) << "the old predicates were kept";
    // The key is applied before damping is turned on, so both records have made the whole turn at
    // once.
    camKey(&reference_, CAM_K_LEFT);
    ASSERT_EQ(camSetDamping(window_, 0.05), 1);
    // With damping on, this leaves motion for the frames to carry out. The first frame reports it
    // with 1 but has no elapsed time to apply, so the view must still equal the reference, which
    // was never dollied.
    ASSERT_EQ(camDollyBy(window_, 2.0), 1);
    EXPECT_EQ(camSdl2NewFrame(window_), 1);
    EXPECT_EQ(viewText(window_), reference_.view()) << "the first frame carried time";
    EXPECT_EQ(camSdl2NewFrame(nullptr), 0);
}

/* A dozen taps one after another: each finger is the camera's, down and
 * up, however many came before. */
TEST_F(Sdl2Adapter, EveryTapOfASeriesIsTaken) {
    for (int tap = 0; tap < 12; ++tap) {
        SCOPED_TRACE(tap);
        const float x = 0.1f + 0.05f * float(tap);
        // Each tap has an id of its own, 20 to 31. The adapter holds two fingers at a time, so if
        // a lift did not free its place, the taps would soon be refused.
        push(finger(SDL_FINGERDOWN, 20 + tap, x, 0.5f));
        push(finger(SDL_FINGERUP, 20 + tap, x, 0.5f));
        EXPECT_EQ(pump(), 2);
    }
}

TEST_F(Sdl2Adapter, EachWindowDrivesItsOwnCanvasUpToTheLimit) {
    std::vector<SDL_Window*> others;
    // Only the addresses of these ints matter, as keys for the canvases. The vector gets its full
    // size at once, because growing it later would move them.
    std::vector<int> canvases(CAM_SDL2_MAX_WINDOWS);
    // As many windows are made as the limit allows in all. With the fixture's window already
    // driven, the last of them is the one to be refused.
    for (int i = 0; i < CAM_SDL2_MAX_WINDOWS; ++i) {
        others.push_back(SDL_CreateWindow("other", 0, 0, kWidth, kHeight, 0));
        ASSERT_NE(others.back(), nullptr) << SDL_GetError();
        camCreate(&canvases[i]);
        /* The fixture's window holds one slot already. */
        EXPECT_EQ(camSdl2Init(others.back(), &canvases[i]), i + 1 < CAM_SDL2_MAX_WINDOWS) << i;
        frameLikeReference(&canvases[i]);
    }
    // Drains the events that making the windows queued, so the count below is for the key alone.
    pump();
    SDL_Event key = keyDown(SDLK_LEFT, KMOD_NONE);
    key.key.windowID = SDL_GetWindowID(others[3]);
    push(key);
    EXPECT_EQ(pump(), 1);
    // Kept before the reference turns, to show afterwards that the fixture's own canvas stayed as
    // it was.
    const std::string reset = reference_.view();
    camKey(&reference_, CAM_K_LEFT);
    EXPECT_EQ(viewText(&canvases[3]), reference_.view()) << "the window's own canvas did not turn";
    EXPECT_EQ(viewText(window_), reset) << "another window's canvas turned";
    // The same order as in TearDown for each window; the fixture's own window is left to TearDown
    // itself.
    for (int i = 0; i < CAM_SDL2_MAX_WINDOWS; ++i) {
        camSdl2Shutdown(others[i]);
        camDestroy(&canvases[i]);
        SDL_DestroyWindow(others[i]);
    }
}

}  // namespace
