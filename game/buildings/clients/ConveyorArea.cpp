/*
 * Feeds the clients' orders from the player's backpack. An interaction starts a loop that offers
 * the backpack's harvest to the order controller, one try per round, and _loadToken is what stops
 * it: walking out, disabling and destroying each cancel it.
 */
#include "game/buildings/clients/ConveyorArea.h"

#include "engine/task/TaskScheduler.h"
#include "game/buildings/clients/OrderController.h"
#include "game/support/AsyncTokenUtil.h"

namespace furrow {

void ConveyorArea::OnDisable() {
    AsyncTokenUtil::CancelToken(_loadToken);
    ActivatableArea::OnDisable();
}

void ConveyorArea::OnDestroy() {
    AsyncTokenUtil::CancelToken(_loadToken);
    ActivatableArea::OnDestroy();
}

bool ConveyorArea::IsPlayerBackpack(IBackpack& holder) const {
    const auto* component = dynamic_cast<const engine::Component*>(&holder);
    // The backpack interface is not itself a component, hence the cross-cast; a holder that is no
    // component counts as not the player.
    return component && IsPlayer(*component);
}

void ConveyorArea::OnInteracted(IBackpack& holder) {
    // Only the player loads here; staff have no business with clients.
    if (!IsPlayerBackpack(holder))
        return;
    // Cannot be null: IsPlayerBackpack has just made the same cast succeed.
    auto* component = dynamic_cast<engine::Component*>(&holder);
    LoadAsync(Weak(holder, *component), AsyncTokenUtil::RefreshToken(_loadToken)).Forget();
}

void ConveyorArea::OnInteractionExit(IBackpack& holder) {
    if (IsPlayerBackpack(holder))
        AsyncTokenUtil::CancelToken(_loadToken);
}

engine::Task<> ConveyorArea::LoadAsync(engine::Handle<IBackpack> holder, engine::CancellationToken token) {
    // `this` stays valid across the waits: disabling or destroying the area cancels the loading.
    while (true) {
        // Looked up again each round, because the holder may be gone after a wait.
        IBackpack* backpack = holder.Get();
        if (!backpack || !_orderController)
            co_return;
        if (IHarvestBackpack* store = backpack->HarvestBackpack())
            _orderController->TrySend(*store);
        co_await engine::Delay(_transferDelay, token);
    }
}

} // namespace furrow
