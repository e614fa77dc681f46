// A gain: a fixed amount, or a new random amount from a range on every read.
#pragma once

#include "game/frame/Range.h"
#include "game/frame/RewardType.h"
#include "game/support/RandomValueGenerator.h"

#include <cstdint>

namespace furrow {

class RewardItem {
public:
    RewardItem() = default;
    RewardItem(RewardType rewardType, std::int32_t count) : RewardItem(rewardType, false, count, {}) {}
    RewardItem(RewardType rewardType, Range<std::int32_t> countRange)
        : RewardItem(rewardType, true, 0, countRange) {}
    RewardItem(RewardType rewardType, bool isInRange, std::int32_t count, Range<std::int32_t> countRange)
        : _rewardType(rewardType), _isInRange(isInRange), _count(count), _countRange(countRange) {}

    RewardType GetRewardType() const { return _rewardType; }
    bool IsInRange() const { return _isInRange; }
    // The fixed amount, or a new draw from the range (both bounds included) on every call.
    std::int32_t Count(RandomValueGenerator& random) const {
        return _isInRange ? _countRange.RandomValue(random) : _count;
    }
    const Range<std::int32_t>& CountRange() const { return _countRange; }

    bool operator==(const RewardItem&) const = default;

private:
    RewardType _rewardType = RewardType::Money;
    bool _isInRange = false;
    std::int32_t _count = 0;
    Range<std::int32_t> _countRange;
};

} // namespace furrow
