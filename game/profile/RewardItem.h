// A gain: a fixed amount, or a new random amount from a range on every read.
#pragma once

#include "engine/content/ContentFields.h"
#include "game/frame/AuthoredValues.h"
#include "game/frame/Range.h"
#include "game/frame/RangeContent.h"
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

    // Authored where a screen grants a fixed reward (the upgrade popup's advertisement).
    static void Describe(engine::ContentFields<RewardItem>& fields) {
        fields.Field("_rewardType", &RewardItem::_rewardType).Required();
        fields.Field("_isInRange", &RewardItem::_isInRange);
        fields.Field("_count", &RewardItem::_count);
        fields.Field("_countRange", &RewardItem::_countRange);
    }

private:
    RewardType _rewardType = RewardType::Money;
    bool _isInRange = false;
    std::int32_t _count = 0;
    Range<std::int32_t> _countRange;
};

} // namespace furrow
