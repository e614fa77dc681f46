#include "game/support/AudioManager.h"

#include "engine/content/ContentFields.h"

#include "game/support/PoolManager.h"
#include "game/support/PooledAudio.h"

namespace furrow {

void AudioManager::Describe(engine::ContentFields<AudioManager>& fields) {
    fields.Field("_audioSource", &AudioManager::_audioSource);
}

void AudioManager::Init() {
    ServiceBehaviour::Init();
    if (_audioSource)
        return;
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (!source)
        source = &Object().AddComponent<engine::AudioSource>();
    _audioSource = WeakRef(source);
}

void AudioManager::Construct(PoolManager& poolManager, RandomValueGenerator* random) {
    _poolManager = &poolManager;
    _random = random;
}

engine::ClipPtr AudioManager::ChooseClip(SoundType type) {
    for (const SoundSetup& setup : _setups) {
        if (setup.AudioType() != type)
            continue;
        if (setup.Clips().empty())
            return nullptr;
        RandomValueGenerator& random = _random ? *_random : _ownRandom;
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
    if (!clip || !_poolManager || !_poolManager->GetPoolSettings())
        return;
    auto& audio = _poolManager->Get<PooledAudio>(_poolManager->GetPoolSettings()->PooledAudio, position,
                                                 engine::kIdentityRotation);
    audio.Setup(std::move(clip), 1.0f);
}

} // namespace furrow
