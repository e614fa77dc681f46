/*
 * Scales, lays out and lists a tree of UI objects. Render mode, scale, camera and font are read
 * from the outermost canvas, whichever canvas is asked. The layout pass goes down the tree,
 * running layout groups and writing pivot positions into Transforms; the graphics walk goes down
 * it too, gathering opacity, flags, clips and sorting order on the way into one flat list in
 * drawing order. The CanvasGroup queries answer for a single object by climbing from it instead.
 */
#include "engine/ui/Canvas.h"

#include "engine/base/StableSort.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/UiKinds.h"
#include "engine/ui/detail/UiRegistry.h"

namespace engine {

// ---------------------------------------------------------------- Canvas

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, so the canvas does not find itself.
    for (SceneObject* o = Object().Parent(); o; o = o->Parent())
        if (detail::Find<Canvas>(*o))
            return false;
    return true;
}

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    // Does not stop at the first canvas found: the last one met on the way up is the outermost.
    for (SceneObject* o = Object().Parent(); o; o = o->Parent())
        if (const Canvas* c = detail::Find<Canvas>(*o))
            root = c;
    return *root;
}

Canvas& Canvas::RootCanvas() {
    // The cast only takes off the const added to share the lookup; the call began on a non-const
    // canvas.
    return const_cast<Canvas&>(static_cast<const Canvas*>(this)->RootCanvas());
}

float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    if (root._renderMode == CanvasRenderMode::WorldSpace)
        return 1.0f;
    // A zero or negative factor falls back to 1, since RootRect divides by the scale.
    if (root._scaleMode == CanvasScaleMode::ConstantPixelSize)
        return root._constantScale > 0 ? root._constantScale : 1.0f;
    return ScaleForReferenceResolution(root._screenSize, root._referenceResolution, root._match);
}

std::optional<UiCameraView> Canvas::EventCamera() const {
    const Canvas& root = RootCanvas();
    if (root._renderMode == CanvasRenderMode::ScreenSpaceOverlay || !root._camera)
        return std::nullopt;
    return root._camera();
}

const IFontMetrics& Canvas::FontMetrics() const {
    const Canvas& root = RootCanvas();
    return root._font ? *root._font : DefaultFontMetrics();
}

UiRect Canvas::RootRect() const {
    if (IsScreenSpace()) {
        float s = ScaleFactor();
        // Pixels to canvas units: a 1080 by 1920 screen at scale 2 gives a rectangle of 540 by 960
        // units from the origin.
        return UiRect{Vec2(0.0f), _screenSize / s};
    }
    // A world-space panel has no screen to fill, so its size comes from its own RectTransform, or
    // from the default layout without one.
    const RectTransform* rect = detail::Find<RectTransform>(Object());
    RectLayout layout = rect ? rect->Layout() : RectLayout{};
    return PlaceRect(UiRect{}, layout).localRect;
}

Mat4 Canvas::CanvasToWorld() const {
    const Canvas& root = RootCanvas();
    if (root._renderMode != CanvasRenderMode::WorldSpace)
        return Mat4(1.0f);
    // UI space runs y-down; the world runs y-up: mirror the panel's y so it reads upright.
    return root.GetTransform().LocalToWorld() * glm::scale(Mat4(1.0f), Vec3(1, -1, 1));
}

namespace {

// A root canvas takes its rectangle from RootRect and not from a parent, so the pass treats it
// apart.
bool IsLaidOutRootCanvas(const SceneObject& object) {
    const Canvas* canvas = detail::Find<Canvas>(object);
    return canvas && canvas->IsRootCanvas();
}

// The pass goes down the tree with each parent's rectangle in hand, so a child is placed in it as
// RectTransform::SyncTransform would place it without asking every ancestor for its rectangle again.
// `parentRect` is the rectangle of the object's parent, laid out just before (null: it has none).
void LayoutTree(SceneObject& object, const UiRect* parentRect) {
    if (!object.ActiveInHierarchy())
        return;
    // Groups run before the recursion below, so the children's layouts are read after the groups
    // have set them.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if ((detail::KindsOf(c) & detail::kLayoutGroup) && !c.IsDestroying() && c.Enabled())
            static_cast<LayoutGroup&>(c).Apply();
    }
    // After the object's groups: they place its children, never the object itself.
    std::optional<UiRect> own;
    // With no parent rectangle at hand the RectTransform is asked for its own; an object without a
    // RectTransform leaves `own` empty.
    if (const auto* rect = detail::Find<RectTransform>(object)) {
        if (IsLaidOutRootCanvas(object))
            own = detail::Find<Canvas>(object)->RootRect();
        else
            own = parentRect ? PlaceRect(*parentRect, rect->Layout()).localRect : rect->Rect();
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.Child(i);
        if (auto* rect = detail::Find<RectTransform>(child); rect && own && !IsLaidOutRootCanvas(child)) {
            Transform& t = rect->GetTransform();
            const Vec2 pivot = PlaceRect(*own, rect->Layout()).pivotPosition;
            const Vec3 current = t.LocalPosition();
            // Written only on a difference, so a settled layout leaves the Transforms untouched.
            // Layout decides x and y; z stays as it was set.
            if (current.x != pivot.x || current.y != pivot.y)
                t.SetLocalPosition(Vec3(pivot, current.z));
        }
        LayoutTree(child, own ? &*own : nullptr);
    }
}

} // namespace

