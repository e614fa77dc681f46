/*
 * Runs the full-screen fader, the pop-up overlay message and the tutorial message through their
 * timelines. The fixture's Make functions each build one overlay under a canvas of 540x960 units
 * and leave the pointers to its parts in shared members; the tests then show it, advance time with
 * Run or Frames and read alpha, scale and active state at chosen moments. The moments are picked
 * on either side of a step, so the sums of the Run calls matter more than the single values.
 */
#include "game/ui/SelfTweenController.h"
#include "game/ui/UIFader.h"
#include "game/ui/UIOverlayMessage.h"
#include "game/ui/UITutorialMessage.h"
#include "tests/game/ui/UiTestSupport.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

#include <algorithm>

using namespace engine;
using namespace furrow;

namespace {

// Anchored at the parent's centre without stretching, so sizeDelta is the real size.
RectLayout Sized(Vec2 size) {
    RectLayout l;
    l.anchorMin = l.anchorMax = Vec2(0.5f);
    l.sizeDelta = size;
    return l;
}

class Overlays : public ui_test::UiFixture {
protected:
    Overlays() {
        SceneObject& root = scene.CreateObject("Canvas");
        root.AddComponent<RectTransform>();
        Canvas& canvas = root.AddComponent<Canvas>();
        canvas.SetReferenceResolution(Vec2(540, 960));
        canvas.SetScreenSize(Vec2(540, 960));
        canvasObject = &root;
    }

    // ---- fader: a covering group and a loading bar
    UIFader& MakeFader(float fadeTime, float loadingTime) {
        SceneObject& o = canvasObject->CreateChild("Fader");
        o.SetActive(false);
        o.AddComponent<RectTransform>().SetLayout(Sized(Vec2(540, 960)));
        group = &o.AddComponent<CanvasGroup>();
        // Starts opaque on purpose, so that the start-up test can see the fader clear it.
        group->SetAlpha(1);
        SceneObject& bar = o.CreateChild("Bar");
        bar.AddComponent<RectTransform>();
        fill = &bar.AddComponent<UiImage>();
        UIFader& fader = o.AddComponent<UIFader>();
        fader.SetParts(group, fill);
        fader.SetTiming(fadeTime, Ease::Linear, loadingTime);
        o.SetActive(true);
        return fader;
    }

    // ---- message: the overlay's own rectangle, a bubble and a label with a (disabled) layout element
    UIOverlayMessage& MakeMessage(float labelWidth) {
        SceneObject& o = canvasObject->CreateChild("Message");
        o.SetActive(false);
        o.AddComponent<RectTransform>().SetLayout(Sized(Vec2(540, 960)));
        SceneObject& bubble = o.CreateChild("Bubble");
        bubbleRect = &bubble.AddComponent<RectTransform>();
        bubbleRect->SetLayout(Sized(Vec2(400, 120)));
        SceneObject& labelObject = bubble.CreateChild("Label");
        labelRect = &labelObject.AddComponent<RectTransform>();
        labelRect->SetLayout(Sized(Vec2(labelWidth, 60)));
        label = &labelObject.AddComponent<Text>();
        element = &labelObject.AddComponent<LayoutElement>();
        // The element stays off until a text proves too wide; the wrapping test watches it being
        // switched on.
        element->SetEnabled(false);
        UIOverlayMessage& message = o.AddComponent<UIOverlayMessage>();
        message.SetParts(label, labelRect, element, bubbleRect);
        o.SetActive(true);
        return message;
    }
    float BubbleScale() const { return bubbleRect->GetTransform().LocalScale().x; }

    // ---- tutorial message: a tap button, a label and scale animations on two children
    UITutorialMessage& MakeTutorial(float showTime) {
        SceneObject& o = canvasObject->CreateChild("Tutorial");
        o.SetActive(false);
        o.AddComponent<RectTransform>();
        tutorialButton = &o.AddComponent<Button>();
        SceneObject& labelObject = o.CreateChild("Label");
        labelObject.AddComponent<RectTransform>();
        label = &labelObject.AddComponent<Text>();
        SceneObject& appear = o.CreateChild("Appear");
        // Both animations sit on child objects but scale the message itself, passed as the target.
        // Their different end values, 1.5 and 0.5, tell the tests which of the two ran.
        AddScale(appear, 1.5f, 0.25f, &o);
        SceneObject& disappear = o.CreateChild("Disappear");
        AddScale(disappear, 0.5f, 0.5f, &o);
        UITutorialMessage& message = o.AddComponent<UITutorialMessage>();
        message.SetParts(tutorialButton, label, &appear.AddComponent<SelfTweenController>(),
                         &disappear.AddComponent<SelfTweenController>());
        message.SetShowTime(showTime);
        o.SetActive(true);
        return message;
    }

