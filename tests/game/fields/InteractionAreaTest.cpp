// Interaction areas: detection of what touches them and the activation area's wait-with-the-stick-
// released rule, step by step through its states.
#include "tests/game/fields/HarvestTestSupport.h"

#include "engine/tween/TweenAnimation.h"
#include "game/fields/IBackpack.h"
#include "game/fields/areas/ActivatableArea.h"
#include "game/fields/areas/TriggerableItem.h"
#include "game/ui/SelfTweenController.h"

#include <string>
#include <vector>

using namespace engine;
using namespace furrow;
using harvest_test::HarvestFixture;

namespace {

// A staff worker's body: a backpack holder that is not the player.
class StaffHolder : public Component, public IBackpack {
public:
    // Null is enough here, since the tests only compare which holder an area hands back and do not
    // ask one for its store.
    IHarvestBackpack* HarvestBackpack() const override { return nullptr; }
    void SetHarvestBackpack(IHarvestBackpack*) override {}
    void Init(IHarvestBackpack&) override {}
};

// Notes what the base hands it, as the barn or a converter area would act on it.
class RecordingArea : public ActivatableArea<IBackpack> {
public:
    // Each of the three hooks adds a word, so an empty log proves that none of them ran.
    std::vector<std::string> log;
    // Holders are kept by address, so a test can tell the player from the staff worker as well as
    // count the calls.
    std::vector<IBackpack*> interacted;
    std::vector<IBackpack*> exited;

protected:
    void OnEntered() override { log.push_back("entered"); }
    void OnInteracted(IBackpack& component) override {
        interacted.push_back(&component);
        log.push_back("interacted");
    }
    void OnInteractionExit(IBackpack& component) override {
        exited.push_back(&component);
        log.push_back("exit");
    }
};

// Counts interactions on the base that has no delay. Leaving adds nothing here, so a call to
// OnInteracted on the way out would show up as one too many.
class Touches : public TriggerableItem<IBackpack> {
public:
    int interacted = 0;

protected:
    void OnInteracted(IBackpack&) override { ++interacted; }
    void OnInteractionExit(IBackpack&) override {}
};

// A trigger box 4 units wide stands at the origin and both holders wait 20 units off, so moving a
// holder to the origin enters the area and moving it to kAway leaves it. The one-second delay is
// eight frames of 1/8 s, which makes each frame worth 0.125 of progress.
class InteractionAreas : public HarvestFixture {
protected:
    static constexpr Vec3 kAway{20, 0, 0};

    // Runs after the base constructor, which has already made the joystick and the progress bar
    // and filled the container. The delay is set before any frame runs, so no count can start with
    // another one.
    InteractionAreas() {
        SceneObject& areaObject = scene.CreateObject("Barn");
        areaObject.AddComponent<BoxCollider>().SetTrigger(true);
        areaObject.GetComponent<BoxCollider>()->SetSize(Vec3(4));
        area = &areaObject.AddComponent<RecordingArea>();
        area->SetActivationDelay(1.0f);
        player = &SpawnPlayer(kAway);
        staff = &Body("Staff").AddComponent<StaffHolder>();
    }

    // The body is kinematic, so the object stays exactly where Place puts it instead of falling or
    // being pushed. Whether an area reacts to it depends on the component the caller adds
    // afterwards.
    SceneObject& Body(const std::string& name) {
        SceneObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(kAway);
        o.AddComponent<RigidBody>().SetKinematic(true);
        o.AddComponent<BoxCollider>();
        return o;
    }
    // Moving in or out is heard after the frame's physics step.
    void Place(Component& who, Vec3 where) {
        // The frame after the move counts like any other: a count already running gains 0.125 from
        // it, while one started by this very entry still reads 0 afterwards.
        who.GetTransform().SetPosition(where);
        Frames();
    }

