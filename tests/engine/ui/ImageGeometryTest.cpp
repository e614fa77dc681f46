/*
 * Checks the functions that append triangles for UI images: plain quads, partial fills, nine-slice
 * frames and rounded shapes. Each test appends to an empty list, then compares total area, points
 * inside and outside, and the uv at each vertex. Coordinates are y-down, so top has the smaller y.
 * The rounded hit test is checked against the drawn triangles, so that what is seen and what can
 * be touched agree.
 */
#include "engine/ui/ImageGeometry.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
const UiRect kSquare{Vec2(0), Vec2(100)};
const SpriteUv kFullUv{};
} // namespace

TEST(ImageGeometry, ASimpleQuadCoversItsRectWithMatchingUvs) {
    UiTriangles t;
    AppendQuad(t, UiRect{Vec2(10, 20), Vec2(30, 60)}, SpriteUv{Vec2(0.5f, 0), Vec2(1, 0.5f)});
    ASSERT_EQ(t.size(), 6u);
    EXPECT_FLOAT_EQ(TrianglesArea(t), 800);
    // The uvs follow the corners: x 10 maps to 0.5 and x 30 to 1, y 20 to 0 and y 60 to 0.5.
    for (const auto& v : t)
        EXPECT_EQ(v.uv, Vec2(v.position.x == 10 ? 0.5f : 1.0f, v.position.y == 20 ? 0.0f : 0.5f));
}

TEST(ImageGeometry, LinearFillsCoverTheirShareFromTheOrigin) {
    // A fill of 0.3 puts the cut 30 units from its origin, and the two points lie 10 units on
    // either side of it. From the right the cut is at x 70, so 80 is inside and 60 outside.
    struct Case {
        FillMethod method;
        FillOrigin origin;
        Vec2 inside;
        Vec2 outside;
    } cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, Vec2(20, 50), Vec2(40, 50)},
        {FillMethod::Horizontal, FillOrigin::Right, Vec2(80, 50), Vec2(60, 50)},
        {FillMethod::Vertical, FillOrigin::Bottom, Vec2(50, 80), Vec2(50, 60)}, // y-down: the bottom is y 100
        {FillMethod::Vertical, FillOrigin::Top, Vec2(50, 20), Vec2(50, 40)},
    };
    for (const auto& c : cases) {
        UiTriangles t;
        AppendFilled(t, kSquare, kFullUv, c.method, c.origin, 0.3f);
        EXPECT_NEAR(TrianglesArea(t), 3000, 1e-2f);
        EXPECT_TRUE(TrianglesContain(t, c.inside));
        EXPECT_FALSE(TrianglesContain(t, c.outside));
        // On this square a uv is the position divided by 100, and the cut edge must keep to that.
        for (const auto& v : t) // the texture is cut, not squeezed
            EXPECT_EQ(v.uv, v.position / 100.0f);
    }
}

TEST(ImageGeometry, FillAmountsOutsideZeroToOneClamp) {
    UiTriangles none, full;
    AppendFilled(none, kSquare, kFullUv, FillMethod::Horizontal, FillOrigin::Left, -0.5f);
    AppendFilled(full, kSquare, kFullUv, FillMethod::Radial360, FillOrigin::Bottom, 7);
    // A fill below zero appends no triangles at all, not flat ones; a fill of 7 draws the square
    // once.
    EXPECT_TRUE(none.empty());
    EXPECT_NEAR(TrianglesArea(full), 10000, 1e-1f);
}

TEST(ImageGeometry, RadialFillSweepsAreaInEighthsOfASquare) {
    // From an edge midpoint every eighth of a turn ends on a corner or a midpoint, where the swept
    // area of a square is exactly that share.
    for (int eighths = 1; eighths <= 8; ++eighths) {
        for (FillOrigin origin : {FillOrigin::Bottom, FillOrigin::Right, FillOrigin::Top, FillOrigin::Left}) {
            for (bool clockwise : {true, false}) {
                UiTriangles t;
                AppendFilled(t, kSquare, kFullUv, FillMethod::Radial360, origin, eighths / 8.0f, clockwise);
                // One eighth is the triangle between the centre, an edge midpoint and a corner, 50
                // * 50 / 2 = 1250 of the 10000.
                EXPECT_NEAR(TrianglesArea(t), 10000 * eighths / 8.0f, 0.5f)
                    << eighths << "/8 origin " << static_cast<int>(origin) << " cw " << clockwise;
            }
        }
    }
}

