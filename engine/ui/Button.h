// engine/ui/Button: a pressable UI element — Selectable (interactable flag, colour tint of a target
// graphic by state) and Button (a click event).
// Owns the pressed/hovered state and the click event; does not own what it looks like beyond the tint.
// Main thread; the event system calls the handlers before the frame's update.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/reactive/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct SelectableColors {
    Rgba normal{1, 1, 1, 1};
    Rgba highlighted{0.96f, 0.96f, 0.96f, 1};
    Rgba pressed{0.78f, 0.78f, 0.78f, 1};
    Rgba disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class State { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // Its own flag and every CanvasGroup above it.
    bool IsInteractable() const;
    State CurrentState() const;

    // The graphic tinted by state (null: none).
    void SetTargetGraphic(Graphic* graphic);
    Graphic* TargetGraphic() const { return _target.Get(); }
    const SelectableColors& Colors() const { return _colors; }
    void SetColors(const SelectableColors& colors);

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

protected:
    // Without a target set, the graphic on the same object is the one tinted.
    void Awake() override;
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override { _target = map.Remap(_target); }
    void ApplyTint();

private:
    bool _interactable = true;
    bool _pressed = false;
    bool _hovered = false;
    Handle<Graphic> _target;
    SelectableColors _colors;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    // A copy keeps the look and settings; listeners stay with the original.
    Button(const Button& other) : Selectable(other) {}

    // Raised on a click while interactable.
    const EventStream<>& OnClick() const { return _onClick; }
    // What a click does, for code that simulates one (tutorial bots, tests).
    void Press();

    void OnPointerClick(PointerEventData& data) override;

    static void Describe(ContentFields<Button>& fields);

private:
    Event<> _onClick;
};

} // namespace engine
