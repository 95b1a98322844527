// SPDX-License-Identifier: MIT
/*
 * Bindings: the classic wheel is camZoomAt, fractions of a notch add up,
 * tables are taken whole or refused whole, and the classic preset's table
 * reads back as the rules of model and control.
 */
#include <vector>

#include "controls_fixture.h"

namespace camtest {
namespace {

class BindingsTest : public ControlsTest {};

void expectSameView(const CamView& a, const CamView& b) {
    EXPECT_EQ(0, std::memcmp(&a, &b, offsetof(CamView, projection)));
}

TEST_F(BindingsTest, ClassicWheelIsZoomAtEachWholeNotch) {
    int other = 0;
    void* twin = &other;
    camCreate(twin);
    frame(twin);
    /* (200.7, 100.2) lies in pixel (200, 100); a quarter notch four times
     * is one notch, tenths ten times too, and a turn back drops the rest. */
    const struct {
        std::vector<double> notches;
        std::vector<int> zoomAt; /* 1 in, 0 out, for each step camZoomAt takes */
    } cases[] = {
        {{1.0}, {1}},
        {{-2.0}, {0, 0}},
        {{0.25, 0.25, 0.25, 0.25}, {1}},
        {{0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, {1}},
        {{0.5, -0.5, -0.5}, {0}},
        {{0.05, -1.0}, {0}},
        {{0.9}, {}},
    };
    for (const auto& c : cases) {
        camReset(canvas());
        camReset(twin);
        for (double n : c.notches) {
            EXPECT_EQ(camWheel(canvas(), 200.7, 100.2, n, CAM_MOD_CTRL), 1);
        }
        for (int in : c.zoomAt) {
            camZoomAt(twin, 200, 100, in);
        }
        CamView theirs;
        camGetView(twin, &theirs);
        expectSameView(view(), theirs);
        camWheel(canvas(), 0.0, 0.0, -0.95, 0); /* what is gathered goes with a turn back */
    }
    camDestroy(twin);
}

TEST_F(BindingsTest, WheelRefusesWhatIsNotFinite) {
    const CamView before = view();
    EXPECT_EQ(camWheel(canvas(), kNaN, 0.0, 1.0, 0), 0);
    EXPECT_EQ(camWheel(canvas(), 0.0, kInf, 1.0, 0), 0);
    EXPECT_EQ(camWheel(canvas(), 0.0, 0.0, kNaN, 0), 0);
    EXPECT_EQ(camWheel(nullptr, 0.0, 0.0, 1.0, 0), 0);
    expectSameView(view(), before);
    /* A huge amount is a few dozen steps at most, not a hang. */
    EXPECT_EQ(camWheel(canvas(), 10.0, 10.0, 1e300, 0), 1);
}

TEST_F(BindingsTest, AnUnsoundBindingRefusesTheWholeTable) {
    const CamBinding good = {CAM_INPUT_BUTTON, CAM_BUTTON_LEFT,   0,
                             CAM_ACTION_ORBIT, CAM_AXIS_VERTICAL, 1.0};
    const auto with = [&](auto change) {
        CamBinding b = good;
        change(b);
        return b;
    };
    const CamBinding bad[] = {
        with([](CamBinding& b) { b.input = 5; }),
        with([](CamBinding& b) { b.input = -1; }),
        with([](CamBinding& b) { b.action = 19; }),
        with([](CamBinding& b) { b.axis = 2; }),
        with([](CamBinding& b) { b.code = 4; }),
        with([](CamBinding& b) { b.code = 0; }),
        with([](CamBinding& b) { b.mods = 8; }),
        with([](CamBinding& b) { b.speed = 0.0; }),
        with([](CamBinding& b) { b.speed = kNaN; }),
        with([](CamBinding& b) { b.speed = kInf; }),
        with([](CamBinding& b) { b.input = CAM_INPUT_WHEEL; }), /* a wheel has no code */
        with([](CamBinding& b) { b.input = CAM_INPUT_KEY, b.code = -1; }),
        with([](CamBinding& b) { b.input = CAM_INPUT_ONE_FINGER, b.code = 0, b.mods = 1; }),
        with([](CamBinding& b) {
            b.input = CAM_INPUT_WHEEL, b.code = 0, b.action = CAM_ACTION_SCENE_ROTATE;
        }),
        with([](CamBinding& b) {
            b.input = CAM_INPUT_WHEEL, b.code = 0, b.action = CAM_ACTION_WINDOW_ZOOM;
        }),
    };
    ASSERT_EQ(camUseBindings(canvas(), CAM_BINDINGS_VTK), 1);
    CamBinding vtk[CAM_BINDINGS_CAPACITY];
    const int count = camGetBindings(canvas(), vtk, CAM_BINDINGS_CAPACITY);
    for (const CamBinding& b : bad) {
        const CamBinding table[] = {good, b};
        EXPECT_EQ(camSetBindings(canvas(), table, 2), 0);
        CamBinding now[CAM_BINDINGS_CAPACITY];
        ASSERT_EQ(camGetBindings(canvas(), now, CAM_BINDINGS_CAPACITY), count);
        EXPECT_EQ(0, std::memcmp(now, vtk, sizeof(CamBinding) * count));
    }
    EXPECT_EQ(camSetBindings(canvas(), nullptr, 1), 0);
    EXPECT_EQ(camSetBindings(canvas(), &good, -1), 0);
    EXPECT_EQ(camSetBindings(canvas(), &good, CAM_BINDINGS_CAPACITY + 1), 0);
    EXPECT_EQ(camUseBindings(canvas(), 6), 0);
    EXPECT_EQ(camSetBindings(canvas(), nullptr, 0), 1);
    EXPECT_EQ(camGetBindings(canvas(), nullptr, 0), 0);
}

TEST_F(BindingsTest, ClassicTableReadsBackTheRulesOfModelAndControl) {
    CamBinding table[CAM_BINDINGS_CAPACITY];
    const int count = camGetBindings(canvas(), table, CAM_BINDINGS_CAPACITY);
    const auto actionOf = [&](int input, int code, int mods) -> int {
        for (int i = 0; i < count; ++i) {
            if (table[i].input == input && table[i].code == code && table[i].mods == mods) {
                return table[i].action;
            }
        }
        return CAM_ACTION_NONE;
    };
    EXPECT_EQ(actionOf(CAM_INPUT_BUTTON, CAM_BUTTON_LEFT, 0), CAM_ACTION_SCENE_ROTATE);
    EXPECT_EQ(actionOf(CAM_INPUT_BUTTON, CAM_BUTTON_LEFT, CAM_MOD_CTRL), CAM_ACTION_WINDOW_ZOOM);
    EXPECT_EQ(actionOf(CAM_INPUT_BUTTON, CAM_BUTTON_LEFT, CAM_MOD_SHIFT), CAM_ACTION_WINDOW_PAN);
    EXPECT_EQ(actionOf(CAM_INPUT_BUTTON, CAM_BUTTON_RIGHT, CAM_MOD_CTRL), CAM_ACTION_CLASSIC_DOLLY);
    EXPECT_EQ(actionOf(CAM_INPUT_BUTTON, CAM_BUTTON_RIGHT, 0), CAM_ACTION_SCENE_TWIST);
    EXPECT_EQ(actionOf(CAM_INPUT_WHEEL, 0, 0), CAM_ACTION_ZOOM_AT);
    EXPECT_EQ(actionOf(CAM_INPUT_ONE_FINGER, 0, 0), CAM_ACTION_SCENE_ROTATE);
    camSetModel(canvas(), 'w');
    camSetControl(canvas(), 't');
    EXPECT_EQ(camGetBindings(canvas(), table, CAM_BINDINGS_CAPACITY), count);
    EXPECT_EQ(actionOf(CAM_INPUT_BUTTON, CAM_BUTTON_RIGHT, 0), CAM_ACTION_WALK_ADVANCE);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(table[i].speed, 1.0) << i;
    }
    /* The classic table set as a program's own drags the same. */
    camSetModel(canvas(), 's');
    camSetControl(canvas(), 'r');
    const int classic = camGetBindings(canvas(), table, CAM_BINDINGS_CAPACITY);
    int other = 0;
    void* twin = &other;
    camCreate(twin);
    frame(twin);
    ASSERT_EQ(camSetBindings(twin, table, classic), 1);
    for (void* c : {canvas(), twin}) {
        camPointerDown(c, CAM_BUTTON_LEFT, 300, 200, 0);
        camPointerMove(c, 340, 230, 0);
        camPointerUp(c, CAM_BUTTON_LEFT, 340, 230, 0);
    }
    CamView theirs;
    camGetView(twin, &theirs);
    expectSameView(view(), theirs);
    /* With damping, the classic rotate drag bound by name coasts as the
     * classic one does. */
    for (void* c : {canvas(), twin}) {
        camReset(c);
        camSetDamping(c, 0.1);
        camPointerDown(c, CAM_BUTTON_LEFT, 300, 200, 0);
        for (int k = 1; k <= 4; ++k) {
            camPointerMove(c, 300 + 10 * k, 200 + 4 * k, 0);
            camUpdate(c, 1.0 / 60);
        }
        camPointerUp(c, CAM_BUTTON_LEFT, 340, 216, 0);
        EXPECT_EQ(camUpdate(c, 1.0 / 60), 1) << "the drag does not coast";
        for (int frames = 0; camUpdate(c, 1.0 / 60) && frames < 1000; ++frames) {
        }
    }
    camGetView(twin, &theirs);
    expectSameView(view(), theirs);
    camDestroy(twin);
}

/* A table put in place of a longer one is the whole table: the bindings
 * only the longer one had do nothing, as inputs no binding names. */
TEST_F(BindingsTest, AShorterTableLeavesNothingOfTheLongerOne) {
    const CamBinding longer[] = {
        {CAM_INPUT_KEY, CAM_K_UP, 0, CAM_ACTION_ORBIT, CAM_AXIS_HORIZONTAL, 5.0},
        {CAM_INPUT_WHEEL, 0, 0, CAM_ACTION_DOLLY, CAM_AXIS_VERTICAL, 1.0},
        {CAM_INPUT_BUTTON, CAM_BUTTON_LEFT, 0, CAM_ACTION_ORBIT, CAM_AXIS_VERTICAL, 1.0},
    };
    ASSERT_EQ(camSetBindings(canvas(), longer, 3), 1);
    ASSERT_EQ(camSetBindings(canvas(), longer, 1), 1);
    const CamView before = view();
    EXPECT_EQ(camWheel(canvas(), 300.5, 200.5, 1.0, 0), 1);
    camPointerDown(canvas(), CAM_BUTTON_LEFT, 300, 200, 0);
    camPointerMove(canvas(), 360, 240, 0);
    camPointerUp(canvas(), CAM_BUTTON_LEFT, 360, 240, 0);
    expectSameView(view(), before);
}

/* A key bound to NONE is taken and does nothing: not its classic command,
 * and not the end of a drag under way, which goes on as if no key had come
 * (as on a twin that got no key). */
TEST_F(BindingsTest, AKeyBoundToNothingLeavesTheViewAndTheDrag) {
    int other = 0;
    void* twin = &other;
    camCreate(twin);
    frame(twin);
    const CamBinding table[] = {
        {CAM_INPUT_BUTTON, CAM_BUTTON_LEFT, 0, CAM_ACTION_ORBIT, CAM_AXIS_VERTICAL, 1.0},
        {CAM_INPUT_KEY, CAM_K_UP, 0, CAM_ACTION_NONE, CAM_AXIS_VERTICAL, 1.0},
    };
    for (void* c : {canvas(), twin}) {
        ASSERT_EQ(camSetBindings(c, table, 2), 1);
    }
    const CamView framed = view();
    camKey(canvas(), CAM_K_UP);
    expectSameView(view(), framed);
    for (void* c : {canvas(), twin}) {
        camPointerDown(c, CAM_BUTTON_LEFT, 300, 200, 0);
        camPointerMove(c, 330, 210, 0);
    }
    camKey(canvas(), CAM_K_UP);
    EXPECT_EQ(camGetMotion(canvas()), CAM_MOTION_DRAGGING);
    for (void* c : {canvas(), twin}) {
        camPointerMove(c, 370, 190, 0);
        camPointerUp(c, CAM_BUTTON_LEFT, 370, 190, 0);
    }
    CamView theirs;
    camGetView(twin, &theirs);
    expectSameView(view(), theirs);
    EXPECT_NE(std::memcmp(&framed, &theirs, offsetof(CamView, projection)), 0);
    camDestroy(twin);
}

/* A key whose speed makes a zoom of no size (1.2 to the power of -10^4
 * rounds to 0, of 10^4 to infinity) zooms nothing and leaves a wheel's
 * glide under way to end where it ends on a twin that got no such key. */
TEST_F(BindingsTest, AZoomTooLargeToTakeLeavesTheGlideUnderWay) {
    int other = 0;
    void* twin = &other;
    camCreate(twin);
    for (const int action : {CAM_ACTION_ZOOM_AT, CAM_ACTION_DOLLY, CAM_ACTION_DOLLY_AT}) {
        SCOPED_TRACE(action);
        const CamBinding table[] = {
            {CAM_INPUT_WHEEL, 0, 0, action, CAM_AXIS_VERTICAL, 1.0},
            {CAM_INPUT_KEY, CAM_K_UP, 0, action, CAM_AXIS_VERTICAL, 1e4},
            {CAM_INPUT_KEY, CAM_K_DOWN, 0, action, CAM_AXIS_VERTICAL, -1e4},
        };
        for (void* c : {canvas(), twin}) {
            frame(c);
            ASSERT_EQ(camSetBindings(c, table, 3), 1);
            camSetDamping(c, 0.1);
            camWheel(c, 200.5, 100.5, 1.0, 0);
            camUpdate(c, 1.0 / 60);
        }
        camKey(canvas(), CAM_K_UP);
        camKey(canvas(), CAM_K_DOWN);
        for (void* c : {canvas(), twin}) {
            for (int frames = 0; camUpdate(c, 1.0 / 60) && frames < 1000; ++frames) {
            }
        }
        CamView theirs;
        camGetView(twin, &theirs);
        expectSameView(view(), theirs);
    }
    camDestroy(twin);
}

/* With damping on, a notch's dollies and zoom at the pointer glide: nothing
 * moves before camUpdate, and at rest the view is the one the notch gives
 * at once without damping. */
TEST_F(BindingsTest, NotchesGlideToWhereTheyWouldGoAtOnce) {
    int other = 0;
    void* twin = &other;
    camCreate(twin);
    for (const int action : {CAM_ACTION_DOLLY, CAM_ACTION_DOLLY_AT, CAM_ACTION_ZOOM_AT}) {
        SCOPED_TRACE(action);
        const CamBinding wheel = {CAM_INPUT_WHEEL, 0, 0, action, CAM_AXIS_VERTICAL, 2.0};
        for (void* c : {canvas(), twin}) {
            frame(c);
            ASSERT_EQ(camSetBindings(c, &wheel, 1), 1);
        }
        camSetDamping(canvas(), 0.1);
        const CamView before = view();
        camWheel(canvas(), 500.5, 120.5, 1.0, 0);
        camWheel(twin, 500.5, 120.5, 1.0, 0);
        expectSameView(view(), before);
        int frames = 0;
        while (camUpdate(canvas(), 1.0 / 60) && frames < 1000) {
            ++frames;
        }
        EXPECT_GT(frames, 1);
        CamView theirs;
        camGetView(twin, &theirs);
        const CamView mine = view();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(mine.eye[i], theirs.eye[i], 1e-9);
            EXPECT_NEAR(mine.center[i], theirs.center[i], 1e-9);
        }
        EXPECT_NEAR(mine.winTop - mine.winBottom, theirs.winTop - theirs.winBottom, 1e-9);
    }
    camDestroy(twin);
}

/* The toolkit's form (button characters, status strings) drags by the
 * bindings as the pointer form does. */
TEST_F(BindingsTest, TheMouseFormDragsByTheBindingsToo) {
    int other = 0;
    void* twin = &other;
    camCreate(twin);
    frame(twin);
    for (void* c : {canvas(), twin}) {
        ASSERT_EQ(camUseBindings(c, CAM_BINDINGS_VTK), 1);
    }
    const struct {
        int character;
        const char* status;
        int button;
        int mods;
    } presses[] = {
        {'1', "  ", CAM_BUTTON_LEFT, 0},
        {'2', "  ", CAM_BUTTON_MIDDLE, 0},
        {'1', "S ", CAM_BUTTON_LEFT, CAM_MOD_SHIFT},
        {'1', " C", CAM_BUTTON_LEFT, CAM_MOD_CTRL},
        {'1', "SC", CAM_BUTTON_LEFT, CAM_MOD_SHIFT | CAM_MOD_CTRL},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.status);
        const CamView before = view();
        camMouseButton(canvas(), p.character, 1, 300, 200, p.status);
        camMouseMotion(canvas(), 341, 233, p.status);
        camMouseButton(canvas(), p.character, 0, 341, 233, p.status);
        camPointerDown(twin, p.button, 300, 200, p.mods);
        camPointerMove(twin, 341, 233, p.mods);
        camPointerUp(twin, p.button, 341, 233, p.mods);
        CamView theirs;
        camGetView(twin, &theirs);
        expectSameView(view(), theirs);
        EXPECT_NE(std::memcmp(&before, &theirs, offsetof(CamView, projection)), 0);
    }
    camDestroy(twin);
}

}  // namespace
}  // namespace camtest
