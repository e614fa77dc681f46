/*
 * Plays punch and shake tweens with hand-fed time and checks the path the animated value takes: it
 * stays within the given strength, fades where asked and lands on its starting value exactly.
 * Vector tests animate a small holder, and a recorder turns the run into offsets from rest, which
 * the assertions scan. Rotation tests animate a local quaternion through lambdas. Tests that
 * replay a tween turn auto-kill off before it ends and restart it afterwards.
 */
#include "TweenTestSupport.h"

#include <cmath>
#include <vector>

using namespace engine;
using tween_test::TweenTest;

namespace {

struct Position {
    Vec3 p{0.0f};
    Getter<Vec3> Get() {
        // The lambdas capture this object's address, so a Position must stay in place and alive
        // for as long as its tween is updated.
        return [this] { return p; };
    }
    Setter<Vec3> Set() {
        return [this](const Vec3& v) { p = v; };
    }
};

} // namespace

class VibrationTest : public TweenTest {
protected:
    // Offsets from `rest` seen frame by frame until the tween ends.
    std::vector<Vec3> Record(Position& target, Vec3 rest, float dt, int frames) {
        std::vector<Vec3> seen;
        for (int i = 0; i < frames; ++i) {
            Step(dt);
            // Sampled after the step, so entry i is the offset at (i + 1) * dt; the untouched rest
            // pose is not recorded.
            seen.push_back(target.p - rest);
        }
        return seen;
    }
};

// ---- punch

struct PunchCase {
    int vibrato;
    float elasticity;
};

class PunchShape : public VibrationTest, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(PunchShape, SwingsDampedWithinThePunchAndReturnsExactlyToRest) {
    const auto [vibrato, elasticity] = GetParam();
    Position target{Vec3(1, 2, 3)};
    const Vec3 rest = target.p;
    const Vec3 punch(0, 2, 0);
    tweens.Punch<Vec3>(target.Get(), target.Set(), punch, 1, vibrato, elasticity);
    std::vector<Vec3> seen = Record(target, rest, 0.001f, 1000);

    EXPECT_EQ(target.p, rest); // exactly
    int crossings = 0;
    float lastSign = 0, firstPeak = 0, lastPeak = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        const float y = seen[i].y;
        EXPECT_EQ(seen[i].x, 0.0f);
        EXPECT_LE(std::fabs(y), punch.y + 1e-5f);
        // With no elasticity the value may not swing past rest to the far side, so no sample is
        // negative.
        if (elasticity == 0) {
            EXPECT_GE(y, 0.0f);
        }
        // With 1000 samples the first peak comes from samples 0 to 249 and the last from 751 to
        // 999.
        if (i < seen.size() / 4)
            firstPeak = std::fmax(firstPeak, std::fabs(y));
        if (i > seen.size() * 3 / 4)
            lastPeak = std::fmax(lastPeak, std::fabs(y));
        // Samples within 1e-6 of rest get sign 0 and leave lastSign alone, so a run of +, 0, -
        // counts as one crossing, not two or none.
        const float sign = y > 1e-6f ? 1.0f : y < -1e-6f ? -1.0f : 0.0f;
        if (sign != 0 && lastSign != 0 && sign != lastSign)
            ++crossings;
        if (sign != 0)
            lastSign = sign;
    }
    EXPECT_GT(seen[0].y + seen[1].y + seen[2].y, 0.0f); // the first swing goes the punch's way
    EXPECT_GT(firstPeak, 2 * lastPeak);                 // damped
    // Five vibrations make ten half-swings with nine crossings between them; the final return to
    // rest has sign 0 and adds none.
    EXPECT_EQ(crossings, elasticity > 0 ? 2 * vibrato - 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Punch, PunchShape,
                         ::testing::Values(PunchCase{1, 1}, PunchCase{5, 1}, PunchCase{10, 0.5f},
                                           PunchCase{4, 0}));

TEST_F(VibrationTest, APunchedRotationReturnsExactlyToRestWhateverTheEase) {
    Quat q = EulerDegrees(Vec3(0, 30, 0));
    const Quat rest = q;
    auto punch =
        tweens.Punch<Quat>([&] { return q; }, [&](const Quat& v) { q = v; }, Vec3(0, 0, 20), 0.7f, 6, 1);
    // Auto-kill is off because the tween is restarted below, after it has ended.
    punch->SetEase(Curve({{0, 0, 0, 3}, {1, 1, 0, 0}})).SetAutoKill(false);
    float widest = 0;
    for (int i = 0; i < 100; ++i) {
        Step(0.01f);
        const float angle = glm::degrees(glm::angle(glm::inverse(rest) * q));
        // A quaternion and its negative are the same rotation, so the angle may come out as 355
        // degrees for a 5 degree swing; folding it at 180 gives the real deviation.
        widest = std::fmax(widest, std::fmin(angle, 360 - angle));
    }
    EXPECT_EQ(q, rest);
    EXPECT_GT(widest, 5.0f);
    EXPECT_LE(widest, 20.0f + 1e-3f);

    // Replays swing around the first start, wherever the rotation was left.
    q = EulerDegrees(Vec3(45, 0, 0));
    // The single step of 1 s is longer than the 0.7 s punch, so the replay finishes within one
    // update.
    punch->Restart();
    Step(1);
    EXPECT_EQ(q, rest);
}

