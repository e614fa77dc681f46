// The audio device on OpenAL (the browser's, over Web Audio): one source per voice, a buffer per clip
// at the clip's own rate, pitch and pan set on the source; the listener's pan and fall-off computed
// here as on the desktop, so both sound alike. WAV files read by WavFile (the browser has no SDL).
#include "engine/audio/Audio.h"

#include "engine/audio/WavFile.h"
#include "engine/base/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

namespace engine {

struct AudioClip::Converted {
    ALuint buffer = 0;
    ~Converted() {
        if (buffer)
            alDeleteBuffers(1, &buffer);
    }
};

AudioClip::~AudioClip() = default;

namespace {

ALCdevice* g_alDevice = nullptr;
ALCcontext* g_alContext = nullptr;

} // namespace

ClipPtr LoadWav(const std::string& path, std::string* error) {
    return ReadWavFile(path, error);
}

AudioDevice::~AudioDevice() {
    Close();
}

bool AudioDevice::Open() {
    if (_open)
        return true;
    if (!g_alDevice)
        g_alDevice = alcOpenDevice(nullptr);
    if (g_alDevice && !g_alContext) {
        g_alContext = alcCreateContext(g_alDevice, nullptr);
        if (g_alContext)
            alcMakeContextCurrent(g_alContext);
    }
    if (!g_alContext) {
        if (!_warned)
            LogWarning("no sound device (OpenAL has none): the game runs silent");
        _warned = true;
        return false;
    }
    const int count = kFlatVoices + kPositionedVoices;
    _sources.assign(count, 0);
    alGenSources(count, _sources.data());
    for (ALuint source : _sources) {
        // Pan and fall-off are ours (ComputeSpatialMix): OpenAL only places the sound around the head.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    _voices.assign(count, {});
    _open = true;
    return true;
}

void AudioDevice::Close() {
    if (!_open)
        return;
    alSourceStopv(static_cast<ALsizei>(_sources.size()), _sources.data());
    alDeleteSources(static_cast<ALsizei>(_sources.size()), _sources.data());
    _sources.clear();
    _voices.clear();
    _open = false;
}

bool AudioDevice::PlayOnChannel(AudioClip& clip, int channel, float volume, float pitch, bool loop) {
    auto& converted = clip._converted[100]; // one buffer; the source's pitch resamples
    if (!converted) {
        converted = std::make_unique<AudioClip::Converted>();
        std::vector<std::int16_t> pcm(clip._samples.size());
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(std::clamp(clip._samples[i], -1.0f, 1.0f) * 32767.0f);
        alGenBuffers(1, &converted->buffer);
        alBufferData(converted->buffer, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip._rate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &converted->buffer);
            converted->buffer = 0;
        }
    }
    if (!converted->buffer)
        return false;
    const ALuint source = _sources[channel];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(converted->buffer));
    alSourcef(source, AL_PITCH, pitch);
    alSourcef(source, AL_GAIN, volume);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    return true;
}

bool AudioDevice::ChannelPlaying(int channel) const {
    ALint state = AL_STOPPED;
    alGetSourcei(_sources[channel], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AudioDevice::HaltChannel(int channel) {
    alSourceStop(_sources[channel]);
}

void AudioDevice::CentreChannel(int channel) {
    alSource3f(_sources[channel], AL_POSITION, 0.0f, 0.0f, 0.0f);
}

void AudioDevice::PlaceChannel(int channel, int angle, float volume) {
    const float radians = glm::radians(static_cast<float>(angle));
    // OpenAL's listener looks down -z with +x to the right.
    alSource3f(_sources[channel], AL_POSITION, std::sin(radians), 0.0f, -std::cos(radians));
    alSourcef(_sources[channel], AL_GAIN, volume);
}

} // namespace engine
