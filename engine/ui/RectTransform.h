// engine/ui/RectTransform: the rectangle of a UI object — anchors in its parent, pivot, anchored
// position and size delta — and the matrices from it to its canvas and to the world.
// Owns placement only: what is drawn is a Graphic's, what is laid out automatically a LayoutGroup's.
// Main thread; any phase. Everything derived is computed from the chain of parents when asked, so it is
// never stale; the object's Transform position is written from the rectangle by the canvas's layout pass.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiGeometry.h"

#include <array>

namespace engine {

class Canvas;

class RectTransform : public Component, public ITweenProperties {
public:
    // Slides tween the anchored position: layout rewrites the Transform, never the anchors.
    bool HasTweenProperty(TweenProperty property) const override {
        return property == TweenProperty::AnchoredPosition;
    }
    Vec4 GetTweenProperty(TweenProperty) const override { return Vec4(AnchoredPosition(), 0, 0); }
    void SetTweenProperty(TweenProperty, Vec4 value) override { SetAnchoredPosition(Vec2(value)); }

    // ---- authored placement
    const RectLayout& Layout() const { return _layout; }
    void SetLayout(const RectLayout& layout);
    Vec2 AnchorMin() const { return _layout.anchorMin; }
    Vec2 AnchorMax() const { return _layout.anchorMax; }
    Vec2 Pivot() const { return _layout.pivot; }
    Vec2 AnchoredPosition() const { return _layout.anchoredPosition; }
    Vec2 SizeDelta() const { return _layout.sizeDelta; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 both);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // Sets sizeDelta so that the rectangle is `size` in its current parent.
    void SetSizeWithCurrentAnchors(Vec2 size);

    // ---- derived
    // The RectTransform of the parent object, or null at the top of a UI tree.
    RectTransform* ParentRect() const;
    // The nearest canvas on this object or above it, or null.
    Canvas* GetCanvas() const;
    // This rectangle around its own pivot (the pivot is (0, 0)), in its own units.
    UiRect Rect() const;
    Vec2 Size() const { return Rect().Size(); }
    // Where the pivot sits in the parent's rectangle space.
    Vec2 LocalPivotPosition() const;
    // Own rectangle space → the canvas's drawing space (pixels for screen-space canvases).
    Mat4 LocalToCanvasMatrix() const;
    // Own rectangle space → world (equal to the canvas space for screen-space canvases).
    Mat4 LocalToWorldMatrix() const;
    // Corners in world space: top-left, top-right, bottom-right, bottom-left.
    std::array<Vec3, 4> WorldCorners() const;
    // The point of the pivot on the screen, in pixels (y down); `camera` is needed for world-space canvases.
    Vec2 ScreenPosition(const UiCameraView* camera = nullptr) const;
    // The screen point in this rectangle's own space; false when a world-space panel faces away or the
    // ray misses its plane.
    bool ScreenPointToLocal(Vec2 screen, const UiCameraView* camera, Vec2& local,
                            float* distance = nullptr) const;
    bool ContainsScreenPoint(Vec2 screen, const UiCameraView* camera = nullptr) const;

    // Content (UiContent.h): "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta".
    static void Describe(ContentFields<RectTransform>& fields);

    // Writes the pivot position into the object's Transform (x, y; z is kept) so code reading the
    // Transform sees the UI where it is drawn.
    void SyncTransform();

private:
    RectLayout _layout;
};

// Places screen-space rectangles by viewport points (0..1 from the top-left of the screen).
namespace RectTransformExtensions {
// Both anchors at `point` and the anchored position set to the same pair of numbers.
void SetViewportPosition(RectTransform& rect, Vec2 point);
// Both anchors back to the centre; the anchored position is kept.
void ResetViewportPosition(RectTransform& rect);
} // namespace RectTransformExtensions

} // namespace engine
