/*
 * Opens and closes four small windows through UISystem and checks what is visible, what is on the
 * stack and which events were raised. A request for a full window closes what lies above or before
 * it, while a popup is laid over the current one. Hiding can take time, so a switch may span
 * frames; requests made meanwhile wait in a queue, and the tests step the clock with Run to see
 * each stage. Windows share one set of data, and the static Shown and Hidden events feed the
 * fixture's log in order.
 */
#include "game/frame/HarvestType.h"
#include "game/frame/NotFoundError.h"
#include "game/ui/SelfTweenController.h"
#include "game/ui/UIKeys.h"
#include "game/ui/UISystem.h"
#include "game/ui/Window.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/LogCapture.h"

#include "engine/ui/Canvas.h"

#include <string>
#include <vector>

using namespace engine;
using namespace furrow;

namespace {

// Counts what the base calls on it, and reads and writes the shared data.
class TestWindow : public Window {
public:
    int refreshes = 0;
    int afterShown = 0;
    template <class T>
    T Read(const std::string& key, T fallback) const {
        return GetDataValue<T>(key, fallback);
    }
    template <class T>
    void Write(const std::string& key, T value) {
        SetDataValue<T>(key, value);
    }
    void Back() { OnBackButtonClicked(); }

protected:
    void Refresh() override { ++refreshes; }
    void AfterShown() override { ++afterShown; }
};

// IsPopup is what separates the window types below: false makes a request close the other open
// windows, true leaves them open underneath. Each needs a class of its own because ShowWindow
// picks a window by type.
class FullA final : public TestWindow {
public:
    bool IsPopup() const override { return false; }
};
class FullB final : public TestWindow {
public:
    bool IsPopup() const override { return false; }
};
class PopupP final : public TestWindow {
public:
    bool IsPopup() const override { return true; }
};
class PopupQ final : public TestWindow {
public:
    bool IsPopup() const override { return true; }
};
// The fixture never adds this one to the windows container, so a request for it has nothing to
// find.
class Orphan final : public TestWindow {
public:
    bool IsPopup() const override { return false; }
};

// Four frames of 0.125 s, so Run(kHide) ends on the very frame in which a hide completes.
constexpr float kHide = 0.5f;

class WindowSystem : public ui_test::UiFixture {
protected:
    WindowSystem() {
        SceneObject& root = scene.CreateObject("UI");
        // The root stays inactive while the tree is built, so the container, the windows and the
        // default are all in place before it is activated at the end.
        root.SetActive(false);
        ui = &root.AddComponent<UISystem>();
        container.BindInstance(*ui);
        SceneObject& windows = root.CreateChild("Windows");
        ui->SetWindowsContainer(&windows);
        a = &Add<FullA>(windows, "A");
        b = &Add<FullB>(windows, "B");
        p = &Add<PopupP>(windows, "P");
        q = &Add<PopupQ>(windows, "Q");
        ui->SetDefaultWindow<FullB>();
        root.SetActive(true);
        // Subscribed after the activation, so nothing that happens while the windows are first
        // hidden can reach the log.
        shown = Window::Shown().Subscribe([this](Window& w) { log.push_back("shown " + w.Name()); });
        hidden = Window::Hidden().Subscribe([this](Window& w) { log.push_back("hidden " + w.Name()); });
    }

    // A window with a show animation (scale up) and a 0.5 s hide animation on children of its own.
    template <class W>
    W& Add(SceneObject& parent, const std::string& name) {
        SceneObject& o = parent.CreateChild(name);
        W& window = o.AddComponent<W>();
        SceneObject& show = o.CreateChild("Show");
        // The tween sits on a child but scales the window object itself. Show and hide each get a
        // child of their own so that either can be played without the other.
        AddScale(show, 1, 0.25f, &o);
        SceneObject& hide = o.CreateChild("Hide");
        AddScale(hide, 0.5f, kHide, &o);
        window.SetAnimations(&show.AddComponent<SelfTweenController>(),
                             &hide.AddComponent<SelfTweenController>());
        return window;
    }

