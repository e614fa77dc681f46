/*
 * Turns raw pointer events into calls on the handlers of UI objects. Raycasters list the graphics
 * under a screen point, the hits are sorted, and the front one drives hover, press, click and
 * drag. What a pointer has entered, pressed and may drag lives in its PointerEventData from Down
 * to Up, held weakly because a handler may destroy objects, and is looked up again between calls.
 * Layout is refreshed before hit testing, once per batch. A Move, Up or Cancel counts only for a
 * pointer whose Down came first.
 */
#include "engine/ui/EventSystem.h"

#include "engine/base/StableSort.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/UiKinds.h"
#include "engine/ui/detail/UiRegistry.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

// ---------------------------------------------------------------- raycaster

int GraphicRaycaster::SortOrderPriority() const {
    const Canvas* canvas = detail::Find<Canvas>(Object());
    // World-space panels get the lowest value there is, so no screen-space canvas can have a lower
    // priority.
    if (!canvas || !canvas->IsScreenSpace())
        return INT_MIN;
    return canvas->SortingOrder();
}

void GraphicRaycaster::OnEnable() {
    detail::RunningRaycasters().Join(*this);
}

void GraphicRaycaster::OnDisable() {
    detail::RunningRaycasters().Leave(*this);
}

// Appends to `out` without clearing it, so that several raycasters can fill one list.
void GraphicRaycaster::Raycast(Vec2 screen, std::vector<RaycastResult>& out) const {
    const Canvas* canvas = detail::Find<Canvas>(Object());
    if (!canvas || !canvas->Enabled() || !IsAcceptingPointers())
        return;
    std::optional<UiCameraView> camera = canvas->EventCamera();
    bool world = !canvas->IsScreenSpace();
    // Without a camera there is no ray to meet a panel in the world, so it takes no hits.
    if (world && !camera)
        return;
    // Stays null for screen-space canvases, those with a camera included: the camera is used for
    // world-space panels only.
    const UiCameraView* cam = world ? &*camera : nullptr;
    Vec3 rayOrigin(0.0f), rayDirection(0, 0, 1);
    if (cam)
        cam->ScreenPointToRay(screen, rayOrigin, rayDirection);
    int priority = SortOrderPriority();
    // Refills a buffer kept between calls, so a raycast need not allocate a new list each time.
    canvas->CollectGraphics(_entries);
    for (const auto& entry : _entries) {
        Graphic* g = entry.graphic;
        if (!g->RaycastTarget() || !entry.blocksRaycasts)
            continue;
        RectTransform* rect = g->Rect();
        if (!rect)
            continue;
        if (world && _ignoreReversed) {
            Vec3 facing = Vec3(rect->LocalToWorldMatrix() * Vec4(0, 0, 1, 0));
            // Compares the panel's z axis with the ray. An axis of (0, 0, 1) and a ray along (0,
            // 0, 1) give 1 and the graphic is kept; a ray along (0, 0, -1) gives -1 and it is
            // skipped, as is a panel seen exactly edge-on, which gives 0.
            if (glm::dot(facing, rayDirection) <= 0)
                continue;
        }
        Vec2 local;
        float distance = 0;
        if (!rect->ScreenPointToLocal(screen, cam, local, &distance))
            continue;
        if (!g->HitTest(local, rect->Rect()))
            continue;
        // The clip is in canvas space and `local` in the graphic's own, so the point is carried
        // over before the test.
        if (entry.clip && !entry.clip->Contains(Vec2(rect->LocalToCanvasMatrix() * Vec4(local, 0.0f, 1.0f))))
            continue;
        RaycastResult hit;
        hit.object = g->Object().Weak();
        hit.graphic = WeakRef(g);
        hit.raycaster = this;
        // World-space hits all carry INT_MIN as sorting order, so between panels that field ties
        // and the other fields decide.
        hit.order = {priority, world ? INT_MIN : entry.sortingOrder, entry.depth, distance, canvas};
        hit.screenPosition = screen;
        hit.distance = distance;
        out.push_back(hit);
    }
}

// ---------------------------------------------------------------- dispatch helpers

