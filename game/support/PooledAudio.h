// A pooled positioned sound: an audio source that plays one clip and returns to its pool when the
// clip has played. Main thread.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Handle.h"
#include "game/support/PooledBehaviour.h"

namespace furrow {

class PooledAudio : public PooledBehaviour {
public:
    PooledAudio() = default;

    engine::AudioSource* Source() const { return _source.Get(); }
    // Sets the source's clip and pitch, returns to the pool after the clip's length, and plays.
    void Setup(engine::ClipPtr clip, float pitch);

    static void Describe(engine::ContentFields<PooledAudio>& fields);

protected:
    // Takes the audio source of its object, adding one when the template has none.
    void Awake() override;

private:
    engine::Handle<engine::AudioSource> _source;
};

} // namespace furrow
