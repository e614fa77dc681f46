/*
 * Moves crops and products between a visiting holder and the converter's store. The input area
 * repeats delivery cycles in UnloadAsync while the holder stays, each bringing what the store
 * lacks for its next batch; the output area runs PickUpAsync once per entry. Both turn Lerp
 * progress into whole items through Truncated and move the difference since the last step, and
 * both are cancelled on exit and on destruction. The output area also keeps a count label and a
 * full marker in step with the store.
 */
#include "game/buildings/ConverterAreas.h"

#include "game/buildings/Converter.h"
#include "game/support/AsyncExtensions.h"
#include "game/support/AsyncTokenUtil.h"
#include "game/ui/hud/HarvestIcon.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace furrow {

namespace {

// Whole items due at a given progress: 7 expected gives 3 at 0.5 and 7 at 1. The clamp keeps a
// progress outside 0 to 1 from asking for less than none or more than all.
int Truncated(int expected, float progress) {
    return std::clamp(static_cast<int>(std::trunc(static_cast<float>(expected) * progress)), 0, expected);
}

} // namespace

// ---------------------------------------------------------------- the input area

void ConverterActivationArea::OnDestroy() {
    AsyncTokenUtil::CancelToken(_unloadToken);
    ActivatableArea::OnDestroy();
}

void ConverterActivationArea::OnInteracted(IBackpack& holder) {
    IHarvestBackpack* store = holder.HarvestBackpack();
    if (!_converter || !store)
        return;
    engine::CancellationToken token = AsyncTokenUtil::RefreshToken(_unloadToken);
    UnloadAsync(*store, token).Forget();
}

void ConverterActivationArea::OnInteractionExit(IBackpack&) {
    AsyncTokenUtil::CancelToken(_unloadToken);
}

engine::Task<> ConverterActivationArea::UnloadAsync(IHarvestBackpack& from, engine::CancellationToken token) {
    // Cancelled before either store goes: by leaving, by a new entry, or with this area.
    IHarvestBackpack* to = _converter->HarvestBackpack();
    if (!to)
        co_return;
    const RecipeConfig& recipe = _converter->RecipeConfig();
    while (!token.IsCancellationRequested()) {
        // Counts the complete batches already in store, set by the scarcest input: needs of 2 and
        // 3 with 5 and 4 in store give min(2, 1) = 1. The division relies on Converter::Awake
        // rejecting counts below 1.
        int batches = INT_MAX;
        for (const auto& input : recipe.Input) {
            _expectedDelivery.try_emplace(input.HarvestType, 0);
            _alreadyDelivery.try_emplace(input.HarvestType, 0);
            batches = std::min(batches, to->GetCount(input.HarvestType) / input.Count);
        }
        if (recipe.Input.empty())
            batches = 0;
        for (const auto& input : recipe.Input) {
            // Aims one batch beyond those complete. In the same example the first crop wants 2 * 2
            // - 5 = -1, clamped to 0, and the second 3 * 2 - 4 = 2. A crop in surplus thus waits
            // for the others, and the holder's own count caps the rest.
            const int wanted = input.Count * (batches + 1) - to->GetCount(input.HarvestType);
            _expectedDelivery[input.HarvestType] = std::clamp(wanted, 0, from.GetCount(input.HarvestType));
            // The maps are members that outlast a cycle, so without this the first step would be
            // measured against the previous cycle's tally.
            _alreadyDelivery[input.HarvestType] = 0;
        }
        co_await AsyncExtensions::Lerp(
            [&](float p) {
                for (const auto& input : recipe.Input) {
                    const int c = Truncated(_expectedDelivery[input.HarvestType], p);
                    int& already = _alreadyDelivery[input.HarvestType];
                    // What the holder still has: a crop may have left it another way meanwhile.
                    const int n = std::min(c - already, from.GetCount(input.HarvestType));
                    if (n > 0) {
                        from.Get(input.HarvestType, n);
                        to->Collect(input.HarvestType, n);
                    }
                    // Advances to c even when fewer were moved; a shortfall is not retried in this
                    // cycle but counted afresh in the next.
                    already = c;
                }
            },
            recipe.DeliveryTime, nullptr, token, engine::Timing::FixedUpdate);
        // A cycle that cannot wait would spin within one frame.
        if (recipe.DeliveryTime <= 0)
            co_await engine::NextFrame(engine::Timing::FixedUpdate, token);
    }
}

