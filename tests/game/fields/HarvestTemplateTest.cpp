// The authored harvest objects and widgets: the fruit's throw makes a short pop that peaks as it turns
// into its icon, the world progress bar starts hidden and empty, and the currency bar builds its crop
// counters and flies icons into them.
#include "tests/game/fields/HarvestTestSupport.h"

#include "engine/content/ContentLibrary.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/render/RenderContent.h"
#include "engine/tween/TweenContent.h"
#include "engine/ui/UiContent.h"
#include "game/fields/FieldsContent.h"
#include "game/fields/FruitItem.h"
#include "game/support/PoolSettings.h"
#include "game/support/SupportContent.h"
#include "game/ui/InterfaceContent.h"
#include "game/ui/hud/HudContent.h"
#include "tests/support/ShippedContent.h"

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace furrow;
using harvest_test::HarvestFixture;

namespace {

// Component types are registered before the library is built, and the tests then create the
// shipped templates by name. The base fixture supplies the scenes, the container and the player.
// Because the templates are real content, an edit to them can fail these tests with no change in
// code.
class AuthoredHarvest : public HarvestFixture {
protected:
    AuthoredHarvest() {
        RegisterPhysicsContent(registry);
        RegisterRenderContent(registry);
        RegisterTweenContent(registry);
        RegisterUiContent(registry);
        RegisterInterfaceContent(registry);
        RegisterHudContent(registry);
        RegisterSupportContent(registry);
        RegisterFieldsContent(registry);
        library = std::make_unique<ContentLibrary>(testing_support::ShippedContentDir(), registry);
    }
    // Each build hangs the template under a new Holder object, in the world scene or the UI scene
    // as the caller chooses. The container is passed along so that the new components can be given
    // their services.
    SceneObject& Build(const char* name, Scene& in) {
        return library->Template(name).Instantiate(scenes, &in.CreateObject("Holder"), &container);
    }

    ComponentRegistry registry;
    std::unique_ptr<ContentLibrary> library;
};

} // namespace

// The pool settings refer to the fruit by its template's name, so renaming one without the other
// fails here.
TEST_F(AuthoredHarvest, PoolsThrowTheAuthoredFruit) {
    const std::unique_ptr<PoolSettings> pools = library->LoadSettings<PoolSettings>();
    ASSERT_TRUE(pools->FruitItem);
    EXPECT_EQ(pools->FruitItem.Name, "FruitItem");
}

TEST_F(AuthoredHarvest, FruitPopsUpAndPeaksAboutWhenItTurnsIntoItsIcon) {
    SceneObject& fruit = Build("FruitItem", scene);
    const FruitItem* item = fruit.GetComponent<FruitItem>();
    const RigidBody* body = fruit.GetComponent<RigidBody>();
    // Stops the test when either part is missing, because the lines below dereference both.
    ASSERT_TRUE(item && body);
    EXPECT_TRUE(fruit.GetComponent<SphereCollider>()->IsTrigger()) << "fruit never shove the tractor";
    const float up = item->YForce() / body->Mass(); // m/s the impulse gives
    // The time to the top is the speed divided by gravity, and the height is the speed squared
    // over twice gravity. For example, 5 m/s gives about 0.51 s and 1.27 m, which lies within the
    // limits below.
    const float apex = up / 9.81f;
    EXPECT_NEAR(apex, item->HideDelay(), 0.1f) << "the icon takes over at the top of the pop";
    const float height = up * up / (2 * 9.81f);
    EXPECT_GT(height, 0.6f);
    EXPECT_LT(height, 2.0f);
    // Power is the largest sideways impulse a throw can get, so this holds for the widest throw
    // and not just for an average one.
    EXPECT_LT(item->Power() / body->Mass(), up) << "thrown more up than sideways";
}

TEST_F(AuthoredHarvest, TheWorldProgressBarStartsHiddenWithAnEmptyFill) {
    SceneObject& bar = Build("ServiceManagers/UIWorldProgressBar", ui);
    UIWorldProgressBar* widget = bar.GetComponent<UIWorldProgressBar>();
    ASSERT_NE(widget, nullptr);
    // The bar is authored inactive, so nothing shows until some code turns it on, and the empty
    // fill means that it then starts from zero.
    EXPECT_FALSE(bar.ActiveSelf());
    ASSERT_NE(widget->ProgressBar(), nullptr);
    EXPECT_EQ(widget->ProgressBar()->Type(), ImageType::Filled);
    EXPECT_FLOAT_EQ(widget->ProgressBar()->FillAmount(), 0);
    EXPECT_GT(widget->Offset().y, 1.5f) << "floats above the player's head";
}

