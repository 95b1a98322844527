// SPDX-License-Identifier: MIT
/*
 * Events test: the setters a program calls every frame leave a drag alone,
 * camGetMotion says what the canvas is doing, and the listener hears, per
 * call, what the call did: a table of calls and the events each emits
 * (none from a refused one), and a listener that calls commands itself.
 */
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "controls_fixture.h"

namespace camtest {
namespace {

// Drives the camera library through its public calls on one 960 by 480 canvas and checks what a
// program can observe. The drag tests compare views taken before and after a drag. The motion test
// walks one canvas through drags, touches and a coast, so each step starts from the state the
// previous one left. The listener tests register a callback with camSetListener and compare what
// it was told with what the calls did. otherCanvas() starts without a camera record and serves to
// check refusals, and later as a twin for comparison.
class EventsTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        camSetViewport(canvas(), 960, 480);
    }

    /* The angle in degrees between the eye's directions from the center in
     * two views. */
    static double turnedBetween(const CamView& a, const CamView& b) {
        // Taking the center away first leaves only the direction, so a change of distance alone
        // does not count as a turn.
        const Vec3 wa = unit(toVec(a.eye) - toVec(a.center));
        const Vec3 wb = unit(toVec(b.eye) - toVec(b.center));
        const Vec3 across = cross(wa, wb);
        // The length of the cross product is the sine and the dot product the cosine of the angle.
        // atan2 of both stays accurate near 0 and 180 degrees, where acos of the dot product alone
        // loses digits. The result has no sign: a turn left and a turn right of 37.5 degrees both
        // give 37.5.
        return std::atan2(std::sqrt(dot(across, across)), dot(wa, wb)) * 180.0 / kPi;
    }

    /* A drag of 200 pixels to the right in steps of 10, `each` called after
     * every motion. */
    CamView dragWith(const std::function<void()>& each) {
        camPointerDown(canvas(), CAM_BUTTON_LEFT, 300, 240, 0);
        // Twenty motions, at x = 310, 320 up to 500. `each` runs after every one while the button
        // is still down, and the release comes at the last motion's place, so it adds no distance.
        for (int x = 310; x <= 500; x += 10) {
            camPointerMove(canvas(), x, 240, 0);
            each();
        }
        camPointerUp(canvas(), CAM_BUTTON_LEFT, 500, 240, 0);
        return view();
    }
};

/* 200 pixels of a 960-pixel canvas turn the scene by 180 * 200 / 960 =
 * 37.5 degrees, whatever the lens setters do between the motions. */
TEST_F(EventsTest, LensSettersEveryFrameLeaveTheDragWhereItEnds) {
    const CamView start = view();
    const CamView alone = dragWith([] {});
    // The plain drag is checked first: if it failed, the failures in the loop below would say
    // nothing about the setters.
    EXPECT_NEAR(turnedBetween(start, alone), 37.5, 1e-9);
    const struct {
        const char* name;
        std::function<void(void*)> each;
    } setters[] = {
        {"camFitClipRange",
         [](void* c) {
             // Each setter must return 1 here, because a refused call would leave the drag alone
             // without proving anything.
             EXPECT_EQ(camFitClipRange(c), 1);
         }},
        {"camSetFieldOfView",
         [](void* c) {
             EXPECT_EQ(camSetFieldOfView(c, 40.0), 1);
         }},
        {"camSetClipRange",
         [](void* c) {
             EXPECT_EQ(camSetClipRange(c, 0.5, 90.0), 1);
         }},
        {"camSetLimits",
         [](void* c) {
             const CamLimits limits = {0.0, 1e6, -89.0, 89.0, 1.0, 170.0};
             EXPECT_EQ(camSetLimits(c, &limits), 1);
         }},
        {"camSetWorldUp",
         [](void* c) {
             const double up[3] = {0.0, 1.0, 0.0};
             EXPECT_EQ(camSetWorldUp(c, up), 1);
         }},
        {"camSetOrbitStyle",
         [](void* c) {
             EXPECT_EQ(camSetOrbitStyle(c, CAM_ORBIT_TRACKBALL), 1);
         }},
        {"camSetDamping",
         [](void* c) {
             EXPECT_EQ(camSetDamping(c, 0.0), 1);
         }},
        {"camUseBindings",
         [](void* c) {
             EXPECT_EQ(camUseBindings(c, CAM_BINDINGS_CLASSIC), 1);
         }},
    };
    for (const auto& setter : setters) {
        SCOPED_TRACE(setter.name);
        // The previous drag left the view turned, so it is put back for every drag to be measured
        // from the same start.
        camSetView(canvas(), &start);
        const CamView withSetter = dragWith([&] { setter.each(canvas()); });
        EXPECT_NEAR(turnedBetween(start, withSetter), 37.5, 1e-9);
    }
}

