// SPDX-License-Identifier: MIT
/*
 * camera_fixture.h: what the camera tests share. A fixture that gives each
 * test a fresh record on its own canvas key with the module-level drag state
 * and basis cleared, small vector helpers that work independently of the
 * library's own math, and a list of every double field of a record.
 */
#ifndef TESTS_CAMERA_CAMERA_FIXTURE_H
#define TESTS_CAMERA_CAMERA_FIXTURE_H

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "camera/internal.h"

namespace camtest {

/* Exact formulas: only rounding separates the result from the figure. */
constexpr double kRounding = 1e-9;

using Vec3 = std::array<double, 3>;

inline Vec3 toVec(const double v[3]) {
    return {v[0], v[1], v[2]};
}

inline Vec3 operator+(const Vec3& a, const Vec3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

inline Vec3 operator-(const Vec3& a, const Vec3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

inline Vec3 operator*(double s, const Vec3& a) {
    return {s * a[0], s * a[1], s * a[2]};
}

inline double dot(const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline Vec3 unit(const Vec3& a) {
    return (1.0 / std::sqrt(dot(a, a))) * a;
}

/* Rodrigues' rotation of the direction v by `degrees` about the unit axis k,
 * right-handed. */
inline Vec3 rotated(const Vec3& v, const Vec3& axis, double degrees) {
    const Vec3 k = unit(axis);
    const double theta = degrees * 3.14159265358979323846 / 180.0;
    return std::cos(theta) * v + std::sin(theta) * cross(k, v) +
           ((1.0 - std::cos(theta)) * dot(k, v)) * k;
}

inline Vec3 rotatedAbout(const Vec3& p, const Vec3& axis, const Vec3& pivot, double degrees) {
    return pivot + rotated(p - pivot, axis, degrees);
}

#define EXPECT_VEC_NEAR(actual, expected, tolerance)                                   \
    do {                                                                               \
        const camtest::Vec3 actualValue = (actual);                                    \
        const camtest::Vec3 expectedValue = (expected);                                \
        for (int component = 0; component < 3; ++component) {                          \
            EXPECT_NEAR(actualValue[component], expectedValue[component], (tolerance)) \
                << #actual << " component " << component;                              \
        }                                                                              \
    } while (0)

/* The view basis as the record defines it, computed here on its own:
 * w from center toward eye, u = up x w, v = w x u. */
struct Basis {
    Vec3 u;
    Vec3 v;
    Vec3 w;
};

inline Basis basisOf(const Camera& camera) {
    Basis b;
    b.w = unit(toVec(camera.eye) - toVec(camera.center));
    b.u = unit(cross(toVec(camera.up), b.w));
    b.v = cross(b.w, b.u);
    return b;
}

/* Why glFrustum or glOrtho and gluLookAt could not take the view, worked
 * out here on its own (directions normalised, rounding of about 1e-16 of
 * the values given a margin of a thousand); null when they could. */
inline const char* whyNotDrawable(const double eye[3], const double center[3], const double up[3],
                                  double zNear, double zFar) {
    constexpr double kMargin = 1e-13;
    if (!(zNear > 0.0) || !(zFar > zNear) || !(zFar - zNear >= kMargin * zFar)) {
        return "near and far are not 0 < near < far, apart by more than rounding";
    }
    const Vec3 sight = toVec(center) - toVec(eye);
    double place = 0.0;
    double distance = 0.0;
    for (int i = 0; i < 3; ++i) {
        place = std::fmax(place, std::fmax(std::fabs(eye[i]), std::fabs(center[i])));
        distance = std::fmax(distance, std::fabs(sight[i]));
    }
    if (!(distance > kMargin * place) || !(distance >= std::numeric_limits<double>::min())) {
        return "eye and center are not apart by more than rounding";
    }
    const Vec3 s = (1.0 / distance) * sight;
    double upSize = std::fmax(std::fabs(up[0]), std::fmax(std::fabs(up[1]), std::fabs(up[2])));
    if (!(upSize > 0.0)) {
        return "up has no direction";
    }
    const Vec3 u = (1.0 / upSize) * toVec(up);
    const Vec3 side = cross(u, s);
    if (!(std::sqrt(dot(side, side)) > kMargin * std::sqrt(dot(u, u) * dot(s, s)))) {
        return "up is parallel to the line of sight";
    }
    return nullptr;
}

inline const char* whyNotDrawable(const Camera& c) {
    return whyNotDrawable(c.eye, c.center, c.up, c.zNear, c.zFar);
}

/* Every double of a record, named, for finiteness and equality checks. */
struct NamedDouble {
    const char* name;
    double value;
};

/* Where each of them lives, for tests that spoil one field at a time. */
struct NamedField {
    const char* name;
    double* place;
};

constexpr int kDoubleFields = 46;

inline std::array<NamedField, kDoubleFields> doubleFieldPlaces(Camera& c) {
    std::array<NamedField, kDoubleFields> fields = {{
        {"winLeft", &c.winLeft},
        {"winRight", &c.winRight},
        {"winBottom", &c.winBottom},
        {"winTop", &c.winTop},
        {"zNear", &c.zNear},
        {"zFar", &c.zFar},
        {"boxXmin", &c.boxXmin},
        {"boxXmax", &c.boxXmax},
        {"boxYmin", &c.boxYmin},
        {"boxYmax", &c.boxYmax},
        {"boxZmin", &c.boxZmin},
        {"boxZmax", &c.boxZmax},
        {"saved.winLeft", &c.saved.winLeft},
        {"saved.winRight", &c.saved.winRight},
        {"saved.winBottom", &c.saved.winBottom},
        {"saved.winTop", &c.saved.winTop},
        {"saved.zNear", &c.saved.zNear},
        {"saved.zFar", &c.saved.zFar},
        {"rotAngle", &c.rotAngle},
    }};
    const struct {
        const char* name;
        double* triple;
    } triples[] = {{"eye", c.eye},
                   {"center", c.center},
                   {"up", c.up},
                   {"saved.eye", c.saved.eye},
                   {"saved.center", c.saved.center},
                   {"saved.up", c.saved.up},
                   {"rotAxis", c.rotAxis},
                   {"rotPivot", c.rotPivot},
                   {"translation", c.translation}};
    int next = 19;
    for (const auto& triple : triples) {
        for (int i = 0; i < 3; ++i) {
            fields[next++] = {triple.name, &triple.triple[i]};
        }
    }
    return fields;
}

inline std::array<NamedDouble, kDoubleFields> doubleFields(const Camera& c) {
    std::array<NamedDouble, kDoubleFields> values;
    const auto places = doubleFieldPlaces(const_cast<Camera&>(c));
    for (size_t i = 0; i < places.size(); ++i) {
        values[i] = {places[i].name, *places[i].place};
    }
    return values;
}

/* Field-by-field equality of two records (the registry link aside). */
inline void expectSameRecord(const Camera& actual, const Camera& expected) {
    const auto a = doubleFields(actual);
    const auto e = doubleFields(expected);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].value, e[i].value) << a[i].name;
    }
    EXPECT_EQ(actual.canvas, expected.canvas);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.upAxis, expected.upAxis);
    EXPECT_EQ(actual.projection, expected.projection);
    EXPECT_EQ(actual.model, expected.model);
    EXPECT_EQ(actual.control, expected.control);
    EXPECT_EQ(actual.hasSaved, expected.hasSaved);
    EXPECT_EQ(actual.saved.projection, expected.saved.projection);
    EXPECT_EQ(actual.operation, expected.operation);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        dragging = 0;
        dragLastX = 0;
        dragLastY = 0;
        ASSERT_EQ(camCreate(canvas()), 1);
        camera = camFind(canvas());
        ASSERT_NE(camera, nullptr);
    }

    void TearDown() override {
        camDestroy(canvas());
        camDestroy(otherCanvas());
        dragging = 0;
    }

    void* canvas() {
        return &canvasKey;
    }
    void* otherCanvas() {
        return &otherCanvasKey;
    }

    void setView(const Vec3& eye, const Vec3& center, const Vec3& up) {
        for (int i = 0; i < 3; ++i) {
            camera->eye[i] = eye[i];
            camera->center[i] = center[i];
            camera->up[i] = up[i];
        }
    }

    void setWindow(double left, double right, double bottom, double top) {
        camera->winLeft = left;
        camera->winRight = right;
        camera->winBottom = bottom;
        camera->winTop = top;
    }

    int canvasKey = 0;
    int otherCanvasKey = 0;
    Camera* camera = nullptr;
};

}  // namespace camtest

#endif
