// The real game in a window on a virtual display (Xvfb), seen through its own --screenshot: the first
// frames show the loading screen with its bar filling, later frames the farm with the loading screen gone.
// Skipped where Xvfb is not installed.
#include "engine/render/Image.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// The frames shot, at 0.05 s each: just after start, well into the loading time, and long after the
// fade (2 s of loading and three 0.35 s fades as authored today, with room to spare).
constexpr int kEarly = 5;
constexpr int kLater = 30;
constexpr int kFarm = 120;

struct Rgb {
    int r, g, b;
};

bool Near(const uint8_t* pixel, Rgb colour, int tolerance) {
    return std::abs(pixel[0] - colour.r) <= tolerance && std::abs(pixel[1] - colour.g) <= tolerance &&
           std::abs(pixel[2] - colour.b) <= tolerance;
}

// The share of the window's rows painted edge to edge in one band of the loading screen's sky
// (content/scenes/Startup.json). Interface colours reach the screen exactly; the lit farm may come near
// one of them in places, never across a whole row.
double SkyRows(const engine::Image& image) {
    static const Rgb bands[] = {{0xFF, 0xD4, 0x81}, {0xFF, 0xD9, 0x8F}, {0xFF, 0xDE, 0x9D},
                                {0xFF, 0xE3, 0xAB}, {0xFF, 0xE8, 0xB9}, {0xFF, 0xED, 0xC6},
                                {0xFF, 0xF2, 0xD4}};
    int rows = 0;
    for (int y = 0; y < image.height; ++y) {
        for (const Rgb& band : bands) {
            int hits = 0;
            for (int x = 0; x < image.width; ++x)
                hits += Near(image.At(x, y), band, 3);
            if (hits * 100 >= image.width * 98) {
                ++rows;
                break;
            }
        }
    }
    return double(rows) / image.height;
}

bool IsGreen(const uint8_t* p) {
    return p[1] > p[0] && p[1] > p[2];
}

double Share(const engine::Image& image, bool (*test)(const uint8_t*)) {
    size_t hits = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            hits += test(image.At(x, y));
    return double(hits) / (double(image.width) * image.height);
}

// How full the drawn loading bar is: found by the long rows of its dark frame, read along the row
// halfway between them as fill green over fill green plus empty track.
std::optional<float> BarFill(const engine::Image& image) {
    const Rgb frame{0x5A, 0x35, 0x19}, fill{0x7D, 0xC2, 0x42}, track{0xF7, 0xE9, 0xC8};
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        int dark = 0;
        for (int x = 0; x < image.width; ++x)
            dark += Near(image.At(x, y), frame, 14);
        if (dark * 2 >= image.width) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    if (top < 0 || bottom - top < 8)
        return std::nullopt;
    const int middle = (top + bottom) / 2;
    int green = 0, empty = 0;
    for (int x = 0; x < image.width; ++x) {
        const uint8_t* p = image.At(x, middle);
        green += Near(p, fill, 14);
        empty += Near(p, track, 14);
    }
    if (green + empty < image.width / 2)
        return std::nullopt;
    return float(green) / float(green + empty);
}

