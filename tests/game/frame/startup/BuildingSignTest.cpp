// The mill's sign over its output area ("Flour 0/30") on the shipped farm, seen from where the player
// stands to feed the mill: the camera would cut it at the screen's right edge, so it slides in until it
// is whole, never up or down; back on the road it stands where it was authored. And in the view a new
// game opens on, with the mill far off the right edge, the long slide brings it in whole too (it came
// in short, cut to "Flo 0/3": the slide's pixels per metre change as the sign nears the camera).
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCamera.h"
#include "game/buildings/Converter.h"
#include "game/buildings/ConverterAreas.h"
#include "game/frame/GlobalData.h"
#include "game/machines/PlayerController.h"
#include "game/ui/KeepOnScreenPanel.h"
#include "game/ui/WorldPanels.h"
#include "tests/support/ShippedGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace furrow;

namespace {

constexpr float kSignStep = 1.0f / 30.0f;

class MillSign : public testing_support::ShippedGame {
protected:
    void SetUp() override {
        MakeGame(kSignStep);
        world = std::make_unique<engine::RenderWorld>(resources, &game->Scenes());
        BootAt(0);
        ASSERT_TRUE(
            RunUntil([&] { return Player() && Scene().FindComponent<ConverterCollectionArea>(); }, 30))
            << game->FatalError();
    }

    engine::Scene& Scene() const { return *game->Scenes().ActiveScene(); }
    PlayerController* Player() const {
        GlobalData* global = game->Container().TryResolve<GlobalData>();
        return global ? global->PlayerController().Value().Get() : nullptr;
    }
    void StandAt(engine::Vec3 at) {
        Player()->GetTransform().SetPosition(engine::Vec3(at.x, 0, at.z));
        Run(3); // the camera settles
    }
    // Left and right screen x of `panel` were it standing at `at`.
    engine::Vec2 Span(const engine::RectTransform& panel, engine::Vec3 at) const {
        const engine::UiCameraView view =
            engine::UiCameraViewOf(WorldPanels::MainCamera(game->Scenes())->View());
        const engine::Vec3 moved = at - panel.GetTransform().Position();
        float left = 1e9f, right = -1e9f;
        for (const engine::Vec3& corner : panel.WorldCorners()) {
            const float x = view.WorldToScreenPoint(corner + moved).x;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        return {left, right};
    }

    struct Parts {
        const KeepOnScreenPanel* keep = nullptr;
        const engine::RectTransform* rect = nullptr;
        engine::SceneObject* sign = nullptr;
    };
    Parts MillSignParts() const {
        auto* output = Scene().FindComponent<ConverterCollectionArea>();
        engine::SceneObject* sign = output ? output->Object().Find("Sign") : nullptr;
        if (!sign)
            return {};
        return {sign->GetComponent<KeepOnScreenPanel>(), sign->GetComponent<engine::RectTransform>(), sign};
    }

    engine::RenderResources resources;
    std::unique_ptr<engine::RenderWorld> world;
};

} // namespace

TEST_F(MillSign, AtTheMillsInputTheSignOverItsOutputSlidesInWholeAndOnTheRoadItStandsAuthored) {
    auto* input = Scene().FindComponent<ConverterActivationArea>();
    auto* output = Scene().FindComponent<ConverterCollectionArea>();
    ASSERT_NE(input, nullptr);
    engine::SceneObject* sign = output->Object().Find("Sign");
    ASSERT_NE(sign, nullptr);
    const auto* keep = sign->GetComponent<KeepOnScreenPanel>();
    const auto* rect = sign->GetComponent<engine::RectTransform>();
    ASSERT_NE(keep, nullptr) << "the sign keeps itself on screen";
    ASSERT_NE(rect, nullptr);
    ASSERT_NE(WorldPanels::MainCamera(game->Scenes()), nullptr);
    const float width = WorldPanels::MainCamera(game->Scenes())->View().viewportSize.x;

    StandAt(input->GetTransform().Position());
    const engine::Vec2 authored = Span(*rect, keep->AuthoredPosition());
    ASSERT_GT(authored.y, width) << "the camera would cut the sign here";
    const engine::Vec2 shown = Span(*rect, sign->GetTransform().Position());
    EXPECT_GE(shown.x, 0);
    EXPECT_LE(shown.y, width);
    EXPECT_LT(shown.y, authored.y);
    EXPECT_FLOAT_EQ(sign->GetTransform().Position().y, keep->AuthoredPosition().y) << "never up or down";

    // Standing in front of the mill's output, the sign is well inside: it stands where it was authored.
    StandAt(output->GetTransform().Position() - engine::Vec3(0, 0, 2));
    EXPECT_LT(glm::length(sign->GetTransform().Position() - keep->AuthoredPosition()), 1e-4f);
}

TEST_F(MillSign, InTheViewANewGameOpensOnTheSignFarOffTheRightEdgeComesInWhole) {
    const Parts parts = MillSignParts();
    ASSERT_NE(parts.keep, nullptr);
    ASSERT_NE(parts.rect, nullptr);
    Run(3); // the camera settles on the player where a new game puts them
    const float width = WorldPanels::MainCamera(game->Scenes())->View().viewportSize.x;
    const float margin = width * 0.02f;
    const engine::Vec2 authored = Span(*parts.rect, parts.keep->AuthoredPosition());
    ASSERT_GT(authored.x, width) << "the mill's sign is off the screen in this view";
    const engine::Vec2 shown = Span(*parts.rect, parts.sign->GetTransform().Position());
    EXPECT_GE(shown.x, margin - 1);
    EXPECT_LE(shown.y, width - margin + 1) << "whole, with the margin";
    EXPECT_NEAR(shown.y, width - margin, 1) << "and no farther in than that";
}
