// Test helper: runs a shell command to its end and keeps what it printed, for tests of the game binary.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

struct CommandResult {
    int exitCode = -1;  // -1 when the command could not start or did not exit normally
    std::string output; // stdout and stderr, interleaved as printed
};

// `command` runs under /bin/sh with its stderr joined to stdout.
CommandResult RunCommand(const std::string& command);

// Whether every one of `lines` appears in `output`, each after the one before; a failure names the first
// line missing (or out of order) and shows the whole output.
testing::AssertionResult PrintedInOrder(const std::string& output, const std::vector<std::string>& lines);

} // namespace testing_support