// Runs the game once per frame count on one virtual display and reads back the last frame of each run.
class WindowedGame : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::XvfbInstalled())
            GTEST_SKIP() << "Xvfb is not installed (the xvfb package provides it)";
    }

    // `flags` go to every run.
    std::vector<engine::Image> Shoot(const std::vector<int>& frameCounts, const std::string& flags = "") {
        // Mesa keeps allocations to the end that LeakSanitizer would blame on the game.
        std::string runs;
        for (int frames : frameCounts) {
            const std::string n = std::to_string(frames);
            const std::string data = (dir.Path() / ("data" + n)).string();
            runs += std::string(runs.empty() ? "" : " && ") + "mkdir -p " + data +
                    " && ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " + FURROW_BINARY + " --frames " +
                    n + " --fixed-dt 0.05" + flags + " --data-dir " + data + " --screenshot " + Shot(frames);
        }
        std::vector<engine::Image> images;
        const testing_support::CommandResult run =
            testing_support::RunCommand(testing_support::OnXvfb("1280x1024", runs));
        output += run.output;
        EXPECT_EQ(run.exitCode, 0) << output;
        for (int frames : frameCounts)
            images.push_back(engine::ReadImage(Shot(frames)));
        return images;
    }

    std::string Shot(int frames) const { return Shot("frame" + std::to_string(frames)); }
    std::string Shot(const std::string& name) const { return (dir.Path() / (name + ".png")).string(); }

    // One run with `flags` drawing every frame, then the same run drawing only its last (Shot "drawn",
    // Shot "alone"); kDrawnRunDone is printed between the two.
    testing_support::CommandResult DrawnAndAlone(const std::string& flags) const {
        const auto run = [&](const std::string& name, const std::string& more) {
            const std::string data = (dir.Path() / name).string();
            return "mkdir -p " + data + " && ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " +
                   FURROW_BINARY + " " + flags + more + " --data-dir " + data + " --screenshot " + Shot(name);
        };
        return testing_support::RunCommand(
            testing_support::OnXvfb("1280x1024", run("drawn", "") + " && echo " + kDrawnRunDone + " && " +
                                                     run("alone", " --draw-last-only")));
    }
    static constexpr const char* kDrawnRunDone = "drawn-run-done";

    // -1 when the sizes differ.
    static int DifferingPixels(const engine::Image& a, const engine::Image& b) {
        if (a.width != b.width || a.height != b.height)
            return -1;
        int differing = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                differing += !std::equal(a.At(x, y), a.At(x, y) + 3, b.At(x, y));
        return differing;
    }

    testing_support::TempDir dir;
    std::string output;
};

} // namespace

TEST_F(WindowedGame, TheFirstFramesShowTheLoadingScreenWithItsBarFilling) {
    const std::vector<engine::Image> shots = Shoot({kEarly, kLater});
    ASSERT_EQ(shots.size(), 2u);
    const engine::Image& early = shots[0];
    const engine::Image& later = shots[1];
    ASSERT_FALSE(early.Empty()) << output;
    ASSERT_FALSE(later.Empty()) << output;
    EXPECT_EQ(early.width, 540);
    EXPECT_EQ(early.height, 960);

    EXPECT_GT(SkyRows(early), 0.3) << "the loading screen's sky spans the window";
    EXPECT_LT(Share(early, IsGreen), 0.15) << "the farm is not showing through";

    const std::optional<float> earlyFill = BarFill(early);
    const std::optional<float> laterFill = BarFill(later);
    ASSERT_TRUE(earlyFill.has_value()) << "no loading bar in frame " << kEarly;
    ASSERT_TRUE(laterFill.has_value()) << "no loading bar in frame " << kLater;
    EXPECT_GT(*earlyFill, 0.0f);
    EXPECT_LT(*earlyFill, 0.3f);
    EXPECT_GT(*laterFill, *earlyFill + 0.3f) << "the bar grows with the loading time";
    EXPECT_LT(*laterFill, 1.0f);
}

TEST_F(WindowedGame, LaterFramesShowTheFarmWithTheLoadingScreenGone) {
    // Only the frame read is drawn: the software renderer spent most of the test on the ones before.
    const std::vector<engine::Image> shots = Shoot({kFarm}, " --draw-last-only");
    ASSERT_EQ(shots.size(), 1u);
    const engine::Image& farm = shots[0];
    ASSERT_FALSE(farm.Empty()) << output;
    EXPECT_EQ(SkyRows(farm), 0.0) << "the loading screen has faded out";
    EXPECT_GT(Share(farm, IsGreen), 0.35) << "grass, trees and bushes fill the view";
    EXPECT_FALSE(BarFill(farm).has_value()) << "the loading bar went with its screen";
}

