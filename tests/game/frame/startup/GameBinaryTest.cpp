// The game binary from the outside: the content check a developer runs before committing content, a
// headless run, and a stop by signal that still saves.
#include "engine/store/DataDirLock.h"
#include "tests/game/frame/startup/FurrowBinary.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <poll.h>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs the built game as a child process and judges it by its exit code, what it prints and the
// files it leaves in the data folder. Most tests go through Furrow, which returns once the command
// has ended. The signal test spawns the process itself, since it needs the pid and has to read the
// output while the game is still running. Each data folder is a fresh temporary one, so no test
// sees another's profile.
extern char** environ;

using startup_test::Furrow;

TEST(CheckContent, ShippedContentPassesAndBrokenContentPrintsItsOneErrorAndExitsOne) {
    testing_support::CommandResult shipped = Furrow("--check-content");
    EXPECT_EQ(shipped.exitCode, 0) << shipped.output;
    // One whole line and nothing else: scripts read it, and a missing newline runs into the prompt.
    EXPECT_TRUE(std::regex_match(shipped.output,
                                 std::regex("content ok: [1-9][0-9]* settings, [1-9][0-9]* templates, "
                                            "[1-9][0-9]* scenes\n")))
        << '"' << shipped.output << '"';

    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "scenes");
    // The scene is well-formed JSON with one wrong value, a number where the field takes a path;
    // it sits three objects deep so that the error has a full path to report.
    std::ofstream(dir.Path() / "scenes/Level_Tutorial.json")
        << R"({"objects": [{"name": "Farm", "children": [{"name": "Plot3", "children": [
              {"name": "Field", "components": {"StartupManager": {"_loadingProgress": 3}}}]}]}]})";
    testing_support::CommandResult broken = Furrow("--check-content --content " + dir.Path().string());
    EXPECT_EQ(broken.exitCode, 1);
    // The message goes from the outside in: scene file, object path joined from the nested names,
    // component and field, then the value found. It starts with content/ although the folder
    // passed is a temporary one, so the whole text can be compared exactly.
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
    // 120 frames of 0.05 s make 6 seconds of game time, after which the run ends by itself.
    testing_support::CommandResult run =
        Furrow("--headless --frames 120 --fixed-dt 0.05 --data-dir " + data.Path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "profile.sqlite3"));
}

// Starts the game with both output streams on one pipe, reads until the main window is logged,
// sends SIGTERM, drains the pipe and collects the exit status. The checks on the run come after
// that, so a failing one leaves neither a child process nor an open pipe behind.
TEST(GameBinary, SigtermDuringPlaySavesAndExitsZero) {
    testing_support::TempDir data;
    const std::string dataDir = data.Path().string();
    std::vector<std::string> arguments = {FURROW_BINARY, "--headless", "--log-level",
                                          "info",        "--data-dir", dataDir};
    // These pointers lead into the strings of arguments, which must stay unchanged until the
    // spawn; the null added at the end marks the end of the list.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno, so 0 means success. The child
    // gets this process's environment.
    const int spawned = posix_spawn(&pid, FURROW_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The read end reports the end of output only when every write end is closed; with this copy
    // left open, the draining loop below would wait forever.
    close(pipeEnds[1]);
    ASSERT_EQ(spawned, 0);

    // Play has begun once the level's first window is shown: the game is in its frame loop, running on
    // with no frame limit, and stopping by signal is in its hands. (20 s bounds a game that hangs.)
    std::string output;
    char buffer[4096];
    bool playing = false;
    pollfd reader{pipeEnds[0], POLLIN, 0};
    while (!playing && poll(&reader, 1, 20000) > 0) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        output.append(buffer, static_cast<size_t>(got));
        // Searches all the output so far, not just the latest piece, because a read can end in the
        // middle of the line.
        playing = output.find("window shown: MainWindow") != std::string::npos;
    }
    int status = 0;
    // With WNOHANG, 0 means the child is still running. If it has already ended, this call
    // collects it, and the pid must not be signalled or waited for again.
    const bool running = waitpid(pid, &status, WNOHANG) == 0;
    // A game that never showed its window may be hung and deaf to SIGTERM; SIGKILL makes sure the
    // pipe closes and the drain ends.
    if (running)
        kill(pid, playing ? SIGTERM : SIGKILL);
    // Drained to the end, so the game never blocks writing its last lines.
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    if (running) {
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
    }
    ASSERT_TRUE(running) << "the game stopped by itself\n" << output;
    ASSERT_TRUE(playing) << "no window shown within 20 s\n" << output;
    // The default action of SIGTERM would also end the process, but then WIFEXITED is false. The
    // exit code on the next check has a meaning only for a normal exit.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal instead of shutting down\n" << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "profile.sqlite3"));
}

