// SPDX-License-Identifier: MIT
/*
 * fltk_alarm.cpp: IupAlarm's modal message window.
 *
 * An own small window rather than FLTK's message boxes, so that the button
 * numbers, Enter on the first button and the close button all behave as the
 * toolkit promises. It needs no dialog to exist. Its texts are shown
 * literally (literalLabel). Its font is the layer's, scaled to the display;
 * its spacing is scaled with it (scaled()). Relies on FLTK only.
 */
#include "fltk_backend.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <memory>
#include <vector>

namespace iup::fltk {
namespace {

struct AlarmState {
    Fl_Window* window = nullptr;
    int pressed = 1; /* closing the window counts as the first button */
};

struct AlarmButton {
    AlarmState* state;
    int number;
};

void buttonPressed(Fl_Widget*, void* data) {
    const auto* button = static_cast<AlarmButton*>(data);
    button->state->pressed = button->number;
    button->state->window->hide();
}

void windowClosed(Fl_Widget* window, void* data) {
    static_cast<AlarmState*>(data)->pressed = 1;
    window->hide();
}

}  // namespace

int runAlarm(const char* title, const char* message, const char* b1, const char* b2,
             const char* b3) {
    const int spacing = scaled(12);
    std::vector<const char*> labels{b1 ? b1 : "OK"};
    if (b2) {
        labels.push_back(b2);
    }
    if (b2 && b3) {
        labels.push_back(b3);
    }

    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    int textWidth = 0, textHeight = 0;
    fl_measure(message ? message : "", textWidth, textHeight, 0);
    const int buttonHeight = fl_height() + scaled(12);
    std::vector<int> buttonWidths;
    int buttonsWidth = 0;
    for (const char* label : labels) {
        /* room for the Enter symbol FLTK draws on the first button */
        const int extra = buttonWidths.empty() ? 2 * fl_height() : 0;
        buttonWidths.push_back(
            std::max(scaled(80), static_cast<int>(fl_width(label)) + scaled(24) + extra));
        buttonsWidth += buttonWidths.back();
    }
    buttonsWidth += spacing * static_cast<int>(labels.size() - 1);
    /* A message too long for any screen is cut, not refused by the server. */
    const int width = std::min(largestSize, std::max(textWidth, buttonsWidth) + 2 * spacing);
    const int height = std::min(largestSize, textHeight + buttonHeight + 3 * spacing);

    OutsideAnyGroup topLevel;
    AlarmState state;
    Fl_Double_Window window(width, height);
    state.window = &window;
    window.copy_label(title ? title : "");
    window.callback(windowClosed, &state);
    Fl_Box text(spacing, spacing, width - 2 * spacing, textHeight);
    text.copy_label(literalLabel(message, false).c_str());
    text.align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE);
    /* Declared after the window, so destroyed first: each leaves the window
     * as it goes. */
    std::vector<AlarmButton> choices(labels.size());
    std::vector<std::unique_ptr<Fl_Button>> buttons;
    int x = (width - buttonsWidth) / 2;
    const int y = height - spacing - buttonHeight;
    for (size_t i = 0; i < labels.size(); ++i) {
        const int w = buttonWidths[i];
        if (i == 0) {
            buttons.push_back(std::make_unique<Fl_Return_Button>(x, y, w, buttonHeight));
        } else {
            buttons.push_back(std::make_unique<Fl_Button>(x, y, w, buttonHeight));
        }
        buttons.back()->copy_label(literalLabel(labels[i], true).c_str());
        choices[i] = {&state, static_cast<int>(i + 1)};
        buttons.back()->callback(buttonPressed, &choices[i]);
        x += w + spacing;
    }
    window.end();

    window.set_modal();
    window.show();
    while (window.shown()) {
        Fl::wait();
    }
    return state.pressed;
}

}  // namespace iup::fltk
