// game/ui/hud/UINewPlantingField: the announcement of a field just bought, its crop's icon on a card
// that appears and, after the show time, goes again. Main thread; the pending hide is a task on the
// frame update in scaled time, cancelled by the next Show.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/task/Task.h"
#include "engine/ui/Graphic.h"
#include "game/frame/HarvestType.h"
#include "game/ui/BaseTweenController.h"

#include <memory>
#include <string>

namespace furrow {

class HarvestSettings;

class UINewPlantingField : public engine::Component {
public:
    UINewPlantingField() = default;

    void Construct(HarvestSettings& harvestSettings) { _harvestSettings = &harvestSettings; }

    void Show(HarvestType harvestType);
    // The icon name shown last, "" before the first announcement.
    const std::string& IconName() const { return _iconName; }

    static void Describe(engine::ContentFields<UINewPlantingField>& fields);

private:
    engine::Task<> HideAfterShowTime(engine::CancellationToken token);

    engine::Handle<engine::UiImage> _image;
    engine::Handle<BaseTweenController> _appearAnnouncerController;
    float _showTime = 2;
    HarvestSettings* _harvestSettings = nullptr;
    std::unique_ptr<engine::CancellationSource> _token;
    std::string _iconName;
};

} // namespace furrow
