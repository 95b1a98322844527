// SPDX-License-Identifier: MIT
/*
 * Tests of the vector helpers and the current matrix: the composition order
 * (first composed acts first), the rotation's sense and axis handling, the
 * look-at and perspective figures, and the degenerate inputs.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include "xform/xform.h"

namespace {

/* Exact formulas: only rounding separates the result from the figure. */
constexpr double kRounding = 1e-9;

using Vec3 = std::array<double, 3>;

Vec3 transformed(Vec3 p) {
    mtxTransformPoint(&p[0], &p[1], &p[2]);
    return p;
}

void expectNear(const Vec3& actual, const Vec3& expected) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i], expected[i], kRounding) << "component " << i;
    }
}

std::array<double, 16> currentCopy() {
    std::array<double, 16> m;
    for (int i = 0; i < 16; ++i) {
        m[i] = mtxCurrent()[i];
    }
    return m;
}

/* Whether the current matrix is the identity and leaves a point where it is. */
bool currentIsTheIdentity() {
    bool identity = true;
    for (int i = 0; i < 16; ++i) {
        identity = identity && mtxCurrent()[i] == (i % 5 == 0 ? 1.0 : 0.0);
    }
    const Vec3 point = {2, -3, 5};
    return identity && transformed(point) == point;
}

/* Before any call, in a process of its own, the current matrix is the
 * identity. */
TEST(Matrix, StartsAsTheIdentity) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(currentIsTheIdentity() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(Matrix, FirstComposedActsFirst) {
    mtxIdentity();
    mtxTranslate(1, 0, 0);
    mtxRotate(90, 0, 0, 1);
    expectNear(transformed({0, 0, 0}), {0, 1, 0});
}

TEST(Matrix, MultiplyPutsGivenOnTheLeft) {
    /* Two non-commuting shears: given x current, not current x given. */
    mtxIdentity();
    const double first[16] = {1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double second[16] = {1, 0, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    mtxMultiply(first);
    mtxMultiply(second);
    /* second x first = [[1,2],[3,7]] in the upper left corner */
    const auto m = currentCopy();
    EXPECT_EQ(m[0], 1);
    EXPECT_EQ(m[1], 2);
    EXPECT_EQ(m[4], 3);
    EXPECT_EQ(m[5], 7);
}

TEST(Matrix, IdentityDiscardsEarlierCompositions) {
    mtxTranslate(5, 6, 7);
    mtxIdentity();
    const auto m = currentCopy();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m[i], i % 5 == 0 ? 1.0 : 0.0) << "element " << i;
    }
}

TEST(Matrix, RotationIsRightHandedAndIgnoresAxisLength) {
    mtxIdentity();
    mtxRotate(90, 0, 0, 1);
    expectNear(transformed({1, 0, 0}), {0, 1, 0});
    const auto unitAxis = currentCopy();
    mtxIdentity();
    mtxRotate(90, 0, 0, 2);
    const auto longAxis = currentCopy();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(longAxis[i], unitAxis[i], kRounding) << "element " << i;
    }
}

TEST(Matrix, RotationAboutZeroAxisScalesByCosine) {
    mtxIdentity();
    mtxRotate(60, 0, 0, 0);
    const auto m = currentCopy();
    const double c = 0.5;  // cos 60 degrees
    const double expected[16] = {c, 0, 0, 0, 0, c, 0, 0, 0, 0, c, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(m[i], expected[i], kRounding) << "element " << i;
    }
}

/* The 3x3 rotation handed out is the one mtxRotate composes, and handing it
 * out leaves the current matrix as it was. */
TEST(Matrix, RotationMatrixIsMtxRotatesAndLeavesTheCurrentMatrix) {
    mtxIdentity();
    mtxTranslate(5, 6, 7);
    const auto before = currentCopy();
    double r[9];
    mtxRotationMatrix(33, 1, -2, 0.5, r);
    EXPECT_EQ(currentCopy(), before);
    mtxIdentity();
    mtxRotate(33, 1, -2, 0.5);
    const auto m = currentCopy();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(r[3 * row + column], m[4 * row + column]) << row << ", " << column;
        }
    }
}

/* The pivot's three coordinates differ and none is zero, so that each is
 * seen to be used in its own place and with its sign. */
TEST(Matrix, RotationAboutPointKeepsPointsOnTheAxis) {
    const struct {
        double axis[3];
        Vec3 point, expected;
    } cases[] = {
        {{0, 0, 1}, {1, 2, 3}, {1, 2, 3}},   // the pivot stays
        {{0, 0, 1}, {1, 2, 8}, {1, 2, 8}},   // so does the axis through it
        {{0, 0, 1}, {0, 0, 0}, {2, 4, 0}},   // half a turn about z
        {{1, 0, 0}, {0, 0, 0}, {0, 4, 6}},   // about x
        {{0, 1, 0}, {5, 2, 4}, {-3, 2, 2}},  // about y
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "axis " << c.axis[0] << c.axis[1] << c.axis[2] << ", point " << c.point[0]
                     << "," << c.point[1] << "," << c.point[2]);
        mtxIdentity();
        mtxRotateAbout(180, c.axis[0], c.axis[1], c.axis[2], 1, 2, 3);
        expectNear(transformed(c.point), c.expected);
    }
}