    static bool Visible(const Window& w) { return w.Object().ActiveSelf(); }
    std::vector<Window*> Stack() const { return ui->OpenWindows(); }

    UISystem* ui = nullptr;
    FullA* a = nullptr;
    FullB* b = nullptr;
    PopupP* p = nullptr;
    PopupQ* q = nullptr;
    std::vector<std::string> log;
    // The events are static and outlive the fixture. Declared after the log, the subscriptions are
    // destroyed before the strings their handlers append to.
    Subscription shown, hidden;
};

} // namespace

TEST_F(WindowSystem, CreationHidesEveryWindowAndKeepsTheInterfaceAcrossLoads) {
    EXPECT_EQ(ui->Windows().size(), 4u);
    for (Window* w : std::vector<Window*>{a, b, p, q})
        EXPECT_FALSE(Visible(*w)) << w->Name();
    // The root was created in the UICommon scene, so finding it in the persistent scene shows that
    // set-up moved it.
    EXPECT_EQ(&ui->Object().GetScene(), &scenes.PersistentScene());
    EXPECT_EQ(ui->Current(), nullptr);
}

// No frame runs between the request and the checks: with nothing to hide first, the whole switch
// finishes inside the ShowWindow call.
TEST_F(WindowSystem, AFullWindowOpensAtOnceWithItsEvents) {
    ui->ShowWindow<FullA>();
    EXPECT_TRUE(Visible(*a));
    EXPECT_EQ(ui->Current(), a);
    EXPECT_FALSE(ui->_isSwitchingWindow);
    EXPECT_EQ(log, std::vector<std::string>{"shown A"});
    EXPECT_EQ(a->afterShown, 1);
    EXPECT_EQ(a->refreshes, 1);
    EXPECT_NEAR(a->Object().GetTransform().LocalScale().x, 1.0f, 1e-4);
}

TEST_F(WindowSystem, APopupOpensOverTheFullWindowAndReturnsToItWithoutReshowingIt) {
    testing_support::LogCapture capture;
    ui->ShowWindow<FullA>();
    ui->ShowWindow<PopupP>();
    EXPECT_EQ(capture.Count(engine::LogLevel::Info, "window shown: A"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Info, "window shown: P"), 1) << "popups are logged too";
    EXPECT_TRUE(Visible(*a)) << "popups never hide what is under them";
    EXPECT_TRUE(Visible(*p));
    EXPECT_EQ(Stack(), (std::vector<Window*>{a, p}));
    // P was added third of four, at index 2, so index 3 here means that opening moved it to the
    // end.
    EXPECT_EQ(p->Object().SiblingIndex(), static_cast<int>(p->Object().Parent()->ChildCount()) - 1)
        << "drawn above the other windows";

    log.clear();
    capture.Clear();
    ui->ReturnToPreviousWindow();
    // Half of the 0.5 s hide. The second half below completes it, and only then does the stack
    // drop P.
    Run(0.25f);
    EXPECT_TRUE(Visible(*p)) << "hiding with its animation";
    EXPECT_EQ(ui->Current(), p) << "current until the hide completes";
    Run(0.25f);
    EXPECT_FALSE(Visible(*p));
    EXPECT_EQ(ui->Current(), a);
    EXPECT_EQ(log, std::vector<std::string>{"hidden P"}) << "the full window is not shown again";
    EXPECT_EQ(a->afterShown, 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Info, "window shown"), 0);
}

// The stack starts as A, P, Q. Popping Q leaves two windows, so it vanishes at once; popping P
// leaves one and popping A leaves none, so each of those plays its 0.5 s hide, one after the
// other. B therefore appears after 1 s.
TEST_F(WindowSystem, AFullWindowClosesTheTopPopupAtOnceAndAnimatesTheLastTwo) {
    ui->ShowWindow<FullA>();
    ui->ShowWindow<PopupP>();
    ui->ShowWindow<PopupQ>();
    log.clear();

    ui->ShowWindow<FullB>();
    EXPECT_TRUE(ui->_isSwitchingWindow);
    EXPECT_FALSE(Visible(*q)) << "two windows remained after its pop: no animation";
    EXPECT_EQ(log, std::vector<std::string>{"hidden Q"});
    Run(kHide);
    EXPECT_FALSE(Visible(*p));
    EXPECT_TRUE(Visible(*a)) << "the full window animates after the popup";
    Run(kHide);
    EXPECT_FALSE(Visible(*a));
    EXPECT_TRUE(Visible(*b));
    EXPECT_EQ(log, (std::vector<std::string>{"hidden Q", "hidden P", "hidden A", "shown B"}));
    EXPECT_EQ(Stack(), std::vector<Window*>{b});
    EXPECT_FALSE(ui->_isSwitchingWindow);
}

