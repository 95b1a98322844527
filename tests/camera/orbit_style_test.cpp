// SPDX-License-Identifier: MIT
/*
 * Orbit styles and the world up: the turntable keeps the horizon level and
 * the eye off the pole over long random runs of drags, keys, orbits, pans
 * and dollies; its drags are orbits; it levels a rolled or upside-down
 * camera without moving the eye; it does not twist; it stops at the
 * elevation limits and, with them at 90, reaches the pole and leaves it
 * without a spin. What the setters refuse.
 */
#include <algorithm>
#include <random>
#include <utility>

#include "controls_fixture.h"

namespace camtest {
namespace {

class OrbitStyleTest : public ControlsTest {
protected:
    void turntable(const Vec3& up) {
        ASSERT_EQ(camSetOrbitStyle(canvas(), CAM_ORBIT_TURNTABLE), 1);
        ASSERT_EQ(camSetWorldUp(canvas(), up.data()), 1);
    }
};

TEST_F(OrbitStyleTest, TurntableKeepsTheHorizonLevelAndTheEyeOffThePole) {
    const unsigned long long seed = testSeed();
    SCOPED_TRACE(::testing::Message() << "replay with CAMERA_TEST_SEED=" << seed);
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> angle(-200.0, 200.0);
    std::uniform_int_distribution<int> pixel(-100, 740);
    /* A world up along no axis, so that no component can stand in for it. */
    const Vec3 g = unit({0.3, 0.9, -0.2});
    turntable(g);
    /* The line of sight is known to the rounding of eye and center over
     * their distance: the distance held between 1 and 100 (the reset
     * view's is 10), and the field of view, which sets how far a pan goes,
     * between 10 and 120 degrees, so that the positions stay within some
     * thousands. */
    const CamLimits limits = {1.0, 100.0, -89.9, 89.9, 10.0, 120.0};
    ASSERT_EQ(camSetLimits(canvas(), &limits), 1);
    ASSERT_EQ(camOrbitBy(canvas(), 0.0, 0.0), 1);
    const int keys[] = {CAM_K_UP, CAM_K_DOWN, CAM_K_LEFT, CAM_K_RIGHT, CAM_K_sLEFT, CAM_K_sRIGHT};
    for (int step = 0; step < 10000; ++step) {
        const unsigned kind = rng() % 8;
        switch (kind) {
            case 0:
                camOrbitBy(canvas(), angle(rng), angle(rng));
                break;
            case 1:
                camPanBy(canvas(), angle(rng), angle(rng));
                break;
            case 2:
                camDollyBy(canvas(), std::exp(angle(rng) / 400.0));
                break;
            case 3:
                camTwistBy(canvas(), angle(rng));
                break;
            case 4:
                camKey(canvas(), keys[rng() % 6]);
                break;
            case 5:
                camSetControl(canvas(), "rt"[rng() % 2]);
                break;
            default: {
                /* A drag of the left or right button, with Shift or Ctrl at
                 * times: rotate, twist, pan, advance, window pan, dolly. */
                const int button = rng() % 2 ? CAM_BUTTON_LEFT : CAM_BUTTON_RIGHT;
                const int mods = rng() % 4 == 0 ? static_cast<int>(rng() % 3) : 0;
                camPointerDown(canvas(), button, pixel(rng), pixel(rng), mods);
                camPointerMove(canvas(), pixel(rng), pixel(rng), 0);
                camPointerMove(canvas(), pixel(rng), pixel(rng), 0);
                camPointerUp(canvas(), button, 0, 0, 0);
            }
        }
        const CamView v = view();
        ASSERT_LE(std::fabs(dot(rightOf(v), g)), 1e-12) << "step " << step << ", kind " << kind;
        /* Pans and dollies change the elevation only by the rounding of
         * the line of sight: 2^-50 of the positions' size over the sight's
         * (radians), beyond the turntable's own stop within 1e-9 degrees. */
        double place = 0.0;
        double sight = 0.0;
        for (int i = 0; i < 3; ++i) {
            place = std::max({place, std::fabs(v.eye[i]), std::fabs(v.center[i])});
            sight = std::max(sight, std::fabs(v.center[i] - v.eye[i]));
        }
        ASSERT_LE(std::fabs(elevationOf(v, g)) - 89.9, 1e-9 + 0x1p-50 * place / sight * 180 / kPi)
            << "step " << step << ", kind " << kind;
        ASSERT_EQ(whyNotDrawable(*camera), nullptr) << "step " << step << ", kind " << kind;
    }
}

TEST_F(OrbitStyleTest, TurntableDragsAndKeysAreOrbits) {
    /* The same steps once as a drag or a key, once as camOrbitBy. */
    const struct {
        const char* name;
        void (*input)(void* canvas);
        double azimuth, elevation;
    } cases[] = {
        {"drag right and up",
         [](void* c) {
             camPointerDown(c, CAM_BUTTON_LEFT, 100, 300, 0);
             camPointerMove(c, 164, 252, 0);
         },
         -180.0 * 64 / 640, -180.0 * 48 / 480},
        {"key up", [](void* c) { camKey(c, CAM_K_UP); }, 0.0, -1.0},
        {"key right", [](void* c) { camKey(c, CAM_K_RIGHT); }, -1.0, 0.0},
        {"dial x", [](void* c) { camIncrement(c, 'x', '+'); }, -1.0, 0.0},
        {"dial y", [](void* c) { camIncrement(c, 'y', '-'); }, 0.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame(canvas());
        /* A world up along no axis, which leaves the reset view off the
         * poles, where an elevation stops at the limit whatever its size. */
        turntable(unit({0.3, 0.9, -0.2}));
        ASSERT_EQ(camOrbitBy(canvas(), 0.0, 0.0), 1);
        const CamView start = view();
        c.input(canvas());
        const CamView byInput = view();
        ASSERT_EQ(camSetView(canvas(), &start), 1);
        ASSERT_EQ(camOrbitBy(canvas(), c.azimuth, c.elevation), 1);
        expectViewNear(byInput, view(), 1e-12);
    }
}

TEST_F(OrbitStyleTest, TurntableLevelsARolledCameraWithoutMovingTheEye) {
    /* Rolled by 30 degrees, and upside down. */
    const Vec3 ups[] = {{std::sin(kPi / 6), std::cos(kPi / 6), 0}, {0.0, -1.0, 0.0}};
    for (const Vec3& up : ups) {
        setView({1, 2, 7}, {1, 2, 0}, up);
        turntable({0, 1, 0});
        ASSERT_EQ(camOrbitBy(canvas(), 0.0, 0.0), 1);
        EXPECT_VEC_NEAR(toVec(camera->eye), (Vec3{1, 2, 7}), 1e-12);
        EXPECT_VEC_NEAR(unit(toVec(camera->up)), (Vec3{0, 1, 0}), 1e-12);
    }
}

TEST_F(OrbitStyleTest, TurntableDoesNotTwist) {
    turntable({0, 1, 0});
    ASSERT_EQ(camOrbitBy(canvas(), 0.0, 0.0), 1);
    const Camera before = *camera;
    EXPECT_EQ(camTwistBy(canvas(), 40.0), 1);
    camKey(canvas(), CAM_K_sLEFT);
    camIncrement(canvas(), 'z', '+');
    camPointerDown(canvas(), CAM_BUTTON_RIGHT, 10, 10, 0);
    camPointerMove(canvas(), 300, 200, 0);
    EXPECT_VEC_NEAR(toVec(camera->eye), toVec(before.eye), 0.0);
    EXPECT_VEC_NEAR(toVec(camera->up), toVec(before.up), 0.0);
}

TEST_F(OrbitStyleTest, ElevationStopsAtTheLimits) {
    const struct {
        double minElevation, maxElevation;
        double elevation;
        double reached;
    } cases[] = {
        {-89.9, 89.9, 200.0, 89.9},  {-89.9, 89.9, -500.0, -89.9}, {-10.0, 45.0, 60.0, 45.0},
        {-10.0, 45.0, -60.0, -10.0}, {-10.0, 45.0, 20.0, 20.0},    {0.0, 0.0, 30.0, 0.0},
        {-90.0, 90.0, 120.0, 90.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.minElevation << ".." << c.maxElevation << " by " << c.elevation);
        setView({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
        turntable({0, 1, 0});
        CamLimits limits;
        camGetLimits(canvas(), &limits);
        limits.minElevation = c.minElevation;
        limits.maxElevation = c.maxElevation;
        ASSERT_EQ(camSetLimits(canvas(), &limits), 1);
        ASSERT_EQ(camOrbitBy(canvas(), 0.0, c.elevation), 1);
        EXPECT_NEAR(elevationOf(view(), {0, 1, 0}), c.reached, 1e-9);
        EXPECT_EQ(whyNotDrawable(*camera), nullptr);
    }
}

TEST_F(OrbitStyleTest, AtThePoleAzimuthTurnsAboutTheSightAndElevationLeavesIt) {
    setView({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
    turntable({0, 1, 0});
    const CamLimits toThePoles = {0.0, 1e300, -90.0, 90.0, 0.0, 180.0};
    ASSERT_EQ(camSetLimits(canvas(), &toThePoles), 1);
    ASSERT_EQ(camOrbitBy(canvas(), 0.0, 95.0), 1);
    EXPECT_VEC_NEAR(toVec(camera->eye), (Vec3{0, 5, 0}), 1e-12);
    /* Many small turns at the pole: the right vector turns with them and
     * stays level, with nothing of rounding to roll it. */
    for (int i = 0; i < 90; ++i) {
        ASSERT_EQ(camOrbitBy(canvas(), 1.0, 0.0), 1);
    }
    EXPECT_VEC_NEAR(rightOf(view()), (Vec3{0, 0, -1}), 1e-12);
    ASSERT_EQ(camOrbitBy(canvas(), 0.0, -90.0), 1);
    EXPECT_VEC_NEAR(toVec(camera->eye), (Vec3{5, 0, 0}), 1e-12);
}

TEST_F(OrbitStyleTest, AViewJustPastAPoleIsTakenAsOnIt) {
    /* Below the center looking up, rounding past the pole on either side:
     * a level camera whose up leans a hair away from the world up. The
     * elevation counts as -90, not as its mirror beyond the pole, and an
     * orbit from there stops on the upper limit itself. */
    const CamLimits toThePoleAnd60 = {0.0, 1e300, -90.0, 60.0, 0.0, 180.0};
    for (const double past : {-1e-14, 1e-14}) {
        SCOPED_TRACE(past);
        for (const auto& [elevation, reached] : {std::pair{30.0, -60.0}, {200.0, 60.0}}) {
            setView({0, -5, past}, {0, 0, 0}, {0, 0, past > 0 ? -1.0 : 1.0});
            turntable({0, 1, 0});
            ASSERT_EQ(camSetLimits(canvas(), &toThePoleAnd60), 1);
            ASSERT_EQ(camOrbitBy(canvas(), 0.0, elevation), 1);
            EXPECT_NEAR(elevationOf(view(), {0, 1, 0}), reached, 1e-9);
        }
        /* Above the center looking down, the same past the upper pole. */
        const CamLimits toMinus60AndThePole = {0.0, 1e300, -60.0, 90.0, 0.0, 180.0};
        for (const auto& [elevation, reached] : {std::pair{-30.0, 60.0}, {-200.0, -60.0}}) {
            setView({0, 5, past}, {0, 0, 0}, {0, 0, past > 0 ? 1.0 : -1.0});
            turntable({0, 1, 0});
            ASSERT_EQ(camSetLimits(canvas(), &toMinus60AndThePole), 1);
            ASSERT_EQ(camOrbitBy(canvas(), 0.0, elevation), 1);
            EXPECT_NEAR(elevationOf(view(), {0, 1, 0}), reached, 1e-9);
        }
    }
}

TEST_F(OrbitStyleTest, SettersRefuseWhatTheyCannotUse) {
    const struct {
        const char* name;
        double up[3];
        int accepted;
        Vec3 stored;
    } ups[] = {
        {"zero", {0, 0, 0}, 0, {0, 1, 0}},
        {"NaN", {kNaN, 1, 0}, 0, {0, 1, 0}},
        {"infinite", {0, kInf, 0}, 0, {0, 1, 0}},
        {"tiny", {0, 0, 1e-310}, 1, {0, 0, 1}},
        {"huge", {1e308, -1e308, 0}, 1, {std::sqrt(0.5), -std::sqrt(0.5), 0}},
        {"any length", {0, 0, -3}, 1, {0, 0, -1}},
    };
    for (const auto& u : ups) {
        SCOPED_TRACE(u.name);
        SetUp();
        EXPECT_EQ(camSetWorldUp(canvas(), u.up), u.accepted);
        double stored[3];
        camGetWorldUp(canvas(), stored);
        EXPECT_VEC_NEAR(toVec(stored), u.stored, 1e-15);
    }
    EXPECT_EQ(camSetWorldUp(canvas(), nullptr), 0);
    for (const int style : {-1, 2, 1000}) {
        EXPECT_EQ(camSetOrbitStyle(canvas(), style), 0) << style;
    }
    int style = -1;
    camGetOrbitStyle(canvas(), &style);
    EXPECT_EQ(style, CAM_ORBIT_TRACKBALL);
    const double up[3] = {0, 0, 1};
    EXPECT_EQ(camSetOrbitStyle(otherCanvas(), CAM_ORBIT_TURNTABLE), 0) << "no record";
    EXPECT_EQ(camSetWorldUp(otherCanvas(), up), 0) << "no record";
}

}  // namespace
}  // namespace camtest