    SceneObject* canvasObject = nullptr;
    CanvasGroup* group = nullptr;
    UiImage* fill = nullptr;
    RectTransform* bubbleRect = nullptr;
    RectTransform* labelRect = nullptr;
    Text* label = nullptr;
    LayoutElement* element = nullptr;
    Button* tutorialButton = nullptr;
};

// The coroutine keeps a reference to the flag across its wait, so the caller's bool has to outlive
// the load.
Task<> LoadFor(float seconds, bool& loaded) {
    co_await Delay(seconds);
    loaded = true;
}

} // namespace

// ---------------------------------------------------------------- fader

TEST_F(Overlays, FaderStartsTransparentAndLetsTouchesThrough) {
    MakeFader(0.5f, 2);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->BlocksRaycasts());
}

TEST_F(Overlays, FaderCoversThenLoadsWhileTheBarFillsAndJumpsToFullAtTheEnd) {
    UIFader& fader = MakeFader(0.5f, 2);
    bool started = false, loaded = false;
    // Show takes a function rather than a running task, so that the load can begin once the screen
    // is covered. Here that is after the 0.5 s linear fade; halfway, at 0.25 s, alpha is 0.5 and
    // nothing has started.
    fader.Show([&] {
        started = true;
        return LoadFor(1.0f, loaded);
    });
    EXPECT_TRUE(group->BlocksRaycasts());
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.0f);
    Run(0.25f);
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-4);
    EXPECT_FALSE(started) << "loading waits for the cover";
    Run(0.25f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    ASSERT_TRUE(started);

    float highest = 0;
    // The time limit keeps a load that does not finish from hanging the test. The bar is sampled
    // before each step, so the final jump to 1 stays out of the maximum.
    while (!loaded && Now() < 5) {
        highest = std::max(highest, fill->FillAmount());
        Frames();
    }
    // A 2 s loading time reaches 0.8 at 2 s, so a 1 s load rises to about 0.4 before jumping to 1.
    EXPECT_GT(highest, 0.3f);
    EXPECT_LT(highest, 0.4f);
    // The flag is set inside the load itself; the fader gets one more frame to notice the finished
    // task and fill the bar.
    Frames();
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
    EXPECT_TRUE(group->BlocksRaycasts()) << "covered until told to hide";

    fader.Hide();
    Run(0.25f);
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-4);
    Run(0.25f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->BlocksRaycasts());
}

TEST_F(Overlays, FaderWithAFinishedLoadFillsAtOnce) {
    UIFader& fader = MakeFader(0.25f, 2);
    fader.Show([] { return CompletedTask(); });
    Run(0.25f);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
}

TEST_F(Overlays, FaderHideDuringTheFadeInWaitsForItToFinish) {
    UIFader& fader = MakeFader(0.5f, 2);
    fader.Show([] { return CompletedTask(); });
    Run(0.25f);
    // Hide arrives at 0.25 s, halfway through the 0.5 s fade-in. The cover completes at 0.5 s, and
    // the fade-out starts from there rather than from alpha 0.5.
    fader.Hide();
    Run(0.25f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f) << "the fade-in ends first";
    Run(0.25f);
    EXPECT_LT(group->Alpha(), 1.0f);
    // Touches stay blocked until the cover is fully gone, not just while it is opaque.
    EXPECT_TRUE(group->BlocksRaycasts());
    Run(0.5f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->BlocksRaycasts());
}

TEST_F(Overlays, FaderShownAgainDropsTheFirstLoad) {
    UIFader& fader = MakeFader(0.5f, 2);
    int first = 0, second = 0;
    fader.Show([&] {
        ++first;
        return CompletedTask();
    });
    Run(0.25f);
    fader.Show([&] {
        ++second;
        return CompletedTask();
    });
    // Long enough for the second fade-in to run its whole 0.5 s and start its load.
    Run(1.0f);
    EXPECT_EQ(first, 0) << "a fade-in stopped unfinished never runs its load";
    EXPECT_EQ(second, 1);
}

// ---------------------------------------------------------------- overlay message

TEST_F(Overlays, MessagePopsStaysTwoSecondsAndShrinksAway) {
    UIOverlayMessage& message = MakeMessage(200);
    EXPECT_FALSE(message.Object().ActiveSelf());

    message.Show("NO INTERNET CONNECTION");
    EXPECT_TRUE(message.Object().ActiveSelf());
    EXPECT_EQ(label->GetText(), "NO INTERNET CONNECTION");
    EXPECT_NEAR(BubbleScale(), 0.0f, 1e-4);
    Run(0.5f);
    EXPECT_NEAR(BubbleScale(), 1.0f, 1e-4);
    // At 1.875 s the bubble must be untouched, at 2.125 s it is shrinking, and by 2.375 s the
    // object has switched itself off.
    Run(1.375f);
    EXPECT_TRUE(message.Object().ActiveSelf());
    EXPECT_NEAR(BubbleScale(), 1.0f, 1e-4) << "still whole just before 2 s";
    Run(0.25f);
    EXPECT_LT(BubbleScale(), 1.0f);
    EXPECT_TRUE(message.Object().ActiveSelf());
    Run(0.25f);
    EXPECT_FALSE(message.Object().ActiveSelf()) << "gone by 2.4 s";
    EXPECT_NEAR(BubbleScale(), 0.0f, 1e-4);
}

