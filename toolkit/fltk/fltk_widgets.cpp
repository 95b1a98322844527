// SPDX-License-Identifier: MIT
/*
 * fltk_widgets.cpp: turning a dialog's elements into FLTK widgets and back.
 *
 * A dialog becomes a DialogWindow holding the widgets of all its elements as
 * direct children, created in tree order so that a frame is drawn beneath
 * what it holds. Boxes and fill have no widget. The dialog's window lays its
 * elements out again whenever its size changes. Relies on the layout, list,
 * dial and canvas files of this folder and on the core for attributes.
 */
#include "fltk_backend.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cctype>
#include <vector>

namespace iup::fltk {
namespace {

/* A plain canvas, and a type the layer does not know, has no widget of its
 * own: it takes no room and shows nothing, like fill. */
ElementType kindOf(const Ihandle* element) {
    if (!element->kind || element->kind->type == ElementType::Canvas) {
        return ElementType::Fill;
    }
    return element->kind->type;
}

class DialogWindow final : public Fl_Double_Window {
public:
    explicit DialogWindow(Ihandle* dialog) : Fl_Double_Window(1, 1), dialog_(dialog) {
        /* Children are placed by the layout, never scaled by FLTK. */
        resizable(nullptr);
        callback(closeRequested);
    }

    void resize(int x, int y, int width, int height) override {
        const bool sized = width != w() || height != h();
        Fl_Double_Window::resize(x, y, width, height);
        if (sized) {
            place(dialog_, 0, 0, width, height);
        }
    }

private:
    /* The window's close button hides it. FLTK also calls a window's callback
     * for Escape, which must not close a dialog. */
    static void closeRequested(Fl_Widget* window, void*) {
        if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
            return;
        }
        window->hide();
    }

    Ihandle* dialog_;
};

/* A labelled border around a frame's child; the title sits on the top line. */
class FrameBox final : public Fl_Widget {
public:
    FrameBox() : Fl_Widget(0, 0, 1, 1) {}

    void draw() override {
        fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
        const int titleHeight = fl_height();
        fl_draw_box(FL_ENGRAVED_FRAME, x(), y() + titleHeight / 2, w(), h() - titleHeight / 2,
                    FL_BACKGROUND_COLOR);
        if (!label() || !*label()) {
            return;
        }
        const int titleWidth = static_cast<int>(fl_width(label()));
        fl_color(FL_BACKGROUND_COLOR);
        fl_rectf(x() + scaled(8), y(), titleWidth + scaled(4), titleHeight);
        fl_color(active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR));
        fl_draw(label(), x() + scaled(10), y() + titleHeight - fl_descent());
    }
};

void buttonPressed(Fl_Widget*, void* data) {
    noteResult(callHandler<Icallback>(static_cast<Ihandle*>(data), "ACTION"));
}

void toggleChanged(Fl_Widget* widget, void* data) {
    Ihandle* element = static_cast<Ihandle*>(data);
    const int state = static_cast<Fl_Check_Button*>(widget)->value() ? 1 : 0;
    element->attributes["VALUE"] = state ? "ON" : "OFF";
    noteResult(callHandler<IFni>(element, "ACTION", state));
}

/* Window titles and the frame's own drawing take the text as it is; labels
 * and buttons go through FLTK's label drawing. */
void setTitle(Ihandle* element) {
    const char* title = attribute(element, "TITLE");
    const NativeElement* native = nativeOf(element);
    switch (native->kind) {
        case ElementType::Label:
            native->widget->copy_label(literalLabel(title, false).c_str());
            break;
        case ElementType::Button:
        case ElementType::Toggle:
            native->widget->copy_label(literalLabel(title, true).c_str());
            break;
        default:
            native->widget->copy_label(title ? title : "");
            break;
    }
}

/* TIP, shown literally by FLTK's tooltip, which draws '@' symbols. */
void setTip(Ihandle* element) {
    const char* tip = attribute(element, "TIP");
    nativeOf(element)->widget->copy_tooltip(tip ? literalLabel(tip, false).c_str() : nullptr);
}

