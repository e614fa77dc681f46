/*
 * Builds small canvases with the shared scene fixture, draws them into a Batch2D directly or
 * through a UiDrawPass, and checks the vertices, colours, clip rectangles and layers that come
 * out. The fixture's canvas is 540x960 pixels at scale 0.5, so expected pixel values are half of
 * the canvas units that the layouts are written in. Where a shape's place matters, the bounds of
 * its vertices stand in for the picture. Tests that need glyphs load the default font first and
 * skip themselves when it cannot be loaded, so a run without it checks less.
 */
#include "UiSceneFixture.h"

#include "engine/ui/UiDraw.h"

#include <algorithm>

using namespace ui_test;

namespace {

struct DrawnBounds {
    // The box starts inside out, so the first vertex replaces both corners. An empty batch leaves
    // it that way, and checks such as "min above 0, max below 100" would then pass on nothing,
    // hence the assertions that the batch is not empty.
    Vec2 min{1e9f}, max{-1e9f};
};

// Reads positions only: a vertex's clip rectangle does not shrink the box, so masked geometry
// counts in full.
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
    // A quarter of the 400 units is 100, so the bar ends at 200 units, which is 100 px.
    bar.SetFillAmount(0.25f);

    Batch2D batch;
    DrawCanvas(*canvas, batch, nullptr);
    ASSERT_FALSE(batch.Empty());
    DrawnBounds b = Of(batch);
    // Canvas units (100, 200) + a quarter of 400 wide, at half scale.
    EXPECT_NEAR(b.min.x, 50, 1e-3f);
    EXPECT_NEAR(b.max.x, 100, 1e-3f);
    // A horizontal fill leaves the height alone: 200 and 300 units become 100 and 150 px.
    EXPECT_NEAR(b.min.y, 100, 1e-3f);
    EXPECT_NEAR(b.max.y, 150, 1e-3f);
    for (const auto& v : batch.Vertices()) {
        EXPECT_EQ(v.color.r, 255);
        // The group's 0.5 times the colour's own alpha of 1 is 127.5 of 255; the tolerance accepts
        // rounding either way.
        EXPECT_NEAR(v.color.a, 128, 1);
    }
}

TEST_F(UiDrawScene, MasksBecomeClipRectanglesAndHiddenThingsDrawNothing) {
    SceneObject& window = Ui(*canvasObject, "Window", Box(Vec2(0, 0), Vec2(0, 0), Vec2(0), Vec2(200, 200)));
    window.AddComponent<RectMask>();
    // At 1000 units this would reach 500 px, far past the window, so the small clip rectangle
    // checked below can only come from the mask.
    ImageAt(window, "Content", Box(Vec2(0, 0), Vec2(0, 0), Vec2(0), Vec2(1000, 1000)));
    UiImage& hidden = ImageAt(*canvasObject, "Hidden", Stretch());
    // Zero alpha and an inactive parent are two separate reasons to be left out. Either image, if
    // drawn, would add its own indices and break the count of six.
    hidden.SetAlpha(0);
    SceneObject& off = Ui(*canvasObject, "Off", Stretch());
    ImageAt(off, "Child", Stretch());
    // Only the parent is switched off. The child stays active itself, so its absence from the
    // batch shows that the parent's state reaches down.
    off.SetActive(false);

    Batch2D batch;
    DrawCanvas(*canvas, batch, nullptr);
    ASSERT_EQ(batch.Indices().size(), 6u); // two triangles of the one visible image
    for (const auto& v : batch.Vertices()) {
        // The window starts at the origin, so its far edge and its size are the same 100 px; this
        // check does not tell the two apart.
        EXPECT_FLOAT_EQ(v.clip.z, 100); // 200 units at half scale
        EXPECT_FLOAT_EQ(v.clip.w, 100);
    }
}

TEST_F(UiDrawScene, LayersPutWorldPanelsFirstThenScreenCanvasesByOrder) {
    SceneObject& popup = scene.CreateObject("Popup");
    popup.AddComponent<RectTransform>();
    // Popup is created before Back yet is expected after it, so creation order cannot produce the
    // expected list. The fixture's own canvas keeps its default order and has to land between -2
    // and 3.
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
    // Column 3 of the matrix is its translation, so its y is the height of 2 that the world canvas
    // was placed at.
    EXPECT_NEAR(pass.Layers()[0].canvasToWorld[3].y, 2, 1e-5f);
}

