// engine/audio/AudioContent: the content form of a sound clip, a WAV file named by its path under the
// content folder ("sounds/click.wav"), read when the field is read. A file that is missing or not WAV
// fails the load with the field's path and the reason, so broken content stops the game at start.
// Main thread; any phase.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/content/ContentValue.h"

namespace engine {

template <>
struct ContentValue<ClipPtr> {
    static void Read(const Json& json, ClipPtr& value, const ContentReadContext& context);
    // The path the clip was read from, relative to the content folder.
    static Json Write(const ClipPtr& value);
};

} // namespace engine
