// Transform watches: who hears of which change, and a move to another parent is told while the old
// chain still stands (a watcher that keeps counts along chains must undo them on the old one).
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Heard final : ITransformWatcher {
    std::vector<std::string> told;
    void OnTransformChanged(Transform& t, bool turnOnly) override {
        // The parent is read during the call, so the recorded text shows which chain stood at the
        // moment the watcher was told.
        const SceneObject* parent = t.Object().Parent();
        told.push_back(t.Object().Name() + (turnOnly ? " turned" : " changed") + " under " +
                       (parent ? parent->Name() : std::string("nothing")));
    }
};

struct WatchCase {
    const char* name;
    // Passed to AddWatch and RemoveWatch: whether the watcher also wants to hear of pure
    // rotations.
    bool turns;
    std::function<void(SceneObject& leaf, SceneObject& other)> change;
    // The exact calls in order; an empty list means that the watcher must hear nothing.
    std::vector<std::string> expected;
};

} // namespace

// A move to another parent is told twice, first under the old parent and again under the new one.
// The other changes give one call at most.
TEST(TransformWatch, ChangesAreToldByKindAndAMoveToAnotherParentBeforeItHappens) {
    const std::vector<WatchCase> cases = {
        {"a position",
         false,
         [](SceneObject& l, SceneObject&) {
             l.GetTransform().SetLocalPosition({1, 0, 0});
         },
         {"Leaf changed under Root"}},
        {"a scale",
         false,
         [](SceneObject& l, SceneObject&) {
             l.GetTransform().SetLocalScale({2, 2, 2});
         },
         {"Leaf changed under Root"}},
        {"a turn, not watched for turns",
         false,
         [](SceneObject& l, SceneObject&) {
             l.GetTransform().SetLocalEulerAngles({0, 30, 0});
         },
         {}},
        {"a turn, watched for turns",
         true,
         [](SceneObject& l, SceneObject&) {
             // The same turn as in the case before. Only the flag differs, and it makes the
             // difference between silence and one call marked as a turn.
             l.GetTransform().SetLocalEulerAngles({0, 30, 0});
         },
         {"Leaf turned under Root"}},
        {"another parent",
         false,
         [](SceneObject& l, SceneObject& o) { l.SetParent(&o, false); },
         {"Leaf changed under Root", "Leaf changed under Other"}},
    };
    for (const WatchCase& c : cases) {
        // Each case gets its own loop, scene and watcher, so a pose or a watch left by one cannot
        // affect the next.
        FrameLoop loop;
        SceneManager scenes(loop);
        Scene& scene = scenes.CreateScene("Watch");
        SceneObject& root = scene.CreateObject("Root");
        SceneObject& leaf = root.CreateChild("Leaf");
        SceneObject& other = scene.CreateObject("Other");
        Heard heard;
        leaf.GetTransform().AddWatch(heard, c.turns);
        c.change(leaf, other);
        EXPECT_EQ(heard.told, c.expected) << c.name;
        // Takes the same flag as AddWatch did. The position change that follows would be heard
        // with either flag, so silence proves that the watch is gone.
        leaf.GetTransform().RemoveWatch(c.turns);
        heard.told.clear();
        leaf.GetTransform().SetLocalPosition({5, 0, 0});
        EXPECT_TRUE(heard.told.empty()) << c.name << ": told after its last watch was removed";
    }
}
