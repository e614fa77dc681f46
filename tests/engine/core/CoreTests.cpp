/*
 * Drives scene objects, transforms, template copies, scene loading and injection through a real
 * FrameLoop and SceneManager. In the fixture-based tests, Recorder components append each hook
 * they receive to the vector behind g_journal, and the tests compare that text with the expected
 * order. Time moves only when a test calls Frame, so the checks between two calls see work that is
 * still waiting, such as a queued destruction or a half-loaded scene. Tests that expect errors
 * open a LogCapture before the failing step and read the message from it.
 */
#include "engine/base/FatalError.h"
#include "engine/core/Inject.h"
#include "engine/core/SceneManager.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

using namespace engine;

namespace {

// Points at the running fixture's journal and owns nothing. It is null outside a fixture, and
// Recorder then stays silent.
std::vector<std::string>* g_journal = nullptr;

// Writes every lifecycle call to the journal as "<tag>.<hook>".
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : _tag(std::move(tag)) {}
    std::string _tag;
    // Counted apart from the journal, so a test can clear the journal and still know how many
    // updates ran.
    int updates = 0;

protected:
    void Note(const char* hook) {
        if (g_journal)
            g_journal->push_back(_tag + "." + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class Idle : public Component {};

// Counts before it throws, so updates tells how often the hook was entered, even though no call
// ever finishes.
class Thrower : public Component {
public:
    int updates = 0;

protected:
    void Update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

struct Fixture : ::testing::Test {
    // The order of these members matters: scenes is built from loop and scene from scenes.
    // Destruction runs backwards, so the loop outlives the manager that refers to it.
    FrameLoop loop;
    SceneManager scenes{loop};
    Scene& scene = scenes.CreateScene("Test");
    std::vector<std::string> journal;
    Fixture() {
        // Each Tick gets 0 as its argument, so the step comes from this fixed delta and the result
        // does not hang on how fast the test runs.
        loop.SetFixedFrameDelta(0.02f);
        g_journal = &journal;
    }
    // This body runs before the members are destroyed, and journal goes before scenes does.
    // Clearing the pointer first keeps a hook called while the manager is torn down from writing
    // to a dead vector.
    ~Fixture() override { g_journal = nullptr; }
    void Frame() { loop.Tick(0); }
};

} // namespace

using Lifecycle = Fixture;

// Awake and OnEnable run inside AddComponent, while Start waits for the next frame and comes
// before that frame's FixedUpdate, Update and LateUpdate.
TEST_F(Lifecycle, RunsHooksInOrderFromAddToDestroy) {
    SceneObject& o = scene.CreateObject("A");
    o.AddComponent<Recorder>("r");
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.FixedUpdate",
                                                 "r.Update", "r.LateUpdate"}));
    journal.clear();
    // Destroy only queues the object. It still gets one full round of frame hooks, and OnDisable
    // and OnDestroy follow after LateUpdate.
    scenes.Destroy(o);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable",
                                                 "r.OnDestroy"}));
}

TEST_F(Lifecycle, InactiveObjectDefersAwakeUntilFirstActivation) {
    // The second argument creates the parent inactive. The child is not switched off itself, yet
    // it counts as inactive because its parent is.
    SceneObject& parent = scene.CreateObject("P", false);
    SceneObject& child = parent.CreateChild("C");
    child.AddComponent<Recorder>("c");
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    journal.clear();
    // No frame has run since the activation, so Start is still owed when the tree goes dark again.
    parent.SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
    journal.clear();
    Frame();
    EXPECT_TRUE(journal.empty()) << "an inactive tree is not updated and does not Start";
    // Awake ran at the first activation and is not repeated, so the journal opens with OnEnable,
    // followed by the Start that was still owed.
    parent.SetActive(true);
    Frame();
    EXPECT_EQ(journal[0], "c.OnEnable");
    EXPECT_EQ(journal[1], "c.Start");
}

TEST_F(Lifecycle, ActivationCascadesButRespectsChildrenTurnedOff) {
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& on = root.CreateChild("On");
    SceneObject& off = root.CreateChild("Off");
    on.AddComponent<Recorder>("on");
    off.AddComponent<Recorder>("off");
    // The child's own switch is separate from its parent's state. Turning the root off and on must
    // therefore send no hook to this child, which was already disabled and has to stay so.
    off.SetActive(false);
    journal.clear();
    root.SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"on.OnDisable"}));
    journal.clear();
    root.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"on.OnEnable"}));
    EXPECT_FALSE(off.ActiveInHierarchy());
}

