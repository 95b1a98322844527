// SPDX-License-Identifier: MIT
/*
 * adapter_input_test.cpp: what the three window-system adapters share
 * (adapters/adapter_input.h), on its own, without a window system: a
 * window coordinate as a canvas pixel on screens of every density, held
 * within int's range; wheel notches bounded on their way to the camera;
 * the program's capture predicates.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <limits>

#include "adapters/adapter_input.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(AdapterInput, AWindowCoordinateIsThePixelItLiesInOnEveryDensity) {
    const struct {
        double coordinate;
        int pixels;
        int points;
        int pixel;
    } rows[] = {
        {10.7, 100, 100, 10}, /* one pixel a point */
        {10.7, 200, 100, 21}, /* two pixels a point */
        {10.0, 1, 2, 5},      /* a canvas one pixel wide for two points */
        {10.0, 2, 1, 20},     /* a window one point wide for two pixels */
        {3.0, 3, 2, 4},       /* one and a half pixels a point */
        {-0.5, 100, 100, -1}, /* left of the window: the pixel before it */
        {10.7, 0, 100, 10},   /* no pixels known yet: the coordinate as it is */
        {10.7, 100, 0, 10},   /* no window size known yet */
        {kNaN, 100, 100, 0},  /* no position at all */
        {1e300, 100, 100, INT_MAX},
        {-1e300, 200, 100, INT_MIN},
        {kInf, 100, 100, INT_MAX},
        {-kInf, 100, 100, INT_MIN},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.coordinate << " at " << row.pixels << "/" << row.points);
        EXPECT_EQ(camAdapterPixel(row.coordinate, row.pixels, row.points), row.pixel);
    }
}

int canvasKey;
void* const canvas = &canvasKey;

CamView viewOf() {
    CamView v;
    std::memset(&v, 0, sizeof v);
    camGetView(canvas, &v);
    return v;
}

bool sameView(const CamView& a, const CamView& b) {
    return std::memcmp(&a, &b, offsetof(CamView, projection)) == 0;
}

/* Notches reach the camera's wheel as they come, a runaway amount as the
 * most a wheel sends (which the camera's own wheel carries out as far as
 * it goes), and an amount that is no number not at all. */
TEST(AdapterInput, WheelNotchesReachTheCameraBounded) {
    ASSERT_EQ(camCreate(canvas), 1);
    camSetViewport(canvas, 640, 480);
    camSetBox(canvas, -1.0, 3.0, 0.5, 2.0, -2.0, 0.0);
    ASSERT_EQ(camReset(canvas), 1);
    const CamView start = viewOf();
    camAdapterWheel(canvas, kNaN, 320, 240, 0);
    camAdapterWheel(canvas, kInf, 320, 240, 0);
    EXPECT_TRUE(sameView(viewOf(), start));
    for (double notches : {1.0, -3.0, 1e9, -1e9}) {
        SCOPED_TRACE(notches);
        ASSERT_EQ(camSetView(canvas, &start), 1);
        camAdapterWheel(canvas, notches, 100, 300, 0);
        const CamView adapter = viewOf();
        ASSERT_EQ(camSetView(canvas, &start), 1);
        const double bounded = notches > 64.0 ? 64.0 : notches < -64.0 ? -64.0 : notches;
        ASSERT_EQ(camWheel(canvas, 100, 300, bounded, 0), 1);
        EXPECT_TRUE(sameView(adapter, viewOf()));
        EXPECT_FALSE(sameView(adapter, start));
    }
    camDestroy(canvas);
}

int yes(void*) {
    return 1;
}

int no(void*) {
    return 0;
}

TEST(AdapterInput, CapturePredicatesSayWhatTheProgramWants) {
    const CamAdapterCapture none = {nullptr, nullptr, nullptr};
    EXPECT_EQ(camAdapterWantsPointer(&none), 0);
    EXPECT_EQ(camAdapterWantsKeyboard(&none), 0);
    const CamAdapterCapture pointer = {yes, no, nullptr};
    EXPECT_EQ(camAdapterWantsPointer(&pointer), 1);
    EXPECT_EQ(camAdapterWantsKeyboard(&pointer), 0);
    const CamAdapterCapture keyboard = {no, yes, nullptr};
    EXPECT_EQ(camAdapterWantsPointer(&keyboard), 0);
    EXPECT_EQ(camAdapterWantsKeyboard(&keyboard), 1);
}

}  // namespace
