/*
 * Plays sounds and music according to the player's settings. Construct stores the collaborators
 * and ties button clicks to the click sound; Init then prepares the source for flat sounds, so
 * Construct must come first for that source to receive the device. Both play methods take their
 * clip from ChooseClip, which decides whether a sound is heard at all. Music is a single voice
 * managed by ApplyMusic.
 */
#include "game/support/AudioManager.h"

#include "engine/content/ContentFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/frame/LocalConfig.h"
#include "game/support/PoolManager.h"
#include "game/support/PooledAudio.h"

namespace furrow {

void SoundSetup::Describe(engine::ContentFields<SoundSetup>& fields) {
    fields.Field("_audioType", &SoundSetup::_audioType).Required();
    fields.Field("_clips", &SoundSetup::_clips);
}

void AudioManager::Describe(engine::ContentFields<AudioManager>& fields) {
    fields.Field("_setups", &AudioManager::_setups);
    fields.Field("_audioSource", &AudioManager::_audioSource);
    fields.Field("_music", &AudioManager::_music);
    fields.Field("_musicVolume", &AudioManager::_musicVolume);
}

void AudioManager::Init() {
    ServiceBehaviour::Init();
    // An assigned source wins, then one already on the object; a new component is added only when
    // neither exists.
    if (!_audioSource) {
        engine::AudioSource* source = GetComponent<engine::AudioSource>();
        if (!source)
            source = &Object().AddComponent<engine::AudioSource>();
        _audioSource = WeakRef(source);
    }
    if (_device)
        if (engine::AudioSource* source = _audioSource.Get())
            source->SetDevice(_device);
}

void AudioManager::DeInit() {
    if (_device)
        _device->Stop(_musicVoice);
    _musicVoice = {};
    // The click handler captures this, so the subscription must not outlast the manager.
    _clicks = {};
    ServiceBehaviour::DeInit();
}

void AudioManager::Construct(PoolManager& poolManager, RandomValueGenerator* random,
                             engine::AudioDevice* device, engine::EventSystem* events) {
    _poolManager = &poolManager;
    _random = random;
    _device = device;
    if (events)
        _clicks = events->Clicked().Subscribe([this](engine::SceneObject& clicked) {
            const engine::Button* button = clicked.GetComponent<engine::Button>();
            if (button && button->IsInteractable())
                Play2DSound(SoundType::Click);
        });
}

bool AudioManager::IsSoundEnabled() {
    return LocalConfig::IsSoundEnabled();
}

bool AudioManager::IsMusicEnabled() {
    return LocalConfig::IsMusicEnabled();
}

void AudioManager::SetSoundEnabled(bool enabled) {
    LocalConfig::SetIsSoundEnabled(enabled);
}

void AudioManager::SetMusicEnabled(bool enabled) {
    // Stored first, because ApplyMusic reads the setting back through IsMusicEnabled.
    LocalConfig::SetIsMusicEnabled(enabled);
    ApplyMusic();
}

bool AudioManager::IsMusicPlaying() const {
    return _device && _device->IsPlaying(_musicVoice);
}

// Brings the voice in line with the setting. A voice already playing is left alone, so repeated
// calls do not restart the track, and a missing clip counts as music not wanted.
void AudioManager::ApplyMusic() {
    if (!_device)
        return;
    const bool wanted = _music && IsMusicEnabled();
    if (wanted && !_device->IsPlaying(_musicVoice))
        _musicVoice = _device->PlayFlat(*_music, _musicVolume, 1.0f, true);
    else if (!wanted)
        _device->Stop(_musicVoice);
}

// More than a query: a successful choice stamps the type as just played, so call it only when
// about to play the clip. The first setup of the type decides, even if it has no clips.
engine::ClipPtr AudioManager::ChooseClip(SoundType type) {
    if (!IsSoundEnabled())
        return nullptr;
    for (const SoundSetup& setup : _setups) {
        if (setup.AudioType() != type)
            continue;
        if (setup.Clips().empty())
            return nullptr;
        const auto kind = static_cast<std::size_t>(type) % _lastPlayed.size();
        const double now = GetTime().unscaledTime;
        // The _played flag tells a type never played from one played at time 0; without it, a
        // first sound just after startup would be dropped. Unscaled time keeps the interval
        // independent of game speed.
        if (_played[kind] && now - _lastPlayed[kind] < MinRepeatInterval)
            return nullptr;
        _played[kind] = true;
        _lastPlayed[kind] = now;
        RandomValueGenerator& random = _random ? *_random : _ownRandom;
        // The bound passed on is the last index, not the count: three clips give 0 and 2.
        const auto last = static_cast<std::int32_t>(setup.Clips().size()) - 1;
        return setup.Clips()[static_cast<size_t>(random.GenerateRandom<std::int32_t>(0, last))];
    }
    return nullptr;
}

void AudioManager::Play2DSound(SoundType type) {
    engine::ClipPtr clip = ChooseClip(type);
    engine::AudioSource* source = _audioSource.Get();
    if (clip && source)
        source->PlayOneShot(*clip);
}

void AudioManager::Play3DSound(SoundType type, engine::Vec3 position) {
    engine::ClipPtr clip = ChooseClip(type);
    // Without a pool or its settings, positioned sounds are dropped, while flat ones still play
    // because they use _audioSource.
    if (!clip || !_poolManager || !_poolManager->GetPoolSettings())
        return;
    auto& audio = _poolManager->Get<PooledAudio>(_poolManager->GetPoolSettings()->PooledAudio, position,
                                                 engine::kIdentityRotation);
    audio.Setup(std::move(clip), 1.0f);
}

} // namespace furrow
