// engine/ui/Slider: a horizontal value picker — press or drag along its rectangle to choose a value
// between a minimum and a maximum, optionally whole numbers only. It shows the value by stretching an
// optional fill rectangle and moving an optional handle along its width.
// Owns the value and its change event; does not own how the track looks beyond those two rectangles.
// Main thread; the event system calls the handlers before the frame's update.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "engine/reactive/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    Slider() = default;
    // A copy keeps the range, the value and the parts; listeners stay with the original.
    Slider(const Slider& other)
        : Selectable(other), _minValue(other._minValue), _maxValue(other._maxValue),
          _wholeNumbers(other._wholeNumbers), _value(other._value), _fillRect(other._fillRect),
          _handleRect(other._handleRect) {}

    // Raised with the new value whenever it changes (not when an equal value is set).
    const EventStream<float>& OnValueChanged() const { return _onValueChanged; }

    float Value() const { return _value; }
    // Clamped to the range and, with whole numbers, rounded to the nearest.
    void SetValue(float value);
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    // The value is clamped into the new range (which may raise OnValueChanged).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);
    // Where the value sits in the range, 0..1 (0 for an empty range).
    float NormalizedValue() const;

    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

    // Content: "minValue", "maxValue", "wholeNumbers", "value", "fillRect", "handleRect", "interactable".
    static void Describe(ContentFields<Slider>& fields);

protected:
    void OnEnable() override;
    void OnCloned(const CloneMap& map) override;

private:
    float Clamped(float value) const;
    void SetFromPointer(const PointerEventData& data);
    void UpdateVisuals();

    float _minValue = 0;
    float _maxValue = 1;
    bool _wholeNumbers = false;
    float _value = 0;
    Handle<RectTransform> _fillRect;
    Handle<RectTransform> _handleRect;
    Event<float> _onValueChanged;
};

} // namespace engine
