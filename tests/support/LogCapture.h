// Test helper: captures every log line while alive, so tests can assert on expected errors
// and keep them out of the test output.
#pragma once

#include "engine/base/Log.h"

#include <string>
#include <vector>

namespace testing_support {

class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return _lines; }
    // Number of lines at `level` whose text contains `fragment`.
    int Count(engine::LogLevel level, const std::string& fragment = "") const;
    bool Contains(const std::string& fragment) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    engine::LogSink _previous;
};

} // namespace testing_support
