/*
 * Puts a crop's icon on a card and starts a task that later plays the appearance backwards. Each
 * Show refreshes the token, which ends the wait of the one before, so an older task cannot hide a
 * newer card early.
 */
#include "game/ui/hud/UINewPlantingField.h"

#include "engine/core/SceneObject.h"
#include "engine/task/TaskScheduler.h"
#include "game/fields/HarvestSettings.h"
#include "game/support/AsyncTokenUtil.h"
#include "game/ui/hud/HarvestIcon.h"

namespace furrow {

void UINewPlantingField::Describe(engine::ContentFields<UINewPlantingField>& fields) {
    fields.Field("_image", &UINewPlantingField::_image).Required();
    fields.Field("_appearAnnouncerController", &UINewPlantingField::_appearAnnouncerController).Required();
    fields.Field("_showTime", &UINewPlantingField::_showTime);
}

void UINewPlantingField::Show(HarvestType harvestType) {
    _iconName = HarvestIcon::Show(_image.Get(), _harvestSettings, harvestType);
    if (BaseTweenController* appear = _appearAnnouncerController.Get())
        appear->Play();
    // Either source ends the wait: a newer Show, or the end of this component, after which the
    // task must not touch its members.
    engine::CancellationToken token =
        engine::LinkTokens(AsyncTokenUtil::RefreshToken(_token), LifetimeToken());
    HideAfterShowTime(token).Forget();
}

engine::Task<> UINewPlantingField::HideAfterShowTime(engine::CancellationToken token) {
    co_await engine::Delay(_showTime, token);
    if (BaseTweenController* appear = _appearAnnouncerController.Get()) {
        appear->Stop();
        appear->PlayBackwards();
    }
    AsyncTokenUtil::CancelToken(_token);
}

} // namespace furrow
