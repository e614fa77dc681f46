// Instantiate copies a described component from its field list: every field, references into the copied
// tree pointed at the copies, and nothing a hand-written copy would have to repeat.
#include "tests/engine/content/ContentTestSupport.h"

#include <stdexcept>

using namespace engine;
using namespace content_test;

namespace {

// A record in a list that refers into the tree, plus state code keeps beside the authored fields.
struct Row {
    Handle<Crop> Target;
    int Weight = 0;
    bool Visited = false; // runtime, not described
    // The list element carries its own field list, which is how a copy can reach the Target inside
    // each row and point it at the copied tree.
    static void Describe(ContentFields<Row>& fields) {
        fields.Field("Target", &Row::Target).Field("Weight", &Row::Weight);
    }
};

class Planner : public Component {
public:
    // The three members cover three forms of reference: a handle inside a record in a list, raw
    // component pointers in a list, and a single raw object pointer.
    std::vector<Row> _rows;
    std::vector<Transform*> _marks;
    SceneObject* _outside = nullptr;
    int runtime = 0; // not described: a copy starts without it
    static void Describe(ComponentFields<Planner>& fields) {
        fields.Field("_rows", &Planner::_rows)
            .Field("_marks", &Planner::_marks)
            .Field("_outside", &Planner::_outside);
    }
};

// Describes its fields but nobody registered it.
class Unlisted : public Component {
public:
    int _value = 0;
    static void Describe(ComponentFields<Unlisted>& fields) { fields.Field("_value", &Unlisted::_value); }
};

// Described, but only code can make one.
class Rooted : public Component {
public:
    // Declaring this constructor removes the default one, so a copy has no blank instance to start
    // from and fill.
    explicit Rooted(int value) : _value(value) {}
    int _value;
    static void Describe(ComponentFields<Rooted>& fields) { fields.Field("_value", &Rooted::_value); }
};

constexpr const char* kFieldTemplate = R"({
  "name": "Field",
  "components": {
    "PlantingField": {
      "_delay": 1.25, "_count": -7, "_enabled": false, "_precise": 0.125, "_big": 5000000000,
      "_title": "North", "_size": [1, 2], "_offset": [1, 2, 3], "_margin": [1, 2, 3, 4],
      "_turn": [0, 0, 90], "_tint": "#FF800040", "_curve": [[0, 0], [2, 1]], "_stage": "Harvesting",
      "_weights": [0.5, 1], "_presets": [{"Level": 1, "Coin": 100}, {"Coin": 250}],
      "_tiles": ["Tiles/*"], "_sign": "Sign", "_crop": "Crop", "_anchor": "Sign", "_spawn": "Field"},
    "Planner": {"_rows": [{"Target": "Crop", "Weight": 3}, {"Target": "Tiles/T1/Crop", "Weight": 4}],
                "_marks": ["Sign", "Tiles/T0"]},
    "Lamp": {"brightness": 3, "label": "porch"},
    "FlagMarker": {"_tag": "flag", "_raised": true}
  },
  "children": [
    {"name": "Sign", "position": [0, 2, 0]},
    {"name": "Crop", "components": {"Crop": {"_height": 2, "_label": "wheat"}}},
    {"name": "Tiles", "children": [
      {"name": "T0", "components": {"Tile": {"_column": 0, "_crop": "Crop"}},
       "children": [{"name": "Crop", "components": {"Crop": {"_height": 3}}}]},
      {"name": "T1", "components": {"Tile": {"_column": 1, "_crop": "Crop"}},
       "children": [{"name": "Crop", "components": {"Crop": {"_height": 4}}}]}
    ]}
  ]
})";

struct CloneFixture : ContentFixture {
    Scene& scene = scenes.CreateScene("Farm");
    // Inactive holders: nothing wakes, so what is compared is what was read and what was copied.
    SceneObject& originals = scene.CreateObject("Originals", false);
    SceneObject& copies = scene.CreateObject("Copies", false);

    // Described skips components the registry does not know, so without this line Planner's fields
    // would drop out of the comparison unnoticed.
    CloneFixture() { registry.Register<Planner>(); }

    // Every described field of every registered component in the tree, with paths made relative to
    // the tree's holder so an original and its copy read the same when the copy is right.
    Json Described(const SceneObject& object, const std::string& holderPath) {
        // Builds one object keyed by component type name, with children under "/" plus their name
        // so that the two kinds of key cannot clash. Two siblings with the same name would
        // overwrite each other here, so the compared trees need distinct sibling names.
        Json out = Json::object();
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            const Component& c = object.ComponentAt(i);
            const ComponentInfo* info = registry.Find(c);
            if (!info)
                continue;
            // The cast is needed because self takes a mutable component, while the tree is only
            // being read.
            Json fields = info->fields->WriteObject(info->self(const_cast<Component&>(c)));
            out[info->name] = Relative(fields, holderPath);
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            out["/" + object.Child(i).Name()] = Described(object.Child(i), holderPath);
        return out;
    }
    static Json Relative(const Json& value, const std::string& prefix) {
        if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            // Matching on the prefix plus "/" keeps a holder from matching a longer name that
            // merely starts the same. With the prefix "/Originals", "/Originals/Field/Sign"
            // becomes "~/Field/Sign", and the copy's "/Copies/Field/Sign" becomes the same text.
            // Other strings pass through unchanged.
            return text.rfind(prefix + "/", 0) == 0 ? Json("~" + text.substr(prefix.size())) : value;
        }
        Json out = value;
        // Arrays and objects are walked recursively; numbers, booleans and null have nothing to
        // rewrite.
        if (value.is_structured())
            for (auto it = out.begin(); it != out.end(); ++it)
                *it = Relative(*it, prefix);
        return out;
    }
};

} // namespace

