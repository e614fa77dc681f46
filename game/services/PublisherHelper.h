// Which publisher back end this build talks to, and the build flag text of each publisher.
#pragma once

#include "game/frame/PublisherType.h"

#include <string>
#include <vector>

namespace furrow {

struct PublisherHelper {
    // Fixed when the game is built; this build ships with the Orvo back end.
    static constexpr PublisherType GetTargetCompany() { return PublisherType::Orvo; }
    // The flag text of a publisher; an unknown one logs "Not found define for PublisherType - <value>"
    // and gives the empty text.
    static std::string GetDefineByPublisher(PublisherType type);
    static std::vector<std::string> GetPublisherDefines();
};

} // namespace furrow
