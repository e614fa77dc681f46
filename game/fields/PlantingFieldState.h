// The field's Planting stage: sowing, with the planting attachment.
#pragma once

#include "game/fields/FieldState.h"

namespace furrow {

class PlantingFieldState final : public FieldState {
public:
    using FieldState::FieldState;
    SowingStateType Type() const override { return SowingStateType::Planting; }
    ::furrow::MachineAttachmentType MachineAttachmentType() const override {
        return ::furrow::MachineAttachmentType::Planting;
    }
};

} // namespace furrow
