// Sums of stored 32-bit counts. A stored balance may be any 32-bit value, so a sum can leave the range;
// it stops at the limit rather than wrapping a rich player into debt (or overflowing into UB).
#pragma once

#include <cstdint>
#include <limits>

namespace furrow {

inline std::int32_t SaturatingAdd(std::int32_t value, std::int64_t delta) {
    const std::int64_t sum = static_cast<std::int64_t>(value) + delta;
    if (sum > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

} // namespace furrow
