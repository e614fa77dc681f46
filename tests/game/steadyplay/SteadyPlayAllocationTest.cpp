// Steady play allocates nothing: with the HUD up on the farm after a field cycle, 1,000 frames of the
// game (routing, the loop, render collection, the HUD draw) make no heap allocation. A frame that
// allocates is one that will stutter on a phone; set FURROW_ALLOC_TRACE=1 to see where they come from.
// (Driving still allocates where tiles change stage; bench_autoplay's SteadyDrivingFrames counts it.)
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"
#include "tools/alloccount/AllocationCounter.h"
#include "tools/autoplay/HeadlessPlay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(SteadyPlay, AThousandFramesOnTheFarmAfterAFieldCycleAllocateNothing) {
    testing_support::TempDir data;
    std::FILE* quiet = std::fopen("/dev/null", "w");
    {
        furrow::autoplay::HeadlessPlay play(testing_support::ShippedContentDir(), data.Path(), "field-cycle",
                                            quiet);
        ASSERT_TRUE(play.PlayUntil("", 20000)) << "the bot did not finish its cycle";
        ASSERT_EQ(play.Bot().ExitCode(), 0);
        for (int i = 0; i < 120; ++i)
            play.Frame(); // the last crop flies into the store
        long allocations = 0;
        {
            furrow::alloccount::AllocationScope scope;
            for (int i = 0; i < 1000; ++i)
                play.Frame();
            allocations = scope.Count();
        }
        EXPECT_EQ(allocations, 0);
        if (allocations != 0)
            furrow::alloccount::PrintAllocationTraces(stderr);
    }
    std::fclose(quiet);
}