TEST_F(AuthoredHarvest, TheCurrencyBarBuildsItsCountersAndFliesCropsIntoThem) {
    SpawnPlayer(Vec3(0));
    SceneObject& bar = Build("UI/CurrencyBar", ui);
    UICurrencyBar* currency = bar.GetComponent<UICurrencyBar>();
    ASSERT_NE(currency, nullptr);
    // The test does not set this itself, so the bar has to enter itself in the global data while
    // it is being built.
    EXPECT_EQ(globalData.UICurrencyBar(), currency);
    UIHarvestContainer& counters = *currency->HarvestContainer();
    // The counters are all made up front, up to the maximum, although the player has collected
    // nothing yet.
    ASSERT_EQ(counters.HarvestItems().size(), static_cast<size_t>(UIHarvestContainer::MaxHarvestCount));
    EXPECT_GE(counters.Icons().size(), 6u) << "a tile's fruit fly at once without copying icons";

    int landed = 0;
    // The store holds no wheat here, and the flight must still land and call back exactly once.
    counters.Visualise(HarvestType::Wheat, Vec3(270, 700, 0.5f), [&] { ++landed; });
    Run(1.0f);
    EXPECT_EQ(landed, 1);
}

TEST_F(AuthoredHarvest, EachCropCounterShowsItsCropsOwnDrawingOverAClearBadge) {
    // Replaced before the bar is built, so that the counters work from the shipped icon names.
    harvestSettings = *library->LoadSettings<HarvestSettings>(); // the shipped crops and their icons
    SpawnPlayer(Vec3(0));
    SceneObject& bar = Build("UI/CurrencyBar", ui);
    UIHarvestContainer& counters = *bar.GetComponent<UICurrencyBar>()->HarvestContainer();
    // The downcast relies on SpawnPlayer having put a TestPlayer in the global data, which is the
    // type that gives access to its store here.
    auto& store =
        static_cast<harvest_test::TestPlayer&>(*globalData.PlayerController().Value().Get()).Store();
    // The order matters, because counters follow the order in which the crops were collected.
    // Counter i therefore belongs to crops[i], and the flour, collected last, gets index 4.
    const HarvestType crops[] = {HarvestType::Wheat, HarvestType::Corn, HarvestType::Sunflower,
                                 HarvestType::Tomato};
    for (HarvestType crop : crops)
        store.Collect(crop);
    store.Collect(HarvestType::Wheat_Flour);

    for (size_t i = 0; i < std::size(crops); ++i) {
        const UIHarvestItem& counter = *counters.HarvestItems()[i];
        // The fly point is tested before it is dereferenced, so a missing one fails the assertion
        // below and does not crash the test.
        SceneObject* icon = counter.FlyPoint() ? &counter.FlyPoint()->Object() : nullptr;
        ASSERT_NE(icon, nullptr);
        SceneObject* drawings = icon->Find("Icons");
        ASSERT_NE(drawings, nullptr) << counter.IconName();
        std::vector<std::string> shown;
        // Gathers the names of the active drawings, so the comparison fails both when the crop's
        // own drawing is off and when another one was left on, and it prints the names.
        for (size_t d = 0; d < drawings->ChildCount(); ++d)
            if (drawings->Child(d).ActiveSelf())
                shown.push_back(drawings->Child(d).Name());
        EXPECT_EQ(shown, std::vector<std::string>{counter.IconName()}) << "only the crop's own drawing";
        SceneObject* drawing = drawings->Find(counter.IconName());
        ASSERT_NE(drawing, nullptr);
        EXPECT_GE(drawing->GetComponentsInChildren<UiImage>().size(), 3u) << counter.IconName();
        // The badge's image stays on the icon and is made clear through its alpha. A product
        // without a drawing must keep an alpha above zero, or its counter would show nothing.
        EXPECT_EQ(icon->GetComponent<UiImage>()->Color().a, 0.0f) << "no disc behind a drawn crop";
    }
    // A product without a drawing keeps its coloured badge.
    const UIHarvestItem& flour = *counters.HarvestItems()[std::size(crops)];
    EXPECT_GT(flour.FlyPoint()->Object().GetComponent<UiImage>()->Color().a, 0.0f);
}