// ---- shake

TEST_F(VibrationTest, AShakeStaysWithinItsStrengthAndReturnsExactlyToRest) {
    Position target{Vec3(5, 0, -1)};
    const Vec3 rest = target.p;
    const Vec3 strength(1, 0.5f, 0);
    tweens.Shake<Vec3>(target.Get(), target.Set(), strength, 1, 10, 90, true);
    std::vector<Vec3> seen = Record(target, rest, 0.01f, 100);
    EXPECT_EQ(target.p, rest);
    float early = 0, late = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_LE(std::fabs(seen[i].x), strength.x + 1e-5f);
        EXPECT_LE(std::fabs(seen[i].y), strength.y + 1e-5f);
        // An axis of zero strength must not move at all, hence the exact comparison.
        EXPECT_EQ(seen[i].z, 0.0f);
        const float size = glm::length(seen[i]);
        if (i < 30)
            early = std::fmax(early, size);
        if (i > 70)
            late = std::fmax(late, size);
    }
    EXPECT_GT(early, 0.2f);
    EXPECT_LT(late, early); // fading out
}

TEST_F(VibrationTest, ShakesRepeatWithTheSeedAndOnEveryReplay) {
    // Updates the manager it is handed, since Step drives the fixture's own, and passes the tween
    // out through `keep` for the replay below.
    auto path = [](TweenManager& tweens, Position& target, std::shared_ptr<Tween>& keep) {
        keep = tweens.Shake<Vec3>(target.Get(), target.Set(), Vec3(1), 0.5f, 20, 60, false);
        keep->SetAutoKill(false);
        std::vector<Vec3> seen;
        for (int i = 0; i < 50; ++i) {
            tweens.Update(UpdateType::Normal, 0.01f, 0.01f);
            seen.push_back(target.p);
        }
        return seen;
    };
    TweenManager one(7), two(7), three(8);
    Position a, b, c;
    std::shared_ptr<Tween> ta, tb, tc;
    const std::vector<Vec3> first = path(one, a, ta);
    EXPECT_EQ(path(two, b, tb), first);
    EXPECT_NE(path(three, c, tc), first);

    ta->Restart();
    std::vector<Vec3> replay;
    for (int i = 0; i < 50; ++i) {
        one.Update(UpdateType::Normal, 0.01f, 0.01f);
        replay.push_back(a.p);
    }
    EXPECT_EQ(replay, first);
}

TEST_F(VibrationTest, NoRandomnessShakesStraightBackAndForth) {
    Position target;
    // Ten shakes: the peaks sit at k / 11 of the way.
    tweens.Shake<Vec3>(target.Get(), target.Set(), Vec3(1), 2, 10, 0, false);
    std::vector<Vec3> peaks;
    float elapsed = 0;
    for (int k = 1; k <= 10; ++k) {
        const float at = 2 * static_cast<float>(k) / 11.0f;
        // Steps by the difference, so the tween's time lands on each peak: 2/11 s first, then 4/11
        // s.
        Step(at - elapsed);
        elapsed = at;
        peaks.push_back(target.p);
    }
    for (size_t k = 0; k < peaks.size(); ++k) {
        EXPECT_NEAR(glm::length(peaks[k]), 1, 1e-3f) << "peak " << k;
        if (k > 0) {
            // Two vectors of length 1 have a dot product of -1 when they point in opposite
            // directions.
            EXPECT_NEAR(glm::dot(peaks[k], peaks[k - 1]), -1, 1e-3f) << "peak " << k;
        }
    }
}

TEST_F(VibrationTest, AShakenRotationReturnsExactlyToRest) {
    Quat q = EulerDegrees(Vec3(10, 20, 30));
    const Quat rest = q;
    tweens.Shake<Quat>([&] { return q; }, [&](const Quat& v) { q = v; }, Vec3(15), 0.3f);
    Step(0.05f);
    EXPECT_NE(q, rest);
    // Ten more steps bring the time to 0.55 s, well past the 0.3 s shake.
    Step(0.05f, 10);
    EXPECT_EQ(q, rest);
}
