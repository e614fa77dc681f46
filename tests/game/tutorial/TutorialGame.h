// The shipped game in-process on a profile of its own, for the tutorial's tests: boots it, plays frames
// at a fixed step, drives the player with the bots' thumb, and starts it again on the same profile, as
// a player who quits and comes back.
#pragma once

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/frame/TutorialStep.h"
#include "game/frame/startup/Game.h"
#include "tests/support/TempDir.h"
#include "tools/autoplay/Thumb.h"

#include <memory>
#include <string>
#include <vector>

namespace furrow {
class PlayerController;
class TutorialArrow;
class TutorialController;
} // namespace furrow

namespace tutorial_test {

class TutorialGame {
public:
    // A new profile whose stored step is `step` (Start: a first start).
    explicit TutorialGame(furrow::TutorialStep step = furrow::TutorialStep::Start, int levelIndex = 0);

    // Quits and boots again on the same profile, up to the loaded level.
    void Restart();
    void Frame();
    void Frames(int count);
    // The first touch.
    void StartDay();

    furrow::Game& Game() { return *_game; }
    furrow::TutorialStep Step();
    furrow::TutorialController* Controller();
    furrow::TutorialArrow& Arrow();
    furrow::PlayerController& Player();
    engine::Vec2 At();
    // The scene object at `path` in the level scene; fails the test when missing.
    engine::SceneObject& Find(const std::string& path);
    // Steers toward `target` until within `near`; false after `seconds` of game time.
    bool DriveTo(engine::Vec2 target, float near = 0.5f, float seconds = 20);
    // The tutorial's analytics events recorded since the profile was made, as "Started 1", "Completed".
    std::vector<std::string> TutorialEvents();
    // The instruction on screen, "" when the message is hidden.
    std::string Message();

private:
    void Boot();

    testing_support::TempDir _data;
    std::unique_ptr<furrow::Game> _game;
    std::unique_ptr<engine::EventSystem> _events;
    std::unique_ptr<furrow::autoplay::Thumb> _thumb;
    engine::Input _input;
    double _now = 0;
};

} // namespace tutorial_test
