// SPDX-License-Identifier: MIT
/*
 * fltk_backend.cpp: IupOpen and the FLTK implementation of iup::Backend.
 *
 * Holds what the backend keeps across calls: the table from widgets back to
 * elements, the request of a handler (IUP_CLOSE) to end the main loop, and
 * the display's scale. IupOpen also gives FLTK its look: the gtk+ scheme and
 * fonts, tooltips and scroll bars sized for the display's Xft.dpi.
 * Relies on the core's backend seam (core/internal.h) and on FLTK's X11
 * display connection.
 */
#include "fltk_backend.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

/* Last: Xlib's macros (None, Status, ...) must not meet the core's names. */
#include <FL/x.H>
#include <X11/Xresource.h>

namespace iup::fltk {
namespace {

std::map<const Fl_Widget*, Ihandle*>& widgetTable() {
    static std::map<const Fl_Widget*, Ihandle*> table;
    return table;
}

bool closeRequested = false;

/* Xft.dpi over 96. */
double scale = 1.0;

/* The sizes FLTK uses at 96 dpi: its normal font, a scroll bar's breadth.
 * (A tooltip's margins are fixed in FLTK 1.3.) */
constexpr int normalFontSize = 14;
constexpr int scrollbarBreadth = 16;

/* A resource value as desktops write Xft.dpi ("96", "144.5"), read without
 * the C library's locale; -1 when it is not such a number. A run of digits
 * too long for any screen reads as 10^7. */
double parseDpi(const char* text) {
    double value = 0;
    bool digits = false;
    const char* c = text;
    while (*c == ' ' || *c == '\t') {
        ++c;
    }
    for (; *c >= '0' && *c <= '9'; ++c, digits = true) {
        value = std::min(value * 10 + (*c - '0'), 1e7);
    }
    if (*c == '.') {
        double unit = 0.1;
        for (++c; *c >= '0' && *c <= '9'; ++c, unit /= 10, digits = true) {
            value += (*c - '0') * unit;
        }
    }
    while (*c == ' ' || *c == '\t') {
        ++c;
    }
    return digits && *c == '\0' ? value : -1;
}

/* The display's resource database, then this process's own resources from
 * VIEWER_RESOURCES (same syntax; a later setting wins), so that one program
 * can be given another Xft.dpi without changing the display's database,
 * which every other client reads too. */
std::string processResources() {
    const char* display = XResourceManagerString(fl_display);
    std::string text = display ? display : "";
    if (const char* own = std::getenv("VIEWER_RESOURCES")) {
        text += '\n';
        text += own;
    }
    return text;
}

/* The look every dialog and alarm gets: set before any widget is made, as
 * widgets take FL_NORMAL_SIZE when they are created. */
void setUpLook() {
    scale = dpiFromResources(processResources().c_str()) / 96.0;
    FL_NORMAL_SIZE = scaled(normalFontSize);
    Fl_Tooltip::size(FL_NORMAL_SIZE);
    Fl::scrollbar_size(scaled(scrollbarBreadth));
    Fl::scheme("gtk+");
}

/* Top-level windows of mapped dialogs. */
std::vector<Ihandle*> mappedDialogs() {
    std::vector<Ihandle*> dialogs;
    for (const auto& [widget, element] : widgetTable()) {
        if (nativeOf(element)->kind == ElementType::Dialog) {
            dialogs.push_back(element);
        }
    }
    return dialogs;
}

bool anyDialogVisible() {
    for (Ihandle* dialog : mappedDialogs()) {
        if (nativeOf(dialog)->widget->visible()) {
            return true;
        }
    }
    return false;
}

Fl_Window* windowOf(Ihandle* dialog) {
    NativeElement* native = nativeOf(dialog);
    return native && native->widget ? native->widget->as_window() : nullptr;
}

class FltkBackend final : public Backend {
public:
    int show(Ihandle* dialog) override {
        if (!dialog || dialog->type != "dialog") {
            return IUP_ERROR;
        }
        const bool firstShow = !dialog->native;
        Fl_Window* window = firstShow ? mapDialog(dialog) : windowOf(dialog);
        if (!window) {
            return IUP_ERROR;
        }
        requireGlVisuals(dialog, dialog);
        window->show();
        if (firstShow) {
            focusAtStart(dialog);
        }
        /* The window appears now, not at the next wait for events. */
        XFlush(fl_display);
        return IUP_NOERROR;
    }

    int hide(Ihandle* dialog) override {
        if (Fl_Window* window = windowOf(dialog)) {
            window->hide();
        }
        return IUP_NOERROR;
    }

    /* A close request made outside a loop has no loop to end, so each loop
     * starts afresh. */
    int mainLoop() override {
        closeRequested = false;
        while (!closeRequested && anyDialogVisible()) {
            Fl::wait();
        }
        closeRequested = false;
        return IUP_NOERROR;
    }

