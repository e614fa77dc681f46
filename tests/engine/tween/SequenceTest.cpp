/*
 * Checks how a sequence lays out tweens, gaps and callbacks on one timeline and plays them
 * forwards, backwards, in loops and nested in one another. The fixture supplies an empty sequence;
 * a test fills it first and then moves time on with Step, because a sequence that has played takes
 * no more items. The test values count their writes, which tells a tween that was not reached from
 * one that merely shows its start. The later tests cover refused items, broken links and kills
 * from inside a callback.
 */
#include "TweenTestSupport.h"

#include "tests/support/LogCapture.h"

#include <string>
#include <vector>

using namespace engine;
using tween_test::TweenTest;
using tween_test::Value;

namespace {

// Records when (in sequence seconds) each callback fired.
struct Calls {
    std::vector<std::string> fired;
    // The callback keeps a pointer to this object, so the recorder must stay in place for as long
    // as the sequence can still fire. The name is copied.
    Tween::Callback Note(std::string name) {
        return [this, name] { fired.push_back(name); };
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& f : fired)
            n += f == name ? 1 : 0;
        return n;
    }
};

} // namespace

class SequenceTest : public TweenTest {
protected:
    // It is playing from the moment it is created, so it has to be filled before the first Step:
    // stepped while empty, it completes and is killed.
    std::shared_ptr<Sequence> seq = tweens.CreateSequence();
};

