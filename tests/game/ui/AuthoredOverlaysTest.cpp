// The overlays as content authors them (content/templates/ServiceManagers): made from their templates
// through the container, as start-up makes them, and played through once.
#include "engine/content/ContentLibrary.h"
#include "engine/tween/TweenContent.h"
#include "engine/ui/UiContent.h"
#include "game/support/SupportContent.h"
#include "game/ui/InterfaceContent.h"
#include "game/ui/UIFader.h"
#include "game/ui/UIOverlayMessage.h"
#include "game/ui/UITutorialMessage.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/ShippedContent.h"

#include <filesystem>

using namespace engine;
using namespace furrow;

namespace {

// Adds the shipped content to the UI fixture, so the tests see the sizes, fades and times that the
// templates set rather than values made up in code.
class AuthoredOverlays : public ui_test::UiFixture {
protected:
    AuthoredOverlays() {
        RegisterUiContent(registry);
        RegisterTweenContent(registry);
        RegisterInterfaceContent(registry);
        RegisterSupportContent(registry);
        // Comes after the four registrations, so the library is created on a registry that already
        // knows the component types its templates use.
        library = std::make_unique<ContentLibrary>(testing_support::ShippedContentDir(), registry);
    }

    template <class T>
    T& Make() {
        // The template is looked up by the manager's type and instantiated without a parent. The
        // container is passed along so that the new object can be wired to its services.
        SceneObject& o = ServiceBehaviour<T>::GetManager(*library).Instantiate(scenes, nullptr, &container);
        // Marks the overlay to survive scene changes, as it has to cover the switch from one to
        // the next.
        scenes.DontDestroyOnLoad(o);
        T* manager = o.GetComponent<T>();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }

    ComponentRegistry registry;
    // Declared after the registry it was built on, so it is destroyed before it.
    std::unique_ptr<ContentLibrary> library;
};

// A load that does nothing but take time.
Task<> Load(float seconds) {
    co_await Delay(seconds);
}

} // namespace

TEST_F(AuthoredOverlays, TheFaderCoversLoadsAndUncovers) {
    UIFader& fader = Make<UIFader>();
    SceneObject* cover = fader.Object().Find("Cover");
    ASSERT_NE(cover, nullptr);
    CanvasGroup& group = *cover->GetComponent<CanvasGroup>();
    UiImage& bar = *cover->Find("Bar/Fill")->GetComponent<UiImage>();
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    EXPECT_FALSE(group.BlocksRaycasts());

    // The fader gets a function that starts the load, not a load already running.
    fader.Show([] { return Load(0.5f); });
    // Touches are blocked at once, before a single frame has faded the cover in.
    EXPECT_TRUE(group.BlocksRaycasts());
    // Three times the length of the load: the cover is still opaque afterwards, so the end of the
    // load alone does not lift it.
    Run(1.5f);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 1.0f);
    fader.Hide();
    Run(1.0f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    EXPECT_FALSE(group.BlocksRaycasts());
}

TEST_F(AuthoredOverlays, TheMessageBubblePopsAndGoes) {
    UIOverlayMessage& message = Make<UIOverlayMessage>();
    EXPECT_FALSE(message.Object().ActiveSelf());
    message.Show("NO INTERNET CONNECTION");
    Transform& bubble = message.Object().Find("Bubble")->GetTransform();
    Run(0.5f);
    EXPECT_NEAR(bubble.LocalScale().x, 1.0f, 1e-4);
    EXPECT_EQ(message.Object().Find("Bubble/Label")->GetComponent<Text>()->GetText(),
              "NO INTERNET CONNECTION");
    // With the half second above, 2.5 seconds after Show. The bubble goes by itself, as nothing
    // here hides it.
    Run(2.0f);
    EXPECT_FALSE(message.Object().ActiveSelf());
}

TEST_F(AuthoredOverlays, TheTutorialMessageAppearsAndHidesAfterItsShowTime) {
    UITutorialMessage& message = Make<UITutorialMessage>();
    EXPECT_FALSE(message.Object().ActiveSelf());
    // With true the message hides itself after its show time.
    message.Show("Drive onto the field", true);
    // Fetched once and used for both messages: hiding only deactivates the object, so the panel
    // stays the same.
    SceneObject& panel = *message.Object().Find("Panel");
    Run(0.5f);
    EXPECT_NEAR(panel.GetTransform().LocalScale().x, 1.0f, 1e-4) << "grown in";
    EXPECT_FLOAT_EQ(panel.GetComponent<CanvasGroup>()->Alpha(), 1.0f) << "faded in";
    Run(4.0f);
    EXPECT_FALSE(message.Object().ActiveSelf());

    message.Show("Stay", false);
    // Longer than the 4.5 seconds in which the first message had gone, so only the false passed to
    // Show can be what keeps this one.
    Run(5.0f);
    EXPECT_TRUE(message.Object().ActiveSelf());
    // The panel fades from 1 to 0.8 and rests there, so a message that stays is dimmed but not
    // hidden.
    EXPECT_NEAR(panel.GetComponent<CanvasGroup>()->Alpha(), 0.8f, 1e-4) << "left as it faded, still readable";
}
