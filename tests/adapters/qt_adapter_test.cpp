// SPDX-License-Identifier: MIT
/*
 * qt_adapter_test.cpp: the Qt adapter on a real widget of a virtual X
 * server (QT_QPA_PLATFORM=xcb), run at QT_SCALE_FACTOR 1 and 2. Mouse,
 * wheel, key, touch and resize events go to the widget as Qt delivers them;
 * the record the adapter drives must then hold exactly the view a
 * reference record holds after the library calls those events stand for,
 * at the device pixels the scale gives.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "camera/camera.h"
#include "camera/camera_qt.h"
#include "view_text.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;

/* Counts the frames Qt is asked to draw on a window. */
class UpdateRequests : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        count += event->type() == QEvent::UpdateRequest;
        return QObject::eventFilter(watched, event);
    }
};

/* A QWindow (a program that draws with QRhi or Vulkan has no widget) with
 * a canvas of its own and the adapter driving it, and the frames Qt is
 * asked to draw on it. */
struct DrivenWindow {
    QWindow window;
    UpdateRequests updates;
    char canvas = 0;
    CamQtAdapter* adapter = nullptr;
    ~DrivenWindow() {
        delete adapter;
        window.removeEventFilter(&updates);
        camDestroy(&canvas);
    }
};

class QtAdapter : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "qt_adapter_test";
        static char* argv[] = {name, nullptr};
        /* X11, the virtual server's; QT_SCALE_FACTOR comes from the test's
         * environment. */
        qputenv("QT_QPA_PLATFORM", "xcb");
        static QApplication application(argc, argv);
    }

    void SetUp() override {
        widget_ = std::make_unique<QWidget>();
        widget_->resize(kWidth, kHeight);
        widget_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget_.get())) << "no window on the display";
        ratio_ = widget_->devicePixelRatioF();
        const char* scale = std::getenv("QT_SCALE_FACTOR");
        ASSERT_EQ(ratio_, scale != nullptr ? std::atof(scale) : 1.0) << "Qt did not take the scale";
        ASSERT_EQ(camCreate(canvas()), 1);
        frameLikeReference(canvas());
        adapter_ = new CamQtAdapter(widget_.get(), canvas());
        reference_ = std::make_unique<ReferenceCanvas>(pixels(kWidth), pixels(kHeight));
        ASSERT_EQ(viewText(canvas()), reference_->view());
    }
    void TearDown() override {
        widget_.reset();
        camDestroy(canvas());
    }

    void* canvas() {
        return &canvas_;
    }
    /* A logical length or coordinate in device pixels, and the pixel a
     * logical coordinate lies in. */
    int pixels(int logical) const {
        return int(std::lround(logical * ratio_));
    }
    int pixel(double logical) const {
        return int(std::floor(logical * ratio_));
    }
    bool send(QEvent& event) {
        return QApplication::sendEvent(widget_.get(), &event) && event.isAccepted();
    }
    bool mouse(QEvent::Type type, QPointF at, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, at, widget_->mapToGlobal(at), button, held, modifiers);
        return send(event);
    }
    bool wheel(QPointF at, QPoint pixelDelta, QPoint angleDelta,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWheelEvent event(at, widget_->mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        return send(event);
    }
    /* Shows the window at the widget's size, its canvas framed as the
     * reference's. */
    static void drive(DrivenWindow* w) {
        w->window.resize(kWidth, kHeight);
        w->window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w->window));
        w->window.installEventFilter(&w->updates);
        ASSERT_EQ(camCreate(&w->canvas), 1);
        frameLikeReference(&w->canvas);
        w->adapter = new CamQtAdapter(&w->window, &w->canvas);
    }
    bool key(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text = QString()) {
        QKeyEvent event(QEvent::KeyPress, qtKey, modifiers, text);
        return send(event);
    }

    std::unique_ptr<QWidget> widget_;
    CamQtAdapter* adapter_ = nullptr; /* the widget's child */
    char canvas_ = 0;
    double ratio_ = 1.0;
    std::unique_ptr<ReferenceCanvas> reference_;
};