namespace {

// Which handler interfaces a component class implements, worked out once per class (like the UI's
// kinds), so walking up from a hit tests bits instead of casting every component it passes.
template <class H>
constexpr uint16_t HandlerBit() {
    // Each interface has its own power of two so that a class's set fits one number; the ninth is
    // 256, which needs more than 8 bits. The last branch takes whatever type is left, here
    // IEndDragHandler, so a new interface needs a branch ahead of it and a term in HandlersOf.
    if constexpr (std::is_same_v<H, IPointerEnterHandler>)
        return 1;
    else if constexpr (std::is_same_v<H, IPointerExitHandler>)
        return 2;
    else if constexpr (std::is_same_v<H, IPointerDownHandler>)
        return 4;
    else if constexpr (std::is_same_v<H, IPointerUpHandler>)
        return 8;
    else if constexpr (std::is_same_v<H, IPointerClickHandler>)
        return 16;
    else if constexpr (std::is_same_v<H, IInitializePotentialDragHandler>)
        return 32;
    else if constexpr (std::is_same_v<H, IBeginDragHandler>)
        return 64;
    else if constexpr (std::is_same_v<H, IDragHandler>)
        return 128;
    else
        return 256;
}

template <class H>
uint16_t BitIf(const Component& c) {
    // A cast sideways from Component to an interface it does not derive from, which has to be
    // resolved at run time; null means not implemented.
    return dynamic_cast<const H*>(&c) ? HandlerBit<H>() : 0;
}

// Looks the class up by the address of its ComponentType and casts only the first time a class is
// seen. A Button implements enter, exit, down, up and click: 1 + 2 + 4 + 8 + 16 = 31. The table is
// static and unlocked, so this belongs to the main thread.
uint16_t HandlersOf(const Component& component) {
    static std::vector<std::pair<const ComponentType*, uint16_t>> known;
    const ComponentType* type = &component.Type();
    for (const auto& [t, bits] : known)
        if (t == type)
            return bits;
    const uint16_t bits = BitIf<IPointerEnterHandler>(component) | BitIf<IPointerExitHandler>(component) |
                          BitIf<IPointerDownHandler>(component) | BitIf<IPointerUpHandler>(component) |
                          BitIf<IPointerClickHandler>(component) |
                          BitIf<IInitializePotentialDragHandler>(component) |
                          BitIf<IBeginDragHandler>(component) | BitIf<IDragHandler>(component) |
                          BitIf<IEndDragHandler>(component);
    known.emplace_back(type, bits);
    return bits;
}

template <class H>
bool Handles(const Component& c) {
    // The bits belong to the class, but being enabled belongs to the component, so that part is
    // asked each time.
    return (HandlersOf(c) & HandlerBit<H>()) && c.IsActiveAndEnabled();
}

// The handlers of one object, held weakly (a handler may destroy its siblings) and without a heap
// list unless an object has more than a handful of them.
class HandlerList {
public:
    // The first four go inline; the fifth lands in _more[0], which is why At subtracts kInline.
    void Add(Component& c) {
        if (_count < kInline)
            _inline[_count] = WeakRef(&c);
        else
            _more.push_back(WeakRef(&c));
        ++_count;
    }
    std::size_t Count() const { return _count; }
    // Null when the component has been destroyed since it was added.
    Component* At(std::size_t i) const { return i < kInline ? _inline[i].Get() : _more[i - kInline].Get(); }

private:
    static constexpr std::size_t kInline = 4;
    Handle<Component> _inline[kInline];
    std::vector<Handle<Component>> _more;
    std::size_t _count = 0;
};

// The list is complete before the first handler runs, so handlers that add or remove components do
// not disturb the iteration.
template <class H>
void CollectHandlers(SceneObject& o, HandlerList& out) {
    for (size_t i = 0; i < o.ComponentCount(); ++i)
        if (Component& c = o.ComponentAt(i); Handles<H>(c))
            out.Add(c);
}

template <class H, class Fn>
void Call(const HandlerList& handlers, Fn& fn) {
    for (std::size_t i = 0; i < handlers.Count(); ++i) {
        Component* c = handlers.At(i);
        // Asked again here because an earlier handler in the list may have destroyed or disabled
        // this one.
        if (!c || !c->IsActiveAndEnabled())
            continue;
        // The cast to a reference relies on the list having been collected for the same H.
        c->Object().GetScene().Manager().Guard(c->Object().Path(), "pointer event",
                                               [&] { fn(*dynamic_cast<H*>(c)); });
    }
}

// Calls `fn` on every live handler of type H on the first object at or above `start` that has one.
template <class H, class Fn>
SceneObject* ExecuteHierarchy(SceneObject* start, Fn fn) {
    // Stops at the first object with a handler, so ancestors further up do not hear the event. The
    // result is null when nobody handles it, and also when the object was destroyed by its
    // handlers.
    for (SceneObject* o = start; o; o = o->Parent()) {
        HandlerList handlers;
        CollectHandlers<H>(*o, handlers);
        if (handlers.Count() == 0)
            continue;
        Handle<SceneObject> keep = o->Weak();
        Call<H>(handlers, fn);
        return keep.Get();
    }
    return nullptr;
}

// The same climb as ExecuteHierarchy, but it calls nothing: it tells who would take the event.
template <class H>
SceneObject* FindHandler(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->Parent())
        for (size_t i = 0; i < o->ComponentCount(); ++i)
            if (Handles<H>(o->ComponentAt(i)))
                return o;
    return nullptr;
}

