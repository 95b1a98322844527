// SPDX-License-Identifier: MIT
/*
 * Presets: each driven by recorded pointer, wheel, key and finger
 * sequences on an 800 x 800 canvas (square, so that the peers that count a
 * drag by the canvas's width and those that count it by its height agree),
 * with the motion each must give worked out from the peer's documented
 * defaults: which action, which way, how much.
 */
#include <vector>

#include "gesture_fixture.h"

namespace camtest {
namespace {

constexpr int kSide = 800;
constexpr double kMiddle = kSide / 2.0;

/* What a sequence did to the view: degrees the eye turned about the world
 * up (counter-clockwise seen from above) and rose, degrees the picture
 * turned counter-clockwise, the factors of the eye's distance and of the
 * field of view (the window's height over near: a dolly keeps it), and the
 * pixels the old center's image moved (y down). */
struct Motion {
    double azimuth = 0.0;
    double elevation = 0.0;
    double twist = 0.0;
    double distance = 1.0;
    double window = 1.0;
    double panX = 0.0;
    double panY = 0.0;
};

const Vec3 kUp = {0.0, 1.0, 0.0};

double degrees(double radians) {
    return radians * 180.0 / kPi;
}

/* The picture's turn: the camera's up against the level up of its line of
 * sight; leaning to its right, the picture turns counter-clockwise. */
double rollOf(const CamView& view) {
    const Vec3 w = unit(toVec(view.eye) - toVec(view.center));
    const Vec3 right = unit(cross(kUp, w));
    const Vec3 level = cross(w, right);
    return degrees(std::atan2(dot(toVec(view.up), right), dot(toVec(view.up), level)));
}

Motion motionBetween(void* canvas, const CamView& before, const CamView& after) {
    Motion m;
    const Vec3 from = toVec(before.eye) - toVec(before.center);
    const Vec3 to = toVec(after.eye) - toVec(after.center);
    const Vec3 fromFlat = {from[0], 0.0, from[2]};
    const Vec3 toFlat = {to[0], 0.0, to[2]};
    m.azimuth = degrees(std::atan2(dot(cross(fromFlat, toFlat), kUp), dot(fromFlat, toFlat)));
    m.elevation = elevationOf(after, kUp) - elevationOf(before, kUp);
    m.twist = rollOf(after) - rollOf(before);
    m.distance = distanceOf(after) / distanceOf(before);
    m.window = ((after.winTop - after.winBottom) / after.zNear) /
               ((before.winTop - before.winBottom) / before.zNear);
    double x = 0.0;
    double y = 0.0;
    camProject(canvas, before.center, &x, &y, nullptr);
    m.panX = x - kMiddle;
    m.panY = y - kMiddle;
    return m;
}

/* One recorded sequence. */
enum Kind { DRAG, WHEEL, KEY, FINGER, PINCH, TWO_FINGER_PAN };

struct Input {
    Kind kind;
    int code; /* button, key */
    int mods;
    double x0, y0, x1, y1; /* drags: from, to; the wheel: its notches in x0 */
};

Input drag(int button, int mods, double dx, double dy) {
    return {DRAG, button, mods, kMiddle, kMiddle, kMiddle + dx, kMiddle + dy};
}

Input dragFrom(int button, int mods, double x0, double y0, double x1, double y1) {
    return {DRAG, button, mods, x0, y0, x1, y1};
}

Input wheel(double notches, int mods) {
    return {WHEEL, 0, mods, notches, 0.0, 0.0, 0.0};
}

Input key(int code) {
    return {KEY, code, 0, 0.0, 0.0, 0.0, 0.0};
}

Input finger(double dx, double dy) {
    return {FINGER, 0, 0, kMiddle, kMiddle, kMiddle + dx, kMiddle + dy};
}

void play(void* c, const Input& in) {
    switch (in.kind) {
        case DRAG:
            camPointerDown(c, in.code, static_cast<int>(in.x0), static_cast<int>(in.y0), in.mods);
            camPointerMove(c, static_cast<int>(in.x1), static_cast<int>(in.y1), in.mods);
            camPointerUp(c, in.code, static_cast<int>(in.x1), static_cast<int>(in.y1), in.mods);
            break;
        case WHEEL:
            camWheel(c, kMiddle, kMiddle, in.x0, in.mods);
            break;
        case KEY:
            camKey(c, in.code);
            break;
        case FINGER:
            camTouchDown(c, 1, in.x0, in.y0);
            camTouchMove(c, 1, in.x1, in.y1);
            camTouchUp(c, 1, in.x1, in.y1);
            break;
        case PINCH: /* 100 pixels apart about the middle, spread to 200 */
            camTouchDown(c, 1, kMiddle - 50.0, kMiddle);
            camTouchDown(c, 2, kMiddle + 50.0, kMiddle);
            camTouchMove(c, 1, kMiddle - 100.0, kMiddle);
            camTouchMove(c, 2, kMiddle + 100.0, kMiddle);
            camTouchUp(c, 1, kMiddle - 100.0, kMiddle);
            camTouchUp(c, 2, kMiddle + 100.0, kMiddle);
            break;
        case TWO_FINGER_PAN: /* both 40 pixels to the right, one after the other */
            camTouchDown(c, 1, kMiddle - 50.0, kMiddle);
            camTouchDown(c, 2, kMiddle + 50.0, kMiddle);
            camTouchMove(c, 1, kMiddle - 10.0, kMiddle);
            camTouchMove(c, 2, kMiddle + 90.0, kMiddle);
            camTouchUp(c, 1, kMiddle - 10.0, kMiddle);
            camTouchUp(c, 2, kMiddle + 90.0, kMiddle);
            break;
    }
}

Motion orbit(double azimuth, double elevation) {
    Motion m;
    m.azimuth = azimuth;
    m.elevation = elevation;
    return m;
}

Motion pan(double x, double y) {
    Motion m;
    m.panX = x;
    m.panY = y;
    return m;
}

Motion dolly(double factor) {
    Motion m;
    m.distance = factor;
    return m;
}

Motion zoom(double factor) {
    Motion m;
    m.window = factor;
    return m;
}

Motion twist(double degrees) {
    Motion m;
    m.twist = degrees;
    return m;
}

const Motion kNothing{};

/* The peers' documented defaults, in their own terms. */
/* three.js OrbitControls: rotateSpeed 1 turns 2 pi a canvas height;
 * zoomSpeed 1 scales by 0.95 per wheel notch (deltaY 100) and per 100
 * pixels of a dolly drag; keyPanSpeed 7 pixels; panSpeed 1 follows the
 * pointer. */
constexpr double kThreeTurnPerPixel = 360.0 / kSide;
constexpr double kThreeZoomScale = 0.95;
constexpr double kThreeKeyPan = 7.0;
/* Blender: Orbit Sensitivity 0.4 degree a pixel. */
constexpr double kBlenderTurnPerPixel = 0.4;
/* VTK vtkInteractorStyleTrackballCamera: MotionFactor 10, 20 / size
 * degrees a pixel times it; the dolly drag 1.1 ^ (10 dy / (size / 2)); a
 * notch 1.1 ^ (10 x 0.2 x MouseWheelMotionFactor 1). */
constexpr double kVtkTurnPerPixel = 20.0 / kSide * 10.0;
const double kVtkDollyUp80 = std::pow(1.1, 10.0 * 80.0 / (kSide / 2.0));
const double kVtkNotch = std::pow(1.1, 10.0 * 0.2);
/* This library's own amounts where a peer documents none: a drag of the
 * canvas height doubles, a notch is 1.2. */
constexpr double kNotch = 1.2;

struct Case {
    const char* name;
    CamBindingPreset preset;
    Input input;
    Motion expected;
    double panTolerance; /* pixels */
};

constexpr double kExact = 1e-6;

const Case kCases[] = {
    /* three.js OrbitControls */
    {"orbit: left drag right orbits, the scene following", CAM_BINDINGS_ORBIT,
     drag(CAM_BUTTON_LEFT, 0, 80, 0), orbit(-80 * kThreeTurnPerPixel, 0), kExact},
    {"orbit: left drag down raises the eye", CAM_BINDINGS_ORBIT, drag(CAM_BUTTON_LEFT, 0, 0, 48),
     orbit(0, 48 * kThreeTurnPerPixel), kExact},
    {"orbit: middle drag down dollies out", CAM_BINDINGS_ORBIT, drag(CAM_BUTTON_MIDDLE, 0, 0, 100),
     dolly(1.0 / kThreeZoomScale), kExact},
    {"orbit: right drag pans with the pointer", CAM_BINDINGS_ORBIT,
     drag(CAM_BUTTON_RIGHT, 0, 30, -20), pan(30, -20), kExact},
    {"orbit: Shift+left pans", CAM_BINDINGS_ORBIT, drag(CAM_BUTTON_LEFT, CAM_MOD_SHIFT, 30, -20),
     pan(30, -20), kExact},
    {"orbit: Ctrl+left pans", CAM_BINDINGS_ORBIT, drag(CAM_BUTTON_LEFT, CAM_MOD_CTRL, 30, -20),
     pan(30, -20), kExact},
    {"orbit: wheel away dollies in", CAM_BINDINGS_ORBIT, wheel(1, 0), dolly(kThreeZoomScale),
     kExact},
    {"orbit: wheel toward dollies out", CAM_BINDINGS_ORBIT, wheel(-1, 0),
     dolly(1.0 / kThreeZoomScale), kExact},
    {"orbit: Up pans the scene down", CAM_BINDINGS_ORBIT, key(CAM_K_UP), pan(0, kThreeKeyPan),
     kExact},
    {"orbit: Down pans it up", CAM_BINDINGS_ORBIT, key(CAM_K_DOWN), pan(0, -kThreeKeyPan), kExact},
    {"orbit: Left pans it right", CAM_BINDINGS_ORBIT, key(CAM_K_LEFT), pan(kThreeKeyPan, 0),
     kExact},
    {"orbit: Right pans it left", CAM_BINDINGS_ORBIT, key(CAM_K_RIGHT), pan(-kThreeKeyPan, 0),
     kExact},
    {"orbit: one finger orbits", CAM_BINDINGS_ORBIT, finger(80, 0),
     orbit(-80 * kThreeTurnPerPixel, 0), kExact},
    /* The dolly about the target moves the old center's image a little. */
    {"orbit: two fingers spread dolly in by their ratio",
     CAM_BINDINGS_ORBIT,
     {PINCH, 0, 0, 0, 0, 0, 0},
     dolly(0.5),
     20.0},
    {"orbit: two fingers moved pan",
     CAM_BINDINGS_ORBIT,
     {TWO_FINGER_PAN, 0, 0, 0, 0, 0, 0},
     pan(40, 0),
     15.0},
    /* Blender */
    {"blender: middle drag orbits", CAM_BINDINGS_BLENDER, drag(CAM_BUTTON_MIDDLE, 0, 80, 0),
     orbit(-80 * kBlenderTurnPerPixel, 0), kExact},
    {"blender: Shift+middle pans", CAM_BINDINGS_BLENDER,
     drag(CAM_BUTTON_MIDDLE, CAM_MOD_SHIFT, 30, -20), pan(30, -20), kExact},
    {"blender: Ctrl+middle drag down dollies out", CAM_BINDINGS_BLENDER,
     drag(CAM_BUTTON_MIDDLE, CAM_MOD_CTRL, 0, 80), dolly(std::exp2(80.0 / kSide)), kExact},
    {"blender: wheel dollies", CAM_BINDINGS_BLENDER, wheel(1, 0), dolly(1.0 / kNotch), kExact},
    {"blender: Ctrl+wheel pans across", CAM_BINDINGS_BLENDER, wheel(1, CAM_MOD_CTRL), pan(20, 0),
     kExact},
    {"blender: Shift+wheel pans up and down", CAM_BINDINGS_BLENDER, wheel(1, CAM_MOD_SHIFT),
     pan(0, 20), kExact},
    {"blender: the left button is free", CAM_BINDINGS_BLENDER, drag(CAM_BUTTON_LEFT, 0, 80, 0),
     kNothing, kExact},
    /* Maya */
    {"maya: Alt+left tumbles", CAM_BINDINGS_MAYA, drag(CAM_BUTTON_LEFT, CAM_MOD_ALT, 80, 0),
     orbit(-80 * 180.0 / kSide, 0), kExact},
    {"maya: Alt+middle tracks", CAM_BINDINGS_MAYA, drag(CAM_BUTTON_MIDDLE, CAM_MOD_ALT, 30, -20),
     pan(30, -20), kExact},
    {"maya: Alt+right drag right dollies in", CAM_BINDINGS_MAYA,
     drag(CAM_BUTTON_RIGHT, CAM_MOD_ALT, 80, 0), dolly(std::exp2(-80.0 / kSide)), kExact},
    {"maya: wheel dollies", CAM_BINDINGS_MAYA, wheel(1, 0), dolly(1.0 / kNotch), kExact},
    {"maya: left without Alt does nothing", CAM_BINDINGS_MAYA, drag(CAM_BUTTON_LEFT, 0, 80, 0),
     kNothing, kExact},
    /* CAD */
    {"cad: middle drag orbits", CAM_BINDINGS_CAD, drag(CAM_BUTTON_MIDDLE, 0, 80, 0),
     orbit(-80 * 180.0 / kSide, 0), kExact},
    {"cad: Ctrl+middle pans", CAM_BINDINGS_CAD, drag(CAM_BUTTON_MIDDLE, CAM_MOD_CTRL, 30, -20),
     pan(30, -20), kExact},
    {"cad: Shift+middle drag down zooms out", CAM_BINDINGS_CAD,
     drag(CAM_BUTTON_MIDDLE, CAM_MOD_SHIFT, 0, 80), zoom(std::exp2(80.0 / kSide)), kExact},
    /* About the centre of the pixel the wheel is in, half a pixel off the
     * middle: the zoom takes the middle 1.2 times as far from it. */
    {"cad: wheel zooms in", CAM_BINDINGS_CAD, wheel(1, 0), zoom(1.0 / kNotch),
     0.5 * (kNotch - 1.0) + kExact},
    /* VTK */
    {"vtk: left drag right rotates", CAM_BINDINGS_VTK, drag(CAM_BUTTON_LEFT, 0, 80, 0),
     orbit(-80 * kVtkTurnPerPixel, 0), kExact},
    {"vtk: left drag down elevates", CAM_BINDINGS_VTK, drag(CAM_BUTTON_LEFT, 0, 0, 80),
     orbit(0, 80 * kVtkTurnPerPixel), kExact},
    {"vtk: middle pans", CAM_BINDINGS_VTK, drag(CAM_BUTTON_MIDDLE, 0, 30, -20), pan(30, -20),
     kExact},
    {"vtk: right drag up dollies in", CAM_BINDINGS_VTK, drag(CAM_BUTTON_RIGHT, 0, 0, -80),
     dolly(1.0 / kVtkDollyUp80), kExact},
    {"vtk: Shift+left pans", CAM_BINDINGS_VTK, drag(CAM_BUTTON_LEFT, CAM_MOD_SHIFT, 30, -20),
     pan(30, -20), kExact},
    {"vtk: Shift+Ctrl+left drag up dollies in as the right button does", CAM_BINDINGS_VTK,
     drag(CAM_BUTTON_LEFT, CAM_MOD_SHIFT | CAM_MOD_CTRL, 0, -80), dolly(1.0 / kVtkDollyUp80),
     kExact},
    /* A quarter turn clockwise about the middle: the centres of pixels
     * (599, 399) and (400, 599) lie (199.5, -0.5) and (0.5, 199.5) from it. */
    {"vtk: Ctrl+left spins with the pointer", CAM_BINDINGS_VTK,
     dragFrom(CAM_BUTTON_LEFT, CAM_MOD_CTRL, 599, 399, 400, 599), twist(-90), kExact},
    {"vtk: wheel dollies in", CAM_BINDINGS_VTK, wheel(1, 0), dolly(1.0 / kVtkNotch), kExact},
};

class PresetsTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        camSetBox(canvas(), -1.0, 3.0, 0.5, 2.0, -2.0, 0.0);
        camSetViewport(canvas(), kSide, kSide);
        camReset(canvas());
    }

