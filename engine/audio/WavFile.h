// engine/audio/WavFile: reads a WAV file (8-, 16-, 24- or 32-bit PCM, or 32-bit float, any channel
// count) into a mono clip without SDL, for the browser build's audio device. Null when it cannot: the
// reason goes to `error` when given, to the log otherwise. Any thread.
#pragma once

#include "engine/audio/Audio.h"

#include <string>

namespace engine {

ClipPtr ReadWavFile(const std::string& path, std::string* error = nullptr);

} // namespace engine
