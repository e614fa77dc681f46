// game/ui/UIHarvestContainer: the row of crop counters in the currency bar that shows what the player
// carries, and the flight of a crop icon from a point of the screen into that row. The counters and
// the flying icons are made once and reused, and an icon landing in its counter sounds; when every icon is in
// the air a new one is copied from the first, so no crop ever skips its flight. Main thread; flights are
// tweens on the frame update.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/di/Container.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "game/fields/HarvestSettings.h"
#include "game/frame/GlobalData.h"
#include "game/frame/HarvestType.h"
#include "game/ui/hud/UIHarvestItem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace furrow {

class AudioManager;

class UIHarvestContainer : public engine::Component {
public:
    static constexpr int MaxHarvestCount = 10;
    // Seconds an icon takes to reach its counter.
    static constexpr float FlightDuration = 1.0f;

    UIHarvestContainer();
    ~UIHarvestContainer() override;

    void Construct(engine::Container& diContainer, GlobalData& globalData, HarvestSettings& harvestSettings,
                   engine::TweenManager& tweens, AudioManager* audioManager);

    // Makes the ten counters under _harvestItemsContainer, hidden. Once; a second call does nothing.
    void Preload();
    // One counter per crop of the player's store, in the store's order; the rest hidden.
    void Refresh();
    // Flies the crop's icon from `position` (screen pixels, y down) to that crop's counter (the first
    // counter for a crop not shown yet) in one second, then calls `callback`.
    void Visualise(HarvestType type, engine::Vec3 position, std::function<void()> callback);

    const std::vector<engine::Handle<UIHarvestItem>>& HarvestItems() const { return _harvestItems; }
    const std::vector<engine::Handle<engine::UiImage>>& Icons() const { return _transforms; }

    // Built in code (tools, tests): counters are copied from `prototype`.
    void SetParts(engine::SceneObject* prototype, engine::SceneObject* itemsContainer,
                  std::vector<engine::UiImage*> icons);

    static void Describe(engine::ContentFields<UIHarvestContainer>& fields) {
        fields.Field("_harvestItemTemplate", &UIHarvestContainer::_harvestItemTemplate);
        fields.Field("_harvestItemsContainer", &UIHarvestContainer::_harvestItemsContainer);
        fields.Field("_transforms", &UIHarvestContainer::_transforms);
    }

protected:
private:
    struct IconFlight;
    engine::UiImage* FreeIcon();
    UIHarvestItem* TargetFor(HarvestType type) const;
    // The icon's flight, its tween built the first time the icon flies and replayed after.
    IconFlight* FlightOf(engine::UiImage& icon, engine::RectTransform& iconRect);

    engine::TemplateRef _harvestItemTemplate;
    engine::Handle<engine::SceneObject> _harvestItemPrototype;
    engine::Handle<engine::SceneObject> _harvestItemsContainer;
    std::vector<engine::Handle<engine::UiImage>> _transforms;
    engine::Container* _diContainer = nullptr;
    GlobalData* _globalData = nullptr;
    HarvestSettings* _harvestSettings = nullptr;
    engine::TweenManager* _tweens = nullptr;
    AudioManager* _audioManager = nullptr;
    std::vector<engine::Handle<UIHarvestItem>> _harvestItems;
    std::vector<std::unique_ptr<IconFlight>> _flights;
};

// Places `rect` so its pivot sits on the screen point `screen` (pixels, y down); false when the point
// misses its parent's plane.
bool PlaceAtScreenPoint(engine::RectTransform& rect, engine::Vec2 screen);

} // namespace furrow
