/*
 * Writes small JSON content folders into a temporary directory, loads them through the content
 * library, and compares the resulting objects, settings and error texts with what the JSON says.
 * Scene tests share one path: Write puts the files in place, Library creates the loader on first
 * use, and Load ticks the frame loop until the operation is done, after which objects are found by
 * path and their components read. Files have to be written before the call that reads them. Field
 * tables, live components and the folder digest are tested directly, without loading a scene.
 */
#include "engine/content/ContentFingerprint.h"
#include "tests/engine/content/ContentTestSupport.h"
#include "tests/support/LogCapture.h"

#include <cmath>

using namespace engine;
using namespace content_test;

namespace {

// The height of 2 differs from the default of 1 in Crop, so a test can tell a template value from
// one that was not read. The path in _crop starts at the template's root, which lets each instance
// find its own child.
constexpr const char* kTileTemplate = R"({
  "name": "Tile",
  "components": {"Tile": {"_crop": "Crop"}},
  "children": [
    {"name": "Crop", "position": [0, 0.5, 0], "components": {"Crop": {"_height": 2, "_label": "wheat"}}}
  ]
})";

} // namespace

// ---------------------------------------------------------------- scenes

TEST_F(ContentFixture, SceneBuildsObjectsTransformsActiveFlagsAndEveryValueType) {
    // The scene below places no instance of this template. The file is there for _spawn, which
    // names it and is followed at the end of the test.
    Write("templates/Tile.json", kTileTemplate);
    // The values differ from the defaults in PlantingField, so a skipped field shows up: _enabled
    // is true in code and false here, _delay is 0.5 in code and 1.25 here. 5000000000 is above
    // 4294967296 and would not survive a pass through 32 bits.
    Write("scenes/Farm.json", R"({
      "objects": [
        {"name": "Farm", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
         "children": [
           {"name": "Field", "components": {"PlantingField": {
              "_delay": 1.25, "_count": -7, "_enabled": false, "_precise": 0.125, "_big": 5000000000,
              "_title": "North", "_size": [1, 2], "_offset": [1, 2, 3], "_margin": [1, 2, 3, 4],
              "_turn": [0, 0, 90], "_tint": "#FF800040", "_curve": [[0, 0], [2, 1]], "_stage": "Harvesting",
              "_weights": [0.5, 1], "_presets": [{"Level": 1, "Coin": 100}, {"Coin": 250}],
              "_spawn": "Tile"}}},
           {"name": "Hidden", "active": false, "scale": [1, 2, 3]}
         ]}
      ]
    })");
    SceneLoadOperation& op = Load("Farm");
    // LoadedScene is dereferenced on the next line, so a failed load has to end the test here.
    // Comparing the text instead of a flag prints the loader's own message.
    ASSERT_EQ(op.Error(), "");
    Scene& scene = *op.LoadedScene();
    SceneObject* farm = scene.Find("Farm");
    ASSERT_NE(farm, nullptr);
    EXPECT_EQ(farm->GetTransform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_NEAR(farm->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3);
    // A single number for scale fills all three axes, so 2 becomes (2, 2, 2). Hidden gives a list
    // instead and gets one factor per axis.
    EXPECT_EQ(farm->GetTransform().LocalScale(), Vec3(2.0f));
    SceneObject* hidden = scene.Find("Farm/Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_EQ(hidden->GetTransform().LocalScale(), Vec3(1, 2, 3));

    auto* field = scene.Find("Farm/Field")->GetComponent<PlantingField>();
    ASSERT_NE(field, nullptr);
    EXPECT_FLOAT_EQ(field->_delay, 1.25f);
    EXPECT_EQ(field->_count, -7);
    EXPECT_FALSE(field->_enabled);
    EXPECT_DOUBLE_EQ(field->_precise, 0.125);
    EXPECT_EQ(field->_big, 5000000000L);
    EXPECT_EQ(field->_title, "North");
    EXPECT_EQ(field->_size, Vec2(1, 2));
    EXPECT_EQ(field->_offset, Vec3(1, 2, 3));
    EXPECT_EQ(field->_margin, Vec4(1, 2, 3, 4));
    // The rotation is checked by its effect on a vector, because a quaternion and its negation are
    // the same rotation and a comparison of components could fail on a correct result.
    Vec3 up = field->_turn * Vec3(1, 0, 0);
    EXPECT_NEAR(up.y, 1.0f, 1e-5) << "90 degrees about z turns x into y";
    EXPECT_FLOAT_EQ(field->_tint.r, 1.0f);
    // The colour text is read as pairs of hex digits in the order red, green, blue, alpha: FF is
    // 255, 80 is 128, 00 is 0 and 40 is 64, each divided by 255.
    EXPECT_FLOAT_EQ(field->_tint.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(field->_tint.b, 0.0f);
    EXPECT_FLOAT_EQ(field->_tint.a, 64.0f / 255.0f);
    // The keys (0, 0) and (2, 1) rise by 0.5 per unit, giving 0.5 at 1 and 0.75 at 1.5. The second
    // sample matters: a symmetric eased curve also passes through 0.5 at the midpoint, but not
    // through 0.75 here.
    EXPECT_NEAR(field->_curve.Evaluate(1.0f), 0.5f, 1e-5) << "two-number keys make a straight line";
    EXPECT_NEAR(field->_curve.Evaluate(1.5f), 0.75f, 1e-5);
    EXPECT_EQ(field->_stage, Stage::Harvesting);
    EXPECT_EQ(field->_weights, (std::vector<float>{0.5f, 1.0f}));
    ASSERT_EQ(field->_presets.size(), 2u);
    EXPECT_EQ(field->_presets[0].Level, 1);
    EXPECT_EQ(field->_presets[1].Level, 0) << "a member left out keeps its default";
    EXPECT_EQ(field->_presets[1].Coin, 250);
    ASSERT_TRUE(field->_spawn);
    EXPECT_EQ(field->_spawn.Get().Name(), "Tile");
}

TEST_F(ContentFixture, ReferencesResolveByAbsoluteRelativeAndParentPathsAndFindComponents) {
    // A path starts at the object that holds the component: from /Farm/Field, "../Sign" goes up to
    // Farm and down to Sign, while "Plants/Wheat" goes straight down. A leading slash starts at
    // the top of the scene. Barn comes later in the text than the fields that name it, so those
    // references cannot be resolved while Field is being read. B stands before A so that sorting
    // by name would be noticed.
    Write("scenes/Farm.json", R"({
      "objects": [
        {"name": "Farm", "children": [
          {"name": "Field", "components": {"PlantingField": {
             "_sign": "../Sign", "_crop": "Plants/Wheat", "_anchor": "/Barn/Door",
             "_tiles": ["Tiles/*", "/Barn/Tile"]}},
           "children": [
             {"name": "Plants", "children": [{"name": "Wheat", "components": {"Crop": {}}}]},
             {"name": "Tiles", "children": [
               {"name": "B", "components": {"Tile": {"_crop": "/Farm/Field/Plants/Wheat"}}},
               {"name": "A", "components": {"Tile": {"_crop": null}}}]}
           ]},
          {"name": "Sign"}
        ]},
        {"name": "Barn", "children": [{"name": "Door"}, {"name": "Tile", "components": {"Tile": {}}}]},
        {"name": "Gate", "components": {"PlantingField": {"_sign": "../Barn/Door", "_anchor": "./../Farm"}}}
      ]
    })");
    EXPECT_EQ(ErrorOf([&] { Library().CheckScene("Farm"); }), "") << "the check and the game agree on paths";
    Scene& scene = *Load("Farm").LoadedScene();
    auto* gate = scene.Find("Gate")->GetComponent<PlantingField>();
    // Gate is a root object, so ".." leaves it for the level where Farm, Barn and Gate are
    // siblings, and Barn is found there. In "./../Farm" the leading dot stays on Gate before the
    // same step up.
    EXPECT_EQ(gate->_sign.Get(), scene.Find("Barn/Door")) << "above a root is the top of the scene";
    EXPECT_EQ(gate->_anchor, &scene.Find("Farm")->GetTransform());
    auto* field = scene.Find("Farm/Field")->GetComponent<PlantingField>();
    EXPECT_EQ(field->_sign.Get(), scene.Find("Farm/Sign"));
    // The field's type decides what is taken from the object at the path: the object itself for
    // _sign, its Crop component here, and its transform for _anchor.
    EXPECT_EQ(field->_crop, scene.Find("Farm/Field/Plants/Wheat")->GetComponent<Crop>());
    EXPECT_EQ(field->_anchor, &scene.Find("Barn/Door")->GetTransform());
    ASSERT_EQ(field->_tiles.size(), 3u) << "a wildcard takes every child, in order, then the listed path";
    EXPECT_EQ(field->_tiles[0].Get(), scene.Find("Farm/Field/Tiles/B")->GetComponent<Tile>());
    EXPECT_EQ(field->_tiles[1].Get(), scene.Find("Farm/Field/Tiles/A")->GetComponent<Tile>());
    EXPECT_EQ(field->_tiles[2].Get(), scene.Find("Barn/Tile")->GetComponent<Tile>());
    EXPECT_EQ(scene.Find("Farm/Field/Tiles/B")->GetComponent<Tile>()->_crop.Get(), field->_crop);
    EXPECT_FALSE(scene.Find("Farm/Field/Tiles/A")->GetComponent<Tile>()->_crop) << "null is no reference";
}

TEST_F(ContentFixture, TemplateInstancesTakeOverridesWithoutChangingTheTemplateOrEachOther) {
    Write("templates/Tile.json", kTileTemplate);
    // "components" applies to the instance's root and "overrides" is keyed by the path of an
    // object below it. Marker is not in the template, so naming it adds the component. The plain
    // instance comes second, so that a change leaking from Special into the template would appear
    // in it.
    Write("scenes/Farm.json", R"({
      "objects": [
        {"template": "Tile", "name": "Special", "position": [5, 0, 0],
         "components": {"Tile": {"_column": 3}, "Marker": {"_tag": "added"}},
         "overrides": {"Crop": {"active": false, "components": {"Crop": {"_height": 7}}}},
         "children": [{"name": "Extra"}]},
        {"template": "Tile"}
      ]
    })");
    Scene& scene = *Load("Farm").LoadedScene();
    SceneObject* special = scene.Find("Special");
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->GetTransform().LocalPosition(), Vec3(5, 0, 0));
    EXPECT_EQ(special->GetComponent<Tile>()->_column, 3);
    EXPECT_EQ(special->GetComponent<Marker>()->_tag, "added");
    SceneObject* crop = special->Find("Crop");
    ASSERT_NE(crop, nullptr);
    EXPECT_FALSE(crop->ActiveSelf());
    EXPECT_FLOAT_EQ(crop->GetComponent<Crop>()->_height, 7.0f);
    EXPECT_EQ(crop->GetComponent<Crop>()->_label, "wheat")
        << "fields not overridden keep the template's value";
    // The override of Crop names the active flag and one field, so the position set in the
    // template has to remain too.
    EXPECT_EQ(crop->GetTransform().LocalPosition(), Vec3(0, 0.5f, 0));
    EXPECT_NE(special->Find("Extra"), nullptr);
    EXPECT_EQ(special->GetComponent<Tile>()->_crop.Get(), crop->GetComponent<Crop>())
        << "a path inside the template resolves inside its own instance";

    SceneObject* plain = scene.Find("Tile");
    ASSERT_NE(plain, nullptr) << "an instance without a name keeps the template root's name";
    // The template does not set _column, so the default of -1 from the Tile class is expected. A 3
    // here would have come from Special.
    EXPECT_EQ(plain->GetComponent<Tile>()->_column, -1);
    EXPECT_EQ(plain->GetComponent<Marker>(), nullptr);
    EXPECT_FLOAT_EQ(plain->Find("Crop")->GetComponent<Crop>()->_height, 2.0f);
    EXPECT_EQ(plain->GetComponent<Tile>()->_crop.Get(), plain->Find("Crop")->GetComponent<Crop>());
}

