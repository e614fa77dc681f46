/*
 * Reads a TrueType font, bakes its glyphs as signed distance fields into one atlas image, and
 * measures text with the result. Open checks the file and reads the line metrics, Bake fills the
 * glyph table and atlas, and AddAtlasTo hands the image to the render resources; Load does all
 * three in order. Metrics are held in atlas pixels at kBakeSize, and the measuring methods scale
 * them to the size asked for. Kerning and SourceHash work after Open alone, but Find and the
 * measuring of text need the baked table.
 */
#include "engine/render/Font.h"

#include "engine/base/Aside.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

struct Font::Impl {
    // stb_truetype keeps a pointer to these bytes inside info, so they must not move or be freed
    // while info is in use.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1; // font units → atlas pixels
};

Font::Font() : _impl(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
Font::~Font() = default;

namespace {

// Latin text plus the few symbols a game's labels use (ellipsis, euro, bullet, arrows).
std::vector<uint32_t> BakedCodepoints() {
    // 95 + 96 + 10 = 201 code points, leaving out the control codes 127 to 159. SourceHash mixes
    // this list in order, so adding or reordering entries changes the hash.
    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c < 127; ++c)
        cps.push_back(c);
    for (uint32_t c = 160; c < 256; ++c)
        cps.push_back(c);
    for (uint32_t c :
         {0x2026u, 0x20ACu, 0x2022u, 0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2713u, 0xFFFDu})
        cps.push_back(c);
    return cps;
}

// stb_truetype trusts the file's table directory and reads wherever it points; check that the
// directory is a TrueType/OpenType one and stays inside the file before handing it over.
bool LooksLikeFont(const std::vector<unsigned char>& d) {
    // Font files are big-endian. Neither reader checks bounds, so each size test has to come
    // before the reads it covers.
    auto u32 = [&](size_t at) {
        return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
    };
    auto u16 = [&](size_t at) { return uint32_t(d[at]) << 8 | d[at + 1]; };
    if (d.size() < 12)
        return false;
    uint32_t tag = u32(0);
    if (tag != 0x00010000u && tag != 0x74727565u /* true */ && tag != 0x4F54544Fu /* OTTO */)
        return false;
    size_t tables = u16(4);
    // A 12-byte header and 16 bytes per table record: 10 tables need at least 172 bytes.
    if (tables == 0 || 12 + tables * 16 > d.size())
        return false;
    for (size_t i = 0; i < tables; ++i) {
        // 64-bit, so the sum of two large 32-bit values cannot wrap round and pass the test.
        uint64_t offset = u32(12 + i * 16 + 8), length = u32(12 + i * 16 + 12);
        if (offset + length > d.size())
            return false;
    }
    return true;
}

// One glyph's distance field, or nothing when the font lacks the code point (except '?', the stand-in).
struct BakedGlyph {
    Glyph glyph;
    // Allocated by stb_truetype and freed in Bake; copying the struct copies just the pointer. A
    // glyph with no outline, such as a space, leaves it null with w and h at 0.
    unsigned char* sdf = nullptr;
    int w = 0, h = 0;
    bool present = false;
};

BakedGlyph BakeGlyph(const stbtt_fontinfo& info, float scale, uint32_t cp) {
    BakedGlyph b;
    const int glyphIndex = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    // Index 0 is the font's missing-glyph shape. It is accepted for '?' so that Find has something
    // to fall back on.
    if (glyphIndex == 0 && cp != '?')
        return b;
    b.present = true;
    b.glyph.codepoint = cp;
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info, glyphIndex, &advance, &lsb);
    b.glyph.advance = advance * scale;
    const int padding = static_cast<int>(Font::kSdfPadding);
    // The edge is stored as 128. Were the padding 8, each pixel would be worth 16: 2 pixels inside
    // gives 160, and 8 outside gives 0.
    const float distScale = 128.0f / Font::kSdfPadding; // the field spans ±padding pixels around the edge
    int xoff = 0, yoff = 0;
    b.sdf = stbtt_GetGlyphSDF(&info, scale, glyphIndex, padding, 128, distScale, &b.w, &b.h, &xoff, &yoff);
    b.glyph.offset = Vec2(xoff, yoff);
    b.glyph.size = Vec2(b.w, b.h);
    return b;
}

} // namespace

std::unique_ptr<Font> Font::Open(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open font " + path;
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    Impl& impl = *font->_impl;
    impl.data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // The order matters: the directory check has to pass before stb_truetype follows any offset in
    // the file.
    if (!LooksLikeFont(impl.data) ||
        !stbtt_InitFont(&impl.info, impl.data.data(), stbtt_GetFontOffsetForIndex(impl.data.data(), 0))) {
        error = "not a TrueType font: " + path;
        return nullptr;
    }
    impl.scale = stbtt_ScaleForPixelHeight(&impl.info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl.info, &ascent, &descent, &gap);
    font->_ascent = ascent * impl.scale;
    font->_descent = descent * impl.scale;
    // The descent is normally negative, so subtracting it adds its depth: 800, -200 and a gap of
    // 100 make 1100 font units.
    font->_lineGap = (ascent - descent + gap) * impl.scale;
    return font;
}

std::unique_ptr<Font> Font::Load(const std::string& path, RenderResources* resources, std::string& error) {
    std::unique_ptr<Font> font = Open(path, error);
    if (!font)
        return nullptr;
    font->Bake();
    // Without resources, the atlas stays as an image in memory and no texture is added.
    if (resources)
        font->AddAtlasTo(*resources);
    return font;
}

