// The `sell` bot: plays one field cycle (the field-cycle bot), walks from the field toward the merchant,
// stops short of its area where the bubble over the stall shows, taps the bubble (a world button) to
// open the merchant popup, and taps SELL ALL. It
// succeeds when the wallet rose by every carried crop the merchant buys times its price and those crops
// left the store. The `convert` bot first takes the crop to the converter's input area, waits for the
// batches, picks the product up in the output area, and sells that. One line per step. Main thread;
// one step per frame.
#pragma once

#include "engine/base/Math.h"
#include "tools/autoplay/Autoplay.h"
#include "tools/autoplay/BotSteps.h"
#include "tools/autoplay/FieldCycleBot.h"
#include "tools/autoplay/Thumb.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace furrow {
class Converter;
class Merchant;
class MerchantPopup;
} // namespace furrow

namespace furrow::autoplay {

class SellBot final : public Autoplay {
public:
    // Gives up after `timeout` seconds of game time.
    SellBot(Game& game, std::FILE* out, bool convertFirst = false, double timeout = 420);

    void BeforeInput(engine::Input& input) override;
    bool IsDone() const override { return _phase == Phase::Done; }
    int ExitCode() const override { return _exitCode; }
    const char* Activity() const override;

private:
    enum class Phase {
        Cycle,
        ToInput,
        Unload,
        WaitForBatches,
        ToOutput,
        PickUp,
        WalkToMerchant,
        TapBubble,
        WaitForPopup,
        SellAll,
        CheckSale,
        Done
    };

    void FindConverter();
    void Unload(engine::Input& input);
    void WaitForBatches(engine::Input& input);
    void PickUp(engine::Input& input);
    void WalkToMerchant(engine::Input& input);
    void TapBubble(engine::Input& input);
    void WaitForPopup(engine::Input& input);
    void SellAll(engine::Input& input);
    void CheckSale();
    void Finish(int exitCode, const std::string& line);

    Game& _game;
    std::FILE* _out;
    double _timeout;
    FieldCycleBot _cycle;
    Thumb _thumb;
    Phase _phase = Phase::Cycle;
    int _exitCode = 1;
    double _firstTouch = -1;
    bool _convertFirst;
    Converter* _converter = nullptr;
    engine::Vec2 _inputArea{0.0f};
    engine::Vec2 _outputArea{0.0f};
    int _products = 0;
    Merchant* _merchant = nullptr;
    Route _route;
    int _waitFrames = 0;
    std::int64_t _moneyBefore = 0;
    std::int64_t _expectedGain = 0;
    std::string _carried;
};

} // namespace furrow::autoplay
