// The furrow executable: parses the command line and runs the game loop.
#include "app/CommandLine.h"
#include "app/ContentLocation.h"
#include "app/Demo.h"
#include "app/GameRun.h"
#include "engine/base/Log.h"

#include <cstdio>

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // In a page the game's loop runs on after main's frame is unwound, and emscripten frees the stack of
    // every frame that has something to destroy on the way: what main holds lives outside the stack, so
    // RunGame's frame, which the loop uses, stays where it is.
    static furrow::app::Options options;
    static std::string error;
#else
    furrow::app::Options options;
    std::string error;
#endif
    if (!furrow::app::ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "furrow: %s\n\n%s", error.c_str(), furrow::app::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(furrow::app::Usage().c_str(), stdout);
        return 0;
    }
    engine::SetMinLogLevel(options.logLevel);
    if (options.checkContent) {
        const auto content = furrow::app::FindContent(options.contentDir, error);
        if (content.empty()) {
            std::fprintf(stderr, "furrow: %s\n", error.c_str());
            return 1;
        }
        return furrow::app::CheckContent(content);
    }
    if (options.demo)
        return furrow::app::RunDemo(options);

    return furrow::app::RunGame(options);
}