    /* Plays the input and expects its motion: angles within `degrees`,
     * factors within a thousandth of that, the pan within `pixels`. */
    void expectMotion(const Input& input, const Motion& e, double degrees, double pixels) {
        const CamView before = viewOf(canvas());
        play(canvas(), input);
        const Motion m = motionBetween(canvas(), before, viewOf(canvas()));
        EXPECT_NEAR(m.azimuth, e.azimuth, degrees);
        EXPECT_NEAR(m.elevation, e.elevation, degrees);
        EXPECT_NEAR(m.twist, e.twist, degrees);
        EXPECT_NEAR(m.distance, e.distance, 1e-3 * degrees);
        EXPECT_NEAR(m.window, e.window, 1e-3 * degrees);
        EXPECT_NEAR(m.panX, e.panX, pixels);
        EXPECT_NEAR(m.panY, e.panY, pixels);
    }
};

TEST_F(PresetsTest, EachInputMovesAsThePeerDocuments) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        camReset(canvas());
        ASSERT_EQ(camUseBindings(canvas(), c.preset), 1);
        expectMotion(c.input, c.expected, 1e-6, c.panTolerance);
    }
}

/* A program's own table: a notch or a key press moves by the binding's
 * speed in the action's unit (degrees, pixels, notches of 1.2), along the
 * binding's axis and nothing else; a negative speed turns it round. */