TEST_F(ContentFixture, GridLaysOutNamedInstancesOnTheGroundWithSharedOverrides) {
    Write("templates/Tile.json", kTileTemplate);
    Write("scenes/Farm.json", R"({
      "objects": [
        {"name": "Field", "components": {"PlantingField": {"_tiles": ["Tiles/*"]}}, "children": [
          {"name": "Tiles", "position": [10, 0, 0],
           "grid": {"template": "Tile", "columns": 3, "rows": 2, "spacing": [2, 1.5], "centered": true,
                    "name": "T{row}{column}", "components": {"Tile": {"_stage": "Irrigating"}},
                    "overrides": {"Crop": {"components": {"Crop": {"_label": "corn"}}}}}}
        ]}
      ]
    })");
    Scene& scene = *Load("Farm").LoadedScene();
    SceneObject* tiles = scene.Find("Field/Tiles");
    ASSERT_NE(tiles, nullptr);
    ASSERT_EQ(tiles->ChildCount(), 6u);
    // "{row}{column}" puts the row first, and instances are built row by row. Index 4 in three
    // columns is row 1, column 1, hence T11.
    const std::vector<std::string> names = {"T00", "T01", "T02", "T10", "T11", "T12"};
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        SceneObject& tile = tiles->Child(i);
        EXPECT_EQ(tile.Name(), names[i]);
        float column = static_cast<float>(i % 3), row = static_cast<float>(i / 3);
        // Columns run along x and rows along z. Centring takes off half the span counted in cells,
        // (3 - 1) / 2 = 1 for columns and (2 - 1) / 2 = 0.5 for rows, so T00 lies at (-2, 0,
        // -0.75) and T12 at (2, 0, 0.75). The positions are local, so the 10 on Tiles does not
        // enter.
        EXPECT_EQ(tile.GetTransform().LocalPosition(), Vec3((column - 1) * 2, 0, (row - 0.5f) * 1.5f));
        EXPECT_EQ(tile.GetComponent<Tile>()->_stage, Stage::Irrigating);
        EXPECT_EQ(tile.Find("Crop")->GetComponent<Crop>()->_label, "corn");
        EXPECT_EQ(tile.GetComponent<Tile>()->_crop.Get(), tile.Find("Crop")->GetComponent<Crop>());
    }
    auto* field = scene.Find("Field")->GetComponent<PlantingField>();
    ASSERT_EQ(field->_tiles.size(), 6u)
        << "references to grid instances resolve after the whole scene exists";
    EXPECT_EQ(field->_tiles[4].Get(), tiles->Child(4).GetComponent<Tile>());
}

