// The harvesting attachment (the header): like the seeder it animates with the stick, and its two side
// borders move out with each width step.
#pragma once

#include "engine/anim/AnimatorController.h"
#include "game/machines/MachineAttachment.h"

namespace engine {
class AnimatorComponent;
class Transform;
} // namespace engine

namespace furrow {

class HarvestingAttachment : public MachineAttachment {
public:
    static constexpr int Speed = engine::AnimatorHash("Blend");

    HarvestingAttachment() = default;

    ::furrow::MachineAttachmentType MachineAttachmentType() const override {
        return ::furrow::MachineAttachmentType::Harvesting;
    }
    void RefreshUpgrades() override;
    void OnSpeedChange(float speed) override;
    void OnPlantingFieldChange(PlantingField* field) override;

    static void Describe(engine::ContentFields<HarvestingAttachment>& fields);

protected:
    void OnEnable() override;

private:
    engine::AnimatorComponent* _animator = nullptr; // authored, optional
    engine::Transform* _leftBorder = nullptr;
    engine::Transform* _rightBorder = nullptr;
};

} // namespace furrow
