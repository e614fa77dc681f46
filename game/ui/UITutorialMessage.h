// game/ui/UITutorialMessage: the tutorial's instruction overlay. Each step's text appears with an
// optional animation, stays its show time, then disappears (or, when the step says so, stays on screen
// in its disappeared look, and a tap shows it again). One process-wide service. Main thread; the
// pending hide is a task on the frame update in scaled time, cancelled by the next Show or Hide. While a
// popup is open the message steps out of its way (the market's header sits where it shows) and comes
// back, shown afresh, when the last popup has closed.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/content/ContentFields.h"
#include "engine/reactive/Subscription.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/frame/ServiceBehaviour.h"
#include "game/ui/BaseTweenController.h"

#include <memory>
#include <string>
#include <vector>

namespace furrow {

class Window;

class UITutorialMessage : public ServiceBehaviour<UITutorialMessage> {
public:
    UITutorialMessage() = default;

    void Show(std::string text, bool isHideNeeded);
    // Cancels the pending hide and hides the message at once.
    void Hide();
    // The instruction shown last.
    std::string Text() const { return _messageLabel ? _messageLabel->GetText() : std::string(); }
    // A popup is open over the game: the message's panel is hidden.
    bool IsCoveredByPopup() const;

    // Authored.
    void SetParts(engine::Button* button, engine::Text* messageLabel, BaseTweenController* appear,
                  BaseTweenController* disappear) {
        _button = WeakRef(button);
        _messageLabel = WeakRef(messageLabel);
        _appearController = WeakRef(appear);
        _disappearController = WeakRef(disappear);
    }
    void SetShowTime(float seconds) { _showTime = seconds; }

    static void Describe(engine::ContentFields<UITutorialMessage>& fields);

protected:
    void Awake() override;
    void Init() override;

private:
    engine::Task<> HideAfterShowTime(engine::CancellationToken token);
    void OnWindowShown(Window& window);
    void OnWindowHidden(Window& window);
    // The panel shows unless a popup covers it.
    void RefreshCover();

    engine::Handle<engine::Button> _button;
    engine::Handle<engine::Text> _messageLabel;
    engine::Handle<BaseTweenController> _appearController;
    engine::Handle<BaseTweenController> _disappearController;
    float _showTime = 3;
    std::unique_ptr<engine::CancellationSource> _token;
    bool _isHideNeeded = false;
    bool _initialized = false;
    engine::Subscription _tap;
    std::vector<engine::Handle<Window>> _popups; // shown and not yet hidden
    engine::Subscription _windowShown;
    engine::Subscription _windowHidden;
};

} // namespace furrow
