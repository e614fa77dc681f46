// Short display of counts and prices: 1.5K, 12.34M, 1aa.
#pragma once

#include <string>

namespace furrow {

struct CalculateHelper {
    // Below 1 (and NaN or infinity) gives "0". Otherwise the value in thousands-groups with a suffix
    // ("", K, M, B, T, then aa, ab, ... az, ba, ...), cut down to at most two decimals, trailing zeros
    // dropped. The decimal separator is always a point, whatever the device's locale.
    static std::string FormatNumber(double value);
};

} // namespace furrow
