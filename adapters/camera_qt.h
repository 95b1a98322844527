// SPDX-License-Identifier: MIT
/*
 * camera_qt.h: a Qt 6 widget or window driving the camera library.
 *
 * A CamQtAdapter is an event filter on one QWidget (a QOpenGLWidget, often)
 * or QWindow, handing its input to the camera record of a canvas:
 *   - mouse buttons (left, middle, right) with Shift, Ctrl and Alt, and the
 *     pointer's motion while one is held: camPointerDown/Move/Up; mouse
 *     events Qt makes up from touches are left alone;
 *   - the wheel: camWheel at the pointer with the modifiers held, in
 *     notches: angleDelta in eighths of a degree (120 a notch, fractions
 *     kept), or a trackpad's pixelDelta where Qt gives one (100 logical
 *     pixels a notch, as browsers count it);
 *   - keys: every key camKey acts on, by Qt::Key with Shift or Ctrl (the
 *     arrows, Ctrl+O, Ctrl+P, Shift+D, F, O, R, S, T, W, and w a s d), and
 *     + and - by the text they type, whatever the keyboard layout;
 *   - touch points: camTouchDown/Move/Up (the adapter asks the widget for
 *     touch events);
 *   - the size in device pixels (logical size times the device pixel ratio,
 *     as QOpenGLWidget's framebuffer has it): camSetViewport, and every
 *     position in those pixels.
 * Events the camera takes are accepted and go no further; the rest reach
 * the widget as before. Each one that moves the view asks for a frame
 * (QWidget::update, QWindow::requestUpdate); the program calls frame() when
 * it draws, which advances smooth motion (camUpdate) and asks for the next
 * frame while the camera still moves.
 *
 * Typical use, in a QOpenGLWidget subclass:
 *   camCreate(this); camSetBox(this, ...);
 *   adapter = new CamQtAdapter(this, this);   sets the viewport
 *   camReset(this);
 *   void paintGL() override {
 *       adapter->frame();
 *       ... draw with camGetViewMatrixf and camGetProjectionMatrixf ...
 *   }
 *
 * Call everything from the thread the widget lives in. Nothing allocates
 * after construction. C++17, Qt 6 Widgets and Gui.
 */
#ifndef CAMERA_CAMERA_QT_H
#define CAMERA_CAMERA_QT_H

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <Qt>

class QEvent;
class QKeyEvent;
class QMouseEvent;
class QTouchEvent;
class QWheelEvent;
class QWidget;
class QWindow;

class CamQtAdapter : public QObject {
public:
    /* Drives `canvas`'s record from the widget's or window's events, from
     * now until the adapter is destroyed (a child of the widget or window:
     * it goes with it), and sets the viewport. */
    CamQtAdapter(QWidget* widget, void* canvas);
    CamQtAdapter(QWindow* window, void* canvas);
    ~CamQtAdapter() override;
    CamQtAdapter(const CamQtAdapter&) = delete;
    CamQtAdapter& operator=(const CamQtAdapter&) = delete;

    /* Calls camUpdate with the time since the previous call (0 on the
     * first), asks for another frame while it returns 1, and returns its
     * result. */
    int frame();

    /* camKey's code for a Qt key with these modifiers (only Shift and Ctrl
     * count), or 0 when camKey has none; + and - come by their text. */
    static int keyCode(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool mouse(QMouseEvent* event);
    bool wheel(QWheelEvent* event);
    bool key(QKeyEvent* event);
    bool touch(QTouchEvent* event);
    /* The device pixel ratio and the size in device pixels now; the
     * viewport follows them, and events are read at that ratio. */
    double ratio() const;
    void followSize();
    void requestFrame();
    int pixel(double logical) const;

    static constexpr int kMaxTouches = 10;
    QPointer<QWidget> widget_;
    QPointer<QWindow> window_;
    void* canvas_;
    QSize pixels_;
    double ratio_ = 1.0;
    int buttonsDown_ = 0; /* a bit per camera button whose press the camera took */
    struct Touch {
        const void* device;
        int id;
        bool down;
    } touches_[kMaxTouches] = {};
    QElapsedTimer clock_;
};

#endif
