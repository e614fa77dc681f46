// Planting: finished by the planting attachment; sowing dust rises shortly after.
#pragma once

#include "game/fields/SowingTileState.h"

namespace furrow {

class ParticlesManager;

class PlantingTileState final : public SowingTileState {
public:
    using SowingTileState::SowingTileState;

    void Construct(SowingTileSettings& sowingTileSettings, ParticlesManager& particlesManager) {
        SowingTileState::Construct(sowingTileSettings);
        _particlesManager = &particlesManager;
    }

    SowingStateType Type() const override { return SowingStateType::Planting; }
    ::furrow::MachineAttachmentType MachineAttachmentType() const override {
        return ::furrow::MachineAttachmentType::Planting;
    }
    void Complete() override;

private:
    ParticlesManager* _particlesManager = nullptr;
};

} // namespace furrow
