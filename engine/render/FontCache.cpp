// The baked atlas kept in a file, so a start after the first skips the bake. The file is only ever a
// copy: anything unexpected in it (another font, another version, a short or damaged file) sends the
// load back to baking.
#include "engine/render/Font.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {
namespace {

// These eight bytes carry no terminator, so they are compared by length. A change to the byte
// layout needs a new value here, or an older file with a good checksum would be misread.
constexpr char kFontCacheMagic[8] = {'F', 'U', 'R', 'S', 'D', 'F', '0', '1'};
// The limits are checked before anything is allocated from a size the file claims; two sides of
// 8192 make 67,108,864 bytes at most.
constexpr int kFontCacheLargestSide = 8192;
constexpr uint32_t kFontCacheMostGlyphs = 65536;

// 64-bit FNV-1a: xor first, then multiply, with the product wrapping on overflow.
uint64_t FontCacheChecksum(const unsigned char* data, size_t size) {
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211ull;
    return hash;
}

// Appends the raw bytes of each value in the machine's own byte order, so T must be trivially
// copyable.
struct FontCacheWriter {
    std::vector<unsigned char> bytes;
    template <class T>
    void Put(const T& value) {
        const auto* p = reinterpret_cast<const unsigned char*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
};

// Borrows the bytes, which must outlive it. `at` never passes the end, so the subtraction in Get
// cannot wrap, and a failed Get moves nothing.
struct FontCacheReader {
    const std::vector<unsigned char>& bytes;
    size_t at = 0;
    template <class T>
    bool Get(T& value) {
        if (bytes.size() - at < sizeof(T))
            return false;
        std::memcpy(&value, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
};

} // namespace

// RestoreBaked reads the same fields in the same order, so change both together. The header takes
// 32 bytes, each glyph 40, the two sides 8, then one byte per pixel and 8 of checksum: 100 glyphs
// and a 512×512 atlas make 266,192 bytes.
std::vector<unsigned char> Font::BakedBytes() const {
    FontCacheWriter out;
    for (char c : kFontCacheMagic)
        out.Put(c);
    out.Put(SourceHash());
    out.Put(_ascent);
    out.Put(_descent);
    out.Put(_lineGap);
    out.Put(static_cast<uint32_t>(_glyphs.size()));
    for (const Glyph& g : _glyphs) {
        out.Put(g.codepoint);
        // Written field by field, so the struct's layout in memory does not reach the file.
        const float values[] = {g.advance, g.offset.x, g.offset.y, g.size.x, g.size.y,
                                g.uv0.x,   g.uv0.y,    g.uv1.x,    g.uv1.y};
        for (float v : values)
            out.Put(v);
    }
    out.Put(static_cast<int32_t>(_atlasImage.width));
    out.Put(static_cast<int32_t>(_atlasImage.height));
    out.bytes.insert(out.bytes.end(), _atlasImage.pixels.begin(), _atlasImage.pixels.end());
    // Covers every byte before it, the magic included, and is computed before Put appends it.
    out.Put(FontCacheChecksum(out.bytes.data(), out.bytes.size()));
    return std::move(out.bytes);
}

// Reads everything into locals and touches the font only after the last check, so a false return
// leaves it as Open made it, ready for Bake.
bool Font::RestoreBaked(const std::vector<unsigned char>& bytes) {
    uint64_t stored = 0;
    // The length check also keeps the subtraction for `body` from wrapping.
    if (bytes.size() < sizeof kFontCacheMagic + sizeof stored ||
        std::memcmp(bytes.data(), kFontCacheMagic, sizeof kFontCacheMagic) != 0)
        return false;
    const size_t body = bytes.size() - sizeof stored;
    std::memcpy(&stored, bytes.data() + body, sizeof stored);
    if (stored != FontCacheChecksum(bytes.data(), body))
        return false;
    FontCacheReader in{bytes, sizeof kFontCacheMagic};
    uint64_t source = 0;
    float ascent = 0, descent = 0, lineGap = 0;
    uint32_t count = 0;
    if (!in.Get(source) || source != SourceHash() || !in.Get(ascent) || !in.Get(descent) ||
        !in.Get(lineGap) || !in.Get(count) || count == 0 || count > kFontCacheMostGlyphs)
        return false;
    std::vector<Glyph> glyphs(count);
    for (Glyph& g : glyphs) {
        // Same order as the values in BakedBytes.
        float* values[] = {&g.advance, &g.offset.x, &g.offset.y, &g.size.x, &g.size.y,
                           &g.uv0.x,   &g.uv0.y,    &g.uv1.x,    &g.uv1.y};
        if (!in.Get(g.codepoint))
            return false;
        for (float* v : values)
            if (!in.Get(*v))
                return false;
    }
    for (size_t i = 1; i < glyphs.size(); ++i)
        if (glyphs[i - 1].codepoint >= glyphs[i].codepoint)
            return false; // Find's binary search needs them in order
    int32_t width = 0, height = 0;
    // The pixels must fill the rest of the body exactly. Had the reads run on into the checksum,
    // `body - in.at` would wrap to a huge number and still not match.
    if (!in.Get(width) || !in.Get(height) || width <= 0 || height <= 0 || width > kFontCacheLargestSide ||
        height > kFontCacheLargestSide || body - in.at != size_t(width) * size_t(height))
        return false;
    Image atlas(width, height, 1);
    std::memcpy(atlas.pixels.data(), bytes.data() + in.at, atlas.pixels.size());
    _ascent = ascent;
    _descent = descent;
    _lineGap = lineGap;
    _glyphs = std::move(glyphs);
    _atlasImage = std::move(atlas);
    return true;
}

// The font file is opened even when a cache exists, because RestoreBaked compares its hash with
// the stored one.
std::unique_ptr<Font> Font::LoadCached(const std::string& path, const std::string& cacheFile,
                                       std::string& error, std::string* cacheProblem,
                                       const std::string& shippedFile) {
    std::unique_ptr<Font> font = Open(path, error);
    if (!font)
        return nullptr;
    const auto restoredFrom = [&font](const std::string& name) {
        std::ifstream file(name, std::ios::binary);
        if (!file)
            return false;
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                               std::istreambuf_iterator<char>()};
        return font->RestoreBaked(bytes);
    };
    // A font restored from the shipped copy returns here too, so the cache file is not written
    // then.
    if (restoredFrom(cacheFile) || (!shippedFile.empty() && restoredFrom(shippedFile)))
        return font;
    font->Bake();
    // Written beside and moved over the old file: a start cut short leaves the old copy or none.
    const std::vector<unsigned char> bytes = font->BakedBytes();
    const std::string partial = cacheFile + ".partial";
    std::error_code failure;
    {
        // The inner scope closes the stream before the rename. A failed open or write leaves the
        // stream failed, so the one test after flush catches those as well.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            failure = std::make_error_code(std::errc::io_error);
    }
    if (!failure)
        std::filesystem::rename(partial, cacheFile, failure);
    if (failure) {
        // A separate code, so that the removal cannot overwrite the reason told below.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        if (cacheProblem)
            *cacheProblem = "the font's baked atlas cannot be kept in " + cacheFile + " (" +
                            failure.message() + "); the next start bakes it again";
    }
    return font;
}

} // namespace engine
