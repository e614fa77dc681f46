/*
 * Feeds simulated presses, moves and releases to a UI scene and checks which object receives which
 * pointer event, and in what order. The base fixture puts buttons on a screen canvas of 540 x 960
 * pixels, where two canvas units make one pixel, and counts their clicks through plain ints. Small
 * handler components stand in for game code: they log to a journal, count, ask for instant drags
 * or throw. A derived fixture adds world-space panels seen through a fixed camera, to test how
 * they compete with the screen canvas.
 */
#include "UiSceneFixture.h"

#include "engine/ui/Button.h"
#include "tests/support/LogCapture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

using namespace ui_test;

namespace {

// Writes every pointer event it gets into a shared journal as "<name>.<event>".
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IPointerEnterHandler,
              public IPointerExitHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
public:
    // The journal is borrowed, not owned; several probes can write to one vector, which then shows
    // the order of events across them.
    Probe(std::vector<std::string>* journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData& d) override {
        Note("drag");
        // Overwritten on each drag, so it holds the last movement, not the sum.
        lastDelta = d.delta;
    }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    Vec2 lastDelta{0};

private:
    void Note(const char* what) { _journal->push_back(_name + "." + what); }
    std::vector<std::string>* _journal;
    std::string _name;
};

// Handles clicks and nothing else, so it shows whether a click finds its way to an object that
// takes no presses or drags.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    explicit ClickOnly(int* clicks) : _clicks(clicks) {}
    void OnPointerClick(PointerEventData&) override { ++*_clicks; }
    int* _clicks;
};

class DragOnly : public Component, public IDragHandler, public IInitializePotentialDragHandler {
public:
    DragOnly(int* drags, bool instant) : _drags(drags), _instant(instant) {}
    void OnInitializePotentialDrag(PointerEventData& d) override {
        // Clearing the flag in the event data while the drag is still only possible lets the first
        // movement count, however short.
        if (_instant)
            d.useDragThreshold = false;
    }
    void OnDrag(PointerEventData&) override { ++*_drags; }
    int* _drags;
    bool _instant;
};

// Fails while handling the press, before any click can happen, so a test can see whether the later
// events still arrive.
class Throws : public Component, public IPointerDownHandler {
public:
    void OnPointerDown(PointerEventData&) override { throw std::runtime_error("boom"); }
};

// A raycaster that lets world-space panels take pointers first.
class FirstRaycaster : public GraphicRaycaster {
public:
    int SortOrderPriority() const override { return 1; }
};

// The same, standing down while `*standDown` holds.
class PausedRaycaster : public FirstRaycaster {
public:
    // A null pointer counts as accepting. The flag is read again on each call, so a test can flip
    // it between two taps.
    bool IsAcceptingPointers() const override { return !standDown || !*standDown; }
    const bool* standDown = nullptr;
};

} // namespace

class EventRouting : public UiScene {
protected:
    // A 200x200 (canvas units) button in the middle of the screen: pixels 220..320 x 430..530.
    Button& MakeButton(SceneObject& parent, const char* name, int* clicks) {
        UiImage& image = ImageAt(parent, name, Box(Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(200, 200)));
        // The button sits on the same object as its image, so a hit on the image finds the
        // button's handlers without walking up.
        Button& button = image.Object().AddComponent<Button>();
        button.SetTargetGraphic(&image);
        // The subscription goes into the fixture, which holds it for the whole test instead of
        // letting it end with this call.
        subscriptions.push_back(button.OnClick().Subscribe([clicks] { ++*clicks; }));
        return button;
    }
    std::vector<Subscription> subscriptions;
    std::vector<std::string> journal;
    const Vec2 centre{270, 480};
};

