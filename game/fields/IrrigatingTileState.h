// Irrigating: finished by the irrigating attachment; nothing beyond the move to Harvesting.
#pragma once

#include "game/fields/SowingTileState.h"

namespace furrow {

class IrrigatingTileState final : public SowingTileState {
public:
    using SowingTileState::SowingTileState;

    SowingStateType Type() const override { return SowingStateType::Irrigating; }
    ::furrow::MachineAttachmentType MachineAttachmentType() const override {
        return ::furrow::MachineAttachmentType::Irrigating;
    }
};

} // namespace furrow