TEST_F(UiDrawScene, TextRunsAreDrawnWithTheRendererFontWhereTheLayoutPutThem) {
    std::string error;
    auto font = Font::Load(Font::kDefaultPath, nullptr, error);
    if (!font)
        GTEST_SKIP() << "no font: " << error;
    // The canvas is given the address of this local, so it has to outlive each draw and each
    // Layout call below.
    RenderFontMetrics metrics(*font);
    canvas->SetFontMetrics(&metrics);
    SceneObject& label = Ui(*canvasObject, "Label", Box(Vec2(0, 0), Vec2(0, 0), Vec2(0), Vec2(1080, 200)));
    Text& text = label.AddComponent<Text>();
    text.SetFontSize(80);
    text.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    // The tag changes the size in mid-line, so the label holds runs of two sizes, and both drawing
    // and measuring have to add them up alike.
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
    // Layout answers in canvas units, hence the half above. The batch's bounds are those of glyph
    // quads, which need not end exactly where the measured line does, so 15 % is allowed.
    EXPECT_NEAR(b.max.x - b.min.x, measured, measured * 0.15f);
}

TEST_F(UiDrawScene, AnImageDrawsItsShadowThenItsOutlineBehindItselfAndTheyFadeWithIt) {
    SceneObject& panel =
        Ui(*canvasObject, "Panel", Box(Vec2(0, 0), Vec2(0, 0), Vec2(100, 200), Vec2(400, 100)));
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    UiImage& button = ImageAt(panel, "Button", Stretch());
    button.SetColor({1, 0.5f, 0, 0.8f});
    button.SetType(ImageType::Rounded);
    button.SetCornerRadius(30);
    button.SetOutlineWidth(8);
    button.SetOutlineColor({0, 0, 0, 1});
    button.SetShadowOffset(Vec2(0, 20));
    button.SetShadowColor({0.5f, 0.2f, 0, 1});

    UiTriangles fill, edge;
    // The number of triangles in a rounded shape is taken from the image itself, so the test does
    // not depend on how finely corners are cut. Both calls must use the same rectangle and outline
    // width as the draw, or the ranges below would be off.
    button.Populate(button.Rect()->Rect(), fill);
    button.PopulateOutline(button.Rect()->Rect(), 8, edge);
    Batch2D batch;
    DrawCanvas(*canvas, batch, nullptr);
    // Triangles come in call order: shadow (the outlined silhouette), outline, then the image.
    const auto& v = batch.Vertices();
    const auto& indices = batch.Indices();
    ASSERT_EQ(indices.size(), 2 * edge.size() + fill.size());
    // The index list is read as three ranges: the first edge.size() entries are the shadow, the
    // next edge.size() the outline and the rest the image. A different drawing order would put
    // vertices into the wrong box and fail the colour checks.
    const size_t shadowEnd = edge.size(), outlineEnd = 2 * edge.size();
    DrawnBounds shadow, outline, image;
    for (size_t i = 0; i < indices.size(); ++i) {
        const Vertex2D& vertex = v[indices[i]];
        DrawnBounds& b = i < shadowEnd ? shadow : i < outlineEnd ? outline : image;
        b.min = glm::min(b.min, vertex.position);
        b.max = glm::max(b.max, vertex.position);
        // The outline and shadow colours have alpha 1, so what fades them is the image's 0.8 times
        // the group's 0.5, which gives 0.4 for all three parts.
        const Color8 want = i < shadowEnd    ? Color8::From({0.5f, 0.2f, 0, 0.8f * 0.5f})
                            : i < outlineEnd ? Color8::From({0, 0, 0, 0.8f * 0.5f})
                                             : Color8::From({1, 0.5f, 0, 0.8f * 0.5f});
        EXPECT_EQ(vertex.color.r, want.r) << i;
        EXPECT_EQ(vertex.color.g, want.g) << i;
        EXPECT_EQ(vertex.color.a, want.a) << i;
    }
    // Canvas units (100, 200)-(500, 300) at half scale; the edge is 8 units (4 px) wide all round and
    // the shadow sits 20 units (10 px) lower.
    EXPECT_NEAR(image.min.x, 50, 1e-3f);
    EXPECT_NEAR(image.max.y, 150, 1e-3f);
    // The image spans 50 to 250 px across and 100 to 150 px down. Four pixels more on each side
    // give 46 and 254 across, and 96 at the low y edge.
    EXPECT_NEAR(outline.min.x, 46, 1e-3f);
    EXPECT_NEAR(outline.min.y, 96, 1e-3f);
    EXPECT_NEAR(outline.max.x, 254, 1e-3f);
    // The outlined shape runs from 96 to 154 px in y; moved by 10 px it runs from 106 to 164.
    // Without the outline's width in the shadow these would be 110 and 160.
    EXPECT_NEAR(shadow.min.y, 106, 1e-3f);
    EXPECT_NEAR(shadow.max.y, 164, 1e-3f);
    EXPECT_NEAR(shadow.min.x, outline.min.x, 1e-3f);
}

