/*
 * Secures an audio source on waking, then Setup loads it with a clip and uses the base class's
 * free timeout to schedule the return to the pool.
 */
#include "game/support/PooledAudio.h"

#include "engine/content/ContentFields.h"
#include "engine/core/SceneObject.h"

namespace furrow {

void PooledAudio::Describe(engine::ContentFields<PooledAudio>& fields) {
    fields.Inherit<PooledBehaviour>();
    fields.Field("_source", &PooledAudio::_source);
}

void PooledAudio::Awake() {
    PooledBehaviour::Awake();
    if (_source)
        return;
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (!source)
        source = &Object().AddComponent<engine::AudioSource>();
    _source = WeakRef(source);
}

void PooledAudio::Setup(engine::ClipPtr clip, float pitch) {
    engine::AudioSource* source = _source.Get();
    // Read before the clip is moved into the source. A null clip gives 0, for which SetFreeTimeout
    // starts no timed return.
    const float length = clip ? clip->Length() : 0.0f;
    if (source) {
        source->SetClip(std::move(clip));
        source->SetPitch(pitch);
    }
    SetFreeTimeout(length);
    if (source)
        source->Play();
}

} // namespace furrow
