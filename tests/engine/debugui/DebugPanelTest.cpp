/*
 * Plays a user at the debug panel: key and pointer events go into an Input, Frame lets the panel
 * read them, and the tests check visibility, layout and the values behind the options. The options
 * hold no values of their own but read and write a Tuning through callbacks. Taps are aimed with
 * ItemRect, which knows only items that were laid out, so a test opens the panel and runs a frame
 * before it taps.
 */
#include "engine/debugui/DebugPanel.h"

#include "engine/input/Input.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;

namespace {

const Vec2 kScreen(540, 960);

// Options as a game registers them: tuning values it owns plus a few commands.
struct Tuning {
    float acceleration = 4;
    int level = 2;
    bool shadows = true;
    int completed = 0;
};

// The callbacks capture t by reference, so the Tuning must outlive the options and any panel that
// shows them.
std::shared_ptr<DebugOptions> OptionsFor(Tuning& t) {
    auto options = std::make_shared<DebugOptions>("Furrow");
    options->AddFloat(
        "Tractor Settings", "Acceleration", [&] { return t.acceleration; },
        [&](float v) { t.acceleration = v; }, 0, 10);
    options->AddInt(
        "Level", "Index", [&] { return t.level; }, [&](int v) { t.level = v; });
    options->AddBool(
        "Quality", "Shadows", [&] { return t.shadows; }, [&](bool v) { t.shadows = v; });
    // Given a getter but no setter. It is also registered after the other categories, which lets
    // the tests see that it still joins its own group.
    options->AddFloat("Tractor Settings", "Rotation Speed", [] { return 90.0f; });
    options->AddCommand("CompleteLevel", [&] { ++t.completed; });
    options->AddCommand("Explode", [] { throw std::runtime_error("kaboom"); });
    return options;
}

class DebugPanelTest : public ::testing::Test {
protected:
    // Events must be fed in before this call: the panel handles them first, and then BeginFrame
    // moves the input on to the next frame.
    void Frame() {
        panel.Frame(input, kScreen, 1.0f / 60.0f);
        input.BeginFrame(++now);
    }
    // A thumb tap in the middle of a laid-out item, down in one frame and up in the next.
    void TapOn(const std::string& label) {
        // Empty when the item was not laid out; otherwise two opposite corners, whose average is
        // the middle.
        auto rect = panel.ItemRect(label);
        ASSERT_TRUE(rect) << label << " was not laid out";
        Vec2 p = (rect->first + rect->second) * 0.5f;
        input.PointerDown(1, PointerKind::Touch, p);
        Frame();
        input.PointerUp(1, p);
        Frame();
        // One more frame after the release, so that the caller can check the layout the tap led
        // to.
        Frame();
    }
    Input input;
    DebugPanel panel;
    double now = 0;
};

} // namespace

TEST(DebugOptions, GroupsPropertiesByCategoryInTheOrderTheyCameAndRunsCommandsByName) {
    Tuning t;
    auto options = OptionsFor(t);
    EXPECT_EQ(options->Categories(), (std::vector<std::string>{"Tractor Settings", "Level", "Quality"}));
    EXPECT_TRUE(options->Run("CompleteLevel"));
    EXPECT_EQ(t.completed, 1);
    EXPECT_FALSE(options->Run("NoSuchCommand"));
}

TEST_F(DebugPanelTest, TheToggleKeyOpensAndClosesItAndEveryChangeIsReported) {
    std::vector<bool> reported;
    auto sub = panel.VisibilityChanged().Subscribe([&](bool v) { reported.push_back(v); });
    input.KeyDown(Key::F1);
    Frame();
    EXPECT_TRUE(panel.IsVisible());
    input.KeyUp(Key::F1);
    Frame();
    // Either key toggles: F1 opened the panel and Backquote closes it. Releasing F1 in between
    // changed nothing, or this press would open it again.
    input.KeyDown(Key::Backquote);
    Frame();
    EXPECT_FALSE(panel.IsVisible());
    panel.SetVisible(false); // no change, no report
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
}

