// SPDX-License-Identifier: MIT
/*
 * The pivot: setting it moves no pixel, every kind of orbit keeps its image
 * where it is, a pixel and a depth read back give the point seen there, and
 * what puts a view in place clears it.
 */
#include "gesture_fixture.h"

namespace camtest {
namespace {

class PivotTest : public ControlsTest {
protected:
    /* A corner of the box, off the line of sight. */
    const double corner[3] = {3.0, 2.0, 0.0};

    void pixelOf(const double point[3], double* x, double* y) {
        camProject(canvas(), point, x, y, nullptr);
    }
};

TEST_F(PivotTest, SettingItMovesNoPixel) {
    double before[8][2];
    const auto corners = [](int k, double p[3]) {
        p[0] = (k & 1) ? 3.0 : -1.0;
        p[1] = (k & 2) ? 2.0 : 0.5;
        p[2] = (k & 4) ? 0.0 : -2.0;
    };
    for (int k = 0; k < 8; ++k) {
        double p[3];
        corners(k, p);
        pixelOf(p, &before[k][0], &before[k][1]);
    }
    ASSERT_EQ(camSetPivot(canvas(), corner), 1);
    for (int k = 0; k < 8; ++k) {
        double p[3];
        corners(k, p);
        double x = 0.0;
        double y = 0.0;
        pixelOf(p, &x, &y);
        EXPECT_NEAR(x, before[k][0], 1e-9);
        EXPECT_NEAR(y, before[k][1], 1e-9);
    }
}

/* Each kind of orbit, in each style: the pivot's pixel stays. */
TEST_F(PivotTest, OrbitsKeepThePivotsPixel) {
    const struct {
        const char* name;
        void (*orbit)(void* canvas);
    } orbits[] = {
        {"camOrbitBy",
         [](void* c) {
             camOrbitBy(c, 30.0, -20.0);
         }},
        {"classic rotate drag",
         [](void* c) {
             camPointerDown(c, CAM_BUTTON_LEFT, 300, 200, 0);
             camPointerMove(c, 360, 250, 0);
             camPointerUp(c, CAM_BUTTON_LEFT, 360, 250, 0);
         }},
        {"classic rotation keys",
         [](void* c) {
             camKey(c, CAM_K_LEFT);
             camKey(c, CAM_K_UP);
         }},
        {"classic dial",
         [](void* c) {
             camIncrement(c, 'x', '+');
         }},
        {"one finger",
         [](void* c) {
             camTouchDown(c, 7, 300.0, 200.0);
             camTouchMove(c, 7, 350.0, 260.0);
             camTouchUp(c, 7, 350.0, 260.0);
         }},
        {"a preset's orbit",
         [](void* c) {
             camUseBindings(c, CAM_BINDINGS_VTK);
             camPointerDown(c, CAM_BUTTON_LEFT, 300, 200, 0);
             camPointerMove(c, 380, 150, 0);
             camPointerUp(c, CAM_BUTTON_LEFT, 380, 150, 0);
             camUseBindings(c, CAM_BINDINGS_CLASSIC);
         }},
    };
    for (const int style : {CAM_ORBIT_TRACKBALL, CAM_ORBIT_TURNTABLE}) {
        for (const auto& orbit : orbits) {
            SCOPED_TRACE(orbit.name);
            /* Tilted, so that the turntable levels it first. */
            camReset(canvas());
            camTwistBy(canvas(), 20.0);
            camSetOrbitStyle(canvas(), style);
            double x0 = 0.0;
            double y0 = 0.0;
            pixelOf(corner, &x0, &y0);
            ASSERT_EQ(camSetPivot(canvas(), corner), 1);
            const CamView before = view();
            orbit.orbit(canvas());
            ASSERT_GT(viewDifference(view(), before), 1e-3) << "the view turned";
            double x = 0.0;
            double y = 0.0;
            pixelOf(corner, &x, &y);
            EXPECT_NEAR(x, x0, 1e-9 * 640) << style;
            EXPECT_NEAR(y, y0, 1e-9 * 640) << style;
        }
    }
}

/* An orbit by nothing about a pivot far from the view moves nothing, bit
 * for bit, in either style, and the listener hears of no change: positions
 * turned by no angle about that pivot would still come back rounded. */
TEST_F(PivotTest, AnOrbitByNothingMovesNothing) {
    int changes = 0;
    camSetListener(
        canvas(),
        [](void*, int event, void* user) { *static_cast<int*>(user) += event == CAM_EVENT_CHANGE; },
        &changes);
    const double farAway[3] = {1234.567, -987.25, 4321.1};
    for (const int style : {CAM_ORBIT_TRACKBALL, CAM_ORBIT_TURNTABLE}) {
        SCOPED_TRACE(style);
        camReset(canvas());
        camSetOrbitStyle(canvas(), style);
        camOrbitBy(canvas(), 10.0, 5.0); /* the turntable's level, up as the world's */
        ASSERT_EQ(camSetPivot(canvas(), farAway), 1);
        const CamView before = view();
        changes = 0;
        EXPECT_EQ(camOrbitBy(canvas(), 0.0, 0.0), 1);
        EXPECT_EQ(camOrbitBy(canvas(), -0.0, 0.0), 1);
        const CamView after = view();
        EXPECT_EQ(std::memcmp(&before, &after, offsetof(CamView, projection)), 0);
        EXPECT_EQ(changes, 0);
    }
    camSetListener(canvas(), nullptr, nullptr);
}

TEST_F(PivotTest, APixelAndItsDepthGiveThePointSeenThere) {
    const double otherCorner[3] = {-1.0, 0.5, -2.0};
    for (const char projection : {'p', 'o'}) {
        for (const double* point : {corner, otherCorner}) {
            frame(canvas(), projection);
            camOrbitBy(canvas(), 20.0, 15.0);
            double x = 0.0;
            double y = 0.0;
            double depth = 0.0;
            ASSERT_EQ(camProject(canvas(), point, &x, &y, &depth), 1);
            ASSERT_EQ(camSetPivotAt(canvas(), x, y, depth), 1);
            double pivot[3];
            ASSERT_EQ(camGetPivot(canvas(), pivot), 1);
            SCOPED_TRACE(projection);
            EXPECT_VEC_NEAR(toVec(pivot), toVec(point), 1e-9 * distanceOf(view()));
        }
    }
}

TEST_F(PivotTest, RefusalsChangeNothing) {
    ASSERT_EQ(camSetPivot(canvas(), corner), 1);
    const double nan[3] = {0.0, kNaN, 0.0};
    EXPECT_EQ(camSetPivot(canvas(), nan), 0);
    EXPECT_EQ(camSetPivot(canvas(), nullptr), 0);
    for (const double depth : {1.0, -0.01, kNaN, kInf}) {
        EXPECT_EQ(camSetPivotAt(canvas(), 100.0, 100.0, depth), 0) << depth;
    }
    EXPECT_EQ(camSetPivotAt(canvas(), kNaN, 100.0, 0.5), 0);
    /* A surface on the near plane itself is a point to turn about. */
    EXPECT_EQ(camSetPivotAt(canvas(), 100.0, 100.0, 0.0), 1);
    ASSERT_EQ(camSetPivot(canvas(), corner), 1);
    double pivot[3];
    ASSERT_EQ(camGetPivot(canvas(), pivot), 1);
    EXPECT_EQ(toVec(pivot), toVec(corner));
    /* A fresh record has no view to read a depth in. */
    int other = 0;
    camCreate(&other);
    EXPECT_EQ(camSetPivotAt(&other, 10.0, 10.0, 0.5), 0);
    EXPECT_EQ(camGetPivot(&other, pivot), 0);
    camDestroy(&other);
    /* A canvas without a record has nothing to set. */
    EXPECT_EQ(camSetPivotAt(&other, 10.0, 10.0, 0.5), 0);
    EXPECT_EQ(camSetPivot(&other, corner), 0);
}

TEST_F(PivotTest, PuttingAViewInPlaceClearsIt) {
    const CamView framed = view();
    const struct {
        const char* name;
        void (*command)(void* canvas, const CamView& view);
    } commands[] = {
        {"camReset",
         [](void* c, const CamView&) {
             camReset(c);
         }},
        {"camFit",
         [](void* c, const CamView&) {
             camFit(c);
         }},
        {"camRestore",
         [](void* c, const CamView&) {
             camRestore(c);
         }},
        {"camSetView",
         [](void* c, const CamView& v) {
             camSetView(c, &v);
         }},
        {"camResetFrom",
         [](void* c, const CamView&) {
             const double direction[3] = {1.0, 0.0, 0.0};
             const double up[3] = {0.0, 1.0, 0.0};
             camResetFrom(c, direction, up);
         }},
        {"camClearPivot",
         [](void* c, const CamView&) {
             camClearPivot(c);
         }},
    };
    for (const auto& command : commands) {
        ASSERT_EQ(camSetPivot(canvas(), corner), 1);
        command.command(canvas(), framed);
        EXPECT_EQ(camGetPivot(canvas(), nullptr), 0) << command.name;
    }
    /* Neither motions nor the lens clear it. */
    ASSERT_EQ(camSetPivot(canvas(), corner), 1);
    camPanBy(canvas(), 10.0, 5.0);
    camDollyBy(canvas(), 0.8);
    camFitClipRange(canvas());
    EXPECT_EQ(camGetPivot(canvas(), nullptr), 1);
}

}  // namespace
}  // namespace camtest
