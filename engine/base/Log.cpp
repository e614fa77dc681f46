/*
 * Filters messages by level and passes the rest to one replaceable sink, which starts as stderr.
 */
#include "engine/base/Log.h"

#include <cstdio>

namespace engine {
namespace {

LogLevel g_minLevel = LogLevel::Info;

void WriteStderr(LogLevel level, std::string_view message) {
    static const char* const kPrefix[] = {"info", "warning", "error"};
    std::fprintf(stderr, "[%s] %.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(message.size()),
                 message.data());
}

// A function-local static is built on first use, so logging works even during another file's
// static initialisation.
LogSink& Sink() {
    static LogSink sink = WriteStderr;
    return sink;
}

} // namespace

void Log(LogLevel level, std::string_view message) {
    if (level < g_minLevel)
        return;
    Sink()(level, message);
}

LogSink SetLogSink(LogSink sink) {
    LogSink previous = std::move(Sink());
    // An empty std::function throws when called, so none is stored.
    Sink() = sink ? std::move(sink) : LogSink(WriteStderr);
    return previous;
}

void SetMinLogLevel(LogLevel level) {
    g_minLevel = level;
}

} // namespace engine
