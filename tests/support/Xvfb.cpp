/*
 * Checks for the display server and builds command lines for it.
 */
#include "tests/support/Xvfb.h"

#include <cstdlib>

namespace testing_support {
namespace {

// One word for /bin/sh, whatever it holds.
std::string XvfbShellQuoted(const std::string& text) {
    std::string quoted = "'";
    // A single quote closes the word, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

bool XvfbInstalled() {
    return std::system("command -v Xvfb >/dev/null 2>&1") == 0;
}

std::string OnXvfb(const std::string& size, const std::string& shellCommand) {
    return XvfbShellQuoted(FURROW_ON_XVFB) + " " + size + " sh -c " + XvfbShellQuoted(shellCommand);
}

} // namespace testing_support
