// The unit a price is expressed in.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

enum class CurrencyType : std::int32_t {
    Money = 0,    // coins; the only currency with a balance in the wallet
    Gem = 1,      // the wallet keeps no balance for it
    Ads = 10,     // paid by watching a rewarded advertisement
    Free = 100,   // costs nothing
    Locked = 200, // not purchasable
};

template <>
struct EnumTable<CurrencyType> {
    static constexpr std::string_view TypeName = "CurrencyType";
    static constexpr std::array Entries{
        EnumEntry<CurrencyType>{CurrencyType::Money, "Money"},
        EnumEntry<CurrencyType>{CurrencyType::Gem, "Gem"},
        EnumEntry<CurrencyType>{CurrencyType::Ads, "Ads"},
        EnumEntry<CurrencyType>{CurrencyType::Free, "Free"},
        EnumEntry<CurrencyType>{CurrencyType::Locked, "Locked"},
    };
};

} // namespace furrow