TEST_F(Lifecycle, DisabledComponentStartsWhenFirstEnabled) {
    SceneObject& o = scene.CreateObject("A");
    auto& r = o.AddComponent<Recorder>("r");
    // AddComponent has already run Awake and OnEnable here. Disabling before the first frame holds
    // back Start as well as Update, and both arrive in the first frame after enabling.
    r.SetEnabled(false);
    Frame();
    EXPECT_EQ(r.updates, 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.Start"), 0);
    r.SetEnabled(true);
    Frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.Start"), 1);
    EXPECT_EQ(r.updates, 1);
}

TEST_F(Lifecycle, HandlesReadEmptyAfterEndOfFrameDestruction) {
    SceneObject& o = scene.CreateObject("A");
    SceneObject& child = o.CreateChild("B");
    // The component sits on the child while the parent is destroyed, so the empty handles below
    // also show that destruction takes the whole subtree.
    auto& r = child.AddComponent<Recorder>("r");
    Handle<SceneObject> object = o.Weak();
    Handle<Recorder> component = WeakRef(&r);
    // A handle to the derived type converts to one of the base type, and both must read empty once
    // the component is gone.
    Handle<Component> base = component;
    scenes.Destroy(o);
    EXPECT_TRUE(object) << "still alive until the end of the frame";
    EXPECT_TRUE(o.IsDestroying());
    Frame();
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_FALSE(base);
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    SceneObject& o = scene.CreateObject("A");
    auto& r = o.AddComponent<Recorder>("r");
    // Passing the component instead of its object removes just that component, again at the end of
    // the frame.
    scenes.Destroy(r);
    Frame();
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(o.ComponentCount(), 0u);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "r.OnDestroy"), journal.end());
}

TEST_F(Lifecycle, ExceptionInHookIsLoggedWithPathAndFrameGoesOn) {
    testing_support::LogCapture log;
    SceneObject& farm = scene.CreateObject("Farm");
    SceneObject& field = farm.CreateChild("Field");
    // The throwing component is added ahead of the recorder on the same object, so the recorder's
    // count shows that the exception ends one call and not the object's whole update.
    auto& bad = field.AddComponent<Thrower>();
    auto& good = field.AddComponent<Recorder>("good");
    Frame();
    // The second frame shows that a component that threw is neither disabled nor dropped: it is
    // entered again and logs again, hence two errors.
    Frame();
    EXPECT_EQ(bad.updates, 2);
    EXPECT_EQ(good.updates, 2);
    ASSERT_EQ(log.Count(LogLevel::Error, "boom"), 2);
    // The message is built from the object's path, the component type, the hook and the exception
    // text.
    EXPECT_TRUE(log.Contains("/Farm/Field: Thrower.Update: boom"));
}

TEST_F(Lifecycle, OnlyComponentsOverridingAFrameHookAreVisited) {
    EXPECT_EQ(ComponentTypeOf<Idle>::Get().hooks, 0);
    EXPECT_EQ(ComponentTypeOf<Thrower>::Get().hooks, uint8_t(Hook::Update));
    // The mask covers the frame hooks only: three bits, 1 + 2 + 4 = 7, for Update, LateUpdate and
    // FixedUpdate. Recorder's other overrides, such as Awake and Start, add nothing to it.
    EXPECT_EQ(ComponentTypeOf<Recorder>::Get().hooks, 7);
    struct Derived : Recorder {
        Derived() : Recorder("d") {}
    };
    // Derived overrides nothing itself, so the mask has to come from what its base overrides. A
    // check of the class's own members alone would give 0 and its updates would be skipped.
    EXPECT_EQ(ComponentTypeOf<Derived>::Get().hooks, 7) << "inherited overrides count";
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateFirstUpdatesNextFrame) {
    struct Spawner : Component {
        bool spawned = false;
        void Update() override {
            if (!spawned) {
                // Set before the add, so that later frames do not attach another Recorder.
                spawned = true;
                // This changes the object's component list while the update pass is running, so
                // the pass must cope with growth and leave the newcomer for the next frame.
                Object().AddComponent<Recorder>("late");
            }
        }
    };
    SceneObject& o = scene.CreateObject("A");
    o.AddComponent<Spawner>();
    Frame();
    auto* late = o.GetComponent<Recorder>();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->updates, 0);
    Frame();
    EXPECT_EQ(late->updates, 1);
}

