// The game binary heard through SDL's disk audio driver, which writes everything the game mixes to a
// file: farming makes sound, and the player's sound and music preferences silence it on the next run.
#include "engine/store/KeyValueStore.h"
#include "game/frame/LocalConfig.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Heard {
    std::size_t samples = 0; // 16-bit samples written by the device
    std::size_t loud = 0;    // of them, those away from silence
    int peak = 0;
};

// One field cycle with the bot, everything the game played recorded in `data`/heard.raw.
Heard FarmAndListen(const std::filesystem::path& data) {
    const std::filesystem::path raw = data / "heard.raw";
    std::filesystem::remove(raw);
    const testing_support::CommandResult run = testing_support::RunCommand(
        "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw.string() + " " + FURROW_BINARY +
        " --headless --seed 7 --autoplay field-cycle --data-dir " + data.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("cycle done"), std::string::npos) << run.output;
    std::ifstream in(raw, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Heard heard;
    heard.samples = bytes.size() / 2;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto s = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                 (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        heard.loud += std::abs(s) > 64;
        heard.peak = std::max(heard.peak, std::abs(static_cast<int>(s)));
    }
    return heard;
}

void SetPreferences(const std::filesystem::path& data, bool sound, bool music) {
    engine::KeyValueStore store(data / engine::KeyValueStore::FileName);
    furrow::LocalConfig::Attach(&store);
    furrow::LocalConfig::SetIsSoundEnabled(sound);
    furrow::LocalConfig::SetIsMusicEnabled(music);
    furrow::LocalConfig::Attach(nullptr);
}

} // namespace

TEST(GameSound, FarmingIsHeardAndThePreferencesSilenceItOnTheNextRun) {
    testing_support::TempDir data;
    const Heard fresh = FarmAndListen(data.Path());
    ASSERT_GT(fresh.samples, 0u) << "the sound device was not opened";
    EXPECT_GT(fresh.loud, 1000u) << "a fresh install plays its music and effects";

    // Music off: what is left is the farming itself (tiles, the crop landing, the TRACTOR button).
    SetPreferences(data.Path(), true, false);
    const Heard effects = FarmAndListen(data.Path());
    ASSERT_GT(effects.samples, 0u);
    EXPECT_GT(effects.loud, 1000u) << "farming made no sound";

    SetPreferences(data.Path(), false, false);
    const Heard quiet = FarmAndListen(data.Path());
    ASSERT_GT(quiet.samples, 0u) << "the device opens even when nothing is to be heard";
    EXPECT_EQ(quiet.loud, 0u) << "peak " << quiet.peak;
}

TEST(GameSound, ABrokenClipStopsTheGameNamingTheFileAndTheField) {
    testing_support::TempDir dir;
    const std::filesystem::path content = dir.Path() / "content";
    std::filesystem::copy(testing_support::ShippedContentDir(), content,
                          std::filesystem::copy_options::recursive);
    std::ofstream(content / "sounds/click.wav", std::ios::trunc) << "not a wave";
    for (const char* mode : {"--check-content", "--headless --frames 30"}) {
        const testing_support::CommandResult run =
            testing_support::RunCommand(std::string(FURROW_BINARY) + " " + mode + " --content " +
                                        content.string() + " --data-dir " + (dir.Path() / "data").string());
        EXPECT_EQ(run.exitCode, 1) << mode << "\n" << run.output;
        for (const char* names : {"content/templates/ServiceManagers/AudioManager.json",
                                  "AudioManager._setups[0]._clips[0]", "sounds/click.wav"})
            EXPECT_NE(run.output.find(names), std::string::npos) << mode << ": " << names << "\n"
                                                                 << run.output;
    }
}