void Font::Bake() {
    Impl& impl = *_impl;
    // Each glyph's field is independent and the slowest part of the start: baked two at a time (the
    // window opens beside it, and more threads only slow that down).
    const std::vector<uint32_t> codepoints = BakedCodepoints();
    // Each task writes its own slot and just reads the font, so no lock is needed.
    std::vector<BakedGlyph> slots(codepoints.size());
    ParallelFor(
        codepoints.size(), [&](size_t i) { slots[i] = BakeGlyph(impl.info, impl.scale, codepoints[i]); }, 2);
    std::vector<BakedGlyph> baked;
    for (BakedGlyph& b : slots)
        if (b.present)
            baked.push_back(b);

    // Shelf packing, tallest first, into a 1024-wide atlas as tall as it needs to be.
    const int atlasWidth = 1024;
    // Indices are sorted instead of glyphs, so placement[i] still belongs to baked[i].
    std::vector<size_t> order(baked.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return baked[a].h > baked[b].h; });
    std::vector<Vec2> placement(baked.size());
    // Starting at 1 and stepping one pixel extra keeps a gap around each field, so filtering does
    // not pick up a neighbour.
    int x = 1, y = 1, shelf = 0;
    for (size_t i : order) {
        // At x = 1000 a field 30 wide would need 1031, so it opens a new shelf below the tallest
        // of the current one.
        if (x + baked[i].w + 1 > atlasWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        placement[i] = Vec2(x, y);
        x += baked[i].w + 1;
        shelf = std::max(shelf, baked[i].h);
    }
    int atlasHeight = 64;
    // Doubling from 64, a needed height of 300 gives 512.
    while (atlasHeight < y + shelf + 1)
        atlasHeight *= 2;

    _atlasImage = Image(atlasWidth, atlasHeight, 1);
    for (size_t i = 0; i < baked.size(); ++i) {
        BakedGlyph& b = baked[i];
        int px = static_cast<int>(placement[i].x), py = static_cast<int>(placement[i].y);
        for (int row = 0; row < b.h; ++row)
            std::copy(b.sdf + row * b.w, b.sdf + (row + 1) * b.w, _atlasImage.At(px, py + row));
        b.glyph.uv0 = Vec2(px, py) / Vec2(atlasWidth, atlasHeight);
        b.glyph.uv1 = Vec2(px + b.w, py + b.h) / Vec2(atlasWidth, atlasHeight);
        if (b.sdf)
            stbtt_FreeSDF(b.sdf, nullptr);
        _glyphs.push_back(b.glyph);
    }
    // Find does a binary search, which needs this order.
    std::sort(_glyphs.begin(), _glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
}

uint64_t Font::SourceHash() const {
    // FNV-1a over what the bake depends on: the font's bytes, its size and padding, the code points.
    uint64_t hash = 14695981039346656037ull;
    // Pieces are chained through one running hash, so their order matters as well as their bytes.
    auto mix = [&hash](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    mix(_impl->data.data(), _impl->data.size());
    const float settings[] = {kBakeSize, kSdfPadding};
    mix(settings, sizeof settings);
    const std::vector<uint32_t> codepoints = BakedCodepoints();
    mix(codepoints.data(), codepoints.size() * sizeof(uint32_t));
    return hash;
}

void Font::AddAtlasTo(RenderResources& resources) {
    _atlas = resources.AddTexture(_atlasImage, {true, false, false});
}

// A missing code point becomes '?', and if that is missing too, the first glyph. The table must
// not be empty; Bake always adds '?', so after it the fallback is one step deep.
const Glyph& Font::Find(uint32_t codepoint) const {
    auto it = std::lower_bound(_glyphs.begin(), _glyphs.end(), codepoint,
                               [](const Glyph& g, uint32_t c) { return g.codepoint < c; });
    if (it != _glyphs.end() && it->codepoint == codepoint)
        return *it;
    if (codepoint != '?')
        return Find('?');
    return _glyphs.front();
}

float Font::Kerning(uint32_t left, uint32_t right, float pixelSize) const {
    int k = stbtt_GetCodepointKernAdvance(&_impl->info, static_cast<int>(left), static_cast<int>(right));
    // From font units to atlas pixels, then to the asked size: -100 units at scale 0.04 is -4, and
    // -2 at half of kBakeSize.
    return k * _impl->scale * pixelSize / kBakeSize;
}

float Font::MeasureLine(std::string_view utf8, float pixelSize) const {
    float s = pixelSize / kBakeSize;
    float width = 0;
    // Zero means no character yet, so the first one gets no kerning.
    uint32_t previous = 0;
    ForEachCodepoint(utf8, [&](uint32_t cp) {
        if (cp == '\n')
            return;
        if (previous)
            width += Kerning(previous, cp, pixelSize);
        width += Find(cp).advance * s;
        previous = cp;
    });
    return width;
}

Vec2 Font::Measure(std::string_view utf8, float pixelSize) const {
    float widest = 0;
    int lines = 1;
    size_t start = 0;
    // Runs one past the end so the last line is measured too. "ab" with a newline after it counts
    // as two lines, and empty text is one line high with width 0.
    for (size_t i = 0; i <= utf8.size(); ++i) {
        if (i == utf8.size() || utf8[i] == '\n') {
            widest = std::max(widest, MeasureLine(utf8.substr(start, i - start), pixelSize));
            if (i < utf8.size())
                ++lines;
            start = i + 1;
        }
    }
    return {widest, lines * LineHeight(pixelSize)};
}

} // namespace engine
