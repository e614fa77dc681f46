/*
 * Loads the shipped settings and the four crop fields and checks that the authored data fits what
 * the game code expects of it. The fixture registers the content types, opens the library and
 * copies the settings into the farm before a field is instantiated. One test compares the stage
 * settings with each other, mostly as margins and ranges, so values can be retuned within them.
 * The other checks how each field is put together, then plays it through planting and irrigating
 * to see the authored crop grow.
 */
#include "tests/game/fields/FieldTestSupport.h"

#include "engine/render/RenderWorld.h"
#include "engine/tween/TweenContent.h"
#include "game/fields/FieldSign.h"
#include "game/ui/InterfaceContent.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>


using namespace fields_test;

namespace {

// Weights the channels by how bright they look; the weights add up to 1, so white gives 1 and
// black 0. The components are used as stored, with no gamma conversion.
float Luminance(Rgba c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// The authored fields and tiles, built in a farm with a render world so their models are baked.
struct AuthoredFields : ::testing::Test {
    // Member order matters: the world refers to the resources and the farm's scenes, and the
    // library is built on the farm's registry. Members are destroyed in reverse, so the farm goes
    // last.
    Farm farm;
    RenderResources resources;
    RenderWorld world{resources, &farm.scenes};
    std::unique_ptr<ContentLibrary> library;

    AuthoredFields() {
        RegisterTweenContent(farm.registry);
        RegisterInterfaceContent(farm.registry);
        library = std::make_unique<ContentLibrary>(testing_support::ShippedContentDir(), farm.registry);
        farm.tileSettings = *library->LoadSettings<SowingTileSettings>();
        farm.harvestSettings = *library->LoadSettings<HarvestSettings>();
        // One plot for each crop case below, which uses them as 0 to 3; a fifth crop needs a fifth
        // entry here.
        farm.PreparePlots({0, 0, 0, 0});
    }
};

} // namespace

TEST_F(AuthoredFields, StageColoursGoFromDrySoilToWetSoilToRipeGround) {
    const SowingTileSettings& s = farm.tileSettings;
    const SowingTileConfig* planting = s.GetConfig(SowingStateType::Planting);
    const SowingTileConfig* irrigating = s.GetConfig(SowingStateType::Irrigating);
    const SowingTileConfig* harvesting = s.GetConfig(SowingStateType::Harvesting);
    ASSERT_TRUE(planting && irrigating && harvesting);
    EXPECT_GT(Luminance(planting->Color), Luminance(irrigating->Color) + 0.2f)
        << "dry soil is light, wet is dark";
    EXPECT_GT(harvesting->Color.g, harvesting->Color.b + 0.2f) << "the ripe ground is golden green";
    for (const SowingTileConfig* c : {planting, irrigating, harvesting}) {
        EXPECT_GE(c->TransitionTime, 0.15f);
        EXPECT_LE(c->TransitionTime, 0.4f) << "every action answers at once";
    }
    // Compared with the low end of the ripe range, so even the smallest ripe crop is larger than a
    // sprout.
    EXPECT_LT(s.IrrigatingScale(), s.HarvestingScale().Min()) << "the crop visibly grows when it ripens";
}

TEST_F(AuthoredFields, EveryCropsFieldGrowsItsOwnCropOnTwentyTiles) {
    struct Case {
        const char* field;
        HarvestType crop;
        const char* fruitMesh;
        size_t fruit;
    };
    // The last column is the number of fruit on a single tile, not on the whole field.
    const Case cases[] = {
        {"Fields/WheatField", HarvestType::Wheat, "crop_wheat", 5},
        {"Fields/CornField", HarvestType::Corn, "crop_corn", 4},
        {"Fields/SunflowerField", HarvestType::Sunflower, "crop_sunflower", 2},
        {"Fields/TomatoField", HarvestType::Tomato, "crop_tomato", 5},
    };
    int plot = 0;
    for (const Case& c : cases) {
        SceneObject& object = library->Instantiate(farm.scenes, c.field);
        // Fields stay in the scene from one case to the next, so each gets its own place along x:
        // 0, 8, 16 and 24.
        object.GetTransform().SetPosition({8.0f * plot, 0, 0});
        PlantingField* field = object.GetComponent<PlantingField>();
        ASSERT_TRUE(field) << c.field;
        EXPECT_EQ(field->HarvestType, c.crop) << c.field;
        ASSERT_EQ(field->SowingTiles.size(), 20u) << c.field;
        ASSERT_EQ(field->AnimationConfigs().size(), 4u) << "one appear wave per row: " << c.field;
        for (const TileAnimationConfig& row : field->AnimationConfigs())
            for (const auto& controller : row._appearController)
                EXPECT_TRUE(controller) << c.field;
        ASSERT_TRUE(field->TriggerBox) << c.field;
        EXPECT_GE(field->TriggerBox->Size().x, 5.0f) << "the box covers the tiles: " << c.field;
        EXPECT_GE(field->Path.size(), 4u) << c.field;
        field->Prepare(plot++);
        farm.Frames(2);

        // One tile from inside the field stands for all twenty; its neighbour, tile 8, serves for
        // the material comparison.
        SowingTile& tile = *field->SowingTiles[7];
        EXPECT_EQ(tile.FruitItems().size(), c.fruit) << c.field;
        const MeshRenderer* fruit = tile.FruitItems()[0]->Object().GetComponent<MeshRenderer>();
        ASSERT_TRUE(fruit) << c.field;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The added # ends the name: "crop_corn#1" would pass and "crop_corner#1" would not.
        EXPECT_EQ(resources.MeshName(fruit->Mesh()).rfind(std::string(c.fruitMesh) + "#", 0), 0u)
            << "thrown fruit show the crop's model: " << c.field;
        EXPECT_EQ(tile.MeshRenderer()->Material(), field->SowingTiles[8]->MeshRenderer()->Material())
            << "one ground material for every tile: " << c.field;
        SceneObject* sign = object.Find("Sign");
        ASSERT_TRUE(sign) << c.field;
        EXPECT_TRUE(sign->ActiveSelf()) << c.field;
        EXPECT_EQ(sign->Find("Crop")->GetComponent<MeshRenderer>()->Mesh(), fruit->Mesh())
            << "the sign shows the crop: " << c.field;

        Farm::Touch(*field, MachineAttachmentType::Planting);
        farm.Frames(60);
        // Finishing Planting puts the tiles in Irrigating, so that stage's colour and scale are
        // the ones expected after the frames have run.
        const Rgba wet = farm.tileSettings.GetConfig(SowingStateType::Irrigating)->Color;
        EXPECT_NEAR(tile.MeshRenderer()->Color().r, wet.r, 1e-5) << c.field;
        EXPECT_NEAR(tile.MeshRenderer()->Color().b, wet.b, 1e-5) << c.field;
        EXPECT_NEAR(tile.HarvestTransform()->LocalScale().x, farm.tileSettings.IrrigatingScale(), 1e-4)
            << c.field;
        Farm::Touch(*field, MachineAttachmentType::Irrigating);
        farm.Frames(150); // ripening, its wobble, then the fruit one after another
        // The expected size is read from the tile, since the ripe scale may differ between tiles.
        EXPECT_NEAR(tile.HarvestTransform()->LocalScale().x, tile.RipeScale(), 1e-4) << c.field;
        for (Transform* f : tile.FruitItems())
            EXPECT_NEAR(f->LocalScale().x, 1.0f, 1e-4) << "ripe fruit showing: " << c.field;
    }
}