TEST_F(PresetsTest, OwnNotchesAndKeysMoveByTheirSpeedAlongTheirAxis) {
    const struct {
        const char* name;
        CamBinding binding;
        Input input;
        Motion expected;
    } cases[] = {
        {"key orbit across turns the azimuth alone",
         {CAM_INPUT_KEY, CAM_K_UP, 0, CAM_ACTION_ORBIT, CAM_AXIS_HORIZONTAL, 5.0},
         key(CAM_K_UP),
         orbit(5.0, 0.0)},
        {"key orbit up raises the eye alone",
         {CAM_INPUT_KEY, CAM_K_UP, 0, CAM_ACTION_ORBIT, CAM_AXIS_VERTICAL, 5.0},
         key(CAM_K_UP),
         orbit(0.0, 5.0)},
        {"wheel orbit across, speed turned round",
         {CAM_INPUT_WHEEL, 0, 0, CAM_ACTION_ORBIT, CAM_AXIS_HORIZONTAL, -2.0},
         wheel(3, 0),
         orbit(-6.0, 0.0)},
        {"wheel orbit down lowers the eye",
         {CAM_INPUT_WHEEL, 0, 0, CAM_ACTION_ORBIT, CAM_AXIS_VERTICAL, 1.5},
         wheel(-2, 0),
         orbit(0.0, -3.0)},
        {"Shift+key pan across",
         {CAM_INPUT_KEY, CAM_K_RIGHT, CAM_MOD_SHIFT, CAM_ACTION_PAN, CAM_AXIS_HORIZONTAL, 12.0},
         key(CAM_K_sRIGHT),
         pan(12.0, 0.0)},
        {"key pan down",
         {CAM_INPUT_KEY, CAM_K_DOWN, 0, CAM_ACTION_PAN, CAM_AXIS_VERTICAL, 9.0},
         key(CAM_K_DOWN),
         pan(0.0, 9.0)},
        {"key twist",
         {CAM_INPUT_KEY, CAM_K_LEFT, 0, CAM_ACTION_TWIST, CAM_AXIS_VERTICAL, 3.0},
         key(CAM_K_LEFT),
         twist(3.0)},
        {"key dolly by two notches",
         {CAM_INPUT_KEY, CAM_K_UP, 0, CAM_ACTION_DOLLY, CAM_AXIS_VERTICAL, 2.0},
         key(CAM_K_UP),
         dolly(1.0 / (kNotch * kNotch))},
        {"key zoom out",
         {CAM_INPUT_KEY, CAM_K_DOWN, 0, CAM_ACTION_ZOOM, CAM_AXIS_VERTICAL, -1.0},
         key(CAM_K_DOWN),
         zoom(kNotch)},
        {"two fingers moved together orbit as a drag of their midpoint",
         {CAM_INPUT_TWO_FINGERS, 0, 0, CAM_ACTION_ORBIT, CAM_AXIS_VERTICAL, 1.0},
         {TWO_FINGER_PAN, 0, 0, 0, 0, 0, 0},
         orbit(-40 * 180.0 / kSide, 0.0)},
        {"key dolly toward the canvas's centre, where the center is seen",
         {CAM_INPUT_KEY, CAM_K_UP, 0, CAM_ACTION_DOLLY_AT, CAM_AXIS_VERTICAL, 1.0},
         key(CAM_K_UP),
         dolly(1.0 / kNotch)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camReset(canvas());
        ASSERT_EQ(camSetBindings(canvas(), &c.binding, 1), 1);
        expectMotion(c.input, c.expected, 1e-9, 1e-9);
    }
}

/* A drag bound to a dolly or zoom at the press keeps the point under the
 * press where it is, however far the pointer goes. */
TEST_F(PresetsTest, DragsAtThePressKeepThePointUnderIt) {
    for (const int action : {CAM_ACTION_DOLLY_AT, CAM_ACTION_ZOOM_AT}) {
        SCOPED_TRACE(action);
        camReset(canvas());
        const CamBinding binding = {CAM_INPUT_BUTTON, CAM_BUTTON_LEFT,   0,
                                    action,           CAM_AXIS_VERTICAL, 1.0};
        ASSERT_EQ(camSetBindings(canvas(), &binding, 1), 1);
        const CamView before = viewOf(canvas());
        const Vec3 under = pointUnder(before, kSide, kSide, 610.5, 250.5);
        play(canvas(), dragFrom(CAM_BUTTON_LEFT, 0, 610, 250, 500, 330));
        ASSERT_GT(viewDifference(viewOf(canvas()), before), 1e-3);
        double x = 0.0;
        double y = 0.0;
        const double point[3] = {under[0], under[1], under[2]};
        camProject(canvas(), point, &x, &y, nullptr);
        EXPECT_NEAR(x, 610.5, 1e-9 * kSide);
        EXPECT_NEAR(y, 250.5, 1e-9 * kSide);
    }
}

TEST_F(PresetsTest, WheelDollyKeepsThePointUnderThePointer) {
    camUseBindings(canvas(), CAM_BINDINGS_ORBIT);
    const CamView before = viewOf(canvas());
    const Vec3 under = pointUnder(before, kSide, kSide, 610.0, 250.0);
    camWheel(canvas(), 610.0, 250.0, 3.0, 0);
    double x = 0.0;
    double y = 0.0;
    const double point[3] = {under[0], under[1], under[2]};
    camProject(canvas(), point, &x, &y, nullptr);
    EXPECT_NEAR(x, 610.0, 1e-9 * kSide);
    EXPECT_NEAR(y, 250.0, 1e-9 * kSide);
    EXPECT_NEAR(distanceOf(viewOf(canvas())) / distanceOf(before), std::pow(0.95, 3.0), 1e-9);
}

TEST_F(PresetsTest, TurntableOrbitsKeepTheHorizonLevel) {
    camSetOrbitStyle(canvas(), CAM_ORBIT_TURNTABLE);
    for (const CamBindingPreset preset : {CAM_BINDINGS_ORBIT, CAM_BINDINGS_BLENDER,
                                          CAM_BINDINGS_MAYA, CAM_BINDINGS_CAD, CAM_BINDINGS_VTK}) {
        camReset(canvas());
        camUseBindings(canvas(), preset);
        CamBinding table[CAM_BINDINGS_CAPACITY];
        const int count = camGetBindings(canvas(), table, CAM_BINDINGS_CAPACITY);
        const CamBinding* orbit = nullptr;
        for (int i = 0; i < count && orbit == nullptr; ++i) {
            if (table[i].input == CAM_INPUT_BUTTON && table[i].action == CAM_ACTION_ORBIT) {
                orbit = &table[i];
            }
        }
        ASSERT_NE(orbit, nullptr);
        camPointerDown(canvas(), orbit->code, 400, 400, orbit->mods);
        for (int step = 1; step <= 40; ++step) {
            camPointerMove(canvas(), 400 + 13 * step, 400 + 29 * step, orbit->mods);
        }
        camPointerUp(canvas(), orbit->code, 920, 1560, orbit->mods);
        const CamView after = viewOf(canvas());
        EXPECT_NEAR(rollOf(after), 0.0, 1e-9) << preset;
        EXPECT_LE(elevationOf(after, kUp), 89.9 + 1e-9) << preset;
        EXPECT_GT(elevationOf(after, kUp), 80.0) << preset;
    }
}

TEST_F(PresetsTest, ADragKeepsTheBindingItsPressChose) {
    camUseBindings(canvas(), CAM_BINDINGS_VTK);
    const CamView before = viewOf(canvas());
    camPointerDown(canvas(), CAM_BUTTON_LEFT, 400, 400, 0);
    camUseBindings(canvas(), CAM_BINDINGS_MAYA);
    camPointerMove(canvas(), 480, 400, 0);
    camPointerUp(canvas(), CAM_BUTTON_LEFT, 480, 400, 0);
    EXPECT_NEAR(motionBetween(canvas(), before, viewOf(canvas())).azimuth, -80 * kVtkTurnPerPixel,
                1e-6);
}

/* With damping on, a preset's orbit, pan and twist drags go on after the
 * release and come to rest; its dolly drag stops at once, as the classic
 * one does. */
TEST_F(PresetsTest, DragsCoastAsTheClassicOnesDo) {
    const struct {
        const char* name;
        CamBindingPreset preset;
        int button;
        int mods;
        bool twist; /* the pointer sweeps about the middle */
        bool coasts;
        bool panOnly; /* and the coast moves the picture without turning it */
    } cases[] = {
        {"orbit", CAM_BINDINGS_VTK, CAM_BUTTON_LEFT, 0, false, true, false},
        {"pan", CAM_BINDINGS_VTK, CAM_BUTTON_MIDDLE, 0, false, true, true},
        {"twist", CAM_BINDINGS_VTK, CAM_BUTTON_LEFT, CAM_MOD_CTRL, true, true, false},
        {"dolly", CAM_BINDINGS_VTK, CAM_BUTTON_RIGHT, 0, false, false, false},
    };
    for (const int style : {CAM_ORBIT_TRACKBALL, CAM_ORBIT_TURNTABLE}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            camReset(canvas());
            camSetOrbitStyle(canvas(), style);
            camUseBindings(canvas(), c.preset);
            camSetDamping(canvas(), 0.1);
            const auto at = [&c](int i, int* x, int* y) {
                const double turn = 0.05 * i;
                *x = c.twist ? static_cast<int>(400 + 200 * std::cos(turn)) : 400 + 8 * i;
                *y = c.twist ? static_cast<int>(400 - 200 * std::sin(turn)) : 400 + 3 * i;
            };
            int x = 0;
            int y = 0;
            at(0, &x, &y);
            camPointerDown(canvas(), c.button, x, y, c.mods);
            for (int i = 1; i <= 6; ++i) {
                at(i, &x, &y);
                camPointerMove(canvas(), x, y, c.mods);
                camUpdate(canvas(), 1.0 / 60);
            }
            camPointerUp(canvas(), c.button, x, y, c.mods);
            const CamView released = viewOf(canvas());
            camUpdate(canvas(), 1.0 / 60);
            camUpdate(canvas(), 1.0 / 60);
            const bool twists = !c.twist || style == CAM_ORBIT_TRACKBALL;
            EXPECT_EQ(viewDifference(viewOf(canvas()), released) > 0.0, c.coasts && twists)
                << style;
            int frames = 0;
            while (camUpdate(canvas(), 1.0 / 60) && frames < 600) {
                ++frames;
            }
            EXPECT_LT(frames, 600) << "the coast came to rest";
            if (c.panOnly) {
                const Motion m = motionBetween(canvas(), released, viewOf(canvas()));
                EXPECT_NEAR(m.twist, 0.0, 1e-9) << "the pan's coast turned the picture";
                EXPECT_NEAR(m.azimuth, 0.0, 1e-9);
                EXPECT_NEAR(m.distance, 1.0, 1e-12);
            }
            camSetDamping(canvas(), 0.0);
        }
    }
}

TEST_F(PresetsTest, KeysNoBindingNamesKeepTheirCommands) {
    camUseBindings(canvas(), CAM_BINDINGS_ORBIT);
    const CamView framed = viewOf(canvas());
    camKey(canvas(), CAM_K_UP);
    camKey(canvas(), CAM_K_D); /* Shift+D: reset */
    EXPECT_EQ(viewDifference(viewOf(canvas()), framed), 0.0);
    /* Shift+Up is not bound here: the classic scene rotation step. */
    camKey(canvas(), CAM_K_sLEFT);
    EXPECT_NEAR(motionBetween(canvas(), framed, viewOf(canvas())).twist, 1.0, 1e-9);
}

}  // namespace
}  // namespace camtest
