// The furrow command line: what each flag sets, and the one-line errors that send a player to the usage.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using furrow::app::Options;

namespace {

// What one call to the parser gave back. The tests read `error` when `ok` is false, and print it
// when a parse that should succeed does not.
struct Parsed {
    bool ok;
    Options options;
    std::string error;
};

// Takes the arguments by value because `argv` needs writable characters. The program name goes in
// first, as `argv[0]`, and before any pointer is taken, since inserting into the vector could move
// the strings.
Parsed Parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "furrow");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    Parsed parsed{false, {}, ""};
    parsed.ok = furrow::app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed.options,
                                              parsed.error);
    return parsed;
}

} // namespace

TEST(CommandLine, LogLevelDefaultsToWarnings) {
    Parsed parsed = Parse({"--headless"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.options.logLevel, engine::LogLevel::Warning);
}

TEST(CommandLine, LogLevelTakesEachOfItsThreeNames) {
    const struct {
        const char* name;
        engine::LogLevel level;
    } cases[] = {
        {"info", engine::LogLevel::Info},
        {"warn", engine::LogLevel::Warning},
        {"error", engine::LogLevel::Error},
    };
    for (const auto& c : cases) {
        // The trailing `--frames 3` shows that the flag consumes exactly one value.
        Parsed parsed = Parse({"--log-level", c.name, "--frames", "3"});
        ASSERT_TRUE(parsed.ok) << c.name << ": " << parsed.error;
        EXPECT_EQ(parsed.options.logLevel, c.level) << c.name;
        EXPECT_EQ(parsed.options.frames, 3) << "the flag after it is still read";
    }
    // The last one given wins, like every other flag.
    Parsed twice = Parse({"--log-level", "error", "--log-level", "info"});
    ASSERT_TRUE(twice.ok);
    EXPECT_EQ(twice.options.logLevel, engine::LogLevel::Info);
}

// The bad values cover a wrong case, a longer spelling, a number, a trailing space and an empty
// string. An empty value still counts as given, so it gets the "expects" error.
TEST(CommandLine, LogLevelRefusesAnythingElseNamingWhatItGot) {
    for (const char* bad : {"debug", "INFO", "warning", "", "2", "info "}) {
        Parsed parsed = Parse({"--log-level", bad});
        EXPECT_FALSE(parsed.ok) << '"' << bad << '"';
        EXPECT_EQ(parsed.error, "--log-level expects info, warn or error, got \"" + std::string(bad) + "\"");
    }
    // As the last argument the flag has nothing after it, which is a different error from a value
    // that is wrong.
    Parsed missing = Parse({"--headless", "--log-level"});
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "--log-level needs a value");
}

TEST(CommandLine, UsageListsTheLogLevelWithItsNamesAndDefault) {
    const std::string usage = furrow::app::Usage();
    const size_t line = usage.find("--log-level LEVEL");
    ASSERT_NE(line, std::string::npos) << usage;
    // Cuts out just the flag's own line, so the same words elsewhere in the usage can't satisfy
    // the checks. If no line break follows, the length is huge and `substr` stops at the end of
    // the text.
    const std::string text = usage.substr(line, usage.find('\n', line) - line);
    EXPECT_NE(text.find("info, warn or error"), std::string::npos) << text;
    EXPECT_NE(text.find("default warn"), std::string::npos) << text;
}

TEST(CommandLine, DrawLastOnlyIsOffUnlessGivenAndListedInTheUsage) {
    EXPECT_FALSE(Parse({"--screenshot", "a.png"}).options.drawLastOnly);
    // The flag takes no value: were `--screenshot` swallowed as one, the file name check below
    // would fail.
    Parsed parsed = Parse({"--draw-last-only", "--screenshot", "a.png"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_TRUE(parsed.options.drawLastOnly);
    EXPECT_EQ(parsed.options.screenshot, "a.png");
    EXPECT_NE(furrow::app::Usage().find("--draw-last-only"), std::string::npos);
}
