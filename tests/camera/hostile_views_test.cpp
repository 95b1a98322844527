// SPDX-License-Identifier: MIT
/*
 * Hostile calls through the public interface, one row each: motions and
 * their opposites by factors up to the ends of the double range, views too
 * large or too small for a renderer's arithmetic, and windows and depth
 * ranges that leave a matrix nothing to draw. After every row the record
 * must hold what camera.h promises a renderer (drawable.h judges it): a look
 * gluLookAt's double arithmetic turns into a rotation, near resolvably below
 * far, and each projection matrix it gives, double or float, invertible in
 * its type and mapping the center into the clip range.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "camera/camera.h"
#include "drawable.h"

namespace {

int canvasKey;
void* const canvas = &canvasKey;

constexpr int kClips[] = {CAM_CLIP_MINUS_ONE_TO_ONE, CAM_CLIP_ZERO_TO_ONE, CAM_CLIP_REVERSED_Z,
                          CAM_CLIP_REVERSED_Z_INFINITE};

class HostileViewsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(camCreate(canvas), 1);
    }
    void TearDown() override {
        camDestroy(canvas);
    }
};

CamView viewOf(void* c) {
    CamView v;
    std::memset(&v, 0, sizeof v);
    camGetView(c, &v);
    return v;
}

/* A framed view on a box off the origin and unequal on every axis, on a
 * canvas wider than high. */
void frame(char projection) {
    camSetViewport(canvas, 640, 480);
    camSetProjection(canvas, projection);
    camSetBox(canvas, -1.0, 3.0, 0.5, 2.0, -2.0, 0.0);
    ASSERT_EQ(camReset(canvas), 1);
}

/* The framed view moved so that its center lies at `place` (each
 * component), its size kept. */
void frameAt(char projection, double place) {
    frame(projection);
    CamView v = viewOf(canvas);
    for (int i = 0; i < 3; ++i) {
        const double shift = place - v.center[i];
        v.center[i] += shift;
        v.eye[i] += shift;
    }
    ASSERT_EQ(camSetView(canvas, &v), 1);
}

double largest3(const double v[3]) {
    return std::fmax(std::fabs(v[0]), std::fmax(std::fabs(v[1]), std::fabs(v[2])));
}

double distanceOf(const CamView& v) {
    return std::hypot(std::hypot(v.center[0] - v.eye[0], v.center[1] - v.eye[1]),
                      v.center[2] - v.eye[2]);
}

/* Everything camera.h promises a renderer about the record's view. */
void expectDrawable(const char* row) {
    SCOPED_TRACE(row);
    const CamView v = viewOf(canvas);
    EXPECT_TRUE(drawable::depthIsApart(v.zNear, v.zFar)) << v.zNear << " " << v.zFar;
    if (const char* why = drawable::whyLookAtFails(v.eye, v.center, v.up)) {
        ADD_FAILURE() << why;
    }
    const bool perspective = v.projection == 'p';
    const double centerDistance = distanceOf(v);
    for (int clip : kClips) {
        SCOPED_TRACE(clip);
        double m[16];
        if (camGetProjectionMatrix(canvas, clip, m)) {
            if (const char* why = drawable::whyProjectionFails(m, perspective, clip, v.zNear,
                                                               v.zFar, centerDistance)) {
                ADD_FAILURE() << why << " (double)";
            }
        }
        float mf[16];
        if (camGetProjectionMatrixf(canvas, clip, mf)) {
            if (const char* why = drawable::whyProjectionFails(mf, perspective, clip, v.zNear,
                                                               v.zFar, centerDistance)) {
                ADD_FAILURE() << why << " (float)";
            }
        }
    }
}

/* The view back within camera.h's bound for a motion and its opposite:
 * 1e-12 of its size plus 2^-40 of the largest distance from the origin of
 * the eye, the center and the point it moved about (`reach`). */
void expectViewBack(const CamView& now, const CamView& start, double reach) {
    const double size = distanceOf(start);
    const double place = 1e-12 * size + 0x1p-40 * reach;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(now.eye[i], start.eye[i], place) << "eye " << i;
        EXPECT_NEAR(now.center[i], start.center[i], place) << "center " << i;
    }
    const double width = start.winRight - start.winLeft;
    const double height = start.winTop - start.winBottom;
    const double windowPlace =
        1e-12 * std::fmax(width, height) + 0x1p-40 * std::fmax(largest3(&start.winLeft), 0.0);
    EXPECT_NEAR(now.winLeft, start.winLeft, 1e-12 * width + windowPlace);
    EXPECT_NEAR(now.winRight, start.winRight, 1e-12 * width + windowPlace);
    EXPECT_NEAR(now.winBottom, start.winBottom, 1e-12 * height + windowPlace);
    EXPECT_NEAR(now.winTop, start.winTop, 1e-12 * height + windowPlace);
    EXPECT_NEAR(now.zNear, start.zNear, 1e-12 * start.zFar);
    EXPECT_NEAR(now.zFar, start.zFar, 1e-12 * start.zFar);
}

