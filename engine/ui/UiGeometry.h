// engine/ui/UiGeometry: the pure maths of the UI toolkit — rectangles, anchor/pivot placement, canvas
// scaling for a reference resolution, and the order in which raycast hits are taken.
// Owns no scene state; the components (RectTransform, Canvas, EventSystem) call into it.
// Pure functions; any thread, any phase.
//
// UI space is y-down like the screen, the input and the camera: (0, 0) is the top-left of the screen
// (or of a parent rectangle), so an anchor of (0, 0) pins to the top-left corner and (1, 1) to the
// bottom-right, and a viewport point (0..1 from the top-left) can be used as an anchor directly.
#pragma once

#include "engine/base/Math.h"

#include <algorithm>

namespace engine {

struct UiRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    static UiRect FromPositionSize(Vec2 position, Vec2 size) { return {position, position + size}; }
    Vec2 Size() const { return max - min; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    // Edges count as inside, so a point on a shared border hits both neighbours (the topmost wins).
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // Normalised (0..1) coordinates of `p` inside the rectangle.
    Vec2 PointToNormalized(Vec2 p) const;
    Vec2 NormalizedToPoint(Vec2 n) const { return min + Size() * n; }
    // The overlap; an empty (zero-size) rectangle when they do not overlap.
    UiRect Intersect(const UiRect& other) const;
    bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// How a rectangle hangs in its parent: anchors as fractions of the parent, the pivot as a fraction of
// itself, the pivot's offset from the anchor reference point, and the size beyond the anchors' spread.
struct RectLayout {
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f};
};

struct PlacedRect {
    Vec2 pivotPosition{0.0f}; // in the parent's rectangle space
    UiRect localRect;         // around the own pivot (the pivot is the origin)
};

// Places `layout` inside `parent` (a rectangle in the parent's own space).
PlacedRect PlaceRect(const UiRect& parent, const RectLayout& layout);

// The size a rectangle gets from its anchors and sizeDelta inside a parent of `parentSize`.
inline Vec2 AnchoredSize(Vec2 parentSize, const RectLayout& layout) {
    return (layout.anchorMax - layout.anchorMin) * parentSize + layout.sizeDelta;
}

// The sizeDelta that gives a rectangle `size` in a parent of `parentSize` with its current anchors.
inline Vec2 SizeDeltaFor(Vec2 parentSize, const RectLayout& layout, Vec2 size) {
    return size - (layout.anchorMax - layout.anchorMin) * parentSize;
}

// Canvas scale for a screen, matching a reference resolution: `match` 0 follows the width, 1 the height,
// in between a logarithmic mix (so halving one and doubling the other cancel out).
float ScaleForReferenceResolution(Vec2 screenSize, Vec2 referenceResolution, float match);

// Sort keys of one raycast hit; hits are taken in the order of `HitGoesFirst`.
struct HitOrderKey {
    int raycasterPriority = 0;  // higher first (world-space panels may ask to come first)
    int canvasSortOrder = 0;    // higher first
    int depth = 0;              // draw order inside a canvas: later drawn is on top, so higher first
    float distance = 0;         // from the camera; nearer first
    const void* root = nullptr; // the root canvas: depths compare only within one
};

inline bool HitGoesFirst(const HitOrderKey& a, const HitOrderKey& b) {
    if (a.raycasterPriority != b.raycasterPriority)
        return a.raycasterPriority > b.raycasterPriority;
    if (a.canvasSortOrder != b.canvasSortOrder)
        return a.canvasSortOrder > b.canvasSortOrder;
    if (a.depth != b.depth && a.root == b.root)
        return a.depth > b.depth;
    return a.distance < b.distance;
}

} // namespace engine
