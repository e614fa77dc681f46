// What the UI costs per frame on a HUD-sized tree: the layout pass, the draw pass into a batch, and
// routing one pointer event (a raycast through every canvas); and routing a held pointer's move with
// 0 to 100,000 idle world objects beside the HUD, which must cost the same whatever their number.
#include "engine/core/SceneManager.h"
#include "engine/loop/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDraw.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace engine;

namespace {

struct Hud {
    FrameLoop loop;
    SceneManager scenes{loop};
    EventSystem events{scenes};
    Canvas* canvas = nullptr;

    // `panels` rows of eight icons with a label each, as a currency bar and popups would have.
    explicit Hud(int panels) {
        events.SetScreenSize(Vec2(1080, 1920));
        SceneObject& root = scenes.CreateScene("UI").CreateObject("Canvas");
        root.AddComponent<RectTransform>();
        canvas = &root.AddComponent<Canvas>();
        root.AddComponent<GraphicRaycaster>();
        for (int p = 0; p < panels; ++p) {
            SceneObject& row = root.CreateChild("Row" + std::to_string(p));
            RectLayout l;
            l.anchorMin = l.anchorMax = Vec2(0.5f, 0);
            l.anchoredPosition = Vec2(0, 100.0f + p * 120.0f);
            l.sizeDelta = Vec2(1000, 110);
            row.AddComponent<RectTransform>().SetLayout(l);
            row.AddComponent<UiImage>();
            auto& group = row.AddComponent<HorizontalLayoutGroup>();
            group.SetSpacing(8);
            group.SetControlChildSize(true, true);
            for (int i = 0; i < 8; ++i) {
                SceneObject& icon = row.CreateChild("Icon");
                icon.AddComponent<RectTransform>();
                auto& image = icon.AddComponent<UiImage>();
                image.SetType(ImageType::Filled);
                image.SetFillAmount(0.6f);
                SceneObject& label = icon.CreateChild("Label");
                RectLayout stretch;
                stretch.anchorMin = Vec2(0);
                stretch.anchorMax = Vec2(1);
                stretch.sizeDelta = Vec2(0);
                label.AddComponent<RectTransform>().SetLayout(stretch);
                label.AddComponent<Text>().SetText("12<size=65%>%");
            }
        }
    }
};

void BM_LayoutPass(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    for (auto _ : state)
        hud.canvas->UpdateLayout();
    state.SetItemsProcessed(state.iterations() * state.range(0) * 17);
}
BENCHMARK(BM_LayoutPass)->Arg(4)->Arg(16);

void BM_DrawPass(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    Batch2D batch;
    for (auto _ : state) {
        batch.Clear();
        DrawCanvas(*hud.canvas, batch, nullptr);
        benchmark::DoNotOptimize(batch.Vertices().data());
    }
}
BENCHMARK(BM_DrawPass)->Arg(4)->Arg(16);

void BM_RoutePointer(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        hud.events.Process(PointerEvent{PointerEvent::Type::Down, 1, PointerKind::Touch, Vec2(540, 1700)});
        hud.events.Process(PointerEvent{PointerEvent::Type::Up, 1, PointerKind::Touch, Vec2(540, 1700)});
    }
}
BENCHMARK(BM_RoutePointer)->Arg(4)->Arg(16);

// A thumb held on the stick while the world around it idles: trees of ten objects each, none of them UI.
void BM_RoutePointerMoveAmongIdleObjects(benchmark::State& state) {
    Hud hud(4);
    Scene& world = hud.scenes.CreateScene("World");
    const int idle = static_cast<int>(state.range(0));
    for (int i = 0; i < idle / 10; ++i) {
        SceneObject& root = world.CreateObject("Prop");
        for (int c = 0; c < 9; ++c)
            root.CreateChild("Part");
    }
    hud.events.Process(PointerEvent{PointerEvent::Type::Down, 1, PointerKind::Touch, Vec2(540, 1700)});
    float x = 0;
    for (auto _ : state) {
        x = x > 40 ? 0 : x + 1;
        hud.events.Process(
            PointerEvent{PointerEvent::Type::Move, 1, PointerKind::Touch, Vec2(520 + x, 1700)});
    }
    state.counters["idle objects"] = idle;
}
BENCHMARK(BM_RoutePointerMoveAmongIdleObjects)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000);

} // namespace