    RecordingArea* area = nullptr;
    harvest_test::TestPlayer* player = nullptr;
    StaffHolder* staff = nullptr;
};

// ---------------------------------------------------------------- the state table

struct Step {
    std::string action; // enter/leave player/staff, press, lift, wait
    // Comes on top of the one frame that entering and leaving spend in Place; press and lift take
    // no frame of their own.
    int frames;         // of 1/8 s, after the action
    float progress;     // the shared progress then
    bool barShown;
    // This and the exits are running totals since the start of the case, not the change made by
    // the step.
    int interacted;
    int exits;
};

struct StateCase {
    std::string name;
    std::vector<Step> steps;
};
// GoogleTest finds this through argument-dependent lookup and prints a failing case by its name
// instead of dumping its bytes.
void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter comes in through WithParamInterface because the fixture already derives from
// ::testing::Test; TestWithParam would bring in a second copy of that base.
class ActivationStates : public InteractionAreas, public ::testing::WithParamInterface<StateCase> {};

// Performs the action, runs the step's frames, then compares everything visible from outside. An
// unknown action fails the assertion in the last branch and ends the case, so a misspelt one
// cannot pass for a wait.
TEST_P(ActivationStates, FollowTheTable) {
    for (size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& step = GetParam().steps[i];
        if (step.action == "enter player")
            Place(*player, Vec3(0));
        else if (step.action == "leave player")
            Place(*player, kAway);
        else if (step.action == "enter staff")
            Place(*staff, Vec3(0));
        else if (step.action == "leave staff")
            Place(*staff, kAway);
        else if (step.action == "press")
            Press();
        else if (step.action == "lift")
            Lift();
        else
            ASSERT_EQ(step.action, "wait");
        Frames(step.frames);
        SCOPED_TRACE("step " + std::to_string(i) + ": " + step.action);
        EXPECT_FLOAT_EQ(Progress(), step.progress);
        EXPECT_EQ(BarShown(), step.barShown);
        EXPECT_EQ(static_cast<int>(area->interacted.size()), step.interacted);
        EXPECT_EQ(static_cast<int>(area->exited.size()), step.exits);
    }
}

// In the first case the entry leaves 0, four frames make 4 / 8 = 0.5, three more make 7 / 8 =
// 0.875, and the eighth acts, empties the progress and hides the bar. When the staff worker
// leaves, the frame spent leaving counts too: 4 + 1 + 2 = 7, again 0.875. A second holder starts
// from zero, so seven frames after its entry read 0.875 whatever the first had gathered. The case
// names become test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ActivatableArea, ActivationStates,
                         ::testing::Values(StateCase{"ReleasedStickCountsUpAndActsOnce",
                                                     {{"enter player", 0, 0, true, 0, 0},
                                                      {"wait", 4, 0.5f, true, 0, 0},
                                                      {"wait", 3, 0.875f, true, 0, 0},
                                                      {"wait", 1, 0, false, 1, 0},
                                                      {"wait", 16, 0, false, 1, 0},
                                                      {"press", 1, 0, false, 1, 0},
                                                      {"lift", 16, 0, false, 1, 0}}},
                                           StateCase{"HeldStickShowsNothingUntilReleasedThenCountsInFull",
                                                     {{"press", 0, 0, false, 0, 0},
                                                      {"enter player", 16, 0, false, 0, 0},
                                                      {"lift", 7, 0.875f, true, 0, 0},
                                                      {"wait", 1, 0, false, 1, 0}}},
                                           StateCase{"ClickEmptiesTheBarAndReleaseStartsOverFromZero",
                                                     {{"enter player", 4, 0.5f, true, 0, 0},
                                                      {"press", 0, 0, false, 0, 0},
                                                      {"wait", 16, 0, false, 0, 0},
                                                      {"lift", 4, 0.5f, true, 0, 0},
                                                      {"wait", 4, 0, false, 1, 0}}},
                                           StateCase{"PlayerLeavingCancelsEmptiesAndStillReportsTheExit",
                                                     {{"enter player", 4, 0.5f, true, 0, 0},
                                                      {"leave player", 0, 0, false, 0, 1},
                                                      {"wait", 16, 0, false, 0, 1},
                                                      {"press", 0, 0, false, 0, 1},
                                                      {"lift", 16, 0, false, 0, 1}}},
                                           StateCase{"LeavingAndEnteringAgainActsAgain",
                                                     {{"enter player", 8, 0, false, 1, 0},
                                                      {"leave player", 0, 0, false, 1, 1},
                                                      {"enter player", 8, 0, false, 2, 1}}},
                                           StateCase{"SecondHolderRestartsTheCountForItself",
                                                     {{"enter player", 4, 0.5f, true, 0, 0},
                                                      {"enter staff", 7, 0.875f, true, 0, 0},
                                                      {"wait", 1, 0, false, 1, 0}}},
                                           StateCase{"StaffCountRunsOnAfterTheStaffLeaves",
                                                     {{"enter staff", 4, 0.5f, true, 0, 0},
                                                      {"leave staff", 2, 0.875f, true, 0, 1},
                                                      {"wait", 1, 0, false, 1, 1}}},
                                           StateCase{"PlayersStickCancelsAStaffCount",
                                                     {{"enter staff", 4, 0.5f, true, 0, 0},
                                                      {"press", 8, 0, false, 0, 0},
                                                      {"lift", 8, 0, false, 1, 0}}}),
                         [](const auto& info) { return info.param.name; });

