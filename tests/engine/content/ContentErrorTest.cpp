// Broken content, one mistake per case, and the one error each must stop with.
#include "tests/engine/content/ContentTestSupport.h"

using namespace engine;
using namespace content_test;

namespace {

// One row is one parameterised test: the label, the full text of the scene file, and the exact
// message expected. The message is compared as a whole, so rewording an error means updating its
// row here.
struct BrokenCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores only, as GoogleTest requires.
    const char* name;
    const char* scene; // scenes/Level.json
    // Includes the path under content/, although the test writes the file with a path relative to
    // that folder.
    const char* error;
};

// Templates every case may use.
constexpr const char* kTile = R"({"components": {"Tile": {"_crop": "Crop"}},
  "children": [{"name": "Crop", "components": {"Crop": {}}}]})";

// Leaves its required field to each instance.
constexpr const char* kGate = R"({"components": {"Gate": {}}})";

// Messages run from the outside in: file, object path, component and field, then the reason. List
// positions count from 0, so "_weights[1]" is the second element and "_presets[1].Coins" a member
// of the second record. Parts that are not known yet are left out: an object with a bad name is
// reported under its parent, or with no object path at the top level. Grid instances are addressed
// by generated names such as Tile_0_0. Keep the WrongType row first, because the game load test
// further down takes index 0 and writes no templates.
const BrokenCase kBrokenScenes[] = {
    {"WrongType",
     R"({"objects": [{"name": "Farm", "children": [{"name": "Plot3", "children": [
        {"name": "Field", "components": {"PlantingField": {"_delay": "x"}}}]}]}]})",
     "content/scenes/Level.json: /Farm/Plot3/Field: PlantingField._delay: expected a number, got \"x\""},
    {"UnknownField", R"({"objects": [{"name": "F", "components": {"PlantingField": {"_dleay": 1}}}]})",
     "content/scenes/Level.json: /F: PlantingField._dleay: unknown field"},
    {"RequiredFieldLeftOut", R"({"objects": [{"name": "G", "components": {"Gate": {}}}]})",
     "content/scenes/Level.json: /G: Gate._key: is required"},
    {"RequiredFieldLeftToTheInstance", R"({"objects": [{"template": "Gate", "name": "G"}]})",
     "content/scenes/Level.json: /G: Gate._key: is required"},
    {"UnknownComponentType", R"({"objects": [{"name": "F", "components": {"PlantingFeld": {}}}]})",
     "content/scenes/Level.json: /F: unknown component type \"PlantingFeld\""},
    {"UnknownObjectMember", R"({"objects": [{"name": "F", "postion": [0, 0, 0]}]})",
     "content/scenes/Level.json: /F: postion: unknown member"},
    {"ObjectWithoutName", R"({"objects": [{"name": "A", "children": [{"active": true}]}]})",
     "content/scenes/Level.json: /A: name: every object needs one"},
    {"NameWithSlash", R"({"objects": [{"name": "A/B"}]})",
     "content/scenes/Level.json: name: expected a name without \"/\", got \"A/B\""},
    {"DanglingReference",
     R"({"objects": [{"name": "F", "components": {"PlantingField": {"_sign": "../Sign"}}}]})",
     "content/scenes/Level.json: /F: PlantingField._sign: no object at \"../Sign\""},
    {"ReferenceWithoutComponent",
     R"({"objects": [{"name": "F", "components": {"PlantingField": {"_crop": "/Barn"}}}, {"name": "Barn"}]})",
     "content/scenes/Level.json: /F: PlantingField._crop: \"/Barn\" has no Crop"},
    {"WildcardChildWithoutComponent",
     R"({"objects": [{"name": "F", "components": {"PlantingField": {"_tiles": ["T/*"]}},
        "children": [{"name": "T", "children": [{"name": "a", "components": {"Tile": {}}}, {"name": "b"}]}]}]})",
     "content/scenes/Level.json: /F: PlantingField._tiles: \"T/b\" has no Tile"},
    {"AboveTheSceneTop",
     R"({"objects": [{"name": "F", "components": {"PlantingField": {"_sign": "../../F"}}}]})",
     "content/scenes/Level.json: /F: PlantingField._sign: no object at \"../../F\""},
    {"MissingTemplate", R"({"objects": [{"template": "Tyle", "name": "T"}]})",
     "content/scenes/Level.json: /T: template: no template \"Tyle\" (content/templates/Tyle.json not found)"},
    {"TemplateNameNotText", R"({"objects": [{"template": 4}]})",
     "content/scenes/Level.json: template: expected a template name, got 4"},
    {"OverrideOutsideTemplate",
     R"({"objects": [{"template": "Tile", "overrides": {"Leaf": {"active": false}}}]})",
     "content/scenes/Level.json: /Tile: overrides: no object \"Leaf\" in the template"},
    {"OverrideUnknownMember", R"({"objects": [{"template": "Tile", "overrides": {"Crop": {"name": "x"}}}]})",
     "content/scenes/Level.json: /Tile/Crop: name: unknown member (overrides change active, position, "
     "rotation, "
     "scale and components)"},
    {"OverridesWithoutTemplate", R"({"objects": [{"name": "A", "overrides": {}}]})",
     "content/scenes/Level.json: /A: overrides: only a template instance has overrides"},
    {"OverrideValueWrongType",
     R"({"objects": [{"template": "Tile", "name": "T1", "overrides": {"Crop": {"components": {"Crop": {"_label": 3}}}}}]})",
     "content/scenes/Level.json: /T1/Crop: Crop._label: expected a string, got 3"},
    {"EnumName", R"({"objects": [{"name": "F", "components": {"PlantingField": {"_stage": "Ripe"}}}]})",
     "content/scenes/Level.json: /F: PlantingField._stage: expected a Stage name, got \"Ripe\""},
    {"EnumNumber", R"({"objects": [{"name": "F", "components": {"PlantingField": {"_stage": 1}}}]})",
     "content/scenes/Level.json: /F: PlantingField._stage: expected a Stage name, got 1"},
    {"WholeNumber", R"({"objects": [{"name": "F", "components": {"PlantingField": {"_count": 1.5}}}]})",
     "content/scenes/Level.json: /F: PlantingField._count: expected a whole number, got 1.5"},
    {"IntOutOfRange",
     R"({"objects": [{"name": "F", "components": {"PlantingField": {"_count": 3000000000}}}]})",
     "content/scenes/Level.json: /F: PlantingField._count: 3000000000 is out of range"},
    {"Bool", R"({"objects": [{"name": "F", "components": {"PlantingField": {"_enabled": 1}}}]})",
     "content/scenes/Level.json: /F: PlantingField._enabled: expected true or false, got 1"},
    {"VectorSize", R"({"objects": [{"name": "F", "components": {"PlantingField": {"_offset": [1, 2]}}}]})",
     "content/scenes/Level.json: /F: PlantingField._offset: expected an array of 3 numbers, got an array of "
     "2"},
    {"VectorElement",
     R"({"objects": [{"name": "F", "components": {"PlantingField": {"_offset": [1, "2", 3]}}}]})",
     "content/scenes/Level.json: /F: PlantingField._offset[1]: expected a number, got \"2\""},
    {"ColourText", R"({"objects": [{"name": "F", "components": {"PlantingField": {"_tint": "#12345G"}}}]})",
     "content/scenes/Level.json: /F: PlantingField._tint: expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or an "
     "array of 3 or 4 numbers, got \"#12345G\""},
    {"ColourChannel",
     R"({"objects": [{"name": "F", "components": {"PlantingField": {"_tint": [255, 0, 0]}}}]})",
     "content/scenes/Level.json: /F: PlantingField._tint[0]: a colour channel is between 0 and 1, got 255"},
    {"CurveKeyShape",
     R"({"objects": [{"name": "F", "components": {"PlantingField": {"_curve": [[0, 0, 1]]}}}]})",
     "content/scenes/Level.json: /F: PlantingField._curve[0]: expected a key [time, value] or [time, value, "
     "inTangent, outTangent], got an array of 3"},
    {"CurveKeyOrder",
     R"({"objects": [{"name": "F", "components": {"PlantingField": {"_curve": [[1, 0], [0.5, 1]]}}}]})",
     "content/scenes/Level.json: /F: PlantingField._curve[1]: keys are in time order, got 0.5 after 1"},
    {"ListElement",
     R"({"objects": [{"name": "F", "components": {"PlantingField": {"_weights": [1, "a"]}}}]})",
     "content/scenes/Level.json: /F: PlantingField._weights[1]: expected a number, got \"a\""},
    {"NestedRecordField",
     R"({"objects": [{"name": "F", "components": {"PlantingField": {"_presets": [{"Level": 1}, {"Coins": 2}]}}}]})",
     "content/scenes/Level.json: /F: PlantingField._presets[1].Coins: unknown field"},
    {"ListOfReferencesHoldsText",
     R"({"objects": [{"name": "F", "components": {"PlantingField": {"_tiles": [3]}}}]})",
     "content/scenes/Level.json: /F: PlantingField._tiles[0]: expected a path to an object, got 3"},
    {"TemplateFieldNamesMissingTemplate",
     R"({"objects": [{"name": "F", "components": {"PlantingField": {"_spawn": "Nope"}}}]})",
     "content/scenes/Level.json: /F: PlantingField._spawn: no template \"Nope\" (content/templates/Nope.json "
     "not "
     "found)"},
    {"GridWithoutRows", R"({"objects": [{"name": "G", "grid": {"template": "Tile", "columns": 2}}]})",
     "content/scenes/Level.json: /G: grid.rows: missing"},
    {"GridZeroColumns",
     R"({"objects": [{"name": "G", "grid": {"template": "Tile", "columns": 0, "rows": 2}}]})",
     "content/scenes/Level.json: /G: grid.columns: at least 1, got 0"},
    {"GridTooLarge",
     R"({"objects": [{"name": "G", "grid": {"template": "Tile", "columns": 1000, "rows": 1000}}]})",
     "content/scenes/Level.json: /G: grid: at most 10000 instances in one grid"},
    {"GridUnknownMember",
     R"({"objects": [{"name": "G", "grid": {"template": "Tile", "columns": 1, "rows": 1, "gap": 1}}]})",
     "content/scenes/Level.json: /G: grid.gap: unknown member"},
    {"GridOverrideField",
     R"({"objects": [{"name": "G", "grid": {"template": "Tile", "columns": 1, "rows": 1, "components": {"Tile": {"_column": "a"}}}}]})",
     "content/scenes/Level.json: /G/Tile_0_0: Tile._column: expected a whole number, got \"a\""},
    {"NotJson", R"({"objects": [)",
     "content/scenes/Level.json: not valid JSON: parse error at line 1, column 14: syntax error while "
     "parsing "
     "value - unexpected end of input; expected '[', '{', or a literal"},
    {"SceneWithoutObjects", R"({"things": []})", "content/scenes/Level.json: things: unknown member"},
    {"ComponentsNotObject", R"({"objects": [{"name": "F", "components": ["Crop"]}]})",
     "content/scenes/Level.json: /F: components: expected an object of component types, got an array of 1"},
    {"ChildrenNotArray", R"({"objects": [{"name": "F", "children": {"name": "x"}}]})",
     "content/scenes/Level.json: /F: children: expected an array of objects, got an object"},
    {"ScaleText", R"({"objects": [{"name": "F", "scale": "big"}]})",
     "content/scenes/Level.json: /F: scale: expected an array of 3 numbers, got \"big\""},
};

// ContentFixture is already a GoogleTest fixture, so only the parameter interface is added.
// Deriving from TestWithParam as well would bring in a second Test base.
class BrokenScene : public ContentFixture, public ::testing::WithParamInterface<BrokenCase> {};

} // namespace

TEST_P(BrokenScene, StopsWithOneErrorNamingFileObjectAndField) {
    // Both templates are written for every row, including rows that do not use them, so a row that
    // names Tile or Gate fails for its own mistake and not for a missing file. "Tyle" in the
    // MissingTemplate row has no file on purpose.
    Write("templates/Tile.json", kTile);
    Write("templates/Gate.json", kGate);
    Write("scenes/Level.json", GetParam().scene);
    // Equality on the whole string also proves that checking stops at one error, since a second
    // message or added text would fail the comparison. ErrorOf gives an empty string when nothing
    // went wrong, so content that is wrongly accepted fails here too.
    EXPECT_EQ(ErrorOf([&] { Library().CheckScene("Level"); }), GetParam().error);
}

// The generator replaces GoogleTest's numeric suffixes with the row labels, so a failing case or a
// test filter shows WrongType instead of 0. The label is turned into a std::string because the
// generator has to return one.
INSTANTIATE_TEST_SUITE_P(Content, BrokenScene, ::testing::ValuesIn(kBrokenScenes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentFixture, ARequiredFieldIsJudgedOnTheInstanceInItsSceneNotOnTheTemplateAlone) {
    // This template leaves out the required "_key" and must still pass when checked as a template.
    // The scene instance below supplies the value. The RequiredFieldLeftToTheInstance row covers
    // the opposite case, where the instance leaves it out as well and the scene is rejected.
    Write("templates/Gate.json", kGate);
    Write("scenes/Level.json",
          R"({"objects": [{"template": "Gate", "name": "G", "components": {"Gate": {"_key": "north"}}}]})");
    // CheckAll is used instead of CheckScene so that the template is also looked at on its own,
    // which is where a check made too early would complain.
    EXPECT_EQ(ErrorOf([&] { Library().CheckAll(); }), "");
    // Code that instantiates the template directly gets no error either, even though nothing has
    // filled in "_key". The requirement applies to instances written in a scene file.
    EXPECT_EQ(ErrorOf([&] { Library().Template("Gate").Instantiate(scenes); }), "") << "a pool's copy";
}

TEST_F(ContentFixture, GameLoadOfABrokenSceneGivesTheSameErrorAsTheCheck) {
    // Uses the first table row, which names no template, so the scene file is the only content
    // needed.
    Write("scenes/Level.json", kBrokenScenes[0].scene);
    // The load hands its error back through Error(), while the check is caught by ErrorOf.
    // Comparing both with the same table entry keeps the two routes from drifting apart in
    // wording.
    EXPECT_EQ(Load("Level").Error(), kBrokenScenes[0].error);
}

// Each template holds a different mistake. Only Bad is reached through the scene; the others are
// asked for by name, so one broken template cannot hide the error of another.
TEST_F(ContentFixture, MistakesInsideATemplateNameTheTemplateFile) {
    Write("templates/Bad.json", R"({"name": "Bad", "children": [
      {"name": "Crop", "components": {"Crop": {"_height": true}}}]})");
    // The leading slash makes this a path from the top, and no object called Missing exists there.
    // The template root has no name of its own, so the error calls it /Dangling after the file.
    Write("templates/Dangling.json", R"({"components": {"Tile": {"_crop": "/Missing"}}})");
    // The path goes up from the root and back down to the root's own name, so it would name an
    // existing object if paths were followed outside the template. It must still be refused,
    // because what lies above depends on where an instance is placed.
    Write("templates/Escape.json", R"({"name": "Escape", "components": {"Tile": {"_crop": "../Escape"}}})");
    // Loop holds Loop2 and Loop2 holds Loop again. Neither file is wrong alone, so the cycle is
    // found only by following both.
    Write("templates/Loop.json", R"({"children": [{"name": "Inner", "template": "Loop2"}]})");
    Write("templates/Loop2.json", R"({"children": [{"template": "Loop"}]})");
    Write("scenes/Level.json", R"({"objects": [{"template": "Bad"}]})");
    // Level.json is the file being checked, yet the message names Bad.json and gives the path from
    // the template's root, since that is the file the author has to edit.
    EXPECT_EQ(ErrorOf([&] { Library().CheckScene("Level"); }),
              "content/templates/Bad.json: /Bad/Crop: Crop._height: expected a number, got true");
    EXPECT_EQ(ErrorOf([&] { Library().Template("Dangling"); }),
              "content/templates/Dangling.json: /Dangling: Tile._crop: no object at \"/Missing\"");
    EXPECT_EQ(ErrorOf([&] { Library().Template("Escape"); }),
              "content/templates/Escape.json: /Escape: Tile._crop: no object at \"../Escape\"")
        << "a template's paths stay inside it";
    // Loading starts at Loop, but the error is placed in Loop2, the file whose reference closes
    // the circle. Without the cycle check, expanding these two would not end.
    EXPECT_EQ(ErrorOf([&] { Library().Template("Loop"); }),
              "content/templates/Loop2.json: /Loop2: template: template \"Loop\" contains itself");
    // The name is refused for its form, so the message is "not a content name" and not the "file
    // not found" that a well-formed but absent name gets.
    EXPECT_EQ(ErrorOf([&] { Library().Template("../secrets"); }),
              "content/templates/../secrets.json: not a content name");
}

// FarmSettings.json is rewritten for each mistake, so every load has to work from the text written
// just before it. The order matters towards the end, where CheckAll looks at everything in the
// folder and a leftover mistake would be reported in place of the intended one.
TEST_F(ContentFixture, MissingFilesAndBrokenSettingsNameTheirFile) {
    Write("settings/FarmSettings.json", R"({"Speed": 1, "_presets": [{"Level": "one"}]})");
    // An absent scene and an absent template give the same reason and differ in the folder named
    // in front of it.
    EXPECT_EQ(ErrorOf([&] { Library().CheckScene("Nope"); }), "content/scenes/Nope.json: file not found");
    EXPECT_EQ(ErrorOf([&] { Library().Template("Nope"); }), "content/templates/Nope.json: file not found");
    // The wrong value sits inside a record in a list, so the message has to carry the index and
    // the member, _presets[0].Level. The valid "Speed" beside it draws no complaint.
    EXPECT_EQ(
        ErrorOf([&] { Library().LoadSettings<FarmSettings>(); }),
        "content/settings/FarmSettings.json: FarmSettings._presets[0].Level: expected a whole number, got "
        "\"one\"");
    Write("settings/FarmSettings.json", R"({"Sped": 1})");
    EXPECT_EQ(ErrorOf([&] { Library().LoadSettings<FarmSettings>(); }),
              "content/settings/FarmSettings.json: FarmSettings.Sped: unknown field");
    // The file is valid JSON but its top level is a list, so there is no field to name and the
    // message stops at the class.
    Write("settings/FarmSettings.json", R"([1, 2])");
    EXPECT_EQ(ErrorOf([&] { Library().LoadSettings<FarmSettings>(); }),
              "content/settings/FarmSettings.json: FarmSettings: expected an object, got an array of 2");
    // "Others" holds names of settings classes, and this one is misspelt. The complaint is about
    // an unknown class, unlike the last case of this test, where the class is known but its file
    // is absent.
    Write("settings/FarmSettings.json", R"({"Others": ["TimingSetings"]})");
    EXPECT_EQ(ErrorOf([&] { Library().LoadSettings<FarmSettings>(); }),
              "content/settings/FarmSettings.json: FarmSettings.Others[0]: no settings class is called "
              "\"TimingSetings\"");
    // Leaves out the required FadeTime. Settings have no later instance to fill the gap, so the
    // loss is reported at load.
    Write("settings/TimingSettings.json", R"({"LoadingTime": 2})");
    EXPECT_EQ(ErrorOf([&] { Library().LoadSettings<TimingSettings>(); }),
              "content/settings/TimingSettings.json: TimingSettings.FadeTime: is required");
    // Repairs TimingSettings, and the next line clears the bad name from FarmSettings, so that the
    // orphan file is the only mistake left for CheckAll to find.
    Write("settings/TimingSettings.json", R"({"LoadingTime": 2, "FadeTime": 1})");
    Write("settings/FarmSettings.json", R"({})");
    // An empty object would be valid content for a class without required fields. The error is
    // that no class matches the file's name, which shows that CheckAll goes through the files
    // present and not only through the known classes.
    Write("settings/OrphanSettings.json", R"({})");
    EXPECT_EQ(ErrorOf([&] { Library().CheckAll(); }),
              "content/settings/OrphanSettings.json: no settings class is called \"OrphanSettings\"");
    // Has to go before the next CheckAll, which would otherwise stop at the orphan again.
    std::filesystem::remove(dir.Path() / "settings/OrphanSettings.json");
    // Removes the file but not the class, so the name used in "Others" below is still a known
    // class and only the lookup of its file can fail.
    std::filesystem::remove(dir.Path() / "settings/TimingSettings.json");
    Write("settings/FarmSettings.json", R"({"Others": ["TimingSettings"]})");
    // The message names two files: the one that holds the reference, with the position in its
    // list, and the one that has to be created. An absent settings file is an error here because
    // content refers to it.
    EXPECT_EQ(ErrorOf([&] { Library().CheckAll(); }),
              "content/settings/FarmSettings.json: FarmSettings.Others[0]: no settings file "
              "content/settings/TimingSettings.json")
        << "a settings asset named in content needs its file";
}
