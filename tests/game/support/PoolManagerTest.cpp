/*
 * Follows pooled instances through their whole life: made from a prototype, placed, returned and
 * handed out again. Get reuses a free instance or adds one to the prototype's pool, and a return
 * switches the object off and moves it back under the manager's object. Returns come from the
 * instance, from the manager, from a timeout or from FreeAll, and they all have to leave the same
 * state. Instances destroyed from outside must drop out of the pool.
 */
#include "game/support/PoolManager.h"
#include "game/support/PooledAudio.h"
#include "tests/game/support/PoolTestSupport.h"

#include <set>

using namespace engine;
using namespace furrow;
using namespace pool_test;

namespace {

// Moving an object between parents recomputes its position, so a little rounding is allowed.
bool Near(Vec3 a, Vec3 b) {
    return glm::distance(a, b) < 1e-4f;
}

} // namespace

using Pools = PoolFixture;

TEST_F(Pools, FirstTakeMakesThePoolAndInstancesAreInjectedPreparedAndPlaced) {
    PoolManager& pools = MakeManager();
    SceneObject& prototype = MakePrototype("Fruit");
    SceneObject& basket = scene.CreateObject("Basket");
    // The basket is off the origin to show that the requested position is in world space: taken as
    // local, it would put the fruit at x = 11.
    basket.GetTransform().SetPosition(Vec3(10, 0, 0));

    const Quat turned = EulerDegrees(Vec3(0, 90, 0));
    Pooled& fruit = pools.Get<Pooled>(prototype, Vec3(1, 2, 3), turned, &basket);
    EXPECT_EQ(pools.PoolSize(prototype), 1u);
    EXPECT_EQ(fruit.service, &service) << "made through the container";
    // Initialisation happens once for an instance, while spawning is counted on each take.
    EXPECT_EQ(fruit.inits, 1);
    EXPECT_EQ(fruit.spawns, 1);
    EXPECT_FALSE(fruit.IsFree());
    EXPECT_TRUE(fruit.Object().ActiveInHierarchy());
    EXPECT_EQ(fruit.Object().Parent(), &basket);
    EXPECT_TRUE(Near(fruit.GetTransform().Position(), Vec3(1, 2, 3)));
    EXPECT_LT(glm::angle(fruit.GetTransform().Rotation() * glm::inverse(turned)), 1e-3f);
    EXPECT_EQ(fruit.GetPooledObjectType(), PooledObjectType::FreeOnBattleEnd);
}

TEST_F(Pools, FreedInstancesWaitUnderTheHolderAndAreReusedOldestFirst) {
    PoolManager& pools = MakeManager();
    SceneObject& prototype = MakePrototype("Fruit");
    SceneObject& basket = scene.CreateObject("Basket");
    Pooled& first = pools.Get<Pooled>(prototype, Vec3(4, 0, 0), kIdentityRotation, &basket);
    Pooled& second = pools.Get<Pooled>(prototype, Vec3(0), kIdentityRotation);
    EXPECT_NE(&first, &second) << "none was free: one more";
    EXPECT_EQ(second.Object().Parent(), &pools.Object()) << "no parent given: stays under the holder";

    // Returned in the opposite order to the takes. The first instance is still handed out first
    // below, so reuse follows the order in which they were made, not the order of return.
    second.Free();
    first.Free();
    EXPECT_TRUE(first.IsFree());
    EXPECT_FALSE(first.Object().ActiveSelf());
    EXPECT_EQ(first.Object().Parent(), &pools.Object());
    EXPECT_TRUE(Near(first.GetTransform().Position(), Vec3(4, 0, 0))) << "re-attached where it was";
    // A second return must not queue the instance twice, or two later takes would share one
    // object; the free count stays at 2.
    first.Free(); // again: harmless
    EXPECT_EQ(pools.FreeCount(prototype), 2u);

    EXPECT_EQ(&pools.Get<Pooled>(prototype, Vec3(0), kIdentityRotation), &first) << "queue order";
    EXPECT_EQ(&pools.Get<Pooled>(prototype, Vec3(0), kIdentityRotation), &second);
    EXPECT_EQ(pools.PoolSize(prototype), 2u);
}

