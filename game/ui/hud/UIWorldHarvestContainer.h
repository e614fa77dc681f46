// game/ui/UIWorldHarvestContainer: the bubble over the barn listing what it holds, one row per crop
// (at most five), or an empty marker. A process-wide service made hidden at start-up; the barn moves it
// over itself while the player is near. Main thread.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "game/fields/HarvestCountMap.h"
#include "game/frame/ServiceBehaviour.h"
#include "game/ui/hud/UIBarnItem.h"

#include <vector>

namespace engine {
class Transform;
}

namespace furrow {

class UIWorldHarvestContainer : public ServiceBehaviour<UIWorldHarvestContainer> {
public:
    static constexpr int MaxHarvestsCount = 5;

    UIWorldHarvestContainer() = default;

    void Construct(engine::Container& diContainer) { _diContainer = &diContainer; }

    // Shows the bubble over `target` (its position plus _offset) with `harvests`.
    void Setup(engine::Transform& target, const HarvestCountMap& harvests);
    // One row per crop in the map's order (the first five); the empty marker when the total is 0.
    void Refresh(const HarvestCountMap& harvests);
    void Hide() {
        _target = nullptr;
        Object().SetActive(false);
    }

    bool IsShown() const { return Object().ActiveSelf(); }
    const std::vector<engine::Handle<UIBarnItem>>& BarnItems() const { return _barnItems; }
    bool IsEmptyShown() const { return _emptyGroup && _emptyGroup->ActiveSelf(); }

    // Built in code (tests, benchmarks): rows are copied from `prototype`.
    void SetParts(engine::SceneObject* prototype, engine::SceneObject* itemsContainer,
                  engine::SceneObject* emptyGroup);

    static void Describe(engine::ContentFields<UIWorldHarvestContainer>& fields) {
        fields.Field("_barnItemTemplate", &UIWorldHarvestContainer::_barnItemTemplate);
        fields.Field("_barnItemsContainer", &UIWorldHarvestContainer::_barnItemsContainer);
        fields.Field("_emptyGroup", &UIWorldHarvestContainer::_emptyGroup);
        fields.Field("_offset", &UIWorldHarvestContainer::_offset);
    }

protected:
    // Makes the rows, then hides the bubble.
    void Init() override;
    // The camera moves every frame: the bubble keeps itself on screen.
    void LateUpdate() override;

private:
    void Preload();
    void Place();

    engine::TemplateRef _barnItemTemplate;
    engine::Handle<engine::SceneObject> _barnItemPrototype;
    engine::Handle<engine::SceneObject> _barnItemsContainer;
    engine::Handle<engine::SceneObject> _emptyGroup;
    engine::Vec3 _offset{0.0f};
    engine::Handle<engine::SceneObject> _target;
    engine::Container* _diContainer = nullptr;
    std::vector<engine::Handle<UIBarnItem>> _barnItems;
};

} // namespace furrow
