// game/ui/hud/UIScreenAnnouncer: the short cheer over the play field when a field reaches its next stage
// ("GREAT!"). Each announcement draws one of the authored texts, never the one shown last (with fewer
// than two distinct texts there is nothing else to draw, and the text may repeat), plays the appear
// animation and, after the show time, plays it backwards. Main thread; the pending hide is a task on the
// frame update in scaled time, cancelled by the next announcement.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/task/Task.h"
#include "engine/ui/Graphic.h"
#include "game/support/RandomValueGenerator.h"
#include "game/ui/BaseTweenController.h"

#include <memory>
#include <string>
#include <vector>

namespace furrow {

class UIScreenAnnouncer : public engine::Component {
public:
    UIScreenAnnouncer() = default;

    // `random` is the game's random source; without one the announcer draws from its own.
    void Construct(RandomValueGenerator* random) { _random = random; }

    void ShowAnnouncer();
    // The text shown last, "" before the first announcement.
    const std::string& Text() const { return _text; }

    static void Describe(engine::ContentFields<UIScreenAnnouncer>& fields);

private:
    std::string DrawText();
    engine::Task<> HideAfterShowTime(engine::CancellationToken token);

    std::vector<engine::Handle<engine::Text>> _announcerLabels;
    engine::Handle<BaseTweenController> _appearAnnouncerController;
    std::vector<std::string> _texts;
    float _showTime = 1.2f;
    std::string _text;
    std::unique_ptr<engine::CancellationSource> _announcerCancellationTokenSource;
    RandomValueGenerator* _random = nullptr;
    RandomValueGenerator _ownRandom;
};

} // namespace furrow
