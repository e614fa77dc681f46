// A phone that drops frames plays the same game: on the shipped farm, buying the first field through the
// stick (walk onto its sign, let go, wait for the payment) and walking back off it at full stick take
// the same game time and cover the same ground at 60 frames a second as at 5.
#include "engine/input/Input.h"
#include "game/fields/plots/InteractableLandPlotArea.h"
#include "game/fields/plots/LandPlot.h"
#include "game/fields/plots/LandPlotSettings.h"
#include "game/frame/GlobalData.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/ui/JoystickController.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"
#include "tools/autoplay/BotSteps.h"
#include "tools/autoplay/HeadlessPlay.h"
#include "tools/autoplay/Thumb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

using namespace furrow;
using engine::Vec2;

namespace {

// Holds the stick toward one direction of the world until told to let go.
class HoldStick : public autoplay::Autoplay {
public:
    HoldStick(Game& game, Vec2 direction) : _thumb(game), _direction(direction) {}
    void BeforeInput(engine::Input& input) override {
        if (_holding)
            _thumb.Steer(input, _direction);
        else
            _thumb.Lift(input);
    }
    bool IsDone() const override { return false; }
    int ExitCode() const override { return 0; }
    void Release() { _holding = false; }

private:
    autoplay::Thumb _thumb;
    Vec2 _direction;
    bool _holding = true;
};

struct Played {
    double paying = -1; // from standing in the sign's area with the stick let go to the field in play
    double expectedPaying = 0;
    float walked = -1; // metres at full stick in kWalkSeconds, once up to speed
};

// At full stick the player walks this long, measured from this long after the press.
constexpr double kWalkSeconds = 1.0;
constexpr double kSteadyAfter = 0.4;

Played PlayAt(float frameSeconds) {
    Played played;
    testing_support::TempDir data;
    std::FILE* quiet = std::fopen("/dev/null", "w");
    {
        autoplay::HeadlessPlay play(testing_support::ShippedContentDir(), data.Path(), "field-cycle", quiet,
                                    false, frameSeconds);
        Game& game = play.GetGame();
        const auto now = [&] { return autoplay::GameSeconds(game); };
        const long frameCap = static_cast<long>(120 / frameSeconds);
        if (!play.PlayUntil("buying the first field", frameCap))
            return played;
        LandPlot* plot = autoplay::PlotOnOffer(game);
        auto* area = plot ? plot->PurchaseArea() : nullptr;
        const JoystickController* stick = game.Container().TryResolve<JoystickController>();
        if (!area || !stick)
            return played;
        played.expectedPaying =
            area->ActivationDelay() + game.Container().Resolve<LandPlotSettings>().PurchaseTime;
        double letGo = -1;
        for (long i = 0; i < frameCap && !plot->IsPurchased(); ++i) {
            play.Frame();
            const bool standing = area->Holder() != nullptr && !stick->IsHolding();
            if (!standing)
                letGo = -1;
            else if (letGo < 0)
                letGo = now();
        }
        if (!plot->IsPurchased() || letGo < 0)
            return played;
        played.paying = now() - letGo;

        // Back toward the road the bot came along, at full stick from a standstill.
        const Vec2 from = autoplay::PlayerGround(game);
        auto holder = std::make_unique<HoldStick>(game, Vec2(from.x > 0 ? -1.0f : 1.0f, 0.0f));
        HoldStick& hold = *holder;
        play.StartBot(std::move(holder));
        // Timed from the start of the frame that pressed it; the ground is measured once the stick has
        // turned and the player is up to speed, a slow frame's lag of one frame behind.
        double pressed = -1;
        std::optional<Vec2> steady;
        for (long i = 0; i < frameCap; ++i) {
            const double start = now();
            play.Frame();
            if (pressed < 0 && stick->IsHolding())
                pressed = start;
            const double held = pressed < 0 ? -1 : now() - pressed;
            if (!steady && held >= kSteadyAfter - 1e-4)
                steady = autoplay::PlayerGround(game);
            if (held >= kSteadyAfter + kWalkSeconds - 1e-4)
                break;
        }
        if (!steady)
            return played;
        hold.Release();
        played.walked = glm::length(autoplay::PlayerGround(game) - *steady);
    }
    std::fclose(quiet);
    return played;
}

TEST(FrameRate, TheFirstFieldIsBoughtAndWalkedOffAlikeAtSixtyAndFiveFramesASecond) {
    const Played smooth = PlayAt(1.0f / 60.0f);
    ASSERT_GT(smooth.paying, 0) << "at 60 fps the first field was not bought";
    ASSERT_GT(smooth.walked, 0) << "at 60 fps the player did not walk";
    struct Case {
        const char* name;
        float frame;
    };
    for (const Case& c : {Case{"25 fps", 1.0f / 25.0f}, Case{"5 fps", 1.0f / 5.0f}}) {
        SCOPED_TRACE(c.name);
        const Played slow = PlayAt(c.frame);
        std::printf("%s: paying %.2f s (60 fps: %.2f, content: %.2f), walked %.2f m (60 fps: %.2f)\n", c.name,
                    slow.paying, smooth.paying, smooth.expectedPaying, slow.walked, smooth.walked);
        ASSERT_GT(slow.paying, 0) << "the first field was not bought";
        // A frame's length is the finest a frame-paced game can tell time by.
        EXPECT_NEAR(slow.paying, smooth.paying, c.frame + 0.05);
        EXPECT_NEAR(slow.paying, slow.expectedPaying, c.frame + 0.1);
        EXPECT_NEAR(slow.walked, smooth.walked, smooth.walked * 0.05f);
    }
}

} // namespace