TEST_F(QtAdapter, DragsWithEachButtonAndModifierAreThePointerCallsOfTheirPixels) {
    struct Drag {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        int cameraButton, mods;
    };
    const Drag drags[] = {
        {Qt::LeftButton, Qt::NoModifier, CAM_BUTTON_LEFT, 0},
        {Qt::RightButton, Qt::NoModifier, CAM_BUTTON_RIGHT, 0},
        {Qt::LeftButton, Qt::ShiftModifier, CAM_BUTTON_LEFT, CAM_MOD_SHIFT},
        {Qt::RightButton, Qt::ControlModifier, CAM_BUTTON_RIGHT, CAM_MOD_CTRL},
        {Qt::MiddleButton, Qt::NoModifier, CAM_BUTTON_MIDDLE, 0},
        {Qt::LeftButton, Qt::AltModifier, CAM_BUTTON_LEFT, CAM_MOD_ALT},
    };
    /* Maya's hands, where Alt+left orbits and a plain left does nothing. */
    ASSERT_EQ(camUseBindings(canvas(), CAM_BINDINGS_MAYA), 1);
    ASSERT_EQ(camUseBindings(reference_.get(), CAM_BINDINGS_MAYA), 1);
    const QPointF path[] = {{100.25, 80.5}, {130.75, 95.0}, {170.0, 120.25}, {210.5, 150.75}};
    for (const Drag& drag : drags) {
        SCOPED_TRACE(drag.cameraButton * 10 + drag.mods);
        EXPECT_TRUE(mouse(QEvent::MouseButtonPress, path[0], drag.button, drag.modifiers));
        camPointerDown(reference_.get(), drag.cameraButton, pixel(path[0].x()), pixel(path[0].y()),
                       drag.mods);
        for (const QPointF& point : path) {
            EXPECT_TRUE(mouse(QEvent::MouseMove, point, drag.button, drag.modifiers));
            camPointerMove(reference_.get(), pixel(point.x()), pixel(point.y()), drag.mods);
        }
        EXPECT_TRUE(mouse(QEvent::MouseButtonRelease, path[3], drag.button, drag.modifiers));
        camPointerUp(reference_.get(), drag.cameraButton, pixel(path[3].x()), pixel(path[3].y()),
                     drag.mods);
        EXPECT_EQ(viewText(canvas()), reference_->view());
    }
    EXPECT_NE(reference_->view(), ReferenceCanvas(pixels(kWidth), pixels(kHeight)).view());

    /* A release whose press the camera did not take is the program's. */
    EXPECT_FALSE(mouse(QEvent::MouseButtonRelease, path[0], Qt::LeftButton));
    EXPECT_EQ(viewText(canvas()), reference_->view());
    /* The mouse's other buttons are the program's, with Alt as without. */
    for (const Qt::MouseButton other : {Qt::BackButton, Qt::ForwardButton}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(mouse(QEvent::MouseButtonPress, path[0], other, Qt::AltModifier));
        EXPECT_FALSE(mouse(QEvent::MouseMove, path[3], other, Qt::AltModifier));
        EXPECT_FALSE(mouse(QEvent::MouseButtonRelease, path[3], other, Qt::AltModifier));
        EXPECT_EQ(viewText(canvas()), reference_->view());
    }
}

TEST_F(QtAdapter, WheelAngleAndPixelDeltasAreNotchesAtThePointer) {
    const QPointF at(250.5, 60.25);
    EXPECT_TRUE(wheel(at, QPoint(), QPoint(0, 120)));
    camWheel(reference_.get(), pixel(at.x()), pixel(at.y()), 1.0, 0);
    EXPECT_EQ(viewText(canvas()), reference_->view()) << "one notch";
    EXPECT_TRUE(wheel(at, QPoint(), QPoint(0, -60)));
    EXPECT_TRUE(wheel(at, QPoint(), QPoint(0, -60)));
    camWheel(reference_.get(), pixel(at.x()), pixel(at.y()), -0.5, 0);
    camWheel(reference_.get(), pixel(at.x()), pixel(at.y()), -0.5, 0);
    EXPECT_EQ(viewText(canvas()), reference_->view()) << "two halves";
    /* A trackpad: its pixels count, not the angle Qt derives from them. */
    EXPECT_TRUE(wheel(QPointF(40, 200), QPoint(0, 250), QPoint(0, 30)));
    camWheel(reference_.get(), pixel(40), pixel(200), 2.5, 0);
    EXPECT_EQ(viewText(canvas()), reference_->view()) << "a pixel delta";
    /* Blender's Ctrl+wheel pans: the modifiers go with the notch. */
    ASSERT_EQ(camUseBindings(canvas(), CAM_BINDINGS_BLENDER), 1);
    ASSERT_EQ(camUseBindings(reference_.get(), CAM_BINDINGS_BLENDER), 1);
    EXPECT_TRUE(wheel(at, QPoint(), QPoint(0, 120), Qt::ControlModifier));
    camWheel(reference_.get(), pixel(at.x()), pixel(at.y()), 1.0, CAM_MOD_CTRL);
    EXPECT_EQ(viewText(canvas()), reference_->view()) << "Ctrl and a notch";
}

