/*
 * Tests the application layer through its headless and windowed factories. The headless cases open
 * an application, register an Update handler on a frame loop and let Run drive both, with the
 * afterEvents hook scripting key presses and the quit request in place of a user. Frame deltas are
 * fixed, so tick counts and elapsed time don't depend on the speed of the machine. The windowed
 * cases strip the display variables from the environment first, then check the failure both in
 * process and, when FURROW_BINARY is defined, by running the game itself.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace engine;

namespace {

// Runs `body` with no X or Wayland display and SDL left to pick its own video driver. Without a runtime
// folder either (a bare ssh session or a container), where probing for Wayland complains on its own.
template <class Body>
void WithoutDisplay(Body body) {
    // The environment belongs to the whole process, so the change also reaches a child started
    // inside body, and has to be undone for the tests that follow.
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"};
    constexpr int kNames = 4;
    // Copies the text, because the pointer from getenv may not survive the unsetenv below.
    std::string saved[kNames];
    // Tells a variable that was unset from one set to an empty string; only the latter is put
    // back.
    bool had[kNames];
    for (int i = 0; i < kNames; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        saved[i] = v ? v : "";
        unsetenv(names[i]);
    }
    // A failed ASSERT inside the lambda returns from the lambda alone, so the restore below still
    // runs.
    body();
    for (int i = 0; i < kNames; ++i)
        if (had[i])
            setenv(names[i], saved[i].c_str(), 1);
}

} // namespace

TEST(HeadlessApplication, RunsTheLoopForTheFramesAskedWithoutRendering) {
    auto app = CreateHeadlessApplication();
    std::string error;
    ASSERT_TRUE(app->Open({}, error));
    EXPECT_TRUE(app->IsHeadless());
    EXPECT_EQ(app->DrawableSize(), Vec2(0));
    FrameLoop loop;
    loop.SetFixedFrameDelta(0.02f);
    int updates = 0, pumps = 0, renders = 0;
    loop.AddHandler(Phase::Update, 0, [&] { ++updates; });
    RunOptions options;
    options.maxFrames = 25;
    options.afterEvents = [&](Input&) { ++pumps; };
    options.render = [&](const FrameInfo&) { ++renders; };
    EXPECT_EQ(app->Run(loop, options), 25);
    EXPECT_EQ(updates, 25);
    EXPECT_EQ(pumps, 25);
    EXPECT_EQ(renders, 0);
    // 25 frames of 0.02 s make 0.5 s.
    EXPECT_NEAR(loop.GetTime().time, 0.5, 1e-6);
    EXPECT_NEAR(loop.GetTime().fixedTime, 0.5, 1e-4); // 25 fixed steps of 0.02 s
}

// No maxFrames here, so the quit request is what ends Run. The hook runs ahead of the tick: the
// press made at ticks == 2 is seen by the third update, and the quit made at ticks == 4 stops the
// fifth from happening, hence 4.
TEST(HeadlessApplication, QuitStopsBeforeTheNextTickAndInputReachesTheFrame) {
    auto app = CreateHeadlessApplication();
    std::string error;
    ASSERT_TRUE(app->Open({}, error));
    FrameLoop loop;
    loop.SetFixedFrameDelta(1.0f / 60.0f);
    int ticks = 0;
    bool sawPress = false;
    loop.AddHandler(Phase::Update, 0, [&] {
        ++ticks;
        if (app->GetInput().GetKeyDown(Key::Space))
            sawPress = true;
    });
    RunOptions options;
    options.afterEvents = [&](Input& input) {
        if (ticks == 2)
            input.KeyDown(Key::Space); // a scripted press, as a bot would make it
        if (ticks == 4)
            input.RequestQuit();
    };
    EXPECT_EQ(app->Run(loop, options), 4);
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(sawPress);
}

TEST(HeadlessApplication, EdgesLastOneFrame) {
    auto app = CreateHeadlessApplication();
    std::string error;
    ASSERT_TRUE(app->Open({}, error));
    FrameLoop loop;
    int frame = 0, downs = 0;
    // GetKeyDown adds 1 only in the frame of the press, while GetKey stays true for as long as the
    // key is held.
    loop.AddHandler(Phase::Update, 0, [&] { downs += app->GetInput().GetKeyDown(Key::A); });
    RunOptions options;
    options.maxFrames = 5;
    options.afterEvents = [&](Input& input) {
        // True on the second frame only, which leaves three more frames in which a lingering edge
        // would be counted.
        if (frame++ == 1)
            input.KeyDown(Key::A);
    };
    app->Run(loop, options);
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(app->GetInput().GetKey(Key::A)); // still held: nobody let go
}

TEST(WindowedApplication, WithNoDisplayFailsNamingTheWaysOut) {
    WithoutDisplay([] {
        auto app = CreateWindowedApplication();
        std::string error;
        AppConfig config;
        // The hint is built with this name, which is why the search below expects it before
        // --headless.
        config.programName = "furrow";
        EXPECT_FALSE(app->Open(config, error));
        EXPECT_NE(error.find("no display"), std::string::npos) << error;
        EXPECT_NE(error.find("furrow --headless"), std::string::npos) << error;
        EXPECT_NE(error.find("xvfb-run"), std::string::npos) << error;
    });
}

#ifdef FURROW_BINARY
TEST(WindowedApplication, TheGameExitsTwoWithTheHintWhenThereIsNoDisplay) {
    WithoutDisplay([] {
        // The message may go to stderr, and popen captures stdout only, so the two are merged.
        std::string command = std::string(FURROW_BINARY) + " --frames 1 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[512];
        // Reads until fread returns 0 at end of output, so the child has finished writing before
        // pclose waits for it.
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        int status = pclose(pipe);
        // WEXITSTATUS means something only after a normal exit, not after a signal.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2) << output;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(output.rfind("furrow: no display available", 0), 0u) << "ours is the first line:\n"
                                                                       << output;
        EXPECT_NE(output.find("--headless"), std::string::npos) << output;
        EXPECT_NE(output.find("xvfb-run"), std::string::npos) << output;
    });
}
#endif