TEST_F(ContentFixture, SceneLoadSpreadsOverFramesAndInjectsOnceFieldsAndReferencesAreSet) {
    Write("templates/Tile.json", kTileTemplate);
    Write("scenes/Farm.json", R"({
      "objects": [
        {"name": "Field", "components": {"PlantingField": {"_delay": 3, "_tiles": ["Tiles/*"]}},
         "children": [{"name": "Tiles", "grid": {"template": "Tile", "columns": 10, "rows": 6}}]},
        {"name": "Barn"},
        {"name": "Road"}
      ]
    })");
    // The resolver has to be in place before the load starts, since the load's last step injects
    // the components.
    scenes.SetResolver(&resolver);
    // With one step per frame, the number of ticks equals the number of load steps, which is what
    // the count below relies on.
    scenes.SetLoadStepsPerFrame(1);
    SceneLoadOperation& op = Library().LoadSceneAsync(scenes, "Farm");
    std::vector<float> progress;
    while (!op.IsDone()) {
        loop.Tick(0);
        progress.push_back(op.Progress());
        // Ends the test if the operation never finishes; otherwise the loop would run forever.
        ASSERT_LT(progress.size(), 100u);
    }
    // Field, three chunks of 25 grid instances, Barn, Road, then the step that links and injects.
    EXPECT_EQ(progress.size(), 7u);
    // Strict growth means that no frame passes without progress, including the frames spent inside
    // the grid.
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    auto* field = op.LoadedScene()->Find("Field")->GetComponent<PlantingField>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->service, &resolver.service);
    EXPECT_EQ(resolver.service.constructs, 1) << "injected once, by the content loader";
    // The field starts at 0.5 in code and the recorded copy at -1, so 3 proves that the authored
    // value was set before Construct ran.
    EXPECT_FLOAT_EQ(field->constructedDelay, 3.0f);
    // The 10 by 6 grid gives 60 tiles. They are built in steps after Field's own, so injecting
    // Field as soon as it was created would have recorded fewer.
    EXPECT_EQ(field->constructedTiles, 60u);
    EXPECT_FALSE(field->awakeBeforeConstruct);
    EXPECT_TRUE(field->awake);
    EXPECT_EQ(scenes.Resolver(), &resolver) << "the scene manager gets its injector back";
}

