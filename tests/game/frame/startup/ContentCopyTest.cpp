// Every component the shipped content uses is copied by Instantiate from its field list: each described
// field of the copy reads as the original's, and references into the copied tree name the copies.
#include "engine/content/ContentLibrary.h"
#include "game/frame/startup/GameContent.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>

namespace {

using engine::Json;
using engine::SceneObject;

// Paths under `prefix` written as "~/...", so an original and a copy read alike when the copy is right.
// In place: a copy per level would copy each tree once for every level above its leaves.
void MakeRelative(Json& value, const std::string& prefix) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == prefix || text.rfind(prefix + "/", 0) == 0)
            value = Json("~" + text.substr(prefix.size()));
        return;
    }
    if (value.is_structured())
        for (Json& element : value)
            MakeRelative(element, prefix);
}

Json Relative(Json value, const std::string& prefix) {
    MakeRelative(value, prefix);
    return value;
}

int CountInner(const Json& value) {
    if (value.is_string())
        return value.get_ref<const std::string&>().rfind("~", 0) == 0 ? 1 : 0;
    int count = 0;
    if (value.is_structured())
        for (const auto& element : value)
            count += CountInner(element);
    return count;
}

struct ShippedCopies : ::testing::Test {
    engine::ComponentRegistry registry;
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    std::unique_ptr<engine::ContentLibrary> content;
    engine::Scene& scene = scenes.CreateScene("Copies");
    std::set<std::string> seen;
    int compared = 0;
    int innerReferences = 0;

    ShippedCopies() {
        furrow::RegisterGameContent(registry);
        content = std::make_unique<engine::ContentLibrary>(testing_support::ShippedContentDir(), registry);
    }

    // Copies the (inactive, so never woken) tree under `original` and compares it part by part.
    void CopyAndCompare(SceneObject& original, const std::string& file) {
        SceneObject& copy = scenes.Instantiate(original);
        copy.SetName(original.Name() + "Copy");
        Compare(original, copy, original.Path(), copy.Path(), file);
    }

    void Compare(const SceneObject& original, const SceneObject& copy, const std::string& originalRoot,
                 const std::string& copyRoot, const std::string& file) {
        ASSERT_EQ(copy.ComponentCount(), original.ComponentCount()) << file << " " << original.Path();
        ASSERT_EQ(copy.ChildCount(), original.ChildCount()) << file << " " << original.Path();
        for (std::size_t i = 0; i < original.ComponentCount(); ++i) {
            engine::Component& from = original.ComponentAt(i);
            engine::Component& to = copy.ComponentAt(i);
            const engine::ComponentInfo* info = registry.Find(from);
            if (!info)
                continue;
            ASSERT_EQ(registry.Find(to), info) << file << " " << original.Path();
            Json expected = Relative(info->fields->WriteObject(info->self(from)), originalRoot);
            Json actual = Relative(info->fields->WriteObject(info->self(to)), copyRoot);
            EXPECT_EQ(actual.dump(1), expected.dump(1))
                << file << ": " << info->name << " on " << original.Path() << " lost something in the copy";
            EXPECT_EQ(to.Enabled(), from.Enabled()) << file << " " << original.Path();
            seen.insert(info->name);
            ++compared;
            innerReferences += CountInner(expected);
        }
        for (std::size_t i = 0; i < original.ChildCount(); ++i)
            Compare(original.Child(i), copy.Child(i), originalRoot, copyRoot, file);
    }
};

} // namespace

TEST_F(ShippedCopies, EveryDescribedFieldOfEveryShippedComponentSurvivesInstantiate) {
    for (const std::string& name : content->TemplateNames()) {
        SceneObject& holder = scene.CreateObject("Template", false);
        const engine::ObjectTemplate& objectTemplate = content->Template(name);
        objectTemplate.Instantiate(scenes, &holder, nullptr);
        CopyAndCompare(holder, objectTemplate.File());
    }
    for (const std::string& name : content->SceneNames()) {
        SceneObject& holder = scene.CreateObject("Scene", false);
        content->BuildScene(name, holder);
        CopyAndCompare(holder, content->DisplayFile("scenes", name));
    }

    EXPECT_GT(innerReferences, 50) << "the shipped trees refer within themselves; the comparison must see it";
    std::vector<std::string> unused;
    for (const engine::ComponentInfo* info : registry.Components())
        if (!seen.count(info->name))
            unused.push_back(info->name);
    // Classes no shipped file names yet are not checked here; the engine's clone tests cover the kinds
    // of field they may hold.
    EXPECT_GT(seen.size(), registry.Components().size() / 2) << compared << " components compared";
    std::cout << seen.size() << " component classes in " << compared
              << " components checked; not in the shipped "
              << "content:";
    for (const std::string& name : unused)
        std::cout << " " << name;
    std::cout << "\n";
}
