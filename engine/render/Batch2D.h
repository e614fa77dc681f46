// engine/render/Batch2D: the 2-D draw list that screen and world-space UI, sprites and text go into.
// Owns vertex/command building only; the Renderer draws a batch with a transform (ScreenTransform for
// the screen, a canvas-to-world matrix for world-space panels). Fill it in any phase before rendering;
// main thread. Cheap to Clear and refill every frame (storage is kept).
//
// How to use it (engine/ui and game widgets):
//   Batch2D ui;                                   // one per canvas, kept across frames
//   ui.Clear();                                   // each frame
//   ui.PushClip({0, 0, 540, 400});                // masks nest: each clip intersects the previous
//   ui.AddRect({20, 20, 200, 80}, {1, 0.8f, 0.2f, 1}, 16);       // rounded, anti-aliased panel
//   ui.AddImage({30, 30, 64, 64}, iconTexture, {0, 0, 1, 1});     // a sprite or an atlas cell
//   ui.AddText(*font, "PLAY", {40, 40}, 32, {.color = white, .outlineWidth = 3});
//   ui.PopClip();
//   frame.overlays.push_back({&ui, ScreenTransform(width, height)});
// Coordinates are canvas units, origin top-left, y down (for the screen: drawable pixels).
// UVs have (0,0) at the image's top-left. Draw order is call order; quads that share a texture
// (and text that shares a font) merge into one draw call, however they interleave with plain quads.
#pragma once

#include "engine/render/Font.h"
#include "engine/render/RenderResources.h"

#include <array>
#include <string_view>
#include <vector>

namespace engine {

struct Rect2D {
    float x = 0, y = 0, width = 0, height = 0;
    float Right() const { return x + width; }
    float Bottom() const { return y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < Right() && p.y < Bottom(); }
    Rect2D Intersect(const Rect2D& o) const;
    bool Empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Rect2D&, const Rect2D&) = default;
};

struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

enum class TextAlign : uint8_t { Start, Center, End };

struct TextStyle {
    Rgba color{1, 1, 1, 1};
    Rgba outlineColor{0.1f, 0.1f, 0.15f, 0.9f};
    float outlineWidth = 0; // canvas units; at most Font::kSdfPadding × size / Font::kBakeSize
    Vec2 shadowOffset{0};   // a drop shadow when non-zero
    Rgba shadowColor{0, 0, 0, 0.35f};
    TextAlign align = TextAlign::Start; // per line, within the width of the widest line
};

// What the 2-D shader reads per vertex. `kind`: 0 plain colour, 1 textured, 2 distance-field text.
struct Vertex2D {
    Vec2 position{0};
    Vec2 uv{0};
    Color8 color;
    Color8 outline{0, 0, 0, 0};
    Vec4 shape{0};  // rounded quads: position from the quad's centre (xy), half size (zw)
    Vec4 params{0}; // x corner radius, y kind, z outline width (atlas pixels), w unused
    Vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f}; // x0 y0 x1 y1 in canvas units
};

struct DrawCommand2D {
    TextureId texture; // unit 0: images (empty when the command has none)
    TextureId font;    // unit 1: the font atlas (empty when the command has no text)
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class Batch2D {
public:
    void Clear();

    // ---- clipping (masks)
    void PushClip(const Rect2D& rect);
    void PopClip();
    Rect2D CurrentClip() const;

    // ---- quads
    void AddRect(const Rect2D& rect, Rgba color, float cornerRadius = 0);
    void AddGradientRect(const Rect2D& rect, Rgba top, Rgba bottom, float cornerRadius = 0);
    void AddImage(const Rect2D& rect, TextureId texture, UvRect uv = {}, Rgba tint = {},
                  float cornerRadius = 0);
    // Any convex quad (rotated sprites, fills); corners in order around the rim. No texture: plain colour.
    void AddQuad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, Rgba color,
                 TextureId texture = {});
    void AddTriangle(Vec2 a, Vec2 b, Vec2 c, Rgba color);
    // A triangle list (three vertices per triangle, either winding) of anything with `position` and
    // `uv` members, e.g. sliced or filled image geometry. No texture: plain colour.
    template <class TriangleList>
    void AddTriangles(const TriangleList& vertices, Rgba color, TextureId texture = {});

    // ---- text
    // Lays `utf8` out from `topLeft` (the top of the first line box); returns the size it took.
    Vec2 AddText(const Font& font, std::string_view utf8, Vec2 topLeft, float size,
                 const TextStyle& style = {});
    // The same with the first line's baseline starting at `baselineLeft` (for layouts that place runs).
    Vec2 AddTextAtBaseline(const Font& font, std::string_view utf8, Vec2 baselineLeft, float size,
                           const TextStyle& style = {}) {
        return AddText(font, utf8, {baselineLeft.x, baselineLeft.y - font.Ascent(size)}, size, style);
    }
    // Aligned inside `rect` on both axes (Start = left/top).
    Vec2 AddTextInRect(const Font& font, std::string_view utf8, const Rect2D& rect, float size,
                       const TextStyle& style, TextAlign horizontal, TextAlign vertical);

    // ---- results
    const std::vector<Vertex2D>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    const std::vector<DrawCommand2D>& Commands() const { return _commands; }
    size_t QuadCount() const { return _indices.size() / 6; }
    bool Empty() const { return _indices.empty(); }
    // The largest opaque, plain, square-cornered rectangle drawn so far, cut to its mask (empty:
    // none). What such a rectangle hides need not be drawn (HidesViewport).
    const Rect2D& OpaqueCover() const { return _cover; }

private:
    void AddTexturedTriangle(const Vec2 (&positions)[3], const Vec2 (&uvs)[3], Color8 color,
                             TextureId texture);
    void NoteOpaque(const Rect2D& rect);
    // Two triangles (six corners) that tile their bounding rectangle: a plain image's geometry.
    void NoteOpaqueTriangles(const Vec2 (&corners)[6]);
    void Emit(const std::array<Vertex2D, 4>& quad, TextureId texture, TextureId font, bool triangle = false);
    void AddGlyphRun(const Font& font, std::string_view utf8, Vec2 topLeft, float size, Rgba color,
                     Rgba outline, float outlineWidth, TextAlign align);
    Vec4 ClipVec() const;

    std::vector<Vertex2D> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<DrawCommand2D> _commands;
    std::vector<Rect2D> _clips;
    Rect2D _cover;
};

template <class TriangleList>
void Batch2D::AddTriangles(const TriangleList& vertices, Rgba color, TextureId texture) {
    const Color8 c = Color8::From(color);
    const size_t count = vertices.size() - vertices.size() % 3;
    if (count == 6 && !texture && c.a == 255) {
        Vec2 corners[6];
        for (size_t i = 0; i < 6; ++i)
            corners[i] = vertices[i].position;
        NoteOpaqueTriangles(corners);
    }
    for (size_t i = 0; i < count; i += 3) {
        const Vec2 p[3] = {vertices[i].position, vertices[i + 1].position, vertices[i + 2].position};
        const Vec2 uv[3] = {vertices[i].uv, vertices[i + 1].uv, vertices[i + 2].uv};
        AddTexturedTriangle(p, uv, c, texture);
    }
}

// Canvas (pixels, top-left origin) → GL clip space for a screen of this size.
Mat4 ScreenTransform(float width, float height);

// True when `batch`, drawn with `transform` (canvas → clip space), covers every pixel of a viewport
// of `viewport` pixels with one opaque rectangle: nothing drawn before it can show.
bool HidesViewport(const Batch2D& batch, const Mat4& transform, Vec2 viewport);

} // namespace engine
