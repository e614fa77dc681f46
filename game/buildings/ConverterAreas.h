// The two areas in front of a converter. The input area unloads the recipe's inputs from whoever stands
// in it into the converter, cycle after cycle, topping the converter up to one batch more than it can
// already make; the output area hands the finished products to whoever stands in it over one second.
// The output area also shows the product, its count against the capacity and a full marker.
// Live in the level scene. Main thread; transfers run on the physics step.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/reactive/Subscription.h"
#include "engine/task/Task.h"
#include "engine/ui/Graphic.h"
#include "game/fields/HarvestSettings.h"
#include "game/fields/IBackpack.h"
#include "game/fields/areas/ActivatableArea.h"

#include <map>
#include <memory>

namespace furrow {

class Converter;

class ConverterActivationArea : public ActivatableArea<IBackpack> {
public:
    ConverterActivationArea() = default;

    void SetConverter(Converter* converter) { _converter = converter; }

    static void Describe(engine::ContentFields<ConverterActivationArea>& fields) {
        fields.Inherit<ActivatableArea<IBackpack>>();
        fields.Field("_converter", &ConverterActivationArea::_converter).Required();
    }

protected:
    void OnDestroy() override;
    void OnInteracted(IBackpack& holder) override;
    void OnInteractionExit(IBackpack& holder) override;

private:
    engine::Task<> UnloadAsync(IHarvestBackpack& from, engine::CancellationToken token);

    std::map<HarvestType, int> _expectedDelivery;
    std::map<HarvestType, int> _alreadyDelivery;
    Converter* _converter = nullptr; // authored
    std::unique_ptr<engine::CancellationSource> _unloadToken;
};

class ConverterCollectionArea : public ActivatableArea<IBackpack> {
public:
    // Seconds a pick-up takes, whatever the number of products.
    static constexpr float PickUpTime = 1.0f;

    ConverterCollectionArea() = default;

    void Construct(UIWorldProgressBar& worldProgressBar, GlobalData& globalData,
                   JoystickController& joystickController, IHapticService& hapticService,
                   HarvestSettings& harvestSettings);

    void SetConverter(Converter* converter) { _converter = converter; }
    void SetLabels(engine::Text* countLabel, engine::SceneObject* fullGroup) {
        _countLabel = WeakRef(countLabel);
        _fullGroup = fullGroup ? fullGroup->Weak() : nullptr;
    }
    engine::Text* CountLabel() const { return _countLabel.Get(); }
    bool IsFullShown() const { return _fullGroup && _fullGroup->ActiveSelf(); }

    static void Describe(engine::ContentFields<ConverterCollectionArea>& fields) {
        fields.Inherit<ActivatableArea<IBackpack>>();
        fields.Field("_converter", &ConverterCollectionArea::_converter).Required();
        fields.Field("_spriteRenderer", &ConverterCollectionArea::_spriteRenderer);
        fields.Field("_nameLabel", &ConverterCollectionArea::_nameLabel);
        fields.Field("_countLabel", &ConverterCollectionArea::_countLabel);
        fields.Field("_fullGroup", &ConverterCollectionArea::_fullGroup);
    }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnInteracted(IBackpack& holder) override;
    void OnInteractionExit(IBackpack& holder) override;

private:
    void Subscribe();
    void ShowCount();
    engine::Task<> PickUpAsync(IHarvestBackpack& to, engine::CancellationToken token);

    Converter* _converter = nullptr; // authored
    engine::Handle<engine::UiImage> _spriteRenderer;
    engine::Handle<engine::Text> _nameLabel;
    engine::Handle<engine::Text> _countLabel;
    engine::Handle<engine::SceneObject> _fullGroup;
    HarvestSettings* _harvestSettings = nullptr;
    engine::Subscription _countChanged;
    std::unique_ptr<engine::CancellationSource> _pickUpToken;
};

} // namespace furrow
