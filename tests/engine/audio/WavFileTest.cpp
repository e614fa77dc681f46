// The browser build reads WAV files itself (no SDL there): it must read what SDL reads.
#include "engine/audio/WavFile.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Loads each file with both readers and compares rate, length and samples, so a change in either
// one's conversion to mono floats shows up here.
TEST(WavFile, ReadsEveryShippedSoundAsSdlDoes) {
    int read = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(testing_support::ShippedContentDir() / "sounds")) {
        if (entry.path().extension() != ".wav")
            continue;
        SCOPED_TRACE(entry.path().string());
        ClipPtr ours = ReadWavFile(entry.path().string());
        ClipPtr sdl = LoadWav(entry.path().string());
        ASSERT_TRUE(ours && sdl);
        EXPECT_EQ(ours->SampleRate(), sdl->SampleRate());
        ASSERT_EQ(ours->Samples().size(), sdl->Samples().size());
        // Keeps the largest difference in the file. The limit of 1e-4 is a little over three steps
        // of a 16-bit sample, each 1/32768 or about 3e-5.
        float worst = 0;
        for (size_t i = 0; i < ours->Samples().size(); ++i)
            worst = std::max(worst, std::fabs(ours->Samples()[i] - sdl->Samples()[i]));
        EXPECT_LT(worst, 1e-4f);
        ++read;
    }
    // Without this the test would pass when the folder holds no WAV file.
    EXPECT_GT(read, 0);
}

// A WAV file from its format fields and raw sample bytes.
std::string Wav(int format, int channels, int rate, int bits, const std::string& data) {
    auto le = [](std::uint32_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    // Bytes in one frame across all channels: 16-bit stereo gives 2 * 16 / 8 = 4, and at 22050 Hz
    // that is 88200 bytes a second.
    const int align = channels * bits / 8;
    std::string fmt =
        le(format, 2) + le(channels, 2) + le(rate, 4) + le(rate * align, 4) + le(align, 2) + le(bits, 2);
    // The format chunk is always 16 bytes here: 2 + 2 + 4 + 4 + 2 + 2.
    std::string body = "WAVE" + std::string("fmt ") + le(16, 4) + fmt + "data" + le(data.size(), 4) + data;
    return "RIFF" + le(body.size(), 4) + body;
}

struct WavCase {
    const char* name;
    std::string bytes;
    std::vector<float> mono; // empty: the file is refused
};

TEST(WavFile, ReadsEachSampleFormatDownToMonoAndRefusesBrokenFiles) {
    // The lengths are given because the bytes contain zeros, which would end a plain literal. The
    // first frame is 0x4000 and 0xC000, or 0.5 and -0.5, which average to 0; the second has 32767
    // on both sides.
    const std::string s16stereo = std::string("\x00\x40\x00\xC0", 4) + std::string("\xFF\x7F\xFF\x7F", 4);
    const float f = 0.25f;
    std::string f32(4, '\0');
    std::memcpy(f32.data(), &f, 4);
    // Expected values follow from each format's midpoint and range: for 8 bits 0x80 is silence and
    // 0xC0 gives (192 - 128) / 128 = 0.5; for 24 bits 0x400000 / 0x800000 is 0.5.
    const WavCase cases[] = {
        {"16-bit stereo mixes to mono", Wav(1, 2, 22050, 16, s16stereo), {0.0f, 32767.0f / 32768.0f}},
        {"8-bit is unsigned", Wav(1, 1, 8000, 8, "\x80\xC0"), {0.0f, 0.5f}},
        {"24-bit", Wav(1, 1, 8000, 24, std::string("\x00\x00\x40", 3)), {0.5f}},
        {"32-bit float", Wav(3, 1, 8000, 32, f32), {0.25f}},
        {"not RIFF", "RIFX" + Wav(1, 1, 8000, 16, "\0\0").substr(4), {}},
        {"a chunk past the end", Wav(1, 1, 8000, 16, "\0\0").substr(0, 40), {}},
        {"compressed", Wav(2, 1, 8000, 4, "\0\0"), {}},
    };
    const auto file = std::filesystem::temp_directory_path() / "furrow-wavfile-test.wav";
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before it is read.
        std::ofstream(file, std::ios::binary) << c.bytes;
        std::string error;
        ClipPtr clip = ReadWavFile(file.string(), &error);
        if (c.mono.empty()) {
            EXPECT_FALSE(clip);
            EXPECT_NE(error.find(file.string()), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(clip) << error;
        ASSERT_EQ(clip->Samples().size(), c.mono.size());
        for (size_t i = 0; i < c.mono.size(); ++i)
            EXPECT_NEAR(clip->Samples()[i], c.mono[i], 1e-4f) << "sample " << i;
    }
    std::filesystem::remove(file);
}

} // namespace
