// The `upgrade` bot: while the farm keeps its upgrade building hidden (the tutorial shows it at its
// upgrade step) it plays the tutorial bot; then it walks along the road into the building's area, stands
// there with the stick released until the upgrade popup opens, taps the TRACTOR tab and then the tractor's
// price button. It succeeds when the stored wallet records the tractor one level up and the money down by
// exactly that level's price. One line per step. Main thread; one step per frame.
#pragma once

#include "engine/base/Math.h"
#include "tools/autoplay/Autoplay.h"
#include "tools/autoplay/Thumb.h"
#include "tools/autoplay/TutorialBot.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace furrow {
class UpgradeBuilding;
class UpgradePopup;
class UIUpgradeItem;
} // namespace furrow

namespace furrow::autoplay {

class UpgradeBot final : public Autoplay {
public:
    // Gives up after `timeout` seconds of game time.
    UpgradeBot(Game& game, std::FILE* out, double timeout = 120);

    void BeforeInput(engine::Input& input) override;
    bool IsDone() const override { return _phase == Phase::Done; }
    int ExitCode() const override { return _exitCode; }
    const char* Activity() const override;

private:
    enum class Phase { Tutorial, Walk, WaitForPopup, OpenTab, Buy, CheckStored, Done };

    UpgradeBuilding* Building() const;
    void PlayTutorial(engine::Input& input);
    bool Plan();
    void Walk(engine::Input& input);
    void WaitForPopup(engine::Input& input);
    void OpenTab(engine::Input& input);
    void Buy(engine::Input& input);
    void CheckStored();
    void Finish(int exitCode, const std::string& line);
    void Say(const std::string& line);

    UpgradePopup* OpenPopup() const;
    UIUpgradeItem* TractorItem() const;
    engine::Vec2 PlayerPosition() const;
    double Now() const;

    Game& _game;
    std::FILE* _out;
    double _timeout;
    Thumb _thumb;
    TutorialBot _tutorial;
    Phase _phase = Phase::Tutorial;
    int _exitCode = 1;
    bool _planned = false;
    std::vector<engine::Vec2> _route;
    size_t _next = 0;
    bool _tapped = false;
    int _levelBefore = 0;
    std::int64_t _moneyBefore = 0;
    int _price = 0;
};

} // namespace furrow::autoplay
