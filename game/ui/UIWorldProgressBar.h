// game/ui/UIWorldProgressBar: the one fill bar that floats over an interaction area while the player
// waits for it to act. It follows GlobalData's shared activation progress and hides itself once the
// progress is back to 0. A process-wide service, created hidden at start-up; areas move it to
// themselves with Setup. Main thread; progress arrives on the physics step.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "game/frame/GlobalData.h"
#include "game/frame/ServiceBehaviour.h"
#include "game/support/SubscribersContainer.h"

namespace engine {
class Transform;
}

namespace furrow {

class UIWorldProgressBar : public ServiceBehaviour<UIWorldProgressBar> {
public:
    UIWorldProgressBar() = default;

    void Construct(GlobalData& globalData) { _globalData = &globalData; }

    // Shows the bar over `target` (its position plus _offset). It stays up, following the progress,
    // until the progress returns to 0.
    void Setup(engine::Transform& target);

    engine::UiImage* ProgressBar() const { return _progressBar.Get(); }
    void SetProgressBar(engine::UiImage* image) { _progressBar = WeakRef(image); }
    engine::Vec3 Offset() const { return _offset; }
    void SetOffset(engine::Vec3 offset) { _offset = offset; }

    static void Describe(engine::ContentFields<UIWorldProgressBar>& fields) {
        fields.Field("_progressBar", &UIWorldProgressBar::_progressBar);
        fields.Field("_offset", &UIWorldProgressBar::_offset);
    }

protected:
    void Init() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnProgressChanged(float value);

    SubscribersContainer _container;
    engine::Handle<engine::UiImage> _progressBar;
    engine::Vec3 _offset{0.0f};
    GlobalData* _globalData = nullptr;
    bool _isSubscribing = false;
};

} // namespace furrow