TEST_F(QtAdapter, KeysReachCamKeyByTheirQtKeyAndPlusMinusByTheirText) {
    struct Key {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        int code;
    };
    const Key keys[] = {
        {Qt::Key_Left, Qt::NoModifier, "", CAM_K_LEFT},
        {Qt::Key_Up, Qt::ShiftModifier, "", CAM_K_sUP},
        {Qt::Key_Down, Qt::ControlModifier, "", CAM_K_cDOWN},
        {Qt::Key_O, Qt::ControlModifier, "\x0f", CAM_K_cO},
        {Qt::Key_Plus, Qt::ShiftModifier, "+", CAM_K_plus},
        {Qt::Key_T, Qt::ShiftModifier, "T", CAM_K_T},
        {Qt::Key_W, Qt::NoModifier, "w", CAM_K_w},
        {Qt::Key_Minus, Qt::KeypadModifier, "-", CAM_K_minus},
        {Qt::Key_Right, Qt::ShiftModifier | Qt::KeypadModifier, "", CAM_K_sRIGHT},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.code);
        EXPECT_TRUE(key(k.qtKey, k.modifiers, QString::fromLatin1(k.text)));
        camKey(reference_.get(), k.code);
        EXPECT_EQ(viewText(canvas()), reference_->view());
    }
    /* Keys without a code are the widget's, and change nothing. */
    EXPECT_FALSE(key(Qt::Key_X, Qt::ControlModifier, "\x18"));
    EXPECT_FALSE(key(Qt::Key_D, Qt::ShiftModifier | Qt::ControlModifier));
    EXPECT_EQ(viewText(canvas()), reference_->view());
    EXPECT_EQ(CamQtAdapter::keyCode(Qt::Key_D, Qt::ShiftModifier | Qt::AltModifier), CAM_K_D);
    EXPECT_EQ(CamQtAdapter::keyCode(Qt::Key_Left, Qt::ControlModifier), 0);
}