// The staff worker gathers four frames before the player's entry takes over. Eight more frames
// finish the player's count with a single call, so the first count was dropped and did not run on
// beside it. The staff worker is still inside at the end, yet the holder is null once the player
// has gone.
TEST_F(InteractionAreas, TheHolderActedOnIsTheOneWhoseCountFinished) {
    Place(*staff, Vec3(0));
    Frames(4);
    Place(*player, Vec3(0));
    EXPECT_EQ(area->Holder(), static_cast<IBackpack*>(player));
    Frames(8);
    ASSERT_EQ(area->interacted.size(), 1u);
    EXPECT_EQ(area->interacted[0], static_cast<IBackpack*>(player));
    Place(*player, kAway);
    EXPECT_EQ(area->Holder(), nullptr) << "the player's leaving forgets the holder";
}

// Without a delay there is no frame to wait for: Lift acts before it returns, so the total is
// checked straight after it. The loop variable is the expected total, 2 and then 3, on top of the
// one from the entry.
TEST_F(InteractionAreas, ZeroDelayActsInsideTheEntryAndAgainAtEveryRelease) {
    area->SetActivationDelay(0);
    Place(*player, Vec3(0));
    EXPECT_EQ(area->interacted.size(), 1u);
    EXPECT_FALSE(BarShown()) << "a count that ends at once leaves no empty bar behind";
    for (int i = 2; i <= 3; ++i) {
        Press();
        Frames();
        Lift();
        EXPECT_EQ(static_cast<int>(area->interacted.size()), i);
    }
    Place(*player, kAway);
    Press();
    Lift();
    Frames(4);
    EXPECT_EQ(area->interacted.size(), 3u) << "gone: no longer listening";
}

// Each round is a whole visit: entry, eight frames to the activation, exit. Comparing the full
// list shows that activation gives one preset and that entering and leaving give none.
TEST_F(InteractionAreas, ActivationPlaysTheLightHapticUnlessTheAreaDoesNotWantIt) {
    for (bool wanted : {true, false}) {
        // Without this the impact of the first round would still be there in the second, which
        // expects an empty list.
        haptics.presets.clear();
        area->SetIsHapticNeeded(wanted);
        Place(*player, Vec3(0));
        Frames(8);
        Place(*player, kAway);
        EXPECT_EQ(haptics.presets,
                  (wanted ? std::vector{HapticPreset::LightImpact} : std::vector<HapticPreset>{}));
    }
}

// The crate has the same body and box as a holder but no IBackpack. It stays for 16 frames, twice
// the delay, so a count started by mistake would have had time to finish.
TEST_F(InteractionAreas, ObjectsWithoutTheComponentAreIgnoredOnBothSides) {
    SceneObject& crate = Body("Crate");
    // Place moves the object of whatever component it is given; the crate has no holder to pass,
    // so its body serves.
    Place(*crate.GetComponent<RigidBody>(), Vec3(0));
    Frames(16);
    Place(*crate.GetComponent<RigidBody>(), kAway);
    EXPECT_TRUE(area->log.empty());
    EXPECT_FALSE(BarShown());
}

