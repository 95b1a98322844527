// SPDX-License-Identifier: MIT
/*
 * Tests of the dial and key commands. The expected effect of every dial
 * setting and every navigation key in every model and control is written
 * here as its own table (what the camera should do, not which routine does
 * it) and checked against geometry computed independently of the library.
 */
#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "camera_fixture.h"

namespace camtest {
namespace {

// U, V and W are the axes of the view basis, taken from the view at the start of a step; X, Y and
// Z are the fixed world axes. axisOf() turns either kind into a vector.
enum class Along { U, V, W, X, Y, Z };
// Only a rotation reads its pivot. Center leaves the center in place and swings the eye, Eye does
// the reverse, and BoxCentre usually carries both.
enum class About { Center, Eye, BoxCentre };

/* A rotation by `amount` degrees about an axis through a pivot, or a move of
 * eye and center by `amount` times the window's smaller side along an axis. */
struct Effect {
    // Decides how the rest is read: when true, `amount` is in degrees and `pivot` counts; when
    // false, `amount` is a fraction of the window's smaller side and `pivot` is ignored.
    bool rotation;
    Along axis;
    About pivot;
    double amount;
};

constexpr Effect turn(Along axis, About pivot, double degrees) {
    return {true, axis, pivot, degrees};
}

// The Center here is a filler that expectedView() does not read for a move. It must be the same
// for all moves, because the search for opposite keys compares pivots too.
constexpr Effect move(Along axis, double fraction) {
    return {false, axis, About::Center, fraction};
}

constexpr double kStep = 0.02;

// These codes are tried in each model and control, also where kKeyRows has no row for them.
// CAM_K_w in the scene model, for example, must then leave the view as it was.
constexpr int kNavigationCodes[] = {
    CAM_K_UP,     CAM_K_DOWN, CAM_K_LEFT,  CAM_K_RIGHT, CAM_K_sUP, CAM_K_sDOWN, CAM_K_sLEFT,
    CAM_K_sRIGHT, CAM_K_cUP,  CAM_K_cDOWN, CAM_K_w,     CAM_K_a,   CAM_K_s,     CAM_K_d};
/* Codes that no table holds: neighbours of table codes and other keys. */
constexpr int kStrayCodes[] = {0, 1, 17, 44, 69, 98, 114, 120, 327, 329, 400, 458, 463, 1000, -1};

// One key in one model and control. keyEffect() takes the first row that matches, so a second row
// for the same combination would have no effect on what it returns.
struct KeyRow {
    char model;    // 's', 'w' or 'o'
    char control;  // '*' for any control (the walk model)
    int code;
    Effect effect;
};

// Signs describe the motion of eye and center, not of the picture, so the left key is +U in 's'
// but -X in 'o'. Each row needs a partner with the same model, control, axis and pivot and the
// negated amount, or the test of opposite keys fails. In the walk model several keys share one
// effect, such as CAM_K_UP and CAM_K_w.
const KeyRow kKeyRows[] = {
    {'s', 'r', CAM_K_UP, turn(Along::U, About::Center, +1)},
    {'s', 'r', CAM_K_DOWN, turn(Along::U, About::Center, -1)},
    {'s', 'r', CAM_K_LEFT, turn(Along::V, About::Center, +1)},
    {'s', 'r', CAM_K_RIGHT, turn(Along::V, About::Center, -1)},
    {'s', 'r', CAM_K_sLEFT, turn(Along::W, About::Center, -1)},
    {'s', 'r', CAM_K_sRIGHT, turn(Along::W, About::Center, +1)},
    {'s', 't', CAM_K_UP, move(Along::V, -kStep)},
    {'s', 't', CAM_K_DOWN, move(Along::V, +kStep)},
    {'s', 't', CAM_K_LEFT, move(Along::U, +kStep)},
    {'s', 't', CAM_K_RIGHT, move(Along::U, -kStep)},
    {'s', 't', CAM_K_sUP, move(Along::W, +kStep)},
    {'s', 't', CAM_K_sDOWN, move(Along::W, -kStep)},
    {'w', '*', CAM_K_UP, move(Along::W, -kStep)},
    {'w', '*', CAM_K_w, move(Along::W, -kStep)},
    {'w', '*', CAM_K_DOWN, move(Along::W, +kStep)},
    {'w', '*', CAM_K_s, move(Along::W, +kStep)},
    {'w', '*', CAM_K_LEFT, turn(Along::V, About::Eye, +1)},
    {'w', '*', CAM_K_RIGHT, turn(Along::V, About::Eye, -1)},
    {'w', '*', CAM_K_a, move(Along::U, -kStep)},
    {'w', '*', CAM_K_sLEFT, move(Along::U, -kStep)},
    {'w', '*', CAM_K_d, move(Along::U, +kStep)},
    {'w', '*', CAM_K_sRIGHT, move(Along::U, +kStep)},
    {'w', '*', CAM_K_sUP, move(Along::V, +kStep)},
    {'w', '*', CAM_K_sDOWN, move(Along::V, -kStep)},
    {'w', '*', CAM_K_cUP, turn(Along::U, About::Eye, +1)},
    {'w', '*', CAM_K_cDOWN, turn(Along::U, About::Eye, -1)},
    {'o', 'r', CAM_K_UP, turn(Along::Y, About::BoxCentre, +1)},
    {'o', 'r', CAM_K_DOWN, turn(Along::Y, About::BoxCentre, -1)},
    {'o', 'r', CAM_K_LEFT, turn(Along::X, About::BoxCentre, -1)},
    {'o', 'r', CAM_K_RIGHT, turn(Along::X, About::BoxCentre, +1)},
    {'o', 'r', CAM_K_sLEFT, turn(Along::Z, About::BoxCentre, -1)},
    {'o', 'r', CAM_K_sRIGHT, turn(Along::Z, About::BoxCentre, +1)},
    {'o', 't', CAM_K_UP, move(Along::Y, +kStep)},
    {'o', 't', CAM_K_DOWN, move(Along::Y, -kStep)},
    {'o', 't', CAM_K_LEFT, move(Along::X, -kStep)},
    {'o', 't', CAM_K_RIGHT, move(Along::X, +kStep)},
    {'o', 't', CAM_K_sUP, move(Along::Z, +kStep)},
    {'o', 't', CAM_K_sDOWN, move(Along::Z, -kStep)},
};

// One dial axis in one model and control. Unlike KeyRow there is no '*' here: the walk model has
// separate rows for 'r' and 't'.
struct DialRow {
    char model;
    char control;
    char axis;
    Effect positive;  // a '-' sign gives the opposite
};

// Holds a row for each of the three models, both valid controls and the axes x, y and z. A
// combination without a row, such as axis 'w' or control 'z', is expected to leave the view alone.
const DialRow kDialRows[] = {
    {'s', 'r', 'x', turn(Along::V, About::Center, -1)},
    {'s', 'r', 'y', turn(Along::U, About::Center, +1)},
    {'s', 'r', 'z', turn(Along::W, About::Center, +1)},
    {'s', 't', 'x', move(Along::U, -kStep)},
    {'s', 't', 'y', move(Along::V, -kStep)},
    {'s', 't', 'z', move(Along::W, +kStep)},
    {'w', 'r', 'x', turn(Along::V, About::Eye, -1)},
    {'w', 'r', 'y', turn(Along::U, About::Eye, +1)},
    {'w', 'r', 'z', turn(Along::W, About::Eye, -1)},
    {'w', 't', 'x', move(Along::U, +kStep)},
    {'w', 't', 'y', move(Along::V, +kStep)},
    {'w', 't', 'z', move(Along::W, -kStep)},
    {'o', 'r', 'x', turn(Along::X, About::BoxCentre, +1)},
    {'o', 'r', 'y', turn(Along::Y, About::BoxCentre, +1)},
    {'o', 'r', 'z', turn(Along::Z, About::BoxCentre, +1)},
    {'o', 't', 'x', move(Along::X, +kStep)},
    {'o', 't', 'y', move(Along::Y, +kStep)},
    {'o', 't', 'z', move(Along::Z, +kStep)},
};

/* Models and controls to try, the invalid ones included. */
constexpr char kModels[] = {'s', 'w', 'o', 'q'};
// 'z' has no rows of its own. Keys of the walk model still act under it through '*', while the
// dial moves nothing in any model.
constexpr char kControls[] = {'r', 't', 'z'};

// Any model other than 'o' and 'w' is expected to behave as the scene model, so 'q' is looked up
// in the 's' rows.
char modelGroup(char model) {
    return model == 'o' || model == 'w' ? model : 's';
}

// Returns a pointer into kKeyRows, or null when the key should move nothing. For example ('q',
// 'r', CAM_K_UP) finds the 's' row and turns +1 degree about U, and ('w', 'z', CAM_K_a) matches
// through '*'.
const Effect* keyEffect(char model, char control, int code) {
    for (const KeyRow& row : kKeyRows) {
        if (row.model == modelGroup(model) && (row.control == '*' || row.control == control) &&
            row.code == code) {
            return &row.effect;
        }
    }
    return nullptr;
}

Vec3 axisOf(Along along, const Basis& b) {
    switch (along) {
        case Along::U:
            return b.u;
        case Along::V:
            return b.v;
        case Along::W:
            return b.w;
        case Along::X:
            return {1, 0, 0};
        case Along::Y:
            return {0, 1, 0};
        case Along::Z:
            return {0, 0, 1};
    }
    // Reached only by a value outside the enumerators; without it such a value would run off the
    // end of the function.
    return {};
}

// The part of a record that a step moves. Window, box, model and control are not in it, so a
// comparison of views says nothing about them.
struct View {
    Vec3 eye, center, up;
};

View viewOf(const Camera& c) {
    return {toVec(c.eye), toVec(c.center), toVec(c.up)};
}

/* Where `effect`, scaled by `sign`, takes the view of `start`. */
View expectedView(const Camera& start, const Effect& effect, double sign) {
    // The basis comes from the start view, before eye, center or up is changed below, so one fixed
    // axis serves all three.
    const Basis basis = basisOf(start);
    const Vec3 axis = axisOf(effect.axis, basis);
    View view = viewOf(start);
    if (effect.rotation) {
        const Vec3 boxCentre = {(start.boxXmin + start.boxXmax) / 2,
                                (start.boxYmin + start.boxYmax) / 2,
                                (start.boxZmin + start.boxZmax) / 2};
        // A copy, not a reference: view.eye is overwritten next, and the center must still turn
        // about the place the eye had before.
        const Vec3 pivot = effect.pivot == About::Eye      ? view.eye
                           : effect.pivot == About::Center ? view.center
                                                           : boxCentre;
        const double degrees = sign * effect.amount;
        view.eye = rotatedAbout(view.eye, axis, pivot, degrees);
        view.center = rotatedAbout(view.center, axis, pivot, degrees);
        // Up is a direction, so it turns about the axis alone; applying the pivot would add a
        // displacement to it.
        view.up = rotated(view.up, axis, degrees);
    } else {
        const double ww = start.winRight - start.winLeft;
        const double wh = start.winTop - start.winBottom;
        // Eye and center get the same shift, which keeps the viewing direction and distance, and
        // up needs no change. For a window of 4 by 2 and an amount of -0.02 the shift is -0.04
        // along the axis.
        const Vec3 shift = (sign * effect.amount * std::min(ww, wh)) * axis;
        view.eye = view.eye + shift;
        view.center = view.center + shift;
    }
    return view;
}

/* How far apart two views are: the largest change of any coordinate. */
double viewChange(const Camera& a, const Camera& b) {
    // Works as a guard for the test that steps forth and back: a result of 0 means that no
    // coordinate moved.
    double largest = 0.0;
    for (int i = 0; i < 3; ++i) {
        largest = std::max({largest, std::fabs(a.eye[i] - b.eye[i]),
                            std::fabs(a.center[i] - b.center[i]), std::fabs(a.up[i] - b.up[i])});
    }
    return largest;
}

void expectView(const Camera& actual, const View& expected) {
    EXPECT_VEC_NEAR(toVec(actual.eye), expected.eye, kRounding);
    EXPECT_VEC_NEAR(toVec(actual.center), expected.center, kRounding);
    EXPECT_VEC_NEAR(toVec(actual.up), expected.up, kRounding);
}

class StepTest : public CameraTest {
protected:
    /* An oblique view whose basis is no world axis, a box off the origin
     * whose centre (-0.5, 2.25, 3.5) is away from the center and has three
     * different coordinates, and a window 4 wide and 2 high (unit 2). */
    void SetUp() override {
        // The base set-up comes first because reset() writes through the inherited camera pointer.
        CameraTest::SetUp();
        reset('s', 'r');
    }