TEST_F(QtAdapter, TouchPointsAreFingersAndTheMouseEventsMadeUpFromThemAreDropped) {
    /* The test owns the device QTest registers; deleting it unregisters it. */
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice* screen = device.get();
    const QPoint a0(100, 120), b0(200, 120), a1(90, 110), b1(230, 140);
    QTest::touchEvent(widget_.get(), screen).press(0, a0).press(1, b0);
    QTest::touchEvent(widget_.get(), screen).move(0, a1).move(1, b1);
    QTest::touchEvent(widget_.get(), screen).release(1, b1).stationary(0);
    QTest::touchEvent(widget_.get(), screen).release(0, a1);
    camTouchDown(reference_.get(), 0, a0.x() * ratio_, a0.y() * ratio_);
    camTouchDown(reference_.get(), 1, b0.x() * ratio_, b0.y() * ratio_);
    camTouchMove(reference_.get(), 0, a1.x() * ratio_, a1.y() * ratio_);
    camTouchMove(reference_.get(), 1, b1.x() * ratio_, b1.y() * ratio_);
    camTouchUp(reference_.get(), 1, b1.x() * ratio_, b1.y() * ratio_);
    camTouchUp(reference_.get(), 0, a1.x() * ratio_, a1.y() * ratio_);
    EXPECT_EQ(viewText(canvas()), reference_->view());
    EXPECT_NE(reference_->view(), ReferenceCanvas(pixels(kWidth), pixels(kHeight)).view());

    /* Both fingers are up: a finger put down again drags on its own. */
    const QPoint c0(150, 100), c1(175, 85);
    QTest::touchEvent(widget_.get(), screen).press(0, c0);
    QTest::touchEvent(widget_.get(), screen).move(0, c1);
    QTest::touchEvent(widget_.get(), screen).release(0, c1);
    camTouchDown(reference_.get(), 0, c0.x() * ratio_, c0.y() * ratio_);
    camTouchMove(reference_.get(), 0, c1.x() * ratio_, c1.y() * ratio_);
    camTouchUp(reference_.get(), 0, c1.x() * ratio_, c1.y() * ratio_);
    EXPECT_EQ(viewText(canvas()), reference_->view());

    /* The press Qt would make up from the same finger is not the camera's. */
    QMouseEvent madeUp(QEvent::MouseButtonPress, QPointF(a0), QPointF(a0),
                       widget_->mapToGlobal(QPointF(a0)), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier, Qt::MouseEventSynthesizedByQt);
    EXPECT_FALSE(send(madeUp));
    EXPECT_FALSE(mouse(QEvent::MouseMove, QPointF(a1), Qt::LeftButton));
    EXPECT_EQ(viewText(canvas()), reference_->view());
}

/* The library takes two fingers: a third stays out, also once one of the
 * two has lifted and the other drags alone. */
TEST_F(QtAdapter, AThirdFingerStaysOutOfTheGesture) {
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice* screen = device.get();
    const QPoint a0(100, 120), b0(200, 120), c0(150, 60), c1(170, 90), b1(230, 140);
    QTest::touchEvent(widget_.get(), screen).press(0, a0).press(1, b0);
    QTest::touchEvent(widget_.get(), screen).stationary(0).stationary(1).press(2, c0);
    QTest::touchEvent(widget_.get(), screen).release(0, a0).stationary(1).stationary(2);
    QTest::touchEvent(widget_.get(), screen).move(2, c1).stationary(1);
    QTest::touchEvent(widget_.get(), screen).move(1, b1).stationary(2);
    QTest::touchEvent(widget_.get(), screen).release(1, b1).release(2, c1);
    camTouchDown(reference_.get(), 0, a0.x() * ratio_, a0.y() * ratio_);
    camTouchDown(reference_.get(), 1, b0.x() * ratio_, b0.y() * ratio_);
    camTouchUp(reference_.get(), 0, a0.x() * ratio_, a0.y() * ratio_);
    camTouchMove(reference_.get(), 1, b1.x() * ratio_, b1.y() * ratio_);
    camTouchUp(reference_.get(), 1, b1.x() * ratio_, b1.y() * ratio_);
    EXPECT_EQ(viewText(canvas()), reference_->view());
    EXPECT_NE(reference_->view(), ReferenceCanvas(pixels(kWidth), pixels(kHeight)).view());
}

TEST_F(QtAdapter, AResizeSetsTheViewportInDevicePixels) {
    widget_->resize(200, 150);
    camSetViewport(reference_.get(), pixels(200), pixels(150));
    EXPECT_EQ(viewText(canvas()), reference_->view());
    EXPECT_TRUE(mouse(QEvent::MouseButtonPress, QPointF(20.5, 130.5), Qt::LeftButton));
    EXPECT_TRUE(mouse(QEvent::MouseMove, QPointF(90.5, 100.5), Qt::LeftButton));
    EXPECT_TRUE(mouse(QEvent::MouseButtonRelease, QPointF(90.5, 100.5), Qt::LeftButton));
    camPointerDown(reference_.get(), CAM_BUTTON_LEFT, pixel(20.5), pixel(130.5), 0);
    camPointerMove(reference_.get(), pixel(90.5), pixel(100.5), 0);
    camPointerUp(reference_.get(), CAM_BUTTON_LEFT, pixel(90.5), pixel(100.5), 0);
    EXPECT_EQ(viewText(canvas()), reference_->view());
}

