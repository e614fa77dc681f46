// Sounds known to the audio manager: one per game event that makes a sound.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

enum class SoundType : std::int32_t {
    Click = 0,            // a button press
    Planting = 1,         // a tile sown
    Irrigating = 2,       // a tile watered
    Harvesting = 3,       // a tile's crop cut
    HarvestCollected = 4, // a fruit landing in its counter
    Coin = 5,             // one portion of a payment
    Purchase = 6,         // something bought (land, a building)
    Upgrade = 7,          // an upgrade bought
};

template <>
struct EnumTable<SoundType> {
    static constexpr std::string_view TypeName = "SoundType";
    static constexpr std::array Entries{
        EnumEntry<SoundType>{SoundType::Click, "Click"},
        EnumEntry<SoundType>{SoundType::Planting, "Planting"},
        EnumEntry<SoundType>{SoundType::Irrigating, "Irrigating"},
        EnumEntry<SoundType>{SoundType::Harvesting, "Harvesting"},
        EnumEntry<SoundType>{SoundType::HarvestCollected, "HarvestCollected"},
        EnumEntry<SoundType>{SoundType::Coin, "Coin"},
        EnumEntry<SoundType>{SoundType::Purchase, "Purchase"},
        EnumEntry<SoundType>{SoundType::Upgrade, "Upgrade"},
    };
};

} // namespace furrow