TEST_F(EventsTest, MotionSaysIdleDraggingOrCoasting) {
    EXPECT_EQ(camGetMotion(canvas()), CAM_MOTION_IDLE);
    // A canvas without a camera record answers idle; the caller needs no check of its own before
    // asking.
    EXPECT_EQ(camGetMotion(otherCanvas()), CAM_MOTION_IDLE) << "no record";
    camPointerDown(canvas(), CAM_BUTTON_LEFT, 300, 240, 0);
    EXPECT_EQ(camGetMotion(canvas()), CAM_MOTION_DRAGGING);
    camKey(canvas(), CAM_K_plus);
    EXPECT_EQ(camGetMotion(canvas()), CAM_MOTION_IDLE) << "a command ended the drag";
    // The key has already ended the drag, so this release only lets go of the button before the
    // mouse form is tried.
    camPointerUp(canvas(), CAM_BUTTON_LEFT, 300, 240, 0);
    camMouseButton(canvas(), '1', 1, 300, 240, "  ");
    EXPECT_EQ(camGetMotion(canvas()), CAM_MOTION_DRAGGING) << "the mouse form";
    camMouseButton(canvas(), '1', 0, 300, 240, "  ");
    EXPECT_EQ(camGetMotion(canvas()), CAM_MOTION_IDLE);
    ASSERT_EQ(camTouchDown(canvas(), 7, 100.5, 100.5), 1);
    EXPECT_EQ(camGetMotion(canvas()), CAM_MOTION_DRAGGING) << "a finger";
    ASSERT_EQ(camTouchUp(canvas(), 7, 100.5, 100.5), 1);
    EXPECT_EQ(camGetMotion(canvas()), CAM_MOTION_IDLE);
    /* A touch is a gesture, also where no binding gives one finger a drag. */
    ASSERT_EQ(camUseBindings(canvas(), CAM_BINDINGS_MAYA), 1);
    ASSERT_EQ(camTouchDown(canvas(), 7, 100.5, 100.5), 1);
    EXPECT_EQ(camGetMotion(canvas()), CAM_MOTION_DRAGGING) << "a finger no binding names";
    ASSERT_EQ(camTouchUp(canvas(), 7, 100.5, 100.5), 1);
    // The coast below begins with a plain left-button drag, so the classic bindings must be in
    // force again.
    ASSERT_EQ(camUseBindings(canvas(), CAM_BINDINGS_CLASSIC), 1);

    // With damping on, the view goes on moving after the release, and camUpdate carries it along
    // frame by frame. The setting stays on for the wheel check at the end.
    camSetDamping(canvas(), 0.2);
    camPointerDown(canvas(), CAM_BUTTON_LEFT, 300, 240, 0);
    camPointerMove(canvas(), 340, 240, 0);
    camUpdate(canvas(), 1.0 / 60);
    camPointerUp(canvas(), CAM_BUTTON_LEFT, 340, 240, 0);
    EXPECT_EQ(camGetMotion(canvas()), CAM_MOTION_COASTING);
    int frames = 0;
    // camUpdate returns nonzero while the coast still has some way to go, and the call that
    // returns 0 has already made the canvas idle. The cap of 10000 frames keeps a coast that never
    // settles from hanging the test; the idle check after the loop then fails instead.
    while (camUpdate(canvas(), 1.0 / 60) && frames < 10000) {
        EXPECT_EQ(camGetMotion(canvas()), CAM_MOTION_COASTING);
        ++frames;
    }
    EXPECT_EQ(camGetMotion(canvas()), CAM_MOTION_IDLE);
    camZoomAt(canvas(), 10, 10, 1);
    EXPECT_EQ(camGetMotion(canvas()), CAM_MOTION_COASTING) << "a wheel notch's glide";
}

/* What the listener heard, as letters: C change, S start, E end, R rest. */
struct Heard {
    // One letter is added per event in the order of arrival, so comparing with "CE" checks the
    // number and the order of events as well as their kinds.
    std::string events;
    void* canvas = nullptr;
};

// `user` is the Heard given to camSetListener, which must stay alive while this listener is
// registered. An unknown event becomes '?', which no expected string contains, so it fails the
// comparison.
void hear(void* canvas, int event, void* user) {
    Heard* heard = static_cast<Heard*>(user);
    heard->canvas = canvas;
    heard->events += event == CAM_EVENT_CHANGE  ? 'C'
                     : event == CAM_EVENT_START ? 'S'
                     : event == CAM_EVENT_END   ? 'E'
                     : event == CAM_EVENT_REST  ? 'R'
                                                : '?';
}

