// Plays named one-shot sounds: flat ones through one shared audio source on the manager's object,
// positioned ones through pooled audio objects at a world position; and the music loop. A kind without
// clips plays nothing. The player's sound and music preferences (LocalConfig) silence them: sound is
// read at every request, music is started or stopped when the game starts and when the preference is
// changed through SetMusicEnabled. Every button click plays Click. One process-wide service. Main thread.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "engine/reactive/Subscription.h"
#include "game/frame/ServiceBehaviour.h"
#include "game/support/RandomValueGenerator.h"
#include "game/support/SoundSetup.h"

#include <array>
#include <vector>

namespace engine {
class EventSystem;
} // namespace engine

namespace furrow {

class PoolManager;

class AudioManager : public ServiceBehaviour<AudioManager> {
public:
    // A kind heard again sooner than this is skipped: a row of tiles finished in one frame makes one
    // sound, not a stack of identical ones summed into a crack, and no kind repeats above ten a second.
    static constexpr double MinRepeatInterval = 0.09;

    AudioManager() = default;

    // `random` is the game's random source (without one the manager draws from its own); `device` the
    // sound device its sources play on; `events` the UI's pointer routing, whose clicks sound.
    void Construct(PoolManager& poolManager, RandomValueGenerator* random, engine::AudioDevice* device,
                   engine::EventSystem* events);

    void Play2DSound(SoundType type);
    void Play3DSound(SoundType type, engine::Vec3 position);

    static bool IsSoundEnabled();
    static bool IsMusicEnabled();
    // Store the preference (it outlives the process) and apply it at once.
    void SetSoundEnabled(bool enabled);
    void SetMusicEnabled(bool enabled);
    bool IsMusicPlaying() const;

    // Authored.
    void SetSetups(std::vector<SoundSetup> setups) { _setups = std::move(setups); }
    void SetAudioSource(engine::AudioSource* source) { _audioSource = WeakRef(source); }
    void SetMusic(engine::ClipPtr music, float volume) {
        _music = std::move(music);
        _musicVolume = volume;
    }

    static void Describe(engine::ContentFields<AudioManager>& fields);

protected:
    // Without an authored source, the one on the manager's object (added when there is none).
    void Init() override;
    void DeInit() override;
    // The preferences are readable once the profile is up, which is after the managers wake.
    void Start() override { ApplyMusic(); }

private:
    // A clip of the first setup of that kind, drawn anew per request; null when there is none, when
    // sound is off, or when the kind was heard too recently.
    engine::ClipPtr ChooseClip(SoundType type);
    void ApplyMusic();

    std::vector<SoundSetup> _setups;
    engine::Handle<engine::AudioSource> _audioSource;
    engine::ClipPtr _music;
    float _musicVolume = 0.5f;
    PoolManager* _poolManager = nullptr;
    RandomValueGenerator* _random = nullptr;
    RandomValueGenerator _ownRandom;
    engine::AudioDevice* _device = nullptr;
    engine::VoiceId _musicVoice;
    engine::Subscription _clicks;
    std::array<double, 16> _lastPlayed{}; // unscaled time, by kind
    std::array<bool, 16> _played{};
};

} // namespace furrow