// Calls handlers on this one object and does not climb to its parents.
template <class H, class Fn>
void Execute(SceneObject* target, Fn fn) {
    if (!target)
        return;
    HandlerList handlers;
    CollectHandlers<H>(*target, handlers);
    Call<H>(handlers, fn);
}

// An object counts as part of its own chain; a null leaf has an empty one.
bool InChain(const SceneObject* leaf, const SceneObject* o) {
    for (; leaf; leaf = leaf->Parent())
        if (leaf == o)
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- event system

void EventSystem::Refresh() {
    // Roots only, as their pass covers nested canvases. The screen size goes in before the layout,
    // which takes its scale from it.
    detail::RunningCanvases().Collect(*_scenes, _canvases, [](const Canvas& c) { return c.IsRootCanvas(); });
    for (Canvas* canvas : _canvases) {
        canvas->SetScreenSize(_screenSize);
        canvas->UpdateLayout();
    }
}

void EventSystem::Raycast(Vec2 screen) {
    // Within one batch of events the layout is refreshed once, before the first.
    if (!_inBatch)
        Refresh();
    _hits.clear();
    // Collected for every raycast, since handlers called between two events may enable or disable
    // raycasters.
    detail::RunningRaycasters().Collect(*_scenes, _raycasters, [](const GraphicRaycaster&) { return true; });
    for (GraphicRaycaster* raycaster : _raycasters)
        raycaster->Raycast(screen, _hits);
    StableSort(_hits.begin(), _hits.end(),
               [](const RaycastResult& a, const RaycastResult& b) { return HitGoesFirst(a.order, b.order); });
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
    Raycast(screen);
    return _hits;
}

RaycastResult EventSystem::RaycastTop(Vec2 screen) {
    Raycast(screen);
    // With nothing hit, the result has no object, which callers read as being over nothing.
    return _hits.empty() ? RaycastResult{} : _hits.front();
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
    const PointerEventData* data = Pointer(pointerId);
    // A hovered object that has been destroyed reads as null, so the pointer then counts as off
    // the UI.
    return data && data->pointerEnter;
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    for (const PointerEventData& data : _pointers)
        if (data.pointerId == pointerId)
            return &data;
    return nullptr;
}

void EventSystem::Process(const Input& input) {
    // A size with a zero or negative side is ignored and the last good one kept, as the layout
    // scale is worked out from it.
    if (input.ScreenSize().x > 0 && input.ScreenSize().y > 0)
        _screenSize = input.ScreenSize();
    Process(input.PointerEvents());
}

void EventSystem::Process(const std::vector<PointerEvent>& events) {
    if (events.empty())
        return;
    Refresh();
    // While this is set, Raycast trusts the layout just refreshed and does not run it again for
    // each event.
    _inBatch = true;
    for (const auto& e : events)
        ProcessOne(e);
    _inBatch = false;
}

void EventSystem::Process(const PointerEvent& event) {
    Refresh();
    _inBatch = true;
    ProcessOne(event);
    _inBatch = false;
}

void EventSystem::ProcessOne(const PointerEvent& event) {
    auto it = std::find_if(_pointers.begin(), _pointers.end(),
                           [&](const PointerEventData& d) { return d.pointerId == event.id; });
    switch (event.type) {
    case PointerEvent::Type::Down: {
        PointerEventData data;
        data.pointerId = event.id;
        data.kind = event.kind;
        // The press position stays fixed while `position` follows the pointer; the drag threshold
        // is measured between them.
        data.position = data.pressPosition = event.position;
        // A Down for an id already known replaces its record whole, so nothing of the earlier
        // press carries over.
        if (it == _pointers.end())
            it = _pointers.insert(_pointers.end(), std::move(data));
        else
            *it = std::move(data);
        Down(*it);
        break;
    }
    case PointerEvent::Type::Move:
        if (it != _pointers.end())
            Move(*it, event.position);
        break;
    case PointerEvent::Type::Up:
    case PointerEvent::Type::Cancel:
        if (it != _pointers.end()) {
            // A release at a new place is handled as a move first, so the click is judged by what
            // lies under the release point. A cancel keeps the last position.
            if (event.position != it->position && event.type == PointerEvent::Type::Up)
                Move(*it, event.position);
            Up(*it, event.type == PointerEvent::Type::Cancel);
            // Handlers may have pressed other pointers meanwhile: find this one again.
            std::erase_if(_pointers, [&](const PointerEventData& d) { return d.pointerId == event.id; });
        }
        break;
    }
}

void EventSystem::Hover(PointerEventData& data, SceneObject* target) {
    SceneObject* old = data.pointerEnter.Get();
    if (old == target)
        return;
    // Exit the objects the pointer left and enter the new ones; shared ancestors hear nothing. The
    // lists are borrowed from the event system (a handler that routes events itself gets fresh ones).
    std::vector<Handle<SceneObject>> exits = std::move(_exits), enters = std::move(_enters);
    exits.clear();
    enters.clear();
    // Going from A/B/C to A/B/D exits C and enters D, while A and B stay entered. A null target
    // exits the whole old chain.
    for (SceneObject* o = old; o; o = o->Parent())
        if (!InChain(target, o))
            exits.push_back(o->Weak());
    for (SceneObject* o = target; o; o = o->Parent())
        if (!InChain(old, o))
            enters.push_back(o->Weak());
    // Set before any handler runs, so one that asks IsPointerOverUi gets the new answer.
    data.pointerEnter = target ? target->Weak() : Handle<SceneObject>();
    for (auto& h : exits)
        Execute<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    // Exits went from the leaf up; enters go from the outermost object down, so a parent is
    // entered before its child.
    for (auto it = enters.rbegin(); it != enters.rend(); ++it)
        Execute<IPointerEnterHandler>(it->Get(), [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
    // Handed back so the next hover change can reuse their storage.
    _exits = std::move(exits);
    _enters = std::move(enters);
}

void EventSystem::Down(PointerEventData& data) {
    data.currentRaycast = RaycastTop(data.position);
    // Kept for the whole press, while currentRaycast changes with each move.
    data.pressRaycast = data.currentRaycast;
    SceneObject* hit = data.currentRaycast.object.Get();
    data.pressEventCamera.reset();
    if (hit)
        if (Canvas* canvas = detail::FindInParent<Canvas>(*hit))
            data.pressEventCamera = canvas->EventCamera();
    // Before the press, so the object hears its enter ahead of its down.
    Hover(data, hit);

    data.eligibleForClick = true;
    data.delta = Vec2(0.0f);
    // Set before the handlers below, which may clear it to let the drag begin at the first move.
    data.useDragThreshold = true;
    data.rawPointerPress = hit ? hit->Weak() : Handle<SceneObject>();
    SceneObject* press =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Nothing takes the down: the press still goes to whatever would take the click.
    if (!press)
        press = FindHandler<IPointerClickHandler>(hit);
    data.pointerPress = press ? press->Weak() : Handle<SceneObject>();
    // Looked up apart from the press: a button in a list can take the press while the list above
    // it takes the drag.
    SceneObject* drag = FindHandler<IDragHandler>(hit);
    data.pointerDrag = drag ? drag->Weak() : Handle<SceneObject>();
    data.dragging = false;
    Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Move(PointerEventData& data, Vec2 position) {
    // Taken before the position is overwritten, which would leave it zero.
    data.delta = position - data.position;
    data.position = position;
    data.currentRaycast = RaycastTop(position);
    Hover(data, data.currentRaycast.object.Get());

    SceneObject* drag = data.pointerDrag.Get();
    if (!drag)
        return;
    if (!data.dragging) {
        // Measured from the press, not from the last event: with a threshold of 10, two moves of 6
        // the same way start the drag at 12. The delta is then still 6, that of the last move
        // alone.
        bool far = glm::length(position - data.pressPosition) >= _dragThreshold;
        if (data.useDragThreshold && !far)
            return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        // A drag taken by another object (a list under a button) ends the button's press without a click.
        if (SceneObject* press = data.pointerPress.Get(); press && press != data.pointerDrag.Get()) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            // Either of these stops the click in Up, and without a press target Up does not send a
            // second OnPointerUp.
            data.eligibleForClick = false;
            data.pointerPress.Reset();
        }
    }
    // Read again, since the begin handler may have destroyed the object. The move that starts a
    // drag thus sends both begin and drag.
    Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

// The order is up, click, end of drag, then exits. A cancel leaves out only the click.
void EventSystem::Up(PointerEventData& data, bool cancelled) {
    SceneObject* press = data.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Climbs from what is under the pointer now, so pressing a button's label and releasing on its
    // icon still finds the same button.
    SceneObject* clickTarget = FindHandler<IPointerClickHandler>(data.currentRaycast.object.Get());
    if (!cancelled && press && data.eligibleForClick && clickTarget == press) {
        // Before the handler, which may disable or destroy what was clicked.
        _clicked.Invoke(*press);
        // Fetched again because a listener of the click event may have destroyed the object.
        if (SceneObject* still = data.pointerPress.Get())
            Execute<IPointerClickHandler>(still, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging)
        Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    // Cleared before the last Hover, so exit handlers see a pointer that no longer presses or
    // drags anything.
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.pointerDrag.Reset();
    // A lifted finger is no longer over anything; the mouse's hover ends with its button too, since
    // it only reports positions while held.
    Hover(data, nullptr);
}

} // namespace engine
