// Planting: finished by the planting attachment with a seed pop; sowing dust rises shortly after.
#pragma once

#include "game/fields/SowingTileState.h"

namespace furrow {

class AudioManager;
class ParticlesManager;

// Touched by the tile through the SowingTileState interface; the type and attachment overrides
// below are fixed answers, so only completion needs services of its own.
class PlantingTileState final : public SowingTileState {
public:
    using SowingTileState::SowingTileState;

    // Not virtual and wider than the base version, so it must pass the settings down itself.
    // Neither service is owned. The audio manager comes as a pointer and may be null.
    void Construct(SowingTileSettings& sowingTileSettings, ParticlesManager& particlesManager,
                   AudioManager* audioManager) {
        SowingTileState::Construct(sowingTileSettings);
        _particlesManager = &particlesManager;
        _audioManager = audioManager;
    }

    SowingStateType Type() const override { return SowingStateType::Planting; }
    ::furrow::MachineAttachmentType MachineAttachmentType() const override {
        return ::furrow::MachineAttachmentType::Planting;
    }
    void Complete() override;

private:
    ParticlesManager* _particlesManager = nullptr;
    AudioManager* _audioManager = nullptr;
};

} // namespace furrow
