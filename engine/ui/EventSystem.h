// engine/ui/EventSystem: pointer routing for the UI — raycasts every canvas under a pointer, takes the
// topmost hit, and sends enter/exit, down/up/click and begin-drag/drag/end-drag to the components
// that implement the matching handler interface, walking up from the hit object.
// Owns per-pointer press and drag state; does not own input (engine/input feeds it) nor layout.
// Main thread. Process the frame's pointer events after input is polled and before the frame's update,
// so components read this frame's touches in every phase.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/input/Input.h"
#include "engine/reactive/Event.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiGeometry.h"

#include <climits>
#include <optional>
#include <vector>

namespace engine {

class Graphic;
class GraphicRaycaster;
class SceneManager;
class SceneObject;

struct RaycastResult {
    Handle<SceneObject> object;
    Handle<Graphic> graphic;
    const GraphicRaycaster* raycaster = nullptr; // valid during the Process call only
    HitOrderKey order;
    Vec2 screenPosition{0.0f};
    float distance = 0;
    bool IsValid() const { return static_cast<bool>(object); }
};

struct PointerEventData {
    int pointerId = 0;
    PointerKind kind = PointerKind::Mouse;
    Vec2 position{0.0f};      // pixels, y down
    Vec2 delta{0.0f};         // since the previous event of this pointer
    Vec2 pressPosition{0.0f}; // where it went down
    RaycastResult currentRaycast;
    RaycastResult pressRaycast;
    Handle<SceneObject> pointerEnter; // the object under the pointer
    Handle<SceneObject> pointerPress; // the object that took the press (and gets up and click)
    Handle<SceneObject> rawPointerPress;
    Handle<SceneObject> pointerDrag; // the object that takes the drag
    bool eligibleForClick = false;
    bool dragging = false;
    // A pointer-down or potential-drag handler may clear it to get drags from the first pixel.
    bool useDragThreshold = true;
    // The camera of the canvas the press landed on (none for overlay canvases).
    std::optional<UiCameraView> pressEventCamera;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// Makes a canvas's graphics hittable. Put it on the root canvas object.
class GraphicRaycaster : public Component {
public:
    // Hits of raycasters with a higher priority come first. Screen-space canvases use their sorting
    // order; world-space ones come after every screen-space canvas unless a subclass says otherwise.
    virtual int SortOrderPriority() const;
    // Whether it takes pointers now; a subclass may stand down for a while (its canvas still draws).
    virtual bool IsAcceptingPointers() const { return true; }
    // World-space panels seen from behind are not hit.
    bool IgnoreReversedGraphics() const { return _ignoreReversed; }
    void SetIgnoreReversedGraphics(bool ignore) { _ignoreReversed = ignore; }

    // Appends every graphic of this canvas under `screen` (pixels, y down).
    void Raycast(Vec2 screen, std::vector<RaycastResult>& out) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _ignoreReversed = true;
    mutable std::vector<Canvas::GraphicEntry> _entries; // kept between raycasts: no allocation per ray
};

class EventSystem {
public:
    explicit EventSystem(SceneManager& scenes) : _scenes(&scenes) {}
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The drawable size; every root screen-space canvas is kept at it.
    void SetScreenSize(Vec2 pixels) { _screenSize = pixels; }
    Vec2 ScreenSize() const { return _screenSize; }
    // Pixels a press must travel before it becomes a drag.
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }
    float DragThreshold() const { return _dragThreshold; }

    // Routes this frame's pointer events, in order.
    void Process(const Input& input);
    void Process(const std::vector<PointerEvent>& events);
    void Process(const PointerEvent& event);

    // Every hit under a screen point, topmost first (also refreshes layouts).
    std::vector<RaycastResult> RaycastAll(Vec2 screen);
    // The topmost hit (invalid when nothing is hit), without copying the rest.
    RaycastResult RaycastTop(Vec2 screen);
    // Whether a held pointer is over UI (game code ignores such touches for the world).
    bool IsPointerOverUi(int pointerId) const;
    const PointerEventData* Pointer(int pointerId) const;
    // Raised as a click is delivered, just before its handler runs, with the object that takes it (a
    // button's press sound: the button is still as it was when tapped).
    const EventStream<SceneObject&>& Clicked() const { return _clicked; }

private:
    void Refresh();
    // Fills _hits, topmost first.
    void Raycast(Vec2 screen);
    void ProcessOne(const PointerEvent& event);
    void Down(PointerEventData& data);
    void Move(PointerEventData& data, Vec2 position);
    void Up(PointerEventData& data, bool cancelled);
    void Hover(PointerEventData& data, SceneObject* target);

    SceneManager* _scenes;
    Vec2 _screenSize{1080, 1920};
    float _dragThreshold = 10;
    // Few pointers are ever down at once; a list kept between frames allocates nothing per press.
    std::vector<PointerEventData> _pointers;
    bool _inBatch = false;
    // Refilled on every use; kept so a steady frame allocates nothing.
    std::vector<Canvas*> _canvases;
    std::vector<GraphicRaycaster*> _raycasters;
    std::vector<RaycastResult> _hits;
    std::vector<Handle<SceneObject>> _exits, _enters;
    Event<SceneObject&> _clicked;
};

} // namespace engine
