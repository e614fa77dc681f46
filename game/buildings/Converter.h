// A converter: a farm building that turns raw harvest into a product by its recipe. Its store holds
// the inputs delivered to it and the products it made; it runs a batch whenever the store holds enough
// inputs for one and has room for the product. Its bar shows the batch while the player is near.
// Lives in the level scene. Main thread; production runs on the physics step.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subscription.h"
#include "engine/task/Task.h"
#include "game/fields/IBackpack.h"
#include "game/machines/Backpack.h"
#include "game/machines/IConverter.h"

#include <memory>

namespace furrow {

class GlobalData;
class UIWorldConverterBar;
class Converter;

// Builds the converter's store: any amount of input, the product up to the recipe's capacity.
class ConverterBackpack : public Backpack {
public:
    ConverterBackpack() = default;

    void SetConverter(Converter* converter) { _converter = converter; }

    static void Describe(engine::ContentFields<ConverterBackpack>& fields) {
        fields.Field("_converter", &ConverterBackpack::_converter).Required();
    }

protected:
    // Throws std::logic_error without a converter.
    std::unique_ptr<IHarvestBackpack> InitHarvestBackpack() override;

private:
    Converter* _converter = nullptr; // authored
};

class Converter : public engine::Component, public IBackpack, public IConverter {
public:
    Converter() = default;

    void Construct(GlobalData& globalData, UIWorldConverterBar* uiWorldConverterBar) {
        _globalData = &globalData;
        _uiWorldConverterBar = uiWorldConverterBar;
    }

    // ---- IConverter
    const furrow::RecipeConfig& RecipeConfig() const override { return _recipeConfig; }
    const engine::ReadOnlyReactiveProperty<float>& Progress() const override { return _progress; }
    IHarvestBackpack* ConverterStore() const override { return _harvestBackpack; }
    engine::Transform& ConverterTransform() const override { return GetTransform(); }

    // ---- IBackpack
    IBackpack* Backpack() const { return _harvestBackpack ? const_cast<Converter*>(this) : nullptr; }
    IHarvestBackpack* HarvestBackpack() const override { return _harvestBackpack; }
    void SetHarvestBackpack(IHarvestBackpack* harvestBackpack) override {
        _harvestBackpack = harvestBackpack;
    }
    void Init(IHarvestBackpack& harvestBackpack) override { _harvestBackpack = &harvestBackpack; }

    // Every input at least its batch count (a crop never held counts as missing).
    bool IsHarvestEnough() const;
    // Room for one more product.
    bool CanProduce() const;
    bool IsProducing() const { return _token != nullptr; }
    bool IsBubbleActive() const { return _isBubbleActive; }

    // ---- authoring in code (before the object first activates)
    void SetRecipe(furrow::RecipeConfig recipe) { _recipeConfig = std::move(recipe); }
    void SetBackpack(ConverterBackpack* backpack) { _backpack = backpack; }

    static void Describe(engine::ContentFields<Converter>& fields) {
        fields.Field("RecipeConfig", &Converter::_recipeConfig).Required();
        fields.Field("_backpack", &Converter::_backpack).Required();
        fields.Field("_bubbleDistance", &Converter::_bubbleDistance);
    }

protected:
    // Builds the store. Throws std::logic_error without a backpack, std::invalid_argument for a recipe
    // of more than five inputs or a count below 1.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void TryStartProduction();
    engine::Task<> ProduceAsync(engine::CancellationToken token);
    void SetBubble(bool isActive);

    engine::ReactiveProperty<float> _progress{0.0f};
    furrow::RecipeConfig _recipeConfig;
    ConverterBackpack* _backpack = nullptr; // authored
    float _bubbleDistance = 0;              // squared
    bool _isBubbleActive = false;
    UIWorldConverterBar* _uiWorldConverterBar = nullptr;
    GlobalData* _globalData = nullptr;
    std::unique_ptr<engine::CancellationSource> _token;
    IHarvestBackpack* _harvestBackpack = nullptr;
    engine::Subscription _countChanged;
};

} // namespace furrow