TEST_F(EventRouting, ATapOnAButtonClicksItOnce) {
    int clicks = 0;
    MakeButton(*canvasObject, "Play", &clicks);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    Tap(Vec2(10, 10)); // beside it
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventRouting, ReleasingAwayFromThePressedButtonDoesNotClick) {
    int clicks = 0;
    Button& button = MakeButton(*canvasObject, "Play", &clicks);
    Down(centre);
    EXPECT_EQ(button.CurrentState(), Selectable::State::Pressed);
    MoveTo(Vec2(10, 10));
    // Leaving the button drops the pressed look at once, though the finger is still down.
    EXPECT_EQ(button.CurrentState(), Selectable::State::Normal);
    Up(Vec2(10, 10));
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventRouting, EveryDeliveredClickIsAnnouncedBeforeItsHandlerRuns) {
    int clicks = 0;
    Button& button = MakeButton(*canvasObject, "Play", &clicks);
    std::vector<std::string> heard;
    // Notes whether the click counter was still 0 at the announcement. That tells before from
    // after for the first click only, because the counter is not reset.
    Subscription listener = events.Clicked().Subscribe(
        [&](SceneObject& o) { heard.push_back(o.Name() + (clicks == 0 ? " before" : " after")); });
    Down(centre);
    MoveTo(Vec2(10, 10));
    Up(Vec2(10, 10)); // no click, nothing announced
    EXPECT_TRUE(heard.empty());
    Tap(centre);
    EXPECT_EQ(heard, (std::vector<std::string>{"Play before"}));
    EXPECT_EQ(clicks, 1);
    // A disabled button still takes the tap; its listeners decide (it plays no press sound).
    button.SetInteractable(false);
    Tap(centre);
    // The second announcement came, but the click count stayed at 1: the tap reached the object
    // and the button's own listeners were not run.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventRouting, TheTopmostGraphicTakesThePointer) {
    int below = 0, above = 0;
    // Both buttons cover the same pixels, so sibling order alone decides.
    MakeButton(*canvasObject, "Below", &below);
    MakeButton(*canvasObject, "Above", &above); // later sibling: drawn on top
    Tap(centre);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 1);
}

TEST_F(EventRouting, GraphicsThatLetPointersThroughAreSkipped) {
    struct Case {
        const char* name;
        void (*setup)(SceneObject& cover, UiImage& image);
    } cases[] = {
        {"not a raycast target", [](SceneObject&, UiImage& image) { image.SetRaycastTarget(false); }},
        {"group does not block",
         [](SceneObject& cover, UiImage&) { cover.AddComponent<CanvasGroup>().SetBlocksRaycasts(false); }},
        {"inactive", [](SceneObject& cover, UiImage&) { cover.SetActive(false); }},
        {"disabled graphic", [](SceneObject&, UiImage& image) { image.SetEnabled(false); }},
    };
    // Each round builds a button under a full-screen cover, makes the cover let pointers through
    // in one way, and expects the tap to reach the button.
    for (const auto& c : cases) {
        int clicks = 0;
        SceneObject& holder = Ui(*canvasObject, c.name, Stretch());
        MakeButton(holder, "Button", &clicks);
        UiImage& cover = ImageAt(holder, "Cover", Stretch());
        c.setup(cover.Object(), cover);
        Tap(centre);
        EXPECT_EQ(clicks, 1) << c.name;
        // Removes this round's button and cover before the next round puts its own over the same
        // pixels.
        scenes.Destroy(holder);
        scenes.RunEndOfFrame();
    }
}

TEST_F(EventRouting, AnOpaqueCoverBlocksWhatIsBelowIt) {
    int clicks = 0;
    MakeButton(*canvasObject, "Button", &clicks);
    // The cover has no handler of its own, yet the tap does not fall through: an unhandled hit is
    // offered to the parents of the hit object, not to siblings behind it.
    ImageAt(*canvasObject, "Cover", Stretch());
    Tap(centre);
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventRouting, NonInteractableButtonsAndGroupsDoNotClick) {
    int clicks = 0;
    Button& button = MakeButton(*canvasObject, "Play", &clicks);
    button.SetInteractable(false);
    Tap(centre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button.CurrentState(), Selectable::State::Disabled);
    button.SetInteractable(true);
    // The group sits on the canvas, above the button, which is itself interactable again by now;
    // the ancestor's setting is enough to stop the click.
    canvasObject->AddComponent<CanvasGroup>().SetInteractable(false);
    Tap(centre);
    EXPECT_EQ(clicks, 0);
    canvasObject->GetComponent<CanvasGroup>()->SetInteractable(true);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventRouting, AMaskClipsHitsOutsideItsRectangle) {
    SceneObject& window = Ui(*canvasObject, "Window", Box(Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(200, 200)));
    window.AddComponent<RectMask>();
    int clicks = 0;
    Button& button = MakeButton(window, "Wide", &clicks);
    // The button now spans pixels 70 to 470 while the window shows 220 to 320, so a tap at x 420
    // is on the button but clipped.
    button.GetComponent<RectTransform>()->SetSizeDelta(Vec2(800, 200));
    Tap(centre + Vec2(150, 0)); // on the button, outside the window
    EXPECT_EQ(clicks, 0);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventRouting, PressesWalkUpToTheFirstObjectThatHandlesThem) {
    int clicks = 0;
    SceneObject& card = Ui(*canvasObject, "Card", Box(Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(400, 400)));
    card.AddComponent<ClickOnly>(&clicks);
    // The icon covers 50 pixels around the centre, so the tap lands on it and not beside it.
    ImageAt(card, "Icon", Box(Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(100, 100)));
    Tap(centre); // hits the icon, which has no handler: the card takes it
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventRouting, DragsStartPastTheThresholdAndEndOnRelease) {
    UiImage& pad = ImageAt(*canvasObject, "Pad", Stretch());
    pad.Object().AddComponent<Probe>(&journal, "pad");
    Down(centre);
    MoveTo(centre + Vec2(4, 0)); // under the 10 px threshold
    MoveTo(centre + Vec2(30, 0));
    MoveTo(centre + Vec2(30, 12));
    Up(centre + Vec2(30, 12));
    // The 4 px move leaves no entry. The 30 px move gives both begin and the first drag, the third
    // move the second drag. The click still comes, between up and end, because the pad itself took
    // both the press and the drag. Exit is last, as the lifted finger leaves the UI.
    std::vector<std::string> expected = {"pad.enter", "pad.down",  "pad.begin", "pad.drag", "pad.drag",
                                         "pad.up",    "pad.click", "pad.end",   "pad.exit"};
    EXPECT_EQ(journal, expected);
    // The delta is measured from the previous move, (30, 0) to (30, 12), not from the press.
    EXPECT_EQ(pad.Object().GetComponent<Probe>()->lastDelta, Vec2(0, 12));
}

