// SPDX-License-Identifier: MIT
/*
 * camera_qt.cpp: a Qt 6 widget or window driving the camera library
 * (camera_qt.h).
 *
 * Relies on Qt 6 Gui and Widgets and the camera library's public header,
 * whose CAM_KEYS list gives the key table. Positions arrive in logical
 * pixels as floating point; the camera takes device pixels, the pixel a
 * position lies in for the pointer and the position itself for fingers.
 */
#include "camera_qt.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <climits>
#include <cmath>

#include "adapter_input.h"
#include "camera/camera.h"

namespace {

int cameraButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return CAM_BUTTON_LEFT;
        case Qt::MiddleButton:
            return CAM_BUTTON_MIDDLE;
        case Qt::RightButton:
            return CAM_BUTTON_RIGHT;
        default:
            return 0;
    }
}

int cameraMods(Qt::KeyboardModifiers modifiers) {
    return (modifiers.testFlag(Qt::ShiftModifier) ? CAM_MOD_SHIFT : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? CAM_MOD_CTRL : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? CAM_MOD_ALT : 0);
}

/* The keys camKey acts on: the Qt key with exactly these modifiers (of
 * Shift and Ctrl) gives the library's code. Letters are Qt::Key_A to Key_Z,
 * their capitals' character codes, as CAM_KEYS names them. */
struct KeyCode {
    int key;
    int mods;
    int code;
};

constexpr int qtKeyOf(int key) {
    return key == CAM_KEY_UP      ? Qt::Key_Up
           : key == CAM_KEY_LEFT  ? Qt::Key_Left
           : key == CAM_KEY_RIGHT ? Qt::Key_Right
           : key == CAM_KEY_DOWN  ? Qt::Key_Down
                                  : key;
}

#define KEY_ROW(name, code, key, mods, meaning) {qtKeyOf(key), mods, code},
constexpr KeyCode kKeyCodes[] = {CAM_KEYS_PRESSED(KEY_ROW)};
#undef KEY_ROW
#define TYPED_ROW(name, code, key, mods, meaning) {key, 0, code},
constexpr KeyCode kTypedCodes[] = {CAM_KEYS_TYPED(TYPED_ROW)};
#undef TYPED_ROW

/* A trackpad's pixels a notch: what browsers count a notch as. */
constexpr double kPixelsPerNotch = 100.0;
/* angleDelta is in eighths of a degree; a notch of a mouse wheel is 15. */
constexpr double kEighthsPerNotch = 120.0;

}  // namespace

CamQtAdapter::CamQtAdapter(QWidget* widget, void* canvas)
    : QObject(widget), widget_(widget), canvas_(canvas) {
    if (widget != nullptr) {
        widget->setAttribute(Qt::WA_AcceptTouchEvents);
        widget->installEventFilter(this);
    }
    followSize();
}

CamQtAdapter::CamQtAdapter(QWindow* window, void* canvas)
    : QObject(window), window_(window), canvas_(canvas) {
    if (window != nullptr) {
        window->installEventFilter(this);
    }
    followSize();
}

CamQtAdapter::~CamQtAdapter() {
    if (widget_ != nullptr) {
        widget_->removeEventFilter(this);
    }
    if (window_ != nullptr) {
        window_->removeEventFilter(this);
    }
}

int CamQtAdapter::keyCode(int key, Qt::KeyboardModifiers modifiers) {
    const int counted = (modifiers.testFlag(Qt::ShiftModifier) ? CAM_MOD_SHIFT : 0) |
                        (modifiers.testFlag(Qt::ControlModifier) ? CAM_MOD_CTRL : 0);
    for (const KeyCode& row : kKeyCodes) {
        if (row.key == key && row.mods == counted) {
            return row.code;
        }
    }
    return 0;
}

double CamQtAdapter::ratio() const {
    const double r = widget_ != nullptr   ? widget_->devicePixelRatioF()
                     : window_ != nullptr ? window_->devicePixelRatio()
                                          : 1.0;
    return std::isfinite(r) && r > 0.0 ? r : 1.0;
}

/* QOpenGLWidget's framebuffer is the logical size times the ratio, each
 * rounded: the viewport is the same. */
void CamQtAdapter::followSize() {
    const QSize logical = widget_ != nullptr   ? widget_->size()
                          : window_ != nullptr ? window_->size()
                                               : QSize();
    ratio_ = ratio();
    const QSize pixels(int(std::lround(logical.width() * ratio_)),
                       int(std::lround(logical.height() * ratio_)));
    if (pixels != pixels_) {
        pixels_ = pixels;
        camSetViewport(canvas_, pixels.width(), pixels.height());
    }
}