TEST_F(UiDrawScene, AnImageWithoutEffectsOrWithInvisibleOnesDrawsOnlyItself) {
    UiImage& plain = ImageAt(*canvasObject, "Plain", Box(Vec2(0, 0), Vec2(0, 0), Vec2(0), Vec2(100, 100)));
    plain.SetOutlineColor({0, 0, 0, 0}); // an edge with nothing to show
    // The width is well above zero, so only the transparent colour can keep the outline from being
    // drawn.
    plain.SetOutlineWidth(10);
    plain.SetShadowOffset(Vec2(0)); // a shadow right under the image would never show
    Batch2D batch;
    DrawCanvas(*canvas, batch, nullptr);
    // Six indices are the two triangles of a single quad; an outline or a shadow would add to
    // them.
    EXPECT_EQ(batch.Indices().size(), 6u);
}

TEST_F(UiDrawScene, TextOutlinesAndShadowsScaleWithTheCanvasAndFadeWithTheText) {
    std::string error;
    auto font = Font::Load(Font::kDefaultPath, nullptr, error);
    if (!font)
        GTEST_SKIP() << "no font: " << error;
    RenderFontMetrics metrics(*font);
    canvas->SetFontMetrics(&metrics);
    SceneObject& label = Ui(*canvasObject, "Label", Box(Vec2(0, 0), Vec2(0, 0), Vec2(0), Vec2(1080, 200)));
    Text& text = label.AddComponent<Text>();
    text.SetFontSize(80);
    text.SetText("GO");
    // The fade comes from the text's own alpha here, with no group involved. The outline and
    // shadow below must pick up the same 0.5.
    text.SetColor({1, 1, 1, 0.5f});

    Batch2D plain;
    DrawCanvas(*canvas, plain, font.get());
    // One quad for each of the two letters; the styled draw is compared with this count.
    ASSERT_EQ(plain.QuadCount(), 2u);
    EXPECT_EQ(plain.Vertices()[0].params.z, 0); // no edge unless asked

    text.SetOutlineWidth(6);
    text.SetOutlineColor({0, 0, 0, 1});
    text.SetShadowOffset(Vec2(0, 8));
    text.SetShadowColor({0, 0, 0, 0.6f});
    Batch2D styled;
    DrawCanvas(*canvas, styled, font.get());
    ASSERT_EQ(styled.QuadCount(), 4u); // the shadow's two glyphs, then the text's
    const auto& v = styled.Vertices();
    // The shadow's two quads of four vertices each come first, so the text itself starts at vertex
    // 8.
    const size_t firstText = 8;
    // 6 units at half scale is 3 px, in atlas pixels at 40 px: 3 * 48 / 40.
    EXPECT_NEAR(v[firstText].params.z, 3.0f * Font::kBakeSize / 40.0f, 1e-3f);
    // The outline adds no quads: its width and colour travel in the text's own vertices. Its alpha
    // is 1 times the text's 0.5.
    EXPECT_EQ(v[firstText].outline.a, Color8::From({0, 0, 0, 0.5f}).a);
    // The shadow's 0.6 times the text's 0.5 gives 0.3.
    EXPECT_EQ(v[0].color.a, Color8::From({0, 0, 0, 0.3f}).a);
    EXPECT_NEAR(v[0].position.y - v[firstText].position.y, 4, 1e-3f); // 8 units, half scale
    EXPECT_NEAR(v[0].position.x, v[firstText].position.x, 1e-3f);
}

