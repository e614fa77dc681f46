/*
 * Loads UI objects from JSON templates and checks that the authored values arrive in the
 * components. Each test writes a template to a temporary directory through Library, instantiates
 * it by name and reads the components back through their getters. The component types must be in
 * the registry before a template is instantiated, which the fixture's constructor takes care of.
 * Cases cover plain values, a grid that needs a layout pass, a rejected name and defaults for
 * values left out.
 */
#include "engine/ui/UiContent.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace engine;

namespace {

// Member order matters: the scene manager is built from the loop and the scene from the manager.
// The library is declared last, so it is destroyed before the registry and directory it was made
// from.
struct UiContent : ::testing::Test {
    testing_support::TempDir dir;
    ComponentRegistry registry;
    FrameLoop loop;
    SceneManager scenes{loop};
    Scene& scene = scenes.CreateScene("Test");
    std::unique_ptr<ContentLibrary> library;

    UiContent() { RegisterUiContent(registry); }

    // Replaces the library on every call, so a reference returned earlier is no longer valid after
    // the next one. The template name becomes the file name, and Instantiate looks it up by that
    // name.
    ContentLibrary& Library(const std::string& name, const std::string& text) {
        std::filesystem::path file = dir.Path() / "templates" / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the library is created.
        std::ofstream(file) << text;
        library = std::make_unique<ContentLibrary>(dir.Path(), registry);
        return *library;
    }
};

// A floating bar: a world-space panel with a translucent back and a fill that grows from the left.
constexpr const char* kBar = R"({
  "name": "Bar",
  "components": {
    "RectTransform": {"sizeDelta": [160, 28]},
    "Canvas": {"renderMode": "WorldSpace", "sortingOrder": 3},
    "CanvasGroup": {"alpha": 0.9, "blocksRaycasts": false}
  },
  "children": [
    {"name": "Fill", "components": {
      "RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5], "sizeDelta": [-8, -8]},
      "UiImage": {"color": "#7ED957", "raycastTarget": false, "type": "Filled", "fillMethod": "Horizontal",
                  "fillOrigin": "Left", "fillAmount": 0}
    }},
    {"name": "Label", "components": {
      "RectTransform": {"anchoredPosition": [0, -30]},
      "Text": {"text": "Sell", "fontSize": 48, "bold": true, "color": "#FFFFFF",
               "layout": {"horizontal": "Center", "vertical": "Middle"}}
    }}
  ]
})";

} // namespace

TEST_F(UiContent, RectanglesCanvasesGroupsImagesAndTextReadTheirAuthoredValues) {
    SceneObject& bar = Library("Bar", kBar).Instantiate(scenes, "Bar");
    const Canvas* canvas = bar.GetComponent<Canvas>();
    // Stops the test here if the component was not created, before the pointer is used.
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->RenderMode(), CanvasRenderMode::WorldSpace);
    EXPECT_EQ(canvas->SortingOrder(), 3);
    EXPECT_FLOAT_EQ(bar.GetComponent<CanvasGroup>()->Alpha(), 0.9f);
    EXPECT_FALSE(bar.GetComponent<CanvasGroup>()->BlocksRaycasts());
    EXPECT_EQ(bar.GetComponent<RectTransform>()->SizeDelta(), Vec2(160, 28));

    const SceneObject& fill = *bar.Find("Fill");
    const RectTransform& rect = *fill.GetComponent<RectTransform>();
    EXPECT_EQ(rect.AnchorMax(), Vec2(1, 1));
    EXPECT_EQ(rect.Pivot(), Vec2(0, 0.5f));
    // The anchors stretch the fill over the whole 160 x 28 bar and the delta of -8 is added on
    // both axes: 160 - 8 and 28 - 8.
    EXPECT_EQ(rect.Size(), Vec2(152, 20)) << "stretched over the bar, inset by its size delta";
    const UiImage& image = *fill.GetComponent<UiImage>();
    EXPECT_EQ(image.Type(), ImageType::Filled);
    EXPECT_EQ(image.GetFillMethod(), FillMethod::Horizontal);
    EXPECT_EQ(image.GetFillOrigin(), FillOrigin::Left);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0);
    EXPECT_FALSE(image.RaycastTarget());
    // The middle pair of hex digits in #7ED957 is green, scaled from 0..255 to 0..1.
    EXPECT_NEAR(image.Color().g, 0xD9 / 255.0f, 1e-4f);

    const Text& label = *bar.Find("Label")->GetComponent<Text>();
    EXPECT_EQ(label.GetText(), "Sell");
    EXPECT_FLOAT_EQ(label.FontSize(), 48);
    EXPECT_TRUE(label.Bold());
    EXPECT_EQ(label.Settings().horizontal, HorizontalAlignment::Center);
    EXPECT_EQ(label.Settings().vertical, VerticalAlignment::Middle);
}

