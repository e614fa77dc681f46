// The `debug-menu` bot: starts the day with a tap, opens the developer panel with its key (F1), taps
// AddCoins and then CompleteLevel on the panel, and checks that the game paused behind it, the wallet
// rose by the command's ten thousand and the stored level went up by one. It leaves the panel open, so a
// screenshot shows it. One line per step. Main thread; one step per frame. The time-out counts real
// seconds: the game's own stand still while the panel is open.
#pragma once

#include "tools/autoplay/Autoplay.h"

#include <cstdio>
#include <string>

namespace furrow::autoplay {

class DebugMenuBot final : public Autoplay {
public:
    DebugMenuBot(Game& game, std::FILE* out, double timeout = 60);

    void BeforeInput(engine::Input& input) override;
    bool IsDone() const override { return _phase == Phase::Done; }
    int ExitCode() const override { return _exitCode; }
    const char* Activity() const override;

private:
    enum class Phase { StartDay, OpenPanel, AddCoins, CompleteLevel, Done };

    // Presses the middle of the panel's `label` this frame and lifts it the next; true once lifted.
    bool TapOnPanel(engine::Input& input, const std::string& label);
    bool LoadingScreenShown() const;
    void Next(Phase phase, const std::string& line);
    void Finish(int exitCode, const std::string& line);

    Game& _game;
    std::FILE* _out;
    double _timeout;
    Phase _phase = Phase::StartDay;
    int _exitCode = 1;
    int _step = 0; // frames into the current phase's press
    int _moneyBefore = 0;
    int _levelBefore = 0;
};

} // namespace furrow::autoplay
