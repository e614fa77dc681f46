/*
 * Exercises the skin controller and its preset catalogue against a fake advertising service and a
 * store in a temporary folder. A click goes into the controller, which asks for an advertisement,
 * selects the skin or just calls back; the test then answers the advertisement and reads the
 * outcome from the controller, LocalConfig, the raw store keys and a list of events. LocalConfig
 * is shared static state, so the fixture attaches its own store before each test and detaches it
 * afterwards. The last two tests do without the fixture and check the catalogue, once through a
 * controller constructed without settings.
 */
#include "game/profile/SkinController.h"
#include "engine/store/KeyValueStore.h"
#include "game/frame/LocalConfig.h"
#include "tests/game/profile/ProfileFakes.h"

#include <gtest/gtest.h>

namespace {

using namespace furrow;

class SkinControllerTest : public ::testing::Test {
protected:
    SkinControllerTest() : store(dir.Path() / "profile.sqlite3") {
        LocalConfig::Attach(&store);
        controller.Construct(advertising, &settings, &random);
        selected = controller.Selected().Subscribe([this] { events.push_back("Selected"); });
        unlocked = controller.Unlocked().Subscribe([this] { events.push_back("Unlocked"); });
    }
    // Runs before the members are destroyed, so LocalConfig lets go of the store while it still
    // exists.
    ~SkinControllerTest() override { LocalConfig::Attach(nullptr); }

    testing_support::TempDir dir;
    engine::KeyValueStore store;
    profile_test::FakeAdvertising advertising;
    RandomValueGenerator random{3};
    SkinPreset adsPreset{SkinType::Default, SkinPartType::Default, RarityType::Vip, UnlockType::Ads, 3};
    // Shares its skin type and part with adsPreset. Unlock records are kept by those two values,
    // so unlocking one of the presets unlocks the other as well.
    SkinPreset lockedPreset{SkinType::Default, SkinPartType::Default, RarityType::Common, UnlockType::Locked};
    // The controller gets the address of this object, so a test that assigns a new catalogue here
    // changes what the controller draws from.
    SkinSettings settings{{adsPreset}};
    SkinController controller;
    std::vector<std::string> events;
    // Declared last and therefore destroyed first: the subscriptions end before the event list
    // they write to and the controller they listen to.
    engine::Subscription selected, unlocked;
};

TEST_F(SkinControllerTest, ThreeWatchedAdvertisementsUnlockAndSelectAnAdsSkin) {
    int callbacks = 0;
    // Two positive answers bring the progress to 2, one short of the preset's 3, so the skin stays
    // locked and no event fires.
    for (int i = 0; i < 2; ++i) {
        controller.OnClick(adsPreset, [&] { ++callbacks; });
        advertising.AnswerAll(true);
    }
    EXPECT_FALSE(controller.IsUnlocked(adsPreset));
    EXPECT_EQ(LocalConfig::GetSkinClaimProgress(SkinType::Default, SkinPartType::Default), 2);
    EXPECT_TRUE(events.empty());
    controller.OnClick(adsPreset, [&] { ++callbacks; });
    EXPECT_EQ(callbacks, 3); // at once, before the advertisement answers
    EXPECT_TRUE(events.empty());
    advertising.AnswerAll(true);
    EXPECT_TRUE(controller.IsUnlocked(adsPreset));
    EXPECT_TRUE(controller.IsSelected(adsPreset));
    EXPECT_EQ(events, (std::vector<std::string>{"Unlocked", "Selected"}));
    // One placement per click: each step towards the unlock asks for its own advertisement.
    EXPECT_EQ(advertising.placements, std::vector<std::string>(3, "ad_rewarded_shop_item"));
    EXPECT_EQ(store.GetInteger("UnlockedSkinDefault_Default"), 1);
    EXPECT_EQ(store.GetText("SelectedSkin_Default"), "Default");
}

TEST_F(SkinControllerTest, AFailedAdvertisementChangesNothing) {
    controller.OnClick(adsPreset);
    advertising.AnswerAll(false);
    EXPECT_EQ(LocalConfig::GetSkinClaimProgress(SkinType::Default, SkinPartType::Default), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(SkinControllerTest, AnUnlockedSkinIsSelectedWithoutAnAdvertisement) {
    LocalConfig::UnlockSkin(SkinType::Default, SkinPartType::Default, true);
    controller.OnClick(adsPreset);
    EXPECT_TRUE(advertising.placements.empty());
    EXPECT_EQ(events, std::vector<std::string>{"Selected"});
}

TEST_F(SkinControllerTest, ALockedSkinOnlyCallsTheCallback) {
    int callbacks = 0;
    controller.OnClick(lockedPreset, [&] { ++callbacks; });
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(advertising.placements.empty());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(controller.IsUnlocked(lockedPreset));
}

TEST_F(SkinControllerTest, AvailableToUnlockMeansLockedAndNotForAdvertisements) {
    EXPECT_FALSE(controller.IsAvailableToUnlock(adsPreset));
    EXPECT_TRUE(controller.IsAvailableToUnlock(lockedPreset));
    LocalConfig::UnlockSkin(SkinType::Default, SkinPartType::Default, true);
    EXPECT_FALSE(controller.IsAvailableToUnlock(lockedPreset));
}

TEST_F(SkinControllerTest, UnlockRandomDrawsAmongTheSkinsAvailableToUnlock) {
    EXPECT_THROW(controller.UnlockRandom(SkinPartType::Default), std::out_of_range); // only an Ads skin
    settings = SkinSettings({adsPreset, lockedPreset});
    controller.UnlockRandom(SkinPartType::Default);
    EXPECT_TRUE(controller.IsUnlocked(lockedPreset));
    EXPECT_EQ(events, (std::vector<std::string>{"Unlocked", "Selected"}));
    // The only candidate was unlocked by the draw above, so the list is empty again and the call
    // throws.
    EXPECT_THROW(controller.UnlockRandom(SkinPartType::Default), std::out_of_range);
}

TEST(SkinSettings, ListsThePresetsOfAPartInOrder) {
    SkinPreset vip(SkinType::Default, SkinPartType::Default, RarityType::Vip, UnlockType::Ads, 2);
    SkinPreset common(SkinType::Default, SkinPartType::Default, RarityType::Common, UnlockType::Available);
    SkinSettings settings({vip, common});
    EXPECT_EQ(settings.GetSkinPresets(SkinPartType::Default), (std::vector<SkinPreset>{vip, common}));
    EXPECT_EQ(settings.GetSkins(SkinPartType::Default),
              (std::vector<SkinType>{SkinType::Default, SkinType::Default}));
    // No preset belongs to this part value; the answer is an empty list, not an exception.
    EXPECT_TRUE(settings.GetSkinPresets(static_cast<SkinPartType>(5)).empty());
    EXPECT_EQ(settings.GetCurrentSkin(SkinPartType::Default), SkinType::Default);
    EXPECT_EQ(SkinPreset().UnlockType(), UnlockType::Locked);
    EXPECT_EQ(SkinPreset().SkinUnlockCount(), 0);
}

TEST(SkinControllerCatalogue, WithoutAnAuthoredOneHoldsTheDefaultSkin) {
    profile_test::FakeAdvertising advertising;
    SkinController controller;
    controller.Construct(advertising, nullptr, nullptr);
    ASSERT_EQ(controller.GetSkinSettings().SkinPresets().size(), 1u);
    EXPECT_EQ(controller.GetSkinSettings().SkinPresets()[0].SkinType, SkinType::Default);
}

} // namespace
