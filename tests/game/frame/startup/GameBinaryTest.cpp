// The game binary from the outside: the content check a developer runs before committing content, a
// headless run, and a stop by signal that still saves.
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

testing_support::CommandResult Furrow(const std::string& arguments) {
    return testing_support::RunCommand(std::string(FURROW_BINARY) + " " + arguments);
}

} // namespace

TEST(CheckContent, ShippedContentPassesAndBrokenContentPrintsItsOneErrorAndExitsOne) {
    testing_support::CommandResult shipped = Furrow("--check-content");
    EXPECT_EQ(shipped.exitCode, 0) << shipped.output;
    EXPECT_NE(shipped.output.find("content ok"), std::string::npos) << shipped.output;

    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "scenes");
    std::ofstream(dir.Path() / "scenes/Level_Tutorial.json")
        << R"({"objects": [{"name": "Farm", "children": [{"name": "Plot3", "children": [
              {"name": "Field", "components": {"StartupManager": {"_loadingProgress": 3}}}]}]}]})";
    testing_support::CommandResult broken = Furrow("--check-content --content " + dir.Path().string());
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_EQ(broken.output,
              "content/scenes/Level_Tutorial.json: /Farm/Plot3/Field: StartupManager._loadingProgress: "
              "expected a path to an object, got 3\n");

    testing_support::CommandResult missing =
        Furrow("--check-content --content " + (dir.Path() / "nowhere").string());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("not a content folder"), std::string::npos) << missing.output;
}

TEST(GameBinary, AHeadlessRunBootsTheGameAndLeavesTheProfileSaved) {
    testing_support::TempDir data;
    testing_support::CommandResult run =
        Furrow("--headless --frames 120 --fixed-dt 0.05 --data-dir " + data.Path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "profile.sqlite3"));
}

TEST(GameBinary, SigtermDuringPlaySavesAndExitsZero) {
    testing_support::TempDir data;
    const std::string dataDir = data.Path().string();
    std::vector<std::string> arguments = {FURROW_BINARY, "--headless", "--data-dir", dataDir};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, FURROW_BINARY, nullptr, nullptr, argv.data(), environ), 0);
    // Running on, with no frame limit, until told to stop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(data.Path() / "profile.sqlite3") &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the game stopped by itself";
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal instead of shutting down";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

namespace {

// Lines of `output` that start with `prefix`, in order.
std::vector<std::string> LinesStartingWith(const std::string& output, const std::string& prefix) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

TEST(GameBinary, LogLevelInfoTellsEachSceneLoadAndTheShownWindowOnce) {
    testing_support::TempDir data;
    testing_support::CommandResult run =
        Furrow("--headless --frames 120 --fixed-dt 0.05 --log-level info --data-dir " + data.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> expected = {"[info] scene loaded: Startup", "[info] scene loaded: UICommon",
                                         "[info] scene loaded: Level_Tutorial",
                                         "[info] window shown: MainWindow"};
    std::vector<std::string> told;
    for (const std::string& line : LinesStartingWith(run.output, "[info] "))
        if (line.find("scene loaded: ") != std::string::npos ||
            line.find("window shown: ") != std::string::npos)
            told.push_back(line);
    EXPECT_EQ(told, expected) << run.output;
}

TEST(GameBinary, TheDefaultAndErrorLevelsKeepTheQuieterLinesOut) {
    testing_support::TempDir data;
    const std::string common = "--headless --frames 60 --fixed-dt 0.05 --data-dir " + data.Path().string();
    testing_support::CommandResult quiet = Furrow(common);
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
    EXPECT_TRUE(LinesStartingWith(quiet.output, "[info] ").empty()) << quiet.output;

    testing_support::CommandResult errorsOnly = Furrow(common + " --log-level error");
    ASSERT_EQ(errorsOnly.exitCode, 0) << errorsOnly.output;
    EXPECT_TRUE(LinesStartingWith(errorsOnly.output, "[info] ").empty()) << errorsOnly.output;
    EXPECT_TRUE(LinesStartingWith(errorsOnly.output, "[warning] ").empty()) << errorsOnly.output;
}

TEST(GameBinary, AnUnknownLogLevelPrintsTheUsageAndExitsTwo) {
    testing_support::CommandResult run = Furrow("--headless --frames 1 --log-level loud");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output.rfind("furrow: --log-level expects info, warn or error, got \"loud\"\n", 0), 0u)
        << run.output;
    EXPECT_NE(run.output.find("usage: furrow"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--log-level LEVEL"), std::string::npos) << run.output;
}
