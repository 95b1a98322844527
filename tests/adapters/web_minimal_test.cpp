// SPDX-License-Identifier: MIT
/*
 * web_minimal_test.cpp: minimal_glfw built for the browser (emscripten),
 * served over HTTP and run in headless Chromium, which the test drives
 * through its DevTools protocol (tests/run_web_test.sh builds the page and
 * names its folder in WEB_PAGE_DIR). A drag and one wheel notch must turn
 * the box and zoom it one step in the page's pictures, and the view the
 * page writes after each (its V key) must be the native library's after
 * the same calls, at a device pixel ratio of 1 and of 2.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "camera/camera.h"
#include "devtools.h"
#include "view_text.h"
#include "xdriver.h"

namespace {

constexpr int kWidth = 640, kHeight = 480; /* the page's CSS pixels */
constexpr std::uint32_t kBackgroundRgb = 0x292B33;
/* How long the page may take to answer; a browser on a loaded machine
 * can fall seconds behind. */
constexpr double kAnswerSeconds = 30.0;
constexpr double kKeyRetrySeconds = 5.0;

class WebPage : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        const char* folder = std::getenv("WEB_PAGE_DIR");
        if (folder == nullptr) {
            GTEST_SKIP() << "WEB_PAGE_DIR names no page (run through run_web_test.sh)";
        }
        server_ = std::make_unique<devtools::FileServer>(folder);
        ASSERT_GT(server_->port(), 0) << "no port to serve the page on";
        const char* chromium = std::getenv("CHROMIUM");
        browser_ = std::make_unique<devtools::Browser>(chromium != nullptr ? chromium : "chromium");
        ASSERT_TRUE(browser_->started()) << "Chromium did not start or answer";
        ratio_ = GetParam();
        browser_->call("Runtime.enable");
        browser_->call("Page.enable");
        browser_->call("Emulation.setDeviceMetricsOverride",
                       R"({"width":640,"height":480,"mobile":false,"deviceScaleFactor":)" +
                           std::to_string(ratio_) + "}");
        browser_->call("Page.navigate", R"({"url":"http://127.0.0.1:)" +
                                            std::to_string(server_->port()) +
                                            R"(/minimal_glfw.html"})");
        ASSERT_TRUE(xdriver::waitFor(
            [&] {
                return evaluate("typeof Module == 'object' && Module.calledRun === true") == "true";
            },
            kAnswerSeconds))
            << "the page did not start";

        camCreate(&reference_);
        camSetBox(&reference_, -0.5, 0.5, -1.0, 1.0, -1.5, 1.5);
        camSetViewport(&reference_, kWidth * ratio_, kHeight * ratio_);
        camReset(&reference_);
    }
    void TearDown() override {
        camDestroy(&reference_);
    }

    /* A JavaScript expression's value in the page, as JSON. */
    std::string evaluate(const std::string& expression) {
        const std::string answer = browser_->call(
            "Runtime.evaluate", R"({"returnByValue":true,"expression":")" + expression + "\"}");
        const size_t at = answer.find(R"("value":)");
        if (at == std::string::npos) {
            return "";
        }
        const size_t start = at + 8, end = answer.find_first_of(",}", start);
        return answer.substr(start, end - start);
    }
    xdriver::Image screenshot() {
        const std::string answer = browser_->call("Page.captureScreenshot", R"({"format":"png"})");
        char name[] = "/tmp/web-screenshotXXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) {
            return {};
        }
        close(fd);
        std::ofstream(name, std::ios::binary)
            << devtools::unbase64(devtools::field(answer, "data"));
        xdriver::Image image = xdriver::readPng(name);
        std::remove(name);
        return image;
    }
    /* Waits for a picture with the box that differs from `before`. */
    xdriver::Image pictureOtherThan(const xdriver::Image& before) {
        xdriver::Image now;
        xdriver::waitFor(
            [&] {
                now = screenshot();
                return now.width > 0 && now.pixels != before.pixels && boxOf(now).width > 0;
            },
            kAnswerSeconds);
        return now;
    }
    static xdriver::Rect boxOf(const xdriver::Image& image) {
        int left = image.width, top = image.height, right = -1, bottom = -1;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (image.at(x, y) != kBackgroundRgb) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            }
        }
        return right < 0 ? xdriver::Rect{}
                         : xdriver::Rect{left, top, right + 1 - left, bottom + 1 - top};
    }
    void mouse(const char* type, int x, int y, const std::string& extra) {
        browser_->call("Input.dispatchMouseEvent",
                       std::string(R"({"type":")") + type + R"(","x":)" + std::to_string(x) +
                           R"(,"y":)" + std::to_string(y) + extra + "}");
    }
    /* Presses V, and returns the line the page writes for it. Now and then
     * a key given to the page brings no line though the page goes on
     * drawing (one run in some dozens, under load), so V is pressed again
     * while no line has come; it only prints the view. */
    std::string pageView() {
        const size_t seen = browser_->console().size();
        std::string line;
        xdriver::waitFor(
            [&] {
                for (const char* type : {"keyDown", "keyUp"}) {
                    browser_->call("Input.dispatchKeyEvent",
                                   std::string(R"({"type":")") + type +
                                       R"(","key":"v","code":"KeyV","windowsVirtualKeyCode":86})");
                }
                xdriver::waitFor(
                    [&] {
                        const std::vector<std::string> lines = browser_->console();
                        line = lines.size() > seen ? lines[seen] : "";
                        return !line.empty();
                    },
                    kKeyRetrySeconds);
                return !line.empty();
            },
            kAnswerSeconds);
        return line;
    }

    std::unique_ptr<devtools::FileServer> server_;
    std::unique_ptr<devtools::Browser> browser_;
    int ratio_ = 1;
    char reference_ = 0;
};

