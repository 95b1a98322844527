// SPDX-License-Identifier: MIT
/*
 * fltk_list.cpp: single-selection lists, plain (Fl_Hold_Browser) or
 * drop-down (Fl_Choice). Item texts are shown literally: the browser is
 * told to read no format characters, the menu gets them escaped.
 *
 * The items live in the element's attributes "1", "2", ...; the widget shows
 * them. NativeElement::selectedItem remembers the selection so that a user's
 * change can report the item that lost it, and so that a selection made by
 * the program (VALUE) is told apart: it updates selectedItem without calling
 * ACTION. Relies on the core for attributes and handlers.
 */
#include "fltk_backend.h"

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace iup::fltk {
namespace {

/* A plain list: the browser, able to tell the height of its items. */
class ListBrowser final : public Fl_Hold_Browser {
public:
    ListBrowser() : Fl_Hold_Browser(0, 0, 1, 1) {}

    int itemsHeight() const {
        if (size() > 0) {
            return full_height();
        }
        fl_font(textfont(), textsize());
        return fl_height();
    }
};

std::string itemText(const Ihandle* element, int item) {
    const char* text = attribute(element, std::to_string(item).c_str());
    return text ? text : "";
}

int itemCount(const Ihandle* element) {
    int count = 0;
    while (attribute(element, std::to_string(count + 1).c_str())) {
        ++count;
    }
    return count;
}

/* A drop-down item's text as Fl_Menu_::add must be given it to show it
 * literally: add reads '/' as a submenu separator, a leading '_' as a
 * divider and '\\' as an escape of the next character; the menu then draws
 * the item as a label, '@' symbols and '&' shortcuts included. */
std::string menuLabel(const std::string& text) {
    std::string label;
    for (char c : literalLabel(text.c_str(), true)) {
        if (c == '/' || c == '\\' || c == '_') {
            label += '\\';
        }
        label += c;
    }
    return label;
}

int shownSelection(const Ihandle* element) {
    const NativeElement* native = nativeOf(element);
    if (native->dropdown) {
        return static_cast<Fl_Choice*>(native->widget)->value() + 1;
    }
    return static_cast<Fl_Hold_Browser*>(native->widget)->value();
}

/* Shows an item (from 1) as the selected one, or none for 0. A drop-down
 * has none only once its items are all gone, and FLTK's emptied menu shows
 * none already. */
void showSelected(const NativeElement& native, int item) {
    if (native.dropdown) {
        static_cast<Fl_Choice*>(native.widget)->value(item - 1);
    } else {
        static_cast<Fl_Hold_Browser*>(native.widget)->value(item);
    }
}

void selectionChanged(Fl_Widget*, void* data) {
    Ihandle* element = static_cast<Ihandle*>(data);
    NativeElement* native = nativeOf(element);
    const int before = native->selectedItem;
    const int now = shownSelection(element);
    if (now == before) {
        return;
    }
    if (now == 0) {
        /* A click on a browser's empty space took the selection away: the
         * list keeps the item it had, and nothing happened for the user. */
        showSelected(*native, before);
        return;
    }
    native->selectedItem = now;
    element->attributes["VALUE"] = std::to_string(now);
    std::string lost = itemText(element, before);
    std::string got = itemText(element, now);
    const Fl_Widget* widget = native->widget;
    /* A list with items always has one selected (listSelectFromValue), so
     * the user's change always takes it from one. */
    noteResult(callHandler<IFnsii>(element, "ACTION", lost.data(), before, 0));
    /* The first handler may have destroyed the list, or its dialog. */
    if (elementOfWidget(widget) == element) {
        noteResult(callHandler<IFnsii>(element, "ACTION", got.data(), now, 1));
    }
}

}  // namespace

Fl_Widget* createList(Ihandle* element, bool dropdown) {
    Fl_Widget* widget;
    if (dropdown) {
        widget = new Fl_Choice(0, 0, 1, 1);
    } else {
        auto* browser = new ListBrowser;
        browser->format_char(0); /* item texts are shown as they are */
        widget = browser;
    }
    widget->callback(selectionChanged, element);
    widget->when(FL_WHEN_CHANGED);
    return widget;
}

void listLoadItems(Ihandle* element) {
    NativeElement* native = nativeOf(element);
    const int count = itemCount(element);
    if (native->dropdown) {
        auto* choice = static_cast<Fl_Choice*>(native->widget);
        choice->clear();
        for (int item = 1; item <= count; ++item) {
            /* the form with a shortcut: the one-argument add splits at '|' */
            choice->add(menuLabel(itemText(element, item)).c_str(), 0, nullptr);
        }
    } else {
        auto* browser = static_cast<Fl_Hold_Browser*>(native->widget);
        browser->clear();
        for (int item = 1; item <= count; ++item) {
            browser->add(itemText(element, item).c_str());
        }
    }
}

/* The browser draws an item 6 pixels wider than its text. It shows a scroll
 * bar while the items do not fit beside the other bar, and it was first
 * drawn tiny, with both shown: so the width keeps room for the vertical bar
 * as well, or a list whose widest item nearly fills it keeps both bars,
 * which hide its last rows. */
int listWidthFor(const Fl_Widget* list, int widestText) {
    const auto* browser = static_cast<const ListBrowser*>(list);
    const Fl_Boxtype border = browser->box() ? browser->box() : FL_DOWN_BOX;
    return widestText + 6 + Fl::box_dw(border) + Fl::scrollbar_size();
}

int listItemsHeight(const Fl_Widget* list) {
    const auto* browser = static_cast<const ListBrowser*>(list);
    /* A browser without a box of its own draws FL_DOWN_BOX's border. */
    const Fl_Boxtype border = browser->box() ? browser->box() : FL_DOWN_BOX;
    return browser->itemsHeight() + Fl::box_dh(border);
}

void listShowFromTop(Ihandle* element) {
    const NativeElement* native = nativeOf(element);
    if (!native->dropdown) {
        auto* browser = static_cast<Fl_Hold_Browser*>(native->widget);
        browser->topline(1);
        browser->display(native->selectedItem); /* no item, 0, shows nothing else */
    }
}

/* A VALUE that names no item (0, negative, past the last, not a number)
 * leaves the selection as it was, or selects the first item when there was
 * none; VALUE then reads back the item selected. So a list that has items
 * always has exactly one selected. */
void listSelectFromValue(Ihandle* element) {
    NativeElement* native = nativeOf(element);
    const int count = itemCount(element);
    auto isItem = [count](int item) {
        return item >= 1 && item <= count;
    };
    const char* value = attribute(element, "VALUE");
    int item = value ? std::atoi(value) : 0;
    if (!isItem(item)) {
        item = isItem(native->selectedItem) ? native->selectedItem : std::min(count, 1);
    }
    native->selectedItem = item;
    if (item > 0) {
        element->attributes["VALUE"] = std::to_string(item);
    } else {
        element->attributes.erase("VALUE");
    }
    showSelected(*native, item);
}

}  // namespace iup::fltk
