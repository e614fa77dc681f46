// Renders the demo scene in a real window (on Xvfb, tests/support/on-xvfb) and checks the frame read back
// from GL.
#include "engine/demo/DemoScene.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

using namespace engine;

namespace {

// A colour split into hue and level. r, g and b are shares of the channel sum, so light that
// scales all three channels alike leaves them unchanged, while brightness carries the mean of the
// channels.
struct Chroma {
    float r, g, b, brightness;
};

Chroma Of(Rgba c) {
    // The floor keeps the division defined for black, which comes out with shares of 0. For
    // example (0.6, 0.3, 0.1) sums to 1, keeps those numbers as its shares and has brightness
    // 0.333.
    float sum = std::max(1e-4f, c.r + c.g + c.b);
    return {c.r / sum, c.g / sum, c.b / sum, sum / 3.0f};
}

// The window is opened and the demo run once for the whole suite. The tests only inspect what that
// run left in the static members, so they do not depend on each other's order.
class DemoWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The release() calls here and at the font hand ownership to raw static pointers, which
        // TearDownTestSuite deletes.
        app = CreateWindowedApplication().release();
        std::string error;
        opened = app->Open({}, error);
        openError = error;
        // Returning here leaves the other pointers null. SetUp then reports the stored openError,
        // since the local error string is gone by that time.
        if (!opened)
            return;
        loop = new FrameLoop();
        // With a fixed step the 120 frames amount to two seconds of demo time however slowly the
        // machine draws, so the tractor gets equally far on each run.
        loop->SetFixedFrameDelta(1.0f / 60.0f);
        scenes = new SceneManager(*loop);
        resources = new RenderResources();
        world = new RenderWorld(*resources, scenes);
        renderer = new Renderer(*resources);
        // A failed ASSERT returns from this function only, so shot stays null, and that is the
        // condition SetUp tests for.
        ASSERT_TRUE(renderer->Initialize(error)) << error;
        font = Font::Load(Font::kDefaultPath, resources, error).release();
        demo = new demo::DemoScene(*scenes, *world, app->GetInput(), nullptr, font);
        demo->Build();

        RunOptions run;
        run.maxFrames = 120;
        // The checks read the last frame; the software renderer spends nearly all of the test on
        // drawing, so one frame in ten is drawn (the renderer still goes from frame to frame) and the
        // last. The others still tick the demo and call the render step with `draw` off.
        run.draws = [](const FrameInfo& info) { return info.index % 10 == 0 || info.last; };
        run.afterEvents = [](Input&) { world->SetViewportSize(app->DrawableSize()); };
        // Both objects are captured by reference and reused from frame to frame. They have to
        // outlive app->Run below, and frame.screen keeps a pointer to ui.
        Batch2D ui;
        RenderFrame frame;
        run.render = [&](const FrameInfo& info) {
            // Counted before the draw check, so renderSteps covers the skipped frames too, while
            // drawnFrames counts just those that reach the renderer.
            ++renderSteps;
            if (!info.draw)
                return;
            ++drawnFrames;
            world->Collect(frame);
            ui.Clear();
            demo->DrawUi(ui, info.drawableSize);
            frame.screen = {{&ui, ScreenTransform(info.drawableSize.x, info.drawableSize.y)}};
            renderer->Render(frame, int(info.drawableSize.x), int(info.drawableSize.y));
            // The picture and the statistics are taken from the same frame, right after it was
            // rendered, so the tests can judge them together.
            if (info.last) {
                shot = new Image(renderer->ReadPixels(int(info.drawableSize.x), int(info.drawableSize.y)));
                stats = renderer->Stats();
            }
        };
        frames = app->Run(*loop, run);
        // Set the variable to a file path to keep the frame as a PNG for looking at a failure.
        // shot is still null if the last frame was never drawn.
        if (const char* keep = std::getenv("FURROW_KEEP_SCREENSHOT"); keep && shot)
            WritePng(keep, *shot);
    }
    static void TearDownTestSuite() {
        // Users go before what they were built with: demo was given the font, world and scenes,
        // and renderer, font and world were given the resources. The application, created first,
        // goes last. Deleting a null pointer does nothing, so this also works after a setup that
        // stopped early.
        delete demo;
        delete font;
        delete renderer;
        delete world;
        delete scenes;
        delete resources;
        delete loop;
        delete shot;
        delete app;
    }
    // Runs before each test and stops it with a message, so no test body dereferences a null shot.
    void SetUp() override {
        ASSERT_TRUE(opened) << "the window did not open on Xvfb: " << openError;
        ASSERT_NE(shot, nullptr);
    }

    static Rgba Pixel(Vec2 p) { return shot->ColorAt(int(p.x), int(p.y)); }
    // Takes a projected point, with z > 0 required as well as a margin of 4 pixels. In a 540 by
    // 960 frame x must be from 4 up to but not including 536, which keeps Pixel inside the image.
    static bool OnScreen(Vec3 s) {
        return s.z > 0 && s.x >= 4 && s.y >= 4 && s.x < shot->width - 4 && s.y < shot->height - 4;
    }

    // Static because GoogleTest builds a new fixture object for each test, while these must last
    // through the suite.
    static inline Application* app = nullptr;
    static inline FrameLoop* loop = nullptr;
    static inline SceneManager* scenes = nullptr;
    static inline RenderResources* resources = nullptr;
    static inline RenderWorld* world = nullptr;
    static inline Renderer* renderer = nullptr;
    static inline Font* font = nullptr;
    static inline demo::DemoScene* demo = nullptr;
    static inline Image* shot = nullptr;
    static inline RenderStats stats;
    static inline long frames = 0;
    static inline int renderSteps = 0;
    static inline int drawnFrames = 0;
    static inline bool opened = false;
    static inline std::string openError;
};

} // namespace

