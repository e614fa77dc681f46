/*
 * Collects 2D shapes and text as vertices, indices and draw commands. The Add methods build
 * four-vertex quads stamped with the current clip, and Emit culls each one, appends it and extends
 * the last command or opens another. Clips are stored in the vertices, so a clip change needs no
 * new command, but it affects only shapes added after it. Alongside, the batch remembers its
 * largest opaque rectangle, which HidesViewport tests against the screen.
 */
#include "engine/render/Batch2D.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

Rect2D Rect2D::Intersect(const Rect2D& o) const {
    // Disjoint inputs give zero size, not negative: x spans 0..10 and 20..30 yield x0 = 20, x1 =
    // 10 and width max(0, -10) = 0.
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(Right(), o.Right()), y1 = std::min(Bottom(), o.Bottom());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Mat4 ScreenTransform(float width, float height) {
    // Bottom is `height` and top is 0, so y grows downwards and (0, 0) lands in the top left
    // corner.
    return glm::ortho(0.0f, width, height, 0.0f, -1.0f, 1.0f);
}

void Batch2D::Clear() {
    _vertices.clear();
    _indices.clear();
    _commands.clear();
    _clips.clear();
    _cover = {};
}

void Batch2D::PushClip(const Rect2D& rect) {
    // Stored already intersected with its parent, so a nested clip can only shrink and the top
    // entry alone is the effective mask.
    _clips.push_back(_clips.empty() ? rect : _clips.back().Intersect(rect));
}

void Batch2D::PopClip() {
    if (!_clips.empty())
        _clips.pop_back();
}

Rect2D Batch2D::CurrentClip() const {
    // With no clip pushed, a huge rectangle stands for "unclipped", so Emit needs no special case.
    return _clips.empty() ? Rect2D{-1e9f, -1e9f, 2e9f, 2e9f} : _clips.back();
}

Vec4 Batch2D::ClipVec() const {
    Rect2D c = CurrentClip();
    return {c.x, c.y, c.Right(), c.Bottom()};
}

// Every shape ends here. All four vertices must carry the same clip, since only the first one's is
// tested; for a triangle the fourth vertex is stored but not indexed.
void Batch2D::Emit(const std::array<Vertex2D, 4>& quad, TextureId texture, TextureId font, bool triangle) {
    // Skip what the mask hides entirely; what it cuts is cut per pixel by the shader.
    Vec2 lo = quad[0].position, hi = quad[0].position;
    for (const Vertex2D& v : quad) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const Vec4 clip = quad[0].clip;
    // Merely touching an edge counts as hidden, and so does an empty clip, whose right edge is not
    // beyond its left.
    if (hi.x <= clip.x || hi.y <= clip.y || lo.x >= clip.z || lo.y >= clip.w || clip.z <= clip.x ||
        clip.w <= clip.y)
        return;

    // A command holds one texture and one font, and an unset slot accepts either. A plain rect,
    // text in font A and an image with texture 1 share a command; an image with texture 2 then
    // opens another. Only the last command is considered, which preserves drawing order.
    const auto fits = [&](const DrawCommand2D& c) {
        return (!texture || !c.texture || c.texture == texture) && (!font || !c.font || c.font == font);
    };
    if (_commands.empty() || !fits(_commands.back()))
        _commands.push_back({{}, {}, static_cast<uint32_t>(_indices.size()), 0});
    DrawCommand2D& command = _commands.back();
    if (texture)
        command.texture = texture;
    if (font)
        command.font = font;

    // Taken before the insert, so the indices point at this quad's own vertices.
    const auto base = static_cast<uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), quad.begin(), quad.end());
    if (triangle) {
        _indices.insert(_indices.end(), {base, base + 1, base + 2});
        command.indexCount += 3;
    } else {
        _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        command.indexCount += 6;
    }
}

