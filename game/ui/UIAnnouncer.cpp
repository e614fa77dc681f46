#include "game/ui/UIAnnouncer.h"

#include "engine/core/SceneObject.h"
#include "game/support/SceneObjectExtensions.h"
#include "game/ui/InGameUISystem.h"

namespace furrow {

void UIAnnouncer::Setup(InGameUISystem& inGameUISystem, engine::Vec3 position, const std::string& text,
                        engine::Rgba color) {
    Object().SetActive(true);
    _setupPosition = position;
    UIHud::Setup(inGameUISystem);
    SetupViewportPosition(ExpectedViewportPosition());
    if (SelfTweenController* appear = _appearController.Get())
        appear->Play();
    if (engine::Text* label = _text.Get()) {
        label->SetText(text);
        label->SetColor(color);
    }
    // Deactivation stops the routine, so a hidden announcer never hides a later text early.
    _hide.Stop();
    _hide = SceneObjectExtensions::InvokeWithDelay(*this, ShowTime, [this] { Hide(); });
}

void UIAnnouncer::Hide() {
    Object().SetActive(false);
}

} // namespace furrow
