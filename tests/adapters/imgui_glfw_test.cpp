// SPDX-License-Identifier: MIT
/*
 * imgui_glfw_test.cpp: the Dear ImGui example (examples/imgui_glfw.cpp) as
 * its users meet it, built against the installed package
 * (tests/run_example_test.sh names it in EXAMPLE_PROGRAM) and driven with XTest
 * on a virtual X server. Input on the panel (a slider dragged, a preset
 * chosen from its list, the wheel, typing in its text field) must leave
 * the camera's view as it was; the
 * same input over the 3D view must move it exactly as the library calls it
 * stands for move a reference record. The example writes each view it
 * shows as a line, so the test sees every step the camera took.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "example_output.h"
#include "view_text.h"
#include "xdriver.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
/* Where the example's panel puts its widgets, in window coordinates. */
constexpr int kDampingY = 69, kSliderLeft = 20, kSliderMiddle = 130;
constexpr int kPresetX = 120, kPresetY = 115, kVtkX = 30, kVtkY = 224;
constexpr int kFieldX = 120, kFieldY = 138;
constexpr std::uint32_t kBackgroundRgb = 0x292B33; /* the example's clear colour */
constexpr int kPanelX = 300, kPanelY = 92;         /* beside the radio buttons */
/* Beside the reset button. ImGui 1.86 reads the pointer once a frame, so a
 * drag faster than a frame ends where ImGui takes its press to be: on
 * nothing there. */
constexpr int kEmptyX = 300, kEmptyY = 161;

class ImguiGlfw : public ::testing::Test {
protected:
    void SetUp() override {
        const char* program = std::getenv("EXAMPLE_PROGRAM");
        if (program == nullptr) {
            GTEST_SKIP() << "EXAMPLE_PROGRAM names no imgui_glfw (run through run_example_test.sh)";
        }
        ASSERT_TRUE(xdriver::connect()) << "no X display";
        example_ = std::make_unique<ExampleOutput>(program);
        ASSERT_TRUE(example_->started());
        const xdriver::WindowId window = viewerprocess::waitForFirstFrame("imgui_glfw", 30.0);
        ASSERT_NE(window, 0u) << "no window titled imgui_glfw";
        area_ = xdriver::geometry(window);
        camSetBox(&reference_, -0.5, 0.5, -1.0, 1.0, -1.5, 1.5);
        camSetViewport(&reference_, kWidth, kHeight);
        camReset(&reference_);
        ASSERT_TRUE(example_->waitFor("view", viewText(&reference_)))
            << "the example shows " << example_->last("view");
    }
    void TearDown() override {
        camDestroy(&reference_);
    }

    /* A left click on the panel, done once the panel has seen it pressed
     * and let go: ImGui 1.86 reads the button once a frame, so a second
     * click before that would merge with the first. */
    void clickPanel(int x, int y) const {
        const size_t seen = example_->values("button").size();
        xdriver::click(area_.x + x, area_.y + y, 1);
        ASSERT_TRUE(xdriver::waitFor([&] {
            return example_->values("button").size() >= seen + 2 &&
                   example_->last("button") == "up";
        })) << "the panel did not see the click at "
            << x << ", " << y << "; it wrote" << example_->tail(12);
    }
    void moveTo(int x, int y) const {
        xdriver::movePointer(area_.x + x, area_.y + y);
    }
    /* A left drag along the points, in window coordinates; the reference
     * takes the same, pressed and released at its ends. */
    void drag(const std::vector<std::pair<int, int>>& points, bool cameraSees) {
        moveTo(points[0].first, points[0].second);
        xdriver::pressButton(1);
        for (const auto& p : points) {
            moveTo(p.first, p.second);
        }
        xdriver::releaseButton(1);
        if (cameraSees) {
            camPointerDown(&reference_, CAM_BUTTON_LEFT, points[0].first, points[0].second, 0);
            for (const auto& p : points) {
                camPointerMove(&reference_, p.first, p.second, 0);
            }
            camPointerUp(&reference_, CAM_BUTTON_LEFT, points.back().first, points.back().second,
                         0);
        }
    }
    /* Waits for the example to show the reference's view. Input the
     * camera should not have seen comes before the input that leads there,
     * at another pixel, so a view it moved never shows the reference's. */
    void expectReferenceView(const char* after) {
        EXPECT_TRUE(example_->waitFor("view", viewText(&reference_)))
            << "after " << after << " the example shows " << example_->last("view")
            << " where the reference shows " << viewText(&reference_) << "; fields of view "
            << ::testing::PrintToString(example_->values("fov"));
    }

    std::unique_ptr<ExampleOutput> example_;
    xdriver::Rect area_;
    char reference_ = (camCreate(&reference_), 0);
};