TEST_P(WebPage, ADragAndOneNotchMoveTheBoxAsTheNativeLibraryDoes) {
    EXPECT_EQ(evaluate("Module.canvas.width"), std::to_string(kWidth * ratio_))
        << "the canvas does not have the screen's pixels";
    const xdriver::Image start = pictureOtherThan({});
    ASSERT_EQ(start.width, kWidth * ratio_);
    EXPECT_EQ(pageView(), viewText(&reference_)) << "the page starts at another view";

    /* A left drag: the page takes CSS pixels, the camera the canvas's. */
    mouse("mousePressed", 320, 240, R"(,"button":"left","buttons":1,"clickCount":1)");
    camPointerDown(&reference_, CAM_BUTTON_LEFT, 320 * ratio_, 240 * ratio_, 0);
    for (int step = 1; step <= 8; ++step) {
        mouse("mouseMoved", 320 + 6 * step, 240 + 2 * step, R"(,"button":"left","buttons":1)");
        camPointerMove(&reference_, (320 + 6 * step) * ratio_, (240 + 2 * step) * ratio_, 0);
    }
    mouse("mouseReleased", 368, 256, R"(,"button":"left","buttons":0,"clickCount":1)");
    camPointerUp(&reference_, CAM_BUTTON_LEFT, 368 * ratio_, 256 * ratio_, 0);
    EXPECT_EQ(pageView(), viewText(&reference_)) << "the drag";
    const xdriver::Image turned = pictureOtherThan(start);
    EXPECT_NE(turned.pixels, start.pixels) << "the drag did not turn the box";

    /* One notch of a mouse wheel toward the user (out, so that the box
     * stays in the picture), as browsers report it: 100 CSS pixels
     * (DevTools takes the screen's), the pointer brought there first. */
    CamView before, after;
    camGetView(&reference_, &before);
    mouse("mouseMoved", 300, 200, R"(,"buttons":0)");
    mouse("mouseWheel", 300, 200, R"(,"deltaX":0,"deltaY":)" + std::to_string(100 * ratio_));
    camWheel(&reference_, 300 * ratio_, 200 * ratio_, -1.0, 0);
    camGetView(&reference_, &after);
    EXPECT_EQ(pageView(), viewText(&reference_)) << "the wheel notch";
    const xdriver::Image zoomed = pictureOtherThan(turned);
    const xdriver::Rect a = boxOf(turned), b = boxOf(zoomed);
    const double step = (after.winTop - after.winBottom) / (before.winTop - before.winBottom);
    ASSERT_GT(step, 1.0);
    /* Wholly in the picture before and after, the box shrinks by the step
     * both ways. */
    ASSERT_TRUE(b.x > 0 && b.y > 0 && b.x + b.width < zoomed.width &&
                b.y + b.height < zoomed.height)
        << "the box left the picture";
    EXPECT_NEAR(double(a.width) / b.width, step, 0.02 * step);
    EXPECT_NEAR(double(a.height) / b.height, step, 0.02 * step);
}

INSTANTIATE_TEST_SUITE_P(DevicePixelRatio, WebPage, ::testing::Values(1, 2));

}  // namespace
