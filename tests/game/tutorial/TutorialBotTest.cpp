// The `tutorial` bot through the game binary, headless: a new profile played from the first touch to
// Finish, and a game killed (SIGKILL) at a random step and started again, which resumes at the stored
// step with what the earlier steps unlocked and is played to its end.
#include "game/frame/EnumExtensions.h"
#include "game/frame/EnumTraits.h"
#include "game/frame/TutorialStep.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using furrow::TutorialStep;

namespace {

// The seed is fixed, and the profile lives in `data`: a second run with the same directory goes on
// from what the first one stored, while a new directory gives a new profile.
std::string TutorialRun(const testing_support::TempDir& data) {
    return std::string(FURROW_BINARY) + " --headless --seed 7 --autoplay tutorial --data-dir " +
           data.Path().string();
}

std::string StepName(TutorialStep step) {
    return furrow::EnumTraits<TutorialStep>::ToName(step);
}

// Runs `command` until it prints a line containing `marker`, then kills it; the output up to there.
std::string RunUntilThenKill(const std::string& command, const std::string& marker) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        // Both output streams go into the one pipe, so the marker is found on either and the
        // returned text holds errors too.
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        // The shell's own `exec` replaces it with the game, so `child` is the game's process id.
        // Without it the SIGKILL could hit the shell alone and leave the game running.
        execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. `_exit` ends the forked copy without running the test
        // program's exit handlers or flushing its copied buffers.
        _exit(127);
    }
    // The parent gives up its write end. While it stayed open, fgets would never see the end of
    // the output of a game that exits without printing the marker.
    close(pipeEnds[1]);
    std::FILE* out = fdopen(pipeEnds[0], "r");
    std::string output;
    char line[1024];
    while (std::fgets(line, sizeof line, out)) {
        output += line;
        if (std::string(line).find(marker) != std::string::npos) {
            kill(child, SIGKILL);
            break;
        }
    }
    int status = 0;
    // Waits until the process is really gone, so the next game does not share the data directory
    // with a dying one, and no zombie is left behind.
    waitpid(child, &status, 0);
    std::fclose(out);
    return output;
}

// In the order the bot passes them. Start is absent because a run announces it in its opening
// line, not as a step reached. The kill test draws from this list by index, so Finish has to stay
// last.
const TutorialStep kPlayedSteps[] = {TutorialStep::BuyField,        TutorialStep::PlantingLand,
                                     TutorialStep::IrrigatingLand,  TutorialStep::CollectHarvest,
                                     TutorialStep::HandOverHarvest, TutorialStep::UpgradeMachine,
                                     TutorialStep::FinishInteract,  TutorialStep::Finish};

} // namespace

TEST(TutorialBot, PlaysANewProfileFromTheFirstTouchToFinish) {
    testing_support::TempDir data;
    const testing_support::CommandResult run = testing_support::RunCommand(TutorialRun(data));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> lines = {
        "autoplay: tutorial at step Start; merchant hidden, upgrade building hidden"};
    // Each entry ends at "at ", which leaves the rest of the line unchecked. The number is the
    // enum's value: UpgradeMachine is looked for with (7).
    for (TutorialStep step : kPlayedSteps)
        lines.push_back("autoplay: step " + StepName(step) + " (" + std::to_string(static_cast<int>(step)) +
                        ") at ");
    lines.push_back("autoplay: tutorial finished, stored step 100");
    EXPECT_TRUE(testing_support::PrintedInOrder(run.output, lines));

    // The same data directory again: the profile is already at Finish, so both buildings are there
    // from the opening line on.
    const testing_support::CommandResult again = testing_support::RunCommand(TutorialRun(data));
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("autoplay: tutorial at step Finish; merchant shown, upgrade building shown"),
              std::string::npos)
        << again.output;
}

TEST(TutorialBot, KilledAtARandomStepResumesThereWithTheEarlierUnlocksAndFinishes) {
    std::random_device seed;
    // Both bounds are inclusive: 0 to 6 is BuyField to FinishInteract. Finish, at 7, is left out,
    // so there is always a step left to resume and a following one for the upper bound below.
    const TutorialStep killAt = kPlayedSteps[std::uniform_int_distribution<size_t>(0, 6)(seed)];
    // The step differs from run to run, so a failure has to name the one that was drawn.
    SCOPED_TRACE("killed at " + StepName(killAt));
    testing_support::TempDir data;
    const std::string before =
        RunUntilThenKill(TutorialRun(data), "autoplay: step " + StepName(killAt) + " (");
    // A game that ended before the marker also returns its output, so this tells a real kill from
    // an early exit.
    ASSERT_NE(before.find("autoplay: step " + StepName(killAt)), std::string::npos) << before;

    const testing_support::CommandResult run = testing_support::RunCommand(TutorialRun(data));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The step is stored the moment it is reached: the resumed game is at it, or a step on when the kill
    // came a moment late.
    const size_t atLine = run.output.find("autoplay: tutorial at step ");
    ASSERT_NE(atLine, std::string::npos) << run.output;
    const std::string resumedLine = run.output.substr(atLine, run.output.find('\n', atLine) - atLine);
    // Stays Start when the line names none of the played steps, which the lower bound below then
    // rejects.
    TutorialStep resumed = TutorialStep::Start;
    for (TutorialStep step : kPlayedSteps)
        if (resumedLine.find("step " + StepName(step) + ";") != std::string::npos)
            resumed = step;
    EXPECT_GE(static_cast<int>(resumed), static_cast<int>(killAt)) << resumedLine;
    // Killed at HandOverHarvest (5), the game may resume at 5 or at UpgradeMachine (7). Next skips
    // the unused 6, which adding one to the value would not.
    EXPECT_LE(static_cast<int>(resumed), static_cast<int>(furrow::EnumExtensions::Next(killAt)))
        << resumedLine;
    // What is shown follows from the step actually resumed, not from `killAt`: CollectHarvest
    // shows neither building, HandOverHarvest the merchant only, UpgradeMachine both.
    const bool merchant = resumed >= TutorialStep::HandOverHarvest;
    const bool upgradeBuilding = resumed >= TutorialStep::UpgradeMachine;
    EXPECT_NE(resumedLine.find(std::string("merchant ") + (merchant ? "shown" : "hidden")), std::string::npos)
        << resumedLine;
    EXPECT_NE(resumedLine.find(std::string("upgrade building ") + (upgradeBuilding ? "shown" : "hidden")),
              std::string::npos)
        << resumedLine;
    EXPECT_EQ(run.output.find("autoplay: step " + StepName(killAt) + " ("), std::string::npos)
        << "a step reached before the kill is not played again\n"
        << run.output;
    EXPECT_NE(run.output.find("autoplay: tutorial finished, stored step 100"), std::string::npos)
        << run.output;
}
