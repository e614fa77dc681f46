// The baked atlas kept between starts: read back only when whole and baked from the same font, else
// baked again and the file rewritten; it never stops the font from loading.
#include "engine/render/Font.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using engine::Font;
namespace fs = std::filesystem;

// Reads the raw bytes; a file that cannot be opened gives an empty vector.
std::vector<char> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating matters when the new content is shorter, since the old tail would otherwise remain.
// The temporary stream closes at the end of the statement, so the bytes are written out before the
// next load.
void Write(const fs::path& file, const std::vector<char>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

// The same font as a fresh bake: every glyph's metrics and place, and the atlas's pixels.
void ExpectSameAsBaked(const Font& font, const Font& baked) {
    ASSERT_EQ(font.GlyphCount(), baked.GlyphCount());
    EXPECT_EQ(font.AtlasImage().width, baked.AtlasImage().width);
    EXPECT_EQ(font.AtlasImage().height, baked.AtlasImage().height);
    EXPECT_TRUE(font.AtlasImage().pixels == baked.AtlasImage().pixels);
    EXPECT_FLOAT_EQ(font.LineHeight(20), baked.LineHeight(20));
    EXPECT_FLOAT_EQ(font.Ascent(20), baked.Ascent(20));
    // Samples a capital, a letter with a descender, a punctuation mark and one code point beyond
    // ASCII, instead of walking through all glyphs.
    for (uint32_t cp : {uint32_t('A'), uint32_t('g'), uint32_t('?'), 0x20ACu}) {
        const engine::Glyph& a = font.Find(cp);
        const engine::Glyph& b = baked.Find(cp);
        EXPECT_EQ(a.codepoint, b.codepoint);
        EXPECT_EQ(a.uv0, b.uv0);
        EXPECT_EQ(a.uv1, b.uv1);
        EXPECT_EQ(a.size, b.size);
        EXPECT_FLOAT_EQ(a.advance, b.advance);
    }
    EXPECT_FLOAT_EQ(font.MeasureLine("Touch and drag", 30), baked.MeasureLine("Touch and drag", 30));
}

// Holds a font baked without the cache as the reference, and a cache path in a temporary folder of
// its own, so a test starts with no cache file.
class FontCache : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        baked = Font::Load(Font::kDefaultPath, nullptr, error);
        ASSERT_TRUE(baked) << error;
    }
    // Reads the cache path at the time of the call, so a test may point it elsewhere first. A
    // failed load is reported here but still returns null, which is why callers assert on the
    // result before using it.
    std::unique_ptr<Font> LoadCached(std::string* problem = nullptr) {
        std::string error;
        auto font = Font::LoadCached(Font::kDefaultPath, cache.string(), error, problem);
        EXPECT_TRUE(font) << error;
        return font;
    }

    testing_support::TempDir dir;
    // Built from dir, so dir has to be declared before it.
    fs::path cache = dir.Path() / "font-atlas.cache";
    std::unique_ptr<Font> baked;
};

TEST_F(FontCache, TheFirstLoadWritesTheFileAndTheNextReadsTheSameFontBack) {
    auto first = LoadCached();
    ASSERT_TRUE(first);
    ExpectSameAsBaked(*first, *baked);
    ASSERT_TRUE(fs::exists(cache));
    const auto written = fs::last_write_time(cache);
    const std::vector<char> bytes = Bytes(cache);

    auto second = LoadCached();
    ASSERT_TRUE(second);
    ExpectSameAsBaked(*second, *baked);
    EXPECT_EQ(Bytes(cache), bytes);
    // Equal bytes alone would not prove this, because baking again gives the same content. The
    // unchanged write time does.
    EXPECT_EQ(fs::last_write_time(cache), written) << "a good file is read, not written again";
    EXPECT_FALSE(fs::exists(cache.string() + ".partial"));
}

// One way to spoil a cache file. The name becomes part of the test's name, so it must be letters,
// digits or underscores; apply edits the bytes in place.
struct Damage {
    const char* name;
    void (*apply)(std::vector<char>& bytes);
};

