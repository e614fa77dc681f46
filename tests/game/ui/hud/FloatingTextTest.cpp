// Floating texts: the pool of announcers, each shown at its world point's place on screen, easing after
// it as it moves (also off the screen), kept whole on screen while the point is near its edge, gone after
// one second (or a second after its text last changed); an eleventh at once is dropped; the announcer
// controller paints coins in their colour.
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

// Builds an announcer prototype by hand and gives it to the in-game interface, whose pool the
// tests then inspect.
class FloatingTexts : public HarvestFixture {
protected:
    FloatingTexts() : system(BuildInGameUI()) {
        SceneObject& prototype = ui.CreateObject("AnnouncerPrototype");
        // The prototype is only a pattern for the pool, so it stays inactive and is never itself a
        // visible text.
        prototype.SetActive(false);
        prototype.AddComponent<RectTransform>();
        prototype.CreateChild("Text").AddComponent<RectTransform>();
        prototype.Find("Text")->AddComponent<Text>();
        UIAnnouncer& announcer = prototype.AddComponent<UIAnnouncer>();
        registry.Register<UIAnnouncer>();
        registry.SetField(announcer, "_text", "Text");
        // With steps of 0.125 s, a speed of 4 closes 4 × 0.125 = half of the remaining distance in
        // each frame.
        registry.SetField(announcer, "_lerpSpeed", 4);
        system.SetAnnouncerPrototype(&prototype);
    }

    // Texts come in pool order, not in the order they were shown, and empty slots and inactive
    // announcers are skipped. front() is therefore the lowest slot in use.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const auto& announcer : system.Announcers())
            if (announcer && announcer->IsActive())
                shown.push_back(announcer->Label()->GetText());
        return shown;
    }
    // Needs a filled first slot, so call it only after something has been shown.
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
    // Still inside the one second; the next 0.25 s brings the age to 1.125 s, past the limit.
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
    // Read after the camera has moved, so this is the new place the text has to ease towards.
    const Vec2 target = system.GetViewportPosition(Vec3(0));
    ASSERT_LT(target.x, 0) << "the world point is off the screen";
    Frames(1);
    const float afterOne = First().ViewportPosition().x;
    EXPECT_LT(afterOne, 0.5f);
    EXPECT_GT(afterOne, target.x) << "eased, a step of lerp speed × step time";
    // The text starts at the centre, 0.5, and covers half of the gap in one frame. With a target
    // of -1, for example, it would stand at 0.5 - 1.5 × 0.5 = -0.25.
    EXPECT_NEAR(afterOne, 0.5f + (target.x - 0.5f) * 0.5f, 1e-4f);
    // Four more frames leave 1/32 of the first gap, enough to carry the text past the left edge.
    Run(0.5f);
    EXPECT_LT(First().ViewportPosition().x, 0);
    Run(0.5f);
    EXPECT_TRUE(Shown().empty()) << "an announcer off the screen still vanishes on time";
}

TEST_F(FloatingTexts, APointNearTheScreensEdgeKeepsItsTextWholeOnScreen) {
    // The screen's size has to be known to turn a text's width into a share of the screen.
    RectTransform& screen = system.Object().AddComponent<RectTransform>();
    screen.SetSizeDelta({540, 960});
    const Vec3 nearRight(5.2f, 0, 0), nearLeft(-5.2f, 0, 0), inside(1, 0, 0);
    for (Vec3 at : {nearRight, nearLeft, inside})
        ASSERT_GT(system.GetViewportPosition(at).x, 0) << "the points are on screen";
    ASSERT_GT(system.GetViewportPosition(nearRight).x, 0.95f);
    const std::string text = "+1234";
    for (Vec3 at : {nearRight, nearLeft, inside}) {
        SCOPED_TRACE(at.x);
        UIAnnouncer& shown = *system.ShowAnnouncer(at, text, Rgba{1, 1, 1, 1});
        // Half the text's width as a fraction of the 540-unit screen. A text 54 units wide gives
        // 0.05, so its centre must stay between 0.05 and 0.95 to be seen whole.
        const float half = shown.Label()->PreferredSize().x * 0.5f / 540;
        // Guards the test itself: with a label of almost no width, the bounds below would hold
        // without any shifting.
        ASSERT_GT(half, 0.03f);
        const float x = shown.ViewportPosition().x;
        EXPECT_GE(x, half);
        EXPECT_LE(x, 1 - half);
        if (at.x == inside.x) {
            EXPECT_NEAR(x, system.GetViewportPosition(at).x, 1e-5f) << "inside, it stands at its point";
        }
        Frames(4);
        EXPECT_GE(shown.ViewportPosition().x, half) << "and stays whole as it follows";
        EXPECT_LE(shown.ViewportPosition().x, 1 - half);
        // Ends this text by hand so that the next point starts with none showing.
        shown.Hide();
    }
}

