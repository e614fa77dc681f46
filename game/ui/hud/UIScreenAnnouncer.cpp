/*
 * Draws a cheer text, writes it to the labels and plays the appear animation, then leaves a task
 * to reverse it after the show time. The text on show is also the memory that the next draw
 * compares against, and each call refreshes the token so that only the newest task does the
 * hiding.
 */
#include "game/ui/hud/UIScreenAnnouncer.h"

#include "engine/core/SceneObject.h"
#include "engine/task/TaskScheduler.h"
#include "game/support/AsyncTokenUtil.h"
#include "game/support/RandomValueGenerator.h"

#include <algorithm>
#include <cstdint>

namespace furrow {

void UIScreenAnnouncer::Describe(engine::ContentFields<UIScreenAnnouncer>& fields) {
    fields.Field("_announcerLabels", &UIScreenAnnouncer::_announcerLabels);
    fields.Field("_appearAnnouncerController", &UIScreenAnnouncer::_appearAnnouncerController).Required();
    fields.Field("_texts", &UIScreenAnnouncer::_texts).Required();
    fields.Field("_showTime", &UIScreenAnnouncer::_showTime);
}

std::string UIScreenAnnouncer::DrawText() {
    if (_texts.empty())
        return {};
    // The rule "not the last one again" only has an end with another text to draw.
    const bool canDiffer =
        std::any_of(_texts.begin(), _texts.end(), [&](const std::string& t) { return t != _text; });
    RandomValueGenerator& random = _random ? *_random : _ownRandom;
    const auto last = static_cast<std::int32_t>(_texts.size()) - 1;
    std::string drawn;
    // Repeats until the text differs, comparing texts and not indexes: with A, A, B and A shown
    // last, indexes 0 and 1 are drawn again and only 2 ends the loop.
    do
        drawn = _texts[static_cast<size_t>(random.GenerateRandom<std::int32_t>(0, last))];
    while (canDiffer && drawn == _text);
    return drawn;
}

void UIScreenAnnouncer::ShowAnnouncer() {
    // DrawText reads the old value of _text, so it is replaced only once the draw is done.
    _text = DrawText();
    for (const auto& label : _announcerLabels)
        if (engine::Text* shown = label.Get())
            shown->SetText(_text);
    if (BaseTweenController* appear = _appearAnnouncerController.Get())
        appear->Play();
    engine::CancellationToken token =
        engine::LinkTokens(AsyncTokenUtil::RefreshToken(_announcerCancellationTokenSource), LifetimeToken());
    HideAfterShowTime(token).Forget();
}

engine::Task<> UIScreenAnnouncer::HideAfterShowTime(engine::CancellationToken token) {
    co_await engine::Delay(_showTime, token);
    if (BaseTweenController* appear = _appearAnnouncerController.Get()) {
        appear->Stop();
        appear->PlayBackwards();
    }
    // The holder is kept (cancelled) for the next announcement's token: showing one allocates nothing.
    if (_announcerCancellationTokenSource)
        _announcerCancellationTokenSource->Cancel();
}

} // namespace furrow