TEST_F(ContentFixture, FailedStepReportsTheErrorAndKeepsTheCurrentScene) {
    Write("scenes/Good.json", R"({"objects": [{"name": "Keep"}]})");
    Write("scenes/Bad.json", R"({"objects": [{"name": "A", "components": {"Crop": {"_height": "tall"}}}]})");
    // A good scene is loaded first so that there is an active one for the failed load to leave
    // alone.
    ASSERT_EQ(Load("Good").Error(), "");
    // The capture starts after the good load, so the text looked for below comes from the failing
    // one.
    testing_support::LogCapture log;
    SceneLoadOperation& op = Load("Bad");
    // The message goes from the outside in: file, object path, component and field, then the
    // problem with the offending value written as JSON, which is why tall is in quotes.
    EXPECT_EQ(op.Error(), "content/scenes/Bad.json: /A: Crop._height: expected a number, got \"tall\"");
    ASSERT_NE(scenes.ActiveScene(), nullptr);
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Good");
    EXPECT_TRUE(log.Contains("expected a number"));
    EXPECT_EQ(Library().FailedLoad(), op.Error()) << "the game reads it to stop";
}

// ---------------------------------------------------------------- templates at run time

TEST_F(ContentFixture, InstantiateByNameBuildsAnInjectedActiveCopyEachTime) {
    // The wildcard alone takes the children of the root that holds the component. The single child
    // carries both a Crop and a Tile, so _crop and _tiles each find their own component type on
    // the same object.
    Write("templates/Pool/Field.json", R"({
      "components": {"PlantingField": {"_crop": "Crop", "_tiles": ["*"]}},
      "children": [{"name": "Crop", "components": {"Crop": {}, "Tile": {}}}]
    })");
    Scene& scene = scenes.CreateScene("Level");
    SceneObject& holder = scene.CreateObject("Holder");
    // Set before the first copy is made, because Instantiate injects during the call and no later
    // frame is run here.
    scenes.SetResolver(&resolver);
    SceneObject& a = Library().Instantiate(scenes, "Pool/Field", &holder);
    SceneObject& b = Library().Instantiate(scenes, "Pool/Field");
    EXPECT_EQ(a.Name(), "Field") << "a root without a name takes the template's file name";
    EXPECT_EQ(a.Parent(), &holder);
    // With no parent given, the copy becomes a root object in the scene created above.
    EXPECT_EQ(&b.GetScene(), &scene);
    EXPECT_EQ(b.Parent(), nullptr);
    auto* fa = a.GetComponent<PlantingField>();
    auto* fb = b.GetComponent<PlantingField>();
    EXPECT_TRUE(a.ActiveInHierarchy());
    EXPECT_TRUE(fa->awake);
    EXPECT_EQ(fa->service, &resolver.service);
    EXPECT_EQ(fa->_crop, a.Find("Crop")->GetComponent<Crop>());
    // Each copy's reference must lead to its own child. Two copies sharing one Crop would fail on
    // this line or the one before.
    EXPECT_EQ(fb->_crop, b.Find("Crop")->GetComponent<Crop>());
    ASSERT_EQ(fa->_tiles.size(), 1u);
    EXPECT_EQ(fa->_tiles[0].Get(), a.Find("Crop")->GetComponent<Tile>());
    EXPECT_EQ(resolver.service.constructs, 2);
}

