// SPDX-License-Identifier: MIT
/*
 * minimal_glfw_test.cpp: the one-window examples, minimal_glfw (GLFW) and
 * qt_window (Qt 6), as their users meet them, built against the installed
 * package (tests/run_example_test.sh builds one and names it in
 * EXAMPLE_PROGRAM; its window has the program's name) and run on a virtual
 * X server. Everything they do with input goes through an adapter: a drag
 * turns the box, Shift+D gives the first picture back, the wheel zooms, a
 * taller window shows the box at the same size, and Esc, the program's own
 * key handling, which the adapter leaves alone, ends it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "viewer_process.h"
#include "xdriver.h"

namespace {

constexpr std::uint32_t kBackgroundRgb = 0x292B33; /* the examples' clear colour */

class OneWindowExample : public ::testing::Test {
protected:
    void SetUp() override {
        const char* program = std::getenv("EXAMPLE_PROGRAM");
        if (program == nullptr) {
            GTEST_SKIP() << "EXAMPLE_PROGRAM names no example (run through run_example_test.sh)";
        }
        const std::string path = program;
        const std::string title = path.substr(path.find_last_of('/') + 1);
        ASSERT_TRUE(xdriver::connect()) << "no X display";
        /* Under LeakSanitizer, a run that opens a window ends with blocks
         * that the X and GL libraries GLFW unloads at exit still hold;
         * unloaded, they cannot be named in a suppression, so leak checking
         * is off for the example's run. */
        const char* options = std::getenv("ASAN_OPTIONS");
        const std::string childOptions =
            (options != nullptr && *options != '\0' ? std::string(options) + ":" : "") +
            "detect_leaks=0";
        setenv("ASAN_OPTIONS", childOptions.c_str(), 1);
        pid_ = viewerprocess::start({program}, "/tmp", "");
        window_ = viewerprocess::waitForFirstFrame(title, 30.0);
        ASSERT_NE(window_, 0u) << "no window titled " << title;
    }
    void TearDown() override {
        viewerprocess::stop(pid_);
    }

    xdriver::Image picture() const {
        return xdriver::grab(xdriver::geometry(window_));
    }
    /* Where the box is: the pixels that are not the background. */
    static xdriver::Rect boxOf(const xdriver::Image& image) {
        xdriver::Rect box{image.width, image.height, 0, 0};
        int right = -1, bottom = -1;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (image.at(x, y) != kBackgroundRgb) {
                    box.x = std::min(box.x, x), right = std::max(right, x);
                    box.y = std::min(box.y, y), bottom = std::max(bottom, y);
                }
            }
        }
        box.width = right + 1 - box.x;
        box.height = bottom + 1 - box.y;
        return box;
    }
    /* Waits for a picture other than `before` that then holds still. */
    bool changesFrom(const xdriver::Image& before) const {
        xdriver::Image last = before;
        int still = 0;
        return xdriver::waitFor(
            [&] {
                const xdriver::Image now = picture();
                still = now.pixels != before.pixels && now.pixels == last.pixels ? still + 1 : 0;
                last = now;
                return still >= 3;
            },
            10.0);
    }
    void typeShiftD() const {
        xdriver::typeKey("d", {"shift"});
    }

    pid_t pid_ = -1;
    xdriver::WindowId window_ = 0;
};

TEST_F(OneWindowExample, DragWheelKeysResizeAndEscapeReachTheCameraThroughItsAdapter) {
    const xdriver::Rect area = xdriver::geometry(window_);
    const xdriver::Image reset = picture();
    const xdriver::Rect box = boxOf(reset);
    ASSERT_GT(box.width, 0) << "no box drawn";
    EXPECT_NEAR(box.x + box.width / 2.0, area.width / 2.0, 2.0);
    EXPECT_NEAR(box.y + box.height / 2.0, area.height / 2.0, 2.0);

    xdriver::movePointer(area.x + 320, area.y + 240);
    xdriver::pressButton(1);
    for (int step = 1; step <= 8; ++step) {
        xdriver::movePointer(area.x + 320 + 15 * step, area.y + 240 + 5 * step);
    }
    xdriver::releaseButton(1);
    ASSERT_TRUE(changesFrom(reset)) << "the drag did not turn the box";
    typeShiftD();
    ASSERT_TRUE(xdriver::waitFor([&] { return picture().pixels == reset.pixels; }))
        << "Shift+D did not give the first picture back";

    xdriver::click(area.x + 100, area.y + 100, 4);
    ASSERT_TRUE(changesFrom(reset)) << "the wheel did not zoom";
    typeShiftD();
    ASSERT_TRUE(xdriver::waitFor([&] { return picture().pixels == reset.pixels; }));

    /* Taller: the view widens to the new proportions, so the box keeps
     * its size on the screen and stays in the middle. */
    xdriver::resize(window_, area.width, area.height * 2);
    ASSERT_TRUE(xdriver::waitFor([&] {
        const xdriver::Image now = picture();
        const xdriver::Rect tall = boxOf(now);
        return now.height == area.height * 2 && std::abs(tall.height - box.height) <= 2 &&
               std::abs(tall.width - box.width) <= 2 &&
               std::abs(tall.y + tall.height / 2 - area.height) <= 2;
    })) << "the box is not drawn at its size in the middle of the taller window";

    xdriver::typeKey("Escape");
    int status = -1;
    ASSERT_TRUE(viewerprocess::waitExit(pid_, 10.0, &status)) << "Esc did not end the example";
    pid_ = -1;
    EXPECT_EQ(status, 0);
}

}  // namespace
