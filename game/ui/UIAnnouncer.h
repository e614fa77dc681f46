// game/ui/UIAnnouncer: a floating text ("+12") shown at a world point, following it on screen (whole,
// while the point is on it) and gone after one second. The in-game interface keeps ten of them and hands
// out the free ones. Main thread.
#pragma once

#include "engine/base/Math.h"
#include "engine/task/TaskScheduler.h"
#include "engine/ui/Graphic.h"
#include "game/ui/SelfTweenController.h"
#include "game/ui/UIHud.h"

#include <string>

namespace furrow {

class UIAnnouncer final : public UIHud {
public:
    static constexpr float ShowTime = 1.0f;

    UIAnnouncer() = default;

    void Setup(InGameUISystem& inGameUISystem, engine::Vec3 position, const std::string& text,
               engine::Rgba color);
    // A new text on a showing announcer, which stays one second more from now (its rise is not replayed).
    void Prolong(const std::string& text);
    void Hide();

    engine::Vec3 Position() const override { return _setupPosition; }
    float HalfWidth() const override;
    engine::Text* Label() const { return _text.Get(); }

    static void Describe(engine::ContentFields<UIAnnouncer>& fields) {
        fields.Inherit<UIHud>();
        fields.Field("_text", &UIAnnouncer::_text).Required();
        fields.Field("_appearController", &UIAnnouncer::_appearController);
    }

private:
    void HideLater();

    engine::Handle<engine::Text> _text;
    engine::Handle<SelfTweenController> _appearController;
    engine::Vec3 _setupPosition{0.0f};
    engine::Routine _hide;
};

} // namespace furrow
