// The field-cycle bot through the game binary, headless: it plays the first field through its three
// stages with pointer events only, and its report is the player's view of that cycle.
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output; // stdout and stderr
};

RunResult Furrow(const std::string& arguments) {
    const std::string command = std::string(FURROW_BINARY) + " " + arguments + " 2>&1";
    RunResult run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 512> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        run.output += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

TEST(Autoplay, FieldCycleDrivesTheFirstFieldThroughEveryStageAndStoresTheCrop) {
    testing_support::TempDir data;
    const RunResult run =
        Furrow("--headless --seed 7 --autoplay field-cycle --data-dir " + data.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    size_t at = 0;
    for (const char* line : {"autoplay: field-cycle on the Wheat field, 20 tiles, in Planting",
                             "autoplay: stage Irrigating after", "autoplay: stage Harvesting after",
                             "autoplay: stage Planting after", "autoplay: crop 60 Wheat in the store"}) {
        at = run.output.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing, or out of order: " << line << "\n" << run.output;
    }

    // The field was saved back in Planting: a second cycle on the same save starts there again.
    const RunResult again =
        Furrow("--headless --seed 7 --autoplay field-cycle --data-dir " + data.Path().string());
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("20 tiles, in Planting"), std::string::npos) << again.output;
}

TEST(Autoplay, AnUnknownScriptIsAUsageError) {
    testing_support::TempDir data;
    const RunResult run = Furrow("--headless --autoplay dance --data-dir " + data.Path().string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("unknown autoplay script \"dance\" (known: field-cycle)"), std::string::npos)
        << run.output;
}
