// SPDX-License-Identifier: MIT
/*
 * Touch: what the finger entry points refuse; one finger as the left
 * button; two fingers keeping the point under their midpoint under it
 * through pans, pinches and twists, in both projections and styles; a
 * finger lifted from two; and two canvases touched at once ending as each
 * touched alone.
 */
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "gesture_fixture.h"

namespace camtest {
namespace {

using TouchTest = GestureTest;

/* Where the camera shows a world point, in canvas pixels. */
void seenAt(void* canvas, const Vec3& point, double* x, double* y) {
    // camProject takes a plain array, so the vector is copied; the depth is not wanted and gets a
    // null pointer.
    const double p[3] = {point[0], point[1], point[2]};
    camProject(canvas, p, x, y, nullptr);
}

TEST_F(TouchTest, FingersRefuseWhatTheyCannotTakeAndChangeNothing) {
    // Two fingers are put down first, so that the refused events have a gesture under way that
    // they could disturb.
    ASSERT_EQ(camTouchDown(canvas(), 1, 300, 300), 1);
    ASSERT_EQ(camTouchDown(canvas(), 2, 500, 300), 1);
    // Its address is never given to camCreate, so it stands for a canvas without a record.
    int stranger = 0;
    const struct {
        const char* name;
        // A std::function and not a plain function pointer, because the last three lambdas capture
        // `stranger`.
        std::function<int(void*)> event;
    } refused[] = {
        {"down at x NaN",
         [](void* c) {
             return camTouchDown(c, 3, kNaN, 1);
         }},
        {"down at y infinite",
         [](void* c) {
             return camTouchDown(c, 3, 1, kInf);
         }},
        {"move to x NaN",
         [](void* c) {
             return camTouchMove(c, 1, kNaN, 300);
         }},
        {"move to y -infinite",
         [](void* c) {
             return camTouchMove(c, 2, 500, -kInf);
         }},
        {"up at x infinite",
         [](void* c) {
             return camTouchUp(c, 1, kInf, 0);
         }},
        {"a finger already down",
         [](void* c) {
             return camTouchDown(c, 2, 600, 300);
         }},
        {"a third finger",
         [](void* c) {
             return camTouchDown(c, 3, 100, 100);
         }},
        {"a finger never down moving",
         [](void* c) {
             return camTouchMove(c, 3, 120, 100);
         }},
        {"a finger never down lifted",
         [](void* c) {
             return camTouchUp(c, 3, 120, 100);
         }},
        {"down without record",
         [&](void*) {
             return camTouchDown(&stranger, 1, 1, 1);
         }},
        {"move without record",
         [&](void*) {
             return camTouchMove(&stranger, 1, 1, 1);
         }},
        {"up without record",
         [&](void*) {
             return camTouchUp(&stranger, 1, 1, 1);
         }},
    };
    for (const auto& event : refused) {
        // A copy of the whole record, taken anew for each event, so that a change is laid to the
        // event that made it.
        const Camera before = *camera;
        EXPECT_EQ(event.event(canvas()), 0) << event.name;
        expectSameRecord(*camera, before);
        // The fingers are checked on their own as well: still two, at the x where they went down.
        // A refused move or lift must not have touched them.
        EXPECT_EQ(camera->touches.count, 2) << event.name;
        EXPECT_EQ(camera->touches.finger[0].x, 300) << event.name;
        EXPECT_EQ(camera->touches.finger[1].x, 500) << event.name;
    }
    // The refused calls must not have made a record on the way.
    EXPECT_EQ(camFind(&stranger), nullptr);
    /* The third finger ignored, the two still act. */
    const CamView before = viewOf(canvas());
    EXPECT_EQ(camTouchMove(canvas(), 2, 520, 310), 1);
    EXPECT_GT(viewDifference(viewOf(canvas()), before), 0.0);
}

TEST_F(TouchTest, OneFingerDragsAsTheLeftButton) {
    const struct {
        char model;
        char control;
    } modes[] = {{'s', 'r'}, {'s', 't'}, {'w', 'r'}, {'w', 't'}};
    // The same path is run in each pair of model and control, as the left button acts by both.
    for (const auto& mode : modes) {
        for (void* c : {canvas(), otherCanvas()}) {
            // Both canvases start each mode from the same framing, so the exact comparison below
            // is fair.
            frame(c);
            camSetModel(c, mode.model);
            camSetControl(c, mode.control);
        }
        // The finger's positions have fractions and the pointer's are the same ones rounded down:
        // 402.9, 302.5 against 402, 302, and 331.99 against 331. Exact equality at the end
        // therefore also requires that a one-finger drag counts whole pixels.
        camTouchDown(canvas(), 7, 400.7, 300.2);
        camTouchMove(canvas(), 7, 402.9, 302.5);
        camTouchMove(canvas(), 7, 420.3, 310.9);
        camTouchMove(canvas(), 7, 451.0, 331.99);
        camTouchUp(canvas(), 7, 451.0, 331.99);
        camPointerDown(otherCanvas(), CAM_BUTTON_LEFT, 400, 300, 0);
        camPointerMove(otherCanvas(), 402, 302, 0);
        camPointerMove(otherCanvas(), 420, 310, 0);
        camPointerMove(otherCanvas(), 451, 331, 0);
        camPointerUp(otherCanvas(), CAM_BUTTON_LEFT, 451, 331, 0);
        EXPECT_EQ(viewDifference(viewOf(canvas()), viewOf(otherCanvas())), 0.0)
            << mode.model << mode.control;
        // Without this, two canvases that both stood still would pass as equal.
        EXPECT_GT(viewDifference(viewOf(canvas()), camFind(canvas())->saved), 0.0)
            << mode.model << mode.control << ": the finger moved the view";
    }
}

/* Two fingers from (x1, y1), (x2, y2) to their ends, in steps, first one
 * and then the other each step. */
struct TwoFingerMove {
    const char* name;
    // Both ends hold x1, y1, x2, y2 in canvas pixels.
    double from[4];
    double to[4];
};

// The plain twist turns the fingers by 0.5 radians about (400, 300) at a radius of 100. The last
// move takes the angle across the jump of atan2 between pi and -pi. The lifting test below picks
// its move by index, so the order of the entries matters.
const TwoFingerMove kMoves[] = {
    {"pan", {300, 300, 500, 300}, {350, 260, 550, 260}},
    {"pinch in", {300, 300, 500, 300}, {360, 300, 440, 300}},
    {"pinch out", {300, 300, 500, 300}, {150, 300, 650, 300}},
    {"twist",
     {300, 300, 500, 300},
     {400 - 100 * std::cos(0.5), 300 - 100 * std::sin(0.5), 400 + 100 * std::cos(0.5),
      300 + 100 * std::sin(0.5)}},
    {"pan, pinch and twist off the centre", {80, 520, 180, 470}, {200, 100, 420, 250.5}},
    {"twist across half a turn", {500, 300, 300, 310}, {500, 310, 300, 300}},
};

// Leaves both fingers down, under the ids 11 and 12, so that a caller can go on with the gesture.
// `steps` must be at least 1 for anything to move.
void moveTwoFingers(void* canvas, const TwoFingerMove& move, int steps) {
    camTouchDown(canvas, 11, move.from[0], move.from[1]);
    camTouchDown(canvas, 12, move.from[2], move.from[3]);
    for (int k = 1; k <= steps; ++k) {
        // Runs from 1 / steps to 1, so the last step lands on the end position. Fingers go in
        // straight lines: in the twist they cut across the arc and come nearer to each other
        // midway.
        const double t = static_cast<double>(k) / steps;
        double at[4];
        for (int i = 0; i < 4; ++i) {
            at[i] = move.from[i] + (move.to[i] - move.from[i]) * t;
        }
        camTouchMove(canvas, 11, at[0], at[1]);
        camTouchMove(canvas, 12, at[2], at[3]);
    }
}

// The direction from the first finger to the second, between -pi and pi. A difference of two such
// angles has to be brought back into range before use.
double angleOf(const double f[4]) {
    return std::atan2(f[3] - f[1], f[2] - f[0]);
}

TEST_F(TouchTest, TwoFingersKeepThePointUnderTheirMidpointUnderIt) {
    for (char projection : {'p', 'o'}) {
        for (int style : {CAM_ORBIT_TRACKBALL, CAM_ORBIT_TURNTABLE}) {
            for (const TwoFingerMove& move : kMoves) {
                // A record made anew for each combination, so no finger or setting is left over
                // from the one before.
                ASSERT_EQ(camCreate(canvas()), 1);
                frame(canvas());
                camSetProjection(canvas(), projection);
                camSetOrbitStyle(canvas(), style);
                camZoomAt(canvas(), 100, 80, 1); /* the window off its centre */
                const CamView start = viewOf(canvas());
                const double midX = (move.from[0] + move.from[2]) / 2;
                const double midY = (move.from[1] + move.from[3]) / 2;
                // Found from the view before any finger is down, and then followed through the
                // gesture as a fixed point of the world.
                const Vec3 held = pointUnder(start, kCanvasWidth, kCanvasHeight, midX, midY);

                moveTwoFingers(canvas(), move, 10);

                double x;
                double y;
                seenAt(canvas(), held, &x, &y);
                const std::string name = std::string(move.name) + ", " + projection +
                                         (style == CAM_ORBIT_TURNTABLE ? ", turntable" : "");
                // The point must now lie under the new midpoint: for the pan, from (400, 300) to
                // (400 + 50, 300 - 40), which is (450, 260).
                EXPECT_NEAR(x, (move.to[0] + move.to[2]) / 2, 1e-6) << name;
                EXPECT_NEAR(y, (move.to[1] + move.to[3]) / 2, 1e-6) << name;

                /* The twist follows the fingers' angle; turntable keeps the
                 * up as it was. */
                const CamView end = viewOf(canvas());
                // The line of sight of the starting view serves for both ups. Taking away the part
                // of an up that lies along it leaves the part across, whose angle is the roll.
                const Vec3 sight = unit(toVec(start.center) - toVec(start.eye));
                const Vec3 up0 = unit(toVec(start.up) - dot(toVec(start.up), sight) * sight);
                const Vec3 up1 = unit(toVec(end.up) - dot(toVec(end.up), sight) * sight);
                // The cross product along the sight gives the sine and the dot product the cosine,
                // so the angle comes out with its sign.
                const double turned = std::atan2(dot(cross(up0, up1), sight), dot(up0, up1));
                const double expected =
                    style == CAM_ORBIT_TURNTABLE
                        ? 0.0
                        : std::remainder(angleOf(move.to) - angleOf(move.from), 2 * kPi);
                // The sign is reversed because the camera rolls against the fingers for the
                // picture to follow them: fingers turned by 0.5 give a roll of -0.5.
                EXPECT_NEAR(turned, -expected, 1e-9) << name;
            }
        }
    }
}

TEST_F(TouchTest, APinchScalesWhatLiesAtTheCentersDepthByTheRatioOfTheDistances) {
    const CamView start = viewOf(canvas());
    // The two points lie exactly under the fingers' starting places, 80 pixels apart.
    const Vec3 a = pointUnder(start, kCanvasWidth, kCanvasHeight, 360, 300);
    const Vec3 b = pointUnder(start, kCanvasWidth, kCanvasHeight, 440, 300);
    moveTwoFingers(canvas(), {"pinch", {360, 300, 440, 300}, {320, 300, 480, 300}}, 7);
    double ax;
    double bx;
    double y;
    seenAt(canvas(), a, &ax, &y);
    seenAt(canvas(), b, &bx, &y);
    // The fingers go from 80 to 160 pixels apart, a ratio of 2, so the points must end 160 apart.
    // Only their distance is checked here.
    EXPECT_NEAR(bx - ax, 160, 1e-6);
}

TEST_F(TouchTest, LiftingOneOfTwoGoesOnWithTheOtherWithoutAJump) {
    for (int lifted : {11, 12}) {
        ASSERT_EQ(camCreate(canvas()), 1);
        frame(canvas());
        frame(otherCanvas());
        // Uses the move that pans, pinches and twists together, so that the lift comes after a
        // gesture with something of each.
        moveTwoFingers(canvas(), kMoves[4], 5);
        const CamView atLift = viewOf(canvas());
        // The lift is reported at (0, 0), far from either finger, and must not pull the view
        // there.
        ASSERT_EQ(camTouchUp(canvas(), lifted, 0, 0), 1);
        const int staying = lifted == 11 ? 12 : 11;
        // The last place of the finger that stays: (420, 250.5) when 11 is lifted, (200, 100) when
        // 12 is.
        const double sx = lifted == 11 ? kMoves[4].to[2] : kMoves[4].to[0];
        const double sy = lifted == 11 ? kMoves[4].to[3] : kMoves[4].to[1];
        // Two pixels each way are too few to set the view moving.
        camTouchMove(canvas(), staying, sx + 2, sy - 2);
        EXPECT_EQ(viewDifference(viewOf(canvas()), atLift), 0.0) << lifted << ": no jump";

        /* From there on, a drag from where the finger is. */
        camSetView(otherCanvas(), &atLift);
        // The twin takes the view as it was at the lift and presses at the finger's place rounded
        // down, (420, 250) for finger 12. It never makes the small move, so equality shows that
        // the drag is measured from the place at the lift and not from 2 pixels beside it.
        camPointerDown(otherCanvas(), CAM_BUTTON_LEFT, static_cast<int>(std::floor(sx)),
                       static_cast<int>(std::floor(sy)), 0);
        camTouchMove(canvas(), staying, sx + 30, sy + 12);
        camPointerMove(otherCanvas(), static_cast<int>(std::floor(sx + 30)),
                       static_cast<int>(std::floor(sy + 12)), 0);
        EXPECT_EQ(viewDifference(viewOf(canvas()), viewOf(otherCanvas())), 0.0) << lifted;
        // Makes sure that the drag did move, so the equality above says something.
        EXPECT_GT(viewDifference(viewOf(canvas()), atLift), 0.0) << lifted;
    }
}

/* A second finger put down after the first has moved: the two fingers
 * move the view from where they are, as on a twin whose first finger went
 * down where this one had moved to. */
TEST_F(TouchTest, TwoFingersStartFromWhereTheFirstHasMoved) {
    ASSERT_EQ(camTouchDown(canvas(), 1, 300.5, 300.5), 1);
    ASSERT_EQ(camTouchMove(canvas(), 1, 330.5, 310.5), 1);
    const CamView moved = viewOf(canvas());
    ASSERT_EQ(camSetView(otherCanvas(), &moved), 1);
    // The twin gets the moved view and a first finger that goes down at once where the other one
    // had arrived.
    ASSERT_EQ(camTouchDown(otherCanvas(), 1, 330.5, 310.5), 1);
    for (void* c : {canvas(), otherCanvas()}) {
        // From here on both canvases get the same calls, so a difference can only come from what
        // the first finger did before.
        ASSERT_EQ(camTouchDown(c, 2, 500.5, 300.5), 1);
        ASSERT_EQ(camTouchMove(c, 2, 540.5, 280.5), 1);
    }
    // Allows for rounding only, while the check below asks for a clear movement.
    EXPECT_LT(viewDifference(viewOf(canvas()), viewOf(otherCanvas())), 1e-12);
    EXPECT_GT(viewDifference(viewOf(canvas()), moved), 1e-3);
}

/* Two fingers take the view over from the first one's drag, which ends:
 * the pointer form of that drag moves nothing while they hold it. */
TEST_F(TouchTest, ASecondFingerEndsTheFirstOnesDrag) {
    ASSERT_EQ(camTouchDown(canvas(), 1, 300.5, 300.5), 1);
    ASSERT_EQ(camTouchMove(canvas(), 1, 330.5, 310.5), 1);
    ASSERT_EQ(camTouchDown(canvas(), 2, 500.5, 300.5), 1);
    // Taken once the second finger is down, so it already holds what the first finger's drag did.
    const CamView held = viewOf(canvas());
    // Far enough from the finger's last place to move the view if its drag were still on.
    camPointerMove(canvas(), 400, 420, 0);
    EXPECT_EQ(viewDifference(viewOf(canvas()), held), 0.0);
}

TEST_F(TouchTest, FingersOnACanvasWithoutAreaAreTakenAndMoveNothing) {
    // No area in three ways: both sides zero, only the width, only the height. The first element
    // names the pair type for the rest.
    for (const auto& [width, height] : {std::pair{0, 0}, {0, 600}, {800, 0}}) {
        SCOPED_TRACE(::testing::Message() << width << " x " << height);
        camSetViewport(canvas(), width, height);
        const CamView before = viewOf(canvas());
        // The events are accepted, with 1 returned, although there is nothing they could move.
        EXPECT_EQ(camTouchDown(canvas(), 1, 10, 10), 1);
        EXPECT_EQ(camTouchDown(canvas(), 2, 90, 10), 1);
        EXPECT_EQ(camTouchMove(canvas(), 2, 120, 60), 1);
        EXPECT_EQ(camTouchMove(canvas(), 1, 0, 0), 1);
        // Both fingers must be up again before the next size, or their going down there would be
        // refused as already down.
        EXPECT_EQ(camTouchUp(canvas(), 1, 0, 0), 1);
        EXPECT_EQ(camTouchUp(canvas(), 2, 120, 60), 1);
        EXPECT_EQ(viewDifference(viewOf(canvas()), before), 0.0);
    }
}

TEST_F(TouchTest, AfterAFingerIsLiftedFromTwoTheOtherCoastsAsItsOwnDrag) {
    /* Two fingers panning fast, one lifted, the other dragging slowly: the
     * coast is that of the slow drag alone, as the same drag by the pointer
     * from the same view coasts. */
    for (void* c : {canvas(), otherCanvas()}) {
        // Coasting needs damping, and both canvases need the same amount to come to rest alike.
        camSetDamping(c, 0.25);
    }
    camTouchDown(canvas(), 1, 300, 300);
    camTouchDown(canvas(), 2, 500, 300);
    for (int k = 1; k <= 10; ++k) {
        // Fast: 30 pixels between updates, against 5 and 4 in the drag that follows. Were any of
        // this speed kept, the coast would end elsewhere.
        camTouchMove(canvas(), 1, 300 + 30 * k, 300);
        camTouchMove(canvas(), 2, 500 + 30 * k, 300);
        camUpdate(canvas(), 1.0 / 60);
    }
    camTouchUp(canvas(), 1, 0, 0);
    const CamView atLift = viewOf(canvas());
    camSetView(otherCanvas(), &atLift);
    // The second finger has gone from 500 to 500 + 300, so the twin presses at 800.
    camPointerDown(otherCanvas(), CAM_BUTTON_LEFT, 800, 300, 0);
    for (int k = 1; k <= 10; ++k) {
        // The halves added fall away when rounded down, so finger and pointer pass through the
        // same whole pixels, ending at (750, 340).
        camTouchMove(canvas(), 2, 800.5 - 5 * k, 300.5 + 4 * k);
        camPointerMove(otherCanvas(), 800 - 5 * k, 300 + 4 * k, 0);
        // The last step lifts before it updates, on both canvases alike, so that update already
        // belongs to the coast.
        if (k == 10) {
            camTouchUp(canvas(), 2, 0, 0);
            camPointerUp(otherCanvas(), CAM_BUTTON_LEFT, 750, 340, 0);
        }
        camUpdate(canvas(), 1.0 / 60);
        camUpdate(otherCanvas(), 1.0 / 60);
    }
    // Asks that there was a coast at all; two views that stopped at once would be equal without
    // proving anything.
    EXPECT_GT(settle(canvas(), 1.0 / 60), 1);
    settle(otherCanvas(), 1.0 / 60);
    EXPECT_EQ(viewDifference(viewOf(canvas()), viewOf(otherCanvas())), 0.0);
}

/* One event of a script: a finger down, moving or up, or an update. */
struct Event {
    // For 't' the other three fields go unused and are zero in the scripts.
    char kind; /* 'd', 'm', 'u', or 't' for camUpdate(1/60) */
    int id;
    double x;
    double y;
};

// Leaves the return values alone, as the scripts are judged by the view they end in.
void play(void* canvas, const Event& event) {
    switch (event.kind) {
        case 'd':
            camTouchDown(canvas, event.id, event.x, event.y);
            break;
        case 'm':
            camTouchMove(canvas, event.id, event.x, event.y);
            break;
        case 'u':
            camTouchUp(canvas, event.id, event.x, event.y);
            break;
        default:
            camUpdate(canvas, 1.0 / 60);
    }
}

TEST_F(TouchTest, TwoCanvasesTouchedAtOnceEndAsEachTouchedAlone) {
    /* A pinch and twist released into a coast on one canvas, a one-finger
     * rotate joined by a second finger on the other. */
    const std::vector<Event> first = {{'d', 1, 300, 300}, {'d', 2, 500, 300}, {'m', 1, 290, 310},
                                      {'t', 0, 0, 0},     {'m', 2, 530, 280}, {'t', 0, 0, 0},
                                      {'m', 1, 260, 330}, {'u', 1, 0, 0},     {'u', 2, 0, 0},
                                      {'t', 0, 0, 0},     {'t', 0, 0, 0},     {'t', 0, 0, 0}};
    // The first finger is lifted while the second goes on, so this script passes from one finger
    // to two and back to one.
    const std::vector<Event> second = {{'d', 5, 100, 100}, {'m', 5, 130, 110}, {'t', 0, 0, 0},
                                       {'m', 5, 170, 125}, {'d', 6, 400, 400}, {'m', 6, 420, 380},
                                       {'m', 5, 160, 140}, {'u', 5, 0, 0},     {'m', 6, 470, 300},
                                       {'t', 0, 0, 0},     {'u', 6, 0, 0},     {'t', 0, 0, 0}};
    // Makes both records anew, so that nothing from the first playing reaches the second.
    // ASSERT_EQ returns from the function it stands in, which is why this lambda returns nothing;
    // a failure ends only the lambda.
    auto fresh = [&] {
        for (void* c : {canvas(), otherCanvas()}) {
            ASSERT_EQ(camCreate(c), 1);
            frame(c);
            camSetDamping(c, 0.2);
        }
    };
    fresh();
    // One script is over before the other begins, which gives the views to compare with.
    for (const Event& e : first) {
        play(canvas(), e);
    }
    for (const Event& e : second) {
        play(otherCanvas(), e);
    }
    const CamView firstAlone = viewOf(canvas());
    const CamView secondAlone = viewOf(otherCanvas());

    fresh();
    // Event by event in turn, so both gestures are under way at once. State shared between
    // canvases, such as one list of fingers, would mix them up. The bounds are tested one by one,
    // so the scripts may differ in length.
    for (size_t i = 0; i < first.size() || i < second.size(); ++i) {
        if (i < second.size()) {
            play(otherCanvas(), second[i]);
        }
        if (i < first.size()) {
            play(canvas(), first[i]);
        }
    }
    EXPECT_EQ(viewDifference(viewOf(canvas()), firstAlone), 0.0);
    EXPECT_EQ(viewDifference(viewOf(otherCanvas()), secondAlone), 0.0);
    // If both scripts ended in the same view, canvases that had been mixed up could pass
    // unnoticed.
    EXPECT_GT(viewDifference(firstAlone, secondAlone), 0.0);
}

}  // namespace
}  // namespace camtest
