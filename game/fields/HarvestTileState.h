// Harvesting: finished by the harvesting attachment; the move to Planting hands out the crop, then the
// crop's particle plays at the tile with the cut's sound.
#pragma once

#include "game/fields/SowingTileState.h"

namespace furrow {

class AudioManager;
class ParticlesManager;
class HarvestSettings;

class HarvestTileState final : public SowingTileState {
public:
    using SowingTileState::SowingTileState;

    void Construct(SowingTileSettings& sowingTileSettings, ParticlesManager& particlesManager,
                   HarvestSettings& harvestSettings, AudioManager* audioManager) {
        SowingTileState::Construct(sowingTileSettings);
        _particlesManager = &particlesManager;
        _harvestSettings = &harvestSettings;
        _audioManager = audioManager;
    }

    SowingStateType Type() const override { return SowingStateType::Harvesting; }
    ::furrow::MachineAttachmentType MachineAttachmentType() const override {
        return ::furrow::MachineAttachmentType::Harvesting;
    }
    void Complete() override;

private:
    ParticlesManager* _particlesManager = nullptr;
    HarvestSettings* _harvestSettings = nullptr;
    AudioManager* _audioManager = nullptr;
};

} // namespace furrow
