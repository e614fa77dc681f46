// The furrow executable: parses the command line and runs the game loop.
#include "app/CommandLine.h"
#include "app/Demo.h"
#include "engine/base/Log.h"
#include "engine/loop/FrameLoop.h"

#include <cstdio>

int main(int argc, char** argv) {
    furrow::app::Options options;
    std::string error;
    if (!furrow::app::ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "furrow: %s\n\n%s", error.c_str(), furrow::app::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(furrow::app::Usage().c_str(), stdout);
        return 0;
    }
    // Until the game's start-up scene exists, a window shows the engine demonstration.
    if (options.demo || !options.headless)
        return furrow::app::RunDemo(options);

    engine::FrameLoop loop;
    loop.SetFixedFrameDelta(options.fixedDt.value_or(1.0f / 60.0f));
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame)
        loop.Tick(0);
    return 0;
}
