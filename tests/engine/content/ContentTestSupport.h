// Components, settings and a fixture shared by the content tests: a content folder in a temporary
// directory, a registry of test classes, and a scene manager driven frame by frame.
#pragma once

#include "engine/content/ContentLibrary.h"
#include "engine/core/Inject.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace content_test {

using namespace engine;

// The enumerators are authored by name in JSON; the table below ties each name to its value.
enum class Stage { Planting = 0, Irrigating = 1, Harvesting = 2 };

} // namespace content_test

// A specialisation has to be declared in a namespace that encloses the template, so content_test
// is closed before it and opened again after. It stands ahead of the classes whose fields use
// Stage, because it must be declared before anything instantiates it.
template <>
struct engine::EnumNames<content_test::Stage> {
    static constexpr std::string_view TypeName = "Stage";
    // The array's length and element type are deduced from the pairs, so a new enumerator needs
    // one more pair of the same type and no count to update.
    static constexpr std::array Entries{
        std::pair{content_test::Stage::Planting, std::string_view("Planting")},
        std::pair{content_test::Stage::Irrigating, std::string_view("Irrigating")},
        std::pair{content_test::Stage::Harvesting, std::string_view("Harvesting")}};
};

namespace content_test {

using namespace engine;

// A plain record nested inside component and settings fields. It is not a component, so it
// describes itself through ContentFields and has no references to scene objects.
struct Preset {
    int Level = 0;
    int Coin = 0;
    static void Describe(ContentFields<Preset>& fields) {
        fields.Field("Level", &Preset::Level).Field("Coin", &Preset::Coin);
    }
};

class Crop : public Component {
public:
    // The default of 1 differs from the heights the tests author, 2 and 7, so a value that was not
    // applied can be seen.
    float _height = 1;
    std::string _label;
    static void Describe(ComponentFields<Crop>& fields) {
        fields.Field("_height", &Crop::_height).Field("_label", &Crop::_label);
    }
};

class Tile : public Component {
public:
    // Starts at -1, which no test authors, so an untouched column cannot be mistaken for column 0.
    int _column = -1;
    Stage _stage = Stage::Planting;
    Handle<Crop> _crop;
    static void Describe(ComponentFields<Tile>& fields) {
        fields.Field("_column", &Tile::_column).Field("_stage", &Tile::_stage).Field("_crop", &Tile::_crop);
    }
};

// Something an injected component asks the container for.
struct Service {
    // Raised by each Construct call that receives this service, so tests can count injections
    // across all components.
    int constructs = 0;
};

// Holds one field of nearly every type the content reader handles, and records the state it is in
// when it is injected. The tests use that record to check the order: fields, references,
// Construct, Awake.
class PlantingField : public Component {
public:
    float _delay = 0.5f;
    int _count = 0;
    bool _enabled = true;
    double _precise = 0;
    long _big = 0;
    std::string _title;
    Vec2 _size{0.0f};
    Vec3 _offset{0.0f};
    Vec4 _margin{0.0f};
    Quat _turn = kIdentityRotation;
    Rgba _tint;
    Curve _curve;
    Stage _stage = Stage::Planting;
    std::vector<float> _weights;
    std::vector<Preset> _presets;
    std::vector<Handle<Tile>> _tiles;
    Handle<SceneObject> _sign;
    // A raw pointer where Tile holds a Handle to the same class, so both ways of keeping a
    // reference are covered.
    Crop* _crop = nullptr;
    Transform* _anchor = nullptr;
    TemplateRef _spawn;

    // what Construct saw: fields and references are in place before injection
    float constructedDelay = -1;
    // A copy of the size and not a look at _tiles later, because the list would be full by the end
    // of the load even if injection had come too early.
    size_t constructedTiles = 0;
    bool awakeBeforeConstruct = false;
    bool awake = false;
    Service* service = nullptr;

    // Called by injection with the service found by the resolver. It copies the values as they are
    // at that moment; reading the fields after the load could not show what was in place here.
    void Construct(Service& s) {
        service = &s;
        ++s.constructs;
        constructedDelay = _delay;
        constructedTiles = _tiles.size();
        // Awake sets the flag, so a true copied here would mean that the object woke up before it
        // had its service.
        awakeBeforeConstruct = awake;
    }

