// SPDX-License-Identifier: MIT
/*
 * xdriver.cpp: X11 driving and watching (see xdriver.h).
 * Relies on Xlib and the XTest extension, one display connection per process,
 * opened on first use and kept until exit; and on libpng for writing pictures.
 */
#include "xdriver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace xdriver {
namespace {

// Finds windows by title, sends them fake input and reads screen pixels over X, and converts the
// resulting images to and from PNG. The X functions share the connection held here, and the public
// ones check connect before using it, returning an empty result or doing nothing without a
// display. Lookups of windows run under IgnoreXErrors, while input and changes end with sync so
// that the server has handled them on return. Pixels travel as 0xRRGGBB values in an Image, from
// grab or readPng to the colour searches and writePng.
Display* display() {
    static Display* dpy = XOpenDisplay(nullptr);
    return dpy;
}

Window root() {
    return DefaultRootWindow(display());
}

/* Windows of other processes can vanish while they are being looked at; the
 * requests about them then fail with BadWindow, which must not end the test.
 * Errors are ignored only for the life of this guard, so the handler of a
 * toolkit in the same process stays in force otherwise. */
class IgnoreXErrors {
public:
    IgnoreXErrors() {
        // Xlib reports errors late. Syncing first delivers those of earlier requests to the old
        // handler. Guards may nest, as in findWindow and windowTitle: the inner one then saves the
        // ignoring handler and puts it back.
        XSync(display(), False);
        previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~IgnoreXErrors() {
        // Errors from requests made under the guard must arrive before the old handler returns, or
        // that handler would receive them.
        XSync(display(), False);
        XSetErrorHandler(previous);
    }
    IgnoreXErrors(const IgnoreXErrors&) = delete;
    IgnoreXErrors& operator=(const IgnoreXErrors&) = delete;

private:
    XErrorHandler previous;
};

std::vector<Window> childrenOf(Window window) {
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    if (XQueryTree(display(), window, &rootReturn, &parent, &children, &count) && children) {
        // The list belongs to Xlib, so it is copied before being freed. A window that has vanished
        // or has no children gives an empty vector.
        result.assign(children, children + count);
        XFree(children);
    }
    return result;
}

KeyCode keycodeOf(const std::string& keysym) {
    KeySym sym = XStringToKeysym(keysym.c_str());
    // 0 is no valid keycode and stands for both an unknown name and a keysym that no key produces.
    return sym == NoSymbol ? 0 : XKeysymToKeycode(display(), sym);
}

/* The keys that hold a modifier: "shift" and "ctrl". */
KeyCode modifierKey(const std::string& modifier) {
    if (modifier == "shift") {
        return keycodeOf("Shift_L");
    }
    if (modifier == "ctrl") {
        return keycodeOf("Control_L");
    }
    return 0;
}

// Scales one colour field of a pixel to 0..255, whatever its width. With mask 0xF800 the shift is
// 11 and max is 31, so a field value of 16 becomes 16 * 255 / 31 = 131.
uint32_t channel(unsigned long pixel, unsigned long mask) {
    // Without a set bit the loop below would find no place to stop, and max would be a zero
    // divisor.
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (!((mask >> shift) & 1)) {
        ++shift;
    }
    unsigned long value = (pixel & mask) >> shift;
    unsigned long max = mask >> shift;
    return uint32_t(value * 255 / max);
}

}  // namespace

bool connect() {
    return display() != nullptr;
}

// Polls on the caller's thread, so the time a slow condition takes adds to the wait. The condition
// runs at least once, even with zero seconds.
bool waitFor(const std::function<bool()>& cond, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (cond()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // One last look, for a condition that came true since the check above.
            return cond();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string windowTitle(WindowId window) {
    if (!connect()) {
        return {};
    }
    IgnoreXErrors guard;
    std::string title;
    XTextProperty prop;
    Atom netName = XInternAtom(display(), "_NET_WM_NAME", False);
    // The _NET_WM_NAME property comes first; the older WM_NAME, read by XFetchName, is used only
    // when that is absent. A window with neither gives an empty title.
    if (XGetTextProperty(display(), window, &prop, netName) && prop.value) {
        title.assign(reinterpret_cast<char*>(prop.value), prop.nitems);
        XFree(prop.value);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(display(), window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

WindowId findWindow(const std::string& title) {
    if (!connect()) {
        return 0;
    }
    IgnoreXErrors guard;
    // Only direct children of the root are compared, and the first exact match wins.
    for (Window w : childrenOf(root())) {
        if (windowTitle(w) == title) {
            return w;
        }
    }
    return 0;
}

bool isViewable(WindowId window) {
    if (!connect()) {
        return false;
    }
    IgnoreXErrors guard;
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(display(), window, &attrs)) {
        return false;
    }
    // IsViewable means that the window and all its ancestors are mapped; a mapped window inside an
    // unmapped one does not count.
    return attrs.map_state == IsViewable;
}

WindowId waitForWindow(const std::string& title, double seconds) {
    WindowId found = 0;
    waitFor(
        [&] {
            // The search is repeated on each poll because the window may appear late or be
            // replaced by another with the same title.
            found = findWindow(title);
            return found && isViewable(found);
        },
        seconds);
    // After a timeout, found may hold a window that exists but is not shown, so viewability
    // decides again.
    return found && isViewable(found) ? found : 0;
}

Rect geometry(WindowId window) {
    Rect r;
    if (!connect()) {
        return r;
    }
    IgnoreXErrors guard;
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(display(), window, &attrs)) {
        return r;
    }
    Window child = 0;
    // The position in attrs is relative to the parent, so the window's own origin is translated to
    // root coordinates, which grab and movePointer use.
    XTranslateCoordinates(display(), window, root(), 0, 0, &r.x, &r.y, &child);
    r.width = attrs.width;
    r.height = attrs.height;
    return r;
}

Rect largestChild(WindowId window) {
    if (!connect()) {
        return Rect{};
    }
    IgnoreXErrors guard;
    // Stands as the answer only if the window has no descendants.
    Rect best = geometry(window);
    bool found = false;
    std::vector<Window> pending = childrenOf(window);
    while (!pending.empty()) {
        Window w = pending.back();
        pending.pop_back();
        Rect r = geometry(w);
        // The first descendant replaces the window itself, whatever its size; later ones must be
        // strictly larger. In an 800x600 window holding 800x40 and 640x480 children, the result is
        // the 640x480 one.
        if (!found || long(r.width) * r.height > long(best.width) * best.height) {
            best = r;
            found = true;
        }
        // Descendants at every depth are examined, not just direct children.
        for (Window c : childrenOf(w)) {
            pending.push_back(c);
        }
    }
    return best;
}

void sync() {
    if (connect()) {
        // Waits until the server has processed the requests, which does not mean that the program
        // receiving the events has reacted to them.
        XSync(display(), False);
    }
}

void movePointer(int x, int y) {
    if (!connect()) {
        return;
    }
    XTestFakeMotionEvent(display(), DefaultScreen(display()), x, y, CurrentTime);
    sync();
}

void pressButton(int button) {
    if (!connect()) {
        return;
    }
    XTestFakeButtonEvent(display(), unsigned(button), True, CurrentTime);
    sync();
}

void releaseButton(int button) {
    if (!connect()) {
        return;
    }
    XTestFakeButtonEvent(display(), unsigned(button), False, CurrentTime);
    sync();
}

void click(int x, int y, int button) {
    // The pointer moves first because a fake button event carries no position and lands wherever
    // the pointer is.
    movePointer(x, y);
    pressButton(button);
    releaseButton(button);
}

void typeKey(const std::string& keysym, const std::vector<std::string>& modifiers) {
    if (!connect()) {
        return;
    }
    KeyCode key = keycodeOf(keysym);
    if (!key) {
        std::fprintf(stderr, "xdriver: no key for keysym '%s'\n", keysym.c_str());
        return;
    }
    for (const auto& m : modifiers) {
        XTestFakeKeyEvent(display(), modifierKey(m), True, CurrentTime);
    }
    XTestFakeKeyEvent(display(), key, True, CurrentTime);
    XTestFakeKeyEvent(display(), key, False, CurrentTime);
    // Modifiers are released in reverse order, as a hand would: for ctrl and shift, shift goes up
    // before ctrl.
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) {
        XTestFakeKeyEvent(display(), modifierKey(*m), False, CurrentTime);
    }
    sync();
}

// A key pressed with down set stays pressed in the server until a second call with down false.
void holdKey(const std::string& keysym, bool down) {
    if (!connect()) {
        return;
    }
    XTestFakeKeyEvent(display(), keycodeOf(keysym), down, CurrentTime);
    sync();
}

// Asks the program to close the window, as a window manager does. The program decides what
// follows, so the window may still exist on return.
void requestClose(WindowId window) {
    if (!connect()) {
        return;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(display(), window, False, NoEventMask, &event);
    sync();
}

void resize(WindowId window, int width, int height) {
    if (!connect()) {
        return;
    }
    XResizeWindow(display(), window, unsigned(width), unsigned(height));
    sync();
}

// Replaces the whole resource text on the root window, which Xlib programs read when they open the
// display. Those already running keep what they have read.
void setResources(const std::string& text) {
    if (!connect()) {
        return;
    }
    const Atom property = XInternAtom(display(), "RESOURCE_MANAGER", False);
    // Removing the property matches resources(), which gives an empty text when there is none, so
    // a saved value can be passed back to restore the earlier state.
    if (text.empty()) {
        XDeleteProperty(display(), root(), property);
    } else {
        XChangeProperty(display(), root(), property, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    }
    sync();
}

std::string resources() {
    if (!connect()) {
        return {};
    }
    const Atom property = XInternAtom(display(), "RESOURCE_MANAGER", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    // The length limit counts 32-bit units, so 1 << 24 allows 64 MiB. The returned count is in
    // bytes when the format is 8.
    if (XGetWindowProperty(display(), root(), property, 0, 1L << 24, False, XA_STRING, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        text.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    return text;
}

Rect visiblePart(const Rect& area) {
    if (!connect()) {
        return Rect{};
    }
    const int screenWidth = DisplayWidth(display(), DefaultScreen(display()));
    const int screenHeight = DisplayHeight(display(), DefaultScreen(display()));
    // Clips by corners, not by size: an area at x = -10 with width 100 runs from 0 to 90, leaving
    // width 90.
    const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
    const int x1 = std::min(area.x + area.width, screenWidth);
    const int y1 = std::min(area.y + area.height, screenHeight);
    if (x1 <= x0 || y1 <= y0) {
        return Rect{};
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

void move(WindowId window, int x, int y) {
    if (!connect()) {
        return;
    }
    XMoveWindow(display(), window, x, y);
    sync();
}

Image grab(const Rect& area) {
    Image image;
    if (!connect() || area.width <= 0 || area.height <= 0) {
        return image;
    }
    // Reading from the root gives what is on screen, including other windows that cover the area.
    // The area must lie inside the screen, or the server answers with BadMatch; visiblePart cuts
    // one to fit.
    XImage* x = XGetImage(display(), root(), area.x, area.y, unsigned(area.width),
                          unsigned(area.height), AllPlanes, ZPixmap);
    if (!x) {
        return image;
    }
    image.width = area.width;
    image.height = area.height;
    image.pixels.resize(size_t(area.width) * size_t(area.height));
    for (int y = 0; y < area.height; ++y) {
        for (int xx = 0; xx < area.width; ++xx) {
            unsigned long p = XGetPixel(x, xx, y);
            // Rows are stored top to bottom without padding. The masks come from the image, so the
            // result is 0xRRGGBB whatever the screen's channel layout.
            image.pixels[size_t(y) * size_t(area.width) + size_t(xx)] =
                channel(p, x->red_mask) << 16 | channel(p, x->green_mask) << 8 |
                channel(p, x->blue_mask);
        }
    }
    XDestroyImage(x);
    return image;
}

Rect Image::boundsOf(uint32_t rgb) const {
    // The limits start inverted so that the first match sets all four. If maxX is still -1
    // afterwards, no pixel matched.
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(x, y) == rgb) {
                if (x < minX) {
                    minX = x;
                }
                if (x > maxX) {
                    maxX = x;
                }
                if (y < minY) {
                    minY = y;
                }
                if (y > maxY) {
                    maxY = y;
                }
            }
        }
    }
    if (maxX < 0) {
        return Rect{};
    }
    // Both limits are inclusive, hence the added 1: matches from x = 3 to x = 7 give width 5.
    return Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

size_t Image::count(uint32_t rgb) const {
    size_t n = 0;
    for (uint32_t p : pixels) {
        n += p == rgb;
    }
    return n;
}

namespace {

/* The image as libpng's simplified interface takes it: 8-bit RGB rows. */
struct PngImage {
    png_image png{};
    std::vector<png_byte> rgb;

    explicit PngImage(const Image& image) {
        rgb.reserve(image.pixels.size() * 3);
        for (uint32_t p : image.pixels) {
            // The cast keeps the low eight bits, so 0x1A2B3C becomes the bytes 1A, 2B, 3C.
            rgb.push_back(png_byte(p >> 16));
            rgb.push_back(png_byte(p >> 8));
            rgb.push_back(png_byte(p));
        }
        png.version = PNG_IMAGE_VERSION;
        png.width = png_uint_32(image.width);
        png.height = png_uint_32(image.height);
        png.format = PNG_FORMAT_RGB;
    }
};

}  // namespace

/* Both free what libpng allocated, on failure too. */
bool writePng(const Image& image, const std::string& path) {
    PngImage png(image);
    // The zero row stride tells libpng that the rows are tightly packed, as PngImage builds them.
    return png_image_write_to_file(&png.png, path.c_str(), 0, png.rgb.data(), 0, nullptr) != 0;
}

bool writePng(const Image& image, std::FILE* file) {
    PngImage png(image);
    return png_image_write_to_stdio(&png.png, file, 0, png.rgb.data(), 0, nullptr) != 0;
}

Image readPng(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    Image image;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        return image;
    }
    // Set after the header is read, since that step fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it. libpng then converts other colour types to RGB.
    png.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&png);
        return image;
    }
    // The size is filled in only after a complete read, so a failure returns a default Image.
    image.width = int(png.width);
    image.height = int(png.height);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        image.pixels.push_back(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
    }
    return image;
}

}  // namespace xdriver
