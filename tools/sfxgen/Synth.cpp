/*
 * Turns a JSON description of sounds into mono WAV files. LoadParams parses the text and
 * ReadParams checks every field as it fills Params, so rendering can rely on the ranges set there,
 * such as an attack and release above zero and a seed that is not zero. Generate then renders
 * clips first and tunes after them. Both are built from RenderVoice, whose output is summed into a
 * buffer of doubles, at a layer's delay or at a note's start. Sounds are checked, encoded and
 * written one by one, so a ParamsError partway leaves the earlier files in place.
 */
#include "tools/sfxgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

namespace sfxgen {
namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// Where a value sits, for messages: "sounds.json: clips[3] (coin).layers[0].wave".
struct Where {
    std::string text;
    // Gives a new place and leaves this one as it was, so one parent can be used for many fields.
    Where operator/(const std::string& member) const { return {text + "." + member}; }
    Where operator[](std::size_t index) const { return {text + "[" + std::to_string(index) + "]"}; }
    // Being noreturn, it lets callers go on without a return after it; WaveOf, for one,
    // dereferences its iterator right after the check.
    [[noreturn]] void Fail(const std::string& why) const { throw ParamsError(text + ": " + why); }
};

// Rejects names that are not known, since a misspelt optional field would otherwise be ignored and
// its default used without a word.
void CheckMembers(const engine::Json& json, const Where& where, std::initializer_list<const char*> known) {
    if (!json.is_object())
        where.Fail("expected an object");
    for (const auto& item : json.items()) {
        const std::string& key = item.key(); // a named reference: clang 14 lambdas cannot capture a binding
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
            (where / key).Fail("unknown field");
    }
}

double Number(const engine::Json& json, const char* name, double fallback, const Where& where, double min,
              double max) {
    // A missing field takes the fallback as it is, without the range check. Both ends of the range
    // are allowed.
    if (!json.contains(name))
        return fallback;
    const engine::Json& v = json.at(name);
    if (!v.is_number())
        (where / name).Fail("expected a number");
    const double d = v.get<double>();
    // Written as a negation so that a NaN, for which both comparisons are false, is refused as
    // well.
    if (!(d >= min && d <= max))
        (where / name).Fail("must lie in " + std::to_string(min) + " .. " + std::to_string(max));
    return d;
}

// Unlike Number this has no fallback: a missing, non-text or empty value is an error.
std::string Text(const engine::Json& json, const char* name, const Where& where) {
    if (!json.contains(name) || !json.at(name).is_string() || json.at(name).get<std::string>().empty())
        (where / name).Fail("expected a non-empty text");
    return json.at(name).get<std::string>();
}

Wave WaveOf(const engine::Json& json, const Where& where) {
    static const std::map<std::string, Wave> waves = {{"square", Wave::Square},
                                                      {"sine", Wave::Sine},
                                                      {"saw", Wave::Saw},
                                                      {"triangle", Wave::Triangle},
                                                      {"noise", Wave::Noise}};
    if (!json.contains("wave"))
        return Wave::Sine;
    const engine::Json& v = json.at("wave");
    // A value that is not text is treated like an unknown name, so both get the same message.
    auto found = v.is_string() ? waves.find(v.get<std::string>()) : waves.end();
    if (found == waves.end())
        (where / "wave").Fail("expected square, sine, saw, triangle or noise");
    return found->second;
}

Voice ReadVoice(const engine::Json& json, const Where& where, bool note) {
    // A track's voice may not set frequency, slide, hold or delay. RenderTune takes pitch and hold
    // from each note and places notes by their beats, so such fields are refused here and the
    // reads below leave their defaults.
    if (note)
        CheckMembers(json, where,
                     {"wave", "duty", "vibratoDepth", "vibratoRate", "attack", "decay", "sustainLevel",
                      "release", "volume", "lowpass", "highpass", "seed"});
    else
        CheckMembers(json, where,
                     {"wave", "frequency", "slide", "duty", "vibratoDepth", "vibratoRate", "attack", "decay",
                      "sustainLevel", "hold", "release", "volume", "lowpass", "highpass", "delay", "seed"});
    Voice v;
    v.wave = WaveOf(json, where);
    v.frequency = Number(json, "frequency", v.frequency, where, 20, 20000);
    v.slide = Number(json, "slide", v.slide, where, -48, 48);
    v.duty = Number(json, "duty", v.duty, where, 0.05, 0.95);
    v.vibratoDepth = Number(json, "vibratoDepth", v.vibratoDepth, where, 0, 12);
    v.vibratoRate = Number(json, "vibratoRate", v.vibratoRate, where, 0, 50);
    // A click-free start and end need a few samples of ramp.
    v.attack = Number(json, "attack", v.attack, where, 0.001, 10);
    v.decay = Number(json, "decay", v.decay, where, 0, 10);
    v.sustainLevel = Number(json, "sustainLevel", v.sustainLevel, where, 0, 1);
    v.hold = Number(json, "hold", v.hold, where, 0, 60);
    v.release = Number(json, "release", v.release, where, 0.002, 10);
    v.volume = Number(json, "volume", v.volume, where, 0, 1);
    v.lowpass = Number(json, "lowpass", v.lowpass, where, 0, 20000);
    v.highpass = Number(json, "highpass", v.highpass, where, 0, 20000);
    v.delay = Number(json, "delay", v.delay, where, 0, 10);
    // The minimum is 1 because a xorshift state of 0 stays 0 for ever. A double holds each 32-bit
    // whole number exactly, so the cast loses nothing within the range.
    v.seed = static_cast<std::uint32_t>(Number(json, "seed", v.seed, where, 1, 4294967295.0));
    return v;
}

std::vector<Note> ReadNotes(const engine::Json& json, const Where& where) {
    if (!json.is_string())
        where.Fail("expected notes as text, \"C5/1 E5/0.5 -/1\"");
    std::vector<Note> notes;
    std::istringstream words(json.get<std::string>());
    std::string word;
    while (words >> word) {
        const auto slash = word.find('/');
        Note n;
        try {
            n.midi = MidiOf(word.substr(0, slash));
            // Without a slash the whole word is the name and the note lasts one beat.
            n.beats = slash == std::string::npos ? 1.0 : std::stod(word.substr(slash + 1));
        } catch (const std::exception&) {
            where.Fail("'" + word + "' is not a note (name and octave, then /beats)");
        }
        // stod also reads "nan" and "inf"; this form of the test refuses both, along with zero,
        // negative and overlong values.
        if (!(n.beats > 0 && n.beats <= 64))
            where.Fail("'" + word + "': beats must be above 0");
        notes.push_back(n);
    }
    if (notes.empty())
        where.Fail("no notes");
    return notes;
}

// Rests count like notes, so this is the track's full length.
double Beats(const Track& track) {
    double beats = 0;
    for (const Note& n : track.notes)
        beats += n.beats;
    return beats;
}

// xorshift32: the same seed gives the same noise on every machine.
struct Noise {
    // Must not start at 0. Each Next() changes it, so the number and order of calls decide the
    // noise.
    std::uint32_t state;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state to the range -1 to 1. From seed 1 the shifts give 270369, which
        // becomes about -0.9999.
        return static_cast<double>(state) / 2147483647.5 - 1.0;
    }
};

