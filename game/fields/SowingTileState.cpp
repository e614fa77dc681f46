/*
 * Links a tile's states through their completed callbacks, and fades the ground to the stage's
 * colour on entering.
 */
#include "game/fields/SowingTileState.h"

#include "game/fields/SowingTile.h"
#include "game/fields/SowingTileSettings.h"
#include "game/fields/SowingTileStateMachine.h"

namespace furrow {

void SowingTileState::AddTransition(ISowingTileState& from) {
    _from = &from;
    SowingTileStateMachine* machine = _sowingTileStateMachine;
    ISowingTileState* target = _tileState;
    std::function<void()> chain = from.Completed();
    // Wraps the callback already set instead of replacing it, so earlier links still run, and run
    // first. The captured pointers are bare: machine and target must outlive `from`'s callback.
    from.SetCompleted([chain = std::move(chain), machine, target] {
        if (chain)
            chain();
        machine->ChangeState(target);
    });
}

void SowingTileState::OnStateEnter() {
    if (!_sowingTileSettings)
        return;
    if (const SowingTileConfig* config = _sowingTileSettings->GetConfig(Type()))
        _sowingTile->ChangeColor(config->TransitionTime, config->Color);
}

void SowingTileState::Complete() {
    if (_completed)
        _completed();
}

} // namespace furrow
