/*
 * Checks that replacing one vector component leaves the others as they were, and that the float
 * comparison allows no tolerance, not even the smallest step.
 */
#include "game/support/FloatExtensions.h"
#include "game/support/VectorExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Vec2;
using engine::Vec3;
using furrow::FloatExtensions;
using furrow::VectorExtensions;

TEST(VectorExtensions, ReplaceExactlyOneComponent) {
    const Vec3 v(1, 2, 3);
    EXPECT_EQ(VectorExtensions::ChangeX(v, 9), Vec3(9, 2, 3));
    EXPECT_EQ(VectorExtensions::ChangeY(v, 9), Vec3(1, 9, 3));
    EXPECT_EQ(VectorExtensions::ChangeZ(v, 9), Vec3(1, 2, 9));
    const Vec2 w(4, 5);
    EXPECT_EQ(VectorExtensions::ChangeX(w, 7), Vec2(7, 5));
    EXPECT_EQ(VectorExtensions::ChangeY(w, 7), Vec2(4, 7));
}

TEST(FloatExtensions, AlmostEqualsIsInEffectExactEquality) {
    EXPECT_TRUE(FloatExtensions::AlmostEquals(0.5f, 0.5f));
    // The two zeros differ in their sign bit, so this must be a comparison by value and not by
    // bits.
    EXPECT_TRUE(FloatExtensions::AlmostEquals(0.0f, -0.0f));
    // The next float above 1 is only about 1.2e-7 away and must already count as different.
    EXPECT_FALSE(FloatExtensions::AlmostEquals(1.0f, std::nextafter(1.0f, 2.0f)));
    EXPECT_FALSE(FloatExtensions::AlmostEquals(0.0f, std::numeric_limits<float>::denorm_min()));
    EXPECT_FALSE(FloatExtensions::AlmostEquals(std::nanf(""), std::nanf("")));
}
