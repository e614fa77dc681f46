// One cultivation stage of a sowing tile, as the tile's machine and the tile's own observer see it.
#pragma once

#include "game/frame/MachineAttachmentType.h"
#include "game/frame/SowingStateType.h"
#include "game/support/IState.h"

#include <functional>

namespace furrow {

class ISowingTileState : public IState {
public:
    // The chain of handlers run when the state completes; the next state appends itself here.
    virtual const std::function<void()>& Completed() const = 0;
    virtual void SetCompleted(std::function<void()> completed) = 0;
    virtual SowingStateType Type() const = 0;
    // The attachment kind that finishes this state.
    virtual ::furrow::MachineAttachmentType MachineAttachmentType() const = 0;
    virtual void Complete() = 0;
    virtual void AddTransition(ISowingTileState& from) = 0;
};

} // namespace furrow
