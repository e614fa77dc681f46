// Converters: production waits at capacity and resumes when products leave; the input area tops the
// converter up over its delivery time and stops when the holder leaves; the output area hands products
// over evenly in one second and shows the count against the capacity; the bar over the converter shows
// what it holds beyond its complete batches.
#include "tests/game/fields/HarvestTestSupport.h"

#include "game/buildings/Converter.h"
#include "game/buildings/ConverterAreas.h"
#include "game/ui/hud/UIWorldConverterBar.h"

#include <vector>

using namespace engine;
using namespace furrow;
using harvest_test::HarvestFixture;

namespace {

// Each batch yields one flour after half a second, and a delivery takes one second. Tests that
// need other times change the returned copy before Build.
RecipeConfig Recipe(std::vector<RecipeConfig::HarvestConfig> input, int capacity) {
    RecipeConfig recipe;
    recipe.Input = std::move(input);
    recipe.Output = {HarvestType::Wheat_Flour, 1};
    recipe.Capacity = capacity;
    recipe.DeliveryTime = 1;
    recipe.ProcessingTime = 0.5f;
    return recipe;
}

class Converters : public HarvestFixture {
protected:
    static constexpr Vec3 kAway{30, 0, 0};

    void Build(RecipeConfig recipe) {
        // The object is created inactive and switched on only once the converter, its backpack and
        // both areas are connected, so nothing starts on a half-wired building.
        SceneObject& o = scene.CreateObject("Mill", false);
        ConverterBackpack& backpack = o.AddComponent<ConverterBackpack>();
        converter = &o.AddComponent<Converter>();
        converter->SetRecipe(std::move(recipe));
        converter->SetBackpack(&backpack);
        backpack.SetConverter(converter);
        // Area hands the converter member to the new component, so the areas can only be made
        // after it has been set above.
        input = &Area<ConverterActivationArea>(o, "Input", Vec3(-5, 0, 0));
        output = &Area<ConverterCollectionArea>(o, "Output", Vec3(5, 0, 0));
        o.SetActive(true);
        player = &SpawnPlayer(kAway);
    }
    template <class T>
    T& Area(SceneObject& parent, const char* name, Vec3 at) {
        SceneObject& o = parent.CreateChild(name);
        o.GetTransform().SetLocalPosition(at);
        o.AddComponent<BoxCollider>().SetTrigger(true);
        o.GetComponent<BoxCollider>()->SetSize(Vec3(2));
        T& area = o.AddComponent<T>();
        area.SetConverter(converter);
        // One eighth of a second, which is a single frame step in these tests.
        area.SetActivationDelay(0.125f);
        return area;
    }
    IHarvestBackpack& Stock() { return *converter->HarvestBackpack(); }
    int Flour() { return Stock().GetCount(HarvestType::Wheat_Flour); }
    // The move takes effect through the frame run here, so this frame comes before those a test
    // counts itself.
    void Place(Vec3 where) {
        player->GetTransform().SetPosition(where);
        Frames();
    }

    Converter* converter = nullptr;
    ConverterActivationArea* input = nullptr;
    ConverterCollectionArea* output = nullptr;
    harvest_test::TestPlayer* player = nullptr;
};

} // namespace

TEST_F(Converters, ProductionWaitsAtCapacityAndResumesWhenProductsAreTaken) {
    Build(Recipe({{HarvestType::Wheat, 2}}, 2));
    Stock().Collect(HarvestType::Wheat, 8);
    // Two batches turn 4 of the 8 wheat into 2 flour, and there production stops at capacity
    // although 4 wheat are left.
    Run(3);
    EXPECT_EQ(Flour(), 2);
    EXPECT_EQ(Stock().GetCount(HarvestType::Wheat), 4);
    EXPECT_FALSE(converter->IsProducing());
    Stock().Get(HarvestType::Wheat_Flour, 1);
    // No frame has run since the flour was taken, so the removal itself must restart production.
    // One more batch fills the gap and brings the wheat from 4 to 2.
    EXPECT_TRUE(converter->IsProducing());
    Run(3);
    EXPECT_EQ(Flour(), 2);
    EXPECT_EQ(Stock().GetCount(HarvestType::Wheat), 2);
}

