// A world panel over a building near the screen's edge slides sideways just far enough to be seen
// whole; one already inside stays where it belongs; one wider than the screen is centred. Under a camera
// turned from the panel's plane, one far off the edge comes in whole as well, though its size on screen
// changes on the way in.
#include "game/ui/WorldPanels.h"
#include "tests/game/ui/UiTestSupport.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace furrow;

namespace {

class WorldPanelPlacement : public ui_test::UiFixture {
protected:
    WorldPanelPlacement() {
        SceneObject& eye = scene.CreateObject("Camera");
        eye.GetTransform().SetPosition({0, 10, -10});
        eye.GetTransform().SetRotation(LookRotation(glm::normalize(Vec3(0, -10, 10))));
        camera = &eye.AddComponent<Camera>();
    }
    // A 2 m by 1 m panel (200 by 100 canvas units at 0.01), facing the camera's way.
    RectTransform& Panel(float widthUnits = 200) {
        SceneObject& o = scene.CreateObject("Panel");
        o.GetTransform().SetLocalScale(Vec3(0.01f));
        o.GetTransform().SetLocalEulerAngles({45, 0, 0});
        RectTransform& rect = o.AddComponent<RectTransform>();
        rect.SetSizeDelta({widthUnits, 100});
        o.AddComponent<Canvas>().SetRenderMode(CanvasRenderMode::WorldSpace);
        return rect;
    }
    // Left and right screen x of the panel when it stands at `at`.
    Vec2 Span(RectTransform& panel, Vec3 at) {
        panel.GetTransform().SetPosition(at);
        const UiCameraView view = UiCameraViewOf(camera->View());
        float left = 1e9f, right = -1e9f;
        for (const Vec3& corner : panel.WorldCorners()) {
            const float x = view.WorldToScreenPoint(corner).x;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        return {left, right};
    }
    Camera* camera = nullptr;
};

} // namespace

TEST_F(WorldPanelPlacement, SlidesInFromEitherEdgeAndLeavesAPanelInsideAlone) {
    RectTransform& panel = Panel();
    const float width = 540, margin = width * 0.02f;
    struct Case {
        const char* where;
        Vec3 at;
        bool cut;
    } cases[] = {{"cut at the left", {-4.6f, 0, 0}, true},
                 {"cut at the right", {4.6f, 0, 0}, true},
                 {"inside", {1, 0, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const Vec2 before = Span(panel, c.at);
        EXPECT_EQ(before.x < margin || before.y > width - margin, c.cut);
        const Vec3 placed = WorldPanels::KeepOnScreen(panel, c.at, camera);
        EXPECT_FLOAT_EQ(placed.y, c.at.y) << "never up or down";
        const Vec2 after = Span(panel, placed);
        EXPECT_GE(after.x, margin - 1);
        EXPECT_LE(after.y, width - margin + 1);
        if (before.x >= margin && before.y <= width - margin)
            EXPECT_EQ(placed, c.at);
        else
            EXPECT_TRUE(std::abs(after.x - margin) < 1 || std::abs(after.y - (width - margin)) < 1)
                << "just far enough: " << after.x << " .. " << after.y;
    }
    EXPECT_EQ(WorldPanels::KeepOnScreen(panel, {-4.6f, 0, 0}, nullptr), Vec3(-4.6f, 0, 0)) << "no camera";
}

TEST_F(WorldPanelPlacement, APanelWiderThanTheScreenIsCentred) {
    RectTransform& panel = Panel(2000);
    const Vec2 after = Span(panel, WorldPanels::KeepOnScreen(panel, {3, 0, 0}, camera));
    EXPECT_NEAR((after.x + after.y) * 0.5f, 270, 2);
}

TEST_F(WorldPanelPlacement, UnderATurnedCameraAPanelFarOffTheEdgeComesInWholeAndNoFarther) {
    camera->GetTransform().SetRotation(LookRotation(glm::normalize(Vec3(-6, -10, 10))));
    RectTransform& panel = Panel();
    const float width = 540, margin = width * 0.02f;
    for (const Vec3 at : {Vec3(9, 0, 4), Vec3(-40, 0, 8)}) {
        SCOPED_TRACE(at.x);
        const Vec2 before = Span(panel, at);
        ASSERT_TRUE(before.x > width || before.y < 0) << "wholly off the screen: " << before.x << " .. " << before.y;
        const Vec2 after = Span(panel, WorldPanels::KeepOnScreen(panel, at, camera));
        EXPECT_GE(after.x, margin - 1);
        EXPECT_LE(after.y, width - margin + 1);
        EXPECT_TRUE(std::abs(after.x - margin) < 1 || std::abs(after.y - (width - margin)) < 1)
            << "just far enough: " << after.x << " .. " << after.y;
    }
}
