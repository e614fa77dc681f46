/*
 * Builds a small interface tree in code, a canvas with a dark shade and three bands of text, and
 * runs the application's loop a second time to show it. Each frame sizes the canvas, turns the
 * tree into draw batches and renders them with the graphics the caller already started. Nothing is
 * loaded from content, so the screen works when content is what failed.
 */
#include "app/ErrorScreen.h"

#include "engine/core/SceneManager.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Image.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDraw.h"

namespace furrow::app {

using namespace engine;

namespace {

// Anchors are fractions of the parent, and the zero size delta adds nothing to them. On the
// 540x960 reference, Band(0.08, 0.16) is 453.6 units wide with margins of 43.2, and spans 76.8 to
// 153.6 vertically.
RectLayout Band(float top, float bottom) {
    RectLayout layout;
    layout.anchorMin = Vec2(0.08f, top);
    layout.anchorMax = Vec2(0.92f, bottom);
    layout.sizeDelta = Vec2(0);
    return layout;
}

// Wrapping keeps a long message inside the band's width. The returned label belongs to its scene
// object, so the reference is good only as long as the scene is.
Text& AddText(SceneObject& parent, const char* name, const RectLayout& layout, std::string text, float size,
              Rgba color) {
    SceneObject& object = parent.CreateChild(name);
    object.AddComponent<RectTransform>().SetLayout(layout);
    Text& label = object.AddComponent<Text>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetWrap(true);
    label.SetAlignment(HorizontalAlignment::Left, VerticalAlignment::Top);
    return label;
}

} // namespace

bool ShowErrorScreen(Application& app, Graphics& graphics, const std::string& error, const Options& options) {
    // A world of its own: the game's may be half built.
    FrameLoop loop;
    SceneManager scenes(loop);
    Scene& scene = scenes.CreateScene("Error");
    SceneObject& root = scene.CreateObject("ErrorScreen");
    root.AddComponent<RectTransform>();
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetReferenceResolution(Vec2(540, 960));
    RectLayout full;
    full.anchorMin = Vec2(0);
    full.anchorMax = Vec2(1);
    full.sizeDelta = Vec2(0);
    // Created before the texts so that they are drawn over it.
    SceneObject& shade = root.CreateChild("Shade");
    shade.AddComponent<RectTransform>().SetLayout(full);
    shade.AddComponent<UiImage>().SetColor(Rgba{0.12f, 0.12f, 0.14f, 1});
    AddText(root, "Title", Band(0.08f, 0.16f), "Furrow cannot go on", 34, Rgba{1, 0.78f, 0.35f, 1});
    // The widest range goes to the message, whose length is not known: 0.67 of the height, or
    // 643.2 of 960 units.
    AddText(root, "Error", Band(0.18f, 0.85f), error, 20, Rgba{0.95f, 0.95f, 0.95f, 1});
    AddText(root, "Hint", Band(0.88f, 0.95f), "Close the window to quit.", 18, Rgba{0.7f, 0.7f, 0.7f, 1});

    UiDrawPass pass;
    RenderFrame frame;
    RunOptions run;
    run.maxFrames = options.frames;
    // True from the start when no screenshot was requested, so the function reports failure only
    // for one that was.
    bool wrote = options.screenshot.empty();
    run.render = [&](const FrameInfo& info) {
        // Has to precede the pass's Build, which lays the canvas out for this size.
        canvas.SetScreenSize(info.drawableSize);
        // The frame is reused, so without this the layers would pile up from one frame to the
        // next.
        frame.screen.clear();
        pass.Build(scenes, info.drawableSize, graphics.font.get());
        for (const UiDrawPass::Layer& layer : pass.Layers())
            if (layer.screenSpace)
                frame.screen.push_back(
                    {layer.batch, ScreenTransform(info.drawableSize.x, info.drawableSize.y)});
        const int width = static_cast<int>(info.drawableSize.x);
        const int height = static_cast<int>(info.drawableSize.y);
        graphics.renderer->Render(frame, width, height);
        if (info.last && !options.screenshot.empty())
            wrote = WritePng(options.screenshot, graphics.renderer->ReadPixels(width, height));
    };
    app.GetInput().CancelQuit(); // the game asked to stop; this screen stays until the player closes it
    app.Run(loop, run);
    return wrote;
}

} // namespace furrow::app
