// Stepping through an enumeration, used to advance the tutorial.
#pragma once

#include "game/frame/EnumTraits.h"

namespace furrow {

struct EnumExtensions {
    // The next declared value in ascending numeric order; after the last comes the first, and an
    // undeclared value yields the first. Only enumerations with a table compile here.
    template <DeclaredEnum T>
    static constexpr T Next(T src) {
        constexpr auto values = EnumTraits<T>::Values();
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] == src)
                return values[(i + 1) % values.size()];
        return values[0];
    }
};

} // namespace furrow