// The level from 0 to 1 at t seconds; t is moved back to the start of each stage in turn. With
// attack 0.005, decay 0.05 and sustain 0.5, t = 0.03 is halfway through the decay and gives 0.75.
// A decay of 0 is skipped by its comparison, so it is not divided by.
double Envelope(const Voice& v, double t) {
    if (t < 0)
        return 0;
    if (t < v.attack)
        return t / v.attack;
    t -= v.attack;
    if (t < v.decay)
        return 1.0 - (1.0 - v.sustainLevel) * (t / v.decay);
    t -= v.decay;
    if (t < v.hold)
        return v.sustainLevel;
    t -= v.hold;
    if (t < v.release)
        return v.sustainLevel * (1.0 - t / v.release);
    return 0;
}

// One-pole filter coefficient for a cutoff.
double Coefficient(double cutoff, int rate) {
    // The share of the gap to the input that the filter closes per sample: 1000 Hz at a rate of
    // 22050 gives about 0.25. A higher cutoff comes nearer to 1 and follows the input more
    // closely.
    return 1.0 - std::exp(-kTau * cutoff / rate);
}

// Past the end, a clip's mix grows, while a tune's wraps round. With 100 samples in the mix, a
// voice of 10 placed at 95 puts its last five at 0 to 4 when wrapping, or extends the mix to 105
// when not.
void AddInto(std::vector<double>& mix, const std::vector<float>& voice, std::size_t at, bool wrap) {
    for (std::size_t i = 0; i < voice.size(); ++i) {
        std::size_t j = at + i;
        if (j >= mix.size()) {
            if (!wrap)
                mix.resize(j + 1, 0.0);
            else
                j %= mix.size();
        }
        mix[j] += voice[i];
    }
}