    void flush() override {
        Fl::flush();
        Fl::check();
    }

    int alarm(const char* title, const char* message, const char* b1, const char* b2,
              const char* b3) override {
        return runAlarm(title, message, b1, b2, b3);
    }

    Ihandle* focus() override {
        for (const Fl_Widget* widget = Fl::focus(); widget; widget = widget->parent()) {
            if (Ihandle* element = elementOfWidget(widget)) {
                return element;
            }
        }
        return nullptr;
    }

    void attributeChanged(Ihandle* element, const std::string& name) override {
        if (element && element->native) {
            applyAttribute(element, name);
        }
    }

    void unmap(Ihandle* element) override {
        if (element && element->native) {
            unmapElement(element);
        }
    }

    void glMakeCurrent(Ihandle* canvas) override {
        NativeElement* native = nativeOf(canvas);
        if (native && native->kind == ElementType::GlCanvas) {
            glCanvasMakeCurrent(native->widget);
        }
    }

    void glSwapBuffers(Ihandle* canvas) override {
        NativeElement* native = nativeOf(canvas);
        if (native && native->kind == ElementType::GlCanvas) {
            glCanvasSwapBuffers(native->widget);
        }
    }

    /* Releases every window. The display connection stays open until the
     * process ends: FLTK 1.3 cannot open a display again once closed. */
    void close() override {
        for (Ihandle* dialog : mappedDialogs()) {
            unmapElement(dialog);
        }
        Fl::do_widget_deletion();
    }
};

}  // namespace

Ihandle* elementOfWidget(const Fl_Widget* widget) {
    auto found = widgetTable().find(widget);
    return found == widgetTable().end() ? nullptr : found->second;
}

void registerWidget(const Fl_Widget* widget, Ihandle* element) {
    if (element) {
        widgetTable()[widget] = element;
    } else {
        widgetTable().erase(widget);
    }
}

std::string literalLabel(const char* text, bool drawsShortcuts) {
    std::string label;
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c == '@' || (*c == '&' && drawsShortcuts)) {
            label += *c;
        }
        label += *c;
    }
    return label;
}

bool reportMotionBeforeRelease(const Fl_Widget* widget, int lastX, int lastY,
                               const std::function<void()>& reportMotion) {
    if (Fl::event_x() == lastX && Fl::event_y() == lastY) {
        return true;
    }
    reportMotion();
    return elementOfWidget(widget) != nullptr;
}

OutsideAnyGroup::OutsideAnyGroup() : outer_(Fl_Group::current()) {
    Fl_Group::current(nullptr);
}

OutsideAnyGroup::~OutsideAnyGroup() {
    Fl_Group::current(outer_);
}

/* A value that is no positive number counts as none; one outside 48..960
 * is taken as the nearest of those, so that a typo can neither shrink the
 * dialog to nothing nor grow it past any screen. */
double dpiFromResources(const char* resources) {
    if (!resources) {
        return 96;
    }
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    char* type = nullptr;
    XrmValue value{};
    double dpi = 96;
    if (database && XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        /* Xrm keeps string values with their terminating NUL. */
        const double read = parseDpi(value.addr);
        if (read > 0) {
            dpi = std::clamp(read, 48.0, 960.0);
        }
    }
    if (database) {
        XrmDestroyDatabase(database);
    }
    return dpi;
}

int scaled(int pixels) {
    return static_cast<int>(std::lround(pixels * scale));
}

long scaled(long pixels) {
    return std::lround(pixels * scale);
}

int noteResult(int result) {
    if (result == IUP_CLOSE) {
        closeRequested = true;
    }
    return result;
}

}  // namespace iup::fltk

int IupOpen(int*, char***) {
    static iup::fltk::FltkBackend fltkBackend;
    if (&iup::backend() == &fltkBackend) {
        return IUP_OPENED;
    }
    if (!fl_display) {
        /* fl_open_display() ends the process when there is no display, so
         * the connection is tried here first. */
        Display* display = XOpenDisplay(nullptr);
        if (!display) {
            iup::noteDisplayUnavailable(XDisplayName(nullptr));
            return IUP_ERROR;
        }
        fl_open_display(display);
    }
    iup::noteDisplayUnavailable(nullptr);
    iup::fltk::setUpLook();
    /* Dialogs and alarms are grouped under the program's own name (FLTK
     * writes WM_CLASS as the name and the name capitalised), not "FLTK". */
    Fl_Window::default_xclass(program_invocation_short_name);
    Fl::event_dispatch(iup::fltk::dispatchEvent);
    iup::installBackend(&fltkBackend);
    return IUP_NOERROR;
}