TEST_F(UiDrawScene, ThePassLendsItsFontToCanvasesWithoutOneSoTextCentresOnWhatIsDrawn) {
    std::string error;
    auto font = Font::Load(Font::kDefaultPath, nullptr, error);
    if (!font)
        GTEST_SKIP() << "no font: " << error;
    SceneObject& own = scene.CreateObject("Own");
    own.AddComponent<RectTransform>();
    Canvas& ownCanvas = own.AddComponent<Canvas>();
    RenderFontMetrics ownMetrics(*font);
    ownCanvas.SetFontMetrics(&ownMetrics);
    // Wide capitals, which the fixed metrics measure far too narrow.
    SceneObject& label = Ui(*canvasObject, "Label", Box(Vec2(0, 0), Vec2(0, 0), Vec2(0), Vec2(1080, 200)));
    Text& text = label.AddComponent<Text>();
    text.SetFontSize(80);
    text.SetText("TRACTOR");
    text.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    // This makes sure the centring check can fail. A line measured 20 units too narrow starts 10
    // units too far right, which is 5 px at half scale and outside the tolerance of 3 used below.
    ASSERT_GT(std::abs(DefaultFontMetrics().Measure("TRACTOR", 80, true) - font->MeasureLine("TRACTOR", 80)),
              20);
    {
        // The pass lives in its own block so that its end can be observed: the canvas must not
        // keep pointing at metrics that went with it.
        UiDrawPass pass;
        pass.Build(scenes, Vec2(540, 960), font.get());
        EXPECT_FLOAT_EQ(canvas->FontMetrics().Measure("TRACTOR", 80, true), font->MeasureLine("TRACTOR", 80));
        EXPECT_EQ(&ownCanvas.FontMetrics(), &ownMetrics) << "a canvas's own font stays";
        ASSERT_EQ(pass.Layers().size(), 2u);
        // Both canvases have the same sorting order, so the test looks the layer up by its canvas
        // and relies on no order between them.
        const Batch2D* drawn =
            pass.Layers()[0].canvas == canvas ? pass.Layers()[0].batch : pass.Layers()[1].batch;
        DrawnBounds b = Of(*drawn);
        EXPECT_NEAR((b.min.x + b.max.x) * 0.5f, 270, 3);
        pass.Build(scenes, Vec2(540, 960), nullptr); // headless frames keep what was lent
        EXPECT_NE(&canvas->FontMetrics(), &DefaultFontMetrics());
    }
    EXPECT_EQ(&canvas->FontMetrics(), &DefaultFontMetrics()) << "nothing points at a gone pass";
    // Neither lending nor taking back may touch a canvas that came with its own metrics.
    EXPECT_EQ(&ownCanvas.FontMetrics(), &ownMetrics);
}

TEST_F(UiDrawScene, AnOpaquePlainImageOverTheCanvasHidesTheScreenAndAFadingOneDoesNot) {
    SceneObject& backdrop = Ui(*canvasObject, "Backdrop", Stretch());
    CanvasGroup& group = backdrop.AddComponent<CanvasGroup>();
    backdrop.AddComponent<UiImage>().SetColor({1, 0.8f, 0.5f, 1});
    RectLayout lowerHalf = Stretch();
    // The band covers only half of the screen's height, so it cannot hide the screen alone; the
    // backdrop under it has to be what counts.
    lowerHalf.anchorMin = Vec2(0, 0.5f);
    ImageAt(backdrop, "Band", lowerHalf).SetColor({0, 1, 0, 1});
    const Mat4 screen = ScreenTransform(540, 960);

    Batch2D batch;
    DrawCanvas(*canvas, batch, nullptr);
    EXPECT_TRUE(HidesViewport(batch, screen, Vec2(540, 960)));

    group.SetAlpha(0.95f); // fading out: what lies under it shows through
    // The opaque quads of the first draw must be gone, or they could still answer for the faded
    // ones.
    batch.Clear();
    DrawCanvas(*canvas, batch, nullptr);
    EXPECT_FALSE(HidesViewport(batch, screen, Vec2(540, 960)));
}

// A frame that is run but not drawn is laid out as a drawn one would be: every canvas sized to the
// screen and measuring with the font its text is drawn with. What was last drawn stays as it was.
TEST_F(UiDrawScene, LayingOutWithoutDrawingLeavesWhatADrawWouldHaveLaidOut) {
    std::string error;
    auto font = Font::Load(Font::kDefaultPath, nullptr, error);
    if (!font)
        GTEST_SKIP() << "no font: " << error;
    SceneObject& panel = Ui(*canvasObject, "Panel", Stretch());
    panel.AddComponent<UiImage>();
    // Corners 0 and 2 lie diagonally opposite, so their x distance is the width; the absolute
    // value makes it independent of which one is on the left.
    const auto widthOf = [&] {
        const auto corners = panel.GetComponent<RectTransform>()->WorldCorners();
        return std::abs(corners[2].x - corners[0].x);
    };
    UiDrawPass pass;
    // This build gets no font, so the measure checked after LayOut can only match the font if
    // LayOut itself lent it.
    pass.Build(scenes, Vec2(540, 960), nullptr);
    ASSERT_EQ(pass.Layers().size(), 1u);
    const size_t drawn = pass.Layers()[0].batch->Vertices().size();
    ASSERT_GT(drawn, 0u);
    EXPECT_NEAR(widthOf(), 540, 1e-3f);

    // Twice the screen size in both directions, so a layout left over from the first build would
    // still report 540 and be noticed.
    pass.LayOut(scenes, Vec2(1080, 1920), font.get());
    EXPECT_FLOAT_EQ(canvas->FontMetrics().Measure("TRACTOR", 80, true), font->MeasureLine("TRACTOR", 80));
    EXPECT_NEAR(widthOf(), 1080, 1e-3f) << "sized to the new screen";
    ASSERT_EQ(pass.Layers().size(), 1u);
    EXPECT_EQ(pass.Layers()[0].batch->Vertices().size(), drawn) << "nothing was drawn";
}