TEST_F(FloatingTexts, ANewTextOnAShowingAnnouncerKeepsItAnotherSecond) {
    UIAnnouncer& shown = *system.ShowAnnouncer(Vec3(0), "+5", Rgba{1, 1, 1, 1});
    Run(0.75f);
    shown.Prolong("+12");
    EXPECT_EQ(Shown(), std::vector<std::string>{"+12"});
    // By now 1.625 s have passed since the first text, so only a restarted second can explain that
    // it is still there. The 0.25 s below takes the new text to 1.125 s.
    Run(0.875f);
    EXPECT_EQ(Shown(), std::vector<std::string>{"+12"}) << "a second from the new text";
    Run(0.25f);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(FloatingTexts, TheEleventhAtOnceIsDroppedAndAFreedAnnouncerIsReused) {
    // Eleven requests, +0 to +10, for ten places; the last finds none free.
    for (int i = 0; i < InGameUISystem::MaxAnnouncerCount + 1; ++i)
        system.ShowAnnouncer(Vec3(0), "+" + std::to_string(i), Rgba{1, 1, 1, 1});
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), static_cast<size_t>(InGameUISystem::MaxAnnouncerCount));
    EXPECT_EQ(shown.back(), "+9") << "the eleventh is not shown";
    Run(0.5f);
    // Frees the first slot halfway through its second, and the next text takes that slot, which is
    // why it is at the front.
    First().Hide();
    system.ShowAnnouncer(Vec3(0), "+late", Rgba{1, 1, 1, 1});
    EXPECT_EQ(Shown().front(), "+late");
    // The nine older texts are now 1.125 s old and gone, while the late one is at 0.625 s. Had it
    // inherited the slot's earlier start, it would be gone too.
    Run(0.625f);
    EXPECT_EQ(Shown(), std::vector<std::string>{"+late"}) << "its own second, not its predecessor's";
}

TEST_F(FloatingTexts, TheControllerShowsCoinsInTheirColour) {
    SceneObject& object = ui.CreateObject("Announcers");
    AnnouncerController& controller = object.AddComponent<AnnouncerController>();
    controller.SetInGameUISystem(&system);
    registry.Register<AnnouncerController>();
    // In hexadecimal FF is 255 and CC is 204, so the colour becomes 255/255 = 1, 204/255 = 0.8 and
    // 0, as checked below.
    registry.SetField(controller, "_coinColor", "#FFCC00");
    controller.ShowAnnouncer(RewardType::Money, Vec3(0), "+5");
    ASSERT_EQ(Shown(), std::vector<std::string>{"+5"});
    EXPECT_EQ(First().Label()->Color(), (Rgba{1, 0.8f, 0, 1}));
    // A reward type the controller has no colour for is refused with an exception instead of being
    // shown in some default.
    EXPECT_THROW(controller.ShowAnnouncer(static_cast<RewardType>(3), Vec3(0), "+5"), std::invalid_argument);
}

} // namespace
