/*
 * Turns argv into an Options value in one left-to-right pass. Number and size texts go through
 * small helpers that accept a text only when the whole of it converts, and the ranges are checked
 * before a value is put to use. The first bad argument ends the pass with a message in `error`, so
 * a caller that gets false should drop the options, which may be half filled. The help text is
 * written by hand: a new flag needs both a branch in the parser and a line in the usage.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace furrow::app {
namespace {

// Comparing the stop position with the end refuses trailing text: "12x" stops at the x. Empty
// text, a leading space or a plus sign fail in from_chars itself, and a number too large for long
// comes back as an error code, not a wrapped value.
bool ParseLong(const char* text, long& out) {
    const char* end = text + std::strlen(text);
    auto result = std::from_chars(text, end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// `end != text` refuses empty text, where strtof converts nothing and still stops at the
// terminator. strtof also reads "inf" and "nan", so the caller has to check the range.
bool ParseFloat(const char* text, float& out) {
    char* end = nullptr;
    out = std::strtof(text, &end);
    return end && *end == '\0' && end != text;
}

// Splits at the first x: "800x600" gives "800" and "600", while "800x600x2" leaves "600x2" for the
// height, which ParseLong refuses. `w` and `h` are written after both numbers pass, so a failure
// leaves them as they were.
bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    long lw = 0, lh = 0;
    if (!ParseLong(text.substr(0, x).c_str(), lw) || !ParseLong(text.substr(x + 1).c_str(), lh))
        return false;
    // Checked while still long, so the casts below cannot lose anything.
    if (lw < 64 || lh < 64 || lw > 8192 || lh > 8192)
        return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

// The match is exact and case-sensitive, and `out` keeps its value when nothing matches.
bool ParseLogLevel(const std::string& text, engine::LogLevel& out) {
    if (text == "info")
        out = engine::LogLevel::Info;
    else if (text == "warn")
        out = engine::LogLevel::Warning;
    else if (text == "error")
        out = engine::LogLevel::Error;
    else
        return false;
    return true;
}

} // namespace

// The defaults quoted here (540x960, warn) repeat the initial values in Options; change them
// together.
std::string Usage() {
    return "usage: furrow [options]\n"
           "  --help               show this text\n"
           "  --headless           run the game without a window\n"
           "  --frames N           stop after N frames\n"
           "  --fixed-dt S         every frame lasts exactly S seconds (deterministic runs)\n"
           "  --seed N             seed of the game's random source\n"
           "  --data-dir DIR       where the save file lives (default $XDG_DATA_HOME/furrow)\n"
           "  --content DIR        authored content folder (default: next to the binary)\n"
           "  --size WxH           window size in pixels (default 540x960)\n"
           "  --screenshot FILE    write the last frame as a PNG (windowed)\n"
           "  --draw-last-only     draw and show only the last frame (the screenshot's): every frame still\n"
           "                       runs the game and lays out its interface, unseen and unpaced\n"
           "  --autoplay SCRIPT    let the bot play a script: field-cycle, sell, convert, buy-plot, staff,\n"
           "                       debug-menu, tutorial, orders, upgrade,\n"
           "                       next-day\n"
           "  --demo               show the engine demonstration scene\n"
           "  --check-content      load all content, report the first error, exit\n"
           "  --log-level LEVEL    info, warn or error: the least serious lines shown (default warn)\n";
}

bool ParseCommandLine(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves `i` onto the value, so the loop's own step then goes past it. The next argument is
        // taken whatever it looks like: "--autoplay --headless" names a script "--headless" and
        // does not switch the window off.
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--demo") {
            o.demo = true;
        } else if (arg == "--check-content") {
            o.checkContent = true;
        } else if (arg == "--frames") {
            if (!value(v))
                return false;
            // Zero is accepted. Negative counts are refused, so the -1 that means "no limit" comes
            // from leaving the flag out.
            if (!ParseLong(v, o.frames) || o.frames < 0) {
                error = "--frames expects a whole number >= 0, got \"" + std::string(v) + "\"";
                return false;
            }
        } else if (arg == "--fixed-dt") {
            if (!value(v))
                return false;
            float dt = 0;
            // Written as a negated range so that NaN is refused too: every comparison with NaN is
            // false, and the plain test `dt <= 0 || dt > 1` would let it through.
            if (!ParseFloat(v, dt) || !(dt > 0.0f && dt <= 1.0f)) {
                error = "--fixed-dt expects seconds in (0, 1], got \"" + std::string(v) + "\"";
                return false;
            }
            o.fixedDt = dt;
        } else if (arg == "--seed") {
            if (!value(v))
                return false;
            long seed = 0;
            // The upper bound keeps the cast to a 32-bit unsigned from wrapping: 4294967295
            // passes, 4294967296 does not. Where long itself has 32 bits, ParseLong already
            // refuses anything above 2147483647.
            if (!ParseLong(v, seed) || seed < 0 || seed > 0xffffffffL) {
                error = "--seed expects a whole number >= 0, got \"" + std::string(v) + "\"";
                return false;
            }
            o.seed = static_cast<unsigned>(seed);
        } else if (arg == "--data-dir") {
            if (!value(v))
                return false;
            // An empty folder would quietly mean the default one: the player's real profile.
            if (*v == '\0') {
                error = "--data-dir expects a folder, got \"\"";
                return false;
            }
            o.dataDir = v;
        } else if (arg == "--content") {
            if (!value(v))
                return false;
            // An empty value is stored as it is, and FindContent treats it like a missing option.
            o.contentDir = v;
        } else if (arg == "--screenshot") {
            if (!value(v))
                return false;
            o.screenshot = v;
        } else if (arg == "--draw-last-only") {
            o.drawLastOnly = true;
        } else if (arg == "--autoplay") {
            if (!value(v))
                return false;
            o.autoplay = v;
        } else if (arg == "--log-level") {
            if (!value(v))
                return false;
            if (!ParseLogLevel(v, o.logLevel)) {
                error = "--log-level expects info, warn or error, got \"" + std::string(v) + "\"";
                return false;
            }
        } else if (arg == "--size") {
            if (!value(v))
                return false;
            if (!ParseSize(v, o.width, o.height)) {
                error = "--size expects WxH between 64 and 8192, got \"" + std::string(v) + "\"";
                return false;
            }
        } else {
            // Arguments without dashes end here as well, since the program takes no positional
            // ones.
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    return true;
}

} // namespace furrow::app
