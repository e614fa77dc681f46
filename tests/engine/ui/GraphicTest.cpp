/*
 * Places images and a grid group on the fixture's canvas and checks what they draw, how large they
 * want to be and where they can be hit. Drawing is judged by the triangles an image produces:
 * their count, total area, uvs and whether they contain a point. Layout and geometry are in canvas
 * units, while raycasts take screen pixels at half that scale.
 */
#include "UiSceneFixture.h"

#include "engine/ui/Layout.h"

using namespace ui_test;

using GraphicScene = UiScene;

TEST_F(GraphicScene, ASlicedImageKeepsItsSpriteBordersInUiUnits) {
    UiImage& frame = ImageAt(*canvasObject, "Frame", Box(Vec2(0), Vec2(0), Vec2(0), Vec2(200, 100)));
    UiSprite sprite;
    sprite.texture = 7;
    sprite.size = Vec2(100, 50);
    sprite.border = Vec4(20, 10, 20, 10); // left, top, right, bottom in sprite pixels
    sprite.pixelsPerUnit = 2;             // so each border is half as many UI units
    frame.SetSprite(sprite);
    frame.SetType(ImageType::Sliced);
    UiTriangles t;
    frame.Populate(frame.Rect()->Rect(), t);
    EXPECT_EQ(frame.Texture(), 7u);
    // Nine cells of two triangles each, with three vertices per triangle: 54.
    ASSERT_EQ(t.size(), 9u * 6u);
    bool sawLeftBorder = false;
    for (const auto& v : t)
        if (std::abs(v.position.x - 10) < 1e-4f) {
            sawLeftBorder = true;
            // The inner edge of the left border is 20 / 2 = 10 units in, but its uv is 20 of the
            // sprite's 100 pixels, 0.2.
            EXPECT_NEAR(v.uv.x, 0.2f, 1e-5f);
        }
    // Without the flag the loop would pass even if no vertex lay on the border.
    EXPECT_TRUE(sawLeftBorder);
    EXPECT_EQ(frame.PreferredSize(), Vec2(50, 25));
}

TEST_F(GraphicScene, AFilledImageKeepsTheRawAmountAndDrawsItClamped) {
    UiImage& bar = ImageAt(*canvasObject, "Bar", Box(Vec2(0), Vec2(0), Vec2(0), Vec2(100, 20)));
    bar.SetType(ImageType::Filled);
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillAmount(1.3f);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 1.3f);
    UiTriangles t;
    bar.Populate(bar.Rect()->Rect(), t);
    // Drawn as a full bar: 100 x 20, not 130 x 20.
    EXPECT_NEAR(TrianglesArea(t), 2000, 1e-2f);
}

TEST_F(GraphicScene, AGridGroupPlacesItsChildrenInCells) {
    SceneObject& grid = Ui(*canvasObject, "Grid", Box(Vec2(0), Vec2(0), Vec2(0), Vec2(330, 400)));
    auto& group = grid.AddComponent<GridLayoutGroup>();
    group.Settings().cellSize = Vec2(100, 50);
    group.Settings().spacing = Vec2(15, 10);
    group.SetPadding({0, 0, 20, 0});
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(
            Ui(grid, "Cell", Box(Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(10))).GetComponent<RectTransform>());
    canvas->UpdateLayout();
    auto topLeft = [](RectTransform* r) { return Vec2(r->WorldCorners()[0]) * 2.0f; }; // canvas units
    EXPECT_EQ(topLeft(cells[0]), Vec2(0, 20));
    // Three cells and two gaps take 330 units, exactly the grid's width, so the third cell starts
    // at 2 * (100 + 15) = 230. The fourth wraps to y = 20 + 50 + 10 = 80.
    EXPECT_EQ(topLeft(cells[2]), Vec2(230, 20));
    EXPECT_EQ(topLeft(cells[3]), Vec2(0, 80));
    EXPECT_EQ(cells[4]->Size(), Vec2(100, 50));
    AxisSizes wanted = group.Wanted(1);
    EXPECT_FLOAT_EQ(wanted.preferred, 20 + 2 * 50 + 10);          // three columns fit: two rows
    EXPECT_FLOAT_EQ(group.Wanted(0).preferred, 3 * 100 + 2 * 15); // a free grid would be squarish
}

TEST_F(GraphicScene, ARoundedButtonTakesTouchesInsideItsCornersOnly) {
    // 200 x 100 units at the top-left, at half scale: 100 x 50 px with 20 px corners.
    UiImage& button = ImageAt(*canvasObject, "Button", Box(Vec2(0), Vec2(0), Vec2(0), Vec2(200, 100)));
    button.SetType(ImageType::Rounded);
    button.SetCornerRadius(40);
    struct Case {
        Vec2 screen;
        bool hit;
    } cases[] = {{Vec2(50, 25), true}, {Vec2(2, 2), false}, {Vec2(98, 48), false}, {Vec2(10, 25), true},
                 {Vec2(50, 1), true},  {Vec2(8, 8), true},  {Vec2(120, 25), false}};
    for (const auto& c : cases) {
        auto hits = events.RaycastAll(c.screen);
        EXPECT_EQ(!hits.empty() && hits.front().graphic.Get() == &button, c.hit)
            << c.screen.x << "," << c.screen.y;
    }
    // Any other image is hit over its whole rectangle.
    button.SetType(ImageType::Simple);
    EXPECT_FALSE(events.RaycastAll(Vec2(2, 2)).empty());
}

TEST_F(GraphicScene, ARoundedOutlineFollowsTheCornersOutAndRunsInsideARing) {
    UiImage& ring = ImageAt(*canvasObject, "Ring", Box(Vec2(0), Vec2(0), Vec2(0), Vec2(100, 100)));
    ring.SetType(ImageType::Rounded);
    ring.SetCornerRadius(50);
    ring.SetStrokeWidth(10);
    const UiRect rect = ring.Rect()->Rect();
    UiTriangles t;
    // The ring itself runs from radius 40 to 50; the outline widens it by 4 on both sides.
    ring.PopulateOutline(rect, 4, t);
    // A band from radius 36 to 54 around the same centre.
    EXPECT_NEAR(TrianglesArea(t), 3.14159265f * (54 * 54 - 36 * 36), 40);
    EXPECT_FALSE(TrianglesContain(t, rect.Center()));

    UiImage& box = ImageAt(*canvasObject, "Box", Box(Vec2(0), Vec2(0), Vec2(0), Vec2(100, 50)));
    UiTriangles quad;
    box.PopulateOutline(box.Rect()->Rect(), 5, quad);
    // The plain box grows by 5 on each side and is filled, with no hole in the middle.
    EXPECT_NEAR(TrianglesArea(quad), 110 * 60, 1e-2f);
}