TEST(Matrix, BasisGivesDotProducts) {
    mtxIdentity();
    mtxBasis(0, 1, 0, 0, 0, 1, 1, 0, 0);
    expectNear(transformed({1, 2, 3}), {2, 3, 1});
}

TEST(Matrix, LookAtMovesEyeToOriginLookingDownNegativeZ) {
    for (double upLength : {1.0, 2.0}) {
        SCOPED_TRACE(upLength);
        mtxIdentity();
        mtxLookAt(0, 0, 5, 0, 0, 0, 0, upLength, 0);
        expectNear(transformed({0, 0, 0}), {0, 0, -5});
        expectNear(transformed({1, 2, 0}), {1, 2, -5});
    }
}

TEST(Matrix, LookAtFromTheSideTurnsUpToPositiveY) {
    mtxIdentity();
    mtxLookAt(5, 0, 0, 0, 0, 0, 0, 0, 1);
    expectNear(transformed({0, 0, 0}), {0, 0, -5});
    expectNear(transformed({5, 0, 1}), {0, 1, 0});   // eye + up
    expectNear(transformed({0, 1, 0}), {1, 0, -5});  // world y is to the right
}

TEST(Matrix, LookAtWithUpAlongSightCollapsesOntoZAxis) {
    mtxIdentity();
    mtxLookAt(0, 0, 5, 0, 0, 0, 0, 0, 1);
    const auto m = currentCopy();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(m[i], 0.0) << "element " << i;
    }
    expectNear(transformed({3, 4, 0}), {0, 0, -5});
}

/* Without a line of sight it looks down the negative z axis, as OpenGL
 * does by default: a plain move of the eye to the origin. */
TEST(Matrix, LookAtWithEyeOnCenterLooksDownTheNegativeZAxis) {
    mtxIdentity();
    mtxLookAt(1, 2, 3, 1, 2, 3, 0, 1, 0);
    const auto m = currentCopy();
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(std::isfinite(m[i])) << "element " << i;
    }
    expectNear(transformed({1, 2, 3}), {0, 0, 0});
    expectNear(transformed({1.5, 2.25, 2}), {0.5, 0.25, -1});
}

TEST(Matrix, PerspectiveProjectsOntoPlaneAndKeepsNearAndFar) {
    mtxIdentity();
    mtxPerspective(2, 2, 10);
    expectNear(transformed({1, 1, -2}), {1, 1, -2});
    expectNear(transformed({5, 5, -10}), {1, 1, -10});
    /* Between them every coordinate is divided: z = n + f + nf/z. */
    expectNear(transformed({4, 2, -4}), {2, 1, -7});
}

/* A matrix whose entries all differ and a point whose coordinates do: each
 * coordinate of the image is its row applied to (p, 1) over W's, so an entry
 * or a coordinate read in the wrong place, or with the wrong sign, shows. */
TEST(Matrix, TransformPointUsesEveryEntryInItsPlace) {
    double m[16];
    for (int k = 0; k < 16; ++k) {
        m[k] = 0.5 + (k % 2 ? -0.25 : 0.25) * k;
    }
    mtxIdentity();
    mtxMultiply(m);
    const Vec3 p = {2, -3, 5};
    auto row = [&](int r) {
        return m[4 * r] * p[0] + m[4 * r + 1] * p[1] + m[4 * r + 2] * p[2] + m[4 * r + 3];
    };
    const double w = row(3);
    ASSERT_NE(w, 0.0);
    expectNear(transformed(p), {row(0) / w, row(1) / w, row(2) / w});
}

TEST(Matrix, PointWithZeroHomogeneousCoordinateIsLeftAsItWas) {
    mtxIdentity();
    mtxPerspective(2, 2, 10);
    const Vec3 inEyePlane = {3, 4, 0};
    EXPECT_EQ(transformed(inEyePlane), inEyePlane);
}

TEST(Vector, NormalizeInPlaceAndIntoAnotherVector) {
    const double src[3] = {3, 0, 4};
    double dst[3] = {9, 9, 9};
    vecNormalize(src, dst);
    EXPECT_NEAR(dst[0], 0.6, kRounding);
    EXPECT_NEAR(dst[1], 0.0, kRounding);
    EXPECT_NEAR(dst[2], 0.8, kRounding);
    double same[3] = {3, 0, 4};
    vecNormalize(same, same);
    EXPECT_NEAR(same[0], 0.6, kRounding);
    EXPECT_NEAR(same[1], 0.0, kRounding);
    EXPECT_NEAR(same[2], 0.8, kRounding);
}

TEST(Vector, NormalizeOfZeroLeavesDestinationAlone) {
    const double zero[3] = {0, 0, 0};
    double dst[3] = {7, 8, 9};
    vecNormalize(zero, dst);
    EXPECT_EQ(dst[0], 7);
    EXPECT_EQ(dst[1], 8);
    EXPECT_EQ(dst[2], 9);
}

TEST(Vector, CrossIsRightHandedAndAnticommutative) {
    const double x[3] = {1, 0, 0};
    const double y[3] = {0, 1, 0};
    double out[3];
    vecCross(x, y, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 1);
    vecCross(y, x, out);
    EXPECT_EQ(out[2], -1);
}

}  // namespace