TEST(ImageGeometry, RadialFillTurnsTheWayItIsTold) {
    UiTriangles cw, ccw;
    AppendFilled(cw, kSquare, kFullUv, FillMethod::Radial360, FillOrigin::Bottom, 0.25f, true);
    AppendFilled(ccw, kSquare, kFullUv, FillMethod::Radial360, FillOrigin::Bottom, 0.25f, false);
    // On screen (y-down), clockwise from the bottom runs through the lower-left quarter, counter-clockwise
    // through the lower-right.
    EXPECT_TRUE(TrianglesContain(cw, Vec2(25, 75)));
    EXPECT_FALSE(TrianglesContain(cw, Vec2(75, 75)));
    EXPECT_TRUE(TrianglesContain(ccw, Vec2(75, 75)));
    EXPECT_FALSE(TrianglesContain(ccw, Vec2(25, 75)));
    // The upper left would be reached in the second quarter of the turn, so it must still be
    // empty.
    EXPECT_FALSE(TrianglesContain(cw, Vec2(25, 25)));
}

TEST(ImageGeometry, SlicedImagesKeepTheirBordersAndShrinkThemWhenTooSmall) {
    SliceBorders b;
    b.left = b.right = b.bottom = b.top = 20;
    b.uvLeft = b.uvRight = b.uvBottom = b.uvTop = 0.25f;
    UiTriangles t;
    AppendSliced(t, UiRect{Vec2(0), Vec2(200, 100)}, kFullUv, b);
    // Three columns by three rows, two triangles per cell.
    EXPECT_EQ(t.size(), 9u * 6u);
    EXPECT_NEAR(TrianglesArea(t), 20000, 1e-2f);
    // The top-left cell is exactly the border, mapped to the sprite's corner quarter.
    bool found = false;
    for (const auto& v : t)
        if (v.position == Vec2(20, 20)) {
            found = true;
            EXPECT_EQ(v.uv, Vec2(0.25f, 0.25f));
        }
    EXPECT_TRUE(found);

    UiTriangles small;
    AppendSliced(small, UiRect{Vec2(0), Vec2(30, 100)}, kFullUv, b);
    // Two borders of 20 do not fit into 30, so they shrink to 15 each and meet in the middle
    // column, which has no width left.
    for (const auto& v : small)
        EXPECT_TRUE(v.position.x == 0 || v.position.x == 15 || v.position.x == 30) << v.position.x;
    EXPECT_NEAR(TrianglesArea(small), 3000, 1e-2f);

    UiTriangles hollow;
    AppendSliced(hollow, UiRect{Vec2(0), Vec2(200, 100)}, kFullUv, b, false);
    // The last argument leaves out the centre cell: eight cells remain and the middle is open.
    EXPECT_EQ(hollow.size(), 8u * 6u);
    EXPECT_FALSE(TrianglesContain(hollow, Vec2(100, 50)));
}

TEST(ImageGeometry, SlicedTopAndBottomBordersStayOnTheirOwnEdges) {
    SliceBorders b;
    // The two borders differ on purpose; with equal ones a swap of top and bottom would go
    // unnoticed.
    b.top = 10;
    b.bottom = 30;
    b.uvTop = 0.1f;
    b.uvBottom = 0.3f;
    UiTriangles t;
    AppendSliced(t, UiRect{Vec2(0), Vec2(100)}, SpriteUv{}, b);
    int top = 0, bottom = 0;
    for (const auto& v : t) {
        if (v.position.y == 10) {
            ++top;
            EXPECT_FLOAT_EQ(v.uv.y, 0.1f);
        }
        // The bottom border's inner edge is at 100 - 30 = 70, and its uv at 1 - 0.3 = 0.7.
        if (v.position.y == 70) {
            ++bottom;
            EXPECT_FLOAT_EQ(v.uv.y, 0.7f);
        }
    }
    // Guards the checks above, which would pass on a list with no vertex at either height.
    EXPECT_GT(top, 0);
    EXPECT_GT(bottom, 0);
}

