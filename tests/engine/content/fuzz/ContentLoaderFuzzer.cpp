// libFuzzer target: any text as a scene file, loaded against a fixed template and a few components with
// every kind of field. The loader may reject it (ContentError) but must never crash, hang or throw
// anything else; and a scene the check accepts must also load through the game's recipe without error.
#include "engine/content/ContentLibrary.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace engine;

enum class Kind { A = 0, B = 1 };

// A record used in a list field, so that the input can reach the reading of nested objects inside
// arrays.
struct Pair {
    int First = 0;
    std::string Second;
    static void Describe(ContentFields<Pair>& f) {
        f.Field("First", &Pair::First).Field("Second", &Pair::Second);
    }
};

class Leaf : public Component {
public:
    float _value = 0;
    // Lets templates and scenes refer to any object by path, including the Leaf's own object or
    // one above it.
    Handle<SceneObject> _target;
    static void Describe(ComponentFields<Leaf>& f) {
        f.Field("_value", &Leaf::_value).Field("_target", &Leaf::_target);
    }
};

class Everything : public Component {
public:
    int _int = 0;
    long _long = 0;
    bool _bool = false;
    double _double = 0;
    std::string _text;
    Vec3 _vector{0.0f};
    Quat _rotation = kIdentityRotation;
    Rgba _colour;
    Curve _curve;
    Kind _kind = Kind::A;
    std::vector<Pair> _pairs;
    // A list of lists, which makes the reader for lists call itself.
    std::vector<std::vector<float>> _rows;
    std::vector<Handle<Leaf>> _leaves;
    Leaf* _leaf = nullptr;
    Transform* _anchor = nullptr;
    TemplateRef _spawn;
    static void Describe(ComponentFields<Everything>& f) {
        f.Field("_int", &Everything::_int)
            .Field("_long", &Everything::_long)
            .Field("_bool", &Everything::_bool)
            .Field("_double", &Everything::_double)
            .Field("_text", &Everything::_text)
            .Field("_vector", &Everything::_vector)
            .Field("_rotation", &Everything::_rotation)
            .Field("_colour", &Everything::_colour)
            .Field("_curve", &Everything::_curve)
            .Field("_kind", &Everything::_kind)
            .Field("_pairs", &Everything::_pairs)
            .Field("_rows", &Everything::_rows)
            .Field("_leaves", &Everything::_leaves)
            .Field("_leaf", &Everything::_leaf)
            .Field("_anchor", &Everything::_anchor)
            .Field("_spawn", &Everything::_spawn);
    }
};

struct World {
    std::filesystem::path root;
    ComponentRegistry registry;
    // Sets up what stays the same for all inputs: a private folder, one valid template that inputs
    // can instantiate, and the registered components.
    World() {
        // mkdtemp overwrites the six X characters with a unique ending, so it needs a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/furrow-content-fuzz-XXXXXX";
        root = mkdtemp(pattern);
        std::filesystem::create_directories(root / "templates");
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "templates/Tile.json")
            << R"({"components": {"Leaf": {"_target": "Crop"}}, "children": [{"name": "Crop"}]})";
        registry.Register<Leaf>();
        registry.Register<Everything>();
    }
    ~World() { std::filesystem::remove_all(root); }
};

} // namespace

template <>
struct engine::EnumNames<Kind> {
    static constexpr std::string_view TypeName = "Kind";
    static constexpr std::array Entries{std::pair{Kind::A, std::string_view("A")},
                                        std::pair{Kind::B, std::string_view("B")}};
};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first call and kept for the rest of the process, so later inputs pay for one
    // file write and not for a new folder.
    static World world;
    // Truncating keeps the tail of a longer earlier input out of this one, and binary mode passes
    // the bytes on unchanged.
    std::ofstream(world.root / "scenes/Fuzz.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    // A new library for each input, so nothing it has read from an earlier Fuzz.json can affect
    // this run and a finding can be reproduced from its input alone.
    ContentLibrary library(world.root, world.registry);
    try {
        // Rejection is a normal outcome and ends the run. Any other exception leaves this function
        // and is reported as a crash.
        library.CheckScene("Fuzz");
    } catch (const ContentError&) {
        return 0;
    }
    FrameLoop loop;
    SceneManager scenes(loop);
    // Many steps per frame let even large grids finish in few ticks, which keeps each run short.
    scenes.SetLoadStepsPerFrame(1000);
    SceneLoadOperation& op = library.LoadSceneAsync(scenes, "Fuzz");
    // The limit makes a load that never finishes end in the abort below instead of an endless
    // loop.
    for (int frame = 0; frame < 100000 && !op.IsDone(); ++frame)
        loop.Tick(1.0f / 60.0f);
    // The check has accepted the scene by now, so an unfinished load or an error means that check
    // and loader disagree. Aborting is how the fuzzer is told to keep the input.
    if (!op.IsDone() || !op.Error().empty())
        std::abort();
    return 0;
}
