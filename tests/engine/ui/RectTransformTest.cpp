/*
 * Follows rectangles from anchors, pivots and size deltas to pixels on the screen or units in the
 * world. Tests build elements on the fixture's canvas, change a rectangle, a scale or a layout
 * group, and read back corners and positions. Geometry can be read straight after a change,
 * whereas transforms and layout group placement are read after UpdateLayout. Screen space has y
 * growing downwards, and one canvas unit is half a pixel here.
 */
#include "UiSceneFixture.h"

#include "engine/ui/Layout.h"

using namespace ui_test;

using RectTransformScene = UiScene;

TEST_F(RectTransformScene, ACanvasScaledFromItsReferenceResolutionPlacesChildrenInPixels) {
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    // Top-right corner, 20 reference units in from each edge.
    SceneObject& badge =
        Ui(*canvasObject, "Badge", Box(Vec2(1, 0), Vec2(1, 0), Vec2(-20, 20), Vec2(200, 100)));
    // In canvas units the right edge is 1080 - 20 = 1060 and the left edge 860. Halved, they give
    // 530 and 430 pixels.
    auto corners = badge.GetComponent<RectTransform>()->WorldCorners();
    EXPECT_NEAR(corners[0].x, 430, 1e-3f); // top-left
    EXPECT_NEAR(corners[0].y, 10, 1e-3f);
    EXPECT_NEAR(corners[2].x, 530, 1e-3f); // bottom-right
    EXPECT_NEAR(corners[2].y, 60, 1e-3f);
}

TEST_F(RectTransformScene, ChildrenFollowAParentThatIsResizedOrScaled) {
    SceneObject& panel = Ui(*canvasObject, "Panel", Box(Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(400, 400)));
    SceneObject& corner = Ui(panel, "Corner", Box(Vec2(1, 1), Vec2(1, 1), Vec2(0), Vec2(50, 50)));
    auto* panelRect = panel.GetComponent<RectTransform>();
    auto* cornerRect = corner.GetComponent<RectTransform>();
    // The child's anchor and pivot are both the bottom-right corner, so its corner coincides with
    // the panel's: 200 units from the centre, or 100 pixels.
    EXPECT_NEAR(cornerRect->WorldCorners()[2].x, 270 + 100, 1e-3f);
    panelRect->SetSizeDelta(Vec2(800, 400));
    EXPECT_NEAR(cornerRect->WorldCorners()[2].x, 270 + 200, 1e-3f);
    panel.GetTransform().SetLocalScale(Vec3(0.5f, 0.5f, 1));
    // The halved scale cancels the doubled width: 400 * 0.5 * 0.5 is again 100 pixels.
    EXPECT_NEAR(cornerRect->WorldCorners()[2].x, 270 + 100, 1e-3f);
    EXPECT_NEAR(cornerRect->ScreenPosition().y, 480 + 50, 1e-3f);

    canvas->UpdateLayout(); // the layout pass writes rectangles into transforms
    // The local position is in the panel's own unscaled units, half of 800. The panel's scale
    // enters only in the world position below.
    EXPECT_NEAR(corner.GetTransform().LocalPosition().x, 400, 1e-3f);
    EXPECT_NEAR(corner.GetTransform().Position().x, 270 + 100, 1e-3f);
}

TEST_F(RectTransformScene, ViewportPositionsPinAnchorsAndResetKeepsThePosition) {
    auto* hud = Ui(*canvasObject, "Hud", Box(Vec2(0.5f), Vec2(0.5f), Vec2(30, 40), Vec2(10, 10)))
                    .GetComponent<RectTransform>();
    RectTransformExtensions::SetViewportPosition(*hud, Vec2(0.25f, 0.75f));
    EXPECT_EQ(hud->AnchorMin(), Vec2(0.25f, 0.75f));
    EXPECT_EQ(hud->AnchorMax(), Vec2(0.25f, 0.75f));
    // The viewport point also replaces the anchored position, as a plain offset in canvas units.
    // At scale 0.5 that offset adds the 0.125 and 0.375 pixels seen below.
    EXPECT_EQ(hud->AnchoredPosition(), Vec2(0.25f, 0.75f));
    // A viewport point is a screen fraction from the top-left: the element lands there.
    EXPECT_NEAR(hud->ScreenPosition().x, 135 + 0.125f, 1e-3f);
    EXPECT_NEAR(hud->ScreenPosition().y, 720 + 0.375f, 1e-3f);
    RectTransformExtensions::ResetViewportPosition(*hud);
    // Reset recentres the anchors but leaves the offset alone, so the original (30, 40) does not
    // come back.
    EXPECT_EQ(hud->AnchorMin(), Vec2(0.5f));
    EXPECT_EQ(hud->AnchorMax(), Vec2(0.5f));
    EXPECT_EQ(hud->AnchoredPosition(), Vec2(0.25f, 0.75f));
}

