/*
 * Shows a text at a world point and times its own removal. Setup and Prolong both end in
 * HideLater, which restarts the countdown: a text prolonged after 0.7 s goes at 1.7 s.
 */
#include "game/ui/UIAnnouncer.h"

#include "engine/core/SceneObject.h"
#include "game/support/SceneObjectExtensions.h"
#include "game/ui/InGameUISystem.h"

namespace furrow {

void UIAnnouncer::Setup(InGameUISystem& inGameUISystem, engine::Vec3 position, const std::string& text,
                        engine::Rgba color) {
    // Activated before anything else, because the hide routine started below lives only while the
    // object is active.
    Object().SetActive(true);
    _setupPosition = position;
    UIHud::Setup(inGameUISystem);
    if (engine::Text* label = _text.Get()) {
        label->SetText(text);
        label->SetColor(color);
    }
    // Jumps to the point at once; easing would make a reused announcer glide over from its
    // previous place.
    SetupViewportPosition(ExpectedViewportPosition()); // the text's width keeps it on screen
    if (SelfTweenController* appear = _appearController.Get())
        appear->Play();
    HideLater();
}

void UIAnnouncer::Prolong(const std::string& text) {
    if (engine::Text* label = _text.Get())
        label->SetText(text);
    HideLater();
}

void UIAnnouncer::HideLater() {
    // Deactivation stops the routine, so a hidden announcer never hides a later text early.
    _hide.Stop();
    _hide = SceneObjectExtensions::InvokeWithDelay(*this, ShowTime, [this] { Hide(); });
}

float UIAnnouncer::HalfWidth() const {
    const engine::Text* label = _text.Get();
    // A text 100 wide with an outline of 2 gives 52.
    return label ? label->PreferredSize().x * 0.5f + label->OutlineWidth() : 0.0f;
}

void UIAnnouncer::Hide() {
    Object().SetActive(false);
}

} // namespace furrow
