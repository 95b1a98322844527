// SPDX-License-Identifier: MIT
/*
 * fltk_layout.cpp: natural sizes and placement of a dialog's elements.
 *
 * measure() works bottom-up: leaves from their text or their SIZE or
 * RASTERSIZE, boxes from their children plus MARGIN and GAP. place() works
 * top-down: a box hands out the space beyond its children's natural sizes in
 * equal shares to the children that expand along it most strongly (see
 * Expand; fill always does, unless it has a size of its own); across it, an
 * expanding child takes the whole breadth and the others are aligned by
 * ALIGNMENT. The leftover pixels of an uneven share go one each to the first
 * sharers, so the last one ends on the box's edge. Every widget gets at least
 * one pixel each way, as X windows cannot be empty, and at most largestSize.
 * Sizes in pixels (RASTERSIZE, MARGIN, GAP and the paddings here) are meant
 * for 96 dpi and are scaled to the display; SIZE, in characters, follows the
 * font, which is scaled already.
 */
#include "fltk_backend.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace iup::fltk {
namespace {

/* Each size read from SIZE, RASTERSIZE, MARGIN or GAP, each natural size
 * and each widget's size and position is clamped to 0..largestSize; sums are
 * taken in long, so they cannot overflow before being clamped. */
int clampedSize(long pixels) {
    return static_cast<int>(std::clamp<long>(pixels, 0, largestSize));
}

/* Frame: border width on each side and below (at 96 dpi); the title band
 * above. */
int frameBorder() {
    return scaled(6);
}

/* Reads "WxH" where either part may be missing; missing or invalid parts
 * leave width or height as they are. */
void parseSize(const char* text, int& width, int& height) {
    if (!text) {
        return;
    }
    auto part = [](const char* begin, const char* end, int& out) {
        if (begin == end) {
            return;
        }
        char* stop = nullptr;
        const long value = std::strtol(begin, &stop, 10);
        if (stop == end && value >= 0) {
            out = clampedSize(value);
        }
    };
    const char* cross = std::strpbrk(text, "xX");
    const char* end = text + std::strlen(text);
    part(text, cross ? cross : end, width);
    if (cross) {
        part(cross + 1, end, height);
    }
}

bool hasUserSize(const Ihandle* element) {
    return attribute(element, "SIZE") || attribute(element, "RASTERSIZE");
}

void textSize(const char* text, int& width, int& height) {
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    width = 0;
    height = 0;
    fl_measure(text ? text : "", width, height, 0);
    height = std::max(height, fl_height());
}

bool isBox(ElementType kind) {
    return kind == ElementType::Vbox || kind == ElementType::Hbox;
}

/* A GAP, scaled to the display. */
int gapOf(const Ihandle* element) {
    const char* text = attribute(element, "GAP");
    const long value = text ? std::strtol(text, nullptr, 10) : 0;
    return clampedSize(scaled(clampedSize(value)));
}

/* "WxH" in pixels at 96 dpi, as parseSize, scaled to the display. */
void parseScaledSize(const char* text, int& width, int& height) {
    int w = -1, h = -1;
    parseSize(text, w, h);
    if (w >= 0) {
        width = clampedSize(scaled(static_cast<long>(w)));
    }
    if (h >= 0) {
        height = clampedSize(scaled(static_cast<long>(h)));
    }
}

void marginOf(const Ihandle* element, int& x, int& y) {
    x = 0;
    y = 0;
    parseScaledSize(attribute(element, "MARGIN"), x, y);
}

void naturalLeafSize(const Ihandle* element, NativeElement& native) {
    int& w = native.naturalWidth;
    int& h = native.naturalHeight;
    const char* title = attribute(element, "TITLE");
    switch (native.kind) {
        case ElementType::Label:
            textSize(title, w, h);
            w += scaled(4);
            h += scaled(4);
            break;
        case ElementType::Button:
            textSize(title, w, h);
            w += 2 * averageCharacterWidth() + scaled(8);
            h += scaled(10);
            break;
        case ElementType::Toggle:
            textSize(title, w, h);
            w += scaled(28);
            h += scaled(6);
            break;
        case ElementType::List: {
            int widest = 4 * averageCharacterWidth(), lineHeight = 0;
            for (int item = 1;; ++item) {
                const char* text = attribute(element, std::to_string(item).c_str());
                if (!text) {
                    break;
                }
                int iw = 0;
                textSize(text, iw, lineHeight);
                widest = std::max(widest, iw);
            }
            lineHeight = std::max(lineHeight, fl_height());
            w = native.dropdown ? widest + scaled(34) : listWidthFor(native.widget, widest);
            /* A plain list is as tall as its items, without empty rows. */
            h = native.dropdown ? lineHeight + scaled(10) : listItemsHeight(native.widget);
            break;
        }
        case ElementType::Dial: {
            const DialShape shape = dialShapeOf(element);
            const bool vertical = shape == DialShape::Vertical;
            const bool circular = shape == DialShape::Circular;
            w = scaled(circular ? 40 : vertical ? 22 : 96);
            h = scaled(circular ? 40 : vertical ? 96 : 22);
            break;
        }
        case ElementType::GlCanvas:
            w = scaled(128);
            h = scaled(128);
            break;
        default:
            w = 0;
            h = 0;
            break;
    }
}

/* X windows (the GL canvas has one) must be at least 1 pixel and at most
 * what the server takes either way. */
void placeWidget(Ihandle* element, long x, long y, long width, long height) {
    if (Fl_Widget* widget = nativeOf(element)->widget) {
        widget->resize(clampedSize(x), clampedSize(y), std::max(1, clampedSize(width)),
                       std::max(1, clampedSize(height)));
    }
}

/* A child alone in a rectangle (in a frame or a dialog): it fills the
 * rectangle along the directions it expands in, else keeps its size. */
void placeAlone(Ihandle* child, int x, int y, int width, int height) {
    const NativeElement* native = nativeOf(child);
    place(child, x, y, native->expandWidth != Expand::No ? width : native->naturalWidth,
          native->expandHeight != Expand::No ? height : native->naturalHeight);
}

void placeBox(Ihandle* box, int x, int y, int width, int height) {
    const bool vertical = nativeOf(box)->kind == ElementType::Vbox;
    int marginX = 0, marginY = 0;
    marginOf(box, marginX, marginY);
    const int gap = gapOf(box);
    const int innerX = x + marginX, innerY = y + marginY;
    const int innerWidth = std::max(0, width - 2 * marginX);
    const int innerHeight = std::max(0, height - 2 * marginY);

    auto alongOf = [vertical](const NativeElement* n) {
        return vertical ? n->expandHeight : n->expandWidth;
    };
    long used = 0;
    Expand strongest = Expand::No;
    for (const Ihandle* child : box->children) {
        const NativeElement* n = nativeOf(child);
        used += vertical ? n->naturalHeight : n->naturalWidth;
        strongest = std::max(strongest, alongOf(n));
    }
    auto expandsAlong = [&](const NativeElement* n) {
        return strongest != Expand::No && alongOf(n) == strongest;
    };
    int sharers = 0;
    for (const Ihandle* child : box->children) {
        if (expandsAlong(nativeOf(child))) {
            ++sharers;
        }
    }
    used += static_cast<long>(gap) * (static_cast<long>(box->children.size()) - 1);
    const long free = std::max(0L, (vertical ? innerHeight : innerWidth) - used);
    const long share = sharers ? free / sharers : 0;
    long leftOver = sharers ? free % sharers : 0;

    const char* alignment = attribute(box, "ALIGNMENT");
    const bool centre = sameText(alignment, "ACENTER");
    const bool end = sameText(alignment, vertical ? "ARIGHT" : "ABOTTOM");
    const int breadth = vertical ? innerWidth : innerHeight;

    long along = vertical ? innerY : innerX;
    for (Ihandle* child : box->children) {
        const NativeElement* n = nativeOf(child);
        int length = vertical ? n->naturalHeight : n->naturalWidth;
        if (expandsAlong(n)) {
            length += static_cast<int>(share + (leftOver > 0 ? 1 : 0));
            if (leftOver > 0) {
                --leftOver;
            }
        }
        const bool fillsBreadth = (vertical ? n->expandWidth : n->expandHeight) != Expand::No;
        const int size = fillsBreadth ? breadth : (vertical ? n->naturalWidth : n->naturalHeight);
        long across = vertical ? innerX : innerY;
        if (centre) {
            across += (breadth - size) / 2;
        }
        if (end) {
            across += breadth - size;
        }
        if (vertical) {
            place(child, clampedSize(across), clampedSize(along), size, length);
        } else {
            place(child, clampedSize(along), clampedSize(across), length, size);
        }
        along += length + gap;
    }
}

}  // namespace