TEST_F(Converters, TheInputAreaTopsUpOverTheDeliveryTimeAndLeavingStopsIt) {
    RecipeConfig recipe = Recipe({{HarvestType::Wheat, 4}}, 10);
    recipe.ProcessingTime = 100; // nothing is used up while the test watches
    Build(recipe);
    player->Store().Collect(HarvestType::Wheat, 20);
    Place(input->GetTransform().Position());
    Frames(1); // the activation delay
    std::vector<int> held;
    // Eight steps make up the delivery second, and after step k the floor of 4 × k/8 has moved: 0
    // after the first, 1 after the second, 4 after the last.
    for (int step = 0; step < 8; ++step) {
        Frames();
        held.push_back(Stock().GetCount(HarvestType::Wheat));
    }
    // One batch's worth in portions over the second, then the next cycle tops up to two batches.
    EXPECT_EQ(held, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4}));
    // Half of the next cycle moves 2 more of its 4, so 6 are held when the player leaves.
    Frames(4);
    Place(kAway);
    const int kept = Stock().GetCount(HarvestType::Wheat);
    EXPECT_EQ(kept, 6);
    Run(2);
    EXPECT_EQ(Stock().GetCount(HarvestType::Wheat), kept);
    // What the converter gained has to match what the player lost: nothing is created or dropped
    // when a delivery breaks off.
    EXPECT_EQ(player->Store().GetCount(HarvestType::Wheat), 20 - kept);
}

TEST_F(Converters, TheOutputAreaHandsOverEvenlyInOneSecondAndShowsCountAgainstCapacity) {
    Build(Recipe({{HarvestType::Wheat, 1}}, 10));
    Text& count = scene.CreateObject("Count").AddComponent<Text>();
    SceneObject& full = scene.CreateObject("Full");
    output->SetLabels(&count, &full);
    Stock().Collect(HarvestType::Wheat_Flour, 3);
    // No frame runs between collecting and reading, so the labels must follow the stock's change
    // directly.
    EXPECT_EQ(count.GetText(), "3/10");
    EXPECT_FALSE(output->IsFullShown());
    Stock().Collect(HarvestType::Wheat_Flour, 7);
    EXPECT_EQ(count.GetText(), "10/10");
    EXPECT_TRUE(output->IsFullShown());
    // This leaves 7 flour for the 8 steps: the floor of 7 × k/8 is 0 after the first step and then
    // grows by one a step.
    Stock().Get(HarvestType::Wheat_Flour, 3);
    Place(output->GetTransform().Position());
    Frames(1);
    std::vector<int> carried;
    for (int step = 0; step < 8; ++step) {
        Frames();
        carried.push_back(player->Store().GetCount(HarvestType::Wheat_Flour));
    }
    EXPECT_EQ(carried, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Flour(), 0);
    EXPECT_EQ(count.GetText(), "0/10");
}

TEST_F(Converters, TheBarShowsCompleteBatchesAndWhatIsHeldBeyondThem) {
    RecipeConfig recipe = Recipe({{HarvestType::Wheat, 2}, {HarvestType::Corn, 1}}, 10);
    recipe.ProcessingTime = 100;
    Build(recipe);
    SceneObject& barObject = ui.CreateObject("Bar");
    SceneObject& prototype = barObject.CreateChild("Prototype");
    prototype.SetActive(false);
    prototype.AddComponent<UIConverterHarvestItem>();
    SceneObject& rows = barObject.CreateChild("Rows");
    Text& batches = barObject.CreateChild("Batches").AddComponent<Text>();
    UIConverterBar& bar = barObject.AddComponent<UIConverterBar>();
    bar.SetParts(&prototype, &rows, &batches);
    bar.Preload();
    // Preload makes its rows before it knows any recipe; Setup then uses as many as there are
    // inputs.
    ASSERT_EQ(bar.Items().size(), 5u);
    Stock().Collect(HarvestType::Corn, 1);
    // Wheat would do for two batches of 2, but the corn only for one, so one batch is complete. It
    // takes 2 wheat and 1 corn, which leaves 3 and 0 to show against the 2 and 1 needed for the
    // next.
    Stock().Collect(HarvestType::Wheat, 5);
    bar.Setup(*converter);
    bar.Refresh();
    EXPECT_EQ(batches.GetText(), "x1");
    EXPECT_EQ(bar.Items()[0]->Text(), "3/2");
    EXPECT_EQ(bar.Items()[1]->Text(), "0/1");
    // The recipe has two inputs, so the third row stays hidden, while the corn row is shown even
    // at zero.
    EXPECT_FALSE(bar.Items()[2]->Object().ActiveSelf());
    EXPECT_TRUE(bar.Items()[1]->Object().ActiveSelf());
}
