// The `tutorial` bot: plays the first level's tutorial from wherever the stored step stands to Finish,
// as a new player would, going only by what the game shows: the line on the ground (where its end
// points), the interaction area at that end, the fields, the popups and their buttons. A line at a
// field or at the first field's sign plays a field cycle (the field-cycle bot); a line at a building
// walks into the building's area and waits for its popup, where it sells everything and closes it; a
// line at the fields area walks there. One line per step reached, with the game time; exit 0 once the
// stored step is Finish, 1 on a time-out. Main thread; one step per frame.
#pragma once

#include "engine/base/Math.h"
#include "engine/reactive/Subscription.h"
#include "game/frame/TutorialStep.h"
#include "tools/autoplay/Autoplay.h"
#include "tools/autoplay/FieldCycleBot.h"
#include "tools/autoplay/Thumb.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace furrow {
class TutorialArrow;
class Window;
} // namespace furrow

namespace furrow::autoplay {

class TutorialBot final : public Autoplay {
public:
    // Gives up after `timeout` seconds of game time.
    TutorialBot(Game& game, std::FILE* out, double timeout = 300);

    void BeforeInput(engine::Input& input) override;
    bool IsDone() const override { return _done; }
    int ExitCode() const override { return _exitCode; }
    const char* Activity() const override;

private:
    enum class Doing { Looking, FieldCycle, Walking, Waiting, Popup };

    void Report();
    void FollowLine(engine::Input& input);
    void Walk(engine::Input& input);
    void Wait(engine::Input& input);
    void HandlePopup(engine::Input& input, Window& popup);
    void Finish(int exitCode, const std::string& line);
    void Say(const std::string& line);

    TutorialArrow* Arrow() const;
    Window* OpenPopup() const;
    engine::Vec2 PlayerPosition() const;
    double Now() const;

    Game& _game;
    std::FILE* _out;
    double _timeout;
    Thumb _thumb;
    std::unique_ptr<FieldCycleBot> _cycle;
    Doing _doing = Doing::Looking;
    bool _done = false;
    int _exitCode = 1;
    bool _reported = false;
    engine::Subscription _stepWatch;
    TutorialStep _pendingStep = TutorialStep::Start;
    std::string _pendingAt; // the game time of a step not reported yet
    std::vector<engine::Vec2> _route;
    size_t _next = 0;
    const engine::SceneObject* _goal = nullptr; // the line's target being walked to
    double _waitStarted = 0;
    int _popupFrames = 0;
    int _touchFrames = 0; // the first touch held so far
    bool _sold = false;
    bool _closeTapped = false;
};

} // namespace furrow::autoplay
