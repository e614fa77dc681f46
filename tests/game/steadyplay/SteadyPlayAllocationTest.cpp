// Steady play allocates nothing. With the HUD up on the farm, after a first field cycle has warmed the
// game up (pools filled, attachments built), a second bot drives the tractor over the same field through
// Planting, Irrigating and Harvesting back to Planting, and not one frame of that drive (routing, the
// loop, render collection, the HUD draw) makes a heap allocation; nor do 1,000 idle frames after a cycle.
// A frame that allocates is one that will stutter on a phone; set FURROW_ALLOC_TRACE=1 to see where
// they come from.
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"
#include "tools/alloccount/AllocationCounter.h"
#include "tools/autoplay/FieldCycleBot.h"
#include "tools/autoplay/HeadlessPlay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Frames of play until the bot stops doing `activity`; the allocations they made.
long AllocationsWhile(furrow::autoplay::HeadlessPlay& play, const char* activity, long maxFrames,
                      long& frames) {
    furrow::alloccount::AllocationScope scope;
    for (frames = 0; frames < maxFrames && std::strcmp(play.Bot().Activity(), activity) == 0; ++frames)
        play.Frame();
    return scope.Count();
}

} // namespace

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

TEST(SteadyPlay, DrivingAFieldThroughEveryStageAllocatesNothing) {
    testing_support::TempDir data;
    std::FILE* quiet = std::fopen("/dev/null", "w");
    {
        furrow::autoplay::HeadlessPlay play(testing_support::ShippedContentDir(), data.Path(), "field-cycle",
                                            quiet);
        ASSERT_TRUE(play.PlayUntil("", 20000)) << "the warm-up cycle did not finish";
        ASSERT_EQ(play.Bot().ExitCode(), 0);
        // The same field again, with no time limit of its own: the first cycle's game time counts too.
        auto bot = std::make_unique<furrow::autoplay::FieldCycleBot>(play.GetGame(), quiet, 1e9);
        const furrow::autoplay::FieldCycleBot& second = *bot;
        play.StartBot(std::move(bot));
        ASSERT_TRUE(play.PlayUntil("driving", 20000)) << "the second bot never drove";
        long frames = 0;
        const long allocations = AllocationsWhile(play, "driving", 20000, frames);
        ASSERT_STREQ(second.Activity(), "waiting for the crop") << "the drive did not end with its cycle";
        EXPECT_GT(frames, 600) << "a cycle over the field is a drive of some length";
        EXPECT_EQ(allocations, 0) << "over " << frames << " frames of driving";
        if (allocations != 0)
            furrow::alloccount::PrintAllocationTraces(stderr);
    }
    std::fclose(quiet);
}
