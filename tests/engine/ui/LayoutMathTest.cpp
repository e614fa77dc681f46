/*
 * Works the layout arithmetic by hand and compares it with what the layout functions return, with
 * no scene objects involved. The axis tests pass an available length, settings and child sizes,
 * then read the results by child index. The main axis shares out space between children, while the
 * cross axis treats them one at a time. The grid tests read rows and columns as well as positions.
 */
#include "engine/ui/LayoutMath.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// The current size is filled in just for the cases with size control off, where the child keeps
// that size instead of one computed from minimum and preferred.
AxisSizes Sizes(float min, float preferred, float flexible = 0, float current = 0) {
    return {min, preferred, flexible, current};
}
AxisSettings Settings(float padStart, float padEnd, float spacing, float alignment, bool control,
                      bool expand) {
    return {padStart, padEnd, spacing, alignment, control, expand};
}
} // namespace

TEST(LayoutMainAxis, PreferredSizesAlignedInTheFreeSpace) {
    auto s = Settings(10, 10, 20, 0.5f, true, false);
    auto out = LayoutMainAxis(400, s, {Sizes(50, 100), Sizes(50, 100)});
    // 10 + 100 + 20 + 100 + 10 = 240 used; 160 free, half of it before the block.
    EXPECT_FLOAT_EQ(out[0].position, 90);
    EXPECT_FLOAT_EQ(out[0].size, 100);
    // The second child starts one child and one spacing further on: 90 + 100 + 20.
    EXPECT_FLOAT_EQ(out[1].position, 210);
}

TEST(LayoutMainAxis, ChildrenShrinkTogetherBetweenMinimumAndPreferred) {
    auto s = Settings(0, 0, 0, 0, true, false);
    auto out = LayoutMainAxis(150, s, {Sizes(50, 100), Sizes(50, 100)}); // halfway from 100 to 200
    // The minimums add up to 100 and the preferred sizes to 200, so 150 gives each child 50 + 0.5
    // * 50.
    EXPECT_FLOAT_EQ(out[0].size, 75);
    EXPECT_FLOAT_EQ(out[1].position, 75);
    auto tight = LayoutMainAxis(40, s, {Sizes(50, 100), Sizes(50, 100)}); // never below the minimum
    EXPECT_FLOAT_EQ(tight[0].size, 50);
}

TEST(LayoutMainAxis, ExtraSpaceGoesToFlexibleChildrenInProportion) {
    auto s = Settings(0, 0, 0, 0, true, false);
    auto out = LayoutMainAxis(400, s, {Sizes(0, 100, 1), Sizes(0, 100, 3), Sizes(0, 40)});
    // The preferred sizes use 240 of 400. The 160 left over is split into 1 + 3 shares of 40, and
    // the child without a share stays at 40.
    EXPECT_FLOAT_EQ(out[0].size, 100 + 40);
    EXPECT_FLOAT_EQ(out[1].size, 100 + 120);
    EXPECT_FLOAT_EQ(out[2].size, 40);
    EXPECT_FLOAT_EQ(out[2].position, 360);
}

TEST(LayoutMainAxis, ForceExpandWithoutSizeControlWidensSlotsNotChildren) {
    auto s = Settings(0, 0, 0, 0.5f, false, true);
    auto out = LayoutMainAxis(300, s, {Sizes(0, 0, 0, 50), Sizes(0, 0, 0, 50)});
    EXPECT_FLOAT_EQ(out[0].size, 50);
    EXPECT_FLOAT_EQ(out[0].position, 50); // centred in a 150 slot
    // The second slot starts at 150 and its child is inset by the same 50.
    EXPECT_FLOAT_EQ(out[1].position, 200);
}

TEST(LayoutMainAxis, TotalsReportWhatTheGroupAsksOfItsParent) {
    auto totals = MainAxisTotals(Settings(5, 5, 10, 0, true, false), {Sizes(20, 30, 1), Sizes(10, 50)});
    EXPECT_FLOAT_EQ(totals.min, 5 + 20 + 10 + 10 + 5);
    EXPECT_FLOAT_EQ(totals.preferred, 5 + 30 + 10 + 50 + 5);
    // Padding and spacing count towards the minimum and preferred totals but add nothing to the
    // flexible one.
    EXPECT_FLOAT_EQ(totals.flexible, 1);
}

TEST(LayoutCrossAxis, EachChildAlignsOrStretchesOnItsOwn) {
    auto out = LayoutCrossAxis(100, Settings(10, 10, 0, 1, true, false),
                               {Sizes(0, 30), Sizes(0, 200), Sizes(0, 30, 1)});
    EXPECT_FLOAT_EQ(out[0].size, 30);
    EXPECT_FLOAT_EQ(out[0].position, 60); // end-aligned inside the padding
    EXPECT_FLOAT_EQ(out[1].size, 80);     // capped to the space
    EXPECT_FLOAT_EQ(out[2].size, 80);     // flexible: stretched
    auto uncontrolled = LayoutCrossAxis(100, Settings(0, 0, 0, 0.5f, false, false), {Sizes(0, 0, 0, 40)});
    EXPECT_FLOAT_EQ(uncontrolled[0].size, 40);
    EXPECT_FLOAT_EQ(uncontrolled[0].position, 30);
}

TEST(LayoutGrid, FillsRowsThatFitAndAlignsTheBlock) {
    GridSettings s;
    s.cellSize = Vec2(100, 50);
    s.spacing = Vec2(10, 5);
    s.padding = {20, 20, 10, 10};
    auto out = LayoutGrid(Vec2(370, 400), s, 7); // 330 wide inside: 3 cells of 100 with 2 gaps of 10
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[2].column, 2);
    EXPECT_EQ(out[3].row, 1);
    EXPECT_EQ(out[3].column, 0);
    // Index 4 is row 1, column 1, so it sits one step of 100 + 10 across and 50 + 5 down from the
    // padding.
    EXPECT_EQ(out[4].position, Vec2(20 + 110, 10 + 55));

    // The same settings are reused, so cell size, spacing and padding still apply below.
    s.alignment = Alignments::MiddleCenter;
    s.constraint = GridConstraint::FixedColumnCount;
    s.constraintCount = 2;
    auto centred = LayoutGrid(Vec2(370, 400), s, 4); // block 210 x 105 inside 330 x 380
    EXPECT_EQ(centred[0].position, Vec2(20 + 60, 10 + 137.5f));
    EXPECT_EQ(centred[3].row, 1);
}

TEST(LayoutGrid, ColumnFirstGridsFillDownwards) {
    GridSettings s;
    s.cellSize = Vec2(10);
    s.startAxis = GridStartAxis::Vertical;
    s.constraint = GridConstraint::FixedRowCount;
    s.constraintCount = 3;
    auto out = LayoutGrid(Vec2(100), s, 5);
    EXPECT_EQ(out[2].row, 2);
    // Three rows fill the first column with indices 0 to 2, so index 3 opens the next one.
    EXPECT_EQ(out[3].column, 1);
    EXPECT_EQ(out[3].row, 0);
}
