#include "engine/ui/UiDraw.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RenderFontMetrics::Advance(char32_t codepoint, float size, bool) const {
    return _font->Find(static_cast<uint32_t>(codepoint)).advance * size / Font::kBakeSize;
}

float RenderFontMetrics::Measure(std::string_view text, float size, bool) const {
    return _font->MeasureLine(text, size);
}

namespace {

Rgba Multiply(Rgba a, Rgba b, float alpha) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

Rect2D ToRect2D(const UiRect& r) {
    return {r.min.x, r.min.y, r.Width(), r.Height()};
}

} // namespace

void DrawCanvas(const Canvas& canvas, Batch2D& batch, const Font* font) {
    UiTriangles triangles;
    for (const auto& entry : canvas.CollectGraphics()) {
        const Graphic& g = *entry.graphic;
        const RectTransform* rect = g.Rect();
        if (!rect)
            continue;
        Rgba color = Multiply(g.Color(), g.Tint(), entry.alpha);
        if (color.a <= 0)
            continue;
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
                    style.color = Multiply(run.style.color, g.Tint(), entry.alpha);
                    batch.AddTextAtBaseline(*font, run.text, origin, run.style.size * scale, style);
                }
            }
        } else {
            triangles.clear();
            g.Populate(local, triangles);
            for (auto& v : triangles)
                v.position = Vec2(m * Vec4(v.position, 0.0f, 1.0f));
            batch.AddTriangles(triangles, color, TextureId{g.Texture()});
        }
        if (entry.clip)
            batch.PopClip();
    }
}

void UiDrawPass::Build(SceneManager& scenes, Vec2 screenSize, const Font* font) {
    std::vector<Canvas*> roots;
    for (size_t s = 0; s < scenes.SceneCount(); ++s)
        for (Canvas* canvas : scenes.SceneAt(s).FindComponents<Canvas>())
            if (canvas->IsRootCanvas() && canvas->Enabled())
                roots.push_back(canvas);
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->IsScreenSpace() != b->IsScreenSpace())
            return !a->IsScreenSpace();
        return a->IsScreenSpace() && a->SortingOrder() < b->SortingOrder();
    });
    while (_batches.size() < roots.size())
        _batches.push_back(std::make_unique<Batch2D>());
    _layers.clear();
    for (size_t i = 0; i < roots.size(); ++i) {
        Canvas& canvas = *roots[i];
        canvas.SetScreenSize(screenSize);
        canvas.UpdateLayout();
        Batch2D& batch = *_batches[i];
        batch.Clear();
        DrawCanvas(canvas, batch, font);
        _layers.push_back(
            {&canvas, &batch, canvas.IsScreenSpace(), canvas.CanvasToWorld(), canvas.SortingOrder()});
    }
}

} // namespace engine