TEST_F(WindowSystem, RequestsMadeDuringASwitchOpenLastFirst) {
    ui->ShowWindow<FullA>();
    // B has to wait for A's hide, which keeps the switch running while the two popups are
    // requested below.
    ui->ShowWindow<FullB>(); // A hides with its animation
    ASSERT_TRUE(ui->_isSwitchingWindow);
    ui->ShowWindow<PopupP>();
    ui->ShowWindow<PopupQ>();
    EXPECT_FALSE(Visible(*p));
    EXPECT_FALSE(Visible(*q));
    Run(kHide);
    // The running loop took the queue from the top: Q was requested last, so it opened first.
    EXPECT_EQ(Stack(), (std::vector<Window*>{b, q, p}));
    // P was requested first and so opened last, which puts it on top. All three opened in the
    // frame that ended A's hide, without further waiting.
    EXPECT_EQ(ui->Current(), p);
    EXPECT_TRUE(Visible(*b));
}

// A is already at the bottom of the stack, so only the popups above it are closed. It is then
// shown and refreshed again without having been hidden.
TEST_F(WindowSystem, AFullWindowUnderPopupsIsShownAgainAndLeavesTheQueueAlone) {
    ui->ShowWindow<FullA>();
    ui->ShowWindow<PopupP>();
    ui->ShowWindow<PopupQ>();
    log.clear();
    // Taken as a baseline because opening A has already refreshed it.
    const int refreshes = a->refreshes;

    ui->ShowWindow<FullA>();
    EXPECT_FALSE(Visible(*q));
    ui->ShowWindow<FullB>(); // queued behind the running switch
    Run(kHide);
    EXPECT_FALSE(Visible(*p));
    EXPECT_EQ(log, (std::vector<std::string>{"hidden Q", "hidden P", "shown A"}));
    EXPECT_EQ(a->refreshes, refreshes + 1);
    EXPECT_EQ(Stack(), std::vector<Window*>{a});
    EXPECT_FALSE(Visible(*b)) << "the queued request waits for the next ShowWindow";

    // P opens over A first. B then pops P with one window left and A with none left, so both hides
    // are animated and take 2 × 0.5 s.
    ui->ShowWindow<PopupP>();
    // The loop takes P, then the waiting B: B closes A and P.
    Run(2 * kHide);
    EXPECT_EQ(Stack(), std::vector<Window*>{b});
}

// The stored 5 for gold is overwritten by 7 and silver is added, but the window is neither shown
// nor refreshed again: the count stays at the 1 from its opening.
TEST_F(WindowSystem, RequestingTheCurrentWindowOnlyMergesItsData) {
    ui->ShowWindow<FullA>({{"gold", 5}});
    log.clear();
    ui->ShowWindow<FullA>({{"gold", 7}, {"silver", 1}});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(a->refreshes, 1);
    EXPECT_EQ(a->Read<int>("gold", 0), 7);
    EXPECT_EQ(a->Read<int>("silver", 0), 1);
}

TEST_F(WindowSystem, DataIsSharedByAllWindowsAndReadBackByTypeWithDefaults) {
    const std::vector<HarvestType> types{HarvestType::Wheat};
    ui->ShowWindow<FullA>({{UIKeys::MerchantHarvestTypesData, types}});
    ui->ShowWindow<PopupP>();
    EXPECT_EQ(p->Read<std::vector<HarvestType>>(UIKeys::MerchantHarvestTypesData, {}), types);
    // The key exists but holds a vector, so reading it as an int gives the fallback instead of
    // failing.
    EXPECT_EQ(p->Read<int>(UIKeys::MerchantHarvestTypesData, -1), -1) << "a value of another type";
    EXPECT_EQ(p->Read<int>("missing", -2), -2);
    p->Write<std::string>("note", "hi");
    EXPECT_EQ(b->Read<std::string>("note", ""), "hi") << "a hidden window reads it too";
    // Two entries, the harvest types and the note: reading a missing key with a fallback does not
    // add it.
    EXPECT_EQ(ui->Data().size(), 2u);
}