TEST_F(Lifecycle, LifetimeTokenIsCancelledOnDisable) {
    SceneObject& o = scene.CreateObject("A");
    auto& r = o.AddComponent<Idle>();
    // Taken while enabled. Disabling cancels this token, and a token asked for while disabled is
    // already cancelled. After enabling, a new call gives a live one, so work started then needs a
    // fresh token.
    CancellationToken token = r.LifetimeToken();
    EXPECT_FALSE(token.IsCancellationRequested());
    o.SetActive(false);
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(r.LifetimeToken().IsCancellationRequested()) << "nothing may start on a disabled component";
    o.SetActive(true);
    EXPECT_FALSE(r.LifetimeToken().IsCancellationRequested());
}

// ---------------------------------------------------------------- transforms

TEST(TransformTest, WorldPoseComposesThroughParents) {
    FrameLoop loop;
    SceneManager scenes(loop);
    Scene& scene = scenes.CreateScene("T");
    SceneObject& parent = scene.CreateObject("P");
    SceneObject& child = parent.CreateChild("C");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), the 90 degree turn
    // about y takes +z to +x and gives (2, 0, 0), and adding (10, 0, 0) gives x = 12 and z = 0.
    Vec3 p = child.GetTransform().Position();
    EXPECT_NEAR(p.x, 12, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    // Setting a world position has to undo the parent's pose. (0, 5, 0) less (10, 0, 0) is (-10,
    // 5, 0), turned back it is (0, 5, -10), and halved it becomes the local position (0, 2.5, -5).
    child.GetTransform().SetPosition({0, 5, 0});
    EXPECT_NEAR(glm::length(child.GetTransform().Position() - Vec3(0, 5, 0)), 0, 1e-4);

    // The child's local values do not change below, so a cache keyed on them alone would miss the
    // parent's move. The version is what reveals it.
    uint64_t before = child.GetTransform().HierarchyVersion();
    parent.GetTransform().SetLocalPosition({11, 0, 0});
    EXPECT_NE(child.GetTransform().HierarchyVersion(), before)
        << "a parent's move changes the child's version";

    Vec3 world = child.GetTransform().Position();
    // Without a second argument SetParent keeps the world pose, so the local values are
    // recomputed. A null parent makes the child a root of the scene, which then has two.
    child.SetParent(nullptr);
    EXPECT_NEAR(glm::length(child.GetTransform().Position() - world), 0, 1e-4) << "world pose stays";
    EXPECT_EQ(scene.RootCount(), 2u);
}

TEST(TransformTest, EulerRoundTripAndLookRotation) {
    const Vec3 angles[] = {{0, 0, 0}, {30, 45, 0}, {-20, 170, 10}, {0, -90, 0}};
    for (Vec3 a : angles) {
        Quat q = EulerDegrees(a);
        Quat back = EulerDegrees(ToEulerDegrees(q));
        // Different angle triples can mean the same rotation, so the quaternions are compared
        // instead. q and -q are also the same rotation, hence the absolute value: a dot product of
        // -1 is a match too.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4) << a.x << "," << a.y << "," << a.z;
    }
    // LookRotation turns the forward axis, +z, towards the given direction.
    Quat look = LookRotation({1, 0, 0});
    Vec3 f = look * Vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1, 1e-5);
    // With the direction parallel to the up hint their cross product is zero, so a side axis
    // cannot be taken from it and another must be chosen.
    Quat up = LookRotation({0, 1, 0});
    EXPECT_NEAR((up * Vec3(0, 0, 1)).y, 1, 1e-5) << "looking along the up hint still works";
}

// ---------------------------------------------------------------- templates

namespace {
class Pointer : public Component {
public:
    Handle<SceneObject> target;
    int value = 0;

protected:
    // Remap gives the copy of an object that belongs to the cloned tree and returns any other
    // target unchanged. The value field is not touched here, so its arrival in the copy shows that
    // plain fields are copied too.
    void OnCloned(const CloneMap& map) override { target = map.Remap(target); }
};
} // namespace