TEST_F(CloneFixture, ACopyHasEveryDescribedFieldWithReferencesIntoItself) {
    Write("templates/Field.json", kFieldTemplate);
    SceneObject& original = Library().Instantiate(scenes, "Field", &originals);
    SceneObject& outside = scene.CreateObject("Outside");
    // Set in code because the target lies outside the template. Its path does not start with
    // either holder's path, so it stays absolute in both dumps, and they match only if the copy
    // refers to the same object.
    original.GetComponent<Planner>()->_outside = &outside;
    // Gives the undescribed members values other than their defaults, so that a copy which carried
    // them over could be told from one that started fresh.
    original.GetComponent<Planner>()->runtime = 9;
    original.GetComponent<Planner>()->_rows[0].Visited = true;

    SceneObject& copy = scenes.Instantiate(original, &copies);
    // Compares indented text so that a failure shows the differing line.
    EXPECT_EQ(Described(copy, copies.Path()).dump(2), Described(original, originals.Path()).dump(2));

    auto* field = copy.GetComponent<PlantingField>();
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->_tiles.size(), 2u);
    EXPECT_EQ(&field->_tiles[1]->Object(), copy.Find("Tiles/T1"));
    EXPECT_EQ(field->_tiles[0]->_crop.Get(), copy.Find("Tiles/T0/Crop")->GetComponent<Crop>())
        << "a copied tile's own reference points into the copy too";
    EXPECT_EQ(field->_sign.Get(), copy.Find("Sign"));
    EXPECT_EQ(field->_crop, copy.Find("Crop")->GetComponent<Crop>());
    EXPECT_EQ(field->_anchor, &copy.Find("Sign")->GetTransform()) << "transforms are remapped as well";
    EXPECT_EQ(field->_spawn.Name, "Field");

    auto* planner = copy.GetComponent<Planner>();
    ASSERT_EQ(planner->_rows.size(), 2u);
    EXPECT_EQ(planner->_rows[1].Target.Get(), copy.Find("Tiles/T1/Crop")->GetComponent<Crop>());
    EXPECT_EQ(planner->_rows[1].Weight, 4);
    EXPECT_EQ(planner->_marks[1], &copy.Find("Tiles/T0")->GetTransform());
    EXPECT_EQ(planner->_outside, &outside) << "a reference out of the copied tree stays";
    EXPECT_EQ(planner->runtime, 0) << "what is not described starts fresh";
    EXPECT_FALSE(planner->_rows[0].Visited) << "and so does a record's undescribed state";

    auto* lamp = copy.GetComponent<Lamp>();
    EXPECT_FLOAT_EQ(lamp->Brightness(), 3.0f);
    // The count sits on the copy's own component, so a value bypassing the setter would leave it
    // at 0 and a second assignment would make it 2.
    EXPECT_EQ(lamp->sets, 1) << "a property reaches the copy through its setter, once";
    EXPECT_EQ(copy.GetComponent<FlagMarker>()->_tag, "flag") << "fields a base describes are copied";
}

TEST_F(CloneFixture, ACopyKeepsTheEnabledFlagAndStartsItsOwnLifecycle) {
    Write("templates/Field.json", kFieldTemplate);
    SceneObject& original = Library().Instantiate(scenes, "Field", &originals);
    original.GetComponent<Lamp>()->SetEnabled(false);
    // Without a parent the copy becomes a root of the scene instead of landing under the inactive
    // holder, so its lifecycle can run. The resolver supplies the injection that the checks below
    // observe.
    SceneObject& copy = scenes.Instantiate(original, nullptr, &resolver);
    EXPECT_FALSE(copy.GetComponent<Lamp>()->Enabled());
    auto* field = copy.GetComponent<PlantingField>();
    EXPECT_TRUE(field->awake) << "a root copy in the active scene wakes";
    EXPECT_FLOAT_EQ(field->constructedDelay, 1.25f) << "fields are copied before injection";
    EXPECT_EQ(field->constructedTiles, 2u);
    EXPECT_FALSE(field->awakeBeforeConstruct);
    // The original still sits under the inactive holder, and copying it must not wake it.
    EXPECT_FALSE(original.GetComponent<PlantingField>()->awake);
}

TEST_F(CloneFixture, ADescribedClassCopiesWithoutARegistryButNotWithoutABlankInstance) {
    // The component goes on the holder itself, so the whole holder is what gets copied under
    // copies.
    originals.AddComponent<Unlisted>()._value = 4;
    SceneObject& copy = scenes.Instantiate(originals, &copies);
    ASSERT_NE(copy.GetComponent<Unlisted>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Unlisted>()->_value, 4)
        << "the field list is the class's, not the registry's";

    SceneObject& held = scene.CreateObject("Held", false);
    held.AddComponent<Rooted>(7);
    try {
        scenes.Instantiate(held, &copies);
        FAIL() << "copied a class that has no blank instance to copy into";
    } catch (const std::logic_error& error) {
        // The message has to name both the class and the path of the object, so that the author
        // can find it in a large tree.
        EXPECT_NE(std::string(error.what()).find("Rooted on /Held cannot be copied"), std::string::npos)
            << error.what();
    }
    // The one child is the successful Unlisted copy made earlier in this test; the failed attempt
    // must not add a second.
    EXPECT_EQ(copies.ChildCount(), 1u) << "nothing half-copied is left behind";
}