TEST_F(ImguiGlfw, InputOnThePanelLeavesTheViewAndTheSameOverTheViewMovesIt) {
    /* A slider dragged: damping follows, the view does not. ImGui reads
     * the pointer once a frame, so the drag waits for the panel to see the
     * press and the slider to move before it lets go. Then a click at the
     * slider's left end sets none again, so that later drags do not
     * coast. */
    moveTo(kSliderLeft, kDampingY);
    xdriver::pressButton(1);
    ASSERT_TRUE(example_->waitFor("button", "down")) << "the panel did not see the press";
    moveTo(kSliderLeft + 40, kDampingY);
    moveTo(kSliderMiddle, kDampingY);
    ASSERT_TRUE(xdriver::waitFor([&] { return example_->last("damping") != "0"; }))
        << "the slider did not move";
    xdriver::releaseButton(1);
    ASSERT_TRUE(example_->waitFor("button", "up"));
    clickPanel(kSliderLeft, kDampingY);
    ASSERT_TRUE(example_->waitFor("damping", "0"));
    EXPECT_EQ(example_->values("view").size(), 1u) << "the slider's drag moved the camera";

    /* VTK's hands from the preset list, whose last item lies below the
     * panel, over the view: the click is the list's. */
    clickPanel(kPresetX, kPresetY);
    ASSERT_TRUE(xdriver::waitFor([&] {
        const xdriver::Image item = xdriver::grab({area_.x + kVtkX, area_.y + kVtkY, 1, 1});
        return !item.pixels.empty() && item.at(0, 0) != kBackgroundRgb;
    })) << "the preset list did not open; the example wrote"
        << example_->tail(12);
    clickPanel(kVtkX, kVtkY);
    ASSERT_TRUE(example_->waitFor("preset", "VTK"));
    camUseBindings(&reference_, CAM_BINDINGS_VTK);
    EXPECT_EQ(example_->values("view").size(), 1u) << "choosing a preset moved the camera";

    /* The wheel over the panel three times, then once over the view: one
     * zoom step, at the view's pixel. */
    moveTo(kPanelX, kPanelY);
    for (int i = 0; i < 3; ++i) {
        xdriver::click(area_.x + kPanelX, area_.y + kPanelY, 4);
    }
    xdriver::click(area_.x + 500, area_.y + 400, 4);
    camWheel(&reference_, 500, 400, 1.0, 0);
    expectReferenceView("the wheel over the panel and the view");
    const size_t views = example_->values("view").size();

    /* Typing in the text field: + and the arrows edit the line (or would,
     * were they held for a frame), not the view; Escape leaves the field
     * as it was. */
    clickPanel(kFieldX, kFieldY);
    ASSERT_TRUE(example_->waitFor("editing", "1")) << "the text field did not take the focus";
    xdriver::typeKey("KP_Add");
    xdriver::typeKey("Left");
    xdriver::typeKey("Up");
    xdriver::typeKey("x");
    ASSERT_TRUE(xdriver::waitFor([&] {
        const std::string field = example_->last("field");
        return field.find('+') != std::string::npos && field.find('x') != std::string::npos;
    })) << "the typing did not reach the text field: "
        << example_->last("field");
    /* ImGui 1.86 reads keys as held or not once a frame, characters from a
     * queue: Escape is held until the field has let go. */
    xdriver::holdKey("Escape", true);
    ASSERT_TRUE(example_->waitFor("editing", "0"));
    xdriver::holdKey("Escape", false);
    EXPECT_EQ(example_->values("view").size(), views) << "typing in the field moved the camera";

    /* The same keys over the view move it. */
    moveTo(600, 300);
    xdriver::typeKey("KP_Add");
    camKey(&reference_, CAM_K_plus);
    expectReferenceView("+ over the view");
    xdriver::typeKey("Left");
    camKey(&reference_, CAM_K_LEFT);
    expectReferenceView("Left over the view");

    /* A drag over the view turns it; one that crosses the panel goes on
     * to its release there. */
    drag({{500, 300}, {520, 310}, {560, 330}}, true);
    expectReferenceView("a drag over the view");
    drag({{400, 250}, {330, 200}, {kEmptyX, kEmptyY}}, true);
    expectReferenceView("a drag from the view across the panel");

    /* A drag begun on the panel never turns the camera, even out over the
     * view (the panel moves with it, away from where the wheel turns). */
    drag({{kPanelX, kPanelY}, {500, 400}, {600, 450}}, false);
    xdriver::click(area_.x + 100, area_.y + 500, 5);
    camWheel(&reference_, 100, 500, -1.0, 0);
    expectReferenceView("a drag from the panel and the wheel over the view");
}

}  // namespace
