/*
 * Runs the whole game inside the test process and advances it one frame at a time, with input fed
 * in by hand. Boot builds a game on the profile directory, Restart adds the wait for the level,
 * and the remaining methods read or steer the game that is current. References taken from a game
 * are dead after Restart, because the old one is destroyed. The directory outlives each game,
 * which is how a test sees what was stored.
 */
#include "tests/game/tutorial/TutorialGame.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "game/frame/GlobalData.h"
#include "game/frame/IProgressData.h"
#include "game/frame/LevelFlowController.h"
#include "game/machines/PlayerController.h"
#include "game/profile/ITutorialData.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/UITutorialMessage.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tutorial_test {

using namespace furrow;

TutorialGame::TutorialGame(TutorialStep step, int levelIndex) {
    if (step != TutorialStep::Start || levelIndex != 0) {
        // The first boot only gives access to the profile, to write the step and level into it.
        // Restart then loads the level from what was stored, as for a returning player. A first
        // start at level 0 has nothing to write.
        Boot();
        _game->Container().Resolve<ITutorialData>().SetupStep(step);
        _game->Container().Resolve<IProgressData>().SetLevelIndex(levelIndex);
    }
    Restart();
}

void TutorialGame::Boot() {
    // The thumb and the event system were built on the old game, so they go first. The game goes
    // before a new one opens the same directory.
    _thumb.reset();
    _events.reset();
    _game.reset();
    GameOptions options;
    options.contentDir = testing_support::ShippedContentDir();
    options.dataDir = _data.Path();
    _game = std::make_unique<furrow::Game>(options);
    // Each tick counts as 1/60 second however long it really takes, so frame counts in the tests
    // mean game time: 60 frames are one second.
    _game->Loop().SetFixedFrameDelta(1.0f / 60.0f);
    _events = std::make_unique<engine::EventSystem>(_game->Scenes());
    _events->SetScreenSize({540, 960});
    _thumb = std::make_unique<autoplay::Thumb>(*_game);
    _game->Boot();
}

void TutorialGame::Restart() {
    Boot();
    bool loaded = false;
    // The callback writes to the local `loaded`, so the subscription stays in this scope and is
    // destroyed before it.
    auto subscription =
        _game->Container().Resolve<LevelFlowController>().Loaded().Subscribe([&] { loaded = true; });
    // Gives up after 2000 frames, about 33 seconds of game time, so a load that never ends fails
    // the test instead of hanging it.
    for (int i = 0; i < 2000 && !loaded; ++i)
        Frame();
    ASSERT_TRUE(loaded) << _game->FatalError();
    Frames(300); // the loading screen fades away
}

void TutorialGame::Frame() {
    // Input is handled before the tick, so what a caller put into `_input` takes effect in this
    // same frame. BeginFrame comes last and opens the next input frame with the clock moved on.
    _events->Process(_input);
    _game->Loop().Tick(0);
    _input.BeginFrame(_now += 1.0 / 60.0);
}

void TutorialGame::Frames(int count) {
    for (int i = 0; i < count; ++i)
        Frame();
}

void TutorialGame::StartDay() {
    _game->Container().Resolve<LevelFlowController>().Start();
    Frame();
}

TutorialStep TutorialGame::Step() {
    return _game->Container().Resolve<ITutorialData>().Step().Value();
}

TutorialController* TutorialGame::Controller() {
    return _game->Scenes().ActiveScene()->FindComponent<TutorialController>(true);
}

TutorialArrow& TutorialGame::Arrow() {
    TutorialArrow* arrow = _game->Scenes().ActiveScene()->FindComponent<TutorialArrow>(true);
    // An EXPECT, because ASSERT can't be used in a function that returns a value.
    EXPECT_NE(arrow, nullptr);
    return *arrow;
}

PlayerController& TutorialGame::Player() {
    return *_game->Container().Resolve<GlobalData>().PlayerController().Value().Get();
}

// The position on the ground: world x and z. A target of {0, 3} therefore means z = 3, not a
// height.
engine::Vec2 TutorialGame::At() {
    const engine::Vec3 p = Player().GetTransform().Position();
    return {p.x, p.z};
}

engine::SceneObject& TutorialGame::Find(const std::string& path) {
    // Paths as objects print theirs, from the root.
    engine::SceneObject* object =
        _game->Scenes().ActiveScene()->Find(path.substr(path.starts_with('/') ? 1 : 0));
    // A reference can't be null, so a missing object ends the test with an exception that names
    // the path.
    if (!object)
        throw std::runtime_error("no object " + path + " in the level scene");
    return *object;
}

bool TutorialGame::DriveTo(engine::Vec2 target, float near, float seconds) {
    // The default of 20 seconds allows 1200 frames. The distance is checked before steering, so a
    // player already there doesn't move.
    for (int i = 0; i < seconds * 60; ++i) {
        if (glm::length(target - At()) < near) {
            _thumb->Lift(_input);
            Frame();
            return true;
        }
        _thumb->Steer(_input, target - At());
        Frame();
    }
    // The thumb is lifted on failure as well, so the next drive does not begin with a finger still
    // down.
    _thumb->Lift(_input);
    return false;
}

std::vector<std::string> TutorialGame::TutorialEvents() {
    std::vector<std::string> events;
    for (const engine::OutboxEntry& entry :
         _game->Container().Resolve<engine::KeyValueStore>().ReadOutbox()) {
        // Keeps the order in which the events were recorded and passes over other kinds. A start
        // without a step number reads "Started -1".
        if (entry.name == "TutorialStepCompleted")
            events.push_back("Completed");
        else if (entry.name == "TutorialStepStarted")
            events.push_back("Started " +
                             std::to_string(engine::Json::parse(entry.payload).value("step", -1)));
    }
    return events;
}

std::string TutorialGame::Message() {
    UITutorialMessage* message = _game->Container().TryResolve<UITutorialMessage>();
    return message && message->Object().ActiveInHierarchy() ? message->Text() : "";
}

} // namespace tutorial_test
