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
    for (const auto& v : t)
        EXPECT_EQ(v.uv, Vec2(v.position.x == 10 ? 0.5f : 1.0f, v.position.y == 20 ? 0.0f : 0.5f));
}

TEST(ImageGeometry, LinearFillsCoverTheirShareFromTheOrigin) {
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
        for (const auto& v : t) // the texture is cut, not squeezed
            EXPECT_EQ(v.uv, v.position / 100.0f);
    }
}

TEST(ImageGeometry, FillAmountsOutsideZeroToOneClamp) {
    UiTriangles none, full;
    AppendFilled(none, kSquare, kFullUv, FillMethod::Horizontal, FillOrigin::Left, -0.5f);
    AppendFilled(full, kSquare, kFullUv, FillMethod::Radial360, FillOrigin::Bottom, 7);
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
    EXPECT_FALSE(TrianglesContain(cw, Vec2(25, 25)));
}

TEST(ImageGeometry, SlicedImagesKeepTheirBordersAndShrinkThemWhenTooSmall) {
    SliceBorders b;
    b.left = b.right = b.bottom = b.top = 20;
    b.uvLeft = b.uvRight = b.uvBottom = b.uvTop = 0.25f;
    UiTriangles t;
    AppendSliced(t, UiRect{Vec2(0), Vec2(200, 100)}, kFullUv, b);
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
    for (const auto& v : small)
        EXPECT_TRUE(v.position.x == 0 || v.position.x == 15 || v.position.x == 30) << v.position.x;
    EXPECT_NEAR(TrianglesArea(small), 3000, 1e-2f);

    UiTriangles hollow;
    AppendSliced(hollow, UiRect{Vec2(0), Vec2(200, 100)}, kFullUv, b, false);
    EXPECT_EQ(hollow.size(), 8u * 6u);
    EXPECT_FALSE(TrianglesContain(hollow, Vec2(100, 50)));
}

TEST(ImageGeometry, SlicedTopAndBottomBordersStayOnTheirOwnEdges) {
    SliceBorders b;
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
        if (v.position.y == 70) {
            ++bottom;
            EXPECT_FLOAT_EQ(v.uv.y, 0.7f);
        }
    }
    EXPECT_GT(top, 0);
    EXPECT_GT(bottom, 0);
}
