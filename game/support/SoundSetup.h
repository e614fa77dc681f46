// The clips of one sound kind; the audio manager draws one of them per request.
#pragma once

#include "engine/audio/Audio.h"
#include "game/frame/SoundType.h"

#include <utility>
#include <vector>

namespace furrow {

class SoundSetup {
public:
    SoundSetup() = default;
    SoundSetup(SoundType audioType, std::vector<engine::ClipPtr> clips)
        : _audioType(audioType), _clips(std::move(clips)) {}

    SoundType AudioType() const { return _audioType; }
    const std::vector<engine::ClipPtr>& Clips() const { return _clips; }

private:
    SoundType _audioType = SoundType::Click;
    std::vector<engine::ClipPtr> _clips;
};

} // namespace furrow
