// Irrigating: finished by the irrigating attachment with a splash; then the move to Harvesting.
#pragma once

#include "game/fields/SowingTileState.h"

namespace furrow {

class AudioManager;

class IrrigatingTileState final : public SowingTileState {
public:
    using SowingTileState::SowingTileState;

    void Construct(SowingTileSettings& sowingTileSettings, AudioManager* audioManager) {
        SowingTileState::Construct(sowingTileSettings);
        _audioManager = audioManager;
    }

    SowingStateType Type() const override { return SowingStateType::Irrigating; }
    ::furrow::MachineAttachmentType MachineAttachmentType() const override {
        return ::furrow::MachineAttachmentType::Irrigating;
    }
    void Complete() override;

private:
    AudioManager* _audioManager = nullptr;
};

} // namespace furrow
