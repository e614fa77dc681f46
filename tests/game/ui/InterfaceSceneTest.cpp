/*
 * Boots the whole game and checks its touch controls as laid out on a 540 x 960 screen. SetUp
 * steps the game until its interface is up, then finds the joystick controller, the visible stick
 * beside it and the ring and knob images. Touches go in through an event system the fixture lays
 * over the game's scenes, and frames must run before fades can be checked. One test works the
 * stick, the other measures where the tractor button sits.
 */
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/startup/Game.h"
#include "game/ui/Joystick.h"
#include "game/ui/JoystickController.h"
#include "game/ui/UISystem.h"
#include "game/ui/hud/ChangeCharacterButton.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"

#include "engine/ui/Button.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace furrow;

namespace {

// The real game up to its main window on a portrait phone screen, touched through the event system.
class InterfaceScene : public ::testing::Test {
protected:
    void SetUp() override {
        options.contentDir = testing_support::ShippedContentDir();
        options.dataDir = data.Path();
        game = std::make_unique<Game>(options);
        // Frames() passes zero to Tick, so this fixed step is what moves the clock: the 300 frames
        // after Boot make 30 s of game time.
        game->Loop().SetFixedFrameDelta(0.1f);
        game->Boot();
        Frames(300);
        // A failed boot stops here with its own message rather than as a null controller further
        // down. A fatal failure in SetUp also keeps the test body from running.
        ASSERT_EQ(game->FatalError(), "");
        events = std::make_unique<EventSystem>(game->Scenes());
        events->SetScreenSize(kScreen);
        controller = game->Container().TryResolve<JoystickController>();
        ASSERT_NE(controller, nullptr);
        stick = controller->GetComponent<UIJoystick>();
        ASSERT_NE(stick, nullptr) << "the visible stick shares the controller's full-screen touch area";
        SceneObject* ring = controller->Object().Find("Ring");
        ASSERT_NE(ring, nullptr);
        ringImage = ring->GetComponent<UiImage>();
        knobImage = ring->Find("Knob") ? ring->Find("Knob")->GetComponent<UiImage>() : nullptr;
        ASSERT_NE(ringImage, nullptr);
        ASSERT_NE(knobImage, nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            game->Loop().Tick(0);
    }
    // The pointer id is the same in each call, so Down, Move and Up count as one finger's gesture.
    void Send(PointerEvent::Type type, Vec2 p) {
        events->Process(PointerEvent{type, 1, PointerKind::Touch, p});
    }

    static constexpr Vec2 kScreen{540, 960};
    // Members are destroyed in reverse order: the event system goes before the game whose scenes
    // it uses, and the temporary data directory outlives the game.
    testing_support::TempDir data;
    GameOptions options;
    std::unique_ptr<Game> game;
    std::unique_ptr<EventSystem> events;
    JoystickController* controller = nullptr;
    UIJoystick* stick = nullptr;
    UiImage* ringImage = nullptr;
    UiImage* knobImage = nullptr;
};

} // namespace

TEST_F(InterfaceScene, ATouchAnywhereDrivesTheControllerAndShowsTheRingUnderTheThumb) {
    EXPECT_EQ(ringImage->Type(), ImageType::Rounded);
    EXPECT_GT(ringImage->StrokeWidth(), 0) << "a ring, not a disc";
    EXPECT_EQ(knobImage->Type(), ImageType::Rounded);
    // The ring and knob sit right under the thumb; as raycast targets they could take the touch
    // from the full-screen area that drives the controller.
    EXPECT_FALSE(ringImage->RaycastTarget());
    EXPECT_FALSE(knobImage->RaycastTarget());
    EXPECT_EQ(ringImage->Color().a, 0) << "idle, the stick is out of the way";

    struct Case {
        Vec2 touch; // pixels
    } cases[] = {{Vec2(270, 576)}, {Vec2(60, 880)}, {Vec2(480, 120)}};
    for (const auto& c : cases) {
        Send(PointerEvent::Type::Down, c.touch);
        EXPECT_TRUE(controller->IsHolding()) << c.touch.x << "," << c.touch.y;
        EXPECT_TRUE(stick->IsPressed()) << c.touch.x << "," << c.touch.y;
        const RectTransform& ring = *ringImage->Rect();
        EXPECT_NEAR(ring.ScreenPosition().x, c.touch.x, 0.5f);
        EXPECT_NEAR(ring.ScreenPosition().y, c.touch.y, 0.5f);
        // A fifth of the screen width to the right: full speed, and the knob out at the rim.
        const Vec2 push = c.touch + Vec2(kScreen.x * 0.2f, 0);
        // The push is 540 * 0.2 = 108 pixels. For the touch at x = 480 it ends at 588, past the
        // screen's edge, and still has to count as full speed.
        Send(PointerEvent::Type::Move, push);
        Frames(5);
        EXPECT_GT(ringImage->Color().a, 0.9f);
        EXPECT_NEAR(controller->Speed().Value(), 1, 1e-3f);
        EXPECT_GT(controller->InputDirection().x, 0.9f);
        EXPECT_GT(stick->Horizontal(), 0.9f);
        const float knobX = knobImage->Rect()->ScreenPosition().x - ring.ScreenPosition().x;
        // Size is in canvas units, and the scale factor turns it into pixels. 0.45 of the width is
        // 90% of the radius: on a ring 200 pixels wide the knob must be more than 90 pixels out.
        EXPECT_GT(knobX, ring.Size().x * ring.GetCanvas()->ScaleFactor() * 0.45f);
        Send(PointerEvent::Type::Up, push);
        Frames(5);
        EXPECT_FALSE(controller->IsHolding());
        EXPECT_FALSE(stick->IsPressed());
        EXPECT_EQ(ringImage->Color().a, 0);
        EXPECT_EQ(stick->Direction(), Vec2(0));
    }
}

TEST_F(InterfaceScene, TheTractorButtonSitsInThumbReachAwayFromWhereTheStickIsHeldAndReadsOnAnyGround) {
    ChangeCharacterButton* button = nullptr;
    for (size_t i = 0; !button && i < game->Scenes().SceneCount(); ++i)
        button = game->Scenes().SceneAt(i).FindComponent<ChangeCharacterButton>(true);
    ASSERT_NE(button, nullptr);
    auto* image = button->Button()->GetComponent<UiImage>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Type(), ImageType::Rounded);
    EXPECT_GT(image->ShadowOffset().y, 0) << "a darker bottom edge";
    auto* label = button->Button()->Object().Find("Label")->GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->OutlineWidth(), 0);

    const RectTransform& rect = *button->Button()->GetComponent<RectTransform>();
    // The corners are valid for this screen only after the root canvas has its size and the layout
    // has been redone.
    rect.GetCanvas()->RootCanvas().SetScreenSize(kScreen);
    rect.GetCanvas()->RootCanvas().UpdateLayout();
    const auto corners = rect.WorldCorners();
    const Vec2 min(corners[0].x, corners[0].y), max(corners[2].x, corners[2].y);
    // In the lower half, where a thumb reaches, and clear of the ring held at its usual place (the
    // middle, a little low) and of the screen's edges.
    EXPECT_GT(min.y, kScreen.y * 0.5f);
    EXPECT_LT(max.y, kScreen.y * 0.95f);
    EXPECT_GT(min.x, kScreen.x * 0.05f);
    EXPECT_LT(max.x, kScreen.x * 0.95f);
    const Vec2 held = kScreen * Vec2(0.5f, 0.6f);
    const float ringRadius = ringImage->Rect()->Size().x * 0.5f * rect.GetCanvas()->ScaleFactor();
    // Clamping gives the point of the button's rectangle closest to the held stick at (270, 576).
    // If the stick's centre lay inside the button the distance would be 0 and the check would
    // fail.
    const Vec2 nearest = glm::clamp(held, min, max);
    EXPECT_GT(glm::length(nearest - held), ringRadius * 0.9f);
}
