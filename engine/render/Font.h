// engine/render/Font: a TrueType font baked once into a signed-distance atlas (stb_truetype), so one
// atlas draws crisp text at any size, with outlines, on screen or in the world.
// Owns glyph metrics, layout and measurement; the atlas texture is registered in RenderResources.
// Load at start-up (baking takes tens of milliseconds, spread over a few threads); measuring and layout are
// cheap, any phase.
#pragma once

#include "engine/render/RenderResources.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Glyph {
    uint32_t codepoint = 0;
    float advance = 0;   // atlas pixels
    Vec2 offset{0};      // top-left of the quad from the pen on the baseline, atlas pixels, y down
    Vec2 size{0};        // atlas pixels
    Vec2 uv0{0}, uv1{0}; // in the atlas, top-left origin
};

// Calls `fn(codepoint)` for each UTF-8 code point; malformed bytes come out as U+FFFD.
template <class Fn>
void ForEachCodepoint(std::string_view utf8, Fn fn);

class Font {
public:
    // The game's face: DejaVu Sans Bold from Debian's fonts-dejavu-core.
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr float kBakeSize = 48.0f;
    // How far (in atlas pixels) the distance field reaches outside a glyph: the widest outline.
    static constexpr float kSdfPadding = 8.0f;

    // Null (with `error` set) when the file cannot be read or is not a font. With `resources`, the
    // atlas becomes a texture there (Atlas()); without, the font only measures until AddAtlasTo. Safe
    // off the main thread without `resources` (the start bakes it while the window opens).
    static std::unique_ptr<Font> Load(const std::string& path, RenderResources* resources,
                                      std::string& error);
    // Load, with the baked atlas kept in `cacheFile`: read back from there when it was baked from the
    // same font file with the same settings and is whole; else baked afresh and the file rewritten. A
    // damaged or foreign file only costs the bake; a file that cannot be written is told in
    // `cacheProblem` (the font is fine). Before baking, a good `shippedFile` (the build's copy) is read
    // and left as it is. Safe off the main thread, like Load without resources.
    static std::unique_ptr<Font> LoadCached(const std::string& path, const std::string& cacheFile,
                                            std::string& error, std::string* cacheProblem = nullptr,
                                            const std::string& shippedFile = {});
    ~Font();
    // Registers the baked atlas as a texture of `resources` (main thread).
    void AddAtlasTo(RenderResources& resources);

    float LineHeight(float pixelSize) const { return _lineGap * pixelSize / kBakeSize; }
    float Ascent(float pixelSize) const { return _ascent * pixelSize / kBakeSize; }
    float Descent(float pixelSize) const { return _descent * pixelSize / kBakeSize; } // negative

    // Width of the widest line and the height of all lines ('\n' breaks lines).
    Vec2 Measure(std::string_view utf8, float pixelSize) const;
    float MeasureLine(std::string_view utf8, float pixelSize) const;

    // The glyph of a code point, or of '?' when the font has none.
    const Glyph& Find(uint32_t codepoint) const;
    float Advance(uint32_t codepoint, float pixelSize) const {
        return Find(codepoint).advance * pixelSize / kBakeSize;
    }
    float Kerning(uint32_t left, uint32_t right, float pixelSize) const;

    TextureId Atlas() const { return _atlas; }
    const Image& AtlasImage() const { return _atlasImage; }
    size_t GlyphCount() const { return _glyphs.size(); }

private:
    Font();
    // The font file read and parsed, metrics set, nothing baked. Null (with `error`) when it is no font.
    static std::unique_ptr<Font> Open(const std::string& path, std::string& error);
    void Bake();
    // The cache file's bytes for this font, and reading them back (false: not this font's, or damaged).
    std::vector<unsigned char> BakedBytes() const;
    bool RestoreBaked(const std::vector<unsigned char>& bytes);
    uint64_t SourceHash() const;
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::vector<Glyph> _glyphs; // sorted by code point
    Image _atlasImage;
    TextureId _atlas;
    float _ascent = 0, _descent = 0, _lineGap = 0; // atlas pixels; _lineGap is the full line advance
};

template <class Fn>
void ForEachCodepoint(std::string_view s, Fn fn) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        uint32_t v = c;
        if (c >= 0x80) {
            if ((c & 0xE0) == 0xC0)
                extra = 1, v = c & 0x1F;
            else if ((c & 0xF0) == 0xE0)
                extra = 2, v = c & 0x0F;
            else if ((c & 0xF8) == 0xF0)
                extra = 3, v = c & 0x07;
            else
                extra = 99;
        }
        bool ok = extra != 99;
        for (size_t k = 1; ok && k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                ok = false;
            else
                v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            fn(uint32_t{0xFFFD});
            ++i;
            continue;
        }
        fn(v);
        i += extra + 1;
    }
}

} // namespace engine
