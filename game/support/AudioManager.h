// Plays named one-shot sounds: flat ones through one shared audio source on the manager's object,
// positioned ones through pooled audio objects at a world position. A kind without clips plays nothing.
// One process-wide service. Main thread.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/base/Math.h"
#include "engine/core/Handle.h"
#include "game/frame/ServiceBehaviour.h"
#include "game/support/RandomValueGenerator.h"
#include "game/support/SoundSetup.h"

#include <vector>

namespace engine {
template <class T>
class ContentFields;
}

namespace furrow {

class PoolManager;

class AudioManager : public ServiceBehaviour<AudioManager> {
public:
    AudioManager() = default;
    AudioManager(const AudioManager& other)
        : ServiceBehaviour(other), _setups(other._setups), _audioSource(other._audioSource) {}

    // `random` is the game's random source; without one the manager draws from its own.
    void Construct(PoolManager& poolManager, RandomValueGenerator* random);

    void Play2DSound(SoundType type);
    void Play3DSound(SoundType type, engine::Vec3 position);

    // Authored.
    void SetSetups(std::vector<SoundSetup> setups) { _setups = std::move(setups); }
    void SetAudioSource(engine::AudioSource* source) { _audioSource = WeakRef(source); }

    static void Describe(engine::ContentFields<AudioManager>& fields);

protected:
    // Without an authored source, the one on the manager's object (added when there is none).
    void Init() override;
    void OnCloned(const engine::CloneMap& map) override { _audioSource = map.Remap(_audioSource); }

private:
    // A clip of the first setup of that kind, drawn anew per request; null when there is none.
    engine::ClipPtr ChooseClip(SoundType type);

    std::vector<SoundSetup> _setups;
    engine::Handle<engine::AudioSource> _audioSource;
    PoolManager* _poolManager = nullptr;
    RandomValueGenerator* _random = nullptr;
    RandomValueGenerator _ownRandom;
};

} // namespace furrow