TEST_F(WindowSystem, ReturningWithNothingLeftOpensTheDefaultWindow) {
    ui->ReturnToPreviousWindow();
    EXPECT_EQ(ui->Current(), b) << "nothing was open";
    EXPECT_TRUE(Visible(*b));

    ui->ShowWindow<FullA>();
    // B was the last window left when A was requested, so its hide is animated and must finish
    // before A is open.
    Run(kHide);
    ui->ReturnToPreviousWindow();
    Run(kHide / 2);
    EXPECT_TRUE(Visible(*a)) << "the last window closes with its animation";
    EXPECT_FALSE(Visible(*b));
    Run(kHide / 2);
    EXPECT_FALSE(Visible(*a));
    EXPECT_TRUE(Visible(*b)) << "closing the last window opens the default";
    EXPECT_EQ(Stack(), std::vector<Window*>{b});
}

TEST_F(WindowSystem, BackButtonReturnsToThePreviousWindow) {
    // The button is handed over before P is ever active, because the click is connected on its
    // first activation.
    SceneObject& button = p->Object().CreateChild("Back");
    p->SetBackButton(&button.AddComponent<Button>());
    ui->ShowWindow<FullA>();
    ui->ShowWindow<PopupP>(); // first activation: the button is wired here
    button.GetComponent<Button>()->Press();
    Run(kHide);
    EXPECT_EQ(Stack(), std::vector<Window*>{a});
}

TEST_F(WindowSystem, OnlyOpenWindowsRefreshOnCurrencyChanges) {
    ui->ShowWindow<FullA>();
    ui->ShowWindow<PopupP>();
    // Compared as differences, since opening a window has already refreshed it. The fake user
    // raises its event within SpendCurrency, so no frame is needed before the checks.
    const int aBefore = a->refreshes, pBefore = p->refreshes, bBefore = b->refreshes;
    user.SpendCurrency(CurrencyType::Money, 10);
    EXPECT_EQ(a->refreshes, aBefore + 1);
    EXPECT_EQ(p->refreshes, pBefore + 1);
    EXPECT_EQ(b->refreshes, bBefore);

    ui->ReturnToPreviousWindow();
    Run(kHide);
    user.SpendCurrency(CurrencyType::Money, 10);
    // Still the single refresh from the first spending; the second one, made after the hide
    // completed, added nothing.
    EXPECT_EQ(p->refreshes, pBefore + 1) << "hidden windows drop their subscription";
}

TEST_F(WindowSystem, ToggleUIChangesOnlyOpacity) {
    ui->ShowWindow<FullA>();
    ui->ToggleUI(false);
    // Hidden windows are checked too, so one opened while the interface is off would be
    // transparent as well.
    for (Window* w : std::vector<Window*>{a, b, p, q}) {
        auto* group = w->Object().GetComponent<CanvasGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    }
    EXPECT_TRUE(Visible(*a));
    EXPECT_EQ(ui->Current(), a);
    ui->ToggleUI(true);
    EXPECT_FLOAT_EQ(a->Object().GetComponent<CanvasGroup>()->Alpha(), 1.0f);
}

TEST_F(WindowSystem, AWindowMissingFromTheContainerIsRefusedAndTheSystemGoesOn) {
    EXPECT_THROW(ui->ShowWindow<Orphan>(), NotFoundError);
    // A flag left set by the exception would make the next request wait in the queue instead of
    // opening, which the ShowWindow below also checks.
    EXPECT_FALSE(ui->_isSwitchingWindow);
    ui->ShowWindow<FullA>();
    EXPECT_TRUE(Visible(*a));
}
