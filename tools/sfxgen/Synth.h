// tools/sfxgen: the game's sound clips made from authored numbers, the sfxr way. A clip is a few layers,
// each an oscillator (square, sine, saw, triangle or noise) with a pitch slide, an optional vibrato, an
// attack-decay-sustain-release envelope and gentle filters; a tune is tracks of authored notes played by
// such a voice, rendered as a seamless loop. Everything is computed from the parameters alone (noise
// from a seeded generator), so the same parameters always give the same bytes.
#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace sfxgen {

enum class Wave { Square, Sine, Saw, Triangle, Noise };

// A parameter file that cannot be used: the message names the file, the clip and the field.
class ParamsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Voice {
    Wave wave = Wave::Sine;
    double frequency = 440;  // Hz at the start
    double slide = 0;        // semitones gained (or lost) over the layer's length, exponentially
    double duty = 0.5;       // the high part of a square's period
    double vibratoDepth = 0; // semitones
    double vibratoRate = 0;  // Hz
    double attack = 0.005;   // seconds up to full level
    double decay = 0.05;     // seconds down to the sustain level
    double sustainLevel = 0.5;
    double hold = 0;        // seconds at the sustain level
    double release = 0.05;  // seconds down to silence
    double volume = 0.5;    // the envelope's peak
    double lowpass = 0;     // Hz; 0: none (softens squares and noise)
    double highpass = 0;    // Hz; 0: none (thins a splash)
    double delay = 0;       // seconds into the clip before this layer starts
    std::uint32_t seed = 1; // of the noise

    double Length() const { return attack + decay + hold + release; }
};

struct Clip {
    std::string name;
    std::string file; // relative to the output folder
    double maxLength = 0.5;
    std::vector<Voice> layers;
};

struct Note {
    int midi = -1; // -1: a rest
    double beats = 1;
};

struct Track {
    Voice voice; // its frequency and hold come from each note
    std::vector<Note> notes;
};

struct Tune {
    std::string name;
    std::string file;
    double tempo = 100; // beats per minute
    std::vector<Track> tracks;
};

struct Params {
    int sampleRate = 22050;
    std::vector<Clip> clips;
    std::vector<Tune> tunes;
};

// Reads and checks a parameter file; `display` names it in messages.
Params ReadParams(const engine::Json& json, const std::string& display);
Params LoadParams(const std::filesystem::path& file);

// "A4" → 69, "C#5" → 73, "Bb3" → 58; -1 for "-" (a rest). Throws std::invalid_argument.
int MidiOf(const std::string& name);
double FrequencyOf(int midi);

// Mono samples in -1..1.
std::vector<float> RenderVoice(const Voice& voice, int sampleRate);
std::vector<float> RenderClip(const Clip& clip, int sampleRate);
// Exactly the tune's beats long; tails of late notes wrap round to the start, so it loops seamlessly.
std::vector<float> RenderTune(const Tune& tune, int sampleRate);

// 16-bit PCM mono WAV bytes.
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate);

// Writes every clip and tune of `params` under `outDir`; returns the files written. A rendered sound
// that would clip (a peak at full scale) or a clip longer than its maxLength throws ParamsError.
std::vector<std::filesystem::path> Generate(const Params& params, const std::filesystem::path& outDir);

} // namespace sfxgen