// ---------------------------------------------------------------- settings

TEST_F(ContentFixture, SettingsReadNestedRecordsEnumNamesAndTemplateNames) {
    // The farm settings name this template and the timing settings, so both files are written
    // along with them.
    Write("templates/Tile.json", kTileTemplate);
    Write("settings/TimingSettings.json", R"({"LoadingTime": 1, "FadeTime": 1})");
    Write("settings/FarmSettings.json", R"({
      "Speed": 4.5, "FirstStage": "Irrigating", "TileTemplate": "Tile", "Others": ["TimingSettings"],
      "_presets": [{"Level": 0, "Coin": 100}, {"Level": 3, "Coin": 400}]
    })");
    std::unique_ptr<FarmSettings> settings = Library().LoadSettings<FarmSettings>();
    EXPECT_FLOAT_EQ(settings->Speed, 4.5f);
    EXPECT_EQ(settings->FirstStage, Stage::Irrigating);
    ASSERT_EQ(settings->_presets.size(), 2u);
    EXPECT_EQ(settings->_presets[1].Coin, 400);
    // A settings reference is compared by the name it holds; the referenced record is not loaded
    // to make this comparison.
    EXPECT_EQ(settings->Others, (std::vector<SettingsRef>{{"TimingSettings"}}));
    // The scene is created before the template is instantiated, since the copy needs a scene to
    // live in.
    Scene& scene = scenes.CreateScene("Level");
    SceneObject& tile = settings->TileTemplate.Instantiate(scenes);
    EXPECT_EQ(&tile.GetScene(), &scene);
    EXPECT_NE(tile.GetComponent<Tile>(), nullptr);
}

