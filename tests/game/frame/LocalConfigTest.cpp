/*
 * Checks the player's local settings, which LocalConfig reads and writes through static calls on
 * whichever store is attached. The fixture attaches a store in a temporary folder and detaches it
 * afterwards, so tests share no saved values. Many tests look at the raw keys and values as well
 * as the getters, because those form the saved format: changing a key would leave existing
 * players' values unread. The last tests cover use without a store and the building of keys.
 */
#include "game/frame/LocalConfig.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using furrow::LocalConfig;
using furrow::SkinPartType;
using furrow::SkinType;

class LocalConfigTest : public ::testing::Test {
protected:
    LocalConfigTest() : store(dir.Path() / "profile.sqlite3") { LocalConfig::Attach(&store); }
    // Detaching happens before the store member is destroyed, so the static pointer does not
    // outlive the store it refers to.
    ~LocalConfigTest() override { LocalConfig::Attach(nullptr); }

    // Declared before store, because the store opens its file in this folder and must be closed
    // before the folder goes away.
    testing_support::TempDir dir;
    engine::KeyValueStore store;
};

TEST_F(LocalConfigTest, AFreshInstallHasEverythingOnAndTheDefaultSkinSelected) {
    EXPECT_TRUE(LocalConfig::IsMusicEnabled());
    EXPECT_TRUE(LocalConfig::IsSoundEnabled());
    EXPECT_TRUE(LocalConfig::IsHapticEnabled());
    EXPECT_EQ(LocalConfig::GetSelectedSkin(SkinPartType::Default), SkinType::Default);
    EXPECT_TRUE(LocalConfig::IsSkinSelected(SkinType::Default, SkinPartType::Default));
    // Selected and unlocked are separate states: the default skin is selected on a fresh install
    // although nothing marks it as unlocked.
    EXPECT_FALSE(LocalConfig::IsSkinUnlocked(SkinType::Default, SkinPartType::Default));
    EXPECT_EQ(LocalConfig::GetSkinClaimProgress(SkinType::Default, SkinPartType::Default), 0);
    EXPECT_TRUE(store.Keys().empty()); // reading writes nothing
}

TEST_F(LocalConfigTest, TogglesAreStoredAsOneOrZeroUnderTheirKeys) {
    LocalConfig::SetIsMusicEnabled(false);
    LocalConfig::SetIsSoundEnabled(false);
    LocalConfig::SetIsHapticEnabled(false);
    EXPECT_EQ(store.GetInteger("IsMusicEnabled"), 0);
    EXPECT_EQ(store.GetInteger("IsSoundEnabled"), 0);
    EXPECT_EQ(store.GetInteger("IsHapticEnabled"), 0);
    EXPECT_FALSE(LocalConfig::IsMusicEnabled());
    EXPECT_FALSE(LocalConfig::IsHapticEnabled());
    LocalConfig::SetIsHapticEnabled(true);
    EXPECT_EQ(store.GetInteger("IsHapticEnabled"), 1);
    EXPECT_TRUE(LocalConfig::IsHapticEnabled());
    // Only 1 means on.
    store.SetInteger("IsSoundEnabled", 2);
    // A missing key means on, but a stored 2 means off, because the stored number is compared with
    // 1 and not merely with 0.
    EXPECT_FALSE(LocalConfig::IsSoundEnabled());
}

// The setter takes no amount; each call adds 1 to the stored count, so three calls from an empty
// store give 3.
TEST_F(LocalConfigTest, SkinProgressCountsUpOneAtATime) {
    for (int i = 0; i < 3; ++i)
        LocalConfig::SetSkinClaimProgress(SkinType::Default, SkinPartType::Default);
    EXPECT_EQ(LocalConfig::GetSkinClaimProgress(SkinType::Default, SkinPartType::Default), 3);
    EXPECT_EQ(store.GetInteger("SkinClaimProgressDefault_Default"), 3);
}

TEST_F(LocalConfigTest, UnlockingCanBeUndone) {
    LocalConfig::UnlockSkin(SkinType::Default, SkinPartType::Default, true);
    EXPECT_TRUE(LocalConfig::IsSkinUnlocked(SkinType::Default, SkinPartType::Default));
    EXPECT_EQ(store.GetInteger("UnlockedSkinDefault_Default"), 1);
    LocalConfig::UnlockSkin(SkinType::Default, SkinPartType::Default, false);
    EXPECT_FALSE(LocalConfig::IsSkinUnlocked(SkinType::Default, SkinPartType::Default));
    EXPECT_EQ(store.GetInteger("UnlockedSkinDefault_Default"), 0);
}

TEST_F(LocalConfigTest, TheSelectedSkinIsStoredByName) {
    // Storing the name instead of a number keeps a saved choice valid when the enum's values are
    // reordered.
    LocalConfig::SelectSkin(SkinType::Default, SkinPartType::Default);
    EXPECT_EQ(store.TypeOf("SelectedSkin_Default"), engine::StoredType::Text);
    EXPECT_EQ(store.GetText("SelectedSkin_Default"), "Default");
}

TEST_F(LocalConfigTest, ASelectedSkinThatNamesNoSkinFallsBackToTheFirst) {
    // "Golden" matches no SkinType name, so the getter returns the default skin and logs one
    // warning that names the key.
    store.SetText("SelectedSkin_Default", "Golden");
    testing_support::LogCapture log;
    EXPECT_EQ(LocalConfig::GetSelectedSkin(SkinPartType::Default), SkinType::Default);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "SelectedSkin_Default"), 1);
}

TEST(LocalConfigDetached, ReadsDefaultsAndDropsWritesWithAWarning) {
    LocalConfig::Attach(nullptr);
    testing_support::LogCapture log;
    LocalConfig::SetIsHapticEnabled(false);
    LocalConfig::SelectSkin(SkinType::Default, SkinPartType::Default);
    // Still true after the write of false, which shows that the value was dropped and not kept in
    // memory.
    EXPECT_TRUE(LocalConfig::IsHapticEnabled());
    EXPECT_EQ(LocalConfig::GetSelectedSkin(SkinPartType::Default), SkinType::Default);
    // The log also covers the reads above, so a count of exactly 1 means that the write warns and
    // the read stays silent.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "IsHapticEnabled"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "SelectedSkin_Default"), 1);
}

TEST(LocalConfigKeys, FormatBothPlaceholders) {
    EXPECT_EQ(LocalConfig::FormatKey(LocalConfig::Keys::UnlockedSkin, "A", "B"), "UnlockedSkinA_B");
    EXPECT_EQ(LocalConfig::FormatKey(LocalConfig::Keys::SkinClaimProgress, "A", "B"), "SkinClaimProgressA_B");
    // This key has one placeholder, for the skin part alone, because one skin is selected per
    // part; the other two need both skin and part.
    EXPECT_EQ(LocalConfig::FormatKey(LocalConfig::Keys::SelectedSkin, "Hat"), "SelectedSkin_Hat");
}

} // namespace