Fl_Widget* createWidget(Ihandle* element, ElementType kind) {
    switch (kind) {
        case ElementType::Frame:
            return new FrameBox();
        case ElementType::Label: {
            auto* label = new Fl_Box(0, 0, 1, 1);
            label->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
            return label;
        }
        case ElementType::Button: {
            auto* button = new Fl_Button(0, 0, 1, 1);
            button->callback(buttonPressed, element);
            return button;
        }
        case ElementType::Toggle: {
            auto* toggle = new Fl_Check_Button(0, 0, 1, 1);
            toggle->callback(toggleChanged, element);
            const char* value = attribute(element, "VALUE");
            toggle->value(sameText(value, "ON"));
            return toggle;
        }
        case ElementType::List:
            return createList(element, nativeOf(element)->dropdown);
        case ElementType::Dial:
            return createDial(element);
        case ElementType::GlCanvas:
            return createGlCanvas(element);
        default:
            return nullptr;
    }
}

bool hasTitle(ElementType kind) {
    return kind == ElementType::Dialog || kind == ElementType::Frame ||
           kind == ElementType::Label || kind == ElementType::Button || kind == ElementType::Toggle;
}

/* Creates the widgets of an element and its descendants inside the group
 * that is current (the dialog's window). */
void mapElement(Ihandle* element) {
    auto* native = new NativeElement;
    native->kind = kindOf(element);
    native->dropdown = native->kind == ElementType::List && attributeIsYes(element, "DROPDOWN");
    element->native = native;
    native->widget = createWidget(element, native->kind);
    if (native->widget) {
        registerWidget(native->widget, element);
        setTip(element);
        if (hasTitle(native->kind)) {
            setTitle(element);
        }
        if (native->kind == ElementType::List) {
            listLoadItems(element);
            listSelectFromValue(element);
        }
    }
    for (Ihandle* child : element->children) {
        mapElement(child);
    }
}

void showListsFromTop(Ihandle* element) {
    if (nativeOf(element)->kind == ElementType::List) {
        listShowFromTop(element);
    }
    for (Ihandle* child : element->children) {
        showListsFromTop(child);
    }
}

/* ACTIVE=NO on an element makes it and all it holds inactive. */
void applyActive(Ihandle* element, bool parentActive) {
    const char* active = attribute(element, "ACTIVE");
    const bool isActive = parentActive && !sameText(active, "NO");
    if (Fl_Widget* widget = nativeOf(element)->widget; widget && !widget->as_window()) {
        if (isActive) {
            widget->activate();
        } else {
            widget->deactivate();
        }
    }
    for (Ihandle* child : element->children) {
        applyActive(child, isActive);
    }
}

bool ancestorsActive(const Ihandle* element) {
    for (const Ihandle* up = element->parent; up; up = up->parent) {
        const char* active = attribute(up, "ACTIVE");
        if (sameText(active, "NO")) {
            return false;
        }
    }
    return true;
}

Ihandle* dialogOf(Ihandle* element) {
    while (element->parent) {
        element = element->parent;
    }
    return nativeOf(element) && nativeOf(element)->kind == ElementType::Dialog ? element : nullptr;
}

/* After a change of a size or a text: measure again and place in the
 * window's present size. */
void relayout(Ihandle* element) {
    Ihandle* dialog = dialogOf(element);
    if (!dialog) {
        return;
    }
    Fl_Widget* window = nativeOf(dialog)->widget;
    measure(dialog);
    place(dialog, 0, 0, window->w(), window->h());
    window->redraw();
}

/* Forgets the native data of the elements whose widgets are still in the
 * window and go with it. Found through the widgets rather than the element
 * tree: the elements of a tree being destroyed go before their dialog. */
void forgetElementsIn(const Fl_Window* window) {
    std::vector<Ihandle*> inside;
    for (int i = 0; i < window->children(); ++i) {
        if (Ihandle* element = elementOfWidget(window->child(i))) {
            inside.push_back(element);
        }
    }
    for (Ihandle* element : inside) {
        registerWidget(nativeOf(element)->widget, nullptr);
        delete nativeOf(element);
        element->native = nullptr;
    }
}

}  // namespace

