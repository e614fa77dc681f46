/*
 * Runs a command through a pipe, collects its output until it closes, and searches such output for
 * lines in order.
 */
#include "tests/support/RunCommand.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace testing_support {

CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 512> buffer;
    // Lines longer than the buffer arrive in pieces and are joined again here.
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        result.output += buffer.data();
    // Waits for the command to end; a death by signal gives -1.
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

testing::AssertionResult PrintedInOrder(const std::string& output, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        at = output.find(line, at);
        if (at == std::string::npos)
            return testing::AssertionFailure() << "missing, or out of order: " << line << "\n" << output;
    }
    return testing::AssertionSuccess();
}

} // namespace testing_support
