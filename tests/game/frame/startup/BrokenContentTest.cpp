// Content the game would fail on is refused up front: `--check-content` and the game itself stop on the
// same error, naming the file, before the first frame, with exit status 1. Each case breaks one thing in
// a copy of the shipped content.
#include "engine/content/ContentError.h"
#include "game/frame/startup/Game.h"
#include "game/frame/startup/ProjectContextInstaller.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace broken_content {

namespace fs = std::filesystem;

// One row of the table: which shipped file to damage, how, and what the resulting error must say.
// The test tries `replace` for null first, then `find` for an empty string, and otherwise swaps
// one piece of text for another.
struct BrokenContent {
    // Becomes the end of the generated test's name, so it must be unique in the table and hold
    // only characters that are valid in an identifier. The last test in this file also looks up
    // the NegativeScale row by it.
    const char* name;
    const char* file;    // under content/
    // Only the first match in the file is replaced, so the text has to be specific enough to hit
    // the intended place first.
    const char* find;    // text replaced (the whole file when empty)...
    const char* replace; // ...by this; a null `replace` deletes the file
    const char* message; // in the one error, after the file name
};

// Each `find` must match the shipped file character for character, line breaks and indentation
// included. Where a list entry is removed, its comma goes with it so the file stays valid JSON and
// the content check is what fails. The error may point beside the edit: WalkTrackKeysOutOfOrder
// moves one key from 0.15 to 0.9, and it is the following key, keys[2], that is then out of order.
const BrokenContent kCases[] = {
    {"SettingsLeftOut", "settings/ProjectContextInstaller.json", "\"SpeedAffectorSettings\",", "",
     "ProjectContextInstaller._settings: SpeedAffectorSettings is not listed"},
    {"LevelSettingsLeftOut", "settings/ProjectContextInstaller.json", "\"LevelSettings\",", "",
     "LevelSettings is not listed"},
    {"WindowSystemLeftOut", "scenes/UICommon.json", "\"_uiSystem\": \"/UI\", ", "",
     "/SceneContext: UICommonSceneInstaller._uiSystem: is required"},
    {"InterfaceInstallerLeftOut", "scenes/UICommon.json",
     "\"UICommonSceneInstaller\": {\"_uiSystem\": \"/UI\", \"_joystickController\": \"/UI/Joystick\",\n"
     "                                   \"_currencyBar\": \"/UI/CurrencyBar\", \"_announcerController\": "
     "\"/UI/InGameUI\"}",
     "", "no object carries the UICommonSceneInstaller"},
    {"SettingsListedTwice", "settings/ProjectContextInstaller.json", "\"PoolSettings\"",
     "\"PoolSettings\", \"HarvestSettings\"", "is listed twice: \"HarvestSettings\""},
    {"UnknownSettingsListed", "settings/ProjectContextInstaller.json", "\"PoolSettings\"",
     "\"PoolSettings\", \"GemSettings\"", "GemSettings"},
    {"SettingsNotJson", "settings/CameraRigSettings.json", "", "{ broken", "not valid JSON"},
    {"SettingsFileMissing", "settings/CameraRigSettings.json", "", nullptr, "are missing"},
    {"NoLoopedLevels", "settings/LevelSettings.json",
     "\"_loopedLevelConfigs\": [\n    {\"SceneName\": \"Level_Looped_1\"},\n    {\"SceneName\": "
     "\"Level_Looped_2\"}\n  ]",
     "\"_loopedLevelConfigs\": []", "LevelSettings._loopedLevelConfigs: must not be empty"},
    {"LevelSceneMissing", "settings/LevelSettings.json", "\"Level_2\"", "\"Level_9\"",
     "names the scene \"Level_9\", but content/scenes/Level_9.json does not exist"},
    {"StartSceneMissing", "scenes/Startup.json", "", nullptr, "the game opens the scene \"Startup\""},
    {"SharedSceneMissing", "scenes/UICommon.json", "", nullptr, "the game opens the scene \"UICommon\""},
    {"ShareZero", "templates/Fields/WheatField.json", "\"PercentageToComplete\": 0.95",
     "\"PercentageToComplete\": 0", "PercentageToComplete: must be in (0, 1], got 0"},
    {"ShareNegative", "templates/Fields/WheatField.json", "\"PercentageToComplete\": 0.95",
     "\"PercentageToComplete\": -1", "PercentageToComplete: must be in (0, 1], got -1"},
    {"NegativeHarvestCount", "settings/HarvestSettings.json", "\"HarvestCount\": {\"Min\": 3, \"Max\": 3}",
     "\"HarvestCount\": {\"Min\": -5, \"Max\": 3}", "HarvestCount.Min: must be at least 0, got -5"},
    {"HarvestCountMinAboveMax", "settings/HarvestSettings.json", "\"HarvestCount\": {\"Min\": 4, \"Max\": 5}",
     "\"HarvestCount\": {\"Min\": 6, \"Max\": 5}", "Min must not be above Max, got Min 6 and Max 5"},
    {"NoSowingTiles", "templates/Fields/WheatField.json", "\"SowingTiles\": [\n        \"Tiles/*\"\n      ]",
     "\"SowingTiles\": []", "SowingTiles: must not be empty"},
    {"NegativeScale", "scenes/Level_1.json", "\"scale\": 1.2", "\"scale\": -1",
     "scale: must not be negative"},
    {"WalkBlendNamesNoClip", "templates/Staff.json", "{\"threshold\": 1, \"clip\": \"Walk\"}",
     "{\"threshold\": 1, \"clip\": \"Run\"}", "AnimatorComponent.controller: "},
    {"WalkTrackKeysOutOfOrder", "templates/Staff.json", "{\"time\": 0.15, \"value\": [0, 0.07, 0]}",
     "{\"time\": 0.9, \"value\": [0, 0.07, 0]}", "keys[2]: comes before the key ahead of it"},
    {"WalkTrackUnknownProperty", "templates/Staff.json", "\"property\": \"LocalPosition\"",
     "\"property\": \"Position\"", "property: expected one of LocalPosition, LocalEulerAngles, LocalScale"},
};

