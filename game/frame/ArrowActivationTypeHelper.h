// Tests on why the tutorial arrow is shown, one per reason.
#pragma once

#include "game/frame/ArrowActivationType.h"

namespace furrow {

struct ArrowActivationTypeHelper {
    static constexpr bool IsNone(ArrowActivationType type) { return type == ArrowActivationType::None; }
    static constexpr bool IsPrioritized(ArrowActivationType type) {
        return type == ArrowActivationType::Prioritized;
    }
    static constexpr bool IsSituational(ArrowActivationType type) {
        return type == ArrowActivationType::Situational;
    }
};

} // namespace furrow
