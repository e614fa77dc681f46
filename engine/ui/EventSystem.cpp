#include "engine/ui/EventSystem.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/UiKinds.h"

#include <algorithm>

namespace engine {

// ---------------------------------------------------------------- raycaster

int GraphicRaycaster::SortOrderPriority() const {
    const Canvas* canvas = detail::Find<Canvas>(Object());
    if (!canvas || !canvas->IsScreenSpace())
        return INT_MIN;
    return canvas->SortingOrder();
}

void GraphicRaycaster::Raycast(Vec2 screen, std::vector<RaycastResult>& out) const {
    const Canvas* canvas = detail::Find<Canvas>(Object());
    if (!canvas || !canvas->Enabled())
        return;
    std::optional<UiCameraView> camera = canvas->EventCamera();
    bool world = !canvas->IsScreenSpace();
    if (world && !camera)
        return;
    const UiCameraView* cam = world ? &*camera : nullptr;
    Vec3 rayOrigin(0.0f), rayDirection(0, 0, 1);
    if (cam)
        cam->ScreenPointToRay(screen, rayOrigin, rayDirection);
    int priority = SortOrderPriority();
    for (const auto& entry : canvas->CollectGraphics()) {
        Graphic* g = entry.graphic;
        if (!g->RaycastTarget() || !entry.blocksRaycasts)
            continue;
        RectTransform* rect = g->Rect();
        if (!rect)
            continue;
        if (world && _ignoreReversed) {
            Vec3 facing = Vec3(rect->LocalToWorldMatrix() * Vec4(0, 0, 1, 0));
            if (glm::dot(facing, rayDirection) <= 0)
                continue;
        }
        Vec2 local;
        float distance = 0;
        if (!rect->ScreenPointToLocal(screen, cam, local, &distance))
            continue;
        if (!g->HitTest(local, rect->Rect()))
            continue;
        if (entry.clip && !entry.clip->Contains(Vec2(rect->LocalToCanvasMatrix() * Vec4(local, 0.0f, 1.0f))))
            continue;
        RaycastResult hit;
        hit.object = g->Object().Weak();
        hit.graphic = WeakRef(g);
        hit.raycaster = this;
        hit.order = {priority, world ? INT_MIN : entry.sortingOrder, entry.depth, distance, canvas};
        hit.screenPosition = screen;
        hit.distance = distance;
        out.push_back(hit);
    }
}

// ---------------------------------------------------------------- dispatch helpers

namespace {

// Calls `fn` on every live handler of type H on the first object at or above `start` that has one.
template <class H, class Fn>
SceneObject* ExecuteHierarchy(SceneObject* start, Fn fn) {
    for (SceneObject* o = start; o; o = o->Parent()) {
        std::vector<Handle<Component>> handlers;
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            Component& c = o->ComponentAt(i);
            if (dynamic_cast<H*>(&c) && c.IsActiveAndEnabled())
                handlers.push_back(WeakRef(&c));
        }
        if (handlers.empty())
            continue;
        Handle<SceneObject> keep = o->Weak();
        for (auto& h : handlers) {
            Component* c = h.Get();
            if (!c || !c->IsActiveAndEnabled())
                continue;
            SceneManager::Guard(c->Object().Path(), "pointer event", [&] { fn(*dynamic_cast<H*>(c)); });
        }
        return keep.Get();
    }
    return nullptr;
}

template <class H>
SceneObject* FindHandler(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->Parent())
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            Component& c = o->ComponentAt(i);
            if (dynamic_cast<H*>(&c) && c.IsActiveAndEnabled())
                return o;
        }
    return nullptr;
}

template <class H, class Fn>
void Execute(SceneObject* target, Fn fn) {
    if (!target)
        return;
    std::vector<Handle<Component>> handlers;
    for (size_t i = 0; i < target->ComponentCount(); ++i) {
        Component& c = target->ComponentAt(i);
        if (dynamic_cast<H*>(&c) && c.IsActiveAndEnabled())
            handlers.push_back(WeakRef(&c));
    }
    for (auto& h : handlers)
        if (Component* c = h.Get(); c && c->IsActiveAndEnabled())
            SceneManager::Guard(c->Object().Path(), "pointer event", [&] { fn(*dynamic_cast<H*>(c)); });
}

std::vector<SceneObject*> Chain(SceneObject* o) {
    std::vector<SceneObject*> chain;
    for (; o; o = o->Parent())
        chain.push_back(o);
    return chain;
}

} // namespace

// ---------------------------------------------------------------- event system