TEST_F(Lifecycle, InstantiateDeepCopiesAndRemapsInnerReferences) {
    Scene& templates = scenes.CreateScene("Templates");
    SceneObject& prefab = templates.CreateObject("Tile", false);
    SceneObject& crop = prefab.CreateChild("Crop");
    crop.GetTransform().SetLocalPosition({0, 1, 0});
    auto& p = prefab.AddComponent<Pointer>();
    // One reference points inside the template and the other, set on crop below, points outside
    // it. The two must be treated differently in the copy.
    p.target = crop.Weak();
    p.value = 42;
    SceneObject& outside = scene.CreateObject("Outside");
    auto& q = crop.AddComponent<Pointer>();
    q.target = outside.Weak();

    SceneObject& holder = scene.CreateObject("Field");
    // The copy is created under holder and so belongs to holder's scene, although the template
    // lives in another one.
    SceneObject& copy = scenes.Instantiate(prefab, &holder);
    copy.SetActive(true);
    ASSERT_EQ(copy.ChildCount(), 1u);
    auto* pc = copy.GetComponent<Pointer>();
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->value, 42);
    EXPECT_EQ(pc->target.Get(), &copy.Child(0)) << "reference inside the template points at the copy";
    EXPECT_EQ(copy.Child(0).GetComponent<Pointer>()->target.Get(), &outside) << "outside references stay";
    EXPECT_EQ(copy.Child(0).GetTransform().LocalPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(&copy.GetScene(), &scene);
    // Activating the copy must not switch on the template it came from.
    EXPECT_FALSE(prefab.ActiveSelf());
}

namespace {
// A code-only component (no field list): its copy constructor copies, OnCloned remaps.
class Follower : public Component {
public:
    // A plain pointer, not owned. The copy constructor duplicates the address, so until OnCloned
    // runs the copy still aims at the template's transform.
    Transform* target = nullptr;

protected:
    void OnCloned(const CloneMap& map) override { target = map.Remap(target); }
};
} // namespace

namespace {
// Holds only what it makes at run time, and cannot be copied.
class Workshop : public Component {
public:
    // A unique_ptr member removes the implicit copy constructor, so Instantiate has to build this
    // component afresh and made is null in the copy.
    std::unique_ptr<int> made;
};
} // namespace

TEST_F(Lifecycle, AComponentWithNothingToCopyWithStartsFreshInTheCopy) {
    SceneObject& original = scene.CreateObject("Shed");
    original.AddComponent<Workshop>().made = std::make_unique<int>(3);
    SceneObject& copy = scenes.Instantiate(original);
    ASSERT_NE(copy.GetComponent<Workshop>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Workshop>()->made, nullptr);
}

TEST_F(Lifecycle, InstantiateMapsTransformsToTheirCopiesToo) {
    Scene& templates = scenes.CreateScene("Templates");
    SceneObject& prefab = templates.CreateObject("Cart", false);
    SceneObject& wheel = prefab.CreateChild("Wheel");
    // The target here is a Transform rather than an object, so the clone map must know the
    // transforms of the copied tree as well.
    prefab.AddComponent<Follower>().target = &wheel.GetTransform();
    SceneObject& outside = scene.CreateObject("Road");
    wheel.AddComponent<Follower>().target = &outside.GetTransform();

    SceneObject& copy = scenes.Instantiate(prefab);
    EXPECT_EQ(copy.GetComponent<Follower>()->target, &copy.Child(0).GetTransform());
    EXPECT_EQ(copy.Child(0).GetComponent<Follower>()->target, &outside.GetTransform());
}

// ---------------------------------------------------------------- scenes

TEST_F(Lifecycle, SceneLoadsOverFramesThenReplacesTheOldOneButKeepsPersistentObjects) {
    SceneObject& old = scene.CreateObject("Old");
    old.AddComponent<Recorder>("old");
    SceneObject& keep = scene.CreateObject("Keep");
    keep.AddComponent<Recorder>("keep");
    // Exempts the object from the removal of the old scene. Its handle must survive the load,
    // while the one to Old must read empty.
    scenes.DontDestroyOnLoad(keep);
    Handle<SceneObject> keepHandle = keep.Weak();
    Handle<SceneObject> oldHandle = old.Weak();

    SceneRecipe recipe;
    for (int i = 0; i < 6; ++i)
        recipe.steps.push_back(
            [i](Scene& s) { s.CreateObject("Obj" + std::to_string(i)).AddComponent<Recorder>("new"); });
    // Six steps at two a frame need three frames: progress is 2/6 = 1/3 after the first, and the
    // scene is activated in the third.
    scenes.SetLoadStepsPerFrame(2);
    SceneLoadOperation& op = scenes.LoadSceneAsync("Level", std::move(recipe));
    bool completed = false;
    op.OnCompleted([&](SceneLoadOperation&) { completed = true; });
    // Drops the Awake entries of Old and Keep, leaving only what happens during the load.
    journal.clear();
    Frame();
    EXPECT_NEAR(op.Progress(), 1.0f / 3.0f, 1e-6);
    EXPECT_FALSE(op.IsDone());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "new.Awake"), 0)
        << "objects wake when the scene activates";
    Frame();
    Frame();
    // The operation can still be read after it has finished, and the completion callback has run
    // by the end of the same frame.
    EXPECT_TRUE(op.IsDone());
    EXPECT_TRUE(completed);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "new.Awake"), 6);
    EXPECT_FALSE(oldHandle);
    EXPECT_TRUE(keepHandle);
    ASSERT_NE(scenes.ActiveScene(), nullptr);
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Level");
    EXPECT_NE(scenes.ActiveScene()->Find("Obj5"), nullptr);
}

