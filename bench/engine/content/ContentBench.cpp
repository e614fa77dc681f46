// Content loading on a farm-sized scene: parsing and compiling the file, and building it through the
// scene recipe (objects, components, fields, grids of tile templates, path references).
#include "engine/base/Log.h"
#include "engine/content/ContentLibrary.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace engine;

// Used in two ways: the template's tiles set `_crop` by the name of a child, the loose props set
// only `_column`.
class Tile : public Component {
public:
    int _column = 0;
    Handle<SceneObject> _crop;
    static void Describe(ComponentFields<Tile>& f) {
        f.Field("_column", &Tile::_column).Field("_crop", &Tile::_crop);
    }
};

class Field : public Component {
public:
    float _delay = 0;
    std::vector<Handle<Tile>> _tiles;
    static void Describe(ComponentFields<Field>& f) {
        f.Field("_delay", &Field::_delay).Field("_tiles", &Field::_tiles);
    }
};

struct Farm {
    std::filesystem::path root;
    ComponentRegistry registry;
    // `fields` fields of 5×4 tiles, and `props` loose objects (fences, trees) with a component each.
    Farm(int fields, int props) {
        // mkdtemp writes the unique name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/furrow-content-bench-XXXXXX";
        root = mkdtemp(pattern);
        std::filesystem::create_directories(root / "templates");
        std::filesystem::create_directories(root / "scenes");
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a library reads it.
        std::ofstream(root / "templates/Tile.json")
            << R"({"components": {"Tile": {"_crop": "Crop"}}, "children": [{"name": "Crop"}, {"name": "Ground"}]})";
        std::string objects;
        for (int f = 0; f < fields; ++f)
            objects +=
                (f ? "," : "") + std::string(R"({"name": "Field)") + std::to_string(f) +
                R"(", "position": [0, 0, 10], "components": {"Field": {"_delay": 0.5, "_tiles": ["Tiles/*"]}},
                 "children": [{"name": "Tiles", "grid": {"template": "Tile", "columns": 5, "rows": 4}}]})";
        // Each prop starts with a comma, so the JSON is valid only with at least one field before
        // it.
        for (int p = 0; p < props; ++p)
            objects +=
                R"(,{"name": "Prop)" + std::to_string(p) +
                R"(", "position": [1, 0, 2], "rotation": [0, 30, 0], "components": {"Tile": {"_column": 3}}})";
        std::ofstream(root / "scenes/Farm.json") << R"({"objects": [)" + objects + "]}";
        registry.Register<Tile>();
        registry.Register<Field>();
    }
    ~Farm() { std::filesystem::remove_all(root); }
};

void CompileFarmScene(benchmark::State& state) {
    Farm farm(5, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Made anew in each iteration, so no library can reuse what an earlier one has parsed or
        // compiled.
        ContentLibrary library(farm.root, farm.registry);
        benchmark::DoNotOptimize(library.SceneRecipeFor("Farm").steps.size());
    }
}
BENCHMARK(CompileFarmScene)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void LoadFarmScene(benchmark::State& state) {
    SetMinLogLevel(LogLevel::Warning); // one "scene loaded" line per iteration otherwise
    Farm farm(5, static_cast<int>(state.range(0)));
    // Kept across the iterations, unlike in CompileFarmScene, so that the time goes mainly to
    // building. Each field makes 62 objects (itself, Tiles and 20 tiles of 3), so 5 fields and 500
    // props come to 810.
    ContentLibrary library(farm.root, farm.registry);
    FrameLoop loop;
    loop.SetFixedFrameDelta(1.0f / 60.0f);
    SceneManager scenes(loop);
    scenes.SetLoadStepsPerFrame(1000);
    for (auto _ : state) {
        SceneLoadOperation& op = library.LoadSceneAsync(scenes, "Farm");
        // The load advances only as the loop ticks, so it is driven by hand until done; the high
        // step limit above keeps the number of ticks small.
        while (!op.IsDone())
            loop.Tick(0);
        benchmark::DoNotOptimize(op.LoadedScene());
    }
}
BENCHMARK(LoadFarmScene)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
