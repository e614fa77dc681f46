// Conversions between what a reward grants and the currency it is paid into.
#pragma once

#include "game/frame/CurrencyType.h"
#include "game/frame/RewardType.h"

namespace furrow {

struct CurrencyHelper {
    // Money -> Money; any other value throws NotFoundError ("Not found RewardType - ...").
    static CurrencyType GetCurrencyType(RewardType type);
    // Money -> Money; any other value throws NotFoundError ("Not found CurrencyType - ...").
    static RewardType GetRewardType(CurrencyType type);
};

} // namespace furrow
