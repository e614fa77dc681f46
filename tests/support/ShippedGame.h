// Test helper: the shipped game booted in the test's process on a fresh save in a temporary folder, run
// frame by frame at a fixed step, and a save left at a chosen level for runs of the binary.
// Header only: the shared helpers' library does not link the game, the tests that include this do.
#pragma once

#include "game/frame/IProgressData.h"
#include "game/frame/startup/Game.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace testing_support {

// A save at `levelIndex` in `dataDir`, as a player who got there leaves it.
inline void SaveAtLevel(const std::filesystem::path& dataDir, int levelIndex) {
    furrow::GameOptions options;
    options.contentDir = ShippedContentDir();
    options.dataDir = dataDir;
    furrow::Game game(options);
    game.Loop().SetFixedFrameDelta(0.1f);
    game.Boot();
    game.Container().Resolve<furrow::IProgressData>().SetLevelIndex(levelIndex);
    for (int frame = 0; frame < 50; ++frame)
        game.Loop().Tick(0);
}

class ShippedGame : public testing::Test {
protected:
    // Boots the game on a fresh save with frames of `step` seconds and asks for level `levelIndex` (0 the
    // tutorial, 1 the first farm past it); the level loads in the frames that follow.
    void StartGame(int levelIndex, float step) {
        MakeGame(step);
        BootAt(levelIndex);
    }
    // The same in two steps, for what must be attached to the game before it boots (a render world).
    void MakeGame(float step) {
        furrow::GameOptions options;
        options.contentDir = ShippedContentDir();
        options.dataDir = data.Path();
        game = std::make_unique<furrow::Game>(options);
        _step = step;
        game->Loop().SetFixedFrameDelta(step);
    }
    void BootAt(int levelIndex) {
        game->Boot();
        game->Container().Resolve<furrow::IProgressData>().SetLevelIndex(levelIndex);
    }

    // Runs frames until `done` holds or `seconds` of game time pass; false on the time-out or when the
    // game stopped on an error.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += _step) {
            game->Loop().Tick(0);
            if (!game->FatalError().empty())
                return false;
            if (done())
                return true;
        }
        return false;
    }
    void Run(float seconds) {
        RunUntil([] { return false; }, seconds);
    }

    TempDir data;
    std::unique_ptr<furrow::Game> game;

private:
    float _step = 0.05f;
};

} // namespace testing_support