void EventSystem::Refresh() {
    for (size_t s = 0; s < _scenes->SceneCount(); ++s)
        for (Canvas* canvas : _scenes->SceneAt(s).FindComponents<Canvas>())
            if (canvas->IsRootCanvas()) {
                canvas->SetScreenSize(_screenSize);
                canvas->UpdateLayout();
            }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
    // Within one batch of events the layout is refreshed once, before the first.
    if (!_inBatch)
        Refresh();
    std::vector<RaycastResult> hits;
    for (size_t s = 0; s < _scenes->SceneCount(); ++s)
        for (GraphicRaycaster* raycaster : _scenes->SceneAt(s).FindComponents<GraphicRaycaster>())
            if (raycaster->Enabled())
                raycaster->Raycast(screen, hits);
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        return HitGoesFirst(a.order, b.order);
    });
    return hits;
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() && it->second.pointerEnter;
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : &it->second;
}

void EventSystem::Process(const Input& input) {
    if (input.ScreenSize().x > 0 && input.ScreenSize().y > 0)
        _screenSize = input.ScreenSize();
    Process(input.PointerEvents());
}

void EventSystem::Process(const std::vector<PointerEvent>& events) {
    if (events.empty())
        return;
    Refresh();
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
    switch (event.type) {
    case PointerEvent::Type::Down: {
        PointerEventData data;
        data.pointerId = event.id;
        data.kind = event.kind;
        data.position = data.pressPosition = event.position;
        auto [it, inserted] = _pointers.insert_or_assign(event.id, std::move(data));
        Down(it->second);
        break;
    }
    case PointerEvent::Type::Move:
        if (auto it = _pointers.find(event.id); it != _pointers.end())
            Move(it->second, event.position);
        break;
    case PointerEvent::Type::Up:
    case PointerEvent::Type::Cancel:
        if (auto it = _pointers.find(event.id); it != _pointers.end()) {
            if (event.position != it->second.position && event.type == PointerEvent::Type::Up)
                Move(it->second, event.position);
            Up(it->second, event.type == PointerEvent::Type::Cancel);
            _pointers.erase(event.id);
        }
        break;
    }
}

void EventSystem::Hover(PointerEventData& data, SceneObject* target) {
    SceneObject* old = data.pointerEnter.Get();
    if (old == target)
        return;
    // Exit the objects the pointer left and enter the new ones; shared ancestors hear nothing.
    std::vector<SceneObject*> oldChain = Chain(old), newChain = Chain(target);
    std::vector<Handle<SceneObject>> exits, enters;
    for (SceneObject* o : oldChain)
        if (std::find(newChain.begin(), newChain.end(), o) == newChain.end())
            exits.push_back(o->Weak());
    for (SceneObject* o : newChain)
        if (std::find(oldChain.begin(), oldChain.end(), o) == oldChain.end())
            enters.push_back(o->Weak());
    data.pointerEnter = target ? target->Weak() : Handle<SceneObject>();
    for (auto& h : exits)
        Execute<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    for (auto it = enters.rbegin(); it != enters.rend(); ++it)
        Execute<IPointerEnterHandler>(it->Get(), [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
}

void EventSystem::Down(PointerEventData& data) {
    auto hits = RaycastAll(data.position);
    data.currentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    data.pressRaycast = data.currentRaycast;
    SceneObject* hit = data.currentRaycast.object.Get();
    data.pressEventCamera.reset();
    if (hit)
        if (Canvas* canvas = detail::FindInParent<Canvas>(*hit))
            data.pressEventCamera = canvas->EventCamera();
    Hover(data, hit);

    data.eligibleForClick = true;
    data.delta = Vec2(0.0f);
    data.useDragThreshold = true;
    data.rawPointerPress = hit ? hit->Weak() : Handle<SceneObject>();
    SceneObject* press =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Nothing takes the down: the press still goes to whatever would take the click.
    if (!press)
        press = FindHandler<IPointerClickHandler>(hit);
    data.pointerPress = press ? press->Weak() : Handle<SceneObject>();
    SceneObject* drag = FindHandler<IDragHandler>(hit);
    data.pointerDrag = drag ? drag->Weak() : Handle<SceneObject>();
    data.dragging = false;
    Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Move(PointerEventData& data, Vec2 position) {
    data.delta = position - data.position;
    data.position = position;
    auto hits = RaycastAll(position);
    data.currentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    Hover(data, data.currentRaycast.object.Get());

    SceneObject* drag = data.pointerDrag.Get();
    if (!drag)
        return;
    if (!data.dragging) {
        bool far = glm::length(position - data.pressPosition) >= _dragThreshold;
        if (data.useDragThreshold && !far)
            return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        // A drag taken by another object (a list under a button) ends the button's press without a click.
        if (SceneObject* press = data.pointerPress.Get(); press && press != data.pointerDrag.Get()) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress.Reset();
        }
    }
    Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Up(PointerEventData& data, bool cancelled) {
    SceneObject* press = data.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    SceneObject* clickTarget = FindHandler<IPointerClickHandler>(data.currentRaycast.object.Get());
    if (!cancelled && press && data.eligibleForClick && clickTarget == press)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (data.dragging)
        Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.pointerDrag.Reset();
    // A lifted finger is no longer over anything; the mouse's hover ends with its button too, since
    // it only reports positions while held.
    Hover(data, nullptr);
}

} // namespace engine
