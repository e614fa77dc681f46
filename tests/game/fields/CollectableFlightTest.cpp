// The motions of collectables: the stacked grid, the Bezier arcs (local and onto a moving holder), the
// chasing flight and the tweened slide, with their ends, cancellation and the objects dying mid-air.
#include "tests/game/fields/HarvestTestSupport.h"

#include "engine/core/SceneObject.h"
#include "game/fields/BezierHelper.h"
#include "game/fields/CollectableHelper.h"
#include "game/fields/PlaceHelper.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace furrow;
using harvest_test::HarvestFixture;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---------------------------------------------------------------- stacked grid

struct PlaceCase {
    int count, rows, lines;
    Vec3 offset;
    Vec3 expected;
};

class PlaceHelperPositions : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceHelperPositions, FillRowsThenLinesThenLayers) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(PlaceHelper::GetPosition(c.count, c.rows, c.lines, c.offset), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    PlaceHelper, PlaceHelperPositions,
    ::testing::Values(
        // the first item sits at the origin of the stack
        PlaceCase{0, 2, 3, {1, 2, 1}, {0, 0, 0}},
        // along x first
        PlaceCase{2, 2, 3, {1, 2, 1}, {2, 0, 0}},
        // a full line wraps to the next row along z
        PlaceCase{3, 2, 3, {1, 2, 1}, {0, 0, 1}}, PlaceCase{5, 2, 3, {1, 2, 1}, {2, 0, 1}},
        // a full layer of 2 × 3 climbs along y: layer 1, row 0, column 1
        PlaceCase{7, 2, 3, {1, 2, 1}, {1, 2, 0}}, PlaceCase{13, 2, 3, {0.5f, 0.25f, 2}, {0.5f, 0.5f, 0}},
        // degenerate stacks put everything at zero
        PlaceCase{4, 0, 3, {1, 1, 1}, {0, 0, 0}}, PlaceCase{4, 2, -1, {1, 1, 1}, {0, 0, 0}},
        // sizes whose product overflows 32 bits still place sensibly
        PlaceCase{5, 65536, 65536, {1, 1, 1}, {5, 0, 0}}));

// ---------------------------------------------------------------- the curve and its control point

TEST(BezierHelper, PassesItsEndsAndPeaksHalfWayToTheControlPoint) {
    const Vec3 p0(0, 0, 0), p1(2, 4, 0), p2(4, 0, 0);
    EXPECT_EQ(BezierHelper::CalculateBezierPoint(0, p0, p1, p2), p0);
    EXPECT_EQ(BezierHelper::CalculateBezierPoint(1, p0, p1, p2), p2);
    // the top of the arc lies half-way between the chord's midpoint (2, 0) and the control point
    EXPECT_EQ(BezierHelper::CalculateBezierPoint(0.5f, p0, p1, p2), Vec3(2, 2, 0));
    ExpectNear(BezierHelper::CalculateBezierPoint(0.25f, p0, p1, p2), Vec3(1, 1.5f, 0));
}

