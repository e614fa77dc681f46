// Test helper: runs a shell command to its end and keeps what it printed, for tests of the game binary.
#pragma once

#include <string>

namespace testing_support {

struct CommandResult {
    int exitCode = -1;  // -1 when the command could not start or did not exit normally
    std::string output; // stdout and stderr, interleaved as printed
};

// `command` runs under /bin/sh with its stderr joined to stdout.
CommandResult RunCommand(const std::string& command);

} // namespace testing_support
