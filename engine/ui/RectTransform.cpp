/*
 * Keeps one authored layout and derives the rest from it on request: the rectangle and pivot
 * position first, then the matrices, then the screen tests built on them. Each setter stores its
 * value and then calls SyncTransform, which copies the derived pivot position into the object's
 * Transform. Rect and LocalToCanvasMatrix recurse through the parent rectangles and stop at a root
 * canvas, which supplies its own rectangle and scale.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/detail/UiKinds.h"

#include <cmath>

namespace engine {

void RectTransform::SetLayout(const RectLayout& layout) {
    _layout = layout;
    SyncTransform();
}

void RectTransform::SetAnchorMin(Vec2 v) {
    _layout.anchorMin = v;
    SyncTransform();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    _layout.anchorMax = v;
    SyncTransform();
}

void RectTransform::SetAnchors(Vec2 both) {
    _layout.anchorMin = _layout.anchorMax = both;
    SyncTransform();
}

void RectTransform::SetPivot(Vec2 v) {
    _layout.pivot = v;
    SyncTransform();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    _layout.anchoredPosition = v;
    SyncTransform();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    _layout.sizeDelta = v;
    SyncTransform();
}

void RectTransform::SetSizeWithCurrentAnchors(Vec2 size) {
    RectTransform* parent = ParentRect();
    Vec2 parentSize = parent ? parent->Size() : Vec2(0.0f);
    // The size delta is solved once, against the parent's size at this moment; a later resize of
    // the parent does not solve it again.
    _layout.sizeDelta = SizeDeltaFor(parentSize, _layout, size);
    SyncTransform();
}

// Looks at the direct parent only, so an object without a RectTransform in between makes this
// rectangle the top of its own tree.
RectTransform* RectTransform::ParentRect() const {
    SceneObject* parent = Object().Parent();
    return parent ? detail::Find<RectTransform>(*parent) : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    return detail::FindInParent<Canvas>(Object());
}

namespace {

// The root canvas whose space this rectangle is the root of, if any.
const Canvas* RootCanvasOf(const RectTransform& rect) {
    const Canvas* canvas = detail::Find<Canvas>(rect.Object());
    return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

} // namespace

UiRect RectTransform::Rect() const {
    if (const Canvas* canvas = RootCanvasOf(*this))
        return canvas->RootRect();
    RectTransform* parent = ParentRect();
    if (!parent)
        return PlaceRect(UiRect{}, _layout).localRect;
    return PlaceRect(parent->Rect(), _layout).localRect;
}

// With no parent rectangle the Transform itself holds the position, so it is read back instead of
// derived.
Vec2 RectTransform::LocalPivotPosition() const {
    if (RootCanvasOf(*this))
        return Vec2(0.0f);
    RectTransform* parent = ParentRect();
    if (!parent)
        return Vec2(GetTransform().LocalPosition());
    return PlaceRect(parent->Rect(), _layout).pivotPosition;
}

Mat4 RectTransform::LocalToCanvasMatrix() const {
    if (const Canvas* canvas = RootCanvasOf(*this)) {
        // Screen space: canvas units scaled to pixels. World space: the panel's own units.
        float s = canvas->IsScreenSpace() ? canvas->ScaleFactor() : 1.0f;
        return glm::scale(Mat4(1.0f), Vec3(s, s, 1.0f));
    }
    const Transform& t = GetTransform();
    Vec2 pivot = LocalPivotPosition();
    // Read right to left: scale, rotate about the pivot (the origin of this space), then move the
    // pivot to its place in the parent. Position x and y come from the layout, while z, rotation
    // and scale come from the Transform.
    Mat4 local = glm::translate(Mat4(1.0f), Vec3(pivot, t.LocalPosition().z)) *
                 glm::mat4_cast(t.LocalRotation()) * glm::scale(Mat4(1.0f), t.LocalScale());
    RectTransform* parent = ParentRect();
    return parent ? parent->LocalToCanvasMatrix() * local : local;
}

Mat4 RectTransform::LocalToWorldMatrix() const {
    Canvas* canvas = GetCanvas();
    Mat4 toCanvas = LocalToCanvasMatrix();
    // The nearest canvas may be nested, but LocalToCanvasMatrix climbs on to the root canvas, so
    // the root's matrix is the one that fits.
    return canvas ? canvas->RootCanvas().CanvasToWorld() * toCanvas : toCanvas;
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    UiRect r = Rect();
    Mat4 m = LocalToWorldMatrix();
    Vec2 local[4] = {r.min, Vec2(r.max.x, r.min.y), r.max, Vec2(r.min.x, r.max.y)};
    std::array<Vec3, 4> out;
    for (int i = 0; i < 4; ++i)
        out[i] = Vec3(m * Vec4(local[i], 0.0f, 1.0f));
    return out;
}

Vec2 RectTransform::ScreenPosition(const UiCameraView* camera) const {
    Vec3 world = Vec3(LocalToWorldMatrix() * Vec4(0, 0, 0, 1));
    Canvas* canvas = GetCanvas();
    if (canvas && !canvas->IsScreenSpace() && camera)
        return Vec2(camera->WorldToScreenPoint(world));
    return Vec2(world);
}

// Flat cases undo the matrix directly and report distance 0. A world-space canvas with a camera
// needs a ray through the pixel, cut with the rectangle's plane. On false, `local` and `distance`
// are left unwritten.
bool RectTransform::ScreenPointToLocal(Vec2 screen, const UiCameraView* camera, Vec2& local,
                                       float* distance) const {
    Mat4 m = LocalToWorldMatrix();
    Canvas* canvas = GetCanvas();
    if (!canvas || canvas->IsScreenSpace() || !camera) {
        Mat4 inverse = glm::inverse(m);
        local = Vec2(inverse * Vec4(screen, 0.0f, 1.0f));
        if (distance)
            *distance = 0;
        return true;
    }
    Vec3 origin, direction;
    camera->ScreenPointToRay(screen, origin, direction);
    Vec3 planePoint = Vec3(m * Vec4(0, 0, 0, 1));
    // The zero w leaves the translation out, because a normal is a direction and not a point.
    Vec3 normal = glm::normalize(Vec3(m * Vec4(0, 0, 1, 0)));
    float denom = glm::dot(normal, direction);
    // A ray almost parallel to the plane has no usable hit, and dividing by this value would blow
    // up.
    if (std::fabs(denom) < 1e-6f)
        return false;
    // The direction has unit length, so t is a world distance from the ray's origin. With the
    // plane 5 units ahead and the normal pointing back at the origin, this is -5 / -1 = 5; a
    // negative t lies behind the origin.
    float t = glm::dot(planePoint - origin, normal) / denom;
    if (t < 0)
        return false;
    Vec3 hit = origin + direction * t;
    local = Vec2(glm::inverse(m) * Vec4(hit, 1.0f));
    if (distance)
        *distance = t;
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen, const UiCameraView* camera) const {
    Vec2 local;
    // The order matters: `local` has a value only once ScreenPointToLocal has returned true.
    return ScreenPointToLocal(screen, camera, local) && Rect().Contains(local);
}

void RectTransform::SyncTransform() {
    // These rectangles do not take their Transform position from a layout: a root canvas fixes its
    // pivot at zero, and a parentless one reads its position from the Transform.
    if (RootCanvasOf(*this) || !ParentRect())
        return;
    Transform& t = GetTransform();
    Vec2 pivot = LocalPivotPosition();
    Vec3 current = t.LocalPosition();
    if (current.x != pivot.x || current.y != pivot.y)
        t.SetLocalPosition(Vec3(pivot, current.z));
}

namespace RectTransformExtensions {

void SetViewportPosition(RectTransform& rect, Vec2 point) {
    RectLayout layout = rect.Layout();
    layout.anchorMin = layout.anchorMax = point;
    layout.anchoredPosition = point;
    // Stores the edited copy in one call, so the Transform is synced once, with anchors and
    // position already in agreement.
    rect.SetLayout(layout);
}

void ResetViewportPosition(RectTransform& rect) {
    rect.SetAnchors(Vec2(0.5f));
}

} // namespace RectTransformExtensions

} // namespace engine