// ---------------------------------------------------------------- the output area

void ConverterCollectionArea::Construct(UIWorldProgressBar& worldProgressBar, GlobalData& globalData,
                                        JoystickController& joystickController, IHapticService& hapticService,
                                        HarvestSettings& harvestSettings) {
    ActivatableArea::Construct(worldProgressBar, globalData, joystickController, hapticService);
    _harvestSettings = &harvestSettings;
}

void ConverterCollectionArea::Awake() {
    ActivatableArea::Awake();
    if (!_converter)
        return;
    const HarvestType product = _converter->RecipeConfig().Output.HarvestType;
    HarvestIcon::Show(_spriteRenderer.Get(), _harvestSettings, product);
    if (engine::Text* name = _nameLabel.Get())
        name->SetText(HarvestIcon::Name(_harvestSettings, product));
    // Hidden until ShowCount has a store to judge by.
    if (engine::SceneObject* full = _fullGroup.Get())
        full->SetActive(false);
}

// The converter builds its store when it wakes, which may come after this area in the scene.
void ConverterCollectionArea::OnEnable() {
    ActivatableArea::OnEnable();
    Subscribe();
}

void ConverterCollectionArea::Start() {
    ActivatableArea::Start();
    Subscribe();
}

void ConverterCollectionArea::Subscribe() {
    IHarvestBackpack* store = _converter ? _converter->HarvestBackpack() : nullptr;
    // OnEnable and Start both come here: a missing store leaves the work to the later call, and
    // the active check keeps that call from subscribing twice.
    if (!store || _countChanged.IsActive())
        return;
    _countChanged = store->CollectedHarvests().ObserveCountChanged().Subscribe([this](int) { ShowCount(); });
    ShowCount();
}

void ConverterCollectionArea::OnDisable() {
    ActivatableArea::OnDisable();
    _countChanged.Dispose();
}

void ConverterCollectionArea::OnDestroy() {
    AsyncTokenUtil::CancelToken(_pickUpToken);
    ActivatableArea::OnDestroy();
}

void ConverterCollectionArea::ShowCount() {
    const IHarvestBackpack* store = _converter ? _converter->HarvestBackpack() : nullptr;
    if (!store)
        return;
    const RecipeConfig& recipe = _converter->RecipeConfig();
    const int count = store->GetCount(recipe.Output.HarvestType);
    if (engine::Text* label = _countLabel.Get())
        label->SetText(std::to_string(count) + "/" + std::to_string(recipe.Capacity));
    // With a capacity of 10 the marker is off at 9 and on from 10.
    if (engine::SceneObject* full = _fullGroup.Get())
        full->SetActive(count >= recipe.Capacity);
}

void ConverterCollectionArea::OnInteracted(IBackpack& holder) {
    IHarvestBackpack* store = holder.HarvestBackpack();
    if (!_converter || !store)
        return;
    engine::CancellationToken token = AsyncTokenUtil::RefreshToken(_pickUpToken);
    PickUpAsync(*store, token).Forget();
}

void ConverterCollectionArea::OnInteractionExit(IBackpack&) {
    AsyncTokenUtil::CancelToken(_pickUpToken);
}

engine::Task<> ConverterCollectionArea::PickUpAsync(IHarvestBackpack& to, engine::CancellationToken token) {
    IHarvestBackpack* from = _converter->HarvestBackpack();
    if (!from)
        co_return;
    const HarvestType product = _converter->RecipeConfig().Output.HarvestType;
    // Fixed on entry, so products finished during the pick-up do not raise the amount this run
    // takes.
    const int expected = from->GetCount(product);
    if (expected <= 0)
        co_return;
    int already = 0;
    co_await AsyncExtensions::Lerp(
        [&](float p) {
            const int c = Truncated(expected, p);
            // The store may have shrunk since the start, so a step takes no more than is left.
            const int n = std::min(c - already, from->GetCount(product));
            if (n > 0) {
                from->Get(product, n);
                to.Collect(product, n);
            }
            already = c;
        },
        PickUpTime, nullptr, token, engine::Timing::FixedUpdate);
}

} // namespace furrow
