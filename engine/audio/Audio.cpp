// What every audio backend shares: clips made in code, the spatial mix and the components (the voice
// bookkeeping is AudioVoices.cpp). The device itself is AudioSdl.cpp on the desktop and AudioOpenAl.cpp
// in the browser.
#include "engine/audio/Audio.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---- clips

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : _name(std::move(name)), _samples(std::move(samples)), _rate(sampleRate > 0 ? sampleRate : 44100) {}

float AudioClip::Length() const {
    return static_cast<float>(_samples.size()) / static_cast<float>(_rate);
}

ClipPtr MakeClick(float frequency, float seconds, int sampleRate) {
    // At least one sample, even for zero seconds; the defaults give 0.045 * 44100, truncated to
    // 1984.
    const int n = std::max(1, static_cast<int>(seconds * sampleRate));
    std::vector<float> s(n);
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / sampleRate;
        // A fast attack and an exponential tail: a tick, not a beep.
        float envelope = std::min(1.0f, t * 2000.0f) * std::exp(-t * 90.0f);
        s[i] = 0.6f * envelope * std::sin(2.0f * glm::pi<float>() * frequency * t);
    }
    return std::make_shared<AudioClip>("click", std::move(s), sampleRate);
}

// ---- spatial math

SpatialMix ComputeSpatialMix(Vec3 listener, Vec3 forward, Vec3 right, Vec3 source, float minDistance,
                             float maxDistance) {
    SpatialMix mix;
    Vec3 d = source - listener;
    float distance = glm::length(d);
    // A source on top of the listener has no direction, so it keeps angle 0.
    if (distance > 1e-4f) {
        float x = glm::dot(d, right), z = glm::dot(d, forward);
        float degrees = glm::degrees(std::atan2(x, z)); // 0 ahead, +90 to the right
        // Wrapped to 0..359: -90 becomes 270, and 359.7, which rounds to 360, becomes 0.
        mix.angle = static_cast<int>(std::lround(degrees < 0 ? degrees + 360.0f : degrees)) % 360;
    }
    // An empty or inverted range would divide by zero or flip the slope, so it becomes a hard cut
    // at minDistance. Otherwise the fall-off is linear: with 2 and 40, a distance of 21 gives 0.5.
    if (maxDistance <= minDistance)
        mix.gain = distance <= minDistance ? 1.0f : 0.0f;
    else
        mix.gain = std::clamp(1.0f - (distance - minDistance) / (maxDistance - minDistance), 0.0f, 1.0f);
    return mix;
}

// ---- device

bool AudioDevice::Current(VoiceId voice) const {
    // Channels are reused and each start stamps a new serial, so an id whose channel has since
    // gone to another sound fails here, and Stop, MoveVoice and IsPlaying act on nothing. The
    // range check also refuses the default id, channel -1.
    return _open && voice.channel >= 0 && voice.channel < static_cast<int>(_voices.size()) &&
           _voices[voice.channel].serial == voice.serial;
}

// Only stores the pose; playing voices are re-panned by the next Update or MoveVoice.
void AudioDevice::SetListener(Vec3 position, Vec3 forward, Vec3 right) {
    _listener = position;
    _forward = forward;
    _right = right;
}

// ---- components

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), _device(other._device), _clip(other._clip), _volume(other._volume),
      _pitch(other._pitch), _positioned(other._positioned), _loop(other._loop),
      _minDistance(other._minDistance), _maxDistance(other._maxDistance) {}

VoiceId AudioSource::PlayClip(AudioClip& clip, float volume, bool loop) {
    if (!_device)
        return {};
    if (_positioned)
        return _device->PlayAt(clip, GetTransform().Position(), volume, _pitch, _minDistance, _maxDistance);
    return _device->PlayFlat(clip, volume, _pitch, loop);
}

void AudioSource::Play() {
    // Must come before _voice is overwritten: a looping voice whose id was lost could no longer be
    // stopped from here. One-shots play on.
    Stop();
    if (_clip)
        _voice = PlayClip(*_clip, _volume, _loop);
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale) {
    VoiceId v = PlayClip(clip, _volume * volumeScale);
    if (v)
        _oneShots.push_back(v);
}

void AudioSource::Stop() {
    if (_device)
        _device->Stop(_voice);
    _voice = {};
}

bool AudioSource::IsPlaying() const {
    if (!_device)
        return false;
    if (_device->IsPlaying(_voice))
        return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(), [&](VoiceId v) { return _device->IsPlaying(v); });
}

// Stop covers only the voice started by Play, so the one-shots are halted here as well.
void AudioSource::OnDisable() {
    Stop();
    if (_device)
        for (VoiceId v : _oneShots)
            _device->Stop(v);
    _oneShots.clear();
}

void AudioSource::LateUpdate() {
    if (!_device)
        return;
    // Done ahead of the positioned check so that flat sources drop finished ids too; otherwise the
    // list would grow with every one-shot.
    std::erase_if(_oneShots, [&](VoiceId v) { return !_device->IsPlaying(v); });
    if (!_positioned)
        return;
    Vec3 p = GetTransform().Position();
    // _voice may be empty or stale here; MoveVoice ignores such ids.
    _device->MoveVoice(_voice, p);
    for (VoiceId v : _oneShots)
        _device->MoveVoice(v, p);
}

void AudioListener::LateUpdate() {
    if (!_device)
        return;
    const Transform& t = GetTransform();
    _device->SetListener(t.Position(), t.Forward(), t.Right());
}

} // namespace engine