TEST_F(RectTransformScene, AWorldSpacePanelReadsUprightInTheWorld) {
    SceneObject& panel = scene.CreateObject("WorldPanel");
    panel.AddComponent<RectTransform>().SetLayout(Box(Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(200, 100)));
    panel.AddComponent<Canvas>().SetRenderMode(CanvasRenderMode::WorldSpace);
    panel.GetTransform().SetPosition(Vec3(0, 2, 0));
    panel.GetTransform().SetLocalScale(Vec3(0.01f));
    SceneObject& label = Ui(panel, "Label", Box(Vec2(0, 0), Vec2(0, 0), Vec2(0), Vec2(20, 10)));
    auto corners = label.GetComponent<RectTransform>()->WorldCorners();
    // The label's top-left is the panel's top-left: left of centre and above it in world y.
    EXPECT_NEAR(corners[0].x, -1.0f, 1e-4f);
    // At scale 0.01 the panel is 2 wide and 1 high around (0, 2), which puts its top edge at 2 +
    // 0.5. Rectangle y runs down while world y runs up, so the sign has to flip on the way.
    EXPECT_NEAR(corners[0].y, 2.5f, 1e-4f);
    EXPECT_NEAR(corners[3].y, 2.4f, 1e-4f); // its bottom edge is lower
}

TEST_F(RectTransformScene, SizeWithCurrentAnchorsAccountsForStretching) {
    RectLayout l = Stretch();
    l.anchorMin = Vec2(0.25f, 0.5f);
    l.anchorMax = Vec2(0.75f, 0.5f);
    auto* rect = Ui(*canvasObject, "Bar", l).GetComponent<RectTransform>();
    rect->SetSizeWithCurrentAnchors(Vec2(300, 80));
    EXPECT_EQ(rect->Size(), Vec2(300, 80));
    // The anchors span half the canvas width, 540 units, and the delta makes up the difference.
    // Vertically they coincide, so the delta is the size itself.
    EXPECT_EQ(rect->SizeDelta(), Vec2(300 - 540, 80)); // the canvas is 1080 units wide
}

TEST_F(RectTransformScene, LayoutGroupsPlaceTheirActiveChildrenInTheLayoutPass) {
    SceneObject& row = Ui(*canvasObject, "Row", Box(Vec2(0, 0), Vec2(0, 0), Vec2(0), Vec2(600, 100)));
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.SetSpacing(10);
    group.SetPadding({20, 20, 0, 0});
    group.SetControlChildSize(true, true);
    group.SetChildForceExpand(false, true);
    std::vector<RectTransform*> items;
    for (const char* name : {"A", "B", "Hidden", "C"}) {
        SceneObject& item = Ui(row, name, Box(Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(10)));
        item.AddComponent<LayoutElement>().SetPreferredSize(Vec2(100, -1));
        items.push_back(item.GetComponent<RectTransform>());
    }
    // The hidden item stays in the list at index 2, which is why C is read as items[3].
    row.Find("Hidden")->SetActive(false);
    SceneObject& text = Ui(row, "Label", Box(Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(10)));
    auto& label = text.AddComponent<Text>();
    label.SetFontSize(20);
    label.SetText("abcd"); // 40 wide with the fixed headless metrics
    canvas->UpdateLayout();
    auto left = [](RectTransform* r) { return r->WorldCorners()[0].x * 2; }; // back to canvas units
    // From the left padding of 20, each active item advances by its width plus the spacing: 20,
    // 130, 240, then 350 for the label. A hidden item that still took a place would move C to 350.
    EXPECT_NEAR(left(items[0]), 20, 1e-3f);
    EXPECT_NEAR(left(items[1]), 130, 1e-3f);
    EXPECT_NEAR(left(items[3]), 240, 1e-3f);
    // The width comes from the preferred size, the height from force expansion over the row's 100.
    EXPECT_EQ(items[3]->Size(), Vec2(100, 100));
    EXPECT_NEAR(text.GetComponent<RectTransform>()->Size().x, 40, 1e-3f);
    EXPECT_NEAR(left(text.GetComponent<RectTransform>()), 350, 1e-3f);
}
