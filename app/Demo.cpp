/*
 * Runs the engine's demo scene and the interface showcase in one application loop, in a window or
 * headless. Before each frame's update the input callback passes on the screen size and feeds the
 * showcase; the render callback then gathers the world, adds the interface layers on top and
 * draws. Both callbacks hold references to locals of the function, so those objects have to stay
 * alive until the loop returns.
 */
#include "app/Demo.h"
#include "app/Graphics.h"
#include "app/UiShowcase.h"

#include "engine/audio/Audio.h"
#include "engine/core/SceneManager.h"
#include "engine/demo/DemoScene.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderWorld.h"

#include <cstdio>
#include <memory>

namespace furrow::app {

int RunDemo(const Options& options) {
    std::unique_ptr<engine::Application> app =
        options.headless ? engine::CreateHeadlessApplication() : engine::CreateWindowedApplication();
    engine::AppConfig config;
    config.width = options.width;
    config.height = options.height;
    std::string error;
    if (!app->Open(config, error)) {
        std::fprintf(stderr, "furrow: %s\n", error.c_str());
        return 2;
    }

    engine::FrameLoop loop;
    // An explicit --fixed-dt wins; a headless run otherwise steps 1/60 s a frame, and a windowed
    // one keeps the loop's own timing.
    if (options.fixedDt)
        loop.SetFixedFrameDelta(*options.fixedDt);
    else if (options.headless)
        loop.SetFixedFrameDelta(1.0f / 60.0f);
    engine::SceneManager scenes(loop);
    engine::RenderResources resources;
    engine::RenderWorld world(resources, &scenes);
    engine::AudioDevice audio;
    if (!options.headless)
        audio.Open();

    std::unique_ptr<Graphics> graphics;
    if (!app->IsHeadless()) {
        graphics = StartGraphics(resources);
        if (!graphics)
            return 2;
    }
    // Null when headless and also when the font failed to load, which StartGraphics does not treat
    // as an error.
    engine::Font* font = graphics ? graphics->font.get() : nullptr;

    engine::demo::DemoScene demo(scenes, world, app->GetInput(), audio.Available() ? &audio : nullptr, font);
    demo.Build();
    UiShowcase showcase(scenes, font);
    showcase.Build();

    engine::RunOptions run;
    run.maxFrames = options.frames;
    run.afterEvents = [&](engine::Input& input) {
        if (input.GetKeyDown(engine::Key::Escape))
            input.RequestQuit();
        // Set again each frame because a window's drawable size can change; a headless run uses
        // the size from the options.
        world.SetViewportSize(app->IsHeadless() ? engine::Vec2(options.width, options.height)
                                                : app->DrawableSize());
        showcase.Feed(input,
                      app->IsHeadless() ? engine::Vec2(options.width, options.height) : app->DrawableSize());
    };
    engine::Batch2D ui;
    engine::RenderFrame frame;
    // Starts true when no screenshot was asked for, so exit code 1 is left for one that was
    // requested and not written.
    bool wrote = options.screenshot.empty();
    run.render = [&](const engine::FrameInfo& info) {
        audio.Update();
        world.Collect(frame);
        ui.Clear();
        demo.DrawUi(ui, info.drawableSize);
        // The assignment replaces the previous frame's layers, so the showcase has to append after
        // it.
        frame.screen = {{&ui, engine::ScreenTransform(info.drawableSize.x, info.drawableSize.y)}};
        showcase.AppendLayers(frame.screen, info.drawableSize);
        // Needs `graphics`, which exists only for a windowed application.
        graphics->renderer->Render(frame, static_cast<int>(info.drawableSize.x),
                                   static_cast<int>(info.drawableSize.y));
        if (info.last && !options.screenshot.empty()) {
            wrote = engine::WritePng(options.screenshot,
                                     graphics->renderer->ReadPixels(static_cast<int>(info.drawableSize.x),
                                                                    static_cast<int>(info.drawableSize.y)));
        }
    };
    app->Run(loop, run);
    if (!wrote) {
        std::fprintf(stderr, "furrow: the screenshot %s was not written\n", options.screenshot.c_str());
        return 1;
    }
    return 0;
}

} // namespace furrow::app