namespace {

// Lines of `output` that start with `prefix`, in order.
std::vector<std::string> LinesStartingWith(const std::string& output, const std::string& prefix) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        // A last line without a newline still counts.
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        // A search from the end limited to position 0 can match only at the start of the line.
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
        // For "a\nb" start goes 0, 2, 4 and the loop stops, as 4 is past the size of 3.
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
    // Only scene and window lines are kept, in order, so other info lines do not matter, while a
    // repeated or swapped load makes the lists differ.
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

    // Same folder as the run before, so this one starts with the profile that run left.
    testing_support::CommandResult errorsOnly = Furrow(common + " --log-level error");
    ASSERT_EQ(errorsOnly.exitCode, 0) << errorsOnly.output;
    EXPECT_TRUE(LinesStartingWith(errorsOnly.output, "[info] ").empty()) << errorsOnly.output;
    EXPECT_TRUE(LinesStartingWith(errorsOnly.output, "[warning] ").empty()) << errorsOnly.output;
}

TEST(GameBinary, AnUnknownLogLevelPrintsTheUsageAndExitsTwo) {
    testing_support::CommandResult run = Furrow("--headless --frames 1 --log-level loud");
    EXPECT_EQ(run.exitCode, 2);
    // Position 0 means the output begins with this line; the usage text follows it, so the whole
    // output is not compared.
    EXPECT_EQ(run.output.rfind("furrow: --log-level expects info, warn or error, got \"loud\"\n", 0), 0u)
        << run.output;
    EXPECT_NE(run.output.find("usage: furrow"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--log-level LEVEL"), std::string::npos) << run.output;
}

TEST(GameBinary, ASecondGameOnTheSameDataDirExitsTwoAndTouchesNothing) {
    testing_support::TempDir data;
    const std::string dir = data.Path().string();
    {
        // This process stands for the first game: it holds the folder as the game does.
        engine::DataDirLock first(data.Path());
        ASSERT_TRUE(first.Held()) << first.Error();
        testing_support::CommandResult second = Furrow("--headless --frames 5 --data-dir " + dir);
        // The exact output below shows that the usage text is not printed here, although the exit
        // code is the same as for a bad option.
        EXPECT_EQ(second.exitCode, 2);
        EXPECT_EQ(second.output, "furrow: another Furrow is using " + dir + "\n");
        // The second game must give up before it creates a profile; the lock holder above creates
        // none, so a file here could only come from the second game.
        EXPECT_FALSE(std::filesystem::exists(data.Path() / "profile.sqlite3"));
    }
    // Once the first one is gone the folder is free again.
    testing_support::CommandResult after = Furrow("--headless --frames 5 --fixed-dt 0.05 --data-dir " + dir);
    EXPECT_EQ(after.exitCode, 0) << after.output;
}

TEST(GameBinary, AnEmptyDataDirIsAUsageError) {
    // The quotes reach the game as one empty argument, which differs from leaving the value out.
    testing_support::CommandResult run = Furrow("--headless --frames 1 --data-dir ''");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output.rfind("furrow: --data-dir expects a folder, got \"\"\n", 0), 0u) << run.output;
}
