/*
 * Checks the services the game reaches through its container: advertising, analytics, rating,
 * remote config and haptics. ServicesWorld binds a loop, a store and an overlay, installs the
 * services with the given options, and lets each test resolve an interface and use it. Calls to
 * the Orvo SDK leave entries in the store's outbox, which the tests read as text in the order they
 * were made, while delayed answers arrive as the loop ticks. The options choose the SDK's answer,
 * its delay and the haptic device, so they must be set before the world is constructed.
 */
#include "engine/di/Container.h"
#include "engine/loop/FrameLoop.h"
#include "engine/store/KeyValueStore.h"
#include "engine/task/TaskScheduler.h"
#include "game/frame/LocalConfig.h"
#include "game/services/AdvertisingPlacement.h"
#include "game/services/DefaultAdvertisingService.h"
#include "game/services/DefaultServices.h"
#include "game/services/InstallServices.h"
#include "game/services/MobileHapticService.h"
#include "game/services/OrvoAdvertisingService.h"
#include "game/services/OrvoServices.h"
#include "game/services/PublisherHelper.h"
#include "game/services/ServiceControllers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace furrow;

class RecordingOverlay final : public IOverlayMessage {
public:
    void Show(std::string text) override { shown.push_back(std::move(text)); }
    std::vector<std::string> shown;
};

// Turns each call into a line of text. std::to_string prints six decimals, so 0.02 seconds reads
// \"constant 0.020000\".
class CountingDevice final : public engine::IHapticDevice {
public:
    void PlayPreset(engine::HapticPattern pattern) override {
        calls.push_back(std::string("preset ") + engine::HapticPatternName(pattern));
    }
    void PlayConstant(float, float, float seconds) override {
        calls.push_back("constant " + std::to_string(seconds));
    }
    void PlayEmphasis(float, float) override { calls.push_back("emphasis"); }
    std::vector<std::string> calls;
};

// A container with the services installed over a store in a temporary folder and a frame loop.
class ServicesWorld {
public:
    explicit ServicesWorld(ServicesOptions options = {})
        : store(dir.Path() / "profile.sqlite3"), scheduler(loop) {
        // Every tick is a tenth of a second, so the delays in the tests can be counted in ticks:
        // 0.5 seconds is about five.
        loop.SetFixedFrameDelta(0.1f);
        // The container refers to objects owned by this world. It is declared after them and so is
        // destroyed before them.
        container.BindInstance(loop);
        container.BindInstance(store);
        container.BindInstance<IOverlayMessage>(overlay);
        InstallServices(container, options);
        LocalConfig::Attach(&store);
    }
    // Detaches the static LocalConfig before the store member is destroyed, so that the next test
    // does not find a dangling pointer.
    ~ServicesWorld() { LocalConfig::Attach(nullptr); }

    // Joins kind, name and JSON payload with spaces, so one string comparison covers the whole
    // entry.
    std::vector<std::string> OutboxNames() {
        std::vector<std::string> names;
        for (const engine::OutboxEntry& entry : store.ReadOutbox())
            names.push_back(entry.kind + " " + entry.name + " " + entry.payload);
        return names;
    }

    testing_support::TempDir dir;
    engine::KeyValueStore store;
    engine::FrameLoop loop;
    engine::TaskScheduler scheduler;
    RecordingOverlay overlay;
    engine::Container container;
};

