/*
 * Finishes each of a tile's three stages. The base's Complete runs first and hands over to the
 * next state, so the sound and particles that follow belong to a stage already left. Audio,
 * particles and settings may each be missing; only the effects that need them are then skipped.
 */
#include "game/fields/HarvestSettings.h"
#include "game/fields/HarvestTileState.h"
#include "game/fields/IrrigatingTileState.h"
#include "game/fields/PlantingField.h"
#include "game/fields/PlantingTileState.h"
#include "game/fields/SowingTile.h"
#include "game/fields/SowingTileSettings.h"
#include "game/support/AsyncExtensions.h"
#include "game/support/AudioManager.h"
#include "game/support/ParticlesManager.h"

namespace furrow {

void PlantingTileState::Complete() {
    SowingTileState::Complete();
    if (_audioManager)
        _audioManager->Play2DSound(SoundType::Planting);
    if (!_particlesManager || !_sowingTileSettings)
        return;
    // Nothing cancels the dust; the handle only keeps a tile destroyed meanwhile from being read.
    engine::Handle<SowingTile> tile = WeakRef(_sowingTile);
    // Copied to a local so that the lambda need not capture `this`: the state dies with its tile,
    // perhaps before the delay ends.
    ParticlesManager* particles = _particlesManager;
    AsyncExtensions::InvokeWithDelay(_sowingTileSettings->IrrigatingScaleDelay(), [tile, particles] {
        if (SowingTile* alive = tile.Get())
            particles->Emit(ParticleType::CropSowDirt, alive->GetTransform().Position());
    }).Forget();
}

void IrrigatingTileState::Complete() {
    SowingTileState::Complete();
    if (_audioManager)
        _audioManager->Play2DSound(SoundType::Irrigating);
}

void HarvestTileState::Complete() {
    SowingTileState::Complete();
    if (_audioManager)
        _audioManager->Play2DSound(SoundType::Harvesting);
    if (!_particlesManager || !_harvestSettings)
        return;
    // A harvest type without a visual still gets its sound, just no particles.
    if (const HarvestVisualConfig* visual = _harvestSettings->GetVisualConfig(_plantingField->HarvestType))
        _particlesManager->Emit(visual->ParticleType, _sowingTile->GetTransform().Position());
}

} // namespace furrow