TEST(ImageGeometry, RoundedShapesCoverTheirAreaInsideTheirRect) {
    constexpr float kPi = 3.14159265f;
    // Rounding four corners of radius r removes (4 - pi) * r * r: for r = 20 about 343 of 20000. A
    // band is the outer shape minus an inner one, inset by the stroke with the radius reduced by
    // it: 200 x 100 with radius 30 minus 180 x 80 with radius 20. A huge radius is cut to half the
    // shorter side, here 50.
    struct Case {
        const char* name;
        UiRect rect;
        float radius, stroke;
        float area;
    } cases[] = {
        {"square corners", UiRect{Vec2(0), Vec2(200, 100)}, 0, 0, 20000},
        {"rounded corners", UiRect{Vec2(0), Vec2(200, 100)}, 20, 0, 20000 - (4 - kPi) * 400},
        {"pill from a huge radius", UiRect{Vec2(10, 10), Vec2(210, 110)}, 1e6f, 0, 20000 - (4 - kPi) * 2500},
        {"circle", UiRect{Vec2(-50), Vec2(50)}, 50, 0, kPi * 2500},
        {"ring", UiRect{Vec2(-50), Vec2(50)}, 50, 10, kPi * (2500 - 1600)},
        {"band of a rounded box", UiRect{Vec2(0), Vec2(200, 100)}, 30, 10,
         (20000 - (4 - kPi) * 900) - (180 * 80 - (4 - kPi) * 400)},
        {"band of a square box", UiRect{Vec2(0), Vec2(200, 100)}, 0, 10, 20000 - 180 * 80},
        {"a band as wide as the shape fills it", UiRect{Vec2(-50), Vec2(50)}, 50, 60, kPi * 2500},
    };
    for (const auto& c : cases) {
        UiTriangles t;
        AppendRounded(t, c.rect, kFullUv, c.radius, c.stroke);
        ASSERT_FALSE(t.empty()) << c.name;
        // Arcs are drawn with straight edges, so the area may differ from the true circle by up to
        // 0.4 percent.
        EXPECT_NEAR(TrianglesArea(t), c.area, c.area * 0.004f) << c.name;
        for (const auto& v : t) {
            EXPECT_TRUE(GrowRect(c.rect, 1e-3f).Contains(v.position)) << c.name;
            // The uv follows the position within the whole rectangle, also along the arcs and the
            // inner edge of a band.
            Vec2 n = c.rect.PointToNormalized(v.position);
            EXPECT_NEAR(v.uv.x, n.x, 1e-4f) << c.name;
            EXPECT_NEAR(v.uv.y, n.y, 1e-4f) << c.name;
        }
    }
}

TEST(ImageGeometry, ARingLeavesItsMiddleOpenAndRoundedCornersAreCutAway) {
    UiTriangles ring;
    AppendRounded(ring, kSquare, kFullUv, 50, 10);
    EXPECT_FALSE(TrianglesContain(ring, Vec2(50, 50)));
    // This point is 45 from the centre, between the inner radius 40 and the outer 50.
    EXPECT_TRUE(TrianglesContain(ring, Vec2(50, 5)));
    EXPECT_FALSE(TrianglesContain(ring, Vec2(3, 3)));

    struct Point {
        Vec2 p;
        bool inside;
    } points[] = {{Vec2(50, 50), true},  {Vec2(0, 50), true},  {Vec2(50, 100), true}, {Vec2(2, 2), false},
                  {Vec2(98, 97), false}, {Vec2(20, 20), true}, {Vec2(101, 50), false}};
    UiTriangles box;
    AppendRounded(box, kSquare, kFullUv, 30);
    for (const auto& q : points) {
        EXPECT_EQ(RoundedContains(kSquare, 30, q.p), q.inside) << q.p.x << "," << q.p.y;
        // Points on or beyond the rectangle's edge go to the hit test alone; on the very border of
        // a triangle, rounding would decide the answer.
        if (q.p.x > 0 && q.p.x < 100 && q.p.y > 0 && q.p.y < 100) {
            EXPECT_EQ(TrianglesContain(box, q.p), q.inside) << q.p.x << "," << q.p.y;
        }
    }
    // A square-cornered shape is its rectangle.
    EXPECT_TRUE(RoundedContains(kSquare, 0, Vec2(0, 0)));
    // A negative radius counts as zero, and the far corner belongs to the shape.
    EXPECT_TRUE(RoundedContains(kSquare, -5, Vec2(100, 100)));
}

TEST(ImageGeometry, GrowingARectNeverTurnsItInsideOut) {
    UiRect r{Vec2(0), Vec2(100, 40)};
    UiRect grown = GrowRect(r, 5);
    EXPECT_EQ(grown.min, Vec2(-5));
    EXPECT_EQ(grown.max, Vec2(105, 45));
    UiRect shrunk = GrowRect(r, -30);
    // Shrinking by 30 leaves x from 30 to 70, but y would run from 30 to 10; it collapses to the
    // middle, 20, instead.
    EXPECT_EQ(shrunk.min, Vec2(30, 20));
    EXPECT_EQ(shrunk.max, Vec2(70, 20));
}
