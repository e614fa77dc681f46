/*
 * Turns clip paths in JSON into audio clips and back, and checks the messages given for values
 * that cannot be read. The fixture lays a content library over a temporary folder; a test first
 * writes its files there, then reads a path through that library. A read gives either a clip,
 * whose samples are compared, or a ContentValueError, whose text is searched.
 */
#include "engine/audio/AudioContent.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

using namespace engine;

namespace {

// Sends the low byte first, as WAV fields need whatever the host's byte order: 22050 is 0x5622, so
// four bytes go out as 22 56 00 00.
void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 16-bit mono WAV of `samples`.
void WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int rate) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8, plus the samples.
    // Four samples make 8 bytes of data and a size of 44.
    Put(out, 36 + data, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2); // PCM
    Put(out, 1, 2); // mono
    Put(out, rate, 4);
    Put(out, rate * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, data, 4);
    for (std::int16_t s : samples)
        Put(out, static_cast<std::uint16_t>(s), 2);
}

class ClipContent : public ::testing::Test {
protected:
    ClipPtr Read(const Json& json) {
        ClipPtr clip;
        ReadContent(json, clip, ContentReadContext("AudioManager._music", nullptr, nullptr, &library));
        return clip;
    }
    std::string Failure(const Json& json) {
        try {
            Read(json);
        } catch (const ContentValueError& e) {
            return e.what();
        }
        // This word holds none of the texts looked for, so a bad value that reads without an error
        // fails the test.
        return "accepted";
    }

    // Members are built in this order, and the library takes both the folder and the registry, so
    // it must stay last.
    testing_support::TempDir dir;
    ComponentRegistry registry;
    ContentLibrary library{dir.Path(), registry};
};

} // namespace

TEST_F(ClipContent, AClipIsReadFromItsFileAndWritesBackAsAuthored) {
    WriteWav(dir.Path() / "sounds/tick.wav", {0, 16384, -16384, 8192}, 22050);
    ClipPtr clip = Read("sounds/tick.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->SampleRate(), 22050);
    ASSERT_EQ(clip->Samples().size(), 4u);
    // 16-bit samples are scaled by 32768, so 16384 comes out as 0.5.
    EXPECT_NEAR(clip->Samples()[1], 0.5f, 1e-3f);
    EXPECT_NEAR(clip->Samples()[2], -0.5f, 1e-3f);
    // The clip must write the path as it stood in the JSON, not the full path in the temporary
    // folder.
    EXPECT_EQ(WriteContent(clip), Json("sounds/tick.wav"));
    EXPECT_EQ(Read(nullptr), nullptr);
}

TEST_F(ClipContent, ABadClipNamesTheFieldAndTheReason) {
    std::filesystem::create_directories(dir.Path() / "sounds");
    std::ofstream(dir.Path() / "sounds/broken.wav") << "not a wave";
    const struct {
        Json json;
        const char* says;
    } cases[] = {
        {"sounds/missing.wav", "sounds/missing.wav"},     {"sounds/broken.wav", "sounds/broken.wav"},
        {"../outside.wav", "outside the content folder"}, {"/etc/passwd", "outside the content folder"},
        {7, "expected the path of a WAV file"},           {"", "expected the path of a WAV file"},
    };
    for (const auto& c : cases) {
        const std::string message = Failure(c.json);
        EXPECT_NE(message.find("AudioManager._music"), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.json << ": " << message;
    }
}
