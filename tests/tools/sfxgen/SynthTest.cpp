/*
 * Checks the sound generator from single voices up to the files it writes. LoadParams and
 * ReadParams turn JSON into parameters, the Render functions turn those into samples, and Generate
 * writes them out as files. The tests compare written files byte for byte, while rendered samples
 * are mostly judged by their length, their peak and their zero crossings. Bad input is expected to
 * end in a ParamsError whose text leads to the faulty entry.
 */
#include "tools/sfxgen/Synth.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

using namespace sfxgen;

namespace {

const std::filesystem::path kSource = FURROW_SOURCE_DIR;

// A file that cannot be opened gives an empty list, so a missing clip shows up as a difference.
std::vector<char> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The end is cut to the number of samples, so the default covers everything; an empty range gives
// 0.
float Peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        peak = std::max(peak, std::abs(s[i]));
    return peak;
}

// Counts sign changes, with zero taken as positive. A sine has two per cycle, so over windows of
// equal length the ratio of two counts is the ratio of their frequencies. The end must not pass
// the last sample.
int Crossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

} // namespace

TEST(ShippedSounds, TheCommittedClipsAreExactlyWhatTheirParametersMake) {
    const Params params = LoadParams(kSource / "tools/sfxgen/sounds.json");
    testing_support::TempDir first, second;
    // Two runs into separate folders show whether the output is repeatable; without that,
    // comparing with the committed files would mean nothing.
    const auto a = Generate(params, first.Path());
    const auto b = Generate(params, second.Path());
    ASSERT_EQ(a.size(), params.clips.size() + params.tunes.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto name = a[i].filename();
        const std::vector<char> bytes = Bytes(a[i]);
        EXPECT_EQ(bytes, Bytes(b[i])) << name << ": two runs differ";
        EXPECT_EQ(bytes, Bytes(kSource / "content/sounds" / name))
            << name << ": the committed file is stale; run build/debug/tools/sfxgen/sfxgen";
    }
}

TEST(ShippedSounds, EffectsAreShortAndSoftAndTheLoopIsQuieterThanAnyOfThem) {
    const Params params = LoadParams(kSource / "tools/sfxgen/sounds.json");
    float quietestEffect = 1;
    for (const Clip& clip : params.clips) {
        const std::vector<float> s = RenderClip(clip, params.sampleRate);
        EXPECT_LE(static_cast<double>(s.size()) / params.sampleRate, 0.5) << clip.name;
        EXPECT_LT(Peak(s), 0.6f) << clip.name << " is too loud";
        // Starts and ends at rest, so ten in a second do not click.
        EXPECT_LT(std::abs(s.front()), 0.02f) << clip.name;
        EXPECT_LT(std::abs(s.back()), 0.02f) << clip.name;
        // Keeps the lowest peak of all the effects, which the tune has to stay below.
        quietestEffect = std::min(quietestEffect, Peak(s));
    }
    ASSERT_EQ(params.tunes.size(), 1u);
    const std::vector<float> tune = RenderTune(params.tunes[0], params.sampleRate);
    EXPECT_GT(tune.size(), static_cast<std::size_t>(params.sampleRate) * 8) << "a tune, not a jingle";
    EXPECT_LT(Peak(tune), quietestEffect);
    // The loop point is seamless: the last sample leads into the first without a jump.
    EXPECT_LT(std::abs(tune.back() - tune.front()), 0.05f);
}

TEST(Synth, TheEnvelopeAndTheSlideShapeAVoice) {
    Voice v;
    v.wave = Wave::Sine;
    v.frequency = 440;
    v.slide = 12; // up an octave
    v.attack = 0.01;
    v.decay = 0.0;
    v.sustainLevel = 1.0;
    v.hold = 0.38;
    v.release = 0.01;
    v.volume = 0.5;
    const int rate = 22050;
    const std::vector<float> s = RenderVoice(v, rate);
    // Attack, decay, hold and release add up to 0.01 + 0 + 0.38 + 0.01 = 0.4 seconds, which is
    // 8820 samples at this rate.
    ASSERT_EQ(s.size(), static_cast<std::size_t>(std::ceil(0.4 * rate)));
    // The attack lasts about 220 samples, so after 20 of them a straight ramp to 0.5 has reached
    // only about 0.045.
    EXPECT_LT(Peak(s, 0, 20), 0.05f) << "the attack ramps up from silence";
    // From 0.1 to 0.2 seconds the voice is held at full level, so the peak equals the volume.
    EXPECT_NEAR(Peak(s, rate / 10, rate / 5), 0.5f, 0.01f);
    EXPECT_LT(Peak(s, s.size() - 10), 0.05f) << "the release ends in silence";
    const std::size_t tenth = s.size() / 10;
    // The two windows lie seven tenths of the voice apart, and the slide covers one octave over
    // its whole length, so the later one should be 2^0.7, about 1.62, times as high.
    const int early = Crossings(s, tenth, 2 * tenth), late = Crossings(s, 8 * tenth, 9 * tenth);
    EXPECT_NEAR(static_cast<double>(late) / early, std::pow(2.0, 0.7), 0.1) << early << " vs " << late;

    Voice noise = v;
    noise.wave = Wave::Noise;
    noise.frequency = 8000;
    noise.seed = 5;
    // The same seed must give the same noise, which repeatable files depend on; another seed must
    // change it.
    EXPECT_EQ(RenderVoice(noise, rate), RenderVoice(noise, rate));
    Voice other = noise;
    other.seed = 6;
    EXPECT_NE(RenderVoice(noise, rate), RenderVoice(other, rate));
}

