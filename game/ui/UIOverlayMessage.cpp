/*
 * Runs a one-at-a-time text bubble, using its object's active flag as the busy state. Init
 * deactivates the object and prepares two paused scale sequences. Show sets the text, activates
 * the object, replays the growing sequence and starts two routines: one fits the label's width a
 * frame later, the other replays the shrinking sequence after HideDelay. Completing the shrink
 * deactivates the object, which lets the next Show through.
 */
#include "game/ui/UIOverlayMessage.h"

#include "engine/content/ContentFields.h"
#include "engine/core/SceneObject.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/SceneTweens.h"

namespace furrow {

namespace {
constexpr float kBubbleDuration = 0.4f;
} // namespace

void UIOverlayMessage::Describe(engine::ContentFields<UIOverlayMessage>& fields) {
    fields.Field("_messageLabel", &UIOverlayMessage::_messageLabel);
    fields.Field("_labelRect", &UIOverlayMessage::_labelRect);
    fields.Field("_element", &UIOverlayMessage::_element);
    fields.Field("_backgroundRect", &UIOverlayMessage::_backgroundRect);
}

void UIOverlayMessage::Init() {
    ServiceBehaviour::Init();
    // Showing a message activates this object; that must not run the set-up (and hide it) again.
    if (_initialized)
        return;
    _initialized = true;
    _transform = GetComponent<engine::RectTransform>();
    Object().SetActive(false);

    engine::RectTransform* background = _backgroundRect.Get();
    // Without a tween manager or a background both sequences stay null, which is why Show and its
    // delayed routine test them before restarting.
    if (!_tweens || !background)
        return;
    engine::Transform& bubble = background->GetTransform();

    auto grow = engine::Scale(*_tweens, bubble, 1.0f, kBubbleDuration);
    grow->SetFrom(engine::Vec3(0.0f));
    grow->SetEase(engine::Ease::OutQuad);
    auto appear = _tweens->CreateSequence();
    appear->Append(grow);
    appear->SetAutoKill(false);
    // Held ready rather than run once here: a first run would hide a message shown in its 0.4 s.
    appear->Pause();
    _appearSequence = appear;

    auto shrink = engine::Scale(*_tweens, bubble, 0.0f, kBubbleDuration);
    shrink->SetFrom(engine::Vec3(1.0f));
    shrink->SetEase(engine::Ease::OutQuad);
    auto hide = _tweens->CreateSequence();
    hide->Append(shrink);
    // The callback captures a weak handle rather than this, so a completion after the object is
    // gone does nothing.
    engine::Handle<engine::SceneObject> self = Object().Weak();
    hide->OnComplete([self] {
        if (engine::SceneObject* o = self.Get())
            o->SetActive(false);
    });
    hide->SetAutoKill(false);
    hide->Pause();
    _hideSequence = hide;
}

void UIOverlayMessage::Show(std::string text) {
    // The object stays active until the shrink completes, so calls are dropped for about 2.0 + 0.4
    // = 2.4 s, not just for HideDelay.
    if (Object().ActiveSelf())
        return;
    if (engine::Text* label = _messageLabel.Get())
        label->SetText(std::move(text));
    Object().SetActive(true);
    if (_appearSequence)
        _appearSequence->Restart();

    // The label is laid out by the end of this frame; measure it at the next one.
    engine::StartRoutine(*this, [this](engine::CancellationToken token) -> engine::Task<> {
        co_await engine::NextFrame(engine::Timing::Update, token);
        FitWidth();
    });
    engine::StartRoutine(*this, [this](engine::CancellationToken token) -> engine::Task<> {
        co_await engine::Delay(HideDelay, token);
        if (_hideSequence)
            _hideSequence->Restart();
    });
}

void UIOverlayMessage::FitWidth() {
    engine::RectTransform* label = _labelRect.Get();
    engine::LayoutElement* element = _element.Get();
    if (!_transform || !label || !element)
        return;
    // With this rectangle 1080 wide the limit is 1080 - 80 = 1000: a label 1200 wide gets a
    // preferred width of 1000 and keeps its preferred height, while one 900 wide is left alone.
    const float limit = _transform->Size().x - ScreenOffset;
    if (label->Size().x > limit) {
        element->SetEnabled(true);
        element->SetPreferredSize(engine::Vec2(limit, element->PreferredSize().y));
    }
}

} // namespace furrow
