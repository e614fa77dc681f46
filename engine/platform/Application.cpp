#include "engine/platform/Application.h"

#include <chrono>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <thread>

namespace engine {

// One turn of the loop: events, tick, render, present. False once the run is over.
struct Application::Frame {
    using Clock = std::chrono::steady_clock;
    Application& app;
    FrameLoop& loop;
    const RunOptions& options;
    Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    long frames = 0;
    bool drawn = false; // the last frame was shown

    bool Step() {
        if (options.maxFrames >= 0 && frames >= options.maxFrames)
            return false;
        const auto now = Clock::now();
        const float realDelta = std::chrono::duration<float>(now - last).count();
        last = now;

        Input& input = app._input;
        input.BeginFrame(std::chrono::duration<double>(now - start).count());
        app.PumpEvents(input);
        if (options.afterEvents)
            options.afterEvents(input);
        if (input.QuitRequested())
            return false;

        loop.Tick(realDelta);

        FrameInfo info{frames, options.maxFrames >= 0 && frames + 1 >= options.maxFrames, app.DrawableSize()};
        info.draw = !options.draws || options.draws(info);
        if (!app.IsHeadless() && options.render)
            options.render(info);
        if (info.draw)
            app.Present();
        if (options.presented)
            options.presented(info);
        ++frames;
        drawn = info.draw;
        return true;
    }
};

long Application::Run(FrameLoop& loop, const RunOptions& options) {
#ifdef __EMSCRIPTEN__
    // A page must not block: the browser calls each frame at its display's rate and the run never
    // returns. The caller's frame stays alive; the frames above it must have nothing to destroy, or
    // emscripten's unwinding frees the stack under it (see app/main.cpp).
    if (!IsHeadless()) {
        static Frame* running = nullptr;
        running = new Frame{*this, loop, options};
        emscripten_set_main_loop(
            [] {
                if (!running->Step())
                    emscripten_cancel_main_loop();
            },
            0, true);
    }
#endif
    using Clock = Frame::Clock;
    const bool pace = options.pace.value_or(!IsHeadless()) && _config.targetFps > 0;
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(pace ? 1.0 / _config.targetFps : 0.0));
    Frame frame{*this, loop, options};
    auto deadline = frame.start;
    while (frame.Step()) {
        if (pace && frame.drawn) {
            deadline += period;
            auto after = Clock::now();
            if (deadline < after - period)
                deadline = after; // far behind (a hitch): start counting again instead of racing
            else
                std::this_thread::sleep_until(deadline);
        }
    }
    return frame.frames;
}

namespace {

class HeadlessApplication final : public Application {
public:
    bool Open(const AppConfig& config, std::string&) override {
        _config = config;
        return true;
    }
    bool IsHeadless() const override { return true; }
    void PumpEvents(Input&) override {}
    void Present() override {}
    Vec2 DrawableSize() const override { return Vec2(0); }
    float PixelRatio() const override { return 1.0f; }
};

} // namespace

std::unique_ptr<Application> CreateHeadlessApplication() {
    return std::make_unique<HeadlessApplication>();
}

} // namespace engine
