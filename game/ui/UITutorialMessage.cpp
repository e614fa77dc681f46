#include "game/ui/UITutorialMessage.h"

#include "engine/content/ContentFields.h"
#include "engine/core/SceneObject.h"
#include "engine/task/TaskScheduler.h"
#include "game/support/AsyncTokenUtil.h"

namespace furrow {

void UITutorialMessage::Describe(engine::ContentFields<UITutorialMessage>& fields) {
    fields.Field("_button", &UITutorialMessage::_button);
    fields.Field("_messageLabel", &UITutorialMessage::_messageLabel);
    fields.Field("_appearController", &UITutorialMessage::_appearController);
    fields.Field("_disappearController", &UITutorialMessage::_disappearController);
    fields.Field("_showTime", &UITutorialMessage::_showTime);
}

void UITutorialMessage::Awake() {
    ServiceBehaviour::Awake();
    if (engine::Button* button = _button.Get())
        _tap = button->OnClick().Subscribe([this] {
            const engine::Text* label = _messageLabel.Get();
            Show(label ? label->GetText() : std::string(), _isHideNeeded);
        });
}

void UITutorialMessage::Init() {
    ServiceBehaviour::Init();
    // Showing activates this object; that must not hide it again.
    if (_initialized)
        return;
    _initialized = true;
    Object().SetActive(false);
}

void UITutorialMessage::Show(std::string text, bool isHideNeeded) {
    if (engine::Text* label = _messageLabel.Get())
        label->SetText(std::move(text));
    _isHideNeeded = isHideNeeded;
    Object().SetActive(true);
    if (BaseTweenController* appear = _appearController.Get())
        appear->Play();
    engine::CancellationToken token =
        engine::LinkTokens(AsyncTokenUtil::RefreshToken(_token), LifetimeToken());
    HideAfterShowTime(token).Forget();
}

engine::Task<> UITutorialMessage::HideAfterShowTime(engine::CancellationToken token) {
    co_await engine::Delay(_showTime, token);
    if (BaseTweenController* disappear = _disappearController.Get()) {
        disappear->Play();
        co_await engine::Delay(disappear->Duration(), token);
    }
    if (_isHideNeeded)
        Object().SetActive(false);
}

void UITutorialMessage::Hide() {
    AsyncTokenUtil::CancelToken(_token);
    Object().SetActive(false);
}

} // namespace furrow
