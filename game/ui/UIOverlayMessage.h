// game/ui/UIOverlayMessage: a short message in a bubble that pops up, stays HideDelay seconds and
// shrinks away ("NO INTERNET CONNECTION"). While one is on screen further messages are dropped. A long
// message wraps to keep ScreenOffset from the edges. One process-wide service. Main thread; the bubble's
// sequences are built once and replayed, the waits run on the frame update in scaled time.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/ServiceBehaviour.h"
#include "game/services/IOverlayMessage.h"

#include <string>

namespace furrow {

class UIOverlayMessage : public ServiceBehaviour<UIOverlayMessage>, public IOverlayMessage {
public:
    static constexpr float HideDelay = 2.0f;
    static constexpr float ScreenOffset = 80.0f;

    UIOverlayMessage() = default;

    void Construct(engine::TweenManager& tweens) { _tweens = &tweens; }

    // Shows `text`; ignored while a message is on screen.
    void Show(std::string text) override;

    // Authored.
    void SetParts(engine::Text* messageLabel, engine::RectTransform* labelRect,
                  engine::LayoutElement* element, engine::RectTransform* backgroundRect) {
        _messageLabel = WeakRef(messageLabel);
        _labelRect = WeakRef(labelRect);
        _element = WeakRef(element);
        _backgroundRect = WeakRef(backgroundRect);
    }

    static void Describe(engine::ContentFields<UIOverlayMessage>& fields);

protected:
    void Init() override;

private:
    void FitWidth();

    engine::Handle<engine::Text> _messageLabel;
    engine::Handle<engine::RectTransform> _labelRect;
    engine::Handle<engine::LayoutElement> _element;
    engine::Handle<engine::RectTransform> _backgroundRect;
    engine::RectTransform* _transform = nullptr;
    engine::TweenPtr _appearSequence;
    engine::TweenPtr _hideSequence;
    engine::TweenManager* _tweens = nullptr;
    bool _initialized = false;
};

} // namespace furrow
