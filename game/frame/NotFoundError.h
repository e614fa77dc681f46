// The game's "no such record or value" failure ("Not found {0} - {1}"). It marks a programming error
// (a currency without a balance, a missing settings record); the game never catches it.
#pragma once

#include "game/frame/EnumTraits.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace furrow {

class NotFoundError : public std::runtime_error {
public:
    NotFoundError(std::string_view what, std::string_view which)
        : std::runtime_error("Not found " + std::string(what) + " - " + std::string(which)) {}

    // "Not found <enumeration> - <value name, or its number when undeclared>".
    template <DeclaredEnum E>
    static NotFoundError For(E value) {
        return NotFoundError(EnumTraits<E>::TypeName, EnumTraits<E>::ToName(value));
    }
};

} // namespace furrow
