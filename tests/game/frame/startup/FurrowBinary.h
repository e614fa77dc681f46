// The game binary the startup tests run from the outside (its path comes from the build).
#pragma once

#include "tests/support/RunCommand.h"

#include <string>

namespace startup_test {

inline testing_support::CommandResult Furrow(const std::string& arguments) {
    return testing_support::RunCommand(std::string(FURROW_BINARY) + " " + arguments);
}

} // namespace startup_test
