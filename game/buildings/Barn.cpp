/*
 * Shows the barn's contents in a world bubble and hands them to a player who steps in. Awake takes
 * the store from the backpack component, and the other methods then share that pointer. OnEnable
 * listens to the store's count to refresh an open bubble, while Update opens and closes it by
 * distance. Entering starts CollectAsync under _collectToken, and leaving or destruction cancels
 * it; MoveItems does the actual transfer.
 */
#include "game/buildings/Barn.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/machines/PlayerController.h"
#include "game/support/AsyncExtensions.h"
#include "game/support/AsyncTokenUtil.h"
#include "game/ui/hud/UIWorldHarvestContainer.h"

#include <cmath>
#include <stdexcept>

namespace furrow {

void Barn::Construct(UIWorldProgressBar& worldProgressBar, GlobalData& globalData,
                     JoystickController& joystickController, IHapticService& hapticService,
                     UIWorldHarvestContainer& worldHarvestContainer) {
    ActivatableArea::Construct(worldProgressBar, globalData, joystickController, hapticService);
    _worldHarvestContainer = &worldHarvestContainer;
}

void Barn::Awake() {
    ActivatableArea::Awake();
    if (!_backpack)
        throw std::logic_error("Barn on " + Object().Path() + " has no _backpack");
    _backpack->Init();
    _isCreated = true;
    // Comes after the backpack's Init because the store pointer is dereferenced here.
    Init(*_backpack->HarvestBackpack());
}

void Barn::OnEnable() {
    ActivatableArea::OnEnable();
    if (!_harvestBackpack)
        return;
    // The callback captures this, so OnDisable has to dispose the subscription.
    _countChanged = _harvestBackpack->CollectedHarvests().ObserveCountChanged().Subscribe([this](int) {
        if (_isBubbleActive && _worldHarvestContainer)
            _worldHarvestContainer->Refresh(_harvestBackpack->CollectedHarvestsDictionary());
    });
}

void Barn::OnDisable() {
    ActivatableArea::OnDisable();
    _countChanged.Dispose();
}

void Barn::OnDestroy() {
    AsyncTokenUtil::CancelToken(_collectToken);
    // The bubble outlives the level; it must not stay up over a barn that is gone.
    if (_isBubbleActive && _worldHarvestContainer)
        _worldHarvestContainer->Hide();
    _isBubbleActive = false;
    ActivatableArea::OnDestroy();
}

void Barn::Update() {
    const PlayerController* player = _globalData ? _globalData->PlayerController().Value().Get() : nullptr;
    if (!player)
        return;
    const engine::Vec3 d = player->GetTransform().Position() - GetTransform().Position();
    // Both sides are squared, which spares a square root: a value of 9 opens the bubble closer
    // than 3 units. The comparison is strict, so the default of 0 keeps it closed.
    SetBubble(glm::dot(d, d) < _bubbleDistance);
}

void Barn::SetBubble(bool isActive) {
    // Returning on an unchanged state lets Update call this each frame while Setup and Hide run
    // only on a change.
    if (isActive == _isBubbleActive || !_worldHarvestContainer || !_harvestBackpack)
        return;
    _isBubbleActive = isActive;
    if (isActive)
        _worldHarvestContainer->Setup(GetTransform(), _harvestBackpack->CollectedHarvestsDictionary());
    else
        _worldHarvestContainer->Hide();
}

bool Barn::IsPlayerHolder(const IBackpack& holder) const {
    const PlayerController* player = _globalData ? _globalData->PlayerController().Value().Get() : nullptr;
    return player && static_cast<const IBackpack*>(player) == &holder;
}

void Barn::OnInteracted(IBackpack& holder) {
    if (!IsPlayerHolder(holder))
        return;
    engine::CancellationToken token = AsyncTokenUtil::RefreshToken(_collectToken);
    CollectAsync(*this, holder, token).Forget();
}

void Barn::OnInteractionExit(IBackpack& holder) {
    if (IsPlayerHolder(holder))
        AsyncTokenUtil::CancelToken(_collectToken);
}

engine::Task<> Barn::CollectAsync(IBackpack& from, IBackpack& to, engine::CancellationToken token) {
    IHarvestBackpack* source = from.HarvestBackpack();
    IHarvestBackpack* destination = to.HarvestBackpack();
    if (!source || !destination)
        co_return;
    const int expected = source->CollectedHarvests().Count();
    int delivered = 0;
    // The stepper never reports without a duration; an instant barn still hands everything over.
    const float duration = _deliveryTime > 0 ? _deliveryTime : 0;
    if (duration <= 0) {
        MoveItems(*source, *destination, expected);
        co_return;
    }
    co_await AsyncExtensions::Lerp(
        [&](float progress) {
            // Working from the total instead of adding up fractions avoids drift: with 5 expected,
            // progress 0.5 gives 2 and 0.7 gives 3, so the second step moves one item.
            const int target = static_cast<int>(std::trunc(static_cast<float>(expected) * progress));
            MoveItems(*source, *destination, target - delivered);
            delivered = target;
        },
        duration, nullptr, token, engine::Timing::FixedUpdate);
}

void Barn::MoveItems(IHarvestBackpack& source, IHarvestBackpack& destination, int count) {
    // A count of zero or less moves nothing, and a source that runs dry early ends the loop.
    for (int i = 0; i < count && source.CollectedHarvests().Count() > 0; ++i) {
        const HarvestType type = source.Get();
        if (destination.CanCollect(type))
            destination.Collect(type);
        else
            source.Collect(type);
    }
}

} // namespace furrow