void CamQtAdapter::requestFrame() {
    if (widget_ != nullptr) {
        widget_->update();
    } else if (window_ != nullptr) {
        window_->requestUpdate();
    }
}

/* A logical coordinate as the device pixel it lies in, at the ratio
 * followSize read for this event. */
int CamQtAdapter::pixel(double logical) const {
    return camAdapterPixel(logical * ratio_, 1, 1);
}

int CamQtAdapter::frame() {
    followSize();
    const double dt = clock_.isValid() ? double(clock_.nsecsElapsed()) * 1e-9 : 0.0;
    clock_.start();
    const int moving = camUpdate(canvas_, dt);
    if (moving) {
        requestFrame();
    }
    return moving;
}

bool CamQtAdapter::mouse(QMouseEvent* event) {
    /* Qt's mouse events made up from a touch: the touch drove the camera. */
    if (event->source() != Qt::MouseEventNotSynthesized) {
        return false;
    }
    const int x = pixel(event->position().x()), y = pixel(event->position().y());
    if (event->type() == QEvent::MouseMove) {
        if (buttonsDown_ == 0) {
            return false;
        }
        camPointerMove(canvas_, x, y, cameraMods(event->modifiers()));
        return true;
    }
    const int button = cameraButton(event->button());
    if (button == 0) {
        return false;
    }
    const int bit = 1 << button;
    if (event->type() == QEvent::MouseButtonRelease) {
        if ((buttonsDown_ & bit) == 0) {
            return false;
        }
        buttonsDown_ &= ~bit;
        camPointerUp(canvas_, button, x, y, cameraMods(event->modifiers()));
        return true;
    }
    /* A press, or the second press of a double click. */
    buttonsDown_ |= bit;
    camPointerDown(canvas_, button, x, y, cameraMods(event->modifiers()));
    return true;
}

bool CamQtAdapter::wheel(QWheelEvent* event) {
    const double notches = !event->pixelDelta().isNull()
                               ? event->pixelDelta().y() / kPixelsPerNotch
                               : event->angleDelta().y() / kEighthsPerNotch;
    camAdapterWheel(canvas_, notches, pixel(event->position().x()), pixel(event->position().y()),
                    cameraMods(event->modifiers()));
    return true;
}

bool CamQtAdapter::key(QKeyEvent* event) {
    const QString text = event->text();
    for (const KeyCode& row : kTypedCodes) {
        if (text.size() == 1 && text.at(0) == QChar(row.key)) {
            camKey(canvas_, row.code);
            return true;
        }
    }
    const int code = keyCode(event->key(), event->modifiers());
    if (code == 0) {
        return false;
    }
    camKey(canvas_, code);
    return true;
}

/* Fingers are named by their device and their id there; the library by
 * their place in the table. A finger the library does not take (a third)
 * is not kept. */
bool CamQtAdapter::touch(QTouchEvent* event) {
    const void* device = event->device();
    const double r = ratio_;
    bool taken = false;
    for (const QEventPoint& point : event->points()) {
        const double x = point.position().x() * r, y = point.position().y() * r;
        int index = -1;
        for (int i = 0; i < kMaxTouches; ++i) {
            if (touches_[i].down && touches_[i].device == device && touches_[i].id == point.id()) {
                index = i;
            }
        }
        const bool lifted =
            point.state() == QEventPoint::Released || event->type() == QEvent::TouchCancel;
        if (index < 0 && point.state() == QEventPoint::Pressed) {
            for (index = 0; index < kMaxTouches && touches_[index].down; ++index) {
            }
            if (index == kMaxTouches || !camTouchDown(canvas_, index, x, y)) {
                continue;
            }
            touches_[index] = {device, point.id(), true};
            taken = true;
        } else if (index >= 0 && lifted) {
            touches_[index].down = false;
            taken = camTouchUp(canvas_, index, x, y) || taken;
        } else if (index >= 0 && point.state() == QEventPoint::Updated) {
            taken = camTouchMove(canvas_, index, x, y) || taken;
        }
    }
    /* A touch that begins is accepted, or Qt sends no more of it. */
    return taken || event->type() == QEvent::TouchBegin;
}

bool CamQtAdapter::eventFilter(QObject* watched, QEvent* event) {
    bool taken = false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            followSize();
            taken = mouse(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::Wheel:
            followSize();
            taken = wheel(static_cast<QWheelEvent*>(event));
            break;
        case QEvent::KeyPress:
            taken = key(static_cast<QKeyEvent*>(event));
            break;
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            followSize();
            taken = touch(static_cast<QTouchEvent*>(event));
            break;
        case QEvent::Resize:
        case QEvent::ScreenChangeInternal:
            followSize();
            break;
        default:
            break;
    }
    if (taken) {
        event->accept();
        requestFrame();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
