// An authored price: a currency and, for currencies with an amount, how much.
#pragma once

#include "game/frame/CurrencyType.h"

namespace furrow {

class PriceData {
public:
    PriceData() = default;
    explicit PriceData(CurrencyType type) : _currencyType(type) {}
    PriceData(CurrencyType type, float count) : _currencyType(type), _count(count) {}

    CurrencyType Type() const { return _currencyType; }
    float Count() const { return _count; }
    // Count cut toward zero, as every payer uses it. Out-of-range or NaN authored values are pinned to
    // the 32-bit range (NaN to 0) instead of being undefined.
    int IntegerCount() const;

    bool operator==(const PriceData&) const = default;

private:
    CurrencyType _currencyType = CurrencyType::Money;
    float _count = 0;
};

} // namespace furrow
