/*
 * Runs work on other threads and checks what the caller gets back, both for a single background
 * job and for a loop split over several threads. A job's failure is kept until Wait, which throws
 * it once; destroying or replacing a job waits as well. ParallelFor throws to its caller only
 * after its threads have finished.
 */
#include "engine/base/Aside.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(AsideJob, WaitSeesTheWorkDoneAndHearsWhatItThrewOnce) {
    int result = 0;
    engine::AsideJob job([&result] { result = 42; });
    // Must hold even if the work is already finished: a job stays pending until somebody waits for
    // it.
    EXPECT_TRUE(job.Pending());
    job.Wait();
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(job.Pending());

    engine::AsideJob failing([] { throw std::runtime_error("content/scenes/X.json: broken"); });
    try {
        failing.Wait();
        ADD_FAILURE() << "the failure was lost";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "content/scenes/X.json: broken");
    }
    EXPECT_NO_THROW(failing.Wait()) << "told once; nothing left to wait for";
}

TEST(AsideJob, DestroyingAJobNobodyWaitedForWaitsAndSwallows) {
    // Declared outside the block, so it outlives the job, whose destructor must wait for the work
    // that writes to it.
    std::atomic<bool> ran{false};
    {
        engine::AsideJob job([&ran] {
            ran = true;
            throw std::runtime_error("unheard");
        });
    }
    EXPECT_TRUE(ran);
}

TEST(AsideJob, AssigningOverAPendingJobWaitsForTheOldOne) {
    std::atomic<bool> oldDone{false}, newDone{false};
    engine::AsideJob job([&oldDone] { oldDone = true; });
    engine::AsideJob next([&newDone] { newDone = true; });
    // The job takes over the second piece of work, so the later Wait on it is what guarantees
    // newDone.
    job = std::move(next);
    EXPECT_TRUE(oldDone) << "the replaced work was waited for, not abandoned";
    job.Wait();
    EXPECT_TRUE(newDone);
}

TEST(ParallelFor, CallsEveryIndexOnceWhateverTheThreads) {
    for (unsigned threads : {1u, 2u, 4u, 16u}) {
        SCOPED_TRACE(threads);
        // One counter for each index, atomic since calls come from several threads; a skipped
        // index would leave 0 and a repeated one 2.
        std::vector<std::atomic<int>> calls(1000);
        engine::ParallelFor(
            calls.size(), [&calls](std::size_t i) { ++calls[i]; }, threads);
        for (std::size_t i = 0; i < calls.size(); ++i)
            ASSERT_EQ(calls[i], 1) << "index " << i;
    }
    engine::ParallelFor(0, [](std::size_t) { ADD_FAILURE() << "nothing to do"; });
}

TEST(ParallelFor, RethrowsAFailureAfterEveryThreadStopped) {
    std::atomic<int> running{0};
    EXPECT_THROW(engine::ParallelFor(
                     200,
                     [&running](std::size_t i) {
                         // Calls that return add one and take it off again, while index 17 throws
                         // in between and leaves its one behind. A call still under way when the
                         // exception came out could make the count higher.
                         ++running;
                         if (i == 17)
                             throw std::runtime_error("glyph 17");
                         --running;
                     },
                     4),
                 std::runtime_error);
    EXPECT_EQ(running, 1) << "only the failed call is left counted: the others all returned";
}

} // namespace