TEST_F(ContentFixture, CheckAllLoadsEverySettingsTemplateAndSceneFile) {
    Write("templates/Tile.json", kTileTemplate);
    Write("settings/FarmSettings.json", R"({"Speed": 2})");
    // Both members of TimingSettings are required, so a file lacking either could not take part in
    // a check that is expected to succeed.
    Write("settings/TimingSettings.json", R"({"LoadingTime": 2, "FadeTime": 0.5})");
    Write("scenes/Farm.json", R"({"objects": [{"template": "Tile"}]})");
    EXPECT_EQ(ErrorOf([&] { Library().CheckAll(); }), "");
    EXPECT_EQ(scenes.SceneCount(), 1u) << "checks build nothing in the game's scenes";

    // The same library object is used again, so this also shows that CheckAll notices a scene file
    // added after its first run. The valid files are still there, and the error must name the
    // broken one.
    Write("scenes/Broken.json", R"({"objects": [{"name": "X", "components": {"Tile": {"_crop": "Nope"}}}]})");
    EXPECT_EQ(ErrorOf([&] { Library().CheckAll(); }),
              "content/scenes/Broken.json: /X: Tile._crop: no object at \"Nope\"");
}

// ---------------------------------------------------------------- tools

TEST_F(ContentFixture, RegistryReadsAndWritesOneFieldOfALiveComponent) {
    Scene& scene = scenes.CreateScene("Level");
    SceneObject& object = scene.CreateObject("Field");
    // The child must exist before _sign is set: on a live component the path is resolved during
    // SetField, with no later link step.
    object.CreateChild("Sign");
    auto& field = object.AddComponent<PlantingField>();
    registry.SetField(field, "_delay", Json(2.5));
    EXPECT_FLOAT_EQ(field._delay, 2.5f);
    EXPECT_EQ(registry.GetField(field, "_delay"), Json(2.5));
    registry.SetField(field, "_sign", Json("Sign"));
    EXPECT_EQ(field._sign.Get(), object.Find("Sign"));
    // The reference was set by a path relative to Field but is written back as an absolute one,
    // which means the same from any object.
    EXPECT_EQ(registry.GetField(field, "_sign"), Json("/Field/Sign"));
    registry.SetField(field, "_stage", Json("Harvesting"));
    // An enum is written by name and not as its number, 2, so the result can be passed to SetField
    // again.
    EXPECT_EQ(registry.GetField(field, "_stage"), Json("Harvesting"));

    // Returns the text of a ContentValueError, or nothing when fn succeeds. SetField has no file
    // to report, so these messages begin at the component, whereas a scene load puts the file and
    // the object path in front. Other exception types pass through and fail the test.
    auto message = [&](auto&& fn) -> std::string {
        try {
            fn();
        } catch (const ContentValueError& error) {
            return error.what();
        }
        return "";
    };
    EXPECT_EQ(message([&] { registry.SetField(field, "_dleay", Json(1)); }),
              "PlantingField._dleay: unknown field");
    // A fraction is refused for an int field instead of being cut to 1.
    EXPECT_EQ(message([&] { registry.SetField(field, "_count", Json(1.5)); }),
              "PlantingField._count: expected a whole number, got 1.5");
    EXPECT_EQ(message([&] { registry.SetField(field, "_sign", Json("Nope")); }),
              "PlantingField._sign: no object at \"Nope\"");
}