/* RASTERSIZE wins over SIZE. Only the layer's own sizes are scaled: the
 * attribute keeps the value written. */
void userSize(const Ihandle* element, int& width, int& height) {
    int unitsWide = -1, unitsHigh = -1;
    parseSize(attribute(element, "SIZE"), unitsWide, unitsHigh);
    if (unitsWide >= 0) {
        width = clampedSize(static_cast<long>(unitsWide) * averageCharacterWidth() / 4);
    }
    if (unitsHigh >= 0) {
        height = clampedSize(static_cast<long>(unitsHigh) * fontLineHeight() / 8);
    }
    parseScaledSize(attribute(element, "RASTERSIZE"), width, height);
}

int averageCharacterWidth() {
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    const char* sample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return std::max(1, static_cast<int>(std::lround(fl_width(sample) / 52)));
}

int fontLineHeight() {
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    return std::max(1, fl_height());
}

void measure(Ihandle* element) {
    NativeElement& native = *nativeOf(element);
    for (Ihandle* child : element->children) {
        measure(child);
    }

    native.expandWidth = native.expandHeight = Expand::No;
    if (isBox(native.kind) || native.kind == ElementType::Frame ||
        native.kind == ElementType::Dialog) {
        const bool vertical = native.kind != ElementType::Hbox;
        long along = 0;
        int across = 0;
        for (Ihandle* child : element->children) {
            NativeElement& n = *nativeOf(child);
            if (n.kind == ElementType::Fill && !hasUserSize(child)) {
                /* fill stretches along its box only */
                if (native.kind == ElementType::Vbox) {
                    n.expandHeight = Expand::Own;
                }
                if (native.kind == ElementType::Hbox) {
                    n.expandWidth = Expand::Own;
                }
            }
            along += vertical ? n.naturalHeight : n.naturalWidth;
            across = std::max(across, vertical ? n.naturalWidth : n.naturalHeight);
            if (n.expandWidth != Expand::No) {
                native.expandWidth = Expand::FromChildren;
            }
            if (n.expandHeight != Expand::No) {
                native.expandHeight = Expand::FromChildren;
            }
        }
        if (isBox(native.kind) && !element->children.empty()) {
            along +=
                static_cast<long>(gapOf(element)) * static_cast<long>(element->children.size() - 1);
        }
        int marginX = 0, marginY = 0;
        if (isBox(native.kind)) {
            marginOf(element, marginX, marginY);
        }
        native.naturalWidth = clampedSize((vertical ? across : along) + 2L * marginX);
        native.naturalHeight = clampedSize((vertical ? along : across) + 2L * marginY);
        if (native.kind == ElementType::Frame) {
            int titleWidth = 0, titleHeight = 0;
            textSize(attribute(element, "TITLE"), titleWidth, titleHeight);
            native.naturalWidth = clampedSize(std::max(native.naturalWidth + 2L * frameBorder(),
                                                       titleWidth + static_cast<long>(scaled(24))));
            native.naturalHeight =
                clampedSize(static_cast<long>(native.naturalHeight) + titleHeight + frameBorder());
        }
    } else {
        naturalLeafSize(element, native);
        native.expandWidth = native.expandHeight =
            native.kind == ElementType::GlCanvas ? Expand::Own : Expand::No;
    }
    if (native.kind != ElementType::Dialog) {
        userSize(element, native.naturalWidth, native.naturalHeight);
    }

    if (const char* expand = attribute(element, "EXPAND")) {
        const bool yes = sameText(expand, "YES");
        const bool wide = yes || sameText(expand, "HORIZONTAL");
        const bool high = yes || sameText(expand, "VERTICAL");
        native.expandWidth = wide ? Expand::Own : Expand::No;
        native.expandHeight = high ? Expand::Own : Expand::No;
    }
}

void place(Ihandle* element, int x, int y, int width, int height) {
    NativeElement& native = *nativeOf(element);
    switch (native.kind) {
        case ElementType::Dialog:
            if (!element->children.empty()) {
                placeAlone(element->children.front(), 0, 0, width, height);
            }
            break;
        case ElementType::Vbox:
        case ElementType::Hbox:
            placeBox(element, x, y, width, height);
            break;
        case ElementType::Frame: {
            placeWidget(element, x, y, width, height);
            const int titleHeight = fontLineHeight();
            if (!element->children.empty()) {
                const int border = frameBorder();
                /* A frame given less than its border and title leaves its child
                 * a negative size, which every placer clamps as it does any
                 * other. */
                placeAlone(element->children.front(), x + border, y + titleHeight,
                           width - 2 * border, height - titleHeight - border);
            }
            break;
        }
        default:
            placeWidget(element, x, y, width, height);
            break;
    }
}

}  // namespace iup::fltk