TEST_F(UiContent, AGridRowPlacesItsActiveChildrenSideBySide) {
    SceneObject& row = Library("Row", R"({
      "name": "Row",
      "components": {
        "RectTransform": {},
        "Canvas": {},
        "GridLayoutGroup": {"padding": {"left": 10, "top": 20}, "childAlignment": [0, 0],
                            "grid": {"cellSize": [100, 50], "spacing": [8, 0], "constraint": "FixedRowCount",
                                     "constraintCount": 1}}
      },
      "children": [
        {"name": "A", "components": {"RectTransform": {}}},
        {"name": "Hidden", "active": false, "components": {"RectTransform": {}}},
        {"name": "B", "components": {"RectTransform": {}}}
      ]
    })")
                           .Instantiate(scenes, "Row");
    // The grid assigns cells in the layout pass, so sizes and positions are read only after it.
    row.GetComponent<Canvas>()->UpdateLayout();
    const RectTransform& a = *row.Find("A")->GetComponent<RectTransform>();
    const RectTransform& b = *row.Find("B")->GetComponent<RectTransform>();
    EXPECT_EQ(a.Size(), Vec2(100, 50));
    // One cell and one gap, 100 + 8, separate the two in canvas units, and the scale factor turns
    // that into screen units. The padding shifts both equally and drops out. A cell kept for the
    // hidden child would double the distance to 216.
    EXPECT_FLOAT_EQ(b.ScreenPosition().x - a.ScreenPosition().x,
                    108 * row.GetComponent<Canvas>()->ScaleFactor())
        << "the hidden child takes no cell";
    EXPECT_FLOAT_EQ(b.ScreenPosition().y, a.ScreenPosition().y);
}

TEST_F(UiContent, UnknownNamesAreRejectedWithTheirPlace) {
    // Building the library stays outside the try block: the bad value is expected to surface at
    // instantiation, and an exception here would fail the test.
    Library("Broken", R"({"name": "Broken", "components": {"UiImage": {"type": "Tiled"}}})");
    try {
        library->Instantiate(scenes, "Broken");
        FAIL() << "an unknown image type must not load";
    } catch (const ContentError& error) {
        // The message has to name both component and field, so that an author can find the bad
        // value in the template.
        EXPECT_NE(std::string(error.what()).find("UiImage.type"), std::string::npos) << error.what();
    }
}

TEST_F(UiContent, RoundedImagesAndTheEdgesAndShadowsOfGraphicsReadTheirAuthoredValues) {
    SceneObject& button = Library("Button", R"({
      "name": "Button",
      "components": {
        "RectTransform": {"sizeDelta": [300, 120]},
        "UiImage": {"type": "Rounded", "cornerRadius": 40, "strokeWidth": 6, "outlineWidth": 3,
                    "outlineColor": "#102030", "shadowOffset": [0, 14], "shadowColor": [0.5, 0.2, 0, 1]}
      },
      "children": [
        {"name": "Label", "components": {
          "RectTransform": {},
          "Text": {"text": "GO", "outlineWidth": 5, "outlineColor": [0, 0, 0, 0.7], "shadowOffset": [2, 4]}
        }}
      ]
    })")
                              .Instantiate(scenes, "Button");
    const UiImage& image = *button.GetComponent<UiImage>();
    EXPECT_EQ(image.Type(), ImageType::Rounded);
    EXPECT_FLOAT_EQ(image.CornerRadius(), 40);
    EXPECT_FLOAT_EQ(image.StrokeWidth(), 6);
    EXPECT_FLOAT_EQ(image.OutlineWidth(), 3);
    // Colours can be authored as a hex string, as here, or as an array of numbers, as the shadow
    // colour is. Blue is the last hex pair, 0x30.
    EXPECT_NEAR(image.OutlineColor().b, 0x30 / 255.0f, 1e-4f);
    EXPECT_EQ(image.ShadowOffset(), Vec2(0, 14));
    EXPECT_FLOAT_EQ(image.ShadowColor().r, 0.5f);

    const Text& label = *button.Find("Label")->GetComponent<Text>();
    EXPECT_FLOAT_EQ(label.OutlineWidth(), 5);
    EXPECT_FLOAT_EQ(label.OutlineColor().a, 0.7f);
    EXPECT_EQ(label.ShadowOffset(), Vec2(2, 4));
    // Only the offset of this shadow is authored. Setting one shadow value must not reset the
    // other, so the colour keeps the component's own alpha of 0.35.
    EXPECT_FLOAT_EQ(label.ShadowColor().a, 0.35f) << "an unauthored colour keeps its default";
}