std::vector<float> ToFloats(const std::vector<double>& mix) {
    return std::vector<float>(mix.begin(), mix.end());
}

} // namespace

int MidiOf(const std::string& name) {
    if (name == "-")
        return -1;
    static const std::map<char, int> steps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                              {'G', 7}, {'A', 9}, {'B', 11}};
    if (name.size() < 2 || !steps.contains(name[0]))
        throw std::invalid_argument("not a note: " + name);
    // "Bb3" is 11 - 1 = 10 and then 12 * 4 + 10 = 58. An accidental may cross the octave: "Cb4" is
    // -1 and gives 59, the same as "B3".
    int semitone = steps.at(name[0]);
    std::size_t at = 1;
    if (name[at] == '#')
        ++semitone, ++at;
    else if (name[at] == 'b')
        --semitone, ++at;
    std::size_t used = 0;
    const int octave = std::stoi(name.substr(at), &used);
    // Comparing the characters used with the length refuses trailing ones, as in "C5x", which stoi
    // alone would accept.
    if (at + used != name.size() || octave < 0 || octave > 8)
        throw std::invalid_argument("not a note: " + name);
    return 12 * (octave + 1) + semitone;
}

double FrequencyOf(int midi) {
    // Midi 69 is 440 Hz and each 12 steps double it, so 81 is 880 Hz. A rest's -1 is no pitch;
    // RenderTune skips rests before calling this.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Params ReadParams(const engine::Json& json, const std::string& display) {
    const Where top{display};
    CheckMembers(json, top, {"sampleRate", "clips", "tunes"});
    Params p;
    p.sampleRate = static_cast<int>(Number(json, "sampleRate", p.sampleRate, top, 8000, 96000));
    // A named constant, so that both choices below are lvalues and the references bind to them
    // without a copy. It has to live as long as those references.
    const engine::Json empty = engine::Json::array();
    const engine::Json& clips = json.contains("clips") ? json.at("clips") : empty;
    const engine::Json& tunes = json.contains("tunes") ? json.at("tunes") : empty;
    if (!clips.is_array())
        (top / "clips").Fail("expected a list");
    if (!tunes.is_array())
        (top / "tunes").Fail("expected a list");
    std::map<std::string, int> files;
    auto claim = [&](const std::string& file, const Where& where) {
        // Counts over clips and tunes together, as they share one output folder and the later
        // sound would overwrite the earlier one.
        if (files[file]++)
            (where / "file").Fail("'" + file + "' is written by another sound too");
    };
    for (std::size_t i = 0; i < clips.size(); ++i) {
        Where where = (top / "clips")[i];
        CheckMembers(clips[i], where, {"name", "file", "maxLength", "layers"});
        Clip c;
        // Read before the other fields so that their messages can carry the clip's name next to
        // its index.
        c.name = Text(clips[i], "name", where);
        where.text += " (" + c.name + ")";
        c.file = Text(clips[i], "file", where);
        claim(c.file, where);
        c.maxLength = Number(clips[i], "maxLength", c.maxLength, where, 0.01, 60);
        const engine::Json* layers = clips[i].contains("layers") ? &clips[i].at("layers") : nullptr;
        if (!layers || !layers->is_array() || layers->empty())
            (where / "layers").Fail("expected a list of at least one layer");
        for (std::size_t l = 0; l < layers->size(); ++l)
            c.layers.push_back(ReadVoice((*layers)[l], (where / "layers")[l], false));
        p.clips.push_back(std::move(c));
    }
    for (std::size_t i = 0; i < tunes.size(); ++i) {
        Where where = (top / "tunes")[i];
        CheckMembers(tunes[i], where, {"name", "file", "tempo", "tracks"});
        Tune t;
        t.name = Text(tunes[i], "name", where);
        where.text += " (" + t.name + ")";
        t.file = Text(tunes[i], "file", where);
        claim(t.file, where);
        t.tempo = Number(tunes[i], "tempo", t.tempo, where, 20, 300);
        const engine::Json* tracks = tunes[i].contains("tracks") ? &tunes[i].at("tracks") : nullptr;
        if (!tracks || !tracks->is_array() || tracks->empty())
            (where / "tracks").Fail("expected a list of at least one track");
        for (std::size_t k = 0; k < tracks->size(); ++k) {
            const Where at = (where / "tracks")[k];
            CheckMembers((*tracks)[k], at, {"voice", "notes"});
            // Tested first because at() on a missing member would throw the JSON library's own
            // error, without this place in it.
            if (!(*tracks)[k].contains("voice") || !(*tracks)[k].contains("notes"))
                at.Fail("a track needs a voice and notes");
            Track track;
            track.voice = ReadVoice((*tracks)[k].at("voice"), at / "voice", true);
            track.notes = ReadNotes((*tracks)[k].at("notes"), at / "notes");
            // RenderTune takes the length of the loop from the first track, so all tracks must
            // agree with it. The small tolerance absorbs rounding in sums of fractional beats.
            if (!t.tracks.empty() && std::abs(Beats(track) - Beats(t.tracks.front())) > 1e-9)
                (at / "notes")
                    .Fail("lasts " + std::to_string(Beats(track)) + " beats, the first track " +
                          std::to_string(Beats(t.tracks.front())));
            t.tracks.push_back(std::move(track));
        }
        p.tunes.push_back(std::move(t));
    }
    return p;
}

