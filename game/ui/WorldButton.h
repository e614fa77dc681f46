// game/ui/WorldButton: a pressable part of a panel in the 3-D world (a bubble over a building). It
// squashes its authored rectangles while pressed, springs them back when the finger lifts or slides off,
// and runs the action it was set up with on a click. The squashes run on unscaled time. Main thread;
// pointer handlers run before the frame's update.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <vector>

namespace furrow {

class WorldButton : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerExitHandler,
                    public engine::IPointerClickHandler {
public:
    WorldButton() = default;

    void Construct(engine::TweenManager& tweens) { _tweens = &tweens; }

    // What a click runs from now on; an empty action makes clicks do nothing.
    void Setup(std::function<void()> action) { _action = std::move(action); }
    bool HasAction() const { return static_cast<bool>(_action); }

    float ScaleReference() const { return _scaleReference; }
    void SetScaleReference(float scale) { _scaleReference = scale; }
    void SetScaleObjects(std::vector<engine::Handle<engine::RectTransform>> objects) {
        _scaleObjects = std::move(objects);
    }

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;

    static void Describe(engine::ContentFields<WorldButton>& fields) {
        fields.Field("_scaleReference", &WorldButton::_scaleReference);
        fields.Field("_scaleObjects", &WorldButton::_scaleObjects);
    }

private:
    void Release();

    float _scaleReference = 0.9f;
    std::vector<engine::Handle<engine::RectTransform>> _scaleObjects;
    std::function<void()> _action;
    engine::TweenManager* _tweens = nullptr;
};

} // namespace furrow
