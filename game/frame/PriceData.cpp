/*
 * Converts an authored float count to int, settling NaN and out-of-range values before the cast.
 */
#include "game/frame/PriceData.h"

#include <cmath>
#include <limits>

namespace furrow {

int PriceData::IntegerCount() const {
    if (std::isnan(_count))
        return 0;
    const double truncated = std::trunc(static_cast<double>(_count));
    // Casting a double beyond int is undefined, hence the limits come first: 2.9 gives 2, 3e9
    // gives 2147483647.
    if (truncated >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (truncated <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(truncated);
}

} // namespace furrow