void Canvas::UpdateLayout() {
    if (IsRootCanvas() && IsScreenSpace()) {
        // The root's Transform maps canvas units to pixels, so a UI object's Transform position is
        // where it is on the screen.
        float s = ScaleFactor();
        Transform& t = GetTransform();
        // Compared first for the same reason: an unchanged scale or position causes no Transform
        // write.
        if (t.LocalScale() != Vec3(s, s, 1))
            t.SetLocalScale(Vec3(s, s, 1));
        if (t.LocalPosition() != Vec3(0.0f))
            t.SetLocalPosition(Vec3(0.0f));
    }
    LayoutTree(Object(), nullptr);
}

void Canvas::OnEnable() {
    detail::RunningCanvases().Join(*this);
}

void Canvas::OnDisable() {
    detail::RunningCanvases().Leave(*this);
}

void Canvas::LateUpdate() {
    // Nested canvases lie in their root's tree and are laid out by its pass, so they do nothing
    // here.
    if (IsRootCanvas())
        UpdateLayout();
}

namespace {

// What the ancestors pass down. Walk takes it by value, so a change made at one object reaches its
// subtree but not its siblings; the depth counter goes by reference because it runs through the
// whole tree.
struct WalkState {
    float alpha = 1;
    bool blocks = true;
    bool interactable = true;
    std::optional<UiRect> clip;
    int sortingOrder = 0;
};

// The axis-aligned box around the rectangle's four corners in canvas space. A turned rectangle
// gives a larger box: 100 by 100 turned by 45 degrees becomes about 141 by 141.
UiRect CanvasBounds(const RectTransform& rect) {
    UiRect r = rect.Rect();
    Mat4 m = rect.LocalToCanvasMatrix();
    Vec2 corners[4] = {r.min, Vec2(r.max.x, r.min.y), r.max, Vec2(r.min.x, r.max.y)};
    // Starts inside out, so the first corner replaces both limits.
    UiRect out{Vec2(1e30f), Vec2(-1e30f)};
    for (Vec2 c : corners) {
        Vec2 p = Vec2(m * Vec4(c, 0.0f, 1.0f));
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    return out;
}

// Lists an object's own graphics before its children's, so within one sorting order children draw
// over their parent and later siblings over earlier ones.
void Walk(const SceneObject& object, WalkState state, bool isRoot, int& depth,
          std::vector<Canvas::GraphicEntry>& out) {
    if (!object.ActiveInHierarchy())
        return;
    // One pass over the components for what acts on the object's graphics (groups in their order),
    // then its graphics; nothing is gathered into lists, so the walk allocates only when `out` grows.
    std::optional<UiRect> ownClip = state.clip;
    bool masked = false;
    const RectTransform* rect = nullptr;
    bool hasGraphics = false;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        const Component& c = object.ComponentAt(i);
        const uint8_t kinds = detail::KindsOf(c);
        if (!kinds || c.IsDestroying())
            continue;
        // The root's order is already in the state. A nested canvas replaces the order and does
        // not add to it: 2 inside a canvas of order 5 sorts as 2.
        if ((kinds & detail::kCanvas) && !isRoot && c.Enabled())
            state.sortingOrder = static_cast<const Canvas&>(c).SortingOrder();
        if ((kinds & detail::kGroup) && c.Enabled()) {
            const auto& group = static_cast<const CanvasGroup&>(c);
            // Back to neutral before this group's own values go in: alpha 0.5 above a group of 0.8
            // that ignores its parents gives 0.8, not 0.4.
            if (group.IgnoreParentGroups()) {
                state.alpha = 1;
                state.blocks = state.interactable = true;
            }
            state.alpha *= group.Alpha();
            state.blocks = state.blocks && group.BlocksRaycasts();
            state.interactable = state.interactable && group.Interactable();
        }
        if ((kinds & detail::kMask) && c.Enabled())
            masked = true;
        // The first RectTransform counts, and the mask is resolved after the loop, so the two may
        // stand in either order on the object.
        if ((kinds & detail::kRect) && !rect)
            rect = static_cast<const RectTransform*>(&c);
        hasGraphics = hasGraphics || (kinds & detail::kGraphic);
    }
    // A mask clips its children, not itself: its own graphic is the frame they are cut to.
    if (masked && rect) {
        UiRect bounds = CanvasBounds(*rect);
        // Nested masks can only narrow the clip. It goes into `state` for the children, while
        // `ownClip` still holds what applied to this object.
        state.clip = state.clip ? state.clip->Intersect(bounds) : bounds;
    }
    // A second pass, so each graphic gets the combined values of the object's groups even when a
    // group comes after it in the component list.
    if (hasGraphics)
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            Component& c = object.ComponentAt(i);
            if ((detail::KindsOf(c) & detail::kGraphic) && !c.IsDestroying() && c.Enabled())
                out.push_back({static_cast<Graphic*>(&c), depth++, state.alpha, state.blocks,
                               state.interactable, ownClip, state.sortingOrder});
        }
    for (size_t i = 0; i < object.ChildCount(); ++i)
        Walk(object.Child(i), state, false, depth, out);
}

} // namespace