// The bar goes to the base point plus its offset: (0, 0, 0) + (0, 2, 0) over the area itself, then
// (1, 0, -1) + (0, 2, 0) = (1, 2, -1) over the child point.
TEST_F(InteractionAreas, TheBarStandsOverTheProgressPointWhenOneIsSet) {
    progressBar->SetOffset(Vec3(0, 2, 0));
    Place(*player, Vec3(0));
    EXPECT_EQ(progressBar->GetTransform().Position(), Vec3(0, 2, 0));
    // The player has to leave first, or the second Place would not be a new entry.
    Place(*player, kAway);
    SceneObject& point = area->Object().CreateChild("BarPoint");
    point.GetTransform().SetLocalPosition(Vec3(1, 0, -1));
    area->SetProgressBarPoint(&point);
    Place(*player, Vec3(0));
    EXPECT_EQ(progressBar->GetTransform().Position(), Vec3(1, 2, -1));
}

// Three frames of eight leave the count unfinished when the area goes. The checks then read the
// shared progress and the bar, which belong to the fixture and outlive the area; the area pointer
// must not be used after the destruction.
TEST_F(InteractionAreas, DestroyingTheAreaMidCountStopsItAndTakesItsBarDown) {
    Place(*player, Vec3(0));
    Frames(3);
    ASSERT_TRUE(BarShown());
    scenes.Destroy(area->Object());
    Frames(16);
    EXPECT_FLOAT_EQ(Progress(), 0);
    EXPECT_FALSE(BarShown());
}

// The staff worker goes in and out first and must leave both markers at scale 1. The player's
// entry then starts one animation, and the player's exit stops it and starts the other.
TEST_F(InteractionAreas, ThePlayerEnteringAndLeavingPlaysTheAreasOwnAnimationsOthersDoNot) {
    // Each controller grows its own marker, so what played shows in the markers' scales.
    auto marker = [&](const char* name) -> SelfTweenController& {
        SceneObject& o = area->Object().CreateChild(name);
        TweenAnimationSettings grow;
        grow.kind = TweenAnimationKind::Scale;
        grow.value = Vec4(2, 2, 2, 0);
        // Longer than the three frames, 0.375 s, that pass before the scale is read, so the marker
        // is still growing when the player leaves and a stopped animation can be told from a
        // finished one.
        grow.duration = 0.5f;
        grow.ease = Ease::Linear;
        o.AddComponent<TweenAnimation>(std::move(grow));
        return o.AddComponent<SelfTweenController>();
    };
    SelfTweenController& enter = marker("Enter");
    SelfTweenController& exit = marker("Exit");
    area->SetInteractController(&enter);
    area->SetExitController(&exit);
    auto scale = [](SelfTweenController& c) { return c.GetTransform().LocalScale().x; };

    Place(*staff, Vec3(0));
    Frames(2);
    Place(*staff, kAway);
    Frames(2);
    EXPECT_FLOAT_EQ(scale(enter), 1);
    EXPECT_FLOAT_EQ(scale(exit), 1);

    Place(*player, Vec3(0));
    Frames(2);
    const float entered = scale(enter);
    EXPECT_GT(entered, 1);
    Place(*player, kAway);
    Frames(2);
    EXPECT_FLOAT_EQ(scale(enter), entered) << "stopped where it was when the player left";
    EXPECT_GT(scale(exit), 1);
}

// Staff in, staff out and player in make two interactions; acting on the way out as well would
// make three. The frame inside Place is enough, as this kind of item has no delay.
TEST_F(InteractionAreas, TriggerableItemsActOnEnterOnly) {
    SceneObject& pad = scene.CreateObject("Pad");
    // Well clear of the area at the origin, so only the pad is touched.
    pad.GetTransform().SetPosition(Vec3(0, 0, 40));
    pad.AddComponent<BoxCollider>().SetTrigger(true);
    Touches& touches = pad.AddComponent<Touches>();
    Place(*staff, Vec3(0, 0, 40));
    Place(*staff, kAway);
    Place(*player, Vec3(0, 0, 40));
    EXPECT_EQ(touches.interacted, 2);
}

} // namespace