TEST_F(DemoWindow, OpensPortraitAndRunsEveryFrameDrawingThoseAsked) {
    EXPECT_EQ(frames, 120);
    EXPECT_EQ(renderSteps, 120);
    // Indexes 0 to 110 in tens make 12 draws, and index 119 makes the thirteenth.
    EXPECT_EQ(drawnFrames, 13) << "frames 0, 10, ... 110 and the last";
    // The suite opens the window with a default config, so this is the default size.
    EXPECT_EQ(shot->width, 540);
    EXPECT_EQ(shot->height, 960);
    std::printf("renderer: %s\n", renderer->Description().c_str());
}

TEST_F(DemoWindow, TheFrameIsNotBlank) {
    std::set<uint32_t> colours;
    for (int y = 0; y < shot->height; y += 7)
        for (int x = 0; x < shot->width; x += 7) {
            const uint8_t* p = shot->At(x, y);
            // Keeps the top 5 bits of each channel and packs them into 15 bits, so shades that
            // differ by a few steps mostly count as one colour. For example (200, 100, 50) becomes
            // 25, 12, 6 and packs to 25990.
            colours.insert(uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | uint32_t(p[2] >> 3));
        }
    EXPECT_GT(colours.size(), 60u) << "a flat or empty frame";
}

TEST_F(DemoWindow, TilesShowTheirStageColoursWhereTheyProject) {
    const Camera& camera = demo->GameCamera();
    const Vec3 tractor = demo->TractorPosition();
    int checked = 0, matched = 0;
    for (const demo::DemoTile& tile : demo->Tiles()) {
        if (tile.stage == 2)
            continue; // wheat stands on the golden tiles
        // The sample point is raised 0.11 above the tile centre, so that it projects to the upper
        // surface and not to the middle of the tile.
        Vec3 top = tile.center + Vec3(0, 0.11f, 0);
        Vec3 s = camera.WorldToScreenPoint(top);
        // Stay clear of the UI bands and of the tractor and its dust.
        if (!OnScreen(s) || s.y < 150 || s.y > 700 ||
            glm::length(Vec2(top.x, top.z) - Vec2(tractor.x, tractor.z)) < 3.0f)
            continue;
        Chroma want = Of(demo::DemoScene::StageColor(tile.stage));
        Chroma got = Of(Pixel({s.x, s.y}));
        ++checked;
        // Hue is compared tightly and level loosely, because light and shadow change the
        // brightness far more than the shares. A wanted brightness of 0.4 accepts anything between
        // 0.18 and 0.64.
        bool ok = std::fabs(got.r - want.r) < 0.06f && std::fabs(got.g - want.g) < 0.06f &&
                  std::fabs(got.b - want.b) < 0.06f && got.brightness > want.brightness * 0.45f &&
                  got.brightness < want.brightness * 1.6f;
        matched += ok;
    }
    // Without a minimum the ratio below would pass with no tiles checked at all, as 0 >= 0 holds.
    EXPECT_GE(checked, 20) << "too few tiles in view to judge";
    // The integer division rounds down: of 25 checked tiles 22 must match.
    EXPECT_GE(matched, checked * 9 / 10) << matched << " of " << checked << " tiles show their colour";
}

