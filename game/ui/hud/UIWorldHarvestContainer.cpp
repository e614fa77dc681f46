/*
 * Deals a crop-count map out to a fixed pool of rows and keeps the panel standing over a target
 * object. Setup activates the object, remembers the target, places the panel and fills the rows;
 * LateUpdate then repeats only the placing, so changed counts appear through another Refresh.
 * Refresh reuses rows by index and makes none itself, so the pool has to be built first.
 */
#include "game/ui/hud/UIWorldHarvestContainer.h"

#include "engine/core/Transform.h"
#include "game/support/PoolTemplate.h"
#include "game/ui/WorldPanels.h"

#include <stdexcept>

namespace furrow {

void UIWorldHarvestContainer::SetParts(engine::SceneObject* prototype, engine::SceneObject* itemsContainer,
                                       engine::SceneObject* emptyGroup) {
    _barnItemPrototype = prototype ? prototype->Weak() : nullptr;
    _barnItemsContainer = itemsContainer ? itemsContainer->Weak() : nullptr;
    _emptyGroup = emptyGroup ? emptyGroup->Weak() : nullptr;
    Preload();
}

void UIWorldHarvestContainer::Init() {
    ServiceBehaviour::Init();
    Preload();
    Hide();
}

void UIWorldHarvestContainer::Preload() {
    // Init and SetParts both lead here, so an existing pool is kept: a second call adds no rows
    // and does not re-read the prototype.
    if (!_barnItems.empty())
        return;
    const PoolTemplate source =
        _barnItemPrototype ? PoolTemplate(*_barnItemPrototype) : PoolTemplate(_barnItemTemplate);
    // With no prototype and no usable template the pool stays empty, and a later SetParts can
    // still fill it.
    if (!source.IsValid())
        return;
    engine::SceneObject* parent = _barnItemsContainer ? _barnItemsContainer.Get() : &Object();
    for (int i = 0; i < MaxHarvestsCount; ++i) {
        engine::SceneObject& made = source.Instantiate(Object().Scenes(), *parent, _diContainer);
        UIBarnItem* item = made.GetComponent<UIBarnItem>();
        if (!item)
            throw std::logic_error("UIWorldHarvestContainer: " + source.Name() + " has no UIBarnItem");
        item->Hide();
        _barnItems.push_back(WeakRef(item));
    }
}

void UIWorldHarvestContainer::Setup(engine::Transform& target, const HarvestCountMap& harvests) {
    Object().SetActive(true);
    _target = target.Object().Weak();
    Place();
    Refresh(harvests);
}

// Over the barn, slid sideways when the camera would cut it at the screen's edge.
void UIWorldHarvestContainer::Place() {
    const engine::SceneObject* target = _target.Get();
    // With no target, as after Hide, the panel stays where it last stood.
    if (!target)
        return;
    WorldPanels::StandAt(*this, target->GetTransform().Position() + _offset);
}

void UIWorldHarvestContainer::LateUpdate() {
    Place();
}

void UIWorldHarvestContainer::Refresh(const HarvestCountMap& harvests) {
    size_t next = 0;
    std::int64_t total = 0;
    for (const auto& [type, count] : harvests) {
        if (next >= _barnItems.size())
            break;
        // The index moves on even when the row's handle is empty, so that crop gets no row but
        // still counts towards the total.
        if (UIBarnItem* item = _barnItems[next++].Get())
            item->Refresh(type, count);
        total += count;
    }
    for (; next < _barnItems.size(); ++next)
        if (UIBarnItem* item = _barnItems[next].Get())
            item->Hide();
    // An empty map also lands here with total 0, so it shows the marker.
    if (engine::SceneObject* empty = _emptyGroup.Get())
        empty->SetActive(total <= 0);
}

} // namespace furrow