TEST_F(SequenceTest, LaysOutAppendInsertJoinAndIntervals) {
    Value a, b, c, d;
    // Resulting layout: a from 0 to 1, a gap until 1.5, b from 1.5 to 2.5. Join gives d the start
    // of the last appended tween, 1.5 to 2. Insert puts c at the absolute time 0.25 to 0.75
    // without lengthening the timeline.
    seq->Append(FloatTo(a, 1, 1))
        .AppendInterval(0.5f)
        .Append(FloatTo(b, 1, 1))
        .Join(FloatTo(d, 1, 0.5f))
        .Insert(0.25f, FloatTo(c, 1, 0.5f));
    EXPECT_FLOAT_EQ(seq->Duration(), 2.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a.v, 0.5f);
    EXPECT_FLOAT_EQ(c.v, 0.5f);
    EXPECT_EQ(b.writes, 0); // not reached: not even its start value is shown
    Step(0.75f);            // 1.25
    EXPECT_EQ(a.v, 1);
    EXPECT_EQ(c.v, 1);
    EXPECT_EQ(b.writes, 0);
    Step(0.5f); // 1.75
    EXPECT_FLOAT_EQ(b.v, 0.25f);
    EXPECT_FLOAT_EQ(d.v, 0.5f);
    Step(1); // past the end
    EXPECT_EQ(b.v, 1);
    EXPECT_EQ(d.v, 1);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(SequenceTest, ANestedTweensDelayIsAGapBeforeIt) {
    Value a, b;
    auto late = FloatTo(b, 1, 1);
    // Has to come before the Append, which turns the delay into a gap: a fills 0 to 1, the gap 1
    // to 1.5, and b 1.5 to 2.5. A delay set after that is ignored.
    late->SetDelay(0.5f);
    seq->Append(FloatTo(a, 1, 1)).Append(late);
    EXPECT_FLOAT_EQ(seq->Duration(), 2.5f);
    Step(1.25f);
    EXPECT_EQ(b.writes, 0);
    Step(0.75f); // 2.0: half a second into b
    EXPECT_FLOAT_EQ(b.v, 0.5f);
}

TEST_F(SequenceTest, CallbacksFireOnceWhenThePlayheadPassesThem) {
    Calls calls;
    Value a;
    seq->InsertCallback(0, calls.Note("start"))
        .Append(FloatTo(a, 1, 1))
        .InsertCallback(0.5f, calls.Note("middle"))
        .AppendCallback(calls.Note("end"));
    // Without this the sequence would be killed on completing and could not be rewound and
    // replayed below.
    seq->SetAutoKill(false).OnComplete(calls.Note("complete"));

    Step(0.25f);
    EXPECT_EQ(calls.fired, (std::vector<std::string>{"start"}));
    Step(0.25f); // exactly on the middle
    EXPECT_EQ(calls.Count("middle"), 1);
    // The playhead leaves the point it stopped on exactly. The callback has fired on arrival and
    // must not fire again on departure.
    Step(0.25f);
    EXPECT_EQ(calls.Count("middle"), 1);
    Step(5);
    EXPECT_EQ(calls.fired, (std::vector<std::string>{"start", "middle", "end", "complete"}));

    // Rewinding fires nothing; the replay fires each once again, even in one big frame.
    calls.fired.clear();
    seq->Rewind();
    EXPECT_TRUE(calls.fired.empty());
    seq->Play();
    Step(10);
    EXPECT_EQ(calls.fired, (std::vector<std::string>{"start", "middle", "end", "complete"}));
}

TEST_F(SequenceTest, CompleteFiresTheCallbacksItSkips) {
    Calls calls;
    Value a;
    // The later callback is added first on purpose: firing follows the position on the timeline,
    // not the order of insertion.
    seq->Append(FloatTo(a, 1, 1))
        .InsertCallback(0.5f, calls.Note("middle"))
        .InsertCallback(0.1f, calls.Note("early"));
    seq->OnComplete(calls.Note("complete"));
    Step(0.2f);
    // Jumps from 0.2 to the end. The callback at 0.1 has fired already and is not repeated; the
    // one at 0.5 fires on the way, before the completion callback.
    seq->Complete();
    EXPECT_EQ(calls.fired, (std::vector<std::string>{"early", "middle", "complete"}));
    EXPECT_EQ(a.v, 1);
}

TEST_F(SequenceTest, TakesEachStartValueAtItsFirstApplicationAndReusesItOnReplay) {
    // The crop of a sowing tile: grow, shrink, and a rewind right after building.
    Value scale{0.2f};
    seq->Append(FloatTo(scale, 1, 1)).Append(FloatTo(scale, 3, 1));
    seq->SetAutoKill(false);
    seq->Rewind(); // the first tween reads its start (0.2) here; the second is not reached
    EXPECT_EQ(scale.v, 0.2f);
    scale.v = 0.7f; // set up for the next animation, as tiles do after building
    seq->Play();
    Step(0.5f);
    EXPECT_FLOAT_EQ(scale.v, 0.6f); // from 0.2, not 0.7
    Step(1);                        // 1.5: the second tween read its start (1) when reached
    EXPECT_FLOAT_EQ(scale.v, 2);
    Step(1);
    EXPECT_EQ(scale.v, 3);

    // A value written from outside between plays is ignored: both tweens keep the starts they read
    // the first time, 0.2 and 1. At 1.25 the second therefore gives 1 + 0.25 * 2 = 1.5.
    scale.v = 10;
    seq->Rewind();
    EXPECT_EQ(scale.v, 0.2f); // rewinding applies the tweens backwards to their starts
    seq->Play();
    Step(1.25f);
    EXPECT_FLOAT_EQ(scale.v, 1.5f);
}

TEST_F(SequenceTest, PlaysBackwardsFromTheMiddle) {
    Value a, b;
    seq->Append(FloatTo(a, 1, 1)).Append(FloatTo(b, 1, 1));
    Step(1.5f);
    seq->PlayBackwards();
    Step(0.25f);
    EXPECT_FLOAT_EQ(b.v, 0.25f);
    EXPECT_EQ(a.v, 1);
    // This step goes from 1.25 back to 0.75 and leaves the second tween behind. That tween must be
    // set to its exact start on the way, not left at the 0.25 it last showed.
    Step(0.5f); // 0.75
    EXPECT_EQ(b.v, 0);
    EXPECT_FLOAT_EQ(a.v, 0.75f);
    Step(2);
    EXPECT_EQ(a.v, 0);
    EXPECT_FALSE(seq->IsPlaying());
    // Arriving at the beginning in reverse stops the sequence but does not kill it, unlike
    // arriving at the end going forwards.
    EXPECT_TRUE(seq->IsActive());
}

TEST_F(SequenceTest, YoyoLoopsRunTheTimelineBackAndForth) {
    Value a, b;
    int steps = 0;
    seq->Append(FloatTo(a, 1, 1)).Append(FloatTo(b, 1, 1));
    seq->SetLoops(2, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    Step(1.5f);
    EXPECT_FLOAT_EQ(b.v, 0.5f);
    // One pass lasts 2 seconds, so 2.5 shows the timeline at 4 - 2.5 = 1.5, and 3.5 shows it at
    // 0.5.
    Step(1); // 2.5: back half a second from the end
    EXPECT_FLOAT_EQ(b.v, 0.5f);
    EXPECT_EQ(a.v, 1);
    Step(1); // 3.5
    EXPECT_EQ(b.v, 0);
    EXPECT_FLOAT_EQ(a.v, 0.5f);
    Step(1);
    EXPECT_EQ(a.v, 0);
    // One call for each pass, the backward one included. After an even number of passes the values
    // stand at their starts.
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(SequenceTest, RestartLoopsReplayTheStartCallbacks) {
    Calls calls;
    Value a;
    seq->InsertCallback(0, calls.Note("start")).Append(FloatTo(a, 1, 1)).AppendCallback(calls.Note("end"));
    seq->SetLoops(3);
    // Six half-second steps cover three passes of one second, so each pass ends exactly on a step.
    // The end of one pass and the start of the next must both fire, in that order.
    Step(0.5f, 6);
    EXPECT_EQ(calls.fired, (std::vector<std::string>{"start", "end", "start", "end", "start", "end"}));
}

TEST_F(SequenceTest, EasesTheWholeTimeline) {
    Value a, b;
    seq->Append(FloatTo(a, 1, 1)).Append(FloatTo(b, 1, 1));
    seq->SetEase(Ease::InQuad);
    Step(1); // half the time: a quarter of the timeline
    EXPECT_FLOAT_EQ(a.v, 0.5f);
    EXPECT_EQ(b.writes, 0);
    Step(0.5f); // 0.75 of the time: 0.5625 of the timeline, 1.125 s
    EXPECT_NEAR(b.v, 0.125f, 1e-5f);
}

TEST_F(SequenceTest, NestsSequencesAsTweens) {
    Calls calls;
    Value a, b;
    auto inner = tweens.CreateSequence();
    // The inner callback sits at the inner sequence's end, which is 2.0 on the outer timeline, the
    // same time as the outer one. A single step passes both, and the inner one has to come first.
    inner->Append(FloatTo(b, 1, 1)).AppendCallback(calls.Note("inner end"));
    seq->Append(FloatTo(a, 1, 1)).Append(inner).AppendCallback(calls.Note("outer end"));
    inner->SetDelay(1); // ignored: already laid out in the outer sequence
    EXPECT_FLOAT_EQ(seq->Duration(), 2);
    Step(1.5f);
    EXPECT_FLOAT_EQ(b.v, 0.5f);
    Step(1);
    EXPECT_EQ(calls.fired, (std::vector<std::string>{"inner end", "outer end"}));
}

TEST_F(SequenceTest, NestedTweensFireTheirOwnCompletionOnceAndCannotBeControlled) {
    Value a, b;
    int aDone = 0;
    auto first = FloatTo(a, 1, 1);
    first->OnComplete([&] { ++aDone; });
    seq->Append(first).Append(FloatTo(b, 1, 1));
    EXPECT_TRUE(first->IsNested());
    // Once nested, a tween takes its time from the sequence alone, so these three calls must have
    // no effect: a still reaches 0.5 below.
    first->Pause();
    first->Kill();
    first->Complete();
    Step(0.5f);
    EXPECT_TRUE(first->IsPlaying()); // reports its sequence
    EXPECT_FLOAT_EQ(a.v, 0.5f);
    Step(1);
    EXPECT_EQ(aDone, 1);
    Step(1);
    EXPECT_EQ(aDone, 1);
    EXPECT_EQ(b.v, 1);
}

TEST_F(SequenceTest, EndlessNestedLoopsRunOnce) {
    testing_support::LogCapture log;
    Value a;
    auto t = FloatTo(a, 1, 1);
    // An endless item would leave the items after it without a start time, so it is reduced to a
    // single pass with a warning.
    t->SetLoops(-1);
    seq->Append(t);
    EXPECT_EQ(log.Count(LogLevel::Warning, "endless"), 1);
    EXPECT_FLOAT_EQ(seq->Duration(), 1);
    Step(2);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(SequenceTest, RefusesTweensThatCannotJoin) {
    testing_support::LogCapture log;
    Value a, b;
    auto played = FloatTo(a, 1, 1);
    Step(0.1f);
    // Made after the step because the fixture's own sequence was empty during it and has
    // completed.
    auto s = tweens.CreateSequence();
    auto other = tweens.CreateSequence();
    auto taken = FloatTo(b, 1, 1);
    other->Append(taken);
    TweenManager elsewhere;
    auto foreign = elsewhere.To<float>(b.Get(), b.Set(), 1, 1);
    auto dead = FloatTo(b, 1, 1);
    dead->Kill();

    // Refused in turn: a tween that has already played, one that belongs to another sequence, one
    // from another manager, a killed one, a null pointer, and the sequence itself. A refusal is
    // logged and the chain goes on, leaving the sequence empty.
    s->Append(played).Append(taken).Append(foreign).Append(dead).Append(nullptr).Append(s);
    EXPECT_EQ(log.Count(LogLevel::Error, "refused"), 6);
    s->Append(other);
    EXPECT_EQ(s->ItemCount(), 1u);
    other->AppendInterval(1); // laid out already, inside s
    EXPECT_EQ(log.Count(LogLevel::Error, "nested"), 1);
    EXPECT_FLOAT_EQ(s->Duration(), 1);

    Step(0.1f);
    s->Append(FloatTo(b, 1, 1));
    EXPECT_EQ(log.Count(LogLevel::Error, "sequence that has already played"), 1);
    EXPECT_EQ(s->ItemCount(), 1u);
}

TEST_F(SequenceTest, AnEmptySequenceLeftPlayingIsGoneAfterAFrame) {
    testing_support::LogCapture log;
    Step(0.1f); // built too late: it completed, empty, on this frame
    Value a;
    seq->Append(FloatTo(a, 1, 1));
    EXPECT_EQ(seq->ItemCount(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error, "killed sequence"), 1);
}

TEST_F(SequenceTest, DiesWithTheTargetOfAnyTweenInIt) {
    Value a, b;
    bool alive = true;
    auto linked = FloatTo(b, 1, 1);
    linked->SetLink([&] { return alive; });
    seq->Append(FloatTo(a, 1, 1)).Append(linked);
    Step(1.5f);
    // The link is checked before values are applied, so the step that finds the target gone writes
    // nothing. Only b is linked, yet the whole sequence dies. Rewinding the dead sequence must not
    // write either.
    alive = false;
    const int writes = b.writes;
    Step(0.25f);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_EQ(b.writes, writes);
    seq->Rewind();
    EXPECT_EQ(b.writes, writes);
}

TEST_F(SequenceTest, ACallbackThatKillsItsSequenceStopsTheRestOfTheFrame) {
    Value a, b;
    // The callback and the tween b share the time 0.5, and one step to 0.75 would reach both. The
    // callback was added first, so its kill must keep b from being written even once.
    seq->Append(FloatTo(a, 1, 1)).InsertCallback(0.5f, [&] { seq->Kill(); }).Insert(0.5f, FloatTo(b, 1, 1));
    Step(0.75f);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_EQ(b.writes, 0);
    seq->InsertCallback(0, nullptr); // refused, quietly
}

TEST_F(SequenceTest, AnEmptySequenceCompletesOnItsFirstFrame) {
    int completed = 0;
    seq->OnComplete([&] { ++completed; });
    // With a duration of 0 any step reaches the end, however short.
    Step(0.016f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(SequenceTest, NestedTweensLandExactlyOnTheirEndsDespiteRounding) {
    // 0.5 + 0.4 - 0.5 is not 0.4 in floats; stepping by 0.1 used to stop the second tween just short.
    Value a, b;
    int done = 0;
    auto second = FloatTo(b, 1, 0.4f);
    second->OnComplete([&] { ++done; });
    seq->Append(FloatTo(a, 1, 0.5f)).Append(second);
    // Twelve steps cover 1.2 seconds of a 0.9 second timeline, so the last ones lie beyond the end
    // and must not fire the completion again.
    Step(0.1f, 12);
    EXPECT_EQ(b.v, 1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(second->IsComplete());
}