Params LoadParams(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        throw ParamsError(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return ReadParams(engine::ParseJson(text.str()), file.string());
    } catch (const engine::JsonError& e) {
        // Callers then have one error type to handle for a bad file, with its path in the message.
        // A ParamsError from ReadParams passes through as it is.
        throw ParamsError(file.string() + ": " + e.what());
    }
}

std::vector<float> RenderVoice(const Voice& v, int rate) {
    const double length = v.Length();
    // Rounded up so the last part of the release is not cut: the default voice lasts 0.105 s,
    // 2315.25 samples at 22050, and gets 2316. The delay is not part of this; RenderClip applies
    // it.
    const auto count = static_cast<std::size_t>(std::ceil(length * rate));
    std::vector<float> out(count);
    Noise noise{v.seed};
    double phase = 0, held = noise.Next(), low = 0, lowForHigh = 0;
    // A factor of 1 makes the low-pass copy its input, so a cutoff of 0 needs no branch in the
    // loop. The high-pass is skipped at 0 instead.
    const double lowK = v.lowpass > 0 ? Coefficient(v.lowpass, rate) : 1.0;
    const double highK = v.highpass > 0 ? Coefficient(v.highpass, rate) : 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The slide is linear in semitones, hence exponential in Hz: with 12 semitones from 440
        // Hz, the middle of the layer is 6 up, about 622 Hz.
        double semitones = v.slide * std::min(1.0, t / length);
        if (v.vibratoDepth > 0 && v.vibratoRate > 0)
            semitones += v.vibratoDepth * std::sin(kTau * v.vibratoRate * t);
        const double f = v.frequency * std::pow(2.0, semitones / 12.0);
        double s = 0;
        switch (v.wave) {
        case Wave::Square:
            s = phase < v.duty ? 1.0 : -1.0;
            break;
        case Wave::Sine:
            s = std::sin(kTau * phase);
            break;
        case Wave::Saw:
            s = 2.0 * phase - 1.0;
            break;
        case Wave::Triangle:
            // Rises from -1 at phase 0 to 1 at 0.5, then falls back to -1 at the end of the
            // period.
            s = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
            break;
        case Wave::Noise:
            s = held;
            break;
        }
        const double before = phase;
        // Phase counts turns and is summed sample by sample, so a changing pitch bends the wave
        // without a jump.
        phase += f / rate;
        // Takes off all whole turns, not just one: 20000 Hz slid up by 48 semitones is 320000 Hz,
        // several turns per sample.
        phase -= std::floor(phase);
        // Noise takes a new value every half period: its "pitch" is how bright it is.
        if (v.wave == Wave::Noise && (phase < before || (before < 0.5 && phase >= 0.5)))
            held = noise.Next();
        low += lowK * (s - low);
        s = low;
        if (highK > 0) {
            // The high-pass is the signal minus its own low-passed copy, taken after the low-pass
            // above, so both can be used together.
            lowForHigh += highK * (s - lowForHigh);
            s -= lowForHigh;
        }
        // The envelope comes after the filters, so whatever they still hold is faded out as well
        // and the layer ends near silence.
        out[i] = static_cast<float>(s * v.volume * Envelope(v, t));
    }
    return out;
}

