// SPDX-License-Identifier: MIT
/*
 * Tests of mouse drags: the selection of every operation code, the y flip,
 * the dead zone measured from the last applied position, releases, the drag
 * state across events, and canvases or positions that give no usable step;
 * the plain pointer entry points against the toolkit's form.
 */
#include <climits>
#include <cstdlib>
#include <iterator>
#include <random>

#include "camera_fixture.h"

namespace camtest {
namespace {

using MouseTest = CameraTest;

struct SelectionCase {
    char model;
    char control;
    int button;
    const char* status;  // first character 'S' for Shift, second 'C' for Control
    int expected;
};

TEST_F(MouseTest, PressSelectsTheOperationFromButtonKeysAndModes) {
    const SelectionCase cases[] = {
        {'s', 'r', '1', " C", OP_ZOOM_WINDOW},
        {'w', 't', '1', "SC", OP_ZOOM_WINDOW},  // Control wins over Shift
        {'q', 'z', '1', " C", OP_ZOOM_WINDOW},  // any model but 'o'
        {'s', 'r', '3', " C", OP_DOLLY},
        {'w', 'r', '3', "SC", OP_DOLLY},
        {'s', 'r', '2', " C", OP_NONE},
        {'s', 'r', '1', "S ", OP_PAN_WINDOW},
        {'q', 'z', '1', "S ", OP_PAN_WINDOW},
        {'s', 'r', '3', "S ", OP_NONE},
        {'s', 'r', '2', "S ", OP_NONE},
        {'s', 'r', '1', "  ", OP_SCENE_ROTATE},
        {'s', 'r', '3', "  ", OP_SCENE_TWIST},
        {'s', 't', '1', "  ", OP_SCENE_PAN},
        {'s', 't', '3', "  ", OP_SCENE_ADVANCE},
        {'w', 'r', '1', "  ", OP_WALK_ROTATE},
        {'w', 'r', '3', "  ", OP_WALK_TWIST},
        {'w', 't', '1', "  ", OP_WALK_PAN},
        {'w', 't', '3', "  ", OP_WALK_ADVANCE},
        {'s', 'r', '2', "  ", OP_NONE},
        {'w', 't', '2', "  ", OP_NONE},
        {'s', 'z', '1', "  ", OP_NONE},
        {'q', 'r', '1', "  ", OP_NONE},
        {'o', 'r', '1', "  ", OP_NONE},
        {'o', 'r', '1', " C", OP_NONE},
        {'o', 't', '3', " C", OP_NONE},
        {'o', 'r', '1', "S ", OP_NONE},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "model " << c.model << ", control " << c.control << ", button "
                     << char(c.button) << ", status '" << c.status << "'");
        camera->model = c.model;
        camera->control = c.control;
        camera->operation = -1;
        camMouseButton(canvas(), c.button, 1, 20, 20, c.status);
        EXPECT_EQ(camera->operation, c.expected);
        EXPECT_EQ(dragging, 1);
    }
}

class DragTest : public CameraTest {
protected:
    /* Canvas 200 x 100, window 4 x 2, a window pan selected by a press at
     * (10, 90): each applied step moves the window by -4 dx and -2 dy. */
    void SetUp() override {
        CameraTest::SetUp();
        camSetViewport(canvas(), 200, 100);
        setWindow(-2, 2, -1, 1);
        camMouseButton(canvas(), '1', 1, 10, 90, "S ");
        ASSERT_EQ(camera->operation, OP_PAN_WINDOW);
    }