// The flipped bytes keep the file's length, so just a check of the content can notice them. The
// trailing zeros leave the content whole, so there the extra length has to give it away.
const Damage kDamages[] = {
    {"Empty", [](std::vector<char>& b) { b.clear(); }},
    {"CutShort", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
    {"OneByteShort", [](std::vector<char>& b) { b.pop_back(); }},
    {"ByteFlippedInTheAtlas", [](std::vector<char>& b) { b[b.size() - 100] ^= 0x40; }},
    {"ByteFlippedInTheGlyphs", [](std::vector<char>& b) { b[60] ^= 0x01; }},
    {"AnotherFormat", [](std::vector<char>& b) { b[7] = '9'; }},
    {"TrailingBytes", [](std::vector<char>& b) { b.insert(b.end(), 16, '\0'); }},
    {"NotACacheAtAll", [](std::vector<char>& b) { b.assign(4096, 'x'); }},
};

class DamagedFontCache : public FontCache, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFontCache, IsBakedAgainAndRewritten) {
    ASSERT_TRUE(LoadCached());
    // Taken from a freshly written cache. The rewritten file must match it byte for byte, which
    // also needs baking to give the same result each time.
    const std::vector<char> good = Bytes(cache);
    std::vector<char> damaged = good;
    GetParam().apply(damaged);
    Write(cache, damaged);

    auto font = LoadCached();
    ASSERT_TRUE(font);
    ExpectSameAsBaked(*font, *baked);
    EXPECT_EQ(Bytes(cache), good) << "the next start reads a whole file again";
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFontCache, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontCache, AFileFromAnotherFontIsNotUsed) {
    // A valid cache of a different face: the regular DejaVu beside the bold one.
    const std::string other = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!fs::exists(other))
        GTEST_SKIP() << other << " is not installed";
    std::string error;
    // Leaves a whole, undamaged file at the path the default font will use. Nothing but the font
    // it was baked from speaks against it.
    ASSERT_TRUE(Font::LoadCached(other, cache.string(), error)) << error;
    const std::vector<char> otherBytes = Bytes(cache);

    auto font = LoadCached();
    ASSERT_TRUE(font);
    ExpectSameAsBaked(*font, *baked);
    EXPECT_NE(Bytes(cache), otherBytes);
}

TEST_F(FontCache, AFileThatCannotBeWrittenOnlyTellsWhy) {
    // The parent folder does not exist, so writing fails. The font must load all the same, and the
    // reason comes back through problem and not through error.
    cache = dir.Path() / "no-such-folder" / "font-atlas.cache";
    std::string problem;
    auto font = LoadCached(&problem);
    ASSERT_TRUE(font);
    ExpectSameAsBaked(*font, *baked);
    EXPECT_NE(problem.find(cache.string()), std::string::npos) << problem;
}

TEST_F(FontCache, WithoutItsOwnFileTheBuildsCopyIsReadAndLeftAsItIs) {
    const fs::path shipped = dir.Path() / "shipped.cache";
    std::string error;
    // Makes the build's copy by loading with that path as the font's own cache. The load under
    // test then gets it as the last argument, while its own cache file does not exist yet.
    ASSERT_TRUE(Font::LoadCached(Font::kDefaultPath, shipped.string(), error)) << error;
    const auto shippedWritten = fs::last_write_time(shipped);

    auto font = Font::LoadCached(Font::kDefaultPath, cache.string(), error, nullptr, shipped.string());
    ASSERT_TRUE(font) << error;
    ExpectSameAsBaked(*font, *baked);
    EXPECT_FALSE(fs::exists(cache)) << "read from the build's copy: nothing was baked to keep";
    EXPECT_EQ(fs::last_write_time(shipped), shippedWritten);
}

TEST_F(FontCache, ADamagedCopyFromTheBuildIsBakedOverIntoItsOwnFile) {
    const fs::path shipped = dir.Path() / "shipped.cache";
    std::string error;
    ASSERT_TRUE(Font::LoadCached(Font::kDefaultPath, shipped.string(), error)) << error;
    std::vector<char> damaged = Bytes(shipped);
    // Flips a bit near the end, so the length stays right and the damage is in the content.
    damaged[damaged.size() - 100] ^= 0x40;
    Write(shipped, damaged);

    auto font = Font::LoadCached(Font::kDefaultPath, cache.string(), error, nullptr, shipped.string());
    ASSERT_TRUE(font) << error;
    ExpectSameAsBaked(*font, *baked);
    EXPECT_TRUE(fs::exists(cache)) << "baked, and kept for the next start";
    EXPECT_EQ(Bytes(shipped), damaged) << "the build's copy is never written";
}

TEST_F(FontCache, AMissingFontIsStillAnError) {
    std::string error;
    // Unlike a cache that cannot be written, a missing font does fail the load: the result is
    // null, error names the path and no cache file is left behind.
    EXPECT_EQ(Font::LoadCached("/nonexistent/font.ttf", cache.string(), error), nullptr);
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_FALSE(fs::exists(cache));
}

} // namespace