// And the same frame when the frames before it were not drawn (--draw-last-only): the run, its layout
// and its taps are the same, only the pixels nobody reads are spared.
TEST_F(WindowedGame, AScreenshotOfABotRunIsItsLastFrameWhetherOrNotTheOthersAreDrawn) {
    // Small and at ten frames a second of game time, so the whole cycle is drawn in a few hundred frames.
    const testing_support::CommandResult run =
        DrawnAndAlone("--seed 7 --fixed-dt 0.1 --size 270x480 --autoplay field-cycle");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const size_t done = run.output.find(kDrawnRunDone);
    ASSERT_NE(done, std::string::npos) << run.output;
    for (const std::string& printed : {run.output.substr(0, done), run.output.substr(done)})
        EXPECT_NE(printed.find("autoplay: crop 60 Wheat in the store"), std::string::npos) << printed;
    const engine::Image image = engine::ReadImage(Shot("drawn"));
    ASSERT_FALSE(image.Empty()) << run.output;
    EXPECT_EQ(image.width, 270);
    EXPECT_EQ(image.height, 480);
    EXPECT_EQ(SkyRows(image), 0.0) << "the farm, not the loading screen";
    // The bot ends by the first field with the farm base's road running north out of view at the top
    // (the loading screen is under 0.15).
    EXPECT_GT(Share(image, IsGreen), 0.3);
    EXPECT_EQ(DifferingPixels(image, engine::ReadImage(Shot("alone"))), 0)
        << "the bot's last frame drawn alone differs from the fully drawn run's";
}

// The same for the last frame of a frame limit. A loading-screen frame: the farm's looping hint starts on
// the frame the interface is loaded in, which the load's real time decides, so farm frames of two runs
// can differ by its phase; the loading screen is the same on every run.
TEST_F(WindowedGame, TheLastFrameOfAFrameLimitIsTheSameDrawnAlone) {
    const testing_support::CommandResult run =
        DrawnAndAlone("--frames " + std::to_string(kLater) + " --fixed-dt 0.05 --size 270x480");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const engine::Image drawn = engine::ReadImage(Shot("drawn"));
    ASSERT_FALSE(drawn.Empty()) << run.output;
    EXPECT_GT(SkyRows(drawn), 0.3) << "the loading screen";
    EXPECT_EQ(DifferingPixels(drawn, engine::ReadImage(Shot("alone"))), 0)
        << "the last frame drawn alone differs from the one drawn after the others";
}

// Broken content in a window: the same one error, and the window shows it on a plain screen (dark, with
// light text) instead of closing at once or showing half a farm.
TEST_F(WindowedGame, BrokenContentShowsItsErrorOnAPlainScreenAndExitsOne) {
    const std::filesystem::path content = dir.Path() / "content";
    std::filesystem::copy(testing_support::ShippedContentDir(), content,
                          std::filesystem::copy_options::recursive);
    std::ofstream(content / "settings" / "CameraRigSettings.json", std::ios::trunc) << "{ broken";
    const std::string shot = (dir.Path() / "error.png").string();
    const testing_support::CommandResult run = testing_support::RunCommand(testing_support::OnXvfb(
        "1280x1024", "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " + std::string(FURROW_BINARY) +
                         " --frames 5 --content " + content.string() + " --data-dir " +
                         (dir.Path() / "data").string() + " --screenshot " + shot));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(run.output.rfind("content/settings/CameraRigSettings.json: not valid JSON", 0), 0u)
        << run.output;
    const engine::Image screen = engine::ReadImage(shot);
    ASSERT_FALSE(screen.Empty()) << run.output;
    const double dark = Share(screen, [](const uint8_t* p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; });
    const double light =
        Share(screen, [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; });
    EXPECT_GT(dark, 0.8) << "a plain screen";
    EXPECT_GT(light, 0.002) << "with the error written on it";
    EXPECT_EQ(Share(screen, IsGreen), 0.0) << "no farm behind it";
}
