#include "engine/platform/Application.h"

#include <chrono>
#include <thread>

namespace engine {

long Application::Run(FrameLoop& loop, const RunOptions& options) {
    using Clock = std::chrono::steady_clock;
    const bool pace = options.pace.value_or(!IsHeadless()) && _config.targetFps > 0;
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(pace ? 1.0 / _config.targetFps : 0.0));
    const auto start = Clock::now();
    auto last = start;
    auto deadline = start;
    long frames = 0;
    while (options.maxFrames < 0 || frames < options.maxFrames) {
        const auto now = Clock::now();
        const float realDelta = std::chrono::duration<float>(now - last).count();
        last = now;

        _input.BeginFrame(std::chrono::duration<double>(now - start).count());
        PumpEvents(_input);
        if (options.afterEvents)
            options.afterEvents(_input);
        if (_input.QuitRequested())
            break;

        loop.Tick(realDelta);

        FrameInfo info{frames, options.maxFrames >= 0 && frames + 1 >= options.maxFrames, DrawableSize()};
        if (!IsHeadless() && options.render)
            options.render(info);
        Present();
        ++frames;

        if (pace) {
            deadline += period;
            auto after = Clock::now();
            if (deadline < after - period)
                deadline = after; // far behind (a hitch): start counting again instead of racing
            else
                std::this_thread::sleep_until(deadline);
        }
    }
    return frames;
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