TEST_F(EventsTest, EachCallTellsTheListenerWhatItDid) {
    using Call = std::function<void(void*)>;
    const Call press = [](void* c) {
        camPointerDown(c, CAM_BUTTON_LEFT, 300, 240, 0);
    };
    // Leaves the canvas coasting: the button is up again, but damping keeps the view moving until
    // updates finish it or another call stops it.
    const Call coast = [](void* c) {
        camSetDamping(c, 0.2);
        camPointerDown(c, CAM_BUTTON_LEFT, 300, 240, 0);
        camPointerMove(c, 340, 240, 0);
        camUpdate(c, 1.0 / 60);
        camPointerUp(c, CAM_BUTTON_LEFT, 340, 240, 0);
    };
    const Call none = [](void*) {
    };
    const CamLimits limits = {0.0, 1e6, -89.0, 89.0, 1.0, 170.0};
    const struct {
        const char* name;
        // `before` brings the canvas into the state the row needs and is not listened to; only the
        // events of `call` are compared with `heard`.
        Call before;
        Call call;
        const char* heard;
    } cases[] = {
        {"a press starts a drag", none, press, "S"},
        {"a motion changes the view", press, [](void* c) { camPointerMove(c, 340, 240, 0); }, "C"},
        {"a motion in the dead zone", press, [](void* c) { camPointerMove(c, 302, 240, 0); }, ""},
        {"a release ends it", press, [](void* c) { camPointerUp(c, CAM_BUTTON_LEFT, 300, 240, 0); },
         "E"},
        {"a key during a drag moves and ends it", press, [](void* c) { camKey(c, CAM_K_plus); },
         "CE"},
        {"a mode key during a drag ends it", press, [](void* c) { camKey(c, CAM_K_W); }, "E"},
        {"a reset of a moved view", [](void* c) { camOrbitBy(c, 10, 0); },
         [](void* c) { camReset(c); }, "C"},
        {"a reset of the view it gives", [](void* c) { camReset(c); }, [](void* c) { camReset(c); },
         ""},
        {"a dial step", none, [](void* c) { camIncrement(c, 'y', '+'); }, "C"},
        {"an orbit", none, [](void* c) { camOrbitBy(c, 5, 5); }, "C"},
        {"a refused orbit", none, [](void* c) { EXPECT_EQ(camOrbitBy(c, kNaN, 0), 0); }, ""},
        {"a refused dolly", none, [](void* c) { EXPECT_EQ(camDollyBy(c, -1), 0); }, ""},
        {"a refused view", none,
         [](void* c) {
             // All zeros put the eye on the center, which leaves no direction to look in.
             CamView v{};
             EXPECT_EQ(camSetView(c, &v), 0);
         },
         ""},
        {"a refused field of view", none, [](void* c) { EXPECT_EQ(camSetFieldOfView(c, 200), 0); },
         ""},
        {"a refused touch", none, [](void* c) { EXPECT_EQ(camTouchUp(c, 3, 0, 0), 0); }, ""},
        {"a wheel notch", none, [](void* c) { camWheel(c, 10, 10, 1, 0); }, "C"},
        {"a tenth of a notch", none, [](void* c) { camWheel(c, 10, 10, 0.1, 0); }, ""},
        {"a field of view set", none, [](void* c) { camSetFieldOfView(c, 20); }, "C"},
        {"the clip range fitted", none, [](void* c) { camFitClipRange(c); }, "C"},
        {"the projection switched", none, [](void* c) { camSwitchProjection(c, 'o'); }, "C"},
        {"a mode set", none, [](void* c) { camSetModel(c, 'w'); }, ""},
        {"limits set", none, [&limits](void* c) { camSetLimits(c, &limits); }, ""},
        {"the getters", none,
         [](void* c) {
             CamView v;
             camGetView(c, &v);
             double m[16];
             camGetViewMatrix(c, m);
         },
         ""},
        {"a touch", none, [](void* c) { camTouchDown(c, 1, 10.5, 10.5); }, "S"},
        {"the last finger lifted", [](void* c) { camTouchDown(c, 1, 10.5, 10.5); },
         [](void* c) { camTouchUp(c, 1, 10.5, 10.5); }, "E"},
        {"a coast's frame", coast, [](void* c) { camUpdate(c, 1.0 / 60); }, ""},
        {"a coast's next frame",
         [&coast](void* c) {
             // The first update after the release emits nothing, as the row above shows. It is
             // spent here so that the update under test is one that reports a change.
             coast(c);
             camUpdate(c, 1.0 / 60);
         },
         [](void* c) { camUpdate(c, 1.0 / 60); }, "C"},
        {"a coast run out",
         [&coast](void* c) {
             // The call then advances 1000 seconds at once, which finishes the coast in a single
             // update: the last change is told before the rest, hence "CR".
             coast(c);
             camUpdate(c, 1.0 / 60);
         },
         [](void* c) { camUpdate(c, 1e3); }, "CR"},
        {"a press stops a coast",
         [&coast](void* c) {
             // The old movement is closed before the new one opens, so the rest comes before the
             // start: "RS".
             coast(c);
             camUpdate(c, 1.0 / 60);
         },
         press, "RS"},
        {"damping off stops a coast",
         [&coast](void* c) {
             // Only a rest is heard and no change: the view stays where the coast had brought it.
             coast(c);
             camUpdate(c, 1.0 / 60);
         },
         [](void* c) { camSetDamping(c, 0.0); }, "R"},
    };
    const CamView home = view();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row may have left: a coast, a held button, a finger, another
        // mode. Damping goes off first so that the release cannot start a new coast, and the view
        // is set last so that nothing moves it afterwards. Results are not checked, since often
        // there is nothing to release.
        camSetDamping(canvas(), 0.0);
        camPointerUp(canvas(), CAM_BUTTON_LEFT, 0, 0, 0);
        camTouchUp(canvas(), 1, 0, 0);
        camSetModel(canvas(), 's');
        camSetView(canvas(), &home);
        c.before(canvas());
        Heard heard;
        ASSERT_EQ(camSetListener(canvas(), hear, &heard), 1);
        c.call(canvas());
        // `heard` ends with this pass of the loop, so the listener must go first; otherwise the
        // clearing calls of the next row would write to a dead object.
        camSetListener(canvas(), nullptr, nullptr);
        EXPECT_EQ(heard.events, c.heard);
        // A silent row never sets the canvas, which is then still null.
        if (!heard.events.empty()) {
            EXPECT_EQ(heard.canvas, canvas());
        }
    }
    EXPECT_EQ(camSetListener(otherCanvas(), hear, nullptr), 0) << "no record";
}

