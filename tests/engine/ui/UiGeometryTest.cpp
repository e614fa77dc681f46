/*
 * Checks the arithmetic behind UI layout on plain values, with no scene or canvas: placing a
 * rectangle from its anchors, finding the size delta for a wanted size, scaling a canvas,
 * intersecting rectangles and ordering hits. PlaceRect splits its answer into a pivot position in
 * the parent's space and a rectangle around that pivot, and the two have to be added before they
 * can be compared with a rectangle in the parent. The table-driven placing and scaling tests print
 * the case with each failure, since all cases of a table share the same check lines.
 */
#include "engine/ui/UiGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

struct PlaceCase {
    const char* name;
    RectLayout layout;
    UiRect expected; // in parent space
};

// Five Vec2 arguments in a row: two of them swapped still compile, so keep to the order anchors,
// pivot, position, size delta.
RectLayout Layout(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 sizeDelta) {
    RectLayout l;
    l.anchorMin = anchorMin;
    l.anchorMax = anchorMax;
    l.pivot = pivot;
    l.anchoredPosition = position;
    l.sizeDelta = sizeDelta;
    return l;
}

} // namespace

TEST(PlaceRect, PutsRectanglesWhereTheirAnchorsAndPivotsSay) {
    const UiRect parent{Vec2(0), Vec2(1080, 1920)};
    // A rectangle's size is the span of its anchors plus the size delta. For the bottom bar that
    // is 1080 - 40 = 1040 across, centred from 20 to 1060. Its y anchors coincide, so the delta of
    // 120 is the whole height, from 30 to 150.
    const PlaceCase cases[] = {
        {"centred",
         Layout(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(10, 20), Vec2(100, 50)),
         {Vec2(540 + 10 - 50, 960 + 20 - 25), Vec2(540 + 10 + 50, 960 + 20 + 25)}},
        {"stretched fills", Layout(Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0)), parent},
        {"stretched inset",
         Layout(Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(-20)),
         {Vec2(10), Vec2(1070, 1910)}},
        // The shrink is shared out by the pivot: 20 % of it on the low side.
        {"stretched inset off-centre pivot",
         Layout(Vec2(0), Vec2(1), Vec2(0.2f), Vec2(0), Vec2(-20)),
         {Vec2(4), Vec2(1064, 1904)}},
        {"top right corner",
         Layout(Vec2(1), Vec2(1), Vec2(1), Vec2(-10, -10), Vec2(200, 100)),
         {Vec2(1080 - 210, 1920 - 110), Vec2(1070, 1910)}},
        {"bottom bar",
         Layout(Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(0, 30), Vec2(-40, 120)),
         {Vec2(20, 30), Vec2(1060, 150)}},
    };
    for (const auto& c : cases) {
        PlacedRect placed = PlaceRect(parent, c.layout);
        UiRect actual{placed.pivotPosition + placed.localRect.min,
                      placed.pivotPosition + placed.localRect.max};
        EXPECT_NEAR(actual.min.x, c.expected.min.x, 1e-3f) << c.name;
        EXPECT_NEAR(actual.min.y, c.expected.min.y, 1e-3f) << c.name;
        EXPECT_NEAR(actual.max.x, c.expected.max.x, 1e-3f) << c.name;
        EXPECT_NEAR(actual.max.y, c.expected.max.y, 1e-3f) << c.name;
    }
}

TEST(PlaceRect, WorksInsideAParentWhoseOriginIsItsPivot) {
    // A child's parent rectangle is expressed around the parent's pivot, so it starts below zero.
    UiRect parent{Vec2(-100, -50), Vec2(100, 50)};
    PlacedRect placed = PlaceRect(parent, Layout(Vec2(0), Vec2(0), Vec2(0), Vec2(5, 5), Vec2(10, 10)));
    // The anchor is the parent's low corner at (-100, -50), and the position adds 5 to each. With
    // the pivot at 0 the local rectangle then starts at zero.
    EXPECT_EQ(placed.pivotPosition, Vec2(-95, -45));
    EXPECT_EQ(placed.localRect.min, Vec2(0));
    EXPECT_EQ(placed.localRect.max, Vec2(10));
}