TEST_F(DemoWindow, PloughedTilesLookDarkerThanDryOnes) {
    const Camera& camera = demo->GameCamera();
    float dry = 0, wet = 0;
    // Stage 0 goes into the dry sums and the other stages into the wet ones, stage 2 having been
    // skipped.
    int dryCount = 0, wetCount = 0;
    for (const demo::DemoTile& tile : demo->Tiles()) {
        Vec3 s = camera.WorldToScreenPoint(tile.center + Vec3(0, 0.11f, 0));
        if (!OnScreen(s) || tile.stage == 2)
            continue;
        float b = Of(Pixel({s.x, s.y})).brightness;
        (tile.stage == 0 ? dry : wet) += b;
        (tile.stage == 0 ? dryCount : wetCount) += 1;
    }
    // These three checks come before the averages, which would otherwise divide by zero, and tell
    // a tractor that did no work apart from a wrong colour.
    ASSERT_GT(demo->Worked(), 0) << "the tractor ploughed nothing";
    ASSERT_GT(dryCount, 0);
    ASSERT_GT(wetCount, 0);
    // The margin asks for a clear difference: if dry tiles average 0.4, ploughed ones must stay
    // below 0.3.
    EXPECT_LT(wet / wetCount, dry / dryCount * 0.75f);
}

TEST_F(DemoWindow, GrassSkyAndButtonAreWhereTheyShouldBe) {
    // The strip of grass between the front field and the two behind it, beside the pad.
    const Camera& camera = demo->GameCamera();
    Vec3 grass = camera.WorldToScreenPoint({2.4f, 0, 12.1f});
    ASSERT_TRUE(OnScreen(grass));
    Rgba g = Pixel({grass.x, grass.y});
    // Only the order of the channels is checked, so the test holds under whatever light falls on
    // the grass.
    EXPECT_GT(g.g, g.r);
    EXPECT_GT(g.g, g.b);
    // The yellow interaction pad drawn as a world-space sprite on the grass.
    Vec3 pad = camera.WorldToScreenPoint(demo::DemoScene::kAreaPosition);
    ASSERT_TRUE(OnScreen(pad));
    Rgba p = Pixel({pad.x, pad.y});
    EXPECT_GT(p.r, 0.8f);
    EXPECT_GT(p.g, 0.6f);
    EXPECT_LT(p.b, 0.45f);
    // The orange upgrade button, top right.
    Rgba button = Pixel({shot->width - 101.0f, 30.0f});
    // The sample is 101 pixels in from the right edge, x = 439 in a frame 540 wide, and 30 down
    // from the top.
    EXPECT_GT(button.r, 0.85f);
    EXPECT_GT(button.r, button.g);
    EXPECT_LT(button.b, 0.4f);
}

TEST_F(DemoWindow, TheFieldCostsOneDrawPerMeshNotPerTile) {
    // Hundreds of tiles, wheat clumps, trees and posts in view: a handful of draws, not hundreds.
    EXPECT_GT(stats.instances, 150);
    // Set against more than 150 instances, at most 15 draws means that tiles sharing a mesh are
    // batched.
    EXPECT_LT(stats.meshDrawCalls, 16);
    EXPECT_GT(stats.shadowDrawCalls, 0);
}

