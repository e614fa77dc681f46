/*
 * Checks the farm camera from settings to picture: CameraRigFactory turns shot settings into an
 * animator and a rig of shots, and CameraController switches between them by state id. An id is
 * the hash of the state's name and doubles as the animator trigger. The fixture ticks a frame loop
 * at a fixed step, so a test asks for a state, runs frames, and reads the camera's position to
 * learn which shot won. A rig has to exist before the fixture's rig and camera helpers are used.
 */
#include "game/ui/CameraController.h"
#include "game/ui/CameraContent.h"
#include "game/ui/CameraExtensions.h"
#include "game/ui/CameraRigFactory.h"
#include "game/ui/CameraRigSettings.h"
#include "game/ui/CameraStates.h"
#include "game/ui/UISystem.h"

#include "engine/camera/CameraRig.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;
using namespace furrow;

namespace {

constexpr float kCameraDt = 0.02f;

// Loads the shipped rig through a library that lives only for this call. The settings it returns
// belong to the caller, who has to check for null.
std::unique_ptr<CameraRigSettings> AuthoredSettings() {
    static ComponentRegistry registry;
    static bool registered = false;
    if (!registered) {
        RegisterCameraContent(registry);
        registered = true;
    }
    ContentLibrary library(testing_support::ShippedContentDir(), registry);
    return library.LoadSettings<CameraRigSettings>();
}

// With look-at offset and damping at zero the camera sits exactly at the anchor's position plus
// the offset and aims at the anchor itself, so tests can work out positions by plain addition.
CameraShotConfig Shot(const std::string& state, Vec3 offset, float blend, std::string anchor = "") {
    CameraShotConfig shot;
    shot.State = state;
    shot.Anchor = std::move(anchor);
    shot.FollowOffset = offset;
    shot.LookAtOffset = Vec3(0);
    shot.FieldOfView = 50;
    shot.Damping = 0;
    shot.BlendTime = blend;
    return shot;
}

// Every state the game asks for, each with its own offset so the camera's place tells which is shown.
CameraRigSettings TestSettings(float blend = 0.5f) {
    CameraRigSettings s;
    s.DefaultState = "FarmBase";
    // Upgrade and Clients name the scene object they follow; the other five shots name none and
    // follow the player. Order matters: a test below changes the Upgrade shot by its index, 3.
    s.Shots = {Shot("Idle_Tractor", {0, 10, -10}, blend),
               Shot("Idle_Character", {0, 6, -6}, blend),
               Shot("FarmBase", {0, 20, -20}, blend),
               Shot("Upgrade", {0, 12, -9}, blend, "UpgradeBuilding"),
               Shot("Clients", {0, 16, -12}, blend, "ClientsArea"),
               Shot("ShowObject", {0, 15, -11}, blend),
               Shot("ShowObject_2", {0, 14, -12}, blend)};
    s.ShowObjectStates = {"ShowObject", "ShowObject_2"};
    return s;
}

// Members are built top to bottom, so the loop comes before the scene manager, and the manager
// before the render world and the scenes taken from it. The controller pointer stays null until
// Build or the test itself sets it.
struct CameraScene : ::testing::Test {
    FrameLoop loop;
    SceneManager scenes{loop};
    RenderResources resources;
    RenderWorld world{resources, &scenes};
    Container container;
    Scene& ui = scenes.CreateScene("UICommon");
    Scene& level = scenes.CreateScene("Level");
    SceneObject& player = level.CreateObject("Player");
    SceneObject& upgradeBuilding = level.CreateObject("UpgradeBuilding");
    SceneObject& clientsArea = level.CreateObject("ClientsArea");
    UISystem* uiSystem = nullptr;
    Camera* uiCamera = nullptr;
    CameraController* controller = nullptr;