TEST_F(Pools, OneMoreThanThePoolHoldsGrowsItByOne) {
    PoolManager& pools = MakeManager();
    SceneObject& prototype = MakePrototype("Fruit");
    std::vector<Pooled*> taken;
    for (int i = 0; i < 51; ++i)
        taken.push_back(&pools.Get<Pooled>(prototype, Vec3(0), kIdentityRotation));
    // The set drops repeats, so 51 entries prove that no instance was handed out twice while
    // taken.
    EXPECT_EQ(std::set<Pooled*>(taken.begin(), taken.end()).size(), 51u);
    for (Pooled* p : taken)
        pools.FreeObject(*p);
    EXPECT_EQ(pools.PoolSize(prototype), 51u);
    EXPECT_EQ(pools.FreeCount(prototype), 51u);
}

TEST_F(Pools, TimedReturnFreesAfterTheTimeoutAndRestartsOnEachTake) {
    PoolManager& pools = MakeManager();
    SceneObject& prototype = MakePrototype("Reward", 2.0f);

    Pooled& reward = pools.Get<Pooled>(prototype, Vec3(0), kIdentityRotation);
    // 1.875 and 0.125 are exact in binary and add up to the 2 s timeout.
    Run(1.875f);
    EXPECT_FALSE(reward.IsFree());
    Run(0.125f);
    EXPECT_TRUE(reward.IsFree()) << "free at 2 s";
    EXPECT_FALSE(reward.Object().ActiveSelf());

    Pooled& again = pools.Get<Pooled>(prototype, Vec3(0), kIdentityRotation);
    ASSERT_EQ(&again, &reward);
    // The early return comes 1 s into the wait. If that wait lived on, it would end 0.5 s after
    // the next take, well within the 1.5 s run below. The instance must stay out for that long and
    // go back only when its own 2 s are up.
    Run(1.0f);
    again.Free();
    Run(0.5f);
    EXPECT_EQ(&pools.Get<Pooled>(prototype, Vec3(0), kIdentityRotation), &reward);
    Run(1.5f);
    EXPECT_FALSE(reward.IsFree()) << "the first wait ended with the early return: a fresh 2 s";
    Run(0.5f);
    EXPECT_TRUE(reward.IsFree());
}

TEST_F(Pools, FreeAllReturnsEveryInstanceTakenOrNot) {
    PoolManager& pools = MakeManager();
    SceneObject& fruit = MakePrototype("Fruit");
    SceneObject& client = MakePrototype("Client");
    SceneObject& shop = scene.CreateObject("Shop");
    std::vector<Pooled*> taken;
    for (int i = 0; i < 3; ++i)
        taken.push_back(&pools.Get<Pooled>(fruit, Vec3(0), kIdentityRotation, &shop));
    taken.push_back(&pools.Get<Pooled>(client, Vec3(0), kIdentityRotation));
    // One instance is already back, so FreeAll meets free and taken ones, in two different pools.
    taken[1]->Free();

    pools.FreeAll();
    for (Pooled* p : taken) {
        EXPECT_TRUE(p->IsFree());
        EXPECT_FALSE(p->Object().ActiveSelf());
        EXPECT_EQ(p->Object().Parent(), &pools.Object());
    }
    EXPECT_EQ(shop.ChildCount(), 0u);
}

