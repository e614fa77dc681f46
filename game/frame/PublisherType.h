// Which advertising and analytics back end a build talks to.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace furrow {

enum class PublisherType : std::int32_t {
    None = 0,
    Orvo = 1,
};

template <>
struct EnumTable<PublisherType> {
    static constexpr std::string_view TypeName = "PublisherType";
    static constexpr std::array Entries{
        EnumEntry<PublisherType>{PublisherType::None, "None"},
        EnumEntry<PublisherType>{PublisherType::Orvo, "Orvo"},
    };
};

} // namespace furrow
