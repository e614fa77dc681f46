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

VoiceId AudioDevice::Start(AudioClip& clip, int channel, float volume, float pitch, bool loop) {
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
        return {};
    const ALuint source = _sources[channel];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(converted->buffer));
    alSourcef(source, AL_PITCH, std::clamp(pitch, 0.25f, 4.0f));
    alSourcef(source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    _voices[channel].serial = ++_serial;
    _voices[channel].looping = loop;
    return {channel, _serial};
}

namespace {

bool SourcePlaying(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

} // namespace

int AudioDevice::FlatChannel() const {
    for (int c = 0; c < kFlatVoices; ++c)
        if (!SourcePlaying(_sources[c]))
            return c;
    // A new tick matters more than the tail of an old one, but the music keeps playing.
    int channel = -1;
    for (int c = 0; c < kFlatVoices; ++c) {
        if (_voices[c].looping)
            continue;
        if (channel < 0 || _voices[c].serial < _voices[channel].serial)
            channel = c;
    }
    return channel;
}

VoiceId AudioDevice::PlayFlat(AudioClip& clip, float volume, float pitch, bool loop) {
    if (!_open)
        return {};
    const int channel = FlatChannel();
    if (channel < 0)
        return {};
    _voices[channel].positioned = false;
    alSource3f(_sources[channel], AL_POSITION, 0.0f, 0.0f, 0.0f);
    return Start(clip, channel, volume, pitch, loop);
}

VoiceId AudioDevice::PlayAt(AudioClip& clip, Vec3 position, float volume, float pitch, float minDistance,
                            float maxDistance) {
    if (!_open)
        return {};
    int channel = -1;
    for (int c = kFlatVoices; c < kFlatVoices + kPositionedVoices && channel < 0; ++c)
        if (!SourcePlaying(_sources[c]))
            channel = c;
    for (int c = kFlatVoices; c < kFlatVoices + kPositionedVoices && channel < 0; ++c)
        if (channel < 0 || _voices[c].serial < _voices[channel].serial)
            channel = c; // the oldest gives way
    Voice& v = _voices[channel];
    v.positioned = true;
    v.looping = false;
    v.position = position;
    v.volume = volume;
    v.minDistance = minDistance;
    v.maxDistance = maxDistance;
    const VoiceId id = Start(clip, channel, volume, pitch);
    Pan(channel);
    return id;
}

void AudioDevice::Pan(int channel) {
    const Voice& v = _voices[channel];
    const SpatialMix mix =
        ComputeSpatialMix(_listener, _forward, _right, v.position, v.minDistance, v.maxDistance);
    const float radians = glm::radians(static_cast<float>(mix.angle));
    // OpenAL's listener looks down -z with +x to the right.
    alSource3f(_sources[channel], AL_POSITION, std::sin(radians), 0.0f, -std::cos(radians));
    alSourcef(_sources[channel], AL_GAIN, std::clamp(v.volume * mix.gain, 0.0f, 1.0f));
}

void AudioDevice::MoveVoice(VoiceId voice, Vec3 position) {
    if (!Current(voice) || !_voices[voice.channel].positioned)
        return;
    _voices[voice.channel].position = position;
    Pan(voice.channel);
}

void AudioDevice::Stop(VoiceId voice) {
    if (Current(voice))
        alSourceStop(_sources[voice.channel]);
}

void AudioDevice::StopAll() {
    if (_open)
        alSourceStopv(static_cast<ALsizei>(_sources.size()), _sources.data());
}

bool AudioDevice::IsPlaying(VoiceId voice) const {
    return Current(voice) && SourcePlaying(_sources[voice.channel]);
}

int AudioDevice::PlayingCount() const {
    if (!_open)
        return 0;
    return static_cast<int>(std::count_if(_sources.begin(), _sources.end(), SourcePlaying));
}

void AudioDevice::Update() {
    if (!_open)
        return;
    for (int c = 0; c < static_cast<int>(_voices.size()); ++c)
        if (_voices[c].positioned && SourcePlaying(_sources[c]))
            Pan(c);
}

} // namespace engine
