/*
 * Lays out the root canvases and turns their graphics into 2-D batches. Build runs LayOut, which
 * collects and sorts the roots, gives each the screen size and font metrics and updates its
 * layout; DrawCanvas then fills one batch per root, and a layer records how to place it. The
 * sorted root list is shared state between the two steps, so batches and layers follow its order.
 * The pass also owns the metrics object it lends to canvases, and must take it back before freeing
 * it.
 */
#include "engine/ui/UiDraw.h"

#include "engine/base/StableSort.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/UiRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Glyph advances are stored for the bake size and scale linearly: an advance of 20 drawn at half
// of kBakeSize gives 10. The bold flag does not change the width.
float RenderFontMetrics::Advance(char32_t codepoint, float size, bool) const {
    return _font->Find(static_cast<uint32_t>(codepoint)).advance * size / Font::kBakeSize;
}

float RenderFontMetrics::Measure(std::string_view text, float size, bool) const {
    return _font->MeasureLine(text, size);
}

namespace {

// Tints per channel, with one more factor on opacity only: alphas 0.8 and 0.5 with a group alpha
// of 0.5 give 0.2.
Rgba Multiply(Rgba a, Rgba b, float alpha) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

Rect2D ToRect2D(const UiRect& r) {
    return {r.min.x, r.min.y, r.Width(), r.Height()};
}

} // namespace

void DrawCanvas(const Canvas& canvas, Batch2D& batch, const Font* font) {
    // Kept between draws, so a redrawn HUD allocates nothing once they have grown.
    static thread_local UiTriangles triangles;
    // Both buffers are shared by every call on the thread, so nothing reached from the loop below
    // may call DrawCanvas again.
    static thread_local std::vector<Canvas::GraphicEntry> entries;
    // The offset is added before the matrix, in the graphic's own units, so a shadow scales and
    // turns with its graphic.
    const auto transformed = [&](const Mat4& m, Vec2 offset) {
        for (auto& v : triangles)
            v.position = Vec2(m * Vec4(v.position + offset, 0.0f, 1.0f));
    };
    canvas.CollectGraphics(entries);
    for (const auto& entry : entries) {
        const Graphic& g = *entry.graphic;
        const RectTransform* rect = g.Rect();
        if (!rect)
            continue;
        // Outline and shadow opacity contain the same factors as this alpha, so skipping here
        // loses neither. A text whose own colour is fully transparent is skipped whole, whatever
        // colours its runs carry.
        Rgba color = Multiply(g.Color(), g.Tint(), entry.alpha);
        if (color.a <= 0)
            continue;
        // Edges and shadows fade with the graphic they belong to.
        const float effectAlpha = g.Color().a * entry.alpha;
        const Rgba outline = Multiply(g.OutlineColor(), g.Tint(), effectAlpha);
        const Rgba shadow = Multiply(g.ShadowColor(), g.Tint(), effectAlpha);
        const bool hasOutline = g.OutlineWidth() > 0 && outline.a > 0;
        const bool hasShadow = g.ShadowOffset() != Vec2(0.0f) && shadow.a > 0;
        // Pushed only after the last early continue, so each push meets its pop at the end of the
        // loop body.
        if (entry.clip)
            batch.PushClip(ToRect2D(*entry.clip));
        Mat4 m = rect->LocalToCanvasMatrix();
        UiRect local = rect->Rect();
        if (const auto* text = dynamic_cast<const Text*>(&g)) {
            if (font) {
                // Text keeps upright: only the position and the scale of the matrix apply to it.
                float scale = glm::length(Vec3(m[0]));
                for (const auto& run : text->Layout(local).runs) {
                    Vec2 origin = Vec2(m * Vec4(run.origin, 0.0f, 1.0f));
                    TextStyle style;
                    // The run's colour stands in for the graphic's, which lets rich text colour
                    // parts of a line; tint and group opacity still apply.
                    style.color = Multiply(run.style.color, g.Tint(), entry.alpha);
                    if (hasOutline) {
                        style.outlineWidth = g.OutlineWidth() * scale;
                        style.outlineColor = outline;
                    }
                    // Only the length of the offset is scaled here; unlike an image's shadow, it
                    // does not turn with the matrix.
                    if (hasShadow) {
                        style.shadowOffset = g.ShadowOffset() * scale;
                        style.shadowColor = shadow;
                    }
                    batch.AddTextAtBaseline(*font, run.text, origin, run.style.size * scale, style);
                }
            }
        } else {
            // Shadow, outline and fill are added in that order, so each covers the one before. The
            // triangles are moved in place, so every step clears and populates them afresh.
            const TextureId texture{g.Texture()};
            if (hasShadow) {
                // The shadow is the whole silhouette, edge included.
                triangles.clear();
                if (hasOutline)
                    g.PopulateOutline(local, g.OutlineWidth(), triangles);
                else
                    g.Populate(local, triangles);
                transformed(m, g.ShadowOffset());
                batch.AddTriangles(triangles, shadow, texture);
            }
            if (hasOutline) {
                triangles.clear();
                g.PopulateOutline(local, g.OutlineWidth(), triangles);
                transformed(m, Vec2(0.0f));
                batch.AddTriangles(triangles, outline, texture);
            }
            triangles.clear();
            g.Populate(local, triangles);
            transformed(m, Vec2(0.0f));
            batch.AddTriangles(triangles, color, texture);
        }
        if (entry.clip)
            batch.PopClip();
    }
}

