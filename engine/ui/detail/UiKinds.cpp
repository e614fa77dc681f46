#include "engine/ui/detail/UiKinds.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

#include <utility>
#include <vector>

namespace engine::detail {

uint8_t KindsOf(const Component& component) {
    // Keyed by the class's type record, which every component of one class shares. A game has a few
    // dozen component classes: a flat scan beats hashing at that size.
    static std::vector<std::pair<const ComponentType*, uint8_t>> known;
    const ComponentType* type = &component.Type();
    for (const auto& [t, k] : known)
        if (t == type)
            return k;
    uint8_t kinds = 0;
    if (dynamic_cast<const RectTransform*>(&component))
        kinds |= kRect;
    if (dynamic_cast<const Canvas*>(&component))
        kinds |= kCanvas;
    if (dynamic_cast<const CanvasGroup*>(&component))
        kinds |= kGroup;
    if (dynamic_cast<const RectMask*>(&component))
        kinds |= kMask;
    if (dynamic_cast<const Graphic*>(&component))
        kinds |= kGraphic;
    if (dynamic_cast<const LayoutGroup*>(&component))
        kinds |= kLayoutGroup;
    if (dynamic_cast<const LayoutElement*>(&component))
        kinds |= kLayoutElement;
    known.emplace_back(type, kinds);
    return kinds;
}

} // namespace engine::detail
