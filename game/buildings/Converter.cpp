/*
 * Runs production from the contents of the converter's store. Awake checks the recipe and then
 * takes the store from its ConverterBackpack; each count change, and each enabling, calls
 * TryStartProduction, which starts ProduceAsync if none is running. That loop makes batch after
 * batch until inputs or room run out, then clears _token so that a later change can start it
 * again. Update separately shows or hides the bar by the player's distance.
 */
#include "game/buildings/Converter.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/frame/GlobalData.h"
#include "game/machines/ConverterHarvestBackpack.h"
#include "game/machines/PlayerController.h"
#include "game/support/AsyncExtensions.h"
#include "game/support/AsyncTokenUtil.h"
#include "game/ui/hud/UIWorldConverterBar.h"

#include <stdexcept>
#include <string>

namespace furrow {

std::unique_ptr<IHarvestBackpack> ConverterBackpack::InitHarvestBackpack() {
    if (!_converter)
        throw std::logic_error("ConverterBackpack on " + Object().Path() + " has no _converter");
    // Product and capacity come from the converter's recipe, which must therefore be set before
    // the store is built.
    const furrow::RecipeConfig& recipe = _converter->RecipeConfig();
    return Injected(std::make_unique<ConverterHarvestBackpack>(&GetTransform(), recipe.Output.HarvestType,
                                                               recipe.Capacity));
}

void Converter::Awake() {
    if (!_backpack)
        throw std::logic_error("Converter on " + Object().Path() + " has no _backpack");
    if (_recipeConfig.Input.size() > static_cast<size_t>(furrow::RecipeConfig::MaxInputs))
        throw std::invalid_argument("Converter on " + Object().Path() + ": RecipeConfig.Input lists " +
                                    std::to_string(_recipeConfig.Input.size()) + " crops, at most " +
                                    std::to_string(furrow::RecipeConfig::MaxInputs));
    // A count of 0 would make every store enough for endless batches.
    for (const auto& input : _recipeConfig.Input)
        if (input.Count < 1)
            throw std::invalid_argument("Converter on " + Object().Path() + ": RecipeConfig.Input count " +
                                        std::to_string(input.Count) + " is below 1");
    if (_recipeConfig.Output.Count < 1)
        throw std::invalid_argument("Converter on " + Object().Path() + ": RecipeConfig.Output.Count " +
                                    std::to_string(_recipeConfig.Output.Count) + " is below 1");
    // Runs after the checks, so a rejected recipe throws before a store is taken.
    _backpack->Init();
    Init(*_backpack->HarvestBackpack());
}

void Converter::OnEnable() {
    if (!_harvestBackpack)
        return;
    _countChanged = _harvestBackpack->CollectedHarvests().ObserveCountChanged().Subscribe(
        [this](int) { TryStartProduction(); });
    // The store may already hold enough for a batch, and no count change would announce that.
    TryStartProduction();
}

void Converter::OnDisable() {
    _countChanged.Dispose();
}

void Converter::OnDestroy() {
    AsyncTokenUtil::CancelToken(_token);
    if (_isBubbleActive && _uiWorldConverterBar)
        _uiWorldConverterBar->Hide();
    _isBubbleActive = false;
}

bool Converter::IsHarvestEnough() const {
    if (!_harvestBackpack)
        return false;
    // Compares against one batch: needs of 2 and 3 with 4 and 2 in store fail on the second. An
    // empty input list passes.
    for (const auto& input : _recipeConfig.Input)
        if (_harvestBackpack->GetCount(input.HarvestType) < input.Count)
            return false;
    return true;
}

bool Converter::CanProduce() const {
    return _harvestBackpack && _harvestBackpack->CanCollect(_recipeConfig.Output.HarvestType);
}

void Converter::TryStartProduction() {
    // _token doubles as the running flag, so count changes during a batch, including any raised by
    // the loop's own Get and Collect, do not start a second loop.
    if (_token || !CanProduce() || !IsHarvestEnough())
        return;
    engine::CancellationToken token = AsyncTokenUtil::RefreshToken(_token);
    ProduceAsync(token).Forget();
}

engine::Task<> Converter::ProduceAsync(engine::CancellationToken token) {
    // `this` outlives the loop: destroying the converter cancels it.
    while (IsHarvestEnough() && CanProduce()) {
        // Inputs stay in the store during the wait, so a cancelled batch consumes nothing.
        co_await AsyncExtensions::Lerp([this](float p) { _progress.Set(p); }, _recipeConfig.ProcessingTime,
                                       nullptr, token, engine::Timing::FixedUpdate);
        // Checked before any member is touched, since the cancelling comes from OnDestroy.
        if (token.IsCancellationRequested())
            co_return;
        _progress.Set(0);
        // With an input count of 3 and 7 in store, two batches leave 4 and then 1, which ends the
        // loop.
        for (const auto& input : _recipeConfig.Input)
            _harvestBackpack->Get(input.HarvestType, input.Count);
        _harvestBackpack->Collect(_recipeConfig.Output.HarvestType, _recipeConfig.Output.Count);
    }
    // The next count change may start it again.
    _token.reset();
}

void Converter::Update() {
    const PlayerController* player = _globalData ? _globalData->PlayerController().Value().Get() : nullptr;
    if (!player)
        return;
    const engine::Vec3 d = player->GetTransform().Position() - GetTransform().Position();
    SetBubble(glm::dot(d, d) < _bubbleDistance);
}

void Converter::SetBubble(bool isActive) {
    if (isActive == _isBubbleActive || !_uiWorldConverterBar)
        return;
    _isBubbleActive = isActive;
    if (isActive)
        _uiWorldConverterBar->Setup(*this);
    else
        _uiWorldConverterBar->Hide();
}

} // namespace furrow
