// The field's Harvesting stage: cutting, with the harvesting attachment.
#pragma once

#include "game/fields/FieldState.h"

namespace furrow {

class HarvestingFieldState final : public FieldState {
public:
    using FieldState::FieldState;
    SowingStateType Type() const override { return SowingStateType::Harvesting; }
    ::furrow::MachineAttachmentType MachineAttachmentType() const override {
        return ::furrow::MachineAttachmentType::Harvesting;
    }
};

} // namespace furrow