// The same renderer on a GL ES 3.0 context: the shaders keep to what both dialects share.
TEST(GlesWindow, DrawsLitInstancedTilesAndTextOnAnEsContext) {
    auto app = CreateWindowedApplication();
    AppConfig config;
    config.preferGles = true;
    config.width = 320;
    config.height = 480;
    std::string error;
    ASSERT_TRUE(app->Open(config, error)) << error;
    // Opening can succeed without giving the preferred kind of context, so the kind is checked
    // separately.
    ASSERT_TRUE(app->IsGles()) << "no GL ES context on Xvfb";
    RenderResources resources;
    Renderer renderer(resources);
    ASSERT_TRUE(renderer.Initialize(error)) << error;
    EXPECT_TRUE(renderer.IsGles());
    auto font = Font::Load(Font::kDefaultPath, &resources, error);
    ASSERT_TRUE(font) << error;

    MeshId tile = resources.AddMesh(MakeRoundedBox({0.9f, 0.2f, 0.9f}, 0.05f, 1));
    MaterialId soil = resources.AddMaterial({"soil", {1, 1, 1, 1}, Shading::Lit, true, true, false});
    DrawList draws;
    const Rgba red{0.9f, 0.15f, 0.1f, 1}, blue{0.1f, 0.3f, 0.9f, 1};
    // Nine by nine tiles, one unit apart: the four columns with negative x are red, the other five
    // blue.
    for (int x = -4; x <= 4; ++x)
        for (int z = -4; z <= 4; ++z)
            draws.Submit(tile, soil, glm::translate(Mat4(1.0f), Vec3(x, 0, z)), x < 0 ? red : blue);
    RenderFrame frame;
    frame.draws = &draws;
    // The tiny z offset keeps the view from being exactly vertical, where a look-at with a
    // vertical up axis has no defined sideways direction.
    frame.camera.position = {0, 12, -0.01f};
    frame.camera.LookAt({0, 0, 0});
    frame.camera.fieldOfView = 50;
    Batch2D ui;
    ui.AddRect({10, 10, 120, 40}, {1, 0.8f, 0.1f, 1}, 12);
    ui.AddText(*font, "ES", {140, 10}, 32, {.color = {1, 1, 1, 1}, .outlineWidth = 2});
    Vec2 size = app->DrawableSize();
    frame.screen = {{&ui, ScreenTransform(size.x, size.y)}};
    renderer.Render(frame, int(size.x), int(size.y));
    Image shot = renderer.ReadPixels(int(size.x), int(size.y));
    // All 81 tiles share a mesh and a material, so two colours must still fit in one draw.
    EXPECT_EQ(renderer.Stats().meshDrawCalls, 1);

    // Looking straight down from above the middle: red tiles on the screen's left, blue on its right.
    Vec3 left = frame.camera.WorldToScreenPoint({-2, 0.1f, 0}),
         right = frame.camera.WorldToScreenPoint({2, 0.1f, 0});
    Rgba l = shot.ColorAt(int(left.x), int(left.y)), r = shot.ColorAt(int(right.x), int(right.y));
    EXPECT_GT(l.r, l.b + 0.2f);
    EXPECT_GT(r.b, r.r + 0.2f);
    // A point well inside the rectangle and left of the text, which starts at x = 140.
    Rgba panel = shot.ColorAt(70, 30);
    EXPECT_GT(panel.r, 0.9f);
    EXPECT_LT(panel.b, 0.3f);
}