TEST(SizeDelta, RoundTripsThroughAnchoredSize) {
    RectLayout l = Layout(Vec2(0.25f, 0), Vec2(0.75f, 1), Vec2(0.5f), Vec2(0), Vec2(0));
    Vec2 parent(400, 300);
    // The anchors span half of 400 and all of 300, which is 200 by 300. Reaching 150 by 120
    // therefore takes a delta of -50 and -180.
    l.sizeDelta = SizeDeltaFor(parent, l, Vec2(150, 120));
    EXPECT_EQ(AnchoredSize(parent, l), Vec2(150, 120));
    EXPECT_EQ(l.sizeDelta, Vec2(-50, -180));
}

TEST(CanvasScale, MatchesTheReferenceResolutionByWidthHeightOrBoth) {
    // Match 0 follows the width, 1 the height, and values between mix the two ratios as
    // logarithms. For 1080x2400 the ratios are 1 and 1.25, so 0.5 gives the square root of 1.25.
    const Vec2 reference(1080, 1920);
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    } cases[] = {
        {Vec2(1080, 1920), 0.0f, 1.0f},  {Vec2(540, 960), 0.0f, 0.5f},
        {Vec2(540, 960), 1.0f, 0.5f},    {Vec2(1080, 2400), 0.0f, 1.0f},
        {Vec2(1080, 2400), 1.0f, 1.25f}, {Vec2(1080, 2400), 0.5f, std::sqrt(1.25f)},
        {Vec2(2160, 960), 0.5f, 1.0f}, // double width, half height: the logarithmic mix cancels out
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ScaleForReferenceResolution(c.screen, reference, c.match), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    // A screen without a size gives a neutral scale of 1, where the ratios would be zero and have
    // no logarithm.
    EXPECT_EQ(ScaleForReferenceResolution(Vec2(0, 0), reference, 0.5f), 1.0f);
}

TEST(UiRect, IntersectsAndNormalises) {
    UiRect a{Vec2(0), Vec2(100)}, b{Vec2(50), Vec2(150)}, c{Vec2(200), Vec2(300)};
    EXPECT_EQ(a.Intersect(b), (UiRect{Vec2(50), Vec2(100)}));
    EXPECT_TRUE(a.Intersect(c).IsEmpty());
    EXPECT_EQ(a.PointToNormalized(Vec2(25, 75)), Vec2(0.25f, 0.75f));
    // Edges belong to the rectangle: this point lies on its right and its low y edge at once.
    EXPECT_TRUE(a.Contains(Vec2(100, 0)));
    EXPECT_FALSE(a.Contains(Vec2(100.5f, 0)));
}

TEST(HitOrder, RaycasterPriorityThenCanvasOrderThenDepthThenDistance) {
    struct Hit {
        const char* name;
        HitOrderKey key;
    };
    // The keys list priority, canvas order, depth and distance. The larger value goes first in the
    // first three, the smaller in distance: both world hits win by priority 1, then 5 beats 20.
    std::vector<Hit> hits = {
        {"screen deep", {0, 0, 5, 0}},   {"screen top", {0, 0, 9, 0}},    {"popup canvas", {0, 10, 1, 0}},
        {"world far", {1, 0, 0, 20.0f}}, {"world near", {1, 0, 0, 5.0f}},
    };
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b) { return HitGoesFirst(a.key, b.key); });
    const char* expected[] = {"world near", "world far", "popup canvas", "screen top", "screen deep"};
    for (size_t i = 0; i < hits.size(); ++i)
        EXPECT_STREQ(hits[i].name, expected[i]);

    // Two world panels: drawing depth means nothing across canvases, so the nearer one is hit.
    int panelA = 0, panelB = 0;
    // The last member names the canvas a hit belongs to. Depth 7 would beat depth 1 within one
    // canvas, but the roots differ, so distance 2 against 9 decides.
    HitOrderKey nearButDrawnFirst{0, 0, 1, 2.0f, &panelA};
    HitOrderKey farButDrawnLater{0, 0, 7, 9.0f, &panelB};
    EXPECT_TRUE(HitGoesFirst(nearButDrawnFirst, farButDrawnLater));
    // Now both share a root, depth counts again, and the farther hit goes first.
    farButDrawnLater.root = &panelA;
    EXPECT_FALSE(HitGoesFirst(nearButDrawnFirst, farButDrawnLater));
}
