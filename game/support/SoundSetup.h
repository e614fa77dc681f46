// The clips of one sound kind; the audio manager draws one of them per request.
#pragma once

#include "engine/audio/AudioContent.h"
#include "game/frame/EnumContent.h"
#include "game/frame/SoundType.h"

#include <utility>
#include <vector>

namespace engine {
template <class T>
class ContentFields;
}

namespace furrow {

class SoundSetup {
public:
    SoundSetup() = default;
    SoundSetup(SoundType audioType, std::vector<engine::ClipPtr> clips)
        : _audioType(audioType), _clips(std::move(clips)) {}

    SoundType AudioType() const { return _audioType; }
    const std::vector<engine::ClipPtr>& Clips() const { return _clips; }

    // {"_audioType": "Planting", "_clips": ["sounds/plant.wav"]}
    static void Describe(engine::ContentFields<SoundSetup>& fields);

private:
    SoundType _audioType = SoundType::Click;
    std::vector<engine::ClipPtr> _clips;
};

} // namespace furrow
