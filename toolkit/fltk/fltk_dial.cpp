// SPDX-License-Identifier: MIT
/*
 * fltk_dial.cpp: the dial, drawn as a thumbwheel (horizontal or vertical) or
 * as a knob (circular).
 *
 * A thumbwheel is a cylinder seen from the side: a pointer moving by d pixels
 * turns it by d / r radians, r being half its length, so the groove under the
 * pointer follows the pointer. Its angle counts from 0 at each press; the
 * drawing keeps the turns of earlier drags. A knob's angle is the pointer's
 * direction from its centre, counter-clockwise from the right. Grooves and
 * marks are drawn as wide as the display's scale asks (scaled()). Relies on
 * the core for the handlers.
 */
#include "fltk_backend.h"

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>

namespace iup::fltk {
namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int grooveCount = 24;

/* Lines one pixel wide at 96 dpi, wider on a denser display; X's own thin
 * lines (width 0) where the scale is 1. */
void useScaledLines() {
    const int width = scaled(1);
    fl_line_style(FL_SOLID, width > 1 ? width : 0);
}

class Dial final : public Fl_Widget {
public:
    explicit Dial(Ihandle* element)
        : Fl_Widget(0, 0, 1, 1), element_(element), shape_(dialShapeOf(element)) {}

    int handle(int event) override {
        switch (event) {
            case FL_PUSH:
                if (focusOnClick(element_)) {
                    Fl::focus(this);
                }
                pressX_ = lastX_ = Fl::event_x();
                pressY_ = lastY_ = Fl::event_y();
                angle_ = angleAtPointer();
                report("BUTTON_PRESS_CB");
                redraw();
                return 1;
            case FL_DRAG:
                reportMove();
                return 1;
            case FL_RELEASE:
                /* a quick turn is reported as a move all the same */
                if (!reportMotionBeforeRelease(this, lastX_, lastY_, [this] { reportMove(); })) {
                    return 1;
                }
                angle_ = angleAtPointer();
                report("BUTTON_RELEASE_CB");
                /* the picture stays the one the last move drew: the turn
                 * kept is the same angle */
                if (shape_ != DialShape::Circular) {
                    turned_ = std::fmod(turned_ + angle_, 2 * pi);
                    angle_ = 0;
                }
                return 1;
            case FL_FOCUS: /* takes the focus, but has no keys of its own */
            case FL_UNFOCUS:
                return 1;
            case FL_ENTER: /* becomes the widget below the pointer: its tooltip shows */
            case FL_LEAVE:
                return 1;
            default:
                return Fl_Widget::handle(event);
        }
    }

    void draw() override {
        fl_draw_box(FL_DOWN_BOX, x(), y(), w(), h(), FL_BACKGROUND_COLOR);
        const int bx = x() + Fl::box_dx(FL_DOWN_BOX), by = y() + Fl::box_dy(FL_DOWN_BOX);
        const int bw = w() - Fl::box_dw(FL_DOWN_BOX), bh = h() - Fl::box_dh(FL_DOWN_BOX);
        if (bw <= 0 || bh <= 0) {
            return;
        }
        if (shape_ == DialShape::Circular) {
            drawKnob(bx, by, bw, bh);
        } else {
            drawWheel(bx, by, bw, bh);
        }
    }

private:
    double radius() const {
        const int length = shape_ == DialShape::Vertical ? h() : w();
        return std::max(1, length) / 2.0;
    }

    double angleAtPointer() const {
        if (shape_ == DialShape::Horizontal) {
            return (Fl::event_x() - pressX_) / radius();
        }
        if (shape_ == DialShape::Vertical) {
            return (pressY_ - Fl::event_y()) / radius();
        }
        const double cx = x() + w() / 2.0, cy = y() + h() / 2.0;
        return std::atan2(cy - Fl::event_y(), Fl::event_x() - cx);
    }

    void reportMove() {
        lastX_ = Fl::event_x();
        lastY_ = Fl::event_y();
        angle_ = angleAtPointer();
        report("MOUSEMOVE_CB");
        redraw();
    }

    void report(const char* callback) {
        const char* unit = attribute(element_, "UNIT");
        const bool degrees = sameText(unit, "DEGREES");
        noteResult(callHandler<IFnd>(element_, callback, degrees ? angle_ * 180.0 / pi : angle_));
    }

    /* Shaded like a lit cylinder; a groove at angle phi on the wheel shows at
     * r sin(phi) from the middle while it faces the viewer. */
    void drawWheel(int bx, int by, int bw, int bh) {
        const bool vertical = shape_ == DialShape::Vertical;
        const int length = vertical ? bh : bw;
        const double r = length / 2.0;
        const Fl_Color base = active_r() ? FL_GRAY : fl_inactive(FL_GRAY);
        for (int i = 0; i < length; ++i) {
            const double s = (i + 0.5 - r) / r; /* strictly inside (-1, 1) */
            const double light = std::sqrt(1.0 - s * s);
            fl_color(fl_color_average(base, FL_BLACK, static_cast<float>(0.35 + 0.65 * light)));
            if (vertical) {
                fl_xyline(bx, by + i, bx + bw - 1);
            } else {
                fl_yxline(bx + i, by, by + bh - 1);
            }
        }
        fl_color(fl_color_average(base, FL_BLACK, 0.3f));
        useScaledLines();
        const int inset = scaled(2);
        const double turn = turned_ + angle_;
        for (int g = 0; g < grooveCount; ++g) {
            const double phi = turn + g * 2 * pi / grooveCount;
            if (std::cos(phi) <= 0) {
                continue;
            }
            const int offset = static_cast<int>(std::lround(r * std::sin(phi)));
            /* A groove at the very edge stays on the wheel's last pixel, off
             * the border. */
            const int along =
                std::clamp(static_cast<int>(r) + (vertical ? -offset : offset), 0, length - 1);
            if (vertical) {
                fl_xyline(bx + inset, by + along, bx + bw - 1 - inset);
            } else {
                fl_yxline(bx + along, by + inset, by + bh - 1 - inset);
            }
        }
        fl_line_style(0);
    }

    void drawKnob(int bx, int by, int bw, int bh) {
        const int size = std::min(bw, bh);
        const int kx = bx + (bw - size) / 2, ky = by + (bh - size) / 2;
        fl_color(FL_DARK3);
        useScaledLines();
        fl_arc(kx, ky, size, size, 0, 360);
        const double r = size / 2.0;
        const double cx = kx + r, cy = ky + r;
        fl_color(FL_BLACK);
        fl_line(static_cast<int>(cx), static_cast<int>(cy),
                static_cast<int>(std::lround(cx + 0.8 * r * std::cos(angle_))),
                static_cast<int>(std::lround(cy - 0.8 * r * std::sin(angle_))));
        fl_line_style(0);
    }

    Ihandle* element_;
    DialShape shape_;
    int pressX_ = 0, pressY_ = 0;
    int lastX_ = 0, lastY_ = 0; /* where the pointer was last reported */
    double angle_ = 0;          /* the angle reported last */
    double turned_ = 0;         /* the wheel's turn left by earlier drags, for drawing */
};

}  // namespace

DialShape dialShapeOf(const Ihandle* element) {
    const char* orientation = attribute(element, "ORIENTATION");
    if (sameText(orientation, "VERTICAL")) {
        return DialShape::Vertical;
    }
    if (sameText(orientation, "CIRCULAR")) {
        return DialShape::Circular;
    }
    return DialShape::Horizontal;
}

Fl_Widget* createDial(Ihandle* element) {
    return new Dial(element);
}

}  // namespace iup::fltk