// Runs before _metrics is freed, so no living canvas keeps a pointer to it. Canvases given other
// metrics since then are left alone.
UiDrawPass::~UiDrawPass() {
    for (const Handle<Canvas>& handle : _measured)
        if (Canvas* canvas = handle.Get(); canvas && &canvas->FontMetrics() == _metrics.get())
            canvas->SetFontMetrics(nullptr);
}

void UiDrawPass::ShareFont(Canvas& canvas, const Font* font) {
    if (!font)
        return;
    // The old metrics must outlive this loop: their address identifies the canvases to move, and
    // those still point at them until switched.
    if (font != _metricsFont) {
        // A new font: canvases measuring with the old one move over to it.
        auto metrics = std::make_unique<RenderFontMetrics>(*font);
        for (const Handle<Canvas>& handle : _measured)
            if (Canvas* c = handle.Get(); c && &c->FontMetrics() == _metrics.get())
                c->SetFontMetrics(metrics.get());
        _metrics = std::move(metrics);
        _metricsFont = font;
    }
    if (&canvas.FontMetrics() != &DefaultFontMetrics())
        return; // its own font, or ours already
    canvas.SetFontMetrics(_metrics.get());
    // Drops handles of destroyed canvases on each addition, so the list does not grow as scenes
    // come and go.
    std::erase_if(_measured, [](const Handle<Canvas>& h) { return !h.Get(); });
    _measured.push_back(WeakRef(&canvas));
}

void UiDrawPass::LayOut(SceneManager& scenes, Vec2 screenSize, const Font* font) {
    std::vector<Canvas*>& roots = _roots;
    detail::RunningCanvases().Collect(scenes, roots, [](const Canvas& c) { return c.IsRootCanvas(); });
    // Two world panels compare equal, so the stable sort keeps their collected order. Screen 5,
    // world A, screen 1, world B becomes A, B, 1, 5.
    StableSort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->IsScreenSpace() != b->IsScreenSpace())
            return !a->IsScreenSpace();
        return a->IsScreenSpace() && a->SortingOrder() < b->SortingOrder();
    });
    // Size and font come before UpdateLayout, which needs both to scale the canvas and measure its
    // text.
    for (Canvas* canvas : roots) {
        canvas->SetScreenSize(screenSize);
        ShareFont(*canvas, font);
        canvas->UpdateLayout();
    }
}

void UiDrawPass::Build(SceneManager& scenes, Vec2 screenSize, const Font* font) {
    LayOut(scenes, screenSize, font);
    const std::vector<Canvas*>& roots = _roots;
    // Batches are only added, and are reused by index. Surplus ones stay allocated when there are
    // fewer roots, but no layer refers to them.
    while (_batches.size() < roots.size())
        _batches.push_back(std::make_unique<Batch2D>());
    _layers.clear();
    for (size_t i = 0; i < roots.size(); ++i) {
        Canvas& canvas = *roots[i];
        Batch2D& batch = *_batches[i];
        batch.Clear();
        DrawCanvas(canvas, batch, font);
        _layers.push_back(
            {&canvas, &batch, canvas.IsScreenSpace(), canvas.CanvasToWorld(), canvas.SortingOrder()});
    }
}

} // namespace engine
