// The audio device's voice bookkeeping, the same on every backend: which channel a sound gets, the
// serials that make old voice ids stale, and the listener's pan and fall-off. The backends (AudioSdl.cpp,
// AudioOpenAl.cpp) only start, stop, query and place a channel.
#include "engine/audio/Audio.h"

#include <algorithm>

namespace engine {

VoiceId AudioDevice::Start(AudioClip& clip, int channel, float volume, float pitch, bool loop) {
    if (!PlayOnChannel(clip, channel, std::clamp(volume, 0.0f, 1.0f), std::clamp(pitch, 0.25f, 4.0f), loop))
        return {};
    _voices[channel].serial = ++_serial;
    _voices[channel].looping = loop;
    return {channel, _serial};
}

int AudioDevice::FlatChannel() const {
    for (int c = 0; c < kFlatVoices; ++c)
        if (!ChannelPlaying(c))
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

int AudioDevice::PositionedChannel() const {
    for (int c = kFlatVoices; c < kFlatVoices + kPositionedVoices; ++c)
        if (!ChannelPlaying(c))
            return c;
    int channel = kFlatVoices; // the oldest gives way
    for (int c = kFlatVoices; c < kFlatVoices + kPositionedVoices; ++c)
        if (_voices[c].serial < _voices[channel].serial)
            channel = c;
    return channel;
}

VoiceId AudioDevice::PlayFlat(AudioClip& clip, float volume, float pitch, bool loop) {
    if (!_open)
        return {};
    const int channel = FlatChannel();
    if (channel < 0)
        return {};
    HaltChannel(channel);
    CentreChannel(channel);
    _voices[channel].positioned = false;
    return Start(clip, channel, volume, pitch, loop);
}

VoiceId AudioDevice::PlayAt(AudioClip& clip, Vec3 position, float volume, float pitch, float minDistance,
                            float maxDistance) {
    if (!_open)
        return {};
    const int channel = PositionedChannel();
    HaltChannel(channel);
    Voice& v = _voices[channel];
    v.positioned = true;
    v.looping = false;
    v.position = position;
    v.volume = volume;
    v.minDistance = minDistance;
    v.maxDistance = maxDistance;
    // Started at its distance's loudness, then placed: a stopped channel forgets where it was.
    const float gain =
        ComputeSpatialMix(_listener, _forward, _right, position, minDistance, maxDistance).gain;
    const VoiceId id = Start(clip, channel, volume * gain, pitch);
    if (id)
        Pan(channel);
    return id;
}

void AudioDevice::Pan(int channel) {
    const Voice& v = _voices[channel];
    const SpatialMix mix =
        ComputeSpatialMix(_listener, _forward, _right, v.position, v.minDistance, v.maxDistance);
    PlaceChannel(channel, mix.angle, std::clamp(v.volume * mix.gain, 0.0f, 1.0f));
}

void AudioDevice::MoveVoice(VoiceId voice, Vec3 position) {
    if (!Current(voice) || !_voices[voice.channel].positioned)
        return;
    _voices[voice.channel].position = position;
    Pan(voice.channel);
}

void AudioDevice::Stop(VoiceId voice) {
    if (Current(voice))
        HaltChannel(voice.channel);
}

void AudioDevice::StopAll() {
    if (!_open)
        return;
    for (int c = 0; c < static_cast<int>(_voices.size()); ++c)
        HaltChannel(c);
}

bool AudioDevice::IsPlaying(VoiceId voice) const {
    return Current(voice) && ChannelPlaying(voice.channel);
}

int AudioDevice::PlayingCount() const {
    if (!_open)
        return 0;
    int playing = 0;
    for (int c = 0; c < static_cast<int>(_voices.size()); ++c)
        playing += ChannelPlaying(c) ? 1 : 0;
    return playing;
}

void AudioDevice::Update() {
    if (!_open)
        return;
    for (int c = 0; c < static_cast<int>(_voices.size()); ++c)
        if (_voices[c].positioned && ChannelPlaying(c))
            Pan(c);
}

} // namespace engine