TEST_F(DebugPanelTest, LaysOutEveryPropertyAndCommandWhileOpen) {
    Tuning t;
    panel.AddOptions(OptionsFor(t));
    Frame();
    EXPECT_FALSE(panel.ItemRect("Acceleration")) << "a closed panel lays nothing out";
    panel.SetVisible(true);
    Frame();
    for (const char* label :
         {"Acceleration", "Index", "Shadows", "Rotation Speed", "CompleteLevel", "Explode"})
        EXPECT_TRUE(panel.ItemRect(label)) << label;
    auto a = panel.ItemRect("Acceleration"), b = panel.ItemRect("Rotation Speed"),
         c = panel.ItemRect("Index");
    // Properties of a category sit together under its header.
    EXPECT_LT(a->first.y, b->first.y);
    // Index was registered before Rotation Speed, yet it comes lower, because the panel orders
    // items by category first.
    EXPECT_LT(b->first.y, c->first.y);
}

TEST_F(DebugPanelTest, TappingACommandRunsItOnceAndAFailingOneIsLogged) {
    testing_support::LogCapture log;
    Tuning t;
    panel.AddOptions(OptionsFor(t));
    panel.SetVisible(true);
    Frame();
    TapOn("CompleteLevel");
    EXPECT_EQ(t.completed, 1);
    // The command throws inside the panel's frame. The error is logged once, and the panel stays
    // open and usable.
    TapOn("Explode");
    EXPECT_EQ(log.Count(LogLevel::Error, "kaboom"), 1);
    EXPECT_TRUE(panel.IsVisible());
}

TEST_F(DebugPanelTest, TappingACheckboxWritesThroughTheSetter) {
    Tuning t;
    panel.AddOptions(OptionsFor(t));
    panel.SetVisible(true);
    Frame();
    TapOn("Shadows");
    // Shadows starts as true, so a single tap must leave it false.
    EXPECT_FALSE(t.shadows);
}

TEST_F(DebugPanelTest, ThePointerBelongsToThePanelOnlyWhileItIsOpenAndUnderIt) {
    Tuning t;
    panel.AddOptions(OptionsFor(t));
    panel.SetVisible(true);
    Frame();
    auto rect = panel.ItemRect("CompleteLevel");
    ASSERT_TRUE(rect);
    // Two units in from the corner, so the point lies inside the button and not on its edge.
    input.PointerDown(1, PointerKind::Touch, rect->first + Vec2(2));
    Frame();
    EXPECT_TRUE(panel.WantsPointer());
    input.PointerUp(1, rect->first + Vec2(2));
    Frame();
    Frame();
    input.PointerDown(2, PointerKind::Touch, Vec2(270, 900)); // below the panel
    Frame();
    EXPECT_FALSE(panel.WantsPointer());
    // Takes effect at once: no frame runs between hiding the panel and asking it.
    panel.SetVisible(false);
    EXPECT_FALSE(panel.WantsPointer());
}

TEST_F(DebugPanelTest, RemovedOptionsDisappear) {
    Tuning t;
    auto options = OptionsFor(t);
    panel.AddOptions(options);
    panel.SetVisible(true);
    Frame();
    panel.RemoveOptions(*options);
    Frame();
    EXPECT_FALSE(panel.ItemRect("Acceleration"));
}

TEST_F(DebugPanelTest, ACommandThatAsksRunsOnlyOnYesAndRunsWithoutAskingFromCode) {
    int wiped = 0;
    auto options = std::make_shared<DebugOptions>("Furrow");
    // The third argument is a question. Pressing the button then only opens a Yes and No choice,
    // laid out as Wipe/Yes and Wipe/No.
    options->AddCommand(
        "Wipe", [&] { ++wiped; }, "Delete everything?");
    panel.AddOptions(options);
    panel.SetVisible(true);
    Frame();
    EXPECT_FALSE(panel.ItemRect("Wipe/Yes")) << "asked before the button was pressed";
    TapOn("Wipe");
    EXPECT_EQ(wiped, 0) << "ran without the confirmation";
    TapOn("Wipe/No");
    EXPECT_EQ(wiped, 0);
    EXPECT_FALSE(panel.ItemRect("Wipe/Yes")) << "the question stayed after No";
    TapOn("Wipe");
    TapOn("Wipe/Yes");
    EXPECT_EQ(wiped, 1);
    Frame();
    EXPECT_FALSE(panel.ItemRect("Wipe/Yes"));
    // Run is the path for code and skips the question, so the count rises from 1 to 2 straight
    // away.
    EXPECT_TRUE(options->Run("Wipe"));
    EXPECT_EQ(wiped, 2);
}