TEST_F(Pools, GetSpecificTakesThatInstanceEvenWhenTakenOrMakesANewOne) {
    PoolManager& pools = MakeManager();
    SceneObject& prototype = MakePrototype("Client");
    Pooled& a = pools.Get<Pooled>(prototype, Vec3(0), kIdentityRotation);
    Pooled& b = pools.Get<Pooled>(prototype, Vec3(0), kIdentityRotation);
    b.Free();
    // The instance is still taken, yet it is handed over again without a return: it is moved and
    // its spawn count goes to 2.
    EXPECT_EQ(&pools.GetSpecific<Pooled>(prototype, a, Vec3(5, 0, 0), kIdentityRotation), &a);
    EXPECT_TRUE(Near(a.GetTransform().Position(), Vec3(5, 0, 0)));
    EXPECT_EQ(a.spawns, 2);

    SceneObject& stranger = MakePrototype("Stranger");
    // This one belongs to another template, so the pool does not know it. A new instance is made
    // although b is free, which brings the pool to 3.
    Pooled& outsider = *stranger.GetComponent<Pooled>();
    Pooled& made = pools.GetSpecific<Pooled>(prototype, outsider, Vec3(0), kIdentityRotation);
    EXPECT_NE(&made, &outsider);
    EXPECT_NE(&made, &b) << "not taken from the free ones either";
    EXPECT_EQ(pools.PoolSize(prototype), 3u);
}

TEST_F(Pools, AskingForAClassTheTemplateDoesNotHaveIsTheCallersError) {
    PoolManager& pools = MakeManager();
    SceneObject& prototype = MakePrototype("Fruit");
    // The prototype is a valid template but lacks the requested class; the plain object below has
    // no pooled component at all.
    EXPECT_THROW(pools.Get<Other>(prototype, Vec3(0), kIdentityRotation), std::logic_error);
    SceneObject& plain = scene.CreateObject("Plain");
    EXPECT_THROW(pools.Get<Pooled>(plain, Vec3(0), kIdentityRotation), std::logic_error);
}

TEST_F(Pools, AnInstanceDestroyedWithItsParentLeavesItsPool) {
    PoolManager& pools = MakeManager();
    SceneObject& prototype = MakePrototype("Fruit");
    SceneObject& cart = scene.CreateObject("Cart");
    pools.Get<Pooled>(prototype, Vec3(0), kIdentityRotation, &cart);
    Pooled& kept = pools.Get<Pooled>(prototype, Vec3(0), kIdentityRotation);
    // The instance under the cart goes down with it. If the pool still listed it, a later Get or
    // FreeAll would reach a destroyed object.
    scenes.Destroy(cart);
    Frames();
    EXPECT_EQ(pools.PoolSize(prototype), 1u);
    kept.Free();
    EXPECT_EQ(&pools.Get<Pooled>(prototype, Vec3(0), kIdentityRotation), &kept);
    pools.FreeAll();
    EXPECT_TRUE(kept.IsFree());
}

TEST_F(Pools, PooledAudioReturnsWhenItsClipHasPlayed) {
    PoolManager& pools = MakeManager();
    SceneObject& prototype = scene.CreateObject("Sound");
    prototype.SetActive(false);
    prototype.AddComponent<PooledAudio>();
    // 0.75 s of silence at 8 kHz.
    auto clip = std::make_shared<AudioClip>("tick", std::vector<float>(6000, 0.0f), 8000);

    PooledAudio& audio = pools.Get<PooledAudio>(prototype, Vec3(3, 0, 0), kIdentityRotation);
    ASSERT_NE(audio.Source(), nullptr) << "a source is added when the template has none";
    // Setup comes after the take, so the wait has to follow the timeout set here. It is the clip's
    // plain length, 6000 / 8000 = 0.75 s, not shortened by the 1.25 pitch, and so the sound is
    // still taken at 0.625 s.
    audio.Setup(clip, 1.25f);
    EXPECT_EQ(audio.Source()->Clip(), clip);
    EXPECT_FLOAT_EQ(audio.Source()->Pitch(), 1.25f);
    EXPECT_FLOAT_EQ(audio.FreeTimeout(), 0.75f);
    Run(0.625f);
    EXPECT_FALSE(audio.IsFree());
    Run(0.125f);
    EXPECT_TRUE(audio.IsFree());
}
