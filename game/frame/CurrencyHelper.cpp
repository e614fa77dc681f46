/*
 * Converts between reward types and currencies, with Money the sole pair; a new pair needs a
 * branch in both methods, otherwise it throws.
 */
#include "game/frame/CurrencyHelper.h"

#include "game/frame/NotFoundError.h"

namespace furrow {

CurrencyType CurrencyHelper::GetCurrencyType(RewardType type) {
    if (type == RewardType::Money)
        return CurrencyType::Money;
    throw NotFoundError::For(type);
}

RewardType CurrencyHelper::GetRewardType(CurrencyType type) {
    if (type == CurrencyType::Money)
        return RewardType::Money;
    throw NotFoundError::For(type);
}

} // namespace furrow