TEST(PublisherHelper, TargetsOrvoAndNamesTheBuildFlags) {
    EXPECT_EQ(PublisherHelper::GetTargetCompany(), PublisherType::Orvo);
    EXPECT_EQ(PublisherHelper::GetDefineByPublisher(PublisherType::None), "");
    EXPECT_EQ(PublisherHelper::GetDefineByPublisher(PublisherType::Orvo), "Orvo");
    EXPECT_EQ(PublisherHelper::GetPublisherDefines(), (std::vector<std::string>{"", "Orvo"}));
    testing_support::LogCapture log;
    // A value outside the enumeration gives the same empty text as None; the logged error with the
    // number is what tells the two apart.
    EXPECT_EQ(PublisherHelper::GetDefineByPublisher(static_cast<PublisherType>(7)), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Not found define for PublisherType - 7"), 1);
}

TEST(ServiceSelectors, PickByPublisherAndYieldNothingForAnUnknownOne) {
    ServicesWorld world;
    auto& c = world.container;
    // dynamic_cast yields null for a service of another class, so a non-null result proves which
    // implementation was picked.
    EXPECT_NE(dynamic_cast<OrvoAdvertisingService*>(AdvertisingServiceController::GetService(c).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<DefaultAdvertisingService*>(
                  AdvertisingServiceController::GetService(c, PublisherType::None).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<OrvoAnalyticsService*>(AnalyticsServiceController::GetService(c).get()), nullptr);
    EXPECT_NE(dynamic_cast<DefaultAnalyticsService*>(
                  AnalyticsServiceController::GetService(c, PublisherType::None).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<OrvoRateUsService*>(RateUsServiceController::GetService(c).get()), nullptr);
    EXPECT_NE(dynamic_cast<DefaultRemoteConfigService*>(
                  RemoteConfigServiceController::GetService(c, PublisherType::None).get()),
              nullptr);
    const auto other = static_cast<PublisherType>(7);
    EXPECT_EQ(AdvertisingServiceController::GetService(c, other), nullptr);
    EXPECT_EQ(AnalyticsServiceController::GetService(c, other), nullptr);
    EXPECT_EQ(RateUsServiceController::GetService(c, other), nullptr);
    EXPECT_EQ(RemoteConfigServiceController::GetService(c, other), nullptr);
    // The haptic selector gives the mobile service even for the unknown publisher, unlike the four
    // above, which return null.
    EXPECT_NE(dynamic_cast<MobileHapticService*>(HapticServiceController::GetService(c, other).get()),
              nullptr);
}

TEST(ServiceSelectors, AServiceIsCreatedOnFirstRequestAndThenTheSame) {
    ServicesWorld world;
    world.container.Start();
    // The addresses are compared, since two equal services would not be enough: state such as a
    // waiting reward callback lives in the instance.
    EXPECT_EQ(&world.container.Resolve<IHapticService>(), &world.container.Resolve<IHapticService>());
    EXPECT_EQ(&world.container.Resolve<IAdvertisingService>(),
              &world.container.Resolve<IAdvertisingService>());
    // Init ran: the SDK's reward and failure events are listened to.
    EXPECT_EQ(world.container.Resolve<OrvoSdk>().RewardedVideoRewarded().SubscriberCount(), 1);
    // A count of 1 also shows that resolving the service twice did not subscribe it twice, which
    // would handle each SDK event two times.
    EXPECT_EQ(world.container.Resolve<OrvoSdk>().RewardedVideoShowFailed().SubscriberCount(), 1);
}

TEST(DefaultAdvertising, GrantsEveryRewardedOfferAtOnce) {
    DefaultAdvertisingService service;
    std::vector<bool> answers;
    // The callback runs inside ShowRewarded: no loop exists here that could deliver the answer
    // later.
    service.ShowRewarded(std::string(AdvertisingPlacement::RewardedShopItemPlacement),
                         [&](bool result) { answers.push_back(result); });
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(service.IsRewardedAvailable());
    EXPECT_TRUE(service.IsInterstitialAvailable());
}

TEST(OrvoAdvertising, WithNoFillTellsThePlayerAndNeverAnswers) {
    ServicesOptions options;
    options.sdkSettings.RewardedAvailable = false;
    ServicesWorld world(options);
    IAdvertisingService& ads = world.container.Resolve<IAdvertisingService>();
    int answers = 0;
    ads.ShowRewarded("ad_rewarded_shop_item", [&](bool) { ++answers; });
    // Twenty ticks are two seconds, time enough for a late answer to show itself.
    for (int i = 0; i < 20; ++i)
        world.loop.Tick(0);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(world.overlay.shown, std::vector<std::string>{"NO INTERNET CONNECTION"});
    // The request is stopped before anything is recorded, so the outbox holds no ShowRewardedVideo
    // entry.
    EXPECT_TRUE(world.store.ReadOutbox().empty());
}

TEST(OrvoAdvertising, PaysTheRewardAfterTheSetDelayAndRecordsTheCalls) {
    ServicesOptions options;
    options.sdkSettings.RewardedDelay = 0.5f;
    ServicesWorld world(options);
    IAdvertisingService& ads = world.container.Resolve<IAdvertisingService>();
    std::vector<bool> answers;
    ads.ShowRewarded("ad_rewarded_shop_item", [&](bool result) { answers.push_back(result); });
    // Four ticks make 0.4 seconds, still short of the 0.5 second delay; two more make 0.6 and pass
    // it. Going one tick beyond the exact point keeps the test clear of rounding, as 0.1 has no
    // exact float value.
    for (int i = 0; i < 4; ++i)
        world.loop.Tick(0);
    EXPECT_TRUE(answers.empty());
    for (int i = 0; i < 2; ++i)
        world.loop.Tick(0);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // The request is recorded when it is made and the reward when it is paid, both with the
    // placement.
    EXPECT_EQ(
        world.OutboxNames(),
        (std::vector<std::string>{"ad ShowRewardedVideo {\"placement\":\"ad_rewarded_shop_item\"}",
                                  "ad RewardedVideoRewarded {\"placement\":\"ad_rewarded_shop_item\"}"}));
}

TEST(OrvoAdvertising, OnlyTheLastOfTwoRequestsIsAnswered) {
    ServicesOptions options;
    options.sdkSettings.RewardedDelay = 0.3f;
    ServicesWorld world(options);
    IAdvertisingService& ads = world.container.Resolve<IAdvertisingService>();
    std::vector<std::string> answers;
    ads.ShowRewarded("first", [&](bool result) { answers.push_back("first " + std::to_string(result)); });
    // Asked before the first answer is due, so this callback takes the place of the first one. A
    // caller whose request is overtaken this way gets no answer at all, not even false.
    ads.ShowRewarded("second", [&](bool result) { answers.push_back("second " + std::to_string(result)); });
    for (int i = 0; i < 10; ++i)
        world.loop.Tick(0);
    EXPECT_EQ(answers, std::vector<std::string>{"second 1"});
}

struct AnswerCase {
    OrvoAdAnswer answer;
    // The answers in order of arrival; an empty list means that the callback must not run.
    std::vector<bool> expected;
};

class OrvoAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(OrvoAnswers, ReachTheCallbackAsSet) {
    ServicesOptions options;
    options.sdkSettings.RewardedAnswer = GetParam().answer;
    // With no delay a single tick is enough to deliver the answer.
    options.sdkSettings.RewardedDelay = 0;
    ServicesWorld world(options);
    std::vector<bool> answers;
    world.container.Resolve<IAdvertisingService>().ShowRewarded("p", [&](bool r) { answers.push_back(r); });
    world.loop.Tick(0);
    EXPECT_EQ(answers, GetParam().expected);
}

// A failed show answers false, so the caller can tell it from a reward. NoAnswer leaves the
// callback uncalled, and code that waits for it has to cope with that.
INSTANTIATE_TEST_SUITE_P(Cases, OrvoAnswers,
                         ::testing::Values(AnswerCase{OrvoAdAnswer::Reward, {true}},
                                           AnswerCase{OrvoAdAnswer::ShowFailed, {false}},
                                           AnswerCase{OrvoAdAnswer::NoAnswer, {}}));

TEST(OrvoAdvertising, InterstitialsAndBannersGoThroughTheSdk) {
    ServicesWorld world;
    IAdvertisingService& ads = world.container.Resolve<IAdvertisingService>();
    OrvoSdk& sdk = world.container.Resolve<OrvoSdk>();
    EXPECT_TRUE(ads.IsInterstitialAvailable());
    ads.ShowInterstitial("ad_interstitial_level_next");
    EXPECT_FALSE(ads.IsInterstitialAvailable()); // one on screen
    // One simulated second, after which the interstitial is gone and the next one can be shown.
    for (int i = 0; i < 10; ++i)
        world.loop.Tick(0);
    EXPECT_TRUE(ads.IsInterstitialAvailable());
    ads.ShowBanner();
    EXPECT_TRUE(sdk.IsBannerShown());
    ads.HideBanner();
    EXPECT_FALSE(sdk.IsBannerShown());
    std::vector<std::string> names = world.OutboxNames();
    // Just the first and last entries are compared; what the SDK records in between is left open.
    EXPECT_EQ(names.front(), "ad ShowInterstitial {\"placement\":\"ad_interstitial_level_next\"}");
    EXPECT_EQ(names.back(), "ad HideBanner {}");
}

TEST(OrvoAnalytics, EveryReportLandsInTheOutboxWithTheLevel) {
    ServicesWorld world;
    // The level is not passed to the analytics calls. It comes from this source, and its 3 appears
    // in every payload below.
    world.container.Resolve<OrvoSdk>().SetLevelSource([] { return 3; });
    IAnalyticsService& analytics = world.container.Resolve<IAnalyticsService>();
    analytics.TrackCheckpointEvent("1");
    analytics.TrackEnd();
    analytics.TutorialStepStarted(7);
    analytics.TutorialStepCompleted();
    EXPECT_EQ(world.OutboxNames(),
              (std::vector<std::string>{"analytics Checkpoint {\"level\":3,\"checkpointId\":\"1\"}",
                                        "analytics GameEnded {\"level\":3}",
                                        "analytics TutorialStepStarted {\"level\":3,\"step\":7}",
                                        "analytics TutorialStepCompleted {\"level\":3}"}));
}

TEST(MobileHaptics, DisabledRequestsNeverReachTheDeviceAndReenablingWorksAtOnce) {
    // Declared before the world, which gets its address through the options, so the device
    // outlives the services that call it.
    CountingDevice device;
    ServicesOptions options;
    options.hapticDevice = &device;
    ServicesWorld world(options);
    IHapticService& haptics = world.container.Resolve<IHapticService>();
    EXPECT_TRUE(haptics.IsHapticEnabled());
    haptics.PlayPreset(HapticPreset::Selection);
    haptics.ToggleHaptic(false);
    // The choice is written to the store at once, as 0 for off.
    EXPECT_EQ(world.store.GetInteger("IsHapticEnabled"), 0);
    haptics.PlayPreset(HapticPreset::Success);
    haptics.PlayConstant(0.01f, 0, 0.008f);
    haptics.PlayEmphasis(1, 1);
    // The three requests made while haptics were off are dropped and not queued: the list after
    // re-enabling holds just the earlier preset and the two new calls.
    EXPECT_EQ(device.calls, std::vector<std::string>{"preset Selection"});
    haptics.SetIsHapticEnabled(true);
    haptics.PlayConstant(0.01f, 0, 0.02f);
    haptics.PlayPreset(HapticPreset::LightImpact);
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{"preset Selection", "constant 0.020000", "preset LightImpact"}));
}

TEST(MobileHaptics, WithoutADeviceRequestsAreRecorded) {
    ServicesWorld world;
    // The cast to a reference throws std::bad_cast if another implementation was bound, so the
    // test stops here instead of going on with a wrong object.
    auto& haptics = dynamic_cast<MobileHapticService&>(world.container.Resolve<IHapticService>());
    haptics.PlayConstant(0.01f, 0, 0.023f);
    haptics.PlayPreset(HapticPreset::Success);
    ASSERT_EQ(haptics.Recorder().TotalCount(), 2);
    EXPECT_EQ(haptics.Recorder().Requests()[0].kind, engine::RecordingHapticDevice::Request::Kind::Constant);
    EXPECT_FLOAT_EQ(haptics.Recorder().Requests()[0].seconds, 0.023f);
    EXPECT_EQ(haptics.Recorder().Requests()[1].pattern, engine::HapticPattern::Success);
}

TEST(RecordingHapticDevice, KeepsTheNewestRequestsAndCountsAll) {
    engine::RecordingHapticDevice recorder;
    // Each request carries its own index as its duration, which makes it possible to see which
    // ones were kept.
    for (int i = 0; i < 300; ++i)
        recorder.PlayConstant(0, 0, static_cast<float>(i));
    EXPECT_EQ(recorder.TotalCount(), 300);
    ASSERT_EQ(recorder.Requests().size(), engine::RecordingHapticDevice::Capacity);
    // The oldest are dropped first: of the durations 0 to 299 the last Capacity remain, so the
    // front is 300 minus Capacity and the back is 299. TotalCount still says 300, so it must not
    // be used as the size of the list.
    EXPECT_FLOAT_EQ(recorder.Requests().front().seconds, 300.0f - engine::RecordingHapticDevice::Capacity);
    EXPECT_FLOAT_EQ(recorder.Requests().back().seconds, 299.0f);
}

} // namespace