/* A listener that reads the view, moves it and tries to destroy its own
 * canvas: the move acts and emits nothing, the destruction is refused. */
TEST_F(EventsTest, AListenersOwnCommandsActWithoutEvents) {
    struct Listener {
        int calls = 0;
        CamView seen{};
        // Stays -1 if the listener never got as far as camCreate, so the 0 expected below can only
        // come from a refused call.
        int created = -1;
    } listener;
    ASSERT_EQ(camSetListener(
                  canvas(),
                  [](void* c, int event, void* user) {
                      Listener* l = static_cast<Listener*>(user);
                      // Counts events of every kind. Were the orbit made below to emit a change,
                      // the listener would be called again from within itself and the count would
                      // pass 1.
                      ++l->calls;
                      camGetView(c, &l->seen);
                      if (event == CAM_EVENT_CHANGE) {
                          camOrbitBy(c, 1, 0);
                          camDestroy(c);
                          l->created = camCreate(c);
                      }
                  },
                  &listener),
              1);
    const CamView before = view();
    ASSERT_EQ(camOrbitBy(canvas(), 10, 0), 1);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.created, 0) << "its own canvas is not re-created";
    ASSERT_EQ(camFind(canvas()), camera) << "nor destroyed";
    // The view read inside the listener already differs from the old one, so the event comes after
    // the move has been made.
    EXPECT_NE(std::memcmp(listener.seen.eye, before.eye, sizeof before.eye), 0);
    /* The same two orbits on a canvas without a listener. */
    ASSERT_EQ(camCreate(otherCanvas()), 1);
    frame(otherCanvas());
    camSetViewport(otherCanvas(), 960, 480);
    // Orbits of 10 and then 1, not one of 11, repeat the same arithmetic in the same order. The
    // views can then be compared byte for byte, without a tolerance.
    camOrbitBy(otherCanvas(), 10, 0);
    camOrbitBy(otherCanvas(), 1, 0);
    CamView both;
    camGetView(otherCanvas(), &both);
    const CamView after = view();
    EXPECT_EQ(std::memcmp(after.eye, both.eye, sizeof both.eye), 0);
    EXPECT_EQ(std::memcmp(after.up, both.up, sizeof both.up), 0);
}

}  // namespace
}  // namespace camtest
