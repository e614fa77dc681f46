/*
 * Writes small JSON templates into a temporary directory, loads them through a ContentLibrary and
 * checks the TweenAnimation components that come out. The registry must first be filled by
 * RegisterTweenContent(), and a template has to be on disk before it is instantiated. One test
 * follows authored fields through to a running tween, the other checks the error for a name that
 * does not exist.
 */
#include "engine/tween/TweenContent.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Inject.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <typeindex>

using namespace engine;

namespace {

// Hands out the tween manager and returns null for other types, which is enough for the one
// component these templates use.
struct Resolver : IResolver {
    TweenManager* tweens = nullptr;
    void* TryResolve(std::type_index type) override {
        return type == engine::TypeKey<TweenManager>() ? tweens : nullptr;
    }
};

} // namespace

class TweenContentTest : public ::testing::Test {
protected:
    TweenContentTest() {
        RegisterTweenContent(registry);
        tweens.Attach(loop);
        resolver.tweens = &tweens;
        scenes.SetResolver(&resolver);
        loop.SetFixedFrameDelta(0.1f);
    }
    ~TweenContentTest() override { tweens.Detach(); }

    // An ofstream does not create missing directories and would fail without a sound, so the
    // parent path is made first. The stream is a temporary and closes at the end of the statement,
    // which puts the text on disk before a library reads it.
    void Write(const std::string& file, const std::string& text) {
        std::filesystem::create_directories((dir.Path() / file).parent_path());
        std::ofstream(dir.Path() / file) << text;
    }

    testing_support::TempDir dir;
    ComponentRegistry registry;
    FrameLoop loop;
    TweenManager tweens;
    Resolver resolver;
    SceneManager scenes{loop};
    Scene& scene = scenes.CreateScene("Test");
};

TEST_F(TweenContentTest, ATemplateAuthorsItsAnimationsWithNamesCurvesAndTargets) {
    Write("templates/Bubble.json", R"({
      "name": "Bubble",
      "components": {"TweenAnimation": {
        "kind": "Scale", "target": "Icon", "value": [2, 2, 2, 0], "delay": 0.5, "duration": 2,
        "easeCurve": [[0, 0], [1, 1]], "loops": 2, "loopType": "Yoyo", "update": "Late", "unscaledTime": true
      }},
      "children": [{"name": "Icon"}]
    })");
    ContentLibrary library(dir.Path(), registry);
    SceneObject& bubble = library.Instantiate(scenes, "Bubble");
    auto* animation = bubble.GetComponent<TweenAnimation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->kind, TweenAnimationKind::Scale);
    // The template names its target by text; in the instance this must have become a reference to
    // the bubble's own child.
    EXPECT_EQ(animation->target.Get(), bubble.Find("Icon"));
    EXPECT_EQ(animation->easeCurve.Keys().size(), 2u);
    EXPECT_EQ(animation->Delay() + animation->Duration(), 2.5f);

    // No frame has run yet, so the tween must be available right after instantiation.
    Tween* tween = animation->GetTween();
    ASSERT_NE(tween, nullptr);
    EXPECT_EQ(tween->Loops(), 2);
    EXPECT_EQ(tween->GetLoopType(), LoopType::Yoyo);
    EXPECT_EQ(tween->GetUpdateType(), UpdateType::Late);
    EXPECT_TRUE(tween->IsUnscaledTime());
    tween->Restart();
    loop.GetTime().timeScale = 0; // unscaled time still runs
    // 15 frames of 0.1 s are 1.5 s. The delay takes 0.5 s, which leaves 1 s of a 2 s loop, still
    // on the first, forward swing from scale 1.
    for (int i = 0; i < 15; ++i)
        loop.Tick(0);
    // A second past the delay, on the straight curve: half way to 2.
    EXPECT_NEAR(bubble.Find("Icon")->GetTransform().LocalScale().x, 1.5f, 1e-4f);
}

TEST_F(TweenContentTest, UnknownNamesAreContentErrors) {
    Write("templates/Broken.json", R"({
      "name": "Broken", "components": {"TweenAnimation": {"kind": "Wobble"}}
    })");
    ContentLibrary library(dir.Path(), registry);
    try {
        library.Instantiate(scenes, "Broken");
        // Reached only if nothing was thrown; without it a silent load would pass the test.
        FAIL() << "an unknown kind loaded";
    } catch (const ContentError& error) {
        // The message must name both the field and the enum. The search is case-sensitive, so the
        // "Kind" inside "TweenAnimationKind" does not satisfy this first check.
        EXPECT_NE(std::string(error.what()).find("kind"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("TweenAnimationKind"), std::string::npos) << error.what();
    }
}
