// engine/audio: sound clips, the audio device with a flat (2-D) voice group and a pool of positioned
// voices, and the AudioSource / AudioListener components over them (SDL2_mixer underneath; OpenAL in
// the browser).
// Owns mixing channels and clip buffers; does not own which sound a game event plays (game code does).
// With no sound device everything here stays silent and harmless: plays return no voice, the game goes on.
// Main thread; play from any phase; AudioDevice::Update once per frame (the listener moves voices).
#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioDevice;

// Mono PCM at the clip's own rate; converted for the device when it is first played.
class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    float Length() const; // seconds
    int SampleRate() const { return _rate; }
    const std::vector<float>& Samples() const { return _samples; }

private:
    friend class AudioDevice;
    struct Converted;
    std::string _name;
    std::vector<float> _samples;
    int _rate;
    std::map<int, std::unique_ptr<Converted>> _converted; // by pitch in hundredths
};

using ClipPtr = std::shared_ptr<AudioClip>;

// A short percussive tick (UI taps, tile pops), made in code.
ClipPtr MakeClick(float frequency = 1800.0f, float seconds = 0.045f, int sampleRate = 44100);
// Reads a WAV file (any channel count, mixed down to mono). Null when it cannot: the reason goes to
// `error` when given, to the log otherwise.
ClipPtr LoadWav(const std::string& path, std::string* error = nullptr);

// Where a positioned voice sits in the listener's ears.
struct SpatialMix {
    int angle = 0;  // degrees clockwise from straight ahead (SDL_mixer's convention)
    float gain = 1; // 1 at or inside minDistance, 0 at or beyond maxDistance, linear between
};
SpatialMix ComputeSpatialMix(Vec3 listener, Vec3 listenerForward, Vec3 listenerRight, Vec3 source,
                             float minDistance, float maxDistance);

struct VoiceId {
    int channel = -1;
    uint64_t serial = 0;
    explicit operator bool() const { return channel >= 0; }
};

class AudioDevice {
public:
    static constexpr int kFlatVoices = 8;
    static constexpr int kPositionedVoices = 24;

    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the sound device. False (one warning logged) when there is none; the device then stays silent.
    bool Open();
    void Close();
    bool Available() const { return _open; }

    // One-shot on the flat group; overlapping sounds share the group (the oldest gives way when full,
    // though never to a looping voice). `loop` repeats the clip until stopped (music).
    VoiceId PlayFlat(AudioClip& clip, float volume = 1.0f, float pitch = 1.0f, bool loop = false);
    // One-shot from a pooled positioned voice, panned and attenuated from the listener every frame.
    VoiceId PlayAt(AudioClip& clip, Vec3 position, float volume = 1.0f, float pitch = 1.0f,
                   float minDistance = 2.0f, float maxDistance = 40.0f);
    void MoveVoice(VoiceId voice, Vec3 position);
    void Stop(VoiceId voice);
    void StopAll();
    bool IsPlaying(VoiceId voice) const;
    int PlayingCount() const;

    void SetListener(Vec3 position, Vec3 forward, Vec3 right);
    Vec3 ListenerPosition() const { return _listener; }
    // Reclaims finished voices and re-pans positioned ones.
    void Update();

private:
    struct Voice {
        uint64_t serial = 0;
        bool positioned = false;
        bool looping = false;
        Vec3 position{0};
        float volume = 1, minDistance = 2, maxDistance = 40;
    };
    // ---- the voice bookkeeping every backend shares (AudioVoices.cpp)
    VoiceId Start(AudioClip& clip, int channel, float volume, float pitch, bool loop = false);
    // A free channel of the flat group, else its oldest one-shot; -1 when every one loops.
    int FlatChannel() const;
    // A free positioned channel, else the oldest.
    int PositionedChannel() const;
    void Pan(int channel);
    bool Current(VoiceId voice) const;

    // ---- what each backend does to one channel (AudioSdl.cpp, AudioOpenAl.cpp)
    // Plays `clip` from its start (volume 0..1, pitch 0.25..4); false when the backend cannot.
    bool PlayOnChannel(AudioClip& clip, int channel, float volume, float pitch, bool loop);
    bool ChannelPlaying(int channel) const;
    void HaltChannel(int channel);
    // Straight ahead, unattenuated (flat sounds).
    void CentreChannel(int channel);
    // `angle` as SpatialMix has it, `volume` 0..1 with the fall-off applied.
    void PlaceChannel(int channel, int angle, float volume);

    bool _open = false;
    bool _warned = false;
    int _rate = 44100;
    int _channels = 2;
    uint64_t _serial = 0;
    std::vector<Voice> _voices;
    std::vector<unsigned> _sources; // the backend's own handle per voice, where it has one (OpenAL)
    Vec3 _listener{0}, _forward{0, 0, 1}, _right{1, 0, 0};
};

// A sound emitter on a scene object: flat (spatialBlend 0) or positioned at the object (1).
class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    void Construct(AudioDevice* device) { _device = device; }
    void SetDevice(AudioDevice* device) { _device = device; }

    ClipPtr Clip() const { return _clip; }
    void SetClip(ClipPtr clip) { _clip = std::move(clip); }
    float Volume() const { return _volume; }
    void SetVolume(float volume) { _volume = volume; }
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch) { _pitch = pitch; }
    bool Positioned() const { return _positioned; }
    void SetPositioned(bool positioned) { _positioned = positioned; }
    // Play() repeats the clip until Stop (flat sources only; one-shots never loop).
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    void SetDistances(float minDistance, float maxDistance) {
        _minDistance = minDistance;
        _maxDistance = maxDistance;
    }

    // Plays the source's clip (stopping what it played before).
    void Play();
    // Plays `clip` once on top of whatever is playing.
    void PlayOneShot(AudioClip& clip, float volumeScale = 1.0f);
    void Stop();
    bool IsPlaying() const;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    VoiceId PlayClip(AudioClip& clip, float volume, bool loop = false);

    AudioDevice* _device = nullptr;
    ClipPtr _clip;
    float _volume = 1, _pitch = 1;
    bool _positioned = false;
    bool _loop = false;
    float _minDistance = 2, _maxDistance = 40;
    VoiceId _voice;
    std::vector<VoiceId> _oneShots;
};

// Puts the device's ears at its object every frame (usually on the game camera).
class AudioListener : public Component {
public:
    void Construct(AudioDevice* device) { _device = device; }
    void SetDevice(AudioDevice* device) { _device = device; }

protected:
    void LateUpdate() override;

private:
    AudioDevice* _device = nullptr;
};

} // namespace engine
