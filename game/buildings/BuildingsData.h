// The level's key buildings, for whoever needs to find them in the scene (the tutorial points at the
// merchant). References are authored in the level scene. Main thread.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace furrow {

class Merchant;

class BuildingsData : public engine::Component {
public:
    BuildingsData() = default;

    furrow::Merchant* Merchant() const { return _merchant; }
    // The reward warehouse and the upgrade building come with their own parts: until then an object.
    engine::SceneObject* RewardWarehouse() const { return _rewardWarehouse.Get(); }
    engine::SceneObject* UpgradeBuilding() const { return _upgradeBuilding.Get(); }

    static void Describe(engine::ContentFields<BuildingsData>& fields) {
        fields.Field("Merchant", &BuildingsData::_merchant).Required();
        fields.Field("RewardWarehouse", &BuildingsData::_rewardWarehouse);
        fields.Field("UpgradeBuilding", &BuildingsData::_upgradeBuilding);
    }

protected:
private:
    furrow::Merchant* _merchant = nullptr;
    engine::Handle<engine::SceneObject> _rewardWarehouse;
    engine::Handle<engine::SceneObject> _upgradeBuilding;
};

} // namespace furrow
