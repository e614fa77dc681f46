// A piece of the farm that is bought by standing in its purchase area: a locked look (a fenced patch
// with its price) until the level data says enough has been paid into it, then its unlocked look and
// the field it holds. It is shown at all only once its unlock conditions are met. The land plot
// controller numbers the plots and refreshes them all on every purchase.
// Lives in the level scene. Main thread.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/reactive/Event.h"
#include "game/fields/plots/IPurchasable.h"
#include "game/fields/plots/UnlockConfig.h"

namespace furrow {

class Field;
class ILevelData;
class InteractableLandPlotArea;
class LevelFlowController;
class PlantingField;

class LandPlot : public engine::Component, public IPurchasable {
public:
    LandPlot() = default;
    // A copy keeps the authored values (remapped inside a copied tree); events and state stay behind.
    LandPlot(const LandPlot& other);

    void Construct(ILevelData& levelData, LevelFlowController& levelFlowController);

    // ---- IPurchasable
    const engine::EventStream<IPurchasable&>& Purchased() const override { return _purchased; }
    const engine::EventStream<IPurchasable&>& AvailabilityChanged() const override {
        return _availabilityChanged;
    }
    engine::Transform& ShowTransform() override;

    // Numbers the plot (its place in the controller's list) and prepares its field with that number.
    void Prepare(int index);
    // Shows, hides and swaps the looks as the level data says; raises the events while the level runs.
    void Refresh();

    int Index() const { return _index; }
    const UnlockConfig& GetUnlockConfig() const { return _unlockConfig; }
    ILevelData* LevelData() const { return _levelData; }
    bool IsPurchased() const;
    bool IsFullyPurchased() const { return IsPurchased(); }
    // Every unlock condition holds. Raises AvailabilityChanged the first time it turns true in play.
    bool IsAvailableToPurchase();
    // The planting field it holds: none without a field, and none for a connected field.
    PlantingField* GetPlantingField() const;
    Field* GetField() const { return _hasPlantingField ? _plantingField.Get() : nullptr; }
    InteractableLandPlotArea* PurchaseArea() const { return _purchaseArea.Get(); }
    engine::SceneObject* LockedGroup() const { return _lockedGroup.Get(); }
    engine::SceneObject* UnlockedGroup() const { return _unlockedGroup.Get(); }
    bool IsIgnoreLandPlotPurchasingTransition() const { return _isIgnoreLandPlotPurchasingTransition; }

    // What content authors, for plots built in code.
    void SetAuthored(UnlockConfig unlockConfig, engine::SceneObject* lockedGroup,
                     engine::SceneObject* unlockedGroup, InteractableLandPlotArea* purchaseArea,
                     bool isIgnoreLandPlotPurchasingTransition = false);

    static void Describe(engine::ContentFields<LandPlot>& fields);

protected:
    // The creation step; also run by Prepare, since a plot authored hidden wakes only when first shown.
    // Throws std::invalid_argument for a price in a currency the wallet has no balance of.
    void Awake() override { Create(); }
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Create();
    bool IsLevelStarted() const;

    engine::Event<IPurchasable&> _purchased;
    engine::Event<IPurchasable&> _availabilityChanged;
    UnlockConfig _unlockConfig;
    engine::Handle<engine::SceneObject> _showTransform;
    bool _isIgnoreLandPlotPurchasingTransition = false;
    engine::Handle<engine::SceneObject> _lockedGroup;
    engine::Handle<engine::SceneObject> _unlockedGroup;
    engine::Handle<InteractableLandPlotArea> _purchaseArea;
    bool _hasPlantingField = false;
    engine::Handle<Field> _plantingField;
    bool _isWasPurchased = false;
    bool _isWasAvailable = false;
    bool _isCreated = false;
    ILevelData* _levelData = nullptr;
    LevelFlowController* _levelFlowController = nullptr;
    int _index = -1;
};

} // namespace furrow