namespace {

std::array<Vertex2D, 4> RectQuad(const Rect2D& r, UvRect uv, Color8 top, Color8 bottom, float radius,
                                 float kind, Vec4 clip) {
    std::array<Vertex2D, 4> q;
    const Vec2 half(r.width * 0.5f, r.height * 0.5f);
    // Limits the radius to half the shorter side: 30 on a 100 by 40 rect becomes 20.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    const Vec2 corners[4] = {{r.x, r.y}, {r.Right(), r.y}, {r.Right(), r.Bottom()}, {r.x, r.Bottom()}};
    const Vec2 uvs[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
    for (int i = 0; i < 4; ++i) {
        q[i].position = corners[i];
        q[i].uv = uvs[i];
        q[i].color = i < 2 ? top : bottom;
        // Offset from the centre, then half extents. Interpolated over the quad, the offset tells
        // each pixel where it lies in the rect, which rounding corners requires.
        q[i].shape = Vec4(corners[i] - r.Center(), half);
        q[i].params = Vec4(radius, kind, 0, 0);
        q[i].clip = clip;
    }
    return q;
}

} // namespace

void Batch2D::AddRect(const Rect2D& rect, Rgba color, float cornerRadius) {
    AddGradientRect(rect, color, color, cornerRadius);
}

void Batch2D::AddGradientRect(const Rect2D& rect, Rgba top, Rgba bottom, float cornerRadius) {
    if (rect.Empty())
        return;
    const Color8 topColor = Color8::From(top), bottomColor = Color8::From(bottom);
    // Rounded corners or any transparency let the background through, so such rects must not count
    // as cover.
    if (cornerRadius <= 0 && topColor.a == 255 && bottomColor.a == 255)
        NoteOpaque(rect);
    Emit(RectQuad(rect, {}, topColor, bottomColor, cornerRadius, 0, ClipVec()), {}, {});
}

void Batch2D::AddImage(const Rect2D& rect, TextureId texture, UvRect uv, Rgba tint, float cornerRadius) {
    if (rect.Empty())
        return;
    Color8 c = Color8::From(tint);
    // Without a texture this is the same quad as a plain rect in the tint colour. Images are not
    // noted as opaque, because their texels may be transparent.
    Emit(RectQuad(rect, uv, c, c, cornerRadius, texture ? 1.0f : 0.0f, ClipVec()), texture, {});
}

void Batch2D::AddQuad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, Rgba color,
                      TextureId texture) {
    std::array<Vertex2D, 4> q;
    Color8 c = Color8::From(color);
    for (int i = 0; i < 4; ++i) {
        q[i].position = corners[i];
        q[i].uv = uvs[i];
        q[i].color = c;
        q[i].params = Vec4(0, texture ? 1.0f : 0.0f, 0, 0);
        q[i].clip = ClipVec();
    }
    Emit(q, texture, {});
}

void Batch2D::AddTriangle(Vec2 a, Vec2 b, Vec2 c, Rgba color) {
    std::array<Vertex2D, 4> q;
    Color8 c8 = Color8::From(color);
    // The last point is repeated to fill Emit's four vertices; it leaves the bounds unchanged.
    const Vec2 points[4] = {a, b, c, c};
    for (int i = 0; i < 4; ++i) {
        q[i].position = points[i];
        q[i].color = c8;
        q[i].clip = ClipVec();
    }
    Emit(q, {}, {}, true);
}

void Batch2D::AddTexturedTriangle(const Vec2 (&positions)[3], const Vec2 (&uvs)[3], Color8 color,
                                  TextureId texture) {
    std::array<Vertex2D, 4> q;
    for (int i = 0; i < 4; ++i) {
        q[i].position = positions[std::min(i, 2)];
        q[i].uv = uvs[std::min(i, 2)];
        q[i].color = color;
        q[i].params = Vec4(0, texture ? 1.0f : 0.0f, 0, 0);
        q[i].clip = ClipVec();
    }
    Emit(q, texture, {}, true);
}

void Batch2D::NoteOpaque(const Rect2D& rect) {
    const Rect2D seen = rect.Intersect(CurrentClip());
    // Keeps the single largest area and does not merge: two rects covering half the screen each
    // leave only one half noted. The clip is the one in force at this call.
    if (!seen.Empty() && seen.width * seen.height > _cover.width * _cover.height)
        _cover = seen;
}

