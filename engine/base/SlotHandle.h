// engine/base/SlotHandle: the handle of a SlotMap value, apart so that a header naming handles does not
// pull in the container.
#pragma once

#include <cstdint>

namespace engine {

// A slot's index and the generation it was issued in. A default handle is empty; `Tag` keeps the handles
// of different maps apart.
template <class Tag, class Generation = uint32_t>
struct SlotHandle {
    uint32_t index = 0;
    Generation generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(SlotHandle, SlotHandle) = default;
};

} // namespace engine