TEST_F(EventRouting, AHandlerCanAskForDragsFromTheFirstPixel) {
    int drags = 0;
    ImageAt(*canvasObject, "Stick", Stretch()).Object().AddComponent<DragOnly>(&drags, true);
    Down(centre);
    // One pixel is far below the usual 10 px threshold, so the drag arrives only because the
    // handler switched the threshold off.
    MoveTo(centre + Vec2(1, 0));
    EXPECT_EQ(drags, 1);
}

TEST_F(EventRouting, ADragTakenByAParentCancelsTheChildsClick) {
    int clicks = 0, drags = 0;
    SceneObject& list = Ui(*canvasObject, "List", Stretch());
    list.AddComponent<DragOnly>(&drags, false);
    MakeButton(list, "Item", &clicks);
    Down(centre);
    // The button handles no drags, so this one goes up to the list. The finger ends at y 520,
    // still inside the button's 430 to 530, so the missing click is due to the drag and not to
    // leaving the button.
    MoveTo(centre + Vec2(0, 40));
    Up(centre + Vec2(0, 40));
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventRouting, TwoFingersAreRoutedIndependently) {
    int left = 0, right = 0;
    Button& a = MakeButton(*canvasObject, "Left", &left);
    // 300 canvas units are 150 pixels, so the buttons are centred at x 120 and x 420 and do not
    // overlap.
    a.GetComponent<RectTransform>()->SetAnchoredPosition(Vec2(-300, 0));
    Button& b = MakeButton(*canvasObject, "Right", &right);
    b.GetComponent<RectTransform>()->SetAnchoredPosition(Vec2(300, 0));
    Down(centre - Vec2(150, 0), 1);
    Down(centre + Vec2(150, 0), 2);
    // The second finger lifts first; its release must click its own button and leave the first
    // finger's press pending.
    Up(centre + Vec2(150, 0), 2);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(events.IsPointerOverUi(1));
    Up(centre - Vec2(150, 0), 1);
    EXPECT_EQ(left, 1);
    // Once lifted, the pointer no longer counts as over the UI, even though it was released on the
    // button.
    EXPECT_FALSE(events.IsPointerOverUi(1));
}

