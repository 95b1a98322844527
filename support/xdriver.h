// SPDX-License-Identifier: MIT
/*
 * xdriver.h: drives and watches X11 windows as a person would, for the
 * tests, the snapshot tool and the measurements: real pointer motion, button
 * and key events through the XTest extension, and the window's pixels
 * through XGetImage. Also waits on conditions with a deadline instead of
 * sleeping.
 *
 * Uses the display named by DISPLAY (scripts/with-xvfb.sh gives each run a
 * virtual X server of its own).
 */
#ifndef SUPPORT_XDRIVER_H
#define SUPPORT_XDRIVER_H

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace xdriver {

using WindowId = unsigned long;

/* Connects to the display on first use; false when there is none. */
bool connect();

/* Polls cond until it holds or the deadline passes. */
bool waitFor(const std::function<bool()>& cond, double seconds = 5.0);

/* The first top-level window whose title is exactly title, or 0. */
WindowId findWindow(const std::string& title);
/* Waits for such a window to be mapped and viewable; 0 when none came. */
WindowId waitForWindow(const std::string& title, double seconds = 10.0);
std::string windowTitle(WindowId window);
bool isViewable(WindowId window);

struct Rect {
    int x = 0, y = 0, width = 0, height = 0; /* x, y on the screen */
};
/* The window's rectangle in screen coordinates. */
Rect geometry(WindowId window);
/* The screen rectangle of the largest descendant window, or of the window
 * itself when it has none: the GL canvas, which has a native window of its
 * own, is the largest child of the viewer's dialog. */
Rect largestChild(WindowId window);

/* Input through XTest; positions in screen coordinates. */
void movePointer(int x, int y);
void pressButton(int button); /* 1 left, 2 middle, 3 right */
void releaseButton(int button);
void click(int x, int y, int button = 1);
/* Presses and releases a key given by its X keysym name ("Up", "w", "plus"),
 * with modifiers held: any of "shift", "ctrl". */
void typeKey(const std::string& keysym, const std::vector<std::string>& modifiers = {});
/* Holds a key down (down true) or lets it go, by keysym name. */
void holdKey(const std::string& keysym, bool down);
void sync();

/* What a window manager would do; the virtual X server runs none. */
void requestClose(WindowId window); /* WM_DELETE_WINDOW, as the close button sends */
void resize(WindowId window, int width, int height);
void move(WindowId window, int x, int y);

/* Sets the display's resource database (the root window's RESOURCE_MANAGER,
 * as a desktop's settings daemon or xrdb does) to the text, lines of
 * "name: value"; an empty text removes it. Programs read it when they open
 * the display. */
void setResources(const std::string& text);
/* The display's resource database as it is now; "" when there is none. */
std::string resources();

struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; /* 0xRRGGBB by rows from the top */
    uint32_t at(int x, int y) const {
        return pixels[size_t(y) * size_t(width) + size_t(x)];
    }
    /* The bounding box of the pixels of one colour; width 0 when there are none. */
    Rect boundsOf(uint32_t rgb) const;
    size_t count(uint32_t rgb) const;
};
/* The pixels of a screen rectangle, read from the root window. The
 * rectangle must lie on the screen (X refuses to read beyond it). */
Image grab(const Rect& area);
/* The part of a rectangle that lies on the screen; width 0 when none. */
Rect visiblePart(const Rect& area);

/* Writes an image as an 8-bit RGB PNG file; false when it cannot. */
bool writePng(const Image& image, const std::string& path);
/* Writes it to an open file instead, which stays open; false when it
 * cannot. */
bool writePng(const Image& image, std::FILE* file);
/* Reads a PNG file; an empty image when it is not one. */
Image readPng(const std::string& path);

}  // namespace xdriver

#endif
