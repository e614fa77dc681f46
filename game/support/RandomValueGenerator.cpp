#include "game/support/RandomValueGenerator.h"

#include <algorithm>

namespace furrow {

std::int32_t RandomValueGenerator::GenerateInt(std::int32_t min, std::int32_t max) {
    const std::int64_t low = std::min(min, max);
    const std::int64_t high = std::max(min, max);
    const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1; // 1 .. 2^32
    constexpr std::uint64_t kOutputs = std::uint64_t(1) << 32;
    if (span == kOutputs)
        return static_cast<std::int32_t>(low + static_cast<std::int64_t>(_engine()));
    // Reject the top partial block so every value is equally likely.
    const std::uint64_t limit = kOutputs - kOutputs % span;
    std::uint64_t draw;
    do {
        draw = _engine();
    } while (draw >= limit);
    return static_cast<std::int32_t>(low + static_cast<std::int64_t>(draw % span));
}

float RandomValueGenerator::GenerateFloat(float min, float max) {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes both ends reachable.
    const float unit = static_cast<float>(_engine() >> 8) / 16777215.0f;
    const float value = min + (max - min) * unit;
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

} // namespace furrow