TEST(CollectableHelper, ArcControlPointBulgesSidewaysAndRises) {
    struct Case {
        std::string name;
        Vec3 start, end, randomDirection;
        float coef, high;
        Vec3 expected;
    } cases[] = {
        // chord along x, random up: x × y points along +z
        {"sideways", {0, 0, 0}, {4, 0, 0}, {0, 1, 0}, 0.5f, 2, {2, 1, 0.5f}},
        // no travel direction: no sideways part; the control point is straight above the start
        {"in place", {1, 1, 1}, {1, 1, 1}, {0, 1, 0}, 0.5f, 2, {1, 2, 1}},
        // the random direction along the chord gives no cross product either
        {"along chord", {0, 0, 0}, {4, 0, 0}, {1, 0, 0}, 0.5f, 2, {2, 1, 0}},
        // no bulge: the arc is the chord itself
        {"flat", {0, 0, 0}, {4, 2, 0}, {0, 0, 1}, 0, 3, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(CollectableHelper::ArcControlPoint(c.start, c.end, c.randomDirection, c.coef, c.high),
                   c.expected);
    }
}

TEST(CollectableHelper, RandomPointsStayOnAndInsideTheUnitSphere) {
    RandomValueGenerator random(3);
    float insideMax = 0;
    for (int i = 0; i < 500; ++i) {
        EXPECT_NEAR(glm::length(CollectableHelper::RandomOnUnitSphere(random)), 1.0f, 1e-5f);
        const float inside = glm::length(CollectableHelper::RandomInsideUnitSphere(random));
        EXPECT_LE(inside, 1.0f + 1e-6f);
        insideMax = std::max(insideMax, inside);
    }
    EXPECT_GT(insideMax, 0.9f) << "the whole ball is reached, not only its centre";
}

// ---------------------------------------------------------------- motions in the loop

class Coin : public Component, public ICollectable {
public:
    engine::Transform* Transform() const override { return &GetTransform(); }
    void SetTransform(engine::Transform*) override {}
    void Collect(engine::Transform*, Vec3, SequenceType, Callback) override {}
    void Free() override {}
};

class Flights : public HarvestFixture {
protected:
    Flights() {
        coin = &scene.CreateObject("Coin").AddComponent<Coin>();
        holder = &scene.CreateObject("Holder");
    }

    // Every motion lasts one second and is linear, so progress is the elapsed fraction.
    static CollectableMovementSettings Settings(float jumpRandomCoef = 0, float dropResourceHigh = 0) {
        Json json = {{"_localMoveTime", 1.0},
                     {"_localCollectFinalScale", {0.5, 0.5, 0.5}},
                     {"_jumpRandomCoef", jumpRandomCoef},
                     {"_dropResourceHigh", dropResourceHigh},
                     {"_jumpDuration", 1.0},
                     {"_jumpFinalScale", {2, 2, 2}},
                     {"_collectTime", 1.0},
                     {"_finalScale", {0.5, 0.5, 0.5}}};
        CollectableMovementSettings settings;
        ReadContent(json, settings, ContentReadContext("test"));
        return settings;
    }

    ICollectable::Callback Arrived() {
        return [this](ICollectable& c) { arrivals.push_back(&c); };
    }

    Coin* coin = nullptr;
    SceneObject* holder = nullptr;
    std::vector<ICollectable*> arrivals;
};

TEST_F(Flights, WorldArcLandsOnTheSameSpotOfAHolderThatMovesDuringTheJump) {
    holder->GetTransform().SetPosition(Vec3(10, 0, 0));
    const CollectableMovementSettings settings = Settings(0, 0);
    CollectableHelper::SetupGlobalBezierMove(tweens, random, *coin, Vec3(10, 1, 0), holder->GetTransform(),
                                             settings, {}, Arrived());
    Frames(4);
    ExpectNear(coin->GetTransform().Position(), Vec3(5, 0.5f, 0)); // half-way along the flat chord
    holder->GetTransform().SetPosition(Vec3(10, 0, 6));
    Frames(3);
    EXPECT_TRUE(arrivals.empty());
    Frames(1);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0], coin);
    ExpectNear(coin->GetTransform().Position(), Vec3(10, 1, 6));
    ExpectNear(coin->GetTransform().LocalScale(), Vec3(2), 1e-3f); // the scale tween ran alongside
}

TEST_F(Flights, ArcInPlaceRisesToHalfTheControlHeightAndFallsBack) {
    coin->GetTransform().SetLocalPosition(Vec3(3, 0, 3));
    float highest = 0;
    CollectableHelper::SetupBezierMove(tweens, random, *coin, Vec3(3, 0, 3), Settings(0.5f, 4), {},
                                       Arrived());
    for (int i = 0; i < 8; ++i) {
        Frames();
        const Vec3 p = coin->GetTransform().LocalPosition();
        EXPECT_FLOAT_EQ(p.x, 3);
        EXPECT_FLOAT_EQ(p.z, 3);
        highest = std::max(highest, p.y);
    }
    EXPECT_FLOAT_EQ(highest, 1.0f); // control point 2 above the start; the arc tops out at half of it
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(coin->GetTransform().LocalPosition(), Vec3(3, 0, 3));
}