TEST_F(EventRouting, AFailingHandlerIsLoggedAndTheRestOfTheRoutingGoesOn) {
    testing_support::LogCapture log;
    int clicks = 0;
    Button& button = MakeButton(*canvasObject, "Play", &clicks);
    // Shares the object with the button, so the exception is thrown in the middle of the button's
    // own press.
    button.Object().AddComponent<Throws>();
    Tap(centre);
    // One tap gives one error entry, and the log also carries the object's path, so the failing
    // handler can be found.
    EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 1);
    EXPECT_TRUE(log.Contains("/Canvas/Play"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventRouting, HigherSortingOrdersTakePointersFirst) {
    int back = 0, front = 0;
    MakeButton(*canvasObject, "Back", &back);
    SceneObject& popup = scene.CreateObject("Popup");
    popup.AddComponent<RectTransform>();
    popup.AddComponent<Canvas>().SetSortingOrder(5);
    // The popup is a separate canvas and takes part in routing through a raycaster of its own.
    popup.AddComponent<GraphicRaycaster>();
    MakeButton(popup, "Front", &front);
    // The popup canvas was created later but would win anyway; lower its order to check it is the order.
    Tap(centre);
    EXPECT_EQ(front, 1);
    popup.GetComponent<Canvas>()->SetSortingOrder(-1);
    Tap(centre);
    EXPECT_EQ(back, 1);
}

class WorldRouting : public EventRouting {
protected:
    // A camera 10 m in front of a world panel at the origin, looking at it along +z.
    static UiCameraView Camera() {
        // At 10 m a 60 degree vertical view is about 11.5 m high, so one metre covers roughly 83
        // of the 960 pixels.
        UiCameraView view;
        view.viewportSize = Vec2(540, 960);
        Mat4 v = glm::lookAt(Vec3(0, 0, -10), Vec3(0), Vec3(0, 1, 0));
        Mat4 p = glm::perspective(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, 100.0f);
        // Column-vector order: the view matrix is applied first, then the projection.
        view.viewProjection = p * v;
        return view;
    }
    template <class Raycaster = GraphicRaycaster>
    SceneObject& WorldPanel(const char* name, int* clicks) {
        SceneObject& panel = scene.CreateObject(name);
        panel.AddComponent<RectTransform>().SetLayout(Box(Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(200, 200)));
        Canvas& c = panel.AddComponent<Canvas>();
        c.SetRenderMode(CanvasRenderMode::WorldSpace);
        // The panel and the tests use the same Camera(), so a point projected by a test lands
        // where the panel's raycast expects it.
        c.SetCameraSource([] { return std::optional<UiCameraView>(Camera()); });
        panel.AddComponent<Raycaster>();
        // Scales 200 units down to 2 m, so the panel reaches 1 m to either side of the origin.
        panel.GetTransform().SetLocalScale(Vec3(0.01f));
        MakeButton(panel, "Button", clicks).GetComponent<RectTransform>()->SetSizeDelta(Vec2(200, 200));
        return panel;
    }
};

TEST_F(WorldRouting, AWorldPanelUnderThePointerIsHitThroughItsCamera) {
    int clicks = 0;
    WorldPanel("Bubble", &clicks);
    Vec2 onScreen = Vec2(Camera().WorldToScreenPoint(Vec3(0)));
    Tap(onScreen);
    EXPECT_EQ(clicks, 1);
    Tap(Vec2(Camera().WorldToScreenPoint(Vec3(2, 0, 0)))); // 2 m aside: beyond the 1 m half-width
    EXPECT_EQ(clicks, 1);
}

TEST_F(WorldRouting, ScreenCanvasesComeFirstUnlessTheWorldRaycasterSaysOtherwise) {
    int screen = 0, world = 0;
    MakeButton(*canvasObject, "Screen", &screen);
    SceneObject& panel = WorldPanel("Bubble", &world);
    // The origin projects to the middle of the viewport, where the screen button lies too, so both
    // compete for this tap.
    Vec2 p = Vec2(Camera().WorldToScreenPoint(Vec3(0)));
    Tap(p);
    EXPECT_EQ(screen, 1);
    EXPECT_EQ(world, 0);

    int first = 0;
    // The ordinary panel has to go first, or it would sit in the same place as its replacement.
    scenes.Destroy(panel);
    scenes.RunEndOfFrame();
    WorldPanel<FirstRaycaster>("FirstBubble", &first);
    Tap(p);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(screen, 1);
}

TEST_F(WorldRouting, ARaycasterStandingDownLetsThePointerThroughToWhatIsBelow) {
    int screen = 0, world = 0;
    MakeButton(*canvasObject, "Screen", &screen);
    SceneObject& panel = WorldPanel<PausedRaycaster>("Bubble", &world);
    bool standDown = true;
    // The panel keeps the address of the local flag, so changing the variable below takes effect
    // without touching the component again.
    panel.GetComponent<PausedRaycaster>()->standDown = &standDown;
    const Vec2 p = Vec2(Camera().WorldToScreenPoint(Vec3(0)));
    Tap(p);
    EXPECT_EQ(screen, 1);
    EXPECT_EQ(world, 0);
    // Same scene, same point: with the flag cleared the panel takes the tap and the screen
    // button's count stays at 1.
    standDown = false;
    Tap(p);
    EXPECT_EQ(world, 1);
    EXPECT_EQ(screen, 1);
}

TEST_F(WorldRouting, APanelSeenFromBehindIsNotHit) {
    int clicks = 0;
    SceneObject& panel = WorldPanel("Bubble", &clicks);
    // A half turn about the vertical axis leaves the panel on the same pixels, so only the way it
    // faces can decide the hit.
    panel.GetTransform().SetLocalEulerAngles(Vec3(0, 180, 0));
    Tap(Vec2(Camera().WorldToScreenPoint(Vec3(0))));
    EXPECT_EQ(clicks, 0);
    panel.GetComponent<GraphicRaycaster>()->SetIgnoreReversedGraphics(false);
    Tap(Vec2(Camera().WorldToScreenPoint(Vec3(0))));
    EXPECT_EQ(clicks, 1);
}