Fl_Window* mapDialog(Ihandle* dialog) {
    auto* native = new NativeElement;
    native->kind = ElementType::Dialog;
    dialog->native = native;
    DialogWindow* window;
    {
        OutsideAnyGroup topLevel;
        window = new DialogWindow(dialog);
        native->widget = window;
        registerWidget(window, dialog);
        setTitle(dialog);
        setTip(dialog);
        for (Ihandle* child : dialog->children) {
            mapElement(child);
        }
        window->end();
    }

    measure(dialog);
    int width = native->naturalWidth, height = native->naturalHeight;
    userSize(dialog, width, height);
    width = std::clamp(width, 1, largestSize);
    height = std::clamp(height, 1, largestSize);
    window->size(width, height);
    place(dialog, 0, 0, width, height);
    showListsFromTop(dialog);
    if (attribute(dialog, "RESIZE") && !attributeIsYes(dialog, "RESIZE")) {
        window->size_range(width, height, width, height);
    } else {
        window->size_range(std::min(width, native->naturalWidth),
                           std::min(height, native->naturalHeight), largestSize, largestSize);
    }
    applyActive(dialog, true);
    return window;
}

/* The kinds a user can give the keyboard focus to, when active. */
bool takesFocus(const Ihandle* element) {
    const NativeElement* native = nativeOf(element);
    switch (native ? native->kind : ElementType::Fill) {
        case ElementType::GlCanvas:
        case ElementType::List:
        case ElementType::Dial:
        case ElementType::Button:
        case ElementType::Toggle:
            return native->widget && native->widget->active_r();
        default:
            return false;
    }
}

/* Depth first, in description order. */
Ihandle* firstTakingFocus(Ihandle* element) {
    if (takesFocus(element)) {
        return element;
    }
    for (Ihandle* child : element->children) {
        if (Ihandle* found = firstTakingFocus(child)) {
            return found;
        }
    }
    return nullptr;
}

void focusAtStart(Ihandle* dialog) {
    const char* startName = attribute(dialog, "STARTFOCUS");
    Ihandle* target = startName ? IupGetHandle(startName) : nullptr;
    if (!target || dialogOf(target) != dialog || !takesFocus(target)) {
        target = firstTakingFocus(dialog);
    }
    if (target) {
        Fl::focus(nativeOf(target)->widget);
    }
}

void unmapElement(Ihandle* element) {
    NativeElement* native = nativeOf(element);
    if (Fl_Widget* widget = native->widget) {
        registerWidget(widget, nullptr);
        if (native->kind == ElementType::Dialog) {
            forgetElementsIn(widget->as_window());
            widget->hide();
        } else if (Fl_Group* group = widget->parent()) {
            group->remove(widget);
        }
        /* Deferred: the widget may be inside one of its own callbacks. */
        Fl::delete_widget(widget);
    }
    delete native;
    element->native = nullptr;
}

void applyAttribute(Ihandle* element, const std::string& name) {
    NativeElement* native = nativeOf(element);
    Fl_Widget* widget = native->widget;
    const bool isList = native->kind == ElementType::List;
    if (name == "TITLE" && widget && hasTitle(native->kind)) {
        setTitle(element);
        if (native->kind != ElementType::Dialog) {
            relayout(element);
        }
    } else if (name == "TIP" && widget) {
        setTip(element);
    } else if (name == "ACTIVE") {
        applyActive(element, ancestorsActive(element));
    } else if (name == "VALUE" && isList) {
        listSelectFromValue(element);
    } else if (name == "VALUE" && native->kind == ElementType::Toggle) {
        const char* value = attribute(element, "VALUE");
        static_cast<Fl_Check_Button*>(widget)->value(sameText(value, "ON"));
    } else if (isList && !name.empty() &&
               std::all_of(name.begin(), name.end(),
                           [](unsigned char c) { return std::isdigit(c) != 0; })) {
        listLoadItems(element);
        listSelectFromValue(element);
        relayout(element);
        listShowFromTop(element);
    } else if (name == "SIZE" || name == "RASTERSIZE" || name == "EXPAND" || name == "MARGIN" ||
               name == "GAP" || name == "ALIGNMENT") {
        relayout(element);
    }
}

}  // namespace iup::fltk