/* A dolly by a factor, at a canvas position or toward the center, and its
 * opposite by the reciprocal at the same place. */
struct DollyTrip {
    const char* name;
    char projection;
    double place; /* where the center is put, each component */
    bool atPixel;
    double x;
    double y;
    double factor;
};

int dolly(const DollyTrip& trip, double factor) {
    return trip.atPixel ? camDollyAt(canvas, trip.x, trip.y, factor) : camDollyBy(canvas, factor);
}

/* A dolly and its opposite: either the first is refused and changes
 * nothing, or both act and the view comes back within the bound. */
TEST_F(HostileViewsTest, EachDollyAndItsOppositeGiveTheViewBackOrAreRefused) {
    const DollyTrip trips[] = {
        {"dolly at a pixel by 1e6 and back", 'p', 0.0, true, 100.25, 400.5, 1e6},
        {"dolly at a pixel by 1e12 and back", 'p', 0.0, true, 100.25, 400.5, 1e12},
        {"dolly at a pixel by 1e15 and back", 'o', 0.0, true, 600.0, 10.0, 1e15},
        {"dolly at a pixel by 1e20 and back", 'p', 0.0, true, 17.0, 33.0, 1e20},
        {"dolly at a pixel by 1e300 and back", 'p', 0.0, true, 500.5, 80.25, 1e300},
        {"dolly by 1e-6 and back, center off the origin", 'p', 3.0, false, 0.0, 0.0, 1e-6},
        {"dolly by 1e-9 and back, center off the origin", 'o', 3.0, false, 0.0, 0.0, 1e-9},
        {"dolly by 1e-12 and back, center off the origin", 'p', -7.5, false, 0.0, 0.0, 1e-12},
        {"dolly by the largest factor taken and back", 'p', 3.0, false, 0.0, 0.0, 1024.0},
        {"dolly at a pixel by the least factor taken and back, far off the origin", 'p', 1e5, true,
         600.0, 470.0, 1.0 / 1024.0},
    };
    for (const DollyTrip& trip : trips) {
        SCOPED_TRACE(trip.name);
        frameAt(trip.projection, trip.place);
        const CamView start = viewOf(canvas);
        if (!dolly(trip, trip.factor)) {
            const CamView now = viewOf(canvas);
            EXPECT_EQ(std::memcmp(&now, &start, offsetof(CamView, projection)), 0);
            continue;
        }
        EXPECT_EQ(dolly(trip, 1.0 / trip.factor), 1);
        /* The point dollied about lies on the canvas, within the view's
         * size of the center. */
        const double reach =
            std::fmax(largest3(start.eye), largest3(start.center)) + distanceOf(start);
        expectViewBack(viewOf(canvas), start, reach);
        expectDrawable(trip.name);
    }
}

/* A view with one change: what camSetView is then given. */
CamView changed(const std::function<void(CamView&)>& change) {
    CamView v = viewOf(canvas);
    change(v);
    return v;
}

/* A window 2e200 wide set, beyond what a float can scale. */
void setHugeWindow() {
    const CamView v = changed([](CamView& w) {
        w.winLeft = -1e200;
        w.winRight = 1e200;
        w.winBottom = -0.75e200;
        w.winTop = 0.75e200;
    });
    camSetView(canvas, &v);
}

struct HostileRow {
    const char* name;
    char projection;
    std::function<void()> calls;
};

/* Rows that once left a view a renderer cannot draw: each is taken as it
 * may be, refused as it may be, and what the record holds after it must be
 * drawable. */
