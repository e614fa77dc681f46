#include "app/GameRun.h"

#include "app/Autoplay.h"
#include "app/ContentLocation.h"
#include "app/ErrorScreen.h"
#include "app/Graphics.h"
#include "app/RenderQualitySettings.h"
#include "app/WebProbe.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/platform/Application.h"
#include "engine/render/Image.h"
#include "engine/render/RenderWorld.h"
#include "engine/store/DataDirLock.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDraw.h"
#include "game/frame/startup/Game.h"
#include "game/services/GraphicsQualitySettings.h"
#include "game/ui/Window.h"
#include "game/ui/hud/MainWindow.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>

namespace furrow::app {
namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

extern "C" void RequestStop(int) {
    g_stopRequested = 1;
}

} // namespace

int RunGame(const Options& options) {
    // The start's figures (tools/startup-figures reads them at --log-level info).
    const auto started = std::chrono::steady_clock::now();
    const auto sinceStart = [started] {
        return std::to_string(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                .count());
    };
    std::string error;
    const auto content = FindContent(options.contentDir, error);
    if (content.empty()) {
        std::fprintf(stderr, "furrow: %s\n", error.c_str());
        return 1;
    }
    GameOptions gameOptions;
    gameOptions.contentDir = content;
    if (options.seed)
        gameOptions.seed = *options.seed;
    try {
        gameOptions.dataDir = engine::PrepareDataDir(options.dataDir);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "furrow: %s\n", failure.what());
        return 1;
    }
    // Held until the process ends: a second game on the same folder would overwrite this one's saves.
    engine::DataDirLock lock(gameOptions.dataDir);
    if (!lock.Held()) {
        std::fprintf(stderr, "furrow: %s\n", lock.Error().c_str());
        return 2;
    }
    // Read before the window opens: its samples are fixed for its lifetime.
    std::unique_ptr<GraphicsQualitySettings> graphicsQuality;
    try {
        engine::ComponentRegistry registry;
        registry.RegisterSettings<GraphicsQualitySettings>();
        graphicsQuality = engine::ContentLibrary(content, registry).LoadSettings<GraphicsQualitySettings>();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    RenderQualitySettings quality;
    quality.SetShadowResolution(graphicsQuality->ShadowMapSize);
    gameOptions.services.qualitySettings = &quality;
    // The content check and the font's bake run beside the window's opening: the content library is
    // left alone until Boot, which waits for the check.
    Game game(gameOptions);
    game.ValidateAside();
    std::optional<FontBake> fontBake;
    if (!options.headless) {
        const std::filesystem::path beside = ExecutableFolder();
        fontBake.emplace((gameOptions.dataDir / "font-atlas.cache").string(),
                         beside.empty() ? std::string() : (beside / "font-atlas.cache").string());
    }
    std::unique_ptr<engine::Application> app =
        options.headless ? engine::CreateHeadlessApplication() : engine::CreateWindowedApplication();
    engine::AppConfig config;
    config.width = options.width;
    config.height = options.height;
    config.multisample = graphicsQuality->MsaaSamples;
    if (!app->Open(config, error)) {
        std::fprintf(stderr, "furrow: %s\n", error.c_str());
        return 2;
    }
    engine::LogInfo("startup: window open after " + sinceStart() + " ms");

    if (options.fixedDt || app->IsHeadless())
        game.Loop().SetFixedFrameDelta(options.fixedDt.value_or(1.0f / 60.0f));
    // Before the first scene: render components find the world through the scene manager.
    engine::RenderResources resources;
    engine::RenderWorld world(resources, &game.Scenes());
    quality.Attach(world);
    engine::EventSystem events(game.Scenes());
    // Buttons sound when the audio manager hears their clicks here.
    game.Container().BindInstance(events);
    engine::UiDrawPass uiPass;
    std::unique_ptr<Graphics> graphics;
    if (!app->IsHeadless()) {
        graphics = StartGraphics(resources, fontBake ? &*fontBake : nullptr);
        if (!graphics)
            return 2;
        game.DebugPanel().InitializeRenderer(graphics->renderer->IsGles());
    }
    // The joystick steers from the keyboard too on a desktop, and the debug menu's keys read it (a bot
    // presses them headless).
    game.Container().BindInstance(app->GetInput());
    try {
        game.Boot();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        // The player sees why in the window, not only a terminal they may not have.
        if (graphics)
            ShowErrorScreen(*app, *graphics, failure.what(), options);
        return 1;
    }
    // The start's figure: the first frame on screen with the main window shown (under the loading
    // screen until its authored hold ends).
    bool mainWindowShown = false;
    auto watchMainWindow = Window::Shown().Subscribe([&](Window& window) {
        mainWindowShown = mainWindowShown || dynamic_cast<MainWindow*>(&window) != nullptr;
    });
    AutoplayHook autoplay;
    if (!autoplay.Start(options, game, error)) {
        std::fprintf(stderr, "furrow: %s\n", error.c_str());
        return 2;
    }

    // Stopping by signal is a normal end: the profile is saved on the way out.
    g_stopRequested = 0;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    int status = 0;
    auto fatal = [&] {
        if (game.FatalError().empty() || status != 0)
            return false;
        std::fprintf(stderr, "%s\n", game.FatalError().c_str());
        status = 1;
        return true;
    };
    engine::RunOptions run;
    run.maxFrames = options.frames;
    const auto screenSize = [&] {
        return app->IsHeadless() ? engine::Vec2(options.width, options.height) : app->DrawableSize();
    };
    run.afterEvents = [&](engine::Input& input) {
        autoplay.BeforeInput(input);
        if (g_stopRequested || fatal())
            input.RequestQuit();
        world.SetViewportSize(screenSize());
        events.SetScreenSize(screenSize());
        // The open debug panel takes the touches that land on it; the game hears the rest.
        game.DebugPanel().Frame(input, screenSize(), game.Loop().GetTime().unscaledDeltaTime);
        if (!game.DebugPanel().WantsPointer())
            events.Process(input);
    };
    run.presented = [&, announced = 0](const engine::FrameInfo& info) mutable {
        if (info.index == 0)
            engine::LogInfo("startup: the first frame after " + sinceStart() + " ms");
        if (mainWindowShown && !announced++)
            engine::LogInfo("startup: the main window after " + sinceStart() + " ms");
    };
    engine::RenderFrame frame;
    AttachWebProbe(game, frame); // the browser build's test reads the game through it; elsewhere nothing
    bool wrote = options.screenshot.empty() || app->IsHeadless();
    // The frame the run ends in is known before it is drawn: the frame limit, or the bot's last frame.
    run.draws = [&](const engine::FrameInfo& info) {
        return !options.drawLastOnly || info.last || autoplay.EndsAfterThisFrame();
    };
    run.render = [&](const engine::FrameInfo& info) {
        if (!info.draw) {
            // Unseen, but laid out as if drawn: text measures with the drawn font, taps land alike.
            uiPass.LayOut(game.Scenes(), info.drawableSize, graphics->font.get());
            return;
        }
        world.Collect(frame);
        frame.screen.clear();
        uiPass.Build(game.Scenes(), info.drawableSize, graphics->font.get());
        // World panels (bubbles, bars over the farm) are seen through the game camera, behind what is
        // nearer; screen canvases go over everything.
        const engine::Mat4 viewProjection = frame.camera.ViewProjection();
        for (const engine::UiDrawPass::Layer& layer : uiPass.Layers())
            if (layer.screenSpace)
                frame.screen.push_back(
                    {layer.batch, engine::ScreenTransform(info.drawableSize.x, info.drawableSize.y)});
            else
                frame.world.push_back({layer.batch, viewProjection * layer.canvasToWorld});
        const int width = static_cast<int>(info.drawableSize.x);
        const int height = static_cast<int>(info.drawableSize.y);
        graphics->renderer->Render(frame, width, height);
        game.DebugPanel().Render();
        if ((info.last || autoplay.EndsAfterThisFrame()) && !options.screenshot.empty())
            wrote = engine::WritePng(options.screenshot, graphics->renderer->ReadPixels(width, height));
    };
    app->Run(game.Loop(), run);
    fatal();
    game.Shutdown();
    if (status != 0 && graphics)
        wrote = ShowErrorScreen(*app, *graphics, game.FatalError(), options) || options.screenshot.empty();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (!wrote && status == 0) {
        std::fprintf(stderr, "furrow: the screenshot %s was not written\n", options.screenshot.c_str());
        return 1;
    }
    return autoplay.Status(status);
}

} // namespace furrow::app