TEST_F(Flights, ArcWithoutBulgeFliesStraightAlongTheChord) {
    CollectableHelper::SetupBezierMove(tweens, random, *coin, Vec3(8, 4, 0), Settings(0, 3), {}, Arrived());
    for (int i = 1; i <= 8; ++i) {
        Frames();
        ExpectNear(coin->GetTransform().LocalPosition(), Vec3(i, i / 2.0f, 0));
    }
    EXPECT_EQ(arrivals.size(), 1u);
}

TEST_F(Flights, ChasingFlightLandsExactlyOnATargetThatMoves) {
    SceneObject& target = scene.CreateObject("Player");
    target.GetTransform().SetPosition(Vec3(8, 0, 0));
    CollectableHelper::SetupGlobalMove(*coin, target.GetTransform(), Settings(), {}, Arrived());
    Frames(2);
    // each step covers its share of what is left: 1/8 of 8, then 2/8 of the remaining 7
    ExpectNear(coin->GetTransform().Position(), Vec3(1 + 7 * 0.25f, 0, 0));
    ExpectNear(coin->GetTransform().LocalScale(), Vec3(1 - 0.5f * 0.25f));
    target.GetTransform().SetPosition(Vec3(-4, 2, 5));
    Frames(6);
    ASSERT_EQ(arrivals.size(), 1u);
    ExpectNear(coin->GetTransform().Position(), Vec3(-4, 2, 5));
    ExpectNear(coin->GetTransform().LocalScale(), Vec3(0.5f));
}

TEST_F(Flights, CancelledMotionsStopSilentlyWhereTheyAre) {
    CancellationSource source;
    CollectableHelper::SetupBezierMove(tweens, random, *coin, Vec3(8, 0, 0), Settings(), source.Token(),
                                       Arrived());
    Frames(2);
    source.Cancel();
    Frames(12);
    EXPECT_TRUE(arrivals.empty());
    ExpectNear(coin->GetTransform().LocalPosition(), Vec3(2, 0, 0));
    // the scale tween is not tied to the token
    ExpectNear(coin->GetTransform().LocalScale(), Vec3(2), 1e-3f);
}

TEST_F(Flights, AMotionWhoseObjectDiesEndsWithoutItsCallback) {
    SceneObject& target = scene.CreateObject("Target");
    target.GetTransform().SetPosition(Vec3(5, 0, 0));
    CollectableHelper::SetupGlobalMove(*coin, target.GetTransform(), Settings(), {}, Arrived());
    Frames(2);
    scenes.Destroy(coin->Object());
    Frames(10);
    EXPECT_TRUE(arrivals.empty());
}

TEST_F(Flights, ChasingATargetThatDiesEndsWhereItWasLastSeen) {
    SceneObject& target = scene.CreateObject("Target");
    target.GetTransform().SetPosition(Vec3(0, 0, 8));
    CollectableHelper::SetupGlobalMove(*coin, target.GetTransform(), Settings(), {}, Arrived());
    Frames(2);
    scenes.Destroy(target);
    Frames(8);
    ASSERT_EQ(arrivals.size(), 1u);
    ExpectNear(coin->GetTransform().Position(), Vec3(0, 0, 8));
}

TEST_F(Flights, LocalSlideMovesAndShrinksOnThePhysicsStepOnlyForLocalMove) {
    coin->Object().SetParent(holder, false);
    std::shared_ptr<Sequence> slide = CollectableHelper::SetupLocalMove(
        tweens, *coin, Vec3(0, 0, 4), SequenceType::LocalMove, Settings(), Arrived());
    ASSERT_TRUE(slide);
    Frames(4);
    ExpectNear(coin->GetTransform().LocalPosition(), Vec3(0, 0, 2));
    ExpectNear(coin->GetTransform().LocalScale(), Vec3(0.75f));
    Frames(4);
    ASSERT_EQ(arrivals.size(), 1u);
    ExpectNear(coin->GetTransform().LocalPosition(), Vec3(0, 0, 4));

    // Any other kind: nothing moves, the (empty) sequence still completes.
    arrivals.clear();
    CollectableHelper::SetupLocalMove(tweens, *coin, Vec3(9, 9, 9), SequenceType::GlobalJump, Settings(),
                                      Arrived());
    Frames(2);
    EXPECT_EQ(arrivals.size(), 1u);
    ExpectNear(coin->GetTransform().LocalPosition(), Vec3(0, 0, 4));
}

} // namespace