    CameraScene() {
        loop.SetFixedFrameDelta(kCameraDt);
        // Created inactive and switched on only after SetCamera, so the interface camera is
        // already in place when the UISystem object becomes active.
        SceneObject& root = ui.CreateObject("UISystem", false);
        SceneObject& cameraObject = root.CreateChild("UICamera");
        uiCamera = &cameraObject.AddComponent<Camera>();
        uiCamera->SetProjection(ProjectionKind::Orthographic);
        uiCamera->SetDepth(-10); // would win the main camera if it were not stacked
        uiSystem = &root.AddComponent<UISystem>();
        uiSystem->SetCamera(uiCamera);
        root.SetActive(true);
        // The binding and the resolver have to be in place before a rig is built: the rig is
        // expected to come up with this UISystem's camera in its stack.
        container.BindInstance(*uiSystem);
        scenes.SetResolver(&container);
        upgradeBuilding.GetTransform().SetPosition({-20, 0, 5});
        clientsArea.GetTransform().SetPosition({30, 0, -5});
    }

    CameraController& Build(const CameraRigSettings& settings) {
        controller = &CameraRigFactory::Create(level, settings, &player);
        return *controller;
    }
    CameraRig& Rig() const { return *controller->Object().GetComponent<CameraRig>(); }
    const Animator& RigAnimator() const {
        return *controller->Object().GetComponent<AnimatorComponent>()->GetAnimator();
    }
    Vec3 CameraPosition() const { return controller->Camera()->GetTransform().Position(); }
    Vec3 CameraForward() const { return controller->Camera()->GetTransform().Forward(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            loop.Tick(kCameraDt);
    }
    // Adding a half rounds to the nearest frame, since the cast alone would lose a frame whenever
    // the division comes out just short: 0.5 s / 0.02 s must give 25 frames, not 24.
    void Run(float seconds) { Frames(static_cast<int>(seconds / kCameraDt + 0.5f)); }
    // How callers switch: a stale trigger of the same state is cleared first.
    void Switch(int state) {
        controller->ResetState(state);
        controller->ChangeState(state);
    }
    std::string Shown() const { return RigAnimator().CurrentStateName(); }
};

// Compares each axis on its own, so a failure tells which one is off. The failure is reported at
// these lines, not at the calling test's.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

// ---------------------------------------------------------------- states and shots

TEST(CameraStates, EachIdIsTheHashOfItsStateName) {
    struct Case {
        int id;
        const char* name;
    } cases[] = {{CameraStates::IdleTractorCamera, "Idle_Tractor"},
                 {CameraStates::IdleCharacterCamera, "Idle_Character"},
                 {CameraStates::FarmBaseCamera, "FarmBase"},
                 {CameraStates::UpgradeCamera, "Upgrade"},
                 {CameraStates::ClientsCamera, "Clients"},
                 {CameraStates::ShowObjectCamera, "ShowObject"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.id, Animator::StringToHash(c.name)) << c.name;
    // Six ids make 15 pairs. Two equal hashes would leave two states sharing one trigger, with no
    // way to ask for just one of them. ShowObject_2 has no entry in the table; the purchase run
    // hashes its name itself.
    for (size_t i = 0; i < std::size(cases); ++i)
        for (size_t j = i + 1; j < std::size(cases); ++j)
            EXPECT_NE(cases[i].id, cases[j].id);
}

TEST(ShowObjectConfig, IsAvailableUntilToggledOff) {
    ShowObjectConfig config(nullptr, "ShowObject");
    EXPECT_TRUE(config.IsAvailable());
    config.Toggle(false);
    EXPECT_FALSE(config.IsAvailable());
    config.Toggle(true);
    EXPECT_TRUE(config.IsAvailable());
}

TEST(CameraRigContent, TheAuthoredRigFramesEveryStateFromHighBehindLookingNorth) {
    auto settings = AuthoredSettings();
    ASSERT_NE(settings, nullptr);
    for (std::string_view state : CameraStates::Names)
        EXPECT_NE(settings->FindShot(state), nullptr) << state;
    ASSERT_EQ(settings->ShowObjectStates.size(), 2u); // two shots alternate, so each object is blended to
    EXPECT_NE(settings->ShowObjectStates[0], settings->ShowObjectStates[1]);
    EXPECT_NO_THROW(CameraRigFactory::BuildAnimator(*settings));
    for (const CameraShotConfig& shot : settings->Shots) {
        // Behind (south of) and above what it frames, aiming north and down: the portrait view of the farm.
        EXPECT_LT(shot.FollowOffset.z, 0) << shot.State;
        EXPECT_GT(shot.FollowOffset.y, 0) << shot.State;
        // Both offsets are measured from the framed object, so their difference points from the
        // camera to its aim point. A follow offset of (0, 10, -10) with no look-at offset gives
        // (0, -10, 10): north and down.
        Vec3 aim = shot.LookAtOffset - shot.FollowOffset;
        EXPECT_GT(aim.z, 0) << shot.State;
        EXPECT_LT(aim.y, 0) << shot.State;
        // A shown plot rests 2.5 s; its shot must have arrived before the next one is asked for.
        EXPECT_LT(shot.BlendTime, 2.5f) << shot.State;
        EXPECT_GT(shot.FieldOfView, 20) << shot.State;
        EXPECT_LT(shot.FieldOfView, 90) << shot.State;
    }
    // The farmer on foot is framed closer than the tractor, and at one steady distance whether in the
    // farm base or on the fields: walking from one to the other must not swing the zoom.
    const float onFoot = glm::length(settings->FindShot("Idle_Character")->FollowOffset);
    EXPECT_LT(onFoot, glm::length(settings->FindShot("Idle_Tractor")->FollowOffset));
    EXPECT_NEAR(glm::length(settings->FindShot("FarmBase")->FollowOffset), onFoot, 0.1f * onFoot);
}

TEST(CameraRigFactory, ABrokenRigIsRefusedWithItsReason) {
    // Each case starts from settings the factory accepts and gets one fault: a show state without
    // a shot, a default state without a shot, or the same state defined twice.
    CameraRigSettings unknownShow = TestSettings();
    unknownShow.ShowObjectStates.push_back("Nowhere");
    CameraRigSettings unknownDefault = TestSettings();
    unknownDefault.DefaultState = "Nowhere";
    CameraRigSettings twice = TestSettings();
    twice.Shots.push_back(twice.Shots.front());
    struct Case {
        CameraRigSettings settings;
        const char* message;
    } cases[] = {{unknownShow, "Nowhere"}, {unknownDefault, "Nowhere"}, {twice, "Idle_Tractor"}};
    for (const Case& c : cases) {
        // ADD_FAILURE is reached only when nothing was thrown. The handler takes just
        // AnimatorDefinitionError; an exception of an unrelated type leaves the test body and
        // GoogleTest reports it as a failure.
        try {
            CameraRigFactory::BuildAnimator(c.settings);
            ADD_FAILURE() << "accepted a rig with " << c.message;
        } catch (const AnimatorDefinitionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// ---------------------------------------------------------------- the built rig

TEST_F(CameraScene, TheRigOpensOnItsDefaultShotWithTheInterfaceCameraOnTop) {
    player.GetTransform().SetPosition({4, 0, 2});
    Build(TestSettings());
    // A single frame is enough despite the 0.5 s blend time, because the opening shot is not
    // blended to. Player (4, 0, 2) plus the FarmBase offset (0, 20, -20) gives (4, 20, -18).
    Frames(1);
    EXPECT_EQ(Shown(), "FarmBase");
    ExpectNear(CameraPosition(), {4, 20, -18});
    EXPECT_EQ(controller->Camera()->Stack(), (std::vector<Camera*>{uiCamera}));
    EXPECT_EQ(world.MainCamera(), controller->Camera());
    EXPECT_EQ(controller->ShowObjectConfigs().size(), 2u);
    EXPECT_EQ(controller->ShowObjectConfigs()[0].AnimatorState, "ShowObject");
    EXPECT_EQ(controller->ShowObjectConfigs()[0].ShowObjectCamera.Get(), Rig().ShotFor("ShowObject"));
    EXPECT_EQ(controller->ShowObjectConfigs()[1].ShowObjectCamera.Get(), Rig().ShotFor("ShowObject_2"));
}

TEST_F(CameraScene, ChangeStateBlendsToThatStatesShot) {
    Build(TestSettings(0.5f));
    Frames(1);
    Switch(CameraStates::IdleTractorCamera);
    Frames(1);
    EXPECT_TRUE(Rig().IsBlending());
    // About 0.28 s into the 0.5 s blend the height has to lie strictly between FarmBase's 20 and
    // the tractor shot's 10. The loose bounds leave the shape of the blend curve open.
    Run(0.25f);
    Vec3 mid = CameraPosition();
    EXPECT_LT(mid.y, 20);
    EXPECT_GT(mid.y, 10);
    Run(0.5f);
    EXPECT_EQ(Shown(), "Idle_Tractor");
    ExpectNear(CameraPosition(), {0, 10, -10});
    // The tractor drives on; the shot follows.
    player.GetTransform().SetPosition({0, 0, 15});
    Frames(1);
    ExpectNear(CameraPosition(), {0, 10, 5});
    EXPECT_GT(CameraForward().z, 0);
}

TEST_F(CameraScene, ResetStateClearsATriggerThatHasNotFiredYet) {
    Build(TestSettings(0.5f));
    Frames(1);
    Switch(CameraStates::IdleTractorCamera);
    Frames(2); // blending: triggers set now wait for the blend's end
    controller->ChangeState(CameraStates::ClientsCamera);
    controller->ResetState(CameraStates::ClientsCamera);
    // One second covers the rest of the tractor blend and a further 0.5 s one, so a trigger that
    // survived the reset would have brought the Clients shot up by now.
    Run(1.0f);
    EXPECT_EQ(Shown(), "Idle_Tractor");
    EXPECT_FALSE(RigAnimator().IsTriggerSet(CameraStates::ClientsCamera));
}

TEST_F(CameraScene, AskingForTheShownStateLeavesNoTriggerToFireLater) {
    Build(TestSettings(0));
    Frames(1);
    Switch(CameraStates::IdleTractorCamera);
    Frames(1);
    // The player's character subscription and the fields area both ask for the idle shot again.
    Switch(CameraStates::IdleTractorCamera);
    Frames(1);
    EXPECT_FALSE(RigAnimator().IsTriggerSet(CameraStates::IdleTractorCamera));
    Switch(CameraStates::UpgradeCamera);
    // Two frames, not one: a leftover tractor trigger would get its chance on the second and pull
    // the camera off the upgrade shot again.
    Frames(2);
    EXPECT_EQ(Shown(), "Upgrade");
}

TEST_F(CameraScene, TheFarmsAreasSwitchTheFramingsAsThePlayerWalksAbout) {
    Build(TestSettings(0.3f));
    Frames(1);
    struct Step {
        const char* event;
        std::vector<int> resets;
        int set; // 0: none
        const char* shown;
    } steps[] = {
        {"enters the fields area in the tractor", {}, CameraStates::IdleTractorCamera, "Idle_Tractor"},
        {"leaves the fields area",
         {CameraStates::IdleTractorCamera, CameraStates::IdleCharacterCamera},
         0,
         "Idle_Tractor"},
        {"enters the farm base", {}, CameraStates::FarmBaseCamera, "FarmBase"},
        {"enters the clients' area", {}, CameraStates::ClientsCamera, "Clients"},
        {"leaves the clients' area", {}, CameraStates::FarmBaseCamera, "FarmBase"},
        {"enters the upgrade building", {}, CameraStates::UpgradeCamera, "Upgrade"},
        {"leaves the upgrade building",
         {CameraStates::UpgradeCamera},
         CameraStates::FarmBaseCamera,
         "FarmBase"},
        {"leaves the farm base", {CameraStates::FarmBaseCamera}, 0, "FarmBase"},
        {"enters the fields area on foot", {}, CameraStates::IdleCharacterCamera, "Idle_Character"},
    };
    for (const Step& step : steps) {
        // Resets come before the switch. A step that only resets asks for nothing new, so the shot
        // already showing must stay, as the tractor shot does when the player leaves the fields
        // area.
        for (int state : step.resets)
            controller->ResetState(state);
        if (step.set)
            Switch(step.set);
        Run(0.5f);
        EXPECT_EQ(Shown(), step.shown) << "the player " << step.event;
        EXPECT_FALSE(Rig().IsBlending()) << step.event;
    }
}

TEST_F(CameraScene, TheUpgradeAndClientsShotsFrameTheirBuildings) {
    Build(TestSettings(0));
    Frames(1);
    Switch(CameraStates::UpgradeCamera);
    Frames(1);
    // Building (-20, 0, 5) plus (0, 12, -9) gives (-20, 12, -4); following the player at the
    // origin would give (0, 12, -9).
    ExpectNear(CameraPosition(), upgradeBuilding.GetTransform().Position() + Vec3(0, 12, -9));
    Switch(CameraStates::ClientsCamera);
    Frames(1);
    ExpectNear(CameraPosition(), clientsArea.GetTransform().Position() + Vec3(0, 16, -12));
}

TEST_F(CameraScene, AMissingAnchorFramesThePlayerAndAMissingStateIsReported) {
    // Unlike the faults BuildAnimator throws on, an unknown anchor and an absent state are only
    // logged, and the rig still gets built. The log capture has to start before Build to see both
    // messages.
    CameraRigSettings settings = TestSettings(0);
    settings.Shots[3].Anchor = "Nowhere";
    std::erase_if(settings.Shots, [](const CameraShotConfig& s) { return s.State == "Clients"; });
    testing_support::LogCapture log;
    Build(settings);
    EXPECT_EQ(log.Count(LogLevel::Warning, "anchor 'Nowhere'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "'Clients'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    Frames(1);
    player.GetTransform().SetPosition({3, 0, 3});
    Switch(CameraStates::UpgradeCamera);
    Frames(1);
    ExpectNear(CameraPosition(), {3, 12, -6});
}

TEST_F(CameraScene, APlayerMadeAfterTheRigIsFramedByThePlayersShotsOnly) {
    CameraRigSettings settings = TestSettings(0);
    // Create accepts a null player: the player's shots follow nothing until FramePlayer fills them
    // in, and FramePlayer must leave the anchored shots on their buildings.
    controller = &CameraRigFactory::Create(level, settings, nullptr);
    EXPECT_EQ(Rig().ShotFor("Idle_Tractor")->Follow(), nullptr);
    CameraRigFactory::FramePlayer(*controller, settings, &player);
    for (const char* state : {"Idle_Tractor", "Idle_Character", "FarmBase", "ShowObject", "ShowObject_2"})
        EXPECT_EQ(Rig().ShotFor(state)->Follow(), &player) << state;
    EXPECT_EQ(Rig().ShotFor("Upgrade")->Follow(), &upgradeBuilding);
    EXPECT_EQ(Rig().ShotFor("Clients")->Follow(), &clientsArea);
    player.GetTransform().SetPosition({1, 0, 1});
    Frames(1);
    ExpectNear(CameraPosition(), {1, 20, -19});
}

// The purchase-show run as the land plot controller drives it: each object takes the first free shot,
// the shot used before is freed, and the end returns to the player's idle shot.
TEST_F(CameraScene, ShownObjectsAlternateBetweenTheShotsAndTheRunEndsOnThePlayer) {
    Build(TestSettings(1.0f));
    Switch(CameraStates::IdleTractorCamera);
    Run(1.5f);
    SceneObject* plots[] = {&level.CreateObject("Plot1"), &level.CreateObject("Plot2"),
                            &level.CreateObject("Plot3")};
    plots[0]->GetTransform().SetPosition({10, 0, 30});
    plots[1]->GetTransform().SetPosition({-10, 0, 30});
    plots[2]->GetTransform().SetPosition({0, 0, 45});

    for (ShowObjectConfig& config : controller->ShowObjectConfigs())
        config.Toggle(true);
    ShowObjectConfig* previous = nullptr;
    std::vector<std::string> used;
    for (SceneObject* plot : plots) {
        // Plot 1 takes ShowObject. Plot 2 finds that taken and gets ShowObject_2, after which
        // ShowObject is freed, so plot 3 takes ShowObject again.
        ShowObjectConfig* free = nullptr;
        for (ShowObjectConfig& config : controller->ShowObjectConfigs())
            if (config.IsAvailable()) {
                free = &config;
                break;
            }
        ASSERT_NE(free, nullptr);
        // The shot is pointed at the plot before its state is requested, so the blend heads for
        // the right place from its first frame.
        free->ShowObjectCamera->SetFollow(plot);
        Switch(Animator::StringToHash(free->AnimatorState));
        free->Toggle(false);
        // The previous shot is freed only after the next one is chosen. Freed earlier, the shot on
        // screen could be picked again, and the view would jump to the new plot instead of
        // blending.
        if (previous)
            previous->Toggle(true);
        previous = free;
        used.push_back(free->AnimatorState);

        Frames(2);
        EXPECT_TRUE(Rig().IsBlending()) << "each object is reached by a blend";
        Run(2.5f);
        EXPECT_EQ(Shown(), free->AnimatorState);
        ExpectNear(CameraPosition(),
                   plot->GetTransform().Position() + Rig().ShotFor(used.back())->FollowOffset());
        // The look-at offset is zero, so the view axis should run through the plot; a cosine above
        // 0.999 allows about 2.5 degrees of error.
        Vec3 toPlot = glm::normalize(plot->GetTransform().Position() - CameraPosition());
        EXPECT_GT(glm::dot(CameraForward(), toPlot), 0.999f);
    }
    EXPECT_EQ(used, (std::vector<std::string>{"ShowObject", "ShowObject_2", "ShowObject"}));

    controller->ResetState(CameraStates::ShowObjectCamera);
    controller->ChangeState(CameraStates::IdleTractorCamera);
    Run(1.5f);
    EXPECT_EQ(Shown(), "Idle_Tractor");
    ExpectNear(CameraPosition(), player.GetTransform().Position() + Vec3(0, 10, -10));
    // The shots go back to the player only once the blend away has ended, so the outgoing one does
    // not swing off its plot while it still shapes the picture.
    for (ShowObjectConfig& config : controller->ShowObjectConfigs())
        config.ShowObjectCamera->SetFollow(&player);
    EXPECT_EQ(Rig().ShotFor("ShowObject")->Follow(), &player);
}

TEST_F(CameraScene, ACopiedControllerDrivesItsOwnRig) {
    Build(TestSettings(0));
    // Instantiate has to redirect references inside the cloned hierarchy, so that the copy's
    // controller holds the copy's own GameCamera and ShowObject children. If they still pointed at
    // the source, both controllers would steer the first rig.
    SceneObject& copy = scenes.Instantiate(controller->Object());
    auto* copied = copy.GetComponent<CameraController>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->Camera(), controller->Camera());
    EXPECT_EQ(&copied->Camera()->Object(), copy.Find("GameCamera"));
    EXPECT_EQ(&copied->ShowObjectConfigs()[0].ShowObjectCamera->Object(), copy.Find("ShowObject"));
}

// ---------------------------------------------------------------- visibility

TEST_F(CameraScene, ARendererIsVisibleWhenItsBoxMeetsTheView) {
    Build(TestSettings(0));
    Frames(1); // the camera stands high behind the player at the origin, looking north
    MeshId box = resources.AddMesh(MakeBox({1, 1, 1}), "box");
    MaterialId look = resources.AddMaterial({"look", {1, 1, 1, 1}, Shading::Lit, true, true, false});
    auto renderer = [&](Vec3 at) -> MeshRenderer& {
        SceneObject& o = level.CreateObject("Thing");
        o.GetTransform().SetPosition(at);
        return o.AddComponent<MeshRenderer>(box, look);
    };
    // The FarmBase camera stands at (0, 20, -20), tilted 45 degrees down. The first box lies close
    // to its view axis, the second is behind it, and the third is 200 units off to the side.
    MeshRenderer& ahead = renderer({0, 0, 5});
    MeshRenderer& behind = renderer({0, 0, -60});
    MeshRenderer& aside = renderer({200, 0, 0});
    // A renderer given no mesh has no box to test, so the answer must be false, as it must for a
    // null renderer or a null camera.
    MeshRenderer& empty = level.CreateObject("Empty").AddComponent<MeshRenderer>();
    const Camera* camera = controller->Camera();
    EXPECT_TRUE(CameraExtensions::IsRendererVisible(camera, &ahead));
    EXPECT_FALSE(CameraExtensions::IsRendererVisible(camera, &behind));
    EXPECT_FALSE(CameraExtensions::IsRendererVisible(camera, &aside));
    EXPECT_FALSE(CameraExtensions::IsRendererVisible(camera, &empty));
    EXPECT_FALSE(CameraExtensions::IsRendererVisible(camera, nullptr));
    EXPECT_FALSE(CameraExtensions::IsRendererVisible(nullptr, &ahead));
}