TEST_F(Lifecycle, LoadBudgetRunsStepsPastTheCountWhileTimeIsLeft) {
    auto loadOf = [](std::string name) {
        SceneRecipe recipe;
        for (int i = 0; i < 5; ++i)
            recipe.steps.push_back([i](Scene& s) { s.CreateObject("Step" + std::to_string(i)); });
        return std::pair(std::move(name), std::move(recipe));
    };
    // The count is a minimum for each frame, and the budget lets further steps run while time is
    // left. With one step a frame and no budget, five steps would take several frames.
    scenes.SetLoadStepsPerFrame(1);
    scenes.SetLoadBudget(60.0f); // far more than five empty steps take
    auto [name, recipe] = loadOf("Quick");
    SceneLoadOperation& quick = scenes.LoadSceneAsync(name, std::move(recipe));
    Frame();
    EXPECT_TRUE(quick.IsDone()) << "the whole scene fits in one frame's budget";

    // A budget of zero leaves the count in charge: one of five steps runs, so progress is 1/5 =
    // 0.2.
    scenes.SetLoadBudget(0.0f);
    auto [countedName, countedRecipe] = loadOf("Counted");
    SceneLoadOperation& counted = scenes.LoadSceneAsync(countedName, std::move(countedRecipe));
    Frame();
    EXPECT_NEAR(counted.Progress(), 0.2f, 1e-6) << "without a budget the count alone rules";
}

TEST_F(Lifecycle, ALoadStepsBeforeRoutinesResumeSoAWaitingOneGoesOnInTheSameFrame) {
    SceneRecipe recipe;
    recipe.steps.push_back([](Scene& s) { s.CreateObject("Only"); });
    SceneLoadOperation& op = scenes.LoadSceneAsync("Level", std::move(recipe));
    // Where routines waiting on the frame resume (the task scheduler's order in the update phase).
    bool doneWhenRoutinesRan = false;
    const int routines = loop.AddHandler(Phase::Update, -100, [&] { doneWhenRoutinesRan = op.IsDone(); });
    Frame();
    EXPECT_TRUE(doneWhenRoutinesRan);
    // The handler captures locals of this test by reference, while loop belongs to the fixture and
    // outlives them, so it must be removed before the test returns.
    loop.RemoveHandler(routines);
}

TEST_F(Lifecycle, FailingSceneStepReportsErrorAndKeepsCurrentScene) {
    testing_support::LogCapture log;
    scene.CreateObject("Stay");
    SceneRecipe recipe;
    recipe.steps.push_back([](Scene&) { throw std::runtime_error("broken content"); });
    SceneLoadOperation& op = scenes.LoadSceneAsync("Bad", std::move(recipe));
    Frame();
    // A failed load also counts as done, so callers must look at Error to tell it from success.
    // The half-built scene is dropped and the current one stays.
    EXPECT_TRUE(op.IsDone());
    EXPECT_EQ(op.Error(), "broken content");
    EXPECT_EQ(scenes.FindScene("Bad"), nullptr);
    EXPECT_NE(scene.Find("Stay"), nullptr);
    EXPECT_TRUE(log.Contains("broken content"));
}

// ---------------------------------------------------------------- injection

namespace {
struct Wallet {
    int money = 5000;
};
struct Ads {};
class NeedsWallet : public Component {
public:
    Wallet* wallet = nullptr;
    // Starts as a non-null marker that is never dereferenced. Finding null afterwards proves that
    // Construct ran and was handed null for the missing optional service.
    Ads* ads = reinterpret_cast<Ads*>(1);
    bool awakeSawWallet = false;
    // The parameter type states the need: a reference is a required binding, a pointer an optional
    // one.
    void Construct(Wallet& w, Ads* a) {
        wallet = &w;
        ads = a;
    }

protected:
    // Records whether injection had already happened, which a check after AddComponent could not
    // tell.
    void Awake() override { awakeSawWallet = wallet != nullptr; }
};
struct MapResolver : IResolver {
    // Maps a type key to an object it does not own. The pointer loses its type here, so the key
    // must match the object's real type.
    std::map<std::type_index, void*> bound;
    void* TryResolve(std::type_index type) override {
        auto it = bound.find(type);
        return it == bound.end() ? nullptr : it->second;
    }
};
} // namespace