TEST_F(Overlays, MessageShownWhileOneIsOnScreenIsDroppedAndLaterOnesShow) {
    UIOverlayMessage& message = MakeMessage(200);
    message.Show("first");
    Run(1.0f);
    // A second message is dropped, not queued: the label keeps its text, and after the first one
    // leaves nothing else appears until the next Show.
    message.Show("second");
    EXPECT_EQ(label->GetText(), "first");
    Run(1.5f);
    ASSERT_FALSE(message.Object().ActiveSelf());
    message.Show("third");
    EXPECT_EQ(label->GetText(), "third");
    EXPECT_TRUE(message.Object().ActiveSelf());
    Run(0.5f);
    EXPECT_NEAR(BubbleScale(), 1.0f, 1e-4) << "the appear sequence replays";
}

TEST_F(Overlays, MessageShownRightAfterStartUpStaysItsFullTime) {
    UIOverlayMessage& message = MakeMessage(200);
    // The message has just woken and switched itself off; nothing left over from that may hide a
    // message shown one frame later.
    Frames();
    message.Show("early");
    Run(1.0f);
    EXPECT_TRUE(message.Object().ActiveSelf());
}

TEST_F(Overlays, LongMessageWrapsInsideTheScreenMargin) {
    struct Case {
        float width;
        bool wraps;
    };
    // 600 is wider than the whole 540 canvas and has to wrap to the canvas width less the margin;
    // 300 fits and leaves the element off.
    for (const Case c : {Case{600, true}, Case{300, false}}) {
        UIOverlayMessage& message = MakeMessage(c.width);
        message.Show("text");
        EXPECT_FALSE(element->Enabled()) << "measured after a frame";
        Frames();
        EXPECT_EQ(element->Enabled(), c.wraps) << c.width;
        if (c.wraps) {
            EXPECT_FLOAT_EQ(element->PreferredSize().x, 540.0f - UIOverlayMessage::ScreenOffset);
        }
        // Lets this message finish before the next case builds its own beside it.
        Run(3.0f);
    }
}

// ---------------------------------------------------------------- tutorial message

TEST_F(Overlays, TutorialMessageHidesAfterItsShowTimeAndDisappearAnimation) {
    UITutorialMessage& message = MakeTutorial(1.0f);
    EXPECT_FALSE(message.Object().ActiveSelf());
    message.Show("Buy the field", true);
    EXPECT_EQ(label->GetText(), "Buy the field");
    Run(0.25f);
    EXPECT_NEAR(message.Object().GetTransform().LocalScale().x, 1.5f, 1e-4) << "appeared";
    // The show time counts from Show, not from the end of the appear animation: disappearing
    // starts at 1 s and ends at 1.5 s. Counted from the end of appearing, the object would still
    // be active at the last check.
    Run(1.0f);
    EXPECT_TRUE(message.Object().ActiveSelf()) << "disappearing";
    Run(0.25f);
    EXPECT_FALSE(message.Object().ActiveSelf());
}

TEST_F(Overlays, TutorialMessageThatStaysCanBeTappedToShowAgain) {
    UITutorialMessage& message = MakeTutorial(1.0f);
    // With false the disappear animation still plays, but the object stays active at scale 0.5, so
    // its button can be pressed.
    message.Show("Plant", false);
    Run(2.0f);
    EXPECT_TRUE(message.Object().ActiveSelf());
    EXPECT_NEAR(message.Object().GetTransform().LocalScale().x, 0.5f, 1e-4) << "left as it disappeared";

    label->SetText("changed");
    // A tap replays the message with whatever the label holds now; the text given to Show is not
    // restored.
    tutorialButton->Press();
    EXPECT_EQ(label->GetText(), "changed") << "the current label text shows again";
    Run(0.25f);
    EXPECT_NEAR(message.Object().GetTransform().LocalScale().x, 1.5f, 1e-4);
}

TEST_F(Overlays, TutorialMessageShowAndHideCancelThePendingHide) {
    UITutorialMessage& message = MakeTutorial(1.0f);
    message.Show("one", true);
    Run(0.75f);
    message.Show("two", true); // a fresh second
    // This is 1.5 s after the first Show, whose hide was due at 1 s, but 0.75 s into the second,
    // whose own is due at 1.75 s.
    Run(0.75f);
    EXPECT_TRUE(message.Object().ActiveSelf());
    EXPECT_GT(message.Object().GetTransform().LocalScale().x, 1.0f) << "not disappearing yet";

    message.Hide();
    EXPECT_FALSE(message.Object().ActiveSelf());
    message.Show("three", true);
    // Ends at 2.25 s. Had the hide of the second message survived, it would have begun at 1.75 s
    // and switched the object off by now; the third message's own is due at 2.5 s.
    Run(0.75f);
    EXPECT_TRUE(message.Object().ActiveSelf()) << "the cancelled hide did not come back";
}