    // Gives each case the same starting view, so steps of earlier cases do not add up. Model and
    // control are assigned straight to the record, which puts the invalid 'q' and 'z' there as
    // given.
    void reset(char model, char control) {
        setView({3, 4, 8}, {0.2, 0.7, 1.0}, {0.2, 1, -0.1});
        setWindow(-2, 2, -1, 1);
        camSetBox(canvas(), -1.5, 0.5, 1, 3.5, 2, 5);
        camera->model = model;
        camera->control = control;
        // Starts with a drag in progress, so that a later check for OP_NONE shows the command
        // ended it rather than finding it already idle.
        camera->operation = OP_SCENE_ROTATE;
    }
};

TEST_F(StepTest, EveryDialSettingMovesTheCameraAsItsRowSays) {
    for (char model : kModels) {
        for (char control : kControls) {
            for (char axis : {'x', 'y', 'z', 'w'}) {
                // Only '-' reverses a step. The signs ' ' and 'a' are expected to act like '+'.
                for (char sign : {'+', '-', ' ', 'a'}) {
                    SCOPED_TRACE(testing::Message()
                                 << "model " << model << ", control " << control << ", axis "
                                 << axis << ", sign '" << sign << "'");
                    reset(model, control);
                    const Camera start = *camera;
                    camIncrement(canvas(), axis, sign);
                    EXPECT_EQ(camera->operation, OP_NONE);
                    const DialRow* row = nullptr;
                    for (const DialRow& r : kDialRows) {
                        if (r.model == modelGroup(model) && r.control == control &&
                            r.axis == axis) {
                            row = &r;
                        }
                    }
                    // No row means the view must stay put, yet the drag must have ended all the
                    // same, as checked above.
                    if (row == nullptr) {
                        expectView(*camera, viewOf(start));
                    } else {
                        expectView(*camera,
                                   expectedView(start, row->positive, sign == '-' ? -1 : 1));
                    }
                }
            }
        }
    }
}

TEST_F(StepTest, EveryNavigationKeyMovesTheCameraAsItsTableSays) {
    // Joins the navigation and stray codes into one list, so that keys with an effect and keys
    // without one go through the same checks.
    std::vector<int> codes(std::begin(kNavigationCodes), std::end(kNavigationCodes));
    codes.insert(codes.end(), std::begin(kStrayCodes), std::end(kStrayCodes));
    for (char model : kModels) {
        for (char control : kControls) {
            for (int code : codes) {
                SCOPED_TRACE(testing::Message()
                             << "model " << model << ", control " << control << ", key " << code);
                reset(model, control);
                const Camera start = *camera;
                camKey(canvas(), code);
                EXPECT_EQ(camera->operation, OP_NONE);
                // Catches a navigation or stray code that is mistaken for a mode key: that could
                // leave the view intact and still change how the next key acts.
                EXPECT_EQ(camera->model, model);
                EXPECT_EQ(camera->control, control);
                const Effect* effect = keyEffect(model, control, code);
                expectView(*camera, effect ? expectedView(start, *effect, 1) : viewOf(start));
            }
        }
    }
}

TEST_F(StepTest, EveryDialStepFollowedByItsOppositeReturns) {
    for (const DialRow& row : kDialRows) {
        SCOPED_TRACE(testing::Message() << "model " << row.model << ", control " << row.control
                                        << ", axis " << row.axis);
        reset(row.model, row.control);
        const Camera start = *camera;
        camIncrement(canvas(), row.axis, '+');
        // Without this check a step that does nothing would pass, since two idle steps also end
        // where they began.
        EXPECT_GT(viewChange(*camera, start), 1e-3) << "the step moved nothing";
        // The second step finds its axis from the moved view, but it is the same axis: a turn
        // carries the whole frame rigidly and leaves its own axis and pivot in place, and a move
        // leaves the basis directions unchanged.
        camIncrement(canvas(), row.axis, '-');
        expectView(*camera, viewOf(start));
    }
}

TEST_F(StepTest, EveryNavigationKeyFollowedByItsOppositeReturns) {
    for (const KeyRow& row : kKeyRows) {
        // '*' is a table wildcard and not a control to store in the record, so a concrete one
        // stands in for it.
        const char control = row.control == '*' ? 't' : row.control;
        int opposite = 0;
        // The loop does not stop at a match, so the last one wins: for CAM_K_UP in the walk model
        // that is CAM_K_s, not CAM_K_DOWN. Exact comparison of amounts works because both signs
        // are built from the same constant.
        for (const KeyRow& other : kKeyRows) {
            if (other.model == row.model && other.control == row.control &&
                other.effect.rotation == row.effect.rotation &&
                other.effect.axis == row.effect.axis && other.effect.pivot == row.effect.pivot &&
                other.effect.amount == -row.effect.amount) {
                opposite = other.code;
            }
        }
        SCOPED_TRACE(testing::Message() << "model " << row.model << ", control " << control
                                        << ", key " << row.code << " then " << opposite);
        // 0 still means that no partner was found. This stops the whole test, as sending code 0 as
        // the second key would check nothing useful.
        ASSERT_NE(opposite, 0) << "every key has an opposite";
        reset(row.model, control);
        const Camera start = *camera;
        camKey(canvas(), row.code);
        camKey(canvas(), opposite);
        expectView(*camera, viewOf(start));
    }
}

/* Each step computes the basis it needs from the view it finds, whatever
 * the command before left in the shared basis vectors (another canvas's,
 * or its own before it moved). A rotation step also leaves its rotation
 * pending in the record: applied again to the view before the step, it
 * gives the view after it. */
TEST_F(StepTest, EveryStepUsesTheViewItFindsAndLeavesItsRotationPending) {
    struct Step {
        char model, control;
        int code; /* a navigation key, or 0 for a '+' step of the dial */
        char axis;
        Effect effect;
    };
    // Puts both tables into one list, with '*' replaced by 't', so keys and dial steps share the
    // checks below.
    std::vector<Step> steps;
    for (const KeyRow& row : kKeyRows) {
        steps.push_back(
            {row.model, row.control == '*' ? 't' : row.control, row.code, 0, row.effect});
    }
    for (const DialRow& row : kDialRows) {
        steps.push_back({row.model, row.control, 0, row.axis, row.positive});
    }
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message()
                     << "model " << step.model << ", control " << step.control << ", key "
                     << step.code << ", dial " << (step.axis ? step.axis : '-'));
        reset(step.model, step.control);
        // A proper right-handed basis, only the wrong one for this view. A step that used it would
        // give a plausible but different result, which the comparison with the expected view
        // shows.
        const double stale[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
        for (int i = 0; i < 3; ++i) {
            camera->basisU[i] = stale[0][i];
            camera->basisV[i] = stale[1][i];
            camera->basisW[i] = stale[2][i];
        }
        camera->rotAngle = 37; /* a pending rotation no step makes */
        // Taken after the stale values are written, so the replay below also starts with the angle
        // of 37 and depends on the step having replaced it.
        const Camera start = *camera;
        if (step.code != 0) {
            camKey(canvas(), step.code);
        } else {
            camIncrement(canvas(), step.axis, '+');
        }
        expectView(*camera, expectedView(start, step.effect, 1));
        if (step.effect.rotation) {
            // The start view with only axis, angle and pivot taken from the record after the step.
            // If any of the three were left over from before, the replay would end in another view
            // than the step did.
            Camera replay = start;
            std::copy(std::begin(camera->rotAxis), std::end(camera->rotAxis), replay.rotAxis);
            replay.rotAngle = camera->rotAngle;
            std::copy(std::begin(camera->rotPivot), std::end(camera->rotPivot), replay.rotPivot);
            camRotateView(&replay);
            expectView(replay, viewOf(*camera));
        }
    }
}

// The object model moves along world X, so eye[0] shows the full shift. There is no reset between
// the two keys, so the second figure is the sum 0.04 + 0.01.
TEST_F(StepTest, TranslationStepsFollowTheWindowsSmallerSide) {
    reset('o', 't');
    camKey(canvas(), CAM_K_RIGHT);
    EXPECT_NEAR(camera->eye[0] - 3, 0.04, kRounding);  // window 4 x 2
    // Now the width is the smaller side, where before it was the height, so a step tied to one
    // fixed side would fail one of the two checks.
    setWindow(0, 0.5, 0, 1);
    camKey(canvas(), CAM_K_RIGHT);
    EXPECT_NEAR(camera->eye[0] - 3, 0.05, kRounding);  // and 0.01 for 0.5 x 1
}

TEST_F(StepTest, ObjectRotationTurnsAboutTheBoxCentre) {
    reset('o', 'r');
    // The eye lies 4.5 from the pivot along +Z. A quarter turn about +Y takes that offset to +X,
    // hence the expected x of 0.5 + 4.5 = 5, while the center sits on the pivot and stays.
    setView({0.5, 1, 6}, {0.5, 1, 1.5}, {0, 1, 0});  // center on the box centre
    camSetBox(canvas(), 0, 1, 0, 2, 0, 3);
    // Ninety steps of one degree. Their rounding errors add up, and the checks below allow 1e-8
    // for that.
    for (int i = 0; i < 90; ++i) {
        camKey(canvas(), CAM_K_UP);
    }
    // A quarter turn about world Y through (0.5, 1, 1.5).
    EXPECT_VEC_NEAR(toVec(camera->eye), (Vec3{5, 1, 1.5}), 1e-8);
    EXPECT_VEC_NEAR(toVec(camera->center), (Vec3{0.5, 1, 1.5}), 1e-8);
}

TEST_F(StepTest, StepWhoseResultWouldNotBeFiniteChangesNothing) {
    const double big = std::numeric_limits<double>::max();
    // Each case overflows at another point: the moved eye, the window's width, the box centre, or
    // a turn with coordinates at the limit of double.
    const struct {
        const char* name;
        char model;
        char control;
        Vec3 eye;
        // With 1e300 the window is 2e300 wide and a step is 4e298, large enough to push the
        // largest double to infinity; a step of ordinary size would be lost in rounding. With the
        // largest double itself, right minus left is already infinite.
        double halfWindow; /* the window spans -half..half both ways */
        // Both ends are equal, so the box has no extent in x. With the largest double at both
        // ends, their sum overflows before it can be halved.
        double boxX;       /* and the box boxX..boxX in x */
        int key;           /* a navigation key, or 0 for a '+' step of the dial below */
        char dial;
    } cases[] = {
        {"move past the largest double", 'o', 't', {big, 0, 5}, 1e300, 0.5, CAM_K_RIGHT, 0},
        {"move by a window too wide to measure", 's', 't', {3, 4, 8}, big, 0.5, 0, 'z'},
        {"turn about a box centre past the largest double", 'o', 'r', {3, 4, 8}, 1, big, 0, 'y'},
        {"turn of a view from afar", 's', 'r', {big, big, big}, 1, 0.5, CAM_K_UP, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset(c.model, c.control);
        setView(c.eye, {0.2, 0.7, 1.0}, {0.2, 1, -0.1});
        setWindow(-c.halfWindow, c.halfWindow, -c.halfWindow, c.halfWindow);
        camSetBox(canvas(), c.boxX, c.boxX, 0, 2, 0, 3);
        Camera expected = *camera;
        // Ending the drag is the one change a refused step may make.
        expected.operation = OP_NONE;
        if (c.key != 0) {
            camKey(canvas(), c.key);
        } else {
            camIncrement(canvas(), c.dial, '+');
        }
        // Compares the record rather than just the view, so a step that stores its pending
        // rotation before finding the result unusable would fail.
        expectSameRecord(*camera, expected);
    }
}

using Check = std::function<void(const Camera& before, const Camera& after)>;

TEST_F(StepTest, ModeKeysActInEveryModelAndLeaveTheBasisAlone) {
    // Takes a pointer to a char member, so one helper serves projection, model and control. The
    // inner lambda captures by value because it is called after this one has returned.
    const auto mode = [](char Camera::*field, char value) -> Check {
        return [field, value](const Camera&, const Camera& after) {
            EXPECT_EQ(after.*field, value);
        };
    };
    // The factor applies to the window's width: from 4, the plus key gives 4 / 1.2, about 3.33,
    // and the minus key 4.8.
    const auto zoom = [](double factor) -> Check {
        return [factor](const Camera& before, const Camera& after) {
            EXPECT_NEAR(after.winRight - after.winLeft, factor * (before.winRight - before.winLeft),
                        kRounding);
        };
    };
    const struct {
        int code;
        Check check;
    } keys[] = {
        {CAM_K_cO, mode(&Camera::projection, 'o')},
        {CAM_K_cP, mode(&Camera::projection, 'p')},
        {CAM_K_plus, zoom(1 / 1.2)},
        {CAM_K_minus, zoom(1.2)},
        {CAM_K_D,
         [](const Camera&, const Camera& after) {
             EXPECT_VEC_NEAR(toVec(after.center), (Vec3{-0.5, 2.25, 3.5}), kRounding);
         }},
        {CAM_K_F,
         [](const Camera& before, const Camera& after) {
             // The tolerance of 0 demands that this key leaves the eye exactly where it was; the
             // window has to change instead.
             EXPECT_VEC_NEAR(toVec(after.eye), toVec(before.eye), 0.0);
             EXPECT_NE(after.winRight, before.winRight);
         }},
        {CAM_K_O, mode(&Camera::model, 'o')},
        {CAM_K_S, mode(&Camera::model, 's')},
        {CAM_K_W, mode(&Camera::model, 'w')},
        {CAM_K_R, mode(&Camera::control, 'r')},
        {CAM_K_T, mode(&Camera::control, 't')},
    };
    for (char model : kModels) {
        for (char control : kControls) {
            for (const auto& key : keys) {
                SCOPED_TRACE(testing::Message() << "model " << model << ", control " << control
                                                << ", key " << key.code);
                reset(model, control);
                for (int i = 0; i < 3; ++i) {
                    // Three equal vectors of length about 0.43 cannot be a real basis, so finding
                    // them unchanged after the key shows that no basis was computed.
                    camera->basisU[i] = camera->basisV[i] = camera->basisW[i] = 0.25;
                }
                const Camera before = *camera;
                camKey(canvas(), key.code);
                EXPECT_EQ(camera->operation, OP_NONE);
                key.check(before, *camera);
                EXPECT_VEC_NEAR(toVec(camera->basisW), (Vec3{0.25, 0.25, 0.25}), 0.0);
            }
        }
    }
    // The next navigation key (here one that selects nothing) recomputes it.
    camKey(canvas(), CAM_K_UP);
    // basisOf() reads the view after the key. A move shifts eye and center alike and keeps the
    // basis directions, so the comparison holds whether or not the key moved the view.
    EXPECT_VEC_NEAR(toVec(camera->basisW), basisOf(*camera).w, kRounding);
}

}  // namespace
}  // namespace camtest
