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
    ASSERT_EQ(t.size(), 9u * 6u);
    bool sawLeftBorder = false;
    for (const auto& v : t)
        if (std::abs(v.position.x - 10) < 1e-4f) {
            sawLeftBorder = true;
            EXPECT_NEAR(v.uv.x, 0.2f, 1e-5f);
        }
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
    EXPECT_EQ(topLeft(cells[2]), Vec2(230, 20));
    EXPECT_EQ(topLeft(cells[3]), Vec2(0, 80));
    EXPECT_EQ(cells[4]->Size(), Vec2(100, 50));
    AxisSizes wanted = group.Wanted(1);
    EXPECT_FLOAT_EQ(wanted.preferred, 20 + 2 * 50 + 10);          // three columns fit: two rows
    EXPECT_FLOAT_EQ(group.Wanted(0).preferred, 3 * 100 + 2 * 15); // a free grid would be squarish
}