    static void Describe(ComponentFields<PlantingField>& f) {
        f.Field("_delay", &PlantingField::_delay)
            .Field("_count", &PlantingField::_count)
            .Field("_enabled", &PlantingField::_enabled)
            .Field("_precise", &PlantingField::_precise)
            .Field("_big", &PlantingField::_big)
            .Field("_title", &PlantingField::_title)
            .Field("_size", &PlantingField::_size)
            .Field("_offset", &PlantingField::_offset)
            .Field("_margin", &PlantingField::_margin)
            .Field("_turn", &PlantingField::_turn)
            .Field("_tint", &PlantingField::_tint)
            .Field("_curve", &PlantingField::_curve)
            .Field("_stage", &PlantingField::_stage)
            .Field("_weights", &PlantingField::_weights)
            .Field("_presets", &PlantingField::_presets)
            .Field("_tiles", &PlantingField::_tiles)
            .Field("_sign", &PlantingField::_sign)
            .Field("_crop", &PlantingField::_crop)
            .Field("_anchor", &PlantingField::_anchor)
            .Field("_spawn", &PlantingField::_spawn);
    }

protected:
    void Awake() override { awake = true; }
};

// Fields described by a base class are the derived class's fields too.
class Marker : public Component {
public:
    std::string _tag;
    static void Describe(ComponentFields<Marker>& fields) { fields.Field("_tag", &Marker::_tag); }
};
// Inherit is called before Field, which puts _tag ahead of _raised in the table. The order is part
// of what the registry test checks.
class FlagMarker : public Marker {
public:
    bool _raised = false;
    static void Describe(ComponentFields<FlagMarker>& fields) {
        fields.Inherit<Marker>().Field("_raised", &FlagMarker::_raised);
    }
};
// With no Describe of its own, name lookup finds the one in Marker, so the class can be registered
// as it is.
class PlainMarker : public Marker {};

// A field without which the component cannot work.
class Gate : public Component {
public:
    std::string _key;
    // Required applies to the field added just before it in the chain.
    static void Describe(ComponentFields<Gate>& fields) { fields.Field("_key", &Gate::_key).Required(); }
};

// State behind accessors, as engine components keep it; the setter sees every authored value.
class Lamp : public Component {
public:
    float Brightness() const { return _brightness; }
    // Negative values are raised to 0, so an authored -2 is stored as 0. The counter goes up even
    // when the value is changed or equal to the old one, since it counts calls.
    void SetBrightness(float value) {
        _brightness = value < 0 ? 0 : value;
        ++sets;
    }
    const std::string& Label() const { return _label; }
    void SetLabel(const std::string& label) { _label = label; }
    int sets = 0;
    static void Describe(ComponentFields<Lamp>& fields) {
        // Reading content goes through the setter and GetField through the getter, so the private
        // members are not touched directly and the setter's limit holds for authored values too.
        fields.Property("brightness", &Lamp::Brightness, &Lamp::SetBrightness)
            .Property("label", &Lamp::Label, &Lamp::SetLabel);
    }

private:
    float _brightness = 1;
    std::string _label;
};

// Read from the settings file that bears the type's name. The members have usable defaults and
// none is marked required, so a file may give just Speed, as one test does.
struct FarmSettings {
    float Speed = 1;
    std::vector<Preset> _presets;
    Stage FirstStage = Stage::Planting;
    TemplateRef TileTemplate;
    std::vector<SettingsRef> Others;
    static void Describe(ContentFields<FarmSettings>& f) {
        f.Field("Speed", &FarmSettings::Speed)
            .Field("Others", &FarmSettings::Others)
            .Field("_presets", &FarmSettings::_presets)
            .Field("FirstStage", &FarmSettings::FirstStage)
            .Field("TileTemplate", &FarmSettings::TileTemplate);
    }
};

// Settings with no defaults in code: every field must be authored.
struct TimingSettings {
    float LoadingTime = 0;
    float FadeTime = 0;
    static void Describe(ContentFields<TimingSettings>& f) {
        f.Field("LoadingTime", &TimingSettings::LoadingTime).Required();
        f.Field("FadeTime", &TimingSettings::FadeTime).Required();
    }
};

// Hands out the one Service by type.
class TestResolver final : public IResolver {
public:
    // Held by value, so components keep a pointer into the resolver. The fixture's resolver must
    // outlive any use they make of it.
    Service service;
    // Gives null for any type other than Service, which tells the caller that this resolver has
    // nothing to offer for it.
    void* TryResolve(std::type_index type) override {
        return type == engine::TypeKey<Service>() ? &service : nullptr;
    }
};

// Member order matters, because members are destroyed in reverse: the library goes before the
// registry it was given, and the scene manager before the frame loop it is built on. The temporary
// folder goes last.
struct ContentFixture : ::testing::Test {
    testing_support::TempDir dir;
    ComponentRegistry registry;
    FrameLoop loop;
    SceneManager scenes{loop};
    TestResolver resolver;
    std::unique_ptr<ContentLibrary> library;

    // All classes are registered before a test body runs, and so before Library can create the
    // loader that uses this registry.
    ContentFixture() {
        registry.Register<Crop>();
        registry.Register<Tile>();
        registry.Register<PlantingField>();
        registry.Register<Marker>();
        registry.Register<FlagMarker>();
        registry.Register<PlainMarker>();
        registry.Register<Lamp>();
        registry.Register<Gate>();
        registry.RegisterSettings<FarmSettings>();
        registry.RegisterSettings<TimingSettings>();
        loop.SetFixedFrameDelta(1.0f / 60.0f);
    }

    // Creates the folders on the way, so a path such as "templates/Pool/Field.json" works at once.
    // An existing file is replaced, which the fingerprint test relies on.
    void Write(const std::string& relative, const std::string& text) {
        auto path = dir.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be read as soon as Write returns.
        std::ofstream(path) << text;
    }

    // Created on first use and then kept, so all calls within one test share a library and
    // whatever state it holds.
    ContentLibrary& Library() {
        if (!library)
            library = std::make_unique<ContentLibrary>(dir.Path(), registry);
        return *library;
    }

    // Loads a scene through the content recipe and runs frames until it is active.
    SceneLoadOperation& Load(const std::string& name) {
        // The result is returned whether the load succeeded or not; callers look at Error
        // themselves, since some tests expect a failure. The limit of 1000 frames turns a load
        // that hangs into a failed expectation.
        SceneLoadOperation& op = Library().LoadSceneAsync(scenes, name);
        for (int i = 0; i < 1000 && !op.IsDone(); ++i)
            loop.Tick(0);
        EXPECT_TRUE(op.IsDone());
        return op;
    }

    // The message of the ContentError `fn` throws, or "" when it throws none.
    template <class Fn>
    static std::string ErrorOf(Fn&& fn) {
        // Other exception types are not caught, so an unexpected one fails the test instead of
        // passing as an empty message.
        try {
            fn();
        } catch (const ContentError& error) {
            return error.what();
        }
        return "";
    }
};

} // namespace content_test
