/*
 * Holds a number within a range and mirrors it in the anchors of a fill and a handle rectangle.
 * Pointer presses and drags are turned into a point on the track, then a fraction, then a value.
 * That value and changes to the range or rounding all pass through SetValue, which limits the
 * value, updates the visuals and raises the event.
 */
#include "engine/ui/Slider.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Clamped(float value) const {
    // The bounds are sorted because std::clamp needs low <= high, while the minimum may be set
    // above the maximum.
    const float low = std::min(_minValue, _maxValue);
    const float high = std::max(_minValue, _maxValue);
    value = std::clamp(value, low, high);
    return _wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
    const float next = Clamped(value);
    // Visuals follow even an unchanged value: the range may have moved under it.
    const bool changed = next != _value;
    _value = next;
    UpdateVisuals();
    // Raised last, so listeners that read the slider find the new value and visuals in place.
    if (changed)
        _onValueChanged.Invoke(_value);
}

void Slider::SetMinValue(float value) {
    _minValue = value;
    SetValue(_value);
}

void Slider::SetMaxValue(float value) {
    _maxValue = value;
    SetValue(_value);
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    SetValue(_value);
}

float Slider::NormalizedValue() const {
    const float span = _maxValue - _minValue;
    // Guards the division for an empty range. A reversed range works: from 10 to 0, the value 7
    // gives -3 / -10 = 0.3.
    if (std::abs(span) < 1e-6f)
        return 0;
    return std::clamp((_value - _minValue) / span, 0.0f, 1.0f);
}

void Slider::SetFillRect(RectTransform* fill) {
    _fillRect = WeakRef(fill);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    _handleRect = WeakRef(handle);
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    // The copy constructor took over the original's handles, so both go through the clone map
    // here.
    _fillRect = map.Remap(_fillRect);
    _handleRect = map.Remap(_handleRect);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    SetFromPointer(data);
}

// The thumb moves from the first pixel, not after the drag threshold.
void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data) {
    SetFromPointer(data);
}

void Slider::SetFromPointer(const PointerEventData& data) {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    const RectTransform* rect = Object().GetComponent<RectTransform>();
    if (!rect)
        return;
    Vec2 local(0.0f);
    const UiCameraView* camera = data.pressEventCamera ? &*data.pressEventCamera : nullptr;
    if (!rect->ScreenPointToLocal(data.position, camera, local))
        return;
    const UiRect r = rect->Rect();
    const float width = r.Width();
    if (width <= 0)
        return;
    // Dragging past an end holds the value there. On a track from -100 to 100, local x 50 gives
    // 0.75, which is 7.5 in a range of 0 to 10.
    const float t = std::clamp((local.x - r.min.x) / width, 0.0f, 1.0f);
    SetValue(_minValue + t * (_maxValue - _minValue));
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (RectTransform* fill = _fillRect.Get()) {
        // Only the x anchors follow the value; the y anchors keep what was authored.
        fill->SetAnchorMin(Vec2(0, fill->AnchorMin().y));
        fill->SetAnchorMax(Vec2(t, fill->AnchorMax().y));
    }
    if (RectTransform* handle = _handleRect.Get()) {
        handle->SetAnchorMin(Vec2(t, handle->AnchorMin().y));
        handle->SetAnchorMax(Vec2(t, handle->AnchorMax().y));
    }
}

} // namespace engine
