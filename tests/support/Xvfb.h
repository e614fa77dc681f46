// Windowed tests run their commands on a virtual display of their own (tests/support/on-xvfb), which
// Xvfb picks free itself: two tests, or two suites, side by side never race for one.
#pragma once

#include <string>

namespace testing_support {

// Whether the virtual display server is installed; windowed tests skip without it.
bool XvfbInstalled();

// A command line that runs `shellCommand` under /bin/sh on a fresh display with one `size` ("540x960")
// screen, and stops the display after it. Its exit status is the command's (70: no display started).
std::string OnXvfb(const std::string& size, const std::string& shellCommand);

} // namespace testing_support
