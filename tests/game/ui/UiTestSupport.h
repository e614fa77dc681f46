// A frame loop with tasks, tweens, a scene and a container that injects what the interface's
// components ask for, plus a wallet whose currency events the test raises.
#pragma once

#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/reactive/ReactiveDictionary.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "game/profile/IUser.h"

#include <gtest/gtest.h>

namespace ui_test {

// One balance stands for every currency: GetCurrencyProperty ignores its type and returns the same
// money that Money() exposes. Rewards and upgrades do nothing and levels read 0, so SpendCurrency
// is the one call here that raises CurrencyChanged.
class FakeUser final : public furrow::IUser {
public:
    const engine::EventStream<furrow::CurrencyType, int>& CurrencyChanged() const override { return changed; }
    const engine::ReadOnlyReactiveProperty<int>& Money() const override { return money; }
    const engine::ReadOnlyReactiveDictionary<furrow::MachineType, int>& MachineUpgrades() const override {
        return machines;
    }
    const engine::ReadOnlyReactiveDictionary<furrow::AttachmentUpgradeType, int>&
    AttachmentUpgrades() const override {
        return attachments;
    }
    engine::ReactiveProperty<int>& GetCurrencyProperty(furrow::CurrencyType) override { return money; }
    bool CanPurchase(furrow::CurrencyType, int count) const override { return money.Value() >= count; }
    // The balance is written before the event is raised, so a handler that reads Money() sees the
    // new amount: spending 10 of the initial 100 leaves 90 and reports 10. CanPurchase is not
    // consulted, so a larger count makes the balance negative.
    void SpendCurrency(furrow::CurrencyType type, int count) override {
        money.Set(money.Value() - count);
        changed.Invoke(type, count);
    }
    void ClaimReward(const std::vector<furrow::RewardItem>&) override {}
    void ClaimReward(const furrow::RewardItem&) override {}
    void Upgrade(furrow::AttachmentUpgradeType) override {}
    int GetUpgradeLevel(furrow::AttachmentUpgradeType) const override { return 0; }
    void Upgrade(furrow::MachineType) override {}
    int GetUpgradeLevel(furrow::MachineType) const override { return 0; }

    engine::Event<furrow::CurrencyType, int> changed;
    engine::ReactiveProperty<int> money{100};
    engine::ReactiveDictionary<furrow::MachineType, int> machines;
    engine::ReactiveDictionary<furrow::AttachmentUpgradeType, int> attachments;
};

class UiFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.125f; // exact in binary, so frame times add up without drift

    UiFixture() {
        loop.SetFixedFrameDelta(kDt);
        // Linear easing keeps halfway in time halfway in value, so tests can reason about a tween
        // in mid-flight.
        tweens.SetDefaultEase(engine::Ease::Linear);
        tweens.Attach(loop);
        container.BindInstance(tweens);
        // Bound under the interface type, because components ask for IUser and not for the fake.
        container.BindInstance<furrow::IUser>(user);
        scenes.SetResolver(&container);
    }
    ~UiFixture() override { tweens.Detach(); }

    // The step comes from the fixed delta set in the constructor and not from Tick's argument, so
    // n frames advance the clock by n × 0.125 s. Run rounds to the nearest whole frame: 0.25 s
    // gives two.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            loop.Tick(0);
    }
    // Frames until `seconds` of game time have passed.
    void Run(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.5f)); }
    double Now() const { return loop.GetTime().time; }

    // A linear uniform scale of `target` (its own object when null) to `to` over `duration`.
    static engine::TweenAnimation& AddScale(engine::SceneObject& on, float to, float duration,
                                            engine::SceneObject* target = nullptr, float delay = 0) {
        engine::TweenAnimationSettings s;
        s.kind = engine::TweenAnimationKind::Scale;
        s.value = engine::Vec4(to, to, to, 0);
        s.duration = duration;
        s.delay = delay;
        s.ease = engine::Ease::Linear;
        if (target)
            s.target = target->Weak();
        return on.AddComponent<engine::TweenAnimation>(std::move(s));
    }

    // Declaration order matters: the scheduler and the scene manager are built on the loop, and
    // the scene comes from the manager. Destruction runs in reverse, so the loop outlives them.
    engine::FrameLoop loop;
    engine::TaskScheduler scheduler{loop};
    engine::TweenManager tweens;
    FakeUser user;
    engine::Container container;
    engine::SceneManager scenes{loop};
    engine::Scene& scene = scenes.CreateScene("UICommon");
};

} // namespace ui_test
