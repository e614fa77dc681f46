// The planting attachment (the seeder): its animator's "Blend" follows the player's stick on a field,
// and runs at full on a staff machine.
#pragma once

#include "engine/anim/AnimatorController.h"
#include "game/machines/MachineAttachment.h"

namespace engine {
class AnimatorComponent;
}

namespace furrow {

class PlantingAttachment : public MachineAttachment {
public:
    static constexpr int Speed = engine::AnimatorHash("Blend");

    PlantingAttachment() = default;

    ::furrow::MachineAttachmentType MachineAttachmentType() const override {
        return ::furrow::MachineAttachmentType::Planting;
    }
    void OnSpeedChange(float speed) override;
    void OnPlantingFieldChange(PlantingField* field) override;

    static void Describe(engine::ContentFields<PlantingAttachment>& fields);

protected:
    void OnEnable() override;

private:
    engine::AnimatorComponent* _animator = nullptr; // authored, optional
};

} // namespace furrow