// A loading screen over the whole window: the scene under it is not drawn, only warmed once into one
// pixel when it brings meshes new to the GPU, and an overlay after the cover still shows.
TEST(CoveredWindow, AnOpaqueOverlayHidesTheSceneAndWarmsOnlyWhatIsNew) {
    auto app = CreateWindowedApplication();
    AppConfig config;
    config.width = 320;
    config.height = 480;
    std::string error;
    ASSERT_TRUE(app->Open(config, error)) << error;
    RenderResources resources;
    Renderer renderer(resources);
    ASSERT_TRUE(renderer.Initialize(error)) << error;

    const MeshId tile = resources.AddMesh(MakeRoundedBox({0.9f, 0.2f, 0.9f}, 0.05f, 1));
    const MaterialId soil = resources.AddMaterial({"soil", {1, 1, 1, 1}, Shading::Lit, true, true, false});
    DrawList draws;
    const auto submitGrid = [&](MeshId mesh) {
        for (int x = -4; x <= 4; ++x)
            for (int z = -4; z <= 4; ++z)
                draws.Submit(mesh, soil, glm::translate(Mat4(1.0f), Vec3(x, 0, z)), {0.9f, 0.15f, 0.1f, 1});
    };
    submitGrid(tile);
    RenderFrame frame;
    frame.draws = &draws;
    frame.camera.position = {0, 12, -0.01f};
    frame.camera.LookAt({0, 0, 0});
    const Vec2 size = app->DrawableSize();
    const int w = int(size.x), h = int(size.y);
    // Each layer has its own telling colour, blue under, green cover and white over, with red
    // tiles below them. One pixel therefore shows which layer ended up on top.
    Batch2D under, cover, over;
    under.AddRect({0, 0, size.x, size.y}, {0, 0, 1, 1});
    cover.AddRect({0, 0, size.x, size.y}, {0.1f, 0.8f, 0.2f, 1});
    over.AddRect({10, 10, 40, 40}, {1, 1, 1, 1});
    const Mat4 screen = ScreenTransform(size.x, size.y);
    const auto render = [&](const std::vector<Overlay2D>& overlays) {
        // The list is rebuilt for each frame. Without the Clear the grids would pile up and the
        // count of 81 instances below would be wrong.
        draws.Clear();
        submitGrid(tile);
        frame.screen = overlays;
        renderer.Render(frame, w, h);
        return renderer.ReadPixels(w, h);
    };

    // The order in the list is the drawing order: the cover hides what comes before it and not
    // what comes after.
    Image shot = render({{&under, screen}, {&cover, screen}, {&over, screen}});
    RenderStats first = renderer.Stats();
    EXPECT_TRUE(first.sceneHidden);
    EXPECT_TRUE(first.sceneWarmed) << "the tile mesh was new to the GPU";
    EXPECT_EQ(first.instances, 1) << "warming draws one instance of each batch";
    const Rgba middle = shot.ColorAt(w / 2, h / 2), corner = shot.ColorAt(20, 20);
    EXPECT_GT(middle.g, 0.7f);
    EXPECT_LT(middle.b, 0.3f) << "the overlay under the cover was drawn";
    EXPECT_GT(corner.r, 0.9f) << "the overlay after the cover is missing";
    const Rgba bottomLeft = shot.ColorAt(0, h - 1); // GL's first pixel: the warming draws no pixel
    EXPECT_GT(bottomLeft.g, 0.7f);
    EXPECT_LT(bottomLeft.r, 0.2f);

    // The mesh was warmed by the previous frame, so a covered scene now costs no mesh or shadow
    // draw at all.
    render({{&cover, screen}});
    EXPECT_TRUE(renderer.Stats().sceneHidden);
    EXPECT_FALSE(renderer.Stats().sceneWarmed);
    EXPECT_EQ(renderer.Stats().meshDrawCalls + renderer.Stats().shadowDrawCalls, 0);

    // The id stays the same but the geometry changes, which must trigger the warming again.
    resources.UpdateMesh(tile, MakeRoundedBox({0.8f, 0.3f, 0.8f}, 0.05f, 1));
    render({{&cover, screen}});
    EXPECT_TRUE(renderer.Stats().sceneWarmed) << "a changed mesh is new to the GPU again";

    // This overlay is opaque too but fills only a corner, so the scene must be drawn in full, nine
    // times nine tiles.
    shot = render({{&over, screen}});
    EXPECT_FALSE(renderer.Stats().sceneHidden);
    EXPECT_EQ(renderer.Stats().instances, 81);
    const Rgba tileRed = shot.ColorAt(w / 2, h / 2);
    EXPECT_GT(tileRed.r, tileRed.g + 0.2f) << "the uncovered scene shows its tiles";
}
