#include "UiSceneFixture.h"

#include "engine/ui/UiDraw.h"

#include <algorithm>

using namespace ui_test;

namespace {

struct DrawnBounds {
    Vec2 min{1e9f}, max{-1e9f};
};

DrawnBounds Of(const Batch2D& batch) {
    DrawnBounds b;
    for (const auto& v : batch.Vertices()) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

} // namespace

using UiDrawScene = UiScene;

TEST_F(UiDrawScene, ImagesLandInPixelsWithTheirGroupOpacity) {
    SceneObject& panel =
        Ui(*canvasObject, "Panel", Box(Vec2(0, 0), Vec2(0, 0), Vec2(100, 200), Vec2(400, 100)));
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    UiImage& bar = ImageAt(panel, "Bar", Stretch());
    bar.SetColor({1, 0, 0, 1});
    bar.SetType(ImageType::Filled);
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillOrigin(FillOrigin::Left);
    bar.SetFillAmount(0.25f);

    Batch2D batch;
    DrawCanvas(*canvas, batch, nullptr);
    ASSERT_FALSE(batch.Empty());
    DrawnBounds b = Of(batch);
    // Canvas units (100, 200) + a quarter of 400 wide, at half scale.
    EXPECT_NEAR(b.min.x, 50, 1e-3f);
    EXPECT_NEAR(b.max.x, 100, 1e-3f);
    EXPECT_NEAR(b.min.y, 100, 1e-3f);
    EXPECT_NEAR(b.max.y, 150, 1e-3f);
    for (const auto& v : batch.Vertices()) {
        EXPECT_EQ(v.color.r, 255);
        EXPECT_NEAR(v.color.a, 128, 1);
    }
}

TEST_F(UiDrawScene, MasksBecomeClipRectanglesAndHiddenThingsDrawNothing) {
    SceneObject& window = Ui(*canvasObject, "Window", Box(Vec2(0, 0), Vec2(0, 0), Vec2(0), Vec2(200, 200)));
    window.AddComponent<RectMask>();
    ImageAt(window, "Content", Box(Vec2(0, 0), Vec2(0, 0), Vec2(0), Vec2(1000, 1000)));
    UiImage& hidden = ImageAt(*canvasObject, "Hidden", Stretch());
    hidden.SetAlpha(0);
    SceneObject& off = Ui(*canvasObject, "Off", Stretch());
    ImageAt(off, "Child", Stretch());
    off.SetActive(false);

    Batch2D batch;
    DrawCanvas(*canvas, batch, nullptr);
    ASSERT_EQ(batch.Indices().size(), 6u); // two triangles of the one visible image
    for (const auto& v : batch.Vertices()) {
        EXPECT_FLOAT_EQ(v.clip.z, 100); // 200 units at half scale
        EXPECT_FLOAT_EQ(v.clip.w, 100);
    }
}

TEST_F(UiDrawScene, LayersPutWorldPanelsFirstThenScreenCanvasesByOrder) {
    SceneObject& popup = scene.CreateObject("Popup");
    popup.AddComponent<RectTransform>();
    popup.AddComponent<Canvas>().SetSortingOrder(3);
    SceneObject& back = scene.CreateObject("Back");
    back.AddComponent<RectTransform>();
    back.AddComponent<Canvas>().SetSortingOrder(-2);
    SceneObject& world = scene.CreateObject("Bubble");
    world.AddComponent<RectTransform>();
    world.AddComponent<Canvas>().SetRenderMode(CanvasRenderMode::WorldSpace);
    world.GetTransform().SetPosition(Vec3(1, 2, 3));

    UiDrawPass pass;
    pass.Build(scenes, Vec2(540, 960), nullptr);
    std::vector<std::string> order;
    for (const auto& layer : pass.Layers())
        order.push_back(layer.canvas->Object().Name());
    EXPECT_EQ(order, (std::vector<std::string>{"Bubble", "Back", "Canvas", "Popup"}));
    EXPECT_FALSE(pass.Layers()[0].screenSpace);
    EXPECT_NEAR(pass.Layers()[0].canvasToWorld[3].y, 2, 1e-5f);
}

TEST_F(UiDrawScene, TextRunsAreDrawnWithTheRendererFontWhereTheLayoutPutThem) {
    std::string error;
    auto font = Font::Load(Font::kDefaultPath, nullptr, error);
    if (!font)
        GTEST_SKIP() << "no font: " << error;
    RenderFontMetrics metrics(*font);
    canvas->SetFontMetrics(&metrics);
    SceneObject& label = Ui(*canvasObject, "Label", Box(Vec2(0, 0), Vec2(0, 0), Vec2(0), Vec2(1080, 200)));
    Text& text = label.AddComponent<Text>();
    text.SetFontSize(80);
    text.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    text.SetText("42<size=50%>%");

    Batch2D batch;
    DrawCanvas(*canvas, batch, font.get());
    ASSERT_FALSE(batch.Empty());
    DrawnBounds b = Of(batch);
    // Centred on the 540 px wide screen, inside the label's 100 px tall band.
    EXPECT_NEAR((b.min.x + b.max.x) * 0.5f, 270, 10);
    EXPECT_GT(b.min.y, 0);
    EXPECT_LT(b.max.y, 100);
    // The layout measured with the same font: its width matches what the batch drew.
    float measured = text.Layout(UiRect{Vec2(0), Vec2(1080, 200)}).size.x * 0.5f;
    EXPECT_NEAR(b.max.x - b.min.x, measured, measured * 0.15f);
}
