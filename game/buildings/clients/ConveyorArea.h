// The conveyor's loading area: a player who stands in it with the stick released puts what the
// waiting clients ordered on their belts from the backpack, one item every _transferDelay seconds,
// until the orders are on their way or the player walks out (clients who arrive meanwhile are served).
// Lives in the level scene. Main thread; contacts arrive after the physics step, the loading waits on
// the frame update in scaled time.
#pragma once

#include "engine/content/ContentChecks.h"
#include "engine/content/ContentFields.h"
#include "engine/task/Task.h"
#include "game/fields/IBackpack.h"
#include "game/fields/areas/ActivatableArea.h"

namespace furrow {

class OrderController;

class ConveyorArea : public ActivatableArea<IBackpack> {
public:
    ConveyorArea() = default;

    bool IsLoading() const { return _loadToken != nullptr; }

    static void Describe(engine::ContentFields<ConveyorArea>& fields) {
        fields.Inherit<ActivatableArea<IBackpack>>();
        fields.Field("_orderController", &ConveyorArea::_orderController).Required();
        fields.Field("_transferDelay", &ConveyorArea::_transferDelay).Check(engine::checks::AtLeast(0.01f));
    }

protected:
    void OnDisable() override;
    void OnDestroy() override;
    void OnInteracted(IBackpack& holder) override;
    void OnInteractionExit(IBackpack& holder) override;

private:
    bool IsPlayerBackpack(IBackpack& holder) const;
    engine::Task<> LoadAsync(engine::Handle<IBackpack> holder, engine::CancellationToken token);

    OrderController* _orderController = nullptr; // authored
    float _transferDelay = 0.15f;
    std::unique_ptr<engine::CancellationSource> _loadToken;
};

} // namespace furrow
