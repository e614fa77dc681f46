#include "game/frame/CalculateHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace furrow {

namespace {

constexpr const char* kSuffixes[] = {"", "K", "M", "B", "T"};
constexpr int kNamedSuffixes = 5;

// Hundredths are cut with a little slack: 1130 / 1000 * 100 is 112.99999999999999 in doubles, and a plain
// floor would show 1.12K for 1130. The slack (in hundredths) is far above the rounding noise of numbers
// below 100000 and far below one hundredth.
constexpr double kCutSlack = 1e-7;
constexpr std::int64_t kMaxHundredths = 99999;

std::string Suffix(int e) {
    if (e < kNamedSuffixes)
        return kSuffixes[e];
    const int k = e - kNamedSuffixes;
    return {static_cast<char>('a' + k / 26), static_cast<char>('a' + k % 26)};
}

} // namespace

std::string CalculateHelper::FormatNumber(double value) {
    if (!(value >= 1) || std::isinf(value))
        return "0";

    int e = static_cast<int>(std::log(value) / std::log(1000.0));
    // Guard the logarithm's own rounding at the group boundaries.
    while (e > 0 && value < std::pow(1000.0, e))
        --e;
    while (value >= std::pow(1000.0, e + 1))
        ++e;

    const double scaled = value / std::pow(1000.0, e) * 100.0;
    // The slack must not lift 999.99...K to 1000K: the value is below the next group, so is the cut.
    const std::int64_t hundredths =
        std::min(static_cast<std::int64_t>(std::floor(scaled + kCutSlack)), kMaxHundredths);
    const std::int64_t whole = hundredths / 100;
    const std::int64_t fraction = hundredths % 100;

    std::string text = std::to_string(whole);
    if (fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0)
            text += static_cast<char>('0' + fraction % 10);
    }
    return text + Suffix(e);
}

} // namespace furrow
