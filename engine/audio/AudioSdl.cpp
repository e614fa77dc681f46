// The audio device on SDL2_mixer: one mixing channel per voice (the flat ones first), panned by
// SDL_mixer's position effect; WAV files read by SDL.
#include "engine/audio/Audio.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

namespace engine {

// ---- clips (SDL2_mixer plays them)

struct AudioClip::Converted {
    std::vector<int16_t> pcm; // interleaved for the device
    Mix_Chunk* chunk = nullptr;
    ~Converted() {
        if (chunk)
            Mix_FreeChunk(chunk); // a raw chunk does not own `pcm`
    }
};

AudioClip::~AudioClip() = default;

ClipPtr LoadWav(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> ClipPtr {
        if (error)
            *error = why;
        else
            LogError("LoadWav: " + why);
        return nullptr;
    };
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &length))
        return fail("cannot read " + path + ": " + SDL_GetError());
    SDL_AudioCVT cvt;
    std::vector<float> mono;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 1, wav.freq) >= 0) {
        std::vector<Uint8> work(size_t(length) * cvt.len_mult);
        std::copy(buffer, buffer + length, work.begin());
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
            int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
            const float* f = reinterpret_cast<const float*>(work.data());
            mono.assign(f, f + bytes / sizeof(float));
        }
    }
    SDL_FreeWAV(buffer);
    if (mono.empty())
        return fail("unsupported format in " + path);
    return std::make_shared<AudioClip>(path, std::move(mono), wav.freq);
}

// ---- device

AudioDevice::~AudioDevice() {
    Close();
}

namespace {

bool OpenWith(const char* driver) {
    if (driver)
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    const bool opened =
        SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    if (driver)
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return opened;
}

// Linux lists its sound cards here; elsewhere there is nothing to ask.
bool NoSoundCardListed() {
#ifdef __linux__
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    return !cards || !std::getline(cards, first) || first.find("no soundcards") != std::string::npos;
#else
    return false;
#endif
}

} // namespace

bool AudioDevice::Open() {
    if (_open)
        return true;
    bool opened = false;
    if (SDL_getenv("SDL_AUDIODRIVER") || !NoSoundCardListed()) {
        opened = OpenWith(nullptr);
    } else {
        // SDL would settle on ALSA, which on a machine without a card prints a page of complaints before
        // it fails (sndio, playing through ALSA, too); the sound servers are asked quietly.
        std::string failures;
        for (int i = 0; i < SDL_GetNumAudioDrivers() && !opened; ++i) {
            const std::string name = SDL_GetAudioDriver(i);
            if (name == "alsa" || name == "sndio" || name == "dummy" || name == "disk")
                continue;
            opened = OpenWith(name.c_str());
            if (!opened)
                failures += (failures.empty() ? "" : "; ") + name + ": " + SDL_GetError();
        }
        if (!opened)
            SDL_SetError("no sound card, and %s", failures.empty() ? "no sound server" : failures.c_str());
    }
    if (!opened) {
        if (!_warned)
            LogWarning(std::string("no sound device (") + SDL_GetError() + "): the game runs silent");
        _warned = true;
        return false;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&_rate, &format, &_channels);
    Mix_AllocateChannels(kFlatVoices + kPositionedVoices);
    _voices.assign(kFlatVoices + kPositionedVoices, {});
    _open = true;
    return true;
}

void AudioDevice::Close() {
    if (!_open)
        return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
    _open = false;
    _voices.clear();
}

bool AudioDevice::PlayOnChannel(AudioClip& clip, int channel, float volume, float pitch, bool loop) {
    // Pitch is baked by resampling once per clip and pitch (the game uses a handful of pitches).
    const int key = static_cast<int>(std::lround(pitch * 100.0f));
    auto& converted = clip._converted[key];
    if (!converted) {
        converted = std::make_unique<AudioClip::Converted>();
        const double step = static_cast<double>(clip._rate) * (key / 100.0) / _rate;
        const size_t frames =
            clip._samples.empty() ? 0 : static_cast<size_t>((clip._samples.size() - 1) / step) + 1;
        converted->pcm.resize(frames * _channels);
        for (size_t i = 0; i < frames; ++i) {
            double at = i * step;
            size_t a = static_cast<size_t>(at);
            size_t b = std::min(a + 1, clip._samples.size() - 1);
            float v = clip._samples[a] + (clip._samples[b] - clip._samples[a]) * static_cast<float>(at - a);
            auto s = static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
            for (int c = 0; c < _channels; ++c)
                converted->pcm[i * _channels + c] = s;
        }
        converted->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(converted->pcm.data()),
                                             static_cast<Uint32>(converted->pcm.size() * sizeof(int16_t)));
    }
    if (!converted->chunk)
        return false;
    Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
    return Mix_PlayChannel(channel, converted->chunk, loop ? -1 : 0) >= 0;
}

bool AudioDevice::ChannelPlaying(int channel) const {
    return Mix_Playing(channel) != 0;
}

void AudioDevice::HaltChannel(int channel) {
    Mix_HaltChannel(channel);
}

void AudioDevice::CentreChannel(int channel) {
    Mix_SetPosition(channel, 0, 0);
}

// A channel that stops playing drops its position effect: placed again after every start.
void AudioDevice::PlaceChannel(int channel, int angle, float volume) {
    Mix_SetPosition(channel, static_cast<Sint16>(angle), 0);
    Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
}

} // namespace engine
