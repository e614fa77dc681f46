// The `staff` bot: while the first staff worker's field is not in play (a new farm: its plot is for sale)
// it plays as the buy-plot bot does (a field cycle, the sale, the next plot) until the field is bought;
// then the player watches from beside the field (and from in front of the barn while the worker is
// there) as the worker cultivates its field through a whole cycle and unloads at the barn (the barn's
// count must rise by what the worker carried), drives the tractor onto the worker's field until the
// worker steps aside, and drives off until it resumes. One line per event. Main thread; one step per
// frame.
#pragma once

#include "engine/base/Math.h"
#include "engine/reactive/Subscription.h"
#include "game/frame/SowingStateType.h"
#include "tools/autoplay/Autoplay.h"
#include "tools/autoplay/BotSteps.h"
#include "tools/autoplay/BuyPlotBot.h"
#include "tools/autoplay/Thumb.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace furrow {
class ChangeCharacterButton;
class PlayerController;
class Staff;
} // namespace furrow

namespace furrow::autoplay {

class StaffBot final : public Autoplay {
public:
    StaffBot(Game& game, std::FILE* out, double timeout = 1500);

    void BeforeInput(engine::Input& input) override;
    bool IsDone() const override { return _phase == Phase::Done; }
    int ExitCode() const override { return _exitCode; }

private:
    enum class Phase {
        FindWorker,
        BuyField,
        StepAside,
        Watch,
        DriveOn,
        WaitAside,
        DriveOff,
        WaitResume,
        Done
    };

    void FindWorker();
    void BuyField(engine::Input& input);
    bool FieldInPlay() const;
    void FollowWorker(engine::Input& input);
    void Watch(engine::Input& input);
    void DriveOn(engine::Input& input);
    void DriveOff(engine::Input& input);
    void Finish(int exitCode, const std::string& line);

    PlayerController* Player() const;
    bool PlayerInMachine() const;
    engine::Vec2 FieldCentre() const;
    int BarnCount() const;
    int WorkerCount() const;

    Game& _game;
    std::FILE* _out;
    double _timeout;
    Phase _phase = Phase::FindWorker;
    int _exitCode = 1;
    Staff* _worker = nullptr;
    ChangeCharacterButton* _button = nullptr;
    Thumb _thumb;
    std::unique_ptr<BuyPlotBot> _buy;
    Route _aside;
    engine::Vec2 _fieldWatch{0.0f};
    engine::Vec2 _barnWatch{0.0f};
    bool _watchingBarn = false;
    engine::Subscription _stageWatch;
    std::vector<SowingStateType> _stages;
    std::string _lastState;
    int _carried = 0; // what the worker held when it set off to unload
    int _barnBefore = 0;
    bool _unloaded = false;
    int _waitFrames = 0;
    double _phaseStarted = 0;
};

} // namespace furrow::autoplay
