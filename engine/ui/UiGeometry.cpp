#include "engine/ui/UiGeometry.h"

#include <cmath>

namespace engine {

Vec2 UiRect::PointToNormalized(Vec2 p) const {
    Vec2 size = Size();
    return Vec2(size.x != 0 ? (p.x - min.x) / size.x : 0.0f, size.y != 0 ? (p.y - min.y) / size.y : 0.0f);
}

UiRect UiRect::Intersect(const UiRect& other) const {
    UiRect r{glm::max(min, other.min), glm::min(max, other.max)};
    if (r.IsEmpty())
        return {r.min, r.min};
    return r;
}

PlacedRect PlaceRect(const UiRect& parent, const RectLayout& layout) {
    Vec2 parentSize = parent.Size();
    Vec2 anchorLow = parent.min + parentSize * layout.anchorMin;
    Vec2 anchorHigh = parent.min + parentSize * layout.anchorMax;
    Vec2 size = AnchoredSize(parentSize, layout);
    // The pivot sits at the same fraction between the anchors as it does inside the rectangle, so a
    // stretched rectangle with sizeDelta 0 fills its anchors exactly whatever its pivot.
    Vec2 reference = anchorLow + (anchorHigh - anchorLow) * layout.pivot;
    PlacedRect placed;
    placed.pivotPosition = reference + layout.anchoredPosition;
    placed.localRect.min = -size * layout.pivot;
    placed.localRect.max = size * (Vec2(1.0f) - layout.pivot);
    return placed;
}

float ScaleForReferenceResolution(Vec2 screenSize, Vec2 referenceResolution, float match) {
    if (screenSize.x <= 0 || screenSize.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1.0f;
    float logWidth = std::log2(screenSize.x / referenceResolution.x);
    float logHeight = std::log2(screenSize.y / referenceResolution.y);
    float m = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

} // namespace engine
