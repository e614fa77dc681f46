// Harvesting: finished by the harvesting attachment; the move to Planting hands out the crop, then the
// crop's particle plays at the tile.
#pragma once

#include "game/fields/SowingTileState.h"

namespace furrow {

class ParticlesManager;
class HarvestSettings;

class HarvestTileState final : public SowingTileState {
public:
    using SowingTileState::SowingTileState;

    void Construct(SowingTileSettings& sowingTileSettings, ParticlesManager& particlesManager,
                   HarvestSettings& harvestSettings) {
        SowingTileState::Construct(sowingTileSettings);
        _particlesManager = &particlesManager;
        _harvestSettings = &harvestSettings;
    }

    SowingStateType Type() const override { return SowingStateType::Harvesting; }
    ::furrow::MachineAttachmentType MachineAttachmentType() const override {
        return ::furrow::MachineAttachmentType::Harvesting;
    }
    void Complete() override;

private:
    ParticlesManager* _particlesManager = nullptr;
    HarvestSettings* _harvestSettings = nullptr;
};

} // namespace furrow
