// One stage of a planting field: the attachment it asks for, and how far the field's tiles are through it.
#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "game/frame/MachineAttachmentType.h"
#include "game/frame/SowingStateType.h"
#include "game/support/IState.h"

#include <functional>

namespace furrow {

class IFieldState : public IState {
public:
    // The chain of handlers run when the stage completes; the next stage appends itself here.
    virtual const std::function<void()>& Completed() const = 0;
    virtual void SetCompleted(std::function<void()> completed) = 0;
    virtual SowingStateType Type() const = 0;
    virtual ::furrow::MachineAttachmentType MachineAttachmentType() const = 0;
    // (finished tiles ÷ all tiles) ÷ PercentageToComplete, recounted on every touch of a tile.
    virtual const engine::ReadOnlyReactiveProperty<float>& Progress() const = 0;
    virtual void Complete() = 0;
    virtual void AddTransition(IFieldState& from) = 0;
};

} // namespace furrow
