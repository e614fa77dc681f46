// The field's Irrigating stage: watering, with the irrigating attachment.
#pragma once

#include "game/fields/FieldState.h"

namespace furrow {

class IrrigatingFieldState final : public FieldState {
public:
    using FieldState::FieldState;
    SowingStateType Type() const override { return SowingStateType::Irrigating; }
    ::furrow::MachineAttachmentType MachineAttachmentType() const override {
        return ::furrow::MachineAttachmentType::Irrigating;
    }
};

} // namespace furrow