TEST_F(Lifecycle, ConstructIsInjectedBeforeAwakeAndMissingRequiredBindingIsReported) {
    Wallet wallet;
    MapResolver resolver;
    resolver.bound[TypeKey<Wallet>()] = &wallet;
    scenes.SetResolver(&resolver);
    auto& c = scene.CreateObject("A").AddComponent<NeedsWallet>();
    EXPECT_EQ(c.wallet, &wallet);
    EXPECT_EQ(c.ads, nullptr) << "optional parameter resolves to null";
    EXPECT_TRUE(c.awakeSawWallet);

    testing_support::LogCapture log;
    // Without a Wallet there is nothing to bind the reference parameter to, so Construct cannot be
    // called and the wallet stays null.
    resolver.bound.clear();
    auto& d = scene.CreateObject("B").AddComponent<NeedsWallet>();
    EXPECT_EQ(d.wallet, nullptr);
    EXPECT_TRUE(log.Contains("no binding for") && log.Contains("Wallet")) << "names the missing type";
    // The resolver is a local that the fixture's manager still points to, so it is detached before
    // it goes out of scope.
    scenes.SetResolver(nullptr);
}

TEST_F(Lifecycle, AMissingBindingHaltsTheGameAndNothingPlaysOnHalfInjected) {
    auto& running = scene.CreateObject("Running").AddComponent<Recorder>("R");
    Frame();
    const int updatesBefore = running.updates;
    ASSERT_GT(updatesBefore, 0);
    MapResolver resolver;
    // This resolver has no bindings at all. A missing required one halts the whole loop, not just
    // the component that asked for it.
    scenes.SetResolver(&resolver);
    testing_support::LogCapture log;
    auto& broken = scene.CreateObject("B").AddComponent<NeedsWallet>();
    scenes.SetResolver(nullptr);
    ASSERT_TRUE(loop.Halted());
    EXPECT_NE(loop.HaltError().find("/B"), std::string::npos) << loop.HaltError();
    EXPECT_NE(loop.HaltError().find("no binding for"), std::string::npos) << loop.HaltError();
    EXPECT_EQ(broken.wallet, nullptr);

    journal.clear();
    // Even Awake and OnEnable are withheld from a component added after the halt, as the empty
    // journal shows.
    auto& later = scene.CreateObject("Later").AddComponent<Recorder>("L");
    Frame();
    EXPECT_EQ(running.updates, updatesBefore) << "no frame hook runs once halted";
    EXPECT_EQ(later.updates, 0);
    // The streamed message is evaluated only when the check fails, so front is not called on an
    // empty journal.
    EXPECT_TRUE(journal.empty()) << journal.front();
    // Endings still run, so the game can shut down and save.
    scenes.Destroy(later.Object());
    Frame();
    // The ending hooks run although this component never had its Awake, so they cannot count on
    // anything Awake would have set up.
    EXPECT_EQ(journal, (std::vector<std::string>{"L.OnDisable", "L.OnDestroy"}));
}

TEST_F(Lifecycle, AFatalErrorFromAHookHaltsWhileOtherErrorsOnlyLog) {
    struct FailsFatally : Component {
        // The exception type decides the outcome: FatalError halts the loop, while the
        // runtime_error from Thrower is only logged.
        void Update() override { throw FatalError("content/settings/X.json: X.y: broken"); }
    };
    auto& thrower = scene.CreateObject("T").AddComponent<Thrower>();
    testing_support::LogCapture log;
    Frame();
    EXPECT_FALSE(loop.Halted()) << "an ordinary error ends that call only";
    EXPECT_GT(thrower.updates, 0);
    scene.CreateObject("F").AddComponent<FailsFatally>();
    Frame();
    ASSERT_TRUE(loop.Halted());
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // error begins with the object's path.
    EXPECT_EQ(loop.HaltError().rfind("/F: ", 0), 0u) << loop.HaltError();
    EXPECT_NE(loop.HaltError().find("FailsFatally.Update: content/settings/X.json: X.y: broken"),
              std::string::npos)
        << loop.HaltError();
}