// Reads in binary so that line endings arrive unchanged and the multi-line `find` texts can match.
// A file that can't be opened gives an empty string, which the callers notice when their search
// text is not found.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BrokenContentTest : public ::testing::TestWithParam<BrokenContent> {};

// Damages a private copy of the content as the row says, then runs the real binary on it twice,
// once as a check and once as a game, and holds both runs to the same expectations.
TEST_P(BrokenContentTest, StopsTheCheckAndTheGameWithOneErrorNamingTheFile) {
    const BrokenContent& broken = GetParam();
    testing_support::TempDir dir;
    const fs::path content = dir.Path() / "content";
    fs::copy(testing_support::ShippedContentDir(), content, fs::copy_options::recursive);
    const fs::path file = content / broken.file;
    // This has to come before any use of `replace` as text, since a null pointer can't be turned
    // into a string.
    if (!broken.replace) {
        // `fs::remove` returns false when there was nothing to delete, so a row with a mistyped
        // path fails here instead of testing undamaged content.
        ASSERT_TRUE(fs::remove(file)) << file;
    } else {
        std::string text = ReadFile(file);
        if (*broken.find) {
            const std::size_t at = text.find(broken.find);
            // Without this stop, `replace` below would be called with `npos` and throw, hiding
            // which row no longer matches the shipped file.
            ASSERT_NE(at, std::string::npos) << "the shipped " << broken.file << " changed; update the case";
            text.replace(at, std::string(broken.find).size(), broken.replace);
        } else {
            text = broken.replace;
        }
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the binary reads the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    // Errors show the path from `content/` on, not the temporary directory it really lies in, for
    // example "content/settings/CameraRigSettings.json: ".
    const std::string named = "content/" + std::string(broken.file) + ": ";
    const std::string common = " --content " + content.string();
    // The game run covers 300 frames of 0.05 seconds, 15 seconds of game time. Its data directory
    // lies in the same temporary directory, where the profile check after the loop looks.
    const std::string runs[] = {
        "--check-content" + common,
        "--headless --frames 300 --fixed-dt 0.05 --data-dir " + (dir.Path() / "data").string() + common,
    };
    for (const std::string& arguments : runs) {
        SCOPED_TRACE(arguments);
        testing_support::CommandResult run =
            testing_support::RunCommand(std::string(FURROW_BINARY) + " " + arguments);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        // `rfind` with position 0 can match only at the very start, so this demands that the
        // output begins with the file name.
        EXPECT_EQ(run.output.rfind(named, 0), 0u) << run.output;
        EXPECT_NE(run.output.find(broken.message), std::string::npos) << run.output;
        // Counting line breaks catches a second error or any stray log line, either of which would
        // make the count 2.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << "one error:\n" << run.output;
    }
    // Refused before anything ran: no profile was opened, let alone saved.
    EXPECT_FALSE(fs::exists(dir.Path() / "data" / "profile.sqlite3"));
}

// The lambda names each test after its row instead of its index, so a failure reads as the case
// that broke.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenContentTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace broken_content

namespace broken_content {

// Whichever settings class the installer's list leaves out, the check names it (the game runs the same
// check before its first frame, as the cases above show for two of them).
TEST(SettingsLeftOut, EachNameTheInstallerBindsIsMissedByTheCheck) {
    // The names come from the installer itself, so a settings class added there is covered here
    // without a change to this test.
    const std::vector<std::string> names = furrow::ProjectContextInstaller::KnownSettings();
    // Guards the loop: with an empty list it would run no checks and still pass.
    ASSERT_GE(names.size(), 12u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        testing_support::TempDir dir;
        const fs::path content = dir.Path() / "content";
        fs::copy(testing_support::ShippedContentDir(), content, fs::copy_options::recursive);
        const fs::path file = content / "settings/ProjectContextInstaller.json";
        std::string text = ReadFile(file);
        // The quotes are part of the search, so a name that is merely the tail or the beginning of
        // a longer one does not match.
        const std::size_t at = text.find("\"" + name + "\"");
        ASSERT_NE(at, std::string::npos) << "not in the shipped list";
        // The name and the comma after it; the last name takes the comma before it.
        std::size_t from = at, to = at + name.size() + 2;
        // Skips spaces and line breaks after the closing quote to see whether a comma follows,
        // which tells a middle entry from the last.
        const std::size_t next = text.find_first_not_of(" \n", to);
        if (next != std::string::npos && text[next] == ',')
            to = next + 1;
        else
            from = text.rfind(',', at);
        // In `["A", "B"]`, removing A erases positions 1 to 4 and leaves `[ "B"]`; removing B
        // starts at the comma at position 4 and leaves `["A"]`. Either way the list stays valid
        // JSON, so the error is about the missing name and not the syntax.
        text.erase(from, to - from);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        const testing_support::CommandResult run = testing_support::RunCommand(
            std::string(FURROW_BINARY) + " --check-content --content " + content.string());
        EXPECT_EQ(run.exitCode, 1) << run.output;
        // The name must come straight after `_settings: ` at the start of the output, so an error
        // about another class does not pass.
        EXPECT_EQ(run.output.rfind(
                      "content/settings/ProjectContextInstaller.json: ProjectContextInstaller._settings: " +
                          name + " is not listed",
                      0),
                  0u)
            << run.output;
    }
}

} // namespace broken_content

namespace broken_content {

// A process checks the same files once however often it boots them (the tests boot the shipped game
// dozens of times): a game booted again on files broken since the last boot stops on them all the same.
TEST(BrokenSinceTheLastBoot, TheNextBootInTheSameProcessChecksTheFilesAgain) {
    testing_support::TempDir dir;
    const fs::path content = dir.Path() / "content";
    fs::copy(testing_support::ShippedContentDir(), content, fs::copy_options::recursive);
    fs::create_directories(dir.Path() / "data");
    // Each call builds a new Game and destroys it on return, so whatever carries over from one
    // boot to the next is held by the process, not by the object.
    auto boot = [&] {
        furrow::GameOptions options;
        options.contentDir = content;
        options.dataDir = dir.Path() / "data";
        furrow::Game game(options);
        game.Boot();
    };
    // Shows that the copy boots while intact, so the later failure can only come from the edit.
    ASSERT_NO_THROW(boot());
    ASSERT_NO_THROW(boot()) << "the same files again";

    // A level the boot does not build yet: only the check can find it.
    const BrokenContent& broken = *std::find_if(std::begin(kCases), std::end(kCases), [](const auto& c) {
        return std::string(c.name) == "NegativeScale";
    });
    const fs::path file = content / broken.file;
    std::string text = ReadFile(file);
    const std::size_t at = text.find(broken.find);
    ASSERT_NE(at, std::string::npos) << "the shipped " << broken.file << " changed; update the case";
    text.replace(at, std::string(broken.find).size(), broken.replace);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    try {
        boot();
        // Reached only when the boot returned normally. `ADD_FAILURE` records the failure without
        // throwing, so the handler below does not run for it.
        ADD_FAILURE() << "booted on " << broken.file << " with " << broken.message;
    } catch (const engine::ContentError& error) {
        // Only a ContentError is caught; an exception of another type leaves the test body and
        // GoogleTest reports it as a failure.
        EXPECT_NE(std::string(error.what()).find(broken.message), std::string::npos) << error.what();
    }
}

} // namespace broken_content
