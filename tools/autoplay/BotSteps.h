// What the bots that earn, sell and buy land share: the game clock, their report line, where the player
// stands, the wallet, the merchant popup (open, and closed through its close button), the plot on offer
// with the road into its purchase area, and walking a route with the stick. Main thread; call from a
// bot's BeforeInput.
#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Input;
}

namespace furrow {
class Game;
class LandPlot;
class MerchantPopup;
} // namespace furrow

namespace furrow::autoplay {

class Thumb;

// Seconds of game time since the start.
double GameSeconds(Game& game);
// Writes "autoplay: LINE" and flushes, so a run cut short still shows how far it got.
void Report(std::FILE* out, const std::string& line);
// The player's x and z; the origin while there is no player.
engine::Vec2 PlayerGround(Game& game);
std::int64_t WalletMoney(Game& game);

// The merchant popup while it is shown; null otherwise.
MerchantPopup* OpenMerchantPopup(Game& game);
enum class PopupClosing { Closed, Closing, NoCloseButton };
// Taps the shown merchant popup's close button once (`tapped` remembers the tap) and waits for it to go.
PopupClosing CloseMerchantPopup(Game& game, Thumb& thumb, engine::Input& input, bool& tapped);

// The first plot on offer (shown, not bought), or null.
LandPlot* PlotOnOffer(Game& game);
// What is left to pay for `plot`.
int PlotPriceLeft(const LandPlot& plot);
// Down the middle road, then across into the plot's purchase area; empty when the plot shows no area.
std::vector<engine::Vec2> RouteToPlot(const LandPlot& plot);
// Bought, and its field (if it has one) shown.
bool PlotInPlay(const LandPlot& plot);

// Points on the ground walked in turn with the stick.
struct Route {
    std::vector<engine::Vec2> points;
    std::size_t next = 0;

    void Start(std::vector<engine::Vec2> route) {
        points = std::move(route);
        next = 0;
    }
    // Steers toward the next point; true once past the last, with the stick lifted.
    bool Follow(Thumb& thumb, engine::Input& input, engine::Vec2 at);
};

} // namespace furrow::autoplay
