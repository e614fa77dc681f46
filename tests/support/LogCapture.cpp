/*
 * Replaces the global log sink with one that stores each line, and puts the former sink back on
 * destruction, so nested captures must end in reverse order.
 */
#include "tests/support/LogCapture.h"

namespace testing_support {

LogCapture::LogCapture() {
    _previous = engine::SetLogSink([this](engine::LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    engine::SetLogSink(std::move(_previous));
}

int LogCapture::Count(engine::LogLevel level, const std::string& fragment) const {
    int n = 0;
    // An empty fragment is found in any text, so it counts the whole level.
    for (const Line& line : _lines)
        if (line.level == level && line.text.find(fragment) != std::string::npos)
            ++n;
    return n;
}

bool LogCapture::Contains(const std::string& fragment) const {
    for (const Line& line : _lines)
        if (line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

} // namespace testing_support
