// The irrigating attachment (the sprayer). Its water effect follows the player's stick and current field
// on every machine, staff machines included.
#pragma once

#include "game/machines/MachineAttachment.h"

namespace furrow {

class IrrigatingAttachment : public MachineAttachment {
public:
    IrrigatingAttachment() = default;

    ::furrow::MachineAttachmentType MachineAttachmentType() const override {
        return ::furrow::MachineAttachmentType::Irrigating;
    }

    static void Describe(engine::ContentFields<IrrigatingAttachment>& fields);

protected:
    void OnEnable() override;
};

} // namespace furrow
