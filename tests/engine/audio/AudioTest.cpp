/*
 * Exercises clip making, the mix for positioned sounds, the voice pools of the audio device and
 * the AudioSource component that plays through it. Tests on the fixture open SDL's dummy driver
 * first, then start voices and follow them by the ids they got back. Flat and positioned voices
 * use separate channel ranges, and a full range gives up an older voice. The last test swaps the
 * driver for one that cannot open and expects the same calls to do nothing.
 */
#include "engine/audio/Audio.h"
#include "engine/core/SceneManager.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

namespace {

// Tests run with SDL_AUDIODRIVER=dummy: a device that opens and plays into nothing.
struct Device : ::testing::Test {
    AudioDevice device;
    ClipPtr click = MakeClick();
    // Five seconds, 220500 samples, so a voice playing it does not run out by itself while a test
    // is still looking at it.
    ClipPtr long_ = std::make_shared<AudioClip>("hum", std::vector<float>(44100 * 5, 0.1f), 44100);
    void SetUp() override {
        // The final 0 keeps a driver that is already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0); // ctest sets it; a bare run of the binary gets it here
        ASSERT_TRUE(device.Open()) << "SDL_AUDIODRIVER=dummy should open";
    }
};

} // namespace

TEST(AudioClips, GeneratedClickIsShortAndDecays) {
    // 0.05 s at 20000 samples a second is 1000 samples, so the 200 compared at either end are the
    // first and last 10 ms.
    ClipPtr c = MakeClick(1000.0f, 0.05f, 20000);
    EXPECT_NEAR(c->Length(), 0.05f, 1e-4f);
    const auto& s = c->Samples();
    // Takes the largest absolute value in [from, to), since a single sample of a wave may lie near
    // zero even where it is loud.
    auto peak = [&](size_t from, size_t to) {
        float p = 0;
        for (size_t i = from; i < to; ++i)
            p = std::max(p, std::fabs(s[i]));
        return p;
    };
    EXPECT_GT(peak(0, 200), 0.3f);
    EXPECT_LT(peak(s.size() - 200, s.size()), peak(0, 200) * 0.1f);
    EXPECT_LE(peak(0, s.size()), 1.0f);
}

TEST(AudioClips, MissingWavIsNullAndLogged) {
    testing_support::LogCapture log;
    EXPECT_EQ(LoadWav("/nonexistent/tick.wav"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "/nonexistent/tick.wav"), 1);
}

struct SpatialCase {
    const char* name;
    Vec3 source;
    int angle;
    float gain;
};

class AudioSpatial : public ::testing::TestWithParam<SpatialCase> {};