TEST(Synth, NotesNameTheirPitchAndATuneLastsItsBeats) {
    EXPECT_EQ(MidiOf("A4"), 69);
    EXPECT_EQ(MidiOf("C#5"), 73);
    EXPECT_EQ(MidiOf("Bb3"), 58);
    EXPECT_EQ(MidiOf("-"), -1);
    // Note 81 is twelve semitones above A4, so its frequency is twice 440.
    EXPECT_NEAR(FrequencyOf(81), 880.0, 1e-9);
    // In turn: an unknown letter, no octave, an octave out of range, a sharp without an octave,
    // and text after the note.
    for (const char* bad : {"H4", "C", "C9", "C#", "A4x"})
        EXPECT_THROW(MidiOf(bad), std::invalid_argument) << bad;

    // One beat of C, half a beat of rest and half a beat of G make two beats; at 120 a minute that
    // is one second, or 8000 samples.
    const Params p = ReadParams(engine::ParseJson(R"({"sampleRate": 8000, "tunes": [{"name": "t",
        "file": "t.wav", "tempo": 120, "tracks": [{"voice": {"release": 0.4}, "notes": "C4/1 -/0.5 G4/0.5"}]}]})"),
                                "t.json");
    const std::vector<float> s = RenderTune(p.tunes[0], 8000);
    EXPECT_EQ(s.size(), 8000u) << "two beats at 120 a minute";
    // The G's release runs past the end and is heard again at the start.
    EXPECT_GT(Peak(s, 0, 200), 0.05f);
}

TEST(Synth, BadParametersNameTheFileTheSoundAndTheField) {
    // Each row pairs a faulty text with a part of the message it must cause. The message gives the
    // place in the file, the sound's name where it has one, and the field.
    const struct {
        const char* json;
        const char* says;
    } cases[] = {
        {R"({"clips": [{"name": "pop", "file": "p.wav", "layers": [{"wave": "buzz"}]}]})",
         "bad.json.clips[0] (pop).layers[0].wave: expected square"},
        {R"({"clips": [{"name": "pop", "file": "p.wav", "layers": [{"volume": 2}]}]})",
         "(pop).layers[0].volume: must lie in"},
        {R"({"clips": [{"name": "pop", "file": "p.wav", "layers": [{"pitch": 2}]}]})",
         "(pop).layers[0].pitch: unknown field"},
        {R"({"clips": [{"name": "pop", "file": "p.wav", "layers": []}]})", "(pop).layers: expected a list"},
        {R"({"clips": [{"file": "p.wav", "layers": [{}]}]})", "clips[0].name: expected a non-empty text"},
        {R"({"clips": [{"name": "a", "file": "p.wav", "layers": [{}]}, {"name": "b", "file": "p.wav",
            "layers": [{}]}]})",
         "(b).file: 'p.wav' is written by another sound"},
        {R"({"tunes": [{"name": "t", "file": "t.wav", "tracks": [{"voice": {}, "notes": "C4 Q4"}]}]})",
         "(t).tracks[0].notes: 'Q4' is not a note"},
        {R"({"tunes": [{"name": "t", "file": "t.wav", "tracks": [{"voice": {}, "notes": "C4"},
            {"voice": {}, "notes": "C4 D4"}]}]})",
         "(t).tracks[1].notes: lasts 2"},
        {R"({"tunes": [{"name": "t", "file": "t.wav", "tracks": [{"voice": {"hold": 1}, "notes": "C4"}]}]})",
         "tracks[0].voice.hold: unknown field"},
    };
    for (const auto& c : cases) {
        try {
            ReadParams(engine::ParseJson(c.json), "bad.json");
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const ParamsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(Synth, ASoundThatWouldClipOrRunLongIsRefused) {
    testing_support::TempDir out;
    // Returns either the error's text or "written", so refusal and success can both be checked as
    // plain text.
    const auto generate = [&](const char* json) {
        try {
            Generate(ReadParams(engine::ParseJson(json), "p.json"), out.Path());
        } catch (const ParamsError& e) {
            return std::string(e.what());
        }
        return std::string("written");
    };
    // Two square waves of 0.7 add up to 1.4, beyond the full scale of 1.
    EXPECT_NE(generate(R"({"clips": [{"name": "loud", "file": "l.wav", "layers": [{"wave": "square",
        "volume": 0.7}, {"wave": "square", "volume": 0.7}]}]})")
                  .find("loud: peaks at"),
              std::string::npos);
    EXPECT_NE(generate(R"({"clips": [{"name": "long", "file": "l.wav", "layers": [{"hold": 0.6}]}]})")
                  .find("long: lasts"),
              std::string::npos);
    // The folder "sub" does not exist in the new directory, so Generate has to create it.
    EXPECT_EQ(generate(R"({"clips": [{"name": "ok", "file": "sub/ok.wav", "layers": [{}]}]})"), "written");
    EXPECT_TRUE(std::filesystem::exists(out.Path() / "sub/ok.wav"));
}
