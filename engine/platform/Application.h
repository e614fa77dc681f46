// engine/platform: the application shell — a window with a GL context (SDL2), or a headless stand-in
// with no window and no GL — and the one frame loop both run: pump events into Input, tick the
// FrameLoop, render, present, pace to the target frame rate.
// Owns the window, the context and the event pump; does not own rendering (engine/render draws into
// the context this makes current) nor game state. Main thread; Run is the outermost loop of a program.
#pragma once

#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct AppConfig {
    std::string title = "Furrow";
    std::string programName = "furrow"; // named in the no-display hint
    int width = 540;                    // window size in points; portrait by default
    int height = 960;
    bool resizable = true;
    int multisample = 4;     // MSAA samples of the windowed back buffer (0: none); dropped if refused
    float targetFps = 60.0f; // frame pacing; 0 runs unpaced
    bool vsync = false;      // the game paces itself; a swap interval would fight it
    bool preferGles = false; // ask for GL ES 3.0 before desktop GL 3.3 (phones, and tests of the ES path)
};

// What a frame's render callback is told.
struct FrameInfo {
    long index = 0;       // 0 for the first frame
    bool last = false;    // the run ends after this frame (frame limit reached)
    Vec2 drawableSize{0}; // pixels (0 headless)
    bool draw = true;     // false: the frame runs but is neither drawn nor shown (RunOptions::draws)
};

struct RunOptions {
    long maxFrames = -1; // -1: until quit
    // Between the event pump and the frame loop's tick: scripted input, bots, tests.
    std::function<void(Input&)> afterEvents;
    // After the tick, before presenting: build and draw the frame (never called headless). Called for
    // frames not drawn too, with `draw` false, for what a frame needs besides its pixels (layout).
    std::function<void(const FrameInfo&)> render;
    // Which frames are drawn and shown; unset: every one. A frame not drawn is not presented nor paced:
    // runs that read only some frames' pixels (screenshots under software GL) spare the others.
    std::function<bool(const FrameInfo&)> draws;
    // After the frame is presented (headless too, and after a frame not drawn, which shows nothing new):
    // what a player has been shown is on screen now.
    std::function<void(const FrameInfo&)> presented;
    // Pace frames to AppConfig::targetFps. Unset: windowed runs pace, headless runs go flat out.
    std::optional<bool> pace;
};

class Application {
public:
    virtual ~Application() = default;

    // Opens the window and makes its GL context current (or, headless, nothing). On failure returns
    // false with a message meant for the player: with no display it names the headless flag and xvfb-run.
    virtual bool Open(const AppConfig& config, std::string& error) = 0;
    virtual bool IsHeadless() const = 0;
    // Feeds this frame's platform events into `input` (keys, pointers, resize, quit).
    virtual void PumpEvents(Input& input) = 0;
    virtual void Present() = 0;
    // Back-buffer pixels; pointer positions in Input are in the same pixels. Zero headless.
    virtual Vec2 DrawableSize() const = 0;
    // Drawable pixels per window point (2 on a high-DPI screen).
    virtual float PixelRatio() const = 0;
    virtual bool IsGles() const { return false; }

    Input& GetInput() { return _input; }
    const AppConfig& Config() const { return _config; }

    // The loop: until quit (window closed, quit requested) or maxFrames. Returns the frames run.
    long Run(FrameLoop& loop, const RunOptions& options);

protected:
    struct Frame;
    AppConfig _config;
    Input _input;
};

// SDL2 window with a GL 3.3 core context, or a GL ES 3.0 one where that is what the platform gives.
std::unique_ptr<Application> CreateWindowedApplication();
// No window, no GL, the same loop: simulations, bots and tests.
std::unique_ptr<Application> CreateHeadlessApplication();

} // namespace engine