TEST_P(AudioSpatial, PansByDirectionAndFadesWithDistance) {
    const auto& c = GetParam();
    // The listener stands at the origin, facing +z with +x on the right. Gain is full up to
    // distance 2 and falls in a straight line to zero at 12: at 7 it is (12 - 7) / 10 = 0.5, at 4
    // it is 0.8, and at 20 it stays at 0.
    SpatialMix m = ComputeSpatialMix({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, c.source, 2.0f, 12.0f);
    EXPECT_EQ(m.angle, c.angle) << c.name;
    EXPECT_NEAR(m.gain, c.gain, 1e-4f) << c.name;
}

// Angles run clockwise in degrees from straight ahead, so left is 270 and not -90. A source
// exactly at the ears has no direction and must still give angle 0 at full gain.
INSTANTIATE_TEST_SUITE_P(Cases, AudioSpatial,
                         ::testing::Values(SpatialCase{"ahead, close", {0, 0, 1}, 0, 1.0f},
                                           SpatialCase{"right, halfway", {7, 0, 0}, 90, 0.5f},
                                           SpatialCase{"behind", {0, 0, -4}, 180, 0.8f},
                                           SpatialCase{"left, out of range", {-20, 0, 0}, 270, 0.0f},
                                           SpatialCase{"at the ears", {0, 0, 0}, 0, 1.0f}));

TEST_F(Device, FlatAndPositionedVoicesPlayAndStop) {
    VoiceId flat = device.PlayFlat(*click);
    VoiceId at = device.PlayAt(*long_, {3, 0, 0});
    ASSERT_TRUE(flat);
    ASSERT_TRUE(at);
    // The channel number tells the two pools apart: flat voices lie below kFlatVoices, positioned
    // ones from there up.
    EXPECT_LT(flat.channel, AudioDevice::kFlatVoices);
    EXPECT_GE(at.channel, AudioDevice::kFlatVoices);
    EXPECT_TRUE(device.IsPlaying(at));
    device.Stop(at);
    EXPECT_FALSE(device.IsPlaying(at));
    // The flat click is short and may have ended by now, so only the count after StopAll is
    // checked.
    device.StopAll();
    EXPECT_EQ(device.PlayingCount(), 0);
}

TEST_F(Device, AFullPoolReusesTheOldestVoiceAndOldIdsGoStale) {
    std::vector<VoiceId> voices;
    // Fills the positioned pool exactly; the long clip keeps each voice busy, so the next request
    // can only be met by taking one over.
    for (int i = 0; i < AudioDevice::kPositionedVoices; ++i)
        voices.push_back(device.PlayAt(*long_, {float(i), 0, 0}));
    for (const VoiceId& v : voices)
        ASSERT_TRUE(v);
    VoiceId extra = device.PlayAt(*long_, {0, 0, 5});
    ASSERT_TRUE(extra);
    int stale = 0;
    for (const VoiceId& v : voices)
        stale += !device.IsPlaying(v);
    EXPECT_EQ(stale, 1); // exactly one older voice gave way, and its id no longer controls the new sound
    // If voices[0] was the one replaced, its channel now plays the extra sound and this stop must
    // not touch it. If another voice gave way, the channels differ and the check below holds
    // anyway.
    device.Stop(voices[0]);
    EXPECT_TRUE(device.IsPlaying(extra) || voices[0].channel != extra.channel);
}

TEST_F(Device, PitchedPlaybackWorksAndVoicesFollowTheirSource) {
    VoiceId v = device.PlayAt(*long_, {1, 0, 0}, 1.0f, 1.5f);
    ASSERT_TRUE(v);
    device.SetListener({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    // Takes the voice from the listener's right to the left while it sounds; the move and the
    // update must not end it.
    device.MoveVoice(v, {-1, 0, 0});
    device.Update();
    EXPECT_TRUE(device.IsPlaying(v));
    EXPECT_TRUE(device.PlayFlat(*click, 0.5f, 0.8f));
}

TEST_F(Device, AFullFlatGroupNeverGivesUpTheLoopingVoice) {
    VoiceId music = device.PlayFlat(*long_, 0.5f, 1.0f, true);
    ASSERT_TRUE(music);
    std::vector<VoiceId> ticks;
    // The music holds one flat voice, leaving kFlatVoices - 1 for kFlatVoices + 3 ticks. The last
    // four ticks therefore have to take over earlier ones, starting with the first.
    for (int i = 0; i < AudioDevice::kFlatVoices + 3; ++i)
        ticks.push_back(device.PlayFlat(*long_));
    EXPECT_TRUE(device.IsPlaying(music));
    for (const VoiceId& t : ticks)
        EXPECT_NE(t.channel, music.channel);
    EXPECT_TRUE(device.IsPlaying(ticks.back())) << "the newest tick took the oldest one-shot's voice";
    EXPECT_FALSE(device.IsPlaying(ticks.front()));
    device.Stop(music);
    EXPECT_FALSE(device.IsPlaying(music));
}

TEST_F(Device, ALoopingSourcePlaysUntilStopped) {
    FrameLoop loop;
    SceneManager scenes{loop};
    AudioSource& source = scenes.CreateScene("Music").CreateObject("Tune").AddComponent<AudioSource>();
    source.SetDevice(&device);
    source.SetClip(click);
    source.SetLoop(true);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // The copy takes over the loop setting but not the sound: once the original stops, the device
    // must count no voice at all.
    AudioSource copy(source);
    EXPECT_TRUE(copy.Loop());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(device.PlayingCount(), 0);
}

TEST_F(Device, SourceComponentsPlayAndStopWithTheirObject) {
    // Declared before the scene manager that is built on it, so it is also destroyed after it.
    FrameLoop loop;
    SceneManager scenes{loop};
    Scene& scene = scenes.CreateScene("Audio");
    SceneObject& o = scene.CreateObject("Speaker");
    AudioSource& source = o.AddComponent<AudioSource>();
    source.SetDevice(&device);
    source.SetClip(long_);
    source.SetPositioned(true);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // A one-shot gets a voice of its own beside the one from Play, hence a count of two.
    source.PlayOneShot(*long_);
    EXPECT_EQ(device.PlayingCount(), 2);
    o.GetTransform().SetPosition({5, 0, 0});
    loop.Tick(0.016f);
    o.SetActive(false); // a hidden object falls silent
    EXPECT_FALSE(source.IsPlaying());
    // The one-shot has to stop too, not just the source's main voice; neither clip could have run
    // out in this time.
    EXPECT_EQ(device.PlayingCount(), 0);
}

TEST(AudioWithoutDevice, EverythingIsSilentAndHarmless) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because the pointer from getenv may no longer be valid after setenv changes the
    // variable.
    std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        testing_support::LogCapture log;
        AudioDevice device;
        EXPECT_FALSE(device.Open());
        EXPECT_FALSE(device.Open()); // asked again: still no device, warned once
        EXPECT_EQ(log.Count(LogLevel::Warning, "no sound device"), 1);
        ClipPtr click = MakeClick();
        EXPECT_FALSE(device.PlayFlat(*click));
        EXPECT_FALSE(device.PlayAt(*click, {1, 2, 3}));
        // An id that no call handed out; asking about it or stopping it must be harmless.
        EXPECT_FALSE(device.IsPlaying(VoiceId{3, 1}));
        device.Stop(VoiceId{3, 1});
        device.Update();
        EXPECT_EQ(device.PlayingCount(), 0);

        FrameLoop loop;
        SceneManager scenes{loop};
        Scene& scene = scenes.CreateScene("Quiet");
        AudioSource& source = scene.CreateObject("Speaker").AddComponent<AudioSource>();
        source.SetDevice(&device);
        source.SetClip(click);
        source.Play();
        EXPECT_FALSE(source.IsPlaying());
        // This source has neither device nor clip, so playing it and ticking the loop must get by
        // without both.
        AudioSource& unplugged = scene.CreateObject("Unplugged").AddComponent<AudioSource>();
        unplugged.Play();
        unplugged.PlayOneShot(*click);
        loop.Tick(0.016f);
    }
    // A variable that was unset is removed again rather than set to an empty string, so later
    // tests find the environment as it was.
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}
