// game/ui/BounceButton: a button that squashes its authored rectangles while pressed and springs them
// back when released (finger lifted or dragged off), with Pressed and Released events. The squashes run
// on unscaled time, so they bounce while the game is paused. Main thread; pointer handlers run before
// the frame's update.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/reactive/Event.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace furrow {

class BounceButton : public engine::Button {
public:
    BounceButton() = default;

    void Construct(engine::TweenManager& tweens) { _tweens = &tweens; }

    const engine::EventStream<>& Pressed() const { return _pressed; }
    const engine::EventStream<>& Released() const { return _released; }
    bool IsPressed() const { return _isPressed; }

    float ScaleReference() const { return _scaleReference; }
    void SetScaleReference(float scale) { _scaleReference = scale; }
    void SetScaleObjects(std::vector<engine::Handle<engine::RectTransform>> objects) {
        _scaleObjects = std::move(objects);
    }

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;

    static void Describe(engine::ContentFields<BounceButton>& fields);

protected:
    void OnDisable() override;

private:
    void Release();

    engine::Event<> _pressed;
    engine::Event<> _released;
    float _scaleReference = 0.9f;
    std::vector<engine::Handle<engine::RectTransform>> _scaleObjects;
    bool _isPressed = false;
    engine::TweenManager* _tweens = nullptr;
};

} // namespace furrow