TEST_F(HostileViewsTest, WhatARecordHoldsAfterHostileCallsIsDrawable) {
    const HostileRow rows[] = {
        {"dolly by 1e-241", 'p',
         [] {
             camDollyBy(canvas, 1e-241);
         }},
        {"dollies by 1/1024 down to the smallest view", 'p',
         [] {
             for (int i = 0; i < 200 && camDollyBy(canvas, 1.0 / 1024.0); ++i) {
             }
         }},
        {"near and far of 1e-241 set", 'p',
         [] {
             camSetClipRange(canvas, 1e-241, 2e-241);
         }},
        {"a near below the floats' normal range", 'p',
         [] {
             camSetClipRange(canvas, 1e-40, 1.0);
         }},
        {"a view whose near times far underflows", 'p',
         [] {
             const CamView v = changed([](CamView& w) {
                 const double scale = 1e-200 / w.zNear;
                 w.zNear *= scale;
                 w.zFar *= scale;
                 w.winLeft *= scale;
                 w.winRight *= scale;
                 w.winBottom *= scale;
                 w.winTop *= scale;
             });
             camSetView(canvas, &v);
         }},
        {"3,887 zoom-outs", 'p',
         [] {
             for (int i = 0; i < 3887; ++i) {
                 camZoomOut(canvas);
             }
         }},
        {"zoom-outs as far as they go, orthographic", 'o',
         [] {
             for (int i = 0; i < 5000; ++i) {
                 camZoomOut(canvas);
             }
         }},
        {"a 1e200 window set", 'p', setHugeWindow},
        {"a 1e200 window set, orthographic", 'o', setHugeWindow},
        {"a dolly drag far out on a fresh record", 'o',
         [] {
             camDestroy(canvas);
             camCreate(canvas);
             camSetProjection(canvas, 'o');
             camSetViewport(canvas, 640, 480);
             for (int i = 0; i < 400; ++i) {
                 camZoomOut(canvas);
             }
             for (int x : {-1000000, 1000000}) {
                 camMouseButton(canvas, '3', 1, 0, 240, " C");
                 camMouseMotion(canvas, x, 240, " C");
                 camMouseButton(canvas, '3', 0, x, 240, " C");
             }
         }},
        {"a dolly drag far out on a fresh record, perspective", 'p',
         [] {
             camDestroy(canvas);
             camCreate(canvas);
             camSetViewport(canvas, 640, 480);
             for (int i = 0; i < 2000; ++i) {
                 camZoomOut(canvas);
             }
             for (int x : {-1000000, 1000000}) {
                 camMouseButton(canvas, '3', 1, 0, 240, " C");
                 camMouseMotion(canvas, x, 240, " C");
                 camMouseButton(canvas, '3', 0, x, 240, " C");
             }
         }},
        {"up of -DBL_MAX, 0.9, 0 set", 'p',
         [] {
             const CamView v = changed([](CamView& w) {
                 w.up[0] = -DBL_MAX;
                 w.up[1] = 0.9;
                 w.up[2] = 0.0;
             });
             camSetView(canvas, &v);
         }},
        {"up of -DBL_MAX, 0.9, 0 parsed", 'p',
         [] {
             CamView v = changed([](CamView& w) {
                 w.up[0] = -DBL_MAX;
                 w.up[1] = 0.9;
                 w.up[2] = 0.0;
             });
             char text[CAM_VIEW_TEXT_SIZE];
             std::snprintf(text, sizeof text,
                           "camview1 p %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g "
                           "%.17g %.17g %.17g %.17g %.17g %.17g",
                           v.eye[0], v.eye[1], v.eye[2], v.center[0], v.center[1], v.center[2],
                           v.up[0], v.up[1], v.up[2], v.winLeft, v.winRight, v.winBottom, v.winTop,
                           v.zNear, v.zFar);
             if (camParseView(text, &v)) {
                 camSetView(canvas, &v);
             }
         }},
        {"up of 1e-300 set", 'p',
         [] {
             const CamView v = changed([](CamView& w) {
                 w.up[0] = 0.0;
                 w.up[1] = 1e-300;
                 w.up[2] = 0.0;
             });
             camSetView(canvas, &v);
         }},
        {"dolly by 1e160", 'p',
         [] {
             camDollyBy(canvas, 1e160);
         }},
        {"dollies by 1024 out to the largest view", 'p',
         [] {
             for (int i = 0; i < 200 && camDollyBy(canvas, 1024.0); ++i) {
             }
         }},
        {"a center at z = DBL_MAX set", 'p',
         [] {
             const CamView v = changed([](CamView& w) { w.center[2] = DBL_MAX; });
             camSetView(canvas, &v);
         }},
        {"eye and center 1e-300 apart set", 'o',
         [] {
             const CamView v = changed([](CamView& w) {
                 for (int i = 0; i < 3; ++i) {
                     w.center[i] = 0.0;
                     w.eye[i] = i == 2 ? 1e-300 : 0.0;
                 }
             });
             camSetView(canvas, &v);
         }},
        {"a walk far forward", 'p',
         [] {
             camSetModel(canvas, 'w');
             for (int i = 0; i < 2000; ++i) {
                 camDollyBy(canvas, 1024.0);
                 camKey(canvas, CAM_K_w);
             }
         }},
    };
    for (const HostileRow& row : rows) {
        /* At the origin, where the smallest views are: off it, the eye and
         * center of a tiny view merge in the rounding of their positions. */
        frameAt(row.projection, 0.0);
        row.calls();
        expectDrawable(row.name);
    }
}

}  // namespace