    /* The step applied so far, read back from the window. */
    double appliedDx() const {
        return (-2 - camera->winLeft) / 4;
    }
    double appliedDy() const {
        return (-1 - camera->winBottom) / 2;
    }
};

TEST_F(DragTest, PressFlipsYToCountFromTheBottomRow) {
    EXPECT_EQ(dragLastX, 10);
    EXPECT_EQ(dragLastY, 9);
}

TEST_F(DragTest, DeadZoneIsMeasuredFromTheLastAppliedPosition) {
    camMouseMotion(canvas(), 12, 88, "");  // 2 right, 2 up
    EXPECT_EQ(appliedDx(), 0.0);
    EXPECT_EQ(dragLastX, 10);
    EXPECT_EQ(dragLastY, 9);

    camMouseMotion(canvas(), 14, 90, "");  // 4 right of the press
    EXPECT_NEAR(appliedDx(), 0.02, kRounding);
    EXPECT_NEAR(appliedDy(), 0.0, kRounding);
    EXPECT_EQ(dragLastX, 14);
    EXPECT_EQ(dragLastY, 9);

    camMouseMotion(canvas(), 17, 90, "");  // 3 pixels: held back
    EXPECT_NEAR(appliedDx(), 0.02, kRounding);
    camMouseMotion(canvas(), 20, 90, "");  // 6 from the last applied: all of it
    EXPECT_NEAR(appliedDx(), 0.05, kRounding);
    EXPECT_EQ(dragLastX, 20);
}

TEST_F(DragTest, DiagonalMovesPassOnlyWithFourPixelsOnOneAxis) {
    camMouseMotion(canvas(), 13, 87, "");  // 3 and 3
    EXPECT_EQ(appliedDx(), 0.0);
    EXPECT_EQ(appliedDy(), 0.0);
    camMouseMotion(canvas(), 13, 86, "");  // 3 and 4
    EXPECT_NEAR(appliedDx(), 3.0 / 200, kRounding);
    EXPECT_NEAR(appliedDy(), 4.0 / 100, kRounding);
}

TEST_F(DragTest, RightAndUpOnTheScreenArePositiveSteps) {
    camMouseMotion(canvas(), 30, 80, "");  // 20 right, 10 up on the screen
    EXPECT_NEAR(appliedDx(), 0.1, kRounding);
    EXPECT_NEAR(appliedDy(), 0.1, kRounding);
    camMouseMotion(canvas(), 10, 90, "");  // and back
    EXPECT_NEAR(appliedDx(), 0.0, kRounding);
    EXPECT_NEAR(appliedDy(), 0.0, kRounding);
}

TEST_F(DragTest, ReleaseEndsTheDragButKeepsTheOperation) {
    camMouseButton(canvas(), '1', 0, 50, 50, "  ");
    EXPECT_EQ(dragging, 0);
    EXPECT_EQ(camera->operation, OP_PAN_WINDOW);
    EXPECT_EQ(dragLastX, 10) << "a release does not move the drag position";
    camMouseMotion(canvas(), 100, 50, "");
    EXPECT_EQ(appliedDx(), 0.0);
}

TEST_F(DragTest, StepsWithoutOperationStillMoveTheDragPosition) {
    camSetModel(canvas(), 'o');
    camMouseButton(canvas(), '1', 1, 10, 90, "S ");
    EXPECT_EQ(camera->operation, OP_NONE);
    const Camera before = *camera;
    camMouseMotion(canvas(), 60, 40, "");
    expectSameRecord(*camera, before);
    EXPECT_EQ(dragLastX, 60);
    EXPECT_EQ(dragLastY, 59);
}

TEST_F(DragTest, CommandsDuringADragEndItsEffect) {
    camZoomIn(canvas());
    const Camera before = *camera;
    camMouseMotion(canvas(), 60, 90, "");
    expectSameRecord(*camera, before);
    EXPECT_EQ(dragLastX, 60);
}

TEST_F(DragTest, SecondButtonRestartsTheDragFromItsPress) {
    camMouseButton(canvas(), '3', 1, 100, 50, " C");
    EXPECT_EQ(camera->operation, OP_DOLLY);
    EXPECT_EQ(dragLastX, 100);
    EXPECT_EQ(dragLastY, 49);
}

TEST_F(DragTest, StepThatWouldOverflowIsDroppedButTheDragGoesOn) {
    setWindow(-1e308, 1e308, -1, 1);
    camMouseMotion(canvas(), 10 + 150, 90, "");  // pans by 0.75 of a window width
    EXPECT_EQ(camera->winLeft, -1e308);
    EXPECT_EQ(camera->winRight, 1e308);
    EXPECT_EQ(camera->operation, OP_PAN_WINDOW);
    EXPECT_EQ(dragLastX, 160);
}

TEST_F(DragTest, CanvasWithoutAreaGivesNoSteps) {
    for (const auto& size :
         {std::make_pair(0, 100), std::make_pair(200, 0), std::make_pair(-200, 100)}) {
        SCOPED_TRACE(testing::Message() << size.first << " x " << size.second);
        camera->width = size.first;
        camera->height = size.second;
        camMouseMotion(canvas(), 150, 20, "");
        EXPECT_EQ(camera->winLeft, -2.0);
        EXPECT_EQ(camera->winBottom, -1.0);
        EXPECT_EQ(dragLastX, 10);
    }
    /* one pixel across or down is area enough */
    for (const auto& size : {std::make_pair(1, 100), std::make_pair(200, 1)}) {
        SCOPED_TRACE(testing::Message() << size.first << " x " << size.second);
        camera->width = size.first;
        camera->height = size.second;
        camMouseMotion(canvas(), 150, 20, "");
        EXPECT_EQ(dragLastX, 150);
        camMouseMotion(canvas(), 10, 20, "");
    }
}

TEST_F(DragTest, PositionsAtTheEndsOfTheIntegerRangeStayFinite) {
    const int positions[][2] = {
        {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {0, 0}};
    for (int op : {OP_ZOOM_WINDOW, OP_PAN_WINDOW, OP_DOLLY, OP_SCENE_TWIST, OP_WALK_ROTATE}) {
        camera->operation = op;
        for (const auto& p : positions) {
            camMouseMotion(canvas(), p[0], p[1], "");
            for (const NamedDouble& field : doubleFields(*camera)) {
                EXPECT_TRUE(std::isfinite(field.value)) << field.name << " after op " << op;
            }
        }
    }
    camMouseButton(canvas(), '1', 1, INT_MIN, INT_MIN, "  ");
    EXPECT_EQ(dragLastY, INT_MAX) << "flipped beyond the range, held at its edge";
    /* and past the other edge, on a canvas whose reported height is negative */
    camSetViewport(canvas(), 100, -5);
    camMouseButton(canvas(), '1', 1, 0, INT_MAX, "  ");
    EXPECT_EQ(dragLastY, INT_MIN) << "flipped below the range, held at its edge";
}

TEST_F(MouseTest, ShortOrNullStatusStringMeansNoModifier) {
    camMouseButton(canvas(), '1', 1, 5, 5, "");
    EXPECT_EQ(camera->operation, OP_SCENE_ROTATE);
    camMouseButton(canvas(), '1', 1, 5, 5, "S");
    EXPECT_EQ(camera->operation, OP_PAN_WINDOW);
    camMouseButton(canvas(), '1', 1, 5, 5, nullptr);
    EXPECT_EQ(camera->operation, OP_SCENE_ROTATE);

    const Camera before = *camera;
    camMouseMotion(canvas(), 30, 5, nullptr);
    EXPECT_NE(camera->eye[0], before.eye[0]) << "the motion is applied";
    EXPECT_EQ(dragLastX, 30);
}

TEST_F(MouseTest, ApplyWithoutOperationStillRecomputesTheBasis) {
    for (int i = 0; i < 3; ++i) {
        camera->basisU[i] = camera->basisV[i] = camera->basisW[i] = 0.25;
    }
    camera->operation = OP_NONE;
    camApplyOperation(camera, 0.5, 0.5);
    EXPECT_VEC_NEAR(toVec(camera->basisW), (Vec3{0, 0, 1}), kRounding);
    EXPECT_VEC_NEAR(toVec(camera->basisU), (Vec3{1, 0, 0}), kRounding);
}

TEST_F(MouseTest, DragOnAnotherCanvasTakesTheDragOver) {
    ASSERT_EQ(camCreate(otherCanvas()), 1);
    Camera* other = camFind(otherCanvas());
    camMouseButton(canvas(), '1', 1, 10, 10, "S ");
    camMouseButton(otherCanvas(), '1', 1, 50, 50, "S ");
    const double left = other->winLeft;
    camMouseMotion(otherCanvas(), 60, 50, "");
    EXPECT_NEAR(other->winLeft, left - 0.1, kRounding);
    EXPECT_EQ(camera->winLeft, 0.0);
}

/* The drag state all records share. */
struct DragState {
    int held;
    int lastX;
    int lastY;

    static DragState now() {
        return {dragging, dragLastX, dragLastY};
    }
    void restore() const {
        dragging = held;
        dragLastX = lastX;
        dragLastY = lastY;
    }
    bool operator==(const DragState& other) const {
        return held == other.held && lastX == other.lastX && lastY == other.lastY;
    }
};

/* Two records start alike; one is driven through camMouseButton and
 * camMouseMotion, the other through camPointerDown, camPointerMove and
 * camPointerUp with the equivalent buttons and modifier bits. Each call
 * starts from the same shared drag state; after it, the drag state and
 * every field of the two records are the same. The seed is printed on a
 * failure; set CAMERA_TEST_SEED to replay it. */
TEST_F(MouseTest, PointerEntryPointsDoWhatTheToolkitFormDoes) {
    const char* fromEnvironment = std::getenv("CAMERA_TEST_SEED");
    const unsigned long long seed =
        fromEnvironment ? std::strtoull(fromEnvironment, nullptr, 10) : std::random_device{}();
    SCOPED_TRACE(::testing::Message() << "replay with CAMERA_TEST_SEED=" << seed);
    std::mt19937_64 rng(seed);
    ASSERT_EQ(camCreate(otherCanvas()), 1);
    Camera* plain = camFind(otherCanvas());
    for (void* c : {canvas(), otherCanvas()}) {
        camSetBox(c, -1, 2, 0, 3, -2, 1);
        camSetViewport(c, 640, 480);
        camReset(c);
    }
    /* The status strings of the two modifier bits, by value. */
    const char* const statuses[] = {"  ", "S ", " C", "SC"};
    /* Buttons beyond the three name no drag: any character no rule knows
     * stands for them in the toolkit's form. */
    const int buttons[] = {CAM_BUTTON_LEFT, CAM_BUTTON_MIDDLE, CAM_BUTTON_RIGHT, 0, 4, -1, INT_MAX,
                           INT_MIN};

    for (int call = 0; call < 20000; ++call) {
        const int button = buttons[rng() % std::size(buttons)];
        const int character = button >= 1 && button <= 3 ? '0' + button : 'x';
        /* Bits beyond the two modifiers are ignored. */
        const int mods = static_cast<int>(rng() % 256);
        const char* status = statuses[mods & 3];
        const int x = std::uniform_int_distribution<int>(-100, 740)(rng);
        const int y = std::uniform_int_distribution<int>(-100, 580)(rng);
        const unsigned kind = rng() % 10;
        if (kind == 0) {
            const char model = "swo"[rng() % 3];
            const char control = "rt"[rng() % 2];
            const char projection = "po"[rng() % 2];
            for (void* c : {canvas(), otherCanvas()}) {
                camSetModel(c, model);
                camSetControl(c, control);
                camSetProjection(c, projection);
            }
            continue;
        }
        const DragState before = DragState::now();
        if (kind == 1) {
            camMouseButton(canvas(), character, 1, x, y, status);
        } else if (kind == 2) {
            camMouseButton(canvas(), character, 0, x, y, status);
        } else {
            camMouseMotion(canvas(), x, y, status);
        }
        const DragState toolkitForm = DragState::now();
        before.restore();
        if (kind == 1) {
            camPointerDown(otherCanvas(), button, x, y, mods);
        } else if (kind == 2) {
            camPointerUp(otherCanvas(), button, x, y, mods);
        } else {
            camPointerMove(otherCanvas(), x, y, mods);
        }
        ASSERT_TRUE(DragState::now() == toolkitForm) << "call " << call << ", kind " << kind;
        Camera same = *plain;
        same.canvas = camera->canvas;
        expectSameRecord(same, *camera);
        if (HasFailure()) {
            FAIL() << "call " << call << ", kind " << kind << ", button " << button << ", mods "
                   << mods;
        }
    }
}

}  // namespace
}  // namespace camtest
