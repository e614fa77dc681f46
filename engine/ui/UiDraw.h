// engine/ui/UiDraw: the drawing pass of the UI — turns every root canvas of the loaded scenes into a
// 2-D batch (images as triangles, texts as runs of the renderer's font, masks as clip rectangles,
// group opacity multiplied in) and says in which order and space each batch is drawn.
// Owns the batches between frames; does not own the GPU side (engine/render's Renderer draws them).
// Main thread; build after the frame's late update, before rendering.
#pragma once

#include "engine/core/Handle.h"
#include "engine/render/Batch2D.h"
#include "engine/render/Font.h"
#include "engine/ui/RichText.h"

#include <memory>
#include <vector>

namespace engine {

class Canvas;
class SceneManager;

// Measures with a renderer font, so text lays out exactly as it is drawn. The font must outlive it.
class RenderFontMetrics final : public IFontMetrics {
public:
    explicit RenderFontMetrics(const Font& font) : _font(&font) {}
    float Advance(char32_t codepoint, float size, bool bold) const override;
    float Ascent(float size) const override { return _font->Ascent(size); }
    float Descent(float size) const override { return -_font->Descent(size); }
    float Measure(std::string_view text, float size, bool bold) const override;

private:
    const Font* _font;
};

// Appends a root canvas's graphics to `batch` in drawing order, in canvas space (pixels for screen
// canvases). Texts are skipped when there is no font (headless runs).
void DrawCanvas(const Canvas& canvas, Batch2D& batch, const Font* font);

class UiDrawPass {
public:
    struct Layer {
        const Canvas* canvas;
        const Batch2D* batch;
        bool screenSpace;
        Mat4 canvasToWorld; // world panels: canvas space → world; identity for screen canvases
        int sortingOrder;
    };

    UiDrawPass() = default;
    UiDrawPass(const UiDrawPass&) = delete;
    UiDrawPass& operator=(const UiDrawPass&) = delete;
    // Canvases it gave its font to go back to the fixed metrics.
    ~UiDrawPass();

    // Rebuilds every batch. `font` may be null. Root canvases that measure with no font of their own
    // measure with `font` from then on, so text is laid out with the glyphs it is drawn with.
    void Build(SceneManager& scenes, Vec2 screenSize, const Font* font);
    // Build's layout without its drawing, for a frame that is not drawn: every canvas is sized, measured
    // and laid out as a drawn frame's would be. The layers are left as the last Build made them.
    void LayOut(SceneManager& scenes, Vec2 screenSize, const Font* font);
    // World panels first (drawn with the game camera, in scene order), then screen canvases from the
    // lowest sorting order to the highest (drawn over everything).
    const std::vector<Layer>& Layers() const { return _layers; }

private:
    void ShareFont(Canvas& canvas, const Font* font);

    std::vector<std::unique_ptr<Batch2D>> _batches;
    std::vector<Layer> _layers;
    std::vector<Canvas*> _roots; // refilled each layout, in drawing order
    const Font* _metricsFont = nullptr;
    std::unique_ptr<RenderFontMetrics> _metrics;
    std::vector<Handle<Canvas>> _measured; // canvases measuring with _metrics
};

} // namespace engine
