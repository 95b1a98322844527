// SPDX-License-Identifier: MIT
/*
 * four_views_test.cpp: the split-view example (examples/four_views.c) as
 * its users meet it, built against the installed package
 * (tests/run_example_test.sh names it in EXAMPLE_PROGRAM) and driven with
 * XTest on a virtual X server. Each view is driven in turn: a drag, a drag
 * that wanders into the other quarters, a wheel notch and a key over it
 * must move that view exactly as the library calls they stand for move a
 * reference of it, in its own pixels, and leave the other three as they
 * were.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "example_output.h"
#include "view_text.h"
#include "xdriver.h"

namespace {

constexpr int kQuarterWidth = 400, kQuarterHeight = 300;

/* The example's views, as it sets them up: direction, up, projection, and
 * its quarter's top left in window coordinates. */
struct Setup {
    double direction[3], up[3];
    char projection;
    int left, top;
};
const Setup kSetups[4] = {
    {{-1.0, -1.0, -1.0}, {0.0, 1.0, 0.0}, 'p', 400, 0},
    {{0.0, -1.0, 0.0}, {0.0, 0.0, -1.0}, 'o', 0, 0},
    {{0.0, 0.0, -1.0}, {0.0, 1.0, 0.0}, 'o', 0, 300},
    {{-1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, 'o', 400, 300},
};

class FourViews : public ::testing::Test {
protected:
    void SetUp() override {
        const char* program = std::getenv("EXAMPLE_PROGRAM");
        if (program == nullptr) {
            GTEST_SKIP() << "EXAMPLE_PROGRAM names no four_views (run through run_example_test.sh)";
        }
        ASSERT_TRUE(xdriver::connect()) << "no X display";
        example_ = std::make_unique<ExampleOutput>(program);
        ASSERT_TRUE(example_->started());
        const xdriver::WindowId window = viewerprocess::waitForFirstFrame("four_views", 30.0);
        ASSERT_NE(window, 0u) << "no window titled four_views";
        area_ = xdriver::geometry(window);
        for (int i = 0; i < 4; ++i) {
            void* reference = &references_[i];
            camCreate(reference);
            camSetBox(reference, -0.5, 0.5, -1.0, 1.0, -1.5, 1.5);
            camSetViewport(reference, kQuarterWidth, kQuarterHeight);
            camResetFrom(reference, kSetups[i].direction, kSetups[i].up);
            camSwitchProjection(reference, kSetups[i].projection);
        }
        expectViews("the start");
    }
    void TearDown() override {
        for (char& reference : references_) {
            camDestroy(&reference);
        }
    }

    /* Waits until every view the example shows is its reference's. */
    void expectViews(const std::string& after) {
        for (int i = 0; i < 4; ++i) {
            const std::string name = "view" + std::to_string(i);
            EXPECT_TRUE(example_->waitFor(name, viewText(&references_[i])))
                << "after " << after << ", " << name << " shows " << example_->last(name)
                << " where its reference shows " << viewText(&references_[i]);
        }
    }
    /* A left drag through window points; the reference of view `i` takes
     * it in its quarter's pixels. */
    void drag(int i, const std::vector<std::pair<int, int>>& points) {
        xdriver::movePointer(area_.x + points[0].first, area_.y + points[0].second);
        xdriver::pressButton(1);
        void* reference = &references_[i];
        const int dx = kSetups[i].left, dy = kSetups[i].top;
        camPointerDown(reference, CAM_BUTTON_LEFT, points[0].first - dx, points[0].second - dy, 0);
        for (const auto& p : points) {
            xdriver::movePointer(area_.x + p.first, area_.y + p.second);
            camPointerMove(reference, p.first - dx, p.second - dy, 0);
        }
        xdriver::releaseButton(1);
        camPointerUp(reference, CAM_BUTTON_LEFT, points.back().first - dx,
                     points.back().second - dy, 0);
    }

    std::unique_ptr<ExampleOutput> example_;
    xdriver::Rect area_;
    std::array<char, 4> references_{};
};

TEST_F(FourViews, EachViewTakesTheInputOverItInItsOwnPixelsAndTheOthersStay) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int x = kSetups[i].left + 150, y = kSetups[i].top + 120;
        drag(i, {{x, y}, {x + 20, y + 10}, {x + 60, y + 35}});
        expectViews("a drag in view " + std::to_string(i));

        /* Into the next quarter over and back out of the window's middle:
         * the drag stays with the view it began in. */
        drag(i, {{x, y}, {400 + (x + 200) % 400, (y + 150) % 600}, {410, 290}});
        expectViews("a drag from view " + std::to_string(i) + " across the others");

        xdriver::click(area_.x + x + 30, area_.y + y + 40, 4);
        camWheel(&references_[i], 180, 160, 1.0, 0);
        expectViews("a wheel notch over view " + std::to_string(i));

        xdriver::movePointer(area_.x + x, area_.y + y);
        xdriver::typeKey("Left");
        camKey(&references_[i], CAM_K_LEFT);
        expectViews("Left over view " + std::to_string(i));
    }
}

}  // namespace
