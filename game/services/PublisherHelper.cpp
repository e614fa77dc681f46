/*
 * Maps a publisher to its build flag text and lists all those texts. Both operations read one
 * constant table, so a new row there reaches the lookup and the list together.
 */
#include "game/services/PublisherHelper.h"

#include "engine/base/Log.h"

#include <array>
#include <string_view>
#include <utility>

namespace furrow {
namespace {

constexpr std::array kDefines{
    std::pair{PublisherType::None, std::string_view("")},
    std::pair{PublisherType::Orvo, std::string_view("Orvo")},
};

} // namespace

std::string PublisherHelper::GetDefineByPublisher(PublisherType type) {
    for (const auto& [publisher, define] : kDefines)
        if (publisher == type)
            return std::string(define);
    engine::LogError("Not found define for " + std::string(EnumTraits<PublisherType>::TypeName) + " - " +
                     EnumTraits<PublisherType>::ToName(type));
    return {};
}

// Gives one string per table row, in table order, with the row for None included.
std::vector<std::string> PublisherHelper::GetPublisherDefines() {
    std::vector<std::string> defines;
    for (const auto& entry : kDefines)
        defines.emplace_back(entry.second);
    return defines;
}

} // namespace furrow