TEST_F(ContentFixture, PropertiesGoThroughTheirSetters) {
    Write("scenes/Room.json",
          R"({"objects": [{"name": "Lamp", "components": {"Lamp": {"brightness": -2, "label": "hall"}}}]})");
    Scene& scene = *Load("Room").LoadedScene();
    auto* lamp = scene.Find("Lamp")->GetComponent<Lamp>();
    EXPECT_FLOAT_EQ(lamp->Brightness(), 0.0f) << "the setter's own rule applies";
    // One authored value must lead to exactly one setter call, so neither a default nor a second
    // pass goes through the setter.
    EXPECT_EQ(lamp->sets, 1);
    EXPECT_EQ(lamp->Label(), "hall");
    EXPECT_EQ(registry.GetField(*lamp, "label"), Json("hall"));
    Write("scenes/Bad.json",
          R"({"objects": [{"name": "Lamp", "components": {"Lamp": {"brightness": "on"}}}]})");
    // A value of the wrong type is reported for a property in the same form as for a plain field,
    // under the property's authored name.
    EXPECT_EQ(ErrorOf([&] { Library().CheckScene("Bad"); }),
              "content/scenes/Bad.json: /Lamp: Lamp.brightness: expected a number, got \"on\"");
}

TEST(ComponentRegistry, InheritedFieldsComeFirstAndRegisteringTwiceIsAnError) {
    // Field tables come from the type alone, so this part needs no registry and no fixture.
    const FieldTable& flag = FieldTableOf<FlagMarker>();
    ASSERT_EQ(flag.Fields().size(), 2u);
    EXPECT_EQ(flag.Fields()[0]->Name(), "_tag");
    EXPECT_EQ(flag.Fields()[1]->Name(), "_raised");
    // PlainMarker inherits the static Describe of Marker, which fills in _tag and nothing else.
    EXPECT_EQ(FieldTableOf<PlainMarker>().Fields().size(), 1u)
        << "a class without Describe has its base's fields";
    FlagMarker marker;
    FieldTableOf<FlagMarker>().ReadObject(&marker, ParseJson(R"({"_tag": "x", "_raised": true})"),
                                          ContentReadContext("FlagMarker"));
    EXPECT_EQ(marker._tag, "x");
    EXPECT_TRUE(marker._raised);

    ComponentRegistry registry;
    registry.Register<Crop>();
    EXPECT_THROW(registry.Register<Crop>(), std::logic_error);
    // Names must be unique as well as types: Tile is not registered yet, but the name Crop is
    // taken. The lookup below shows that the refused call did not replace the first entry.
    EXPECT_THROW(registry.Register<Tile>("Crop"), std::logic_error);
    EXPECT_EQ(registry.Find("Crop")->type, &typeid(Crop));
    // The content name is the bare class name, without the namespace it is declared in.
    EXPECT_EQ(ContentTypeName<content_test::Crop>(), "Crop");
}

// The digest a game keys its content check on: any change to a file's bytes, its name or the set of
// files changes it; the same files in another folder give the same digest.
TEST_F(ContentFixture, TheFingerprintFollowsEveryFileAndNothingElse) {
    Write("templates/Tile.json", kTileTemplate);
    Write("scenes/Farm.json", R"({"objects": []})");
    const std::uint64_t first = ContentFingerprint(dir.Path());
    EXPECT_EQ(ContentFingerprint(dir.Path()), first) << "read twice";

    testing_support::TempDir other;
    std::filesystem::copy(dir.Path(), other.Path(), std::filesystem::copy_options::recursive);
    EXPECT_EQ(ContentFingerprint(other.Path()), first) << "a copy elsewhere";

    // The added space leaves the JSON value the same, so this shows that the digest follows the
    // bytes of the file and not its parsed content.
    Write("scenes/Farm.json", R"({"objects": [ ]})");
    const std::uint64_t edited = ContentFingerprint(dir.Path());
    EXPECT_NE(edited, first) << "one byte more";
    // The bytes stay the same here and the name alone changes. Each digest is compared with the
    // one just before it, so every step tests a single kind of change.
    std::filesystem::rename(dir.Path() / "scenes/Farm.json", dir.Path() / "scenes/Farm2.json");
    const std::uint64_t renamed = ContentFingerprint(dir.Path());
    EXPECT_NE(renamed, edited);
    // The file has no bytes to contribute, so its name or presence must count. It also lies in a
    // folder that holds no scenes, templates or settings.
    Write("sounds/Click.wav", "");
    EXPECT_NE(ContentFingerprint(dir.Path()), renamed) << "an empty file added";
}