std::vector<Canvas::GraphicEntry> Canvas::CollectGraphics() const {
    std::vector<GraphicEntry> out;
    CollectGraphics(out);
    return out;
}

// The walk numbers entries in tree order, then the sort moves higher orders to the back.
void Canvas::CollectGraphics(std::vector<GraphicEntry>& out) const {
    out.clear();
    WalkState state;
    state.sortingOrder = _sortingOrder;
    int depth = 0;
    Walk(Object(), state, true, depth, out);
    // Nested canvases with a higher order draw over their siblings; keep tree order otherwise.
    StableSort(out.begin(), out.end(),
               [](const GraphicEntry& a, const GraphicEntry& b) { return a.sortingOrder < b.sortingOrder; });
    // Renumbered to match the sorted list. Graphics A, B, C with orders 0, 1, 0 are walked as
    // depths 0, 1, 2 and end as A 0, C 1, B 2.
    for (size_t i = 0; i < out.size(); ++i)
        out[i].depth = static_cast<int>(i);
}

// ---------------------------------------------------------------- CanvasGroup

namespace {

// Calls `fn` for the enabled groups on the object itself and then on each ancestor, nearest first.
template <class Fn>
void ForGroupsAbove(const SceneObject& object, Fn fn) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            const Component& c = o->ComponentAt(i);
            if (!(detail::KindsOf(c) & detail::kGroup) || c.IsDestroying() || !c.Enabled())
                continue;
            const auto& g = static_cast<const CanvasGroup&>(c);
            fn(g);
            stop = stop || g.IgnoreParentGroups();
        }
        // Tested after the object's components are through, so a group that ignores its parents
        // cuts off the ancestors but not other groups beside it.
        if (stop)
            return;
    }
}

} // namespace

// Multiplies, so 0.5 on the object and 0.5 on a parent give 0.25; with no group at all the result
// is 1.
float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float alpha = 1;
    ForGroupsAbove(object, [&](const CanvasGroup& g) { alpha *= g.Alpha(); });
    return alpha;
}

// One group that is not interactable is enough for false; with no group it is true.
bool CanvasGroup::EffectiveInteractable(const SceneObject& object) {
    bool value = true;
    ForGroupsAbove(object, [&](const CanvasGroup& g) { value = value && g.Interactable(); });
    return value;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const SceneObject& object) {
    bool value = true;
    ForGroupsAbove(object, [&](const CanvasGroup& g) { value = value && g.BlocksRaycasts(); });
    return value;
}

} // namespace engine