/* On a QWindow (a program that draws with QRhi or Vulkan has no widget):
 * the same events give the same view, in the window's device pixels, and
 * ask the window for a frame as they do the widget. */
TEST_F(QtAdapter, AWindowIsDrivenAsAWidgetIs) {
    DrivenWindow w;
    ASSERT_NO_FATAL_FAILURE(drive(&w));
    QWindow& window = w.window;
    char& driven = w.canvas;
    ASSERT_EQ(viewText(&driven), reference_->view()) << "the viewport is not the window's pixels";
    const QPointF from(60.5, 70.25), to(140.75, 30.5);
    for (auto [type, at] : {std::pair{QEvent::MouseButtonPress, from},
                            {QEvent::MouseMove, to},
                            {QEvent::MouseButtonRelease, to}}) {
        QMouseEvent event(type, at, window.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        EXPECT_TRUE(QApplication::sendEvent(&window, &event) && event.isAccepted());
    }
    camPointerDown(reference_.get(), CAM_BUTTON_LEFT, pixel(from.x()), pixel(from.y()), 0);
    camPointerMove(reference_.get(), pixel(to.x()), pixel(to.y()), 0);
    camPointerUp(reference_.get(), CAM_BUTTON_LEFT, pixel(to.x()), pixel(to.y()), 0);
    EXPECT_EQ(viewText(&driven), reference_->view());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.updates.count > 0; }, 5000))
        << "the window was not asked for a frame";
}

/* A QWindow is asked for its frames: the first frame carries no time,
 * a frame with motion still to go asks for the next, and so does a finger
 * the camera follows. */
TEST_F(QtAdapter, AWindowIsAskedForAFrameWhileTheCameraMoves) {
    DrivenWindow w;
    ASSERT_NO_FATAL_FAILURE(drive(&w));
    QWindow& window = w.window;
    char& driven = w.canvas;
    CamQtAdapter* adapter = w.adapter;
    UpdateRequests& updates = w.updates;
    ASSERT_EQ(camSetDamping(&driven, 0.05), 1);
    ASSERT_EQ(camDollyBy(&driven, 2.0), 1);
    const std::string before = viewText(&driven);
    EXPECT_EQ(adapter->frame(), 1);
    EXPECT_EQ(viewText(&driven), before) << "the first frame carried time";
    EXPECT_TRUE(QTest::qWaitFor([&] { return updates.count > 0; }, 5000))
        << "a frame with motion to go asked for no next one";
    ASSERT_EQ(camSetDamping(&driven, 0.0), 1);

    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    const int still = updates.count;
    QTest::touchEvent(&window, device.get()).press(0, QPoint(100, 120));
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates.count > still; }, 5000));
    const int pressed = updates.count;
    QTest::touchEvent(&window, device.get()).move(0, QPoint(130, 100));
    EXPECT_TRUE(QTest::qWaitFor([&] { return updates.count > pressed; }, 5000))
        << "a finger's move asked for no frame";
    QTest::touchEvent(&window, device.get()).release(0, QPoint(130, 100));
}

/* The frame call: with damping on, a released drag coasts over the frames,
 * each asking for the next until the camera rests. */
TEST_F(QtAdapter, FrameCarriesADampedDragOnUntilItRests) {
    EXPECT_EQ(adapter_->frame(), 0);
    ASSERT_EQ(camSetDamping(canvas(), 0.05), 1);
    EXPECT_TRUE(mouse(QEvent::MouseButtonPress, QPointF(100, 120), Qt::LeftButton));
    for (int step = 1; step <= 5; ++step) {
        QTest::qWait(10); /* the drag's pace, which the speed is measured from */
        EXPECT_TRUE(mouse(QEvent::MouseMove, QPointF(100 + 12 * step, 120), Qt::LeftButton));
        adapter_->frame();
    }
    EXPECT_TRUE(mouse(QEvent::MouseButtonRelease, QPointF(160, 120), Qt::LeftButton));
    const std::string released = viewText(canvas());
    int frames = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ++frames, adapter_->frame() == 0; }, 5000))
        << "the motion did not come to rest";
    EXPECT_GT(frames, 1);
    EXPECT_NE(viewText(canvas()), released) << "the drag did not coast on after its release";
}

}  // namespace
