// SPDX-License-Identifier: MIT
/*
 * fltk_backend.h: the inside of the FLTK backend, shared by its files.
 *
 * Every mapped element carries a NativeElement in Ihandle::native: the FLTK
 * widget that shows it (none for boxes and fill) and its layout numbers. All
 * widgets of a dialog are direct children of the dialog's window, placed by
 * the layout code in window coordinates; the GL canvas is a child window.
 * Relies on the core (core/internal.h) for elements, attributes and handlers.
 */
#ifndef TOOLKIT_FLTK_BACKEND_H
#define TOOLKIT_FLTK_BACKEND_H

#include "core/internal.h"

#include <functional>
#include <string>

class Fl_Group;
class Fl_Widget;
class Fl_Window;

namespace iup::fltk {

/* How strongly an element takes free space in one direction: by its own
 * EXPAND (or by default, for the canvas and fill), or only because a child
 * does. Free space along a box goes to the children that ask by their own,
 * and to the others only when none does; so a column of controls with
 * full-width buttons does not take width from a canvas beside it. */
enum class Expand { No, FromChildren, Own };

struct NativeElement {
    /* A plain canvas and unknown types show as fill: no widget, no room. */
    ElementType kind = ElementType::Fill;
    bool dropdown = false;       /* a list shown as a drop-down */
    Fl_Widget* widget = nullptr; /* null for boxes and fill */
    /* Layout: the natural size and the directions it takes free space in. */
    int naturalWidth = 0, naturalHeight = 0;
    Expand expandWidth = Expand::No, expandHeight = Expand::No;
    /* Lists: the item selected now (from 1), 0 for none. */
    int selectedItem = 0;
};

inline NativeElement* nativeOf(const Ihandle* element) {
    return element ? static_cast<NativeElement*>(element->native) : nullptr;
}

/* The element a widget shows, or null for widgets of no element. */
Ihandle* elementOfWidget(const Fl_Widget* widget);
/* Records that a widget shows an element (null element forgets the widget). */
void registerWidget(const Fl_Widget* widget, Ihandle* element);

/* A text as a widget's label must hold it to be drawn literally: FLTK's label
 * drawing reads "@name" as a symbol and, for the buttons (which draw
 * shortcuts), "&x" as an underlined shortcut; each doubled stands for itself. */
std::string literalLabel(const char* text, bool drawsShortcuts);

/* Xft.dpi from the text of a resource database (RESOURCE_MANAGER's "name:
 * value" lines, null for none); 96 when it gives none. */
double dpiFromResources(const char* resources);
/* A length in pixels given for 96 dpi, scaled by the display's Xft.dpi over
 * 96 (read when IupOpen opens the display; 1 before). Every length the layer
 * draws or lays out in pixels goes through it: pixel sizes of a description
 * (RASTERSIZE, MARGIN, GAP), the layer's own paddings, the dial's drawing
 * and the alarm. Font sizes are scaled once, at IupOpen (FL_NORMAL_SIZE). */
int scaled(int pixels);
long scaled(long pixels);

/* Notes a handler's result: IUP_CLOSE asks the main loop to end. */
int noteResult(int result);

/* For a release (FL_RELEASE) on a widget that reports pointer motion: FLTK
 * holds back motion until its queue is empty, so a quick drag may come as a
 * press and a release alone. When the release is away from where the
 * pointer was last reported, reportMotion reports it first. False when that
 * handler destroyed the widget, so the release must not be reported. */
bool reportMotionBeforeRelease(const Fl_Widget* widget, int lastX, int lastY,
                               const std::function<void()>& reportMotion);

/* While it lives, new widgets go into no group, so a new window is a
 * top-level one whatever group is being built; the group current before is
 * current again afterwards. */
class OutsideAnyGroup {
public:
    OutsideAnyGroup();
    ~OutsideAnyGroup();
    OutsideAnyGroup(const OutsideAnyGroup&) = delete;
    OutsideAnyGroup& operator=(const OutsideAnyGroup&) = delete;

private:
    Fl_Group* outer_;
};

/* Mapping (fltk_widgets.cpp): creates the window of a dialog with the widgets
 * of all its elements; releases them again. */
Fl_Window* mapDialog(Ihandle* dialog);
void unmapElement(Ihandle* element);
/* Gives the keyboard focus to the element the dialog's STARTFOCUS names, or
 * else to the first in its tree that can take it (a canvas, list, dial,
 * button or toggle, when active). */
void focusAtStart(Ihandle* dialog);
/* Applies an attribute set from the program to a mapped element. */
void applyAttribute(Ihandle* element, const std::string& name);

/* Layout (fltk_layout.cpp): natural sizes of a subtree, and placing it in a
 * rectangle of its window. */
void measure(Ihandle* element);
/* No window or widget is larger than this either way: more than any screen,
 * and within what an X server takes. */
constexpr int largestSize = 16384;
void place(Ihandle* element, int x, int y, int width, int height);
/* Overrides width and height with the element's SIZE or RASTERSIZE, each
 * part where given. */
void userSize(const Ihandle* element, int& width, int& height);
/* The average width of a character and the height of a line of the default
 * font, in pixels. A SIZE unit is a quarter of the first across and an
 * eighth of the second down. */
int averageCharacterWidth();
int fontLineHeight();

/* Widgets of the element kinds that need more than a stock widget. */
Fl_Widget* createGlCanvas(Ihandle* element);
/* Ends the process with a message on standard error when the display has no
 * OpenGL visual for a canvas in the element's subtree: FLTK would only warn
 * and leave the canvas grey. */
void requireGlVisuals(Ihandle* dialog, Ihandle* element);
void glCanvasMakeCurrent(Fl_Widget* canvas);
void glCanvasSwapBuffers(Fl_Widget* canvas);
enum class DialShape { Horizontal, Vertical, Circular };
/* From the dial's ORIENTATION; horizontal by default. */
DialShape dialShapeOf(const Ihandle* element);
Fl_Widget* createDial(Ihandle* element);
Fl_Widget* createList(Ihandle* element, bool dropdown);
/* Lists: reloads the items from the attributes "1", "2", ...; selects the
 * item named by VALUE without calling ACTION (one that names no item keeps
 * the selection). */
void listLoadItems(Ihandle* element);
void listSelectFromValue(Ihandle* element);
/* The height a plain list's widget needs to show all its items and no empty
 * row below them (one row when it has none), its border included. */
int listItemsHeight(const Fl_Widget* list);
/* The width a plain list needs to show items this wide without a scroll bar. */
int listWidthFor(const Fl_Widget* list, int widestText);
/* Scrolls a plain list to its first item, or as far as the selection needs
 * to be seen: selecting scrolls, and before the layout the list has no room. */
void listShowFromTop(Ihandle* element);

/* Keys and clicks (fltk_events.cpp): the K_ANY search from the focused
 * element up; a press on an element whose FOCUSONCLICK is NO leaves the
 * keyboard focus where it was. */
int dispatchEvent(int event, Fl_Window* window);
/* False when the element's FOCUSONCLICK is NO: a click acts without giving
 * it the keyboard focus (Tab still gives it the focus). */
bool focusOnClick(const Ihandle* element);

/* The alarm window (fltk_alarm.cpp). */
int runAlarm(const char* title, const char* message, const char* b1, const char* b2,
             const char* b3);

}  // namespace iup::fltk

#endif
