// Floating texts: the pool of announcers, each shown at its world point's place on screen, easing after
// it as it moves (also off the screen), gone after one second; an eleventh at once is dropped; the
// announcer controller paints coins in their colour.
#include "tests/game/fields/HarvestTestSupport.h"

#include "game/ui/AnnouncerController.h"
#include "game/ui/UIAnnouncer.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using namespace furrow;
using harvest_test::HarvestFixture;

namespace {

class FloatingTexts : public HarvestFixture {
protected:
    FloatingTexts() : system(BuildInGameUI()) {
        SceneObject& prototype = ui.CreateObject("AnnouncerPrototype");
        prototype.SetActive(false);
        prototype.AddComponent<RectTransform>();
        prototype.CreateChild("Text").AddComponent<RectTransform>();
        prototype.Find("Text")->AddComponent<Text>();
        UIAnnouncer& announcer = prototype.AddComponent<UIAnnouncer>();
        registry.Register<UIAnnouncer>();
        registry.SetField(announcer, "_text", "Text");
        registry.SetField(announcer, "_lerpSpeed", 4);
        system.SetAnnouncerPrototype(&prototype);
    }

    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const auto& announcer : system.Announcers())
            if (announcer && announcer->IsActive())
                shown.push_back(announcer->Label()->GetText());
        return shown;
    }
    UIAnnouncer& First() const { return *system.Announcers()[0]; }

    ComponentRegistry registry;
    InGameUISystem& system;
};

TEST_F(FloatingTexts, AppearsWhereTheWorldPointIsSeenAndVanishesAfterOneSecond) {
    system.ShowAnnouncer(Vec3(2, 0, 0), "+12", Rgba{1, 0.8f, 0, 1});
    ASSERT_EQ(Shown(), std::vector<std::string>{"+12"});
    EXPECT_EQ(First().Label()->Color(), (Rgba{1, 0.8f, 0, 1}));
    const Vec2 seen = system.GetViewportPosition(Vec3(2, 0, 0));
    EXPECT_NEAR(First().ViewportPosition().x, seen.x, 1e-5f) << "placed at once, not eased in";
    EXPECT_NEAR(First().ViewportPosition().y, seen.y, 1e-5f);
    Run(0.875f);
    EXPECT_EQ(Shown().size(), 1u);
    Run(0.25f);
    EXPECT_TRUE(Shown().empty()) << "gone after one second";
}

TEST_F(FloatingTexts, FollowsItsPointOnScreenAlsoWhenThePointLeavesTheScreen) {
    system.ShowAnnouncer(Vec3(0), "+1", Rgba{1, 1, 1, 1});
    // The camera turns away: the point drifts off to the left of the view; the text eases after it.
    cameraController->GetTransform().SetPosition(Vec3(40, 12, -12));
    cameraController->GetTransform().LookAt(Vec3(40, 0, 0));
    const Vec2 target = system.GetViewportPosition(Vec3(0));
    ASSERT_LT(target.x, 0) << "the world point is off the screen";
    Frames(1);
    const float afterOne = First().ViewportPosition().x;
    EXPECT_LT(afterOne, 0.5f);
    EXPECT_GT(afterOne, target.x) << "eased, a step of lerp speed × step time";
    EXPECT_NEAR(afterOne, 0.5f + (target.x - 0.5f) * 0.5f, 1e-4f);
    Run(0.5f);
    EXPECT_LT(First().ViewportPosition().x, 0);
    Run(0.5f);
    EXPECT_TRUE(Shown().empty()) << "an announcer off the screen still vanishes on time";
}

TEST_F(FloatingTexts, TheEleventhAtOnceIsDroppedAndAFreedAnnouncerIsReused) {
    for (int i = 0; i < InGameUISystem::MaxAnnouncerCount + 1; ++i)
        system.ShowAnnouncer(Vec3(0), "+" + std::to_string(i), Rgba{1, 1, 1, 1});
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), static_cast<size_t>(InGameUISystem::MaxAnnouncerCount));
    EXPECT_EQ(shown.back(), "+9") << "the eleventh is not shown";
    Run(0.5f);
    First().Hide();
    system.ShowAnnouncer(Vec3(0), "+late", Rgba{1, 1, 1, 1});
    EXPECT_EQ(Shown().front(), "+late");
    Run(0.625f);
    EXPECT_EQ(Shown(), std::vector<std::string>{"+late"}) << "its own second, not its predecessor's";
}

TEST_F(FloatingTexts, TheControllerShowsCoinsInTheirColour) {
    SceneObject& object = ui.CreateObject("Announcers");
    AnnouncerController& controller = object.AddComponent<AnnouncerController>();
    controller.SetInGameUISystem(&system);
    registry.Register<AnnouncerController>();
    registry.SetField(controller, "_coinColor", "#FFCC00");
    controller.ShowAnnouncer(RewardType::Money, Vec3(0), "+5");
    ASSERT_EQ(Shown(), std::vector<std::string>{"+5"});
    EXPECT_EQ(First().Label()->Color(), (Rgba{1, 0.8f, 0, 1}));
    EXPECT_THROW(controller.ShowAnnouncer(static_cast<RewardType>(3), Vec3(0), "+5"), std::invalid_argument);
}

} // namespace