// Checks geometry only; the caller must know that both triangles are opaque.
void Batch2D::NoteOpaqueTriangles(const Vec2 (&corners)[6]) {
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& p : corners) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Corners of the bounding rectangle in order around it; each triangle must use three of them
    // and leave out opposite ones, so the two share a diagonal and cover the whole.
    const Vec2 box[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    int missing[2] = {};
    for (int t = 0; t < 2; ++t) {
        unsigned used = 0;
        for (int v = 0; v < 3; ++v) {
            const Vec2 p = corners[t * 3 + v];
            int which = -1;
            for (int k = 0; k < 4; ++k)
                if (glm::all(glm::lessThanEqual(glm::abs(p - box[k]), Vec2(1e-3f))))
                    which = k;
            if (which < 0)
                return;
            used |= 1u << which;
        }
        if (std::popcount(used) != 3)
            return;
        // The one corner this triangle leaves out: corners 0, 1, 2 set bits 0111, so 3 is missing.
        missing[t] = std::countr_zero(~used & 0xFu);
    }
    // Triangles 0-1-2 and 0-2-3 miss 3 and 1, and (3 + 2) % 4 = 1, so they fill the box. Missing 3
    // and 0 would mean they overlap and leave a gap.
    if ((missing[0] + 2) % 4 == missing[1])
        NoteOpaque({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
}

bool HidesViewport(const Batch2D& batch, const Mat4& transform, Vec2 viewport) {
    const Rect2D& r = batch.OpaqueCover();
    if (r.Empty())
        return false;
    const auto pixel = [&](float x, float y) {
        const Vec4 clip = transform * Vec4(x, y, 0.0f, 1.0f);
        // From clip space to pixels: -1..1 becomes 0..viewport, so 0 on a 1920 wide viewport gives
        // 960.
        return (Vec2(clip) / clip.w + 1.0f) * 0.5f * viewport;
    };
    const Vec2 a = pixel(r.x, r.y), b = pixel(r.Right(), r.y), c = pixel(r.Right(), r.Bottom()),
               d = pixel(r.x, r.Bottom());
    // Half a pixel either way: a pixel is drawn when its centre is inside. Only a transform that
    // keeps the rectangle square to the screen counts (a screen canvas's scale and offset).
    constexpr float kSlack = 0.5f;
    const auto near = [](float p, float q) { return std::abs(p - q) <= kSlack; };
    if (!near(a.y, b.y) || !near(c.y, d.y) || !near(a.x, d.x) || !near(b.x, c.x))
        return false;
    // The transform may flip an axis, as ScreenTransform does with y, so the corners are sorted
    // again.
    const Vec2 lo = glm::min(a, c), hi = glm::max(a, c);
    return lo.x <= kSlack && lo.y <= kSlack && hi.x >= viewport.x - kSlack && hi.y >= viewport.y - kSlack;
}

void Batch2D::AddGlyphRun(const Font& font, std::string_view utf8, Vec2 topLeft, float size, Rgba color,
                          Rgba outline, float outlineWidth, TextAlign align) {
    // Scale from baked glyph units to the requested size; dividing by it takes the outline width
    // back to baked units.
    const float s = size / Font::kBakeSize;
    const float widest = align == TextAlign::Start ? 0.0f : font.Measure(utf8, size).x;
    // Outlines live inside the distance field's reach; wider ones would be cut square.
    const float outlineAtlas = std::clamp(outlineWidth / s, 0.0f, Font::kSdfPadding - 1.0f);
    const Color8 fill = Color8::From(color), edge = Color8::From(outline);
    const Vec4 clip = ClipVec();
    float baseline = topLeft.y + font.Ascent(size);
    size_t start = 0;
    // Runs one step past the end so that the end of the text closes the last line like a newline
    // does.
    for (size_t i = 0; i <= utf8.size(); ++i) {
        if (i < utf8.size() && utf8[i] != '\n')
            continue;
        std::string_view line = utf8.substr(start, i - start);
        float pen = topLeft.x;
        if (align != TextAlign::Start) {
            // With a widest line of 100 and this one 60, slack is 40: centred lines shift by 20,
            // end-aligned ones by 40.
            float slack = widest - font.MeasureLine(line, size);
            pen += align == TextAlign::Center ? slack * 0.5f : slack;
        }
        // Reset per line, so the first glyph is not kerned against the previous line.
        uint32_t previous = 0;
        ForEachCodepoint(line, [&](uint32_t cp) {
            if (previous)
                pen += font.Kerning(previous, cp, size);
            previous = cp;
            const Glyph& g = font.Find(cp);
            // A glyph without area, such as a space, draws nothing but still advances the pen
            // below.
            if (g.size.x > 0 && g.size.y > 0) {
                Vec2 p0(pen + g.offset.x * s, baseline + g.offset.y * s);
                Vec2 p1 = p0 + g.size * s;
                std::array<Vertex2D, 4> q;
                const Vec2 corners[4] = {p0, {p1.x, p0.y}, p1, {p0.x, p1.y}};
                const Vec2 uvs[4] = {g.uv0, {g.uv1.x, g.uv0.y}, g.uv1, {g.uv0.x, g.uv1.y}};
                for (int k = 0; k < 4; ++k) {
                    q[k].position = corners[k];
                    q[k].uv = uvs[k];
                    q[k].color = fill;
                    q[k].outline = edge;
                    q[k].params = Vec4(0, 2.0f, outlineAtlas, 0);
                    q[k].clip = clip;
                }
                Emit(q, {}, font.Atlas());
            }
            pen += g.advance * s;
        });
        baseline += font.LineHeight(size);
        start = i + 1;
    }
}

Vec2 Batch2D::AddText(const Font& font, std::string_view utf8, Vec2 topLeft, float size,
                      const TextStyle& style) {
    // Drawn first so the text lies on top of it. It has the same outline width, so its silhouette
    // matches; a zero offset means no shadow.
    if (style.shadowOffset != Vec2(0))
        AddGlyphRun(font, utf8, topLeft + style.shadowOffset, size, style.shadowColor, style.shadowColor,
                    style.outlineWidth, style.align);
    AddGlyphRun(font, utf8, topLeft, size, style.color, style.outlineColor, style.outlineWidth, style.align);
    return font.Measure(utf8, size);
}

Vec2 Batch2D::AddTextInRect(const Font& font, std::string_view utf8, const Rect2D& rect, float size,
                            const TextStyle& style, TextAlign horizontal, TextAlign vertical) {
    Vec2 measured = font.Measure(utf8, size);
    auto place = [](TextAlign a, float start, float room, float used) {
        // Start 10, room 200 and used 80 give 10, 70 or 130. Text larger than the room is not
        // clipped: centred, it spills over both sides.
        return a == TextAlign::Start    ? start
               : a == TextAlign::Center ? start + (room - used) * 0.5f
                                        : start + room - used;
    };
    TextStyle lines = style;
    // The block is placed by its widest line; this aligns the shorter lines within it.
    lines.align = horizontal;
    Vec2 topLeft(place(horizontal, rect.x, rect.width, measured.x),
                 place(vertical, rect.y, rect.height, measured.y));
    return AddText(font, utf8, topLeft, size, lines);
}

} // namespace engine