std::vector<float> RenderClip(const Clip& clip, int rate) {
    std::vector<double> mix;
    // The mix ends with the layer that ends last. A delay of 0.1 s at 22050 starts a layer at
    // sample 2205, and samples no layer reaches stay at zero.
    for (const Voice& layer : clip.layers)
        AddInto(mix, RenderVoice(layer, rate), static_cast<std::size_t>(std::llround(layer.delay * rate)),
                false);
    return ToFloats(mix);
}

std::vector<float> RenderTune(const Tune& tune, int rate) {
    const double beat = 60.0 / tune.tempo;
    // At tempo 100 a beat is 0.6 s, so 8 beats at 22050 are 105840 samples. The buffer has its
    // full size from the start because wrapping must not change it.
    const auto total = static_cast<std::size_t>(std::llround(Beats(tune.tracks.front()) * beat * rate));
    std::vector<double> mix(total, 0.0);
    for (const Track& track : tune.tracks) {
        double at = 0;
        for (const Note& note : track.notes) {
            if (note.midi >= 0) {
                // A fresh copy for each note, so pitch and hold do not carry over. The seed is
                // copied too: each note of a noise voice starts the same noise.
                Voice v = track.voice;
                v.frequency = FrequencyOf(note.midi);
                // Places the start of the release at the end of the note, so it sounds into the
                // next one. A beat of 0.6 s with the default attack and decay holds for 0.545 s. A
                // note shorter than attack plus decay holds for 0 and still plays both in full.
                v.hold = std::max(0.0, note.beats * beat - v.attack - v.decay);
                AddInto(mix, RenderVoice(v, rate), static_cast<std::size_t>(std::llround(at * rate)), true);
            }
            // Kept in seconds and rounded only where a note is placed, so rounding does not add up
            // along the track. Rests move it on too.
            at += note.beats * beat;
        }
    }
    return ToFloats(mix);
}

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int rate) {
    std::vector<std::uint8_t> out;
    // Writes the lowest byte first, as WAV requires, whatever the byte order of the machine.
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
    };
    auto text = [&](const char* four) { out.insert(out.end(), four, four + 4); };
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    text("RIFF");
    // The size that follows this field: 36 more header bytes and the samples, so the whole file is
    // 44 + data bytes.
    put(36 + data, 4);
    text("WAVE");
    text("fmt ");
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(static_cast<std::uint32_t>(rate), 4);
    // Bytes per second: one channel of two bytes, so 44100 at a rate of 22050.
    put(static_cast<std::uint32_t>(rate) * 2, 4);
    put(2, 2);
    put(16, 2);
    text("data");
    put(data, 4);
    for (float s : samples) {
        // Clamped first so that no value can leave the 16-bit range and wrap to the other sign.
        // Scaling by 32767 keeps both sides equal: -1 becomes -32767, and 0.5 becomes 16384.
        const long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)), 2);
    }
    return out;
}

std::vector<std::filesystem::path> Generate(const Params& params, const std::filesystem::path& outDir) {
    std::vector<std::filesystem::path> written;
    auto write = [&](const std::string& name, const std::string& file, const std::vector<float>& samples) {
        float peak = 0;
        for (float s : samples)
            peak = std::max(peak, std::abs(s));
        // Layers add up, so two that peak together at 0.5 reach 1.0 and are refused. The test
        // comes before any folder or file is made for this sound.
        if (peak >= 0.99f)
            throw ParamsError(name + ": peaks at " + std::to_string(peak) +
                              " and would clip; lower its volume");
        const std::filesystem::path path = outDir / file;
        // The file name may contain folders of its own, which have to exist before the stream can
        // open the file.
        std::filesystem::create_directories(path.parent_path());
        const std::vector<std::uint8_t> bytes = EncodeWav(samples, params.sampleRate);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw ParamsError(path.string() + ": cannot be written");
        written.push_back(path);
    };
    for (const Clip& clip : params.clips) {
        std::vector<float> samples = RenderClip(clip, params.sampleRate);
        const double seconds = static_cast<double>(samples.size()) / params.sampleRate;
        // Measured on the rendered samples, so a layer's delay counts towards the limit. The small
        // tolerance lets a clip of exactly maxLength pass.
        if (seconds > clip.maxLength + 1e-9)
            throw ParamsError(clip.name + ": lasts " + std::to_string(seconds) +
                              " s, more than its maxLength " + std::to_string(clip.maxLength));
        write(clip.name, clip.file, samples);
    }
    for (const Tune& tune : params.tunes)
        write(tune.name, tune.file, RenderTune(tune, params.sampleRate));
    // In the order written: clips as listed, then tunes.
    return written;
}

} // namespace sfxgen
