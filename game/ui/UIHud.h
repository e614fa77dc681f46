// game/ui/UIHud: a screen element that follows a point of the world: each physics step it eases its
// viewport anchor toward where the game camera sees Position() + _offset. Placed by viewport anchors,
// so it keeps its place on any screen size. Main thread.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "game/support/SubscribersContainer.h"

namespace furrow {

class InGameUISystem;

class UIHud : public engine::Component {
public:
    void Setup(InGameUISystem& inGameUISystem);
    // One step of following, over the physics step's time.
    void Refresh();
    bool IsActive() const { return Object().ActiveSelf(); }

    virtual engine::Vec3 Position() const = 0;
    // UI units either side of the anchor that must stay on screen while the point is on it.
    virtual float HalfWidth() const { return 0.0f; }
    // The viewport point the element is anchored at (0..1 from the top-left).
    engine::Vec2 ViewportPosition() const;

    static void Describe(engine::ContentFields<UIHud>& fields) {
        fields.Field("_offset", &UIHud::_offset);
        fields.Field("_lerpSpeed", &UIHud::_lerpSpeed);
    }

protected:
    UIHud() = default;

    void Awake() override { _transform = WeakRef(Object().GetComponent<engine::RectTransform>()); }
    void OnDisable() override { _container.FreeAllSubscribers(); }

    // Both anchors at the viewport point, the element centred on it.
    void SetupViewportPosition(engine::Vec2 position);
    // Where the game camera sees the point, moved in from the screen's edge far enough for the element
    // to show whole; a point off the screen is followed off it.
    engine::Vec2 ExpectedViewportPosition() const;

    SubscribersContainer _container;
    engine::Vec3 _offset{0.0f};
    float _lerpSpeed = 10;
    engine::Vec2 _expectedPosition{0.0f};
    engine::Handle<engine::RectTransform> _transform;
    engine::Handle<InGameUISystem> _inGameUISystem;
};

} // namespace furrow
