/*
 * Stores values in numbered slots and reaches them through handles made of an index and a
 * generation. Erasing frees the slot for a later insert, which issues a new generation so that old
 * handles stop matching. The tests follow slots through reuse, through running out of generations
 * and through erasing during a walk. They also count heap allocations while a map is filled and
 * emptied within its capacity.
 */
#include "engine/base/SlotMap.h"

#include "tools/alloccount/AllocationCounter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::SlotHandle;
using engine::SlotMap;

using Names = SlotMap<std::string>;

TEST(SlotMap, AHandleGoesStaleWhenItsSlotIsReused) {
    Names names;
    const auto first = names.Insert("first");
    const auto kept = names.Insert("kept");
    ASSERT_TRUE(names.Erase(first));
    const auto second = names.Insert("second");

    EXPECT_EQ(second.index, first.index) << "the freed slot is reused";
    EXPECT_NE(second, first);
    EXPECT_FALSE(names.Contains(first));
    EXPECT_EQ(names.Find(first), nullptr);
    EXPECT_FALSE(names.Erase(first)) << "a stale handle erases nothing";
    ASSERT_NE(names.Find(second), nullptr);
    EXPECT_EQ(*names.Find(second), "second");
    EXPECT_EQ(*names.Find(kept), "kept");
    EXPECT_EQ(names.Size(), 2u);

    // Only two slots exist, so index 7 lies outside. The last handle names a live slot but is one
    // generation ahead of it, so a mere "not older" comparison would wrongly accept it.
    const std::pair<const char*, SlotHandle<std::string>> refused[] = {
        {"empty", {}},
        {"past the last slot", {7, 1}},
        {"a generation not issued yet", {second.index, second.generation + 1}},
    };
    for (const auto& [what, handle] : refused) {
        EXPECT_FALSE(names.Contains(handle)) << what;
        EXPECT_FALSE(names.Erase(handle)) << what;
    }
    EXPECT_EQ(names.Size(), 2u);
}

TEST(SlotMap, AReusedSlotHandsBackWhatEraseLeftThere) {
    SlotMap<std::vector<int>> lists;
    const auto list = lists.Insert();
    lists.Find(list)->assign(100, 7);
    const int* storage = lists.Find(list)->data();
    lists.Erase(list);
    // An insert without a value does not build a fresh one, which lets lists keep their capacity
    // from one use to the next.
    const auto again = lists.Insert();
    EXPECT_EQ(lists.Find(again)->data(), storage) << "the buffer is the old one, not freed and made anew";
    lists.Erase(again);
    // An insert with a value must overwrite what was left: two elements, none of the hundred
    // sevens.
    const auto replaced = lists.Insert(std::vector<int>{1, 2});
    EXPECT_EQ(*lists.Find(replaced), (std::vector<int>{1, 2}));
}

// With a generation of a byte, a slot runs out after 255 values; it is then retired, never handing out
// the empty handle nor one already issued.
TEST(SlotMap, ASlotWhoseGenerationWouldWrapIsRetired) {
    using Small = SlotHandle<struct SmallTag, uint8_t>;
    SlotMap<int, Small> map;
    std::vector<Small> issued;
    for (int i = 0; i < 600; ++i) {
        // The map is empty at each insert, so the same slot serves again and again until its
        // generations are used up.
        const Small handle = map.Insert(i);
        ASSERT_TRUE(handle) << "value " << i;
        issued.push_back(handle);
        map.Erase(handle);
    }
    std::set<std::pair<uint32_t, int>> distinct;
    for (const Small& handle : issued) {
        distinct.insert({handle.index, handle.generation});
        EXPECT_FALSE(map.Contains(handle));
    }
    EXPECT_EQ(distinct.size(), issued.size());
    // The first two slots give 255 values each and the third the remaining 90.
    EXPECT_EQ(map.SlotCount(), 3u) << "600 values at 255 a slot";
    // Generations start at 1, so the 255th value, at position 254, carries the last one, and the
    // next value opens slot 1.
    EXPECT_EQ(issued[254].generation, 255);
    EXPECT_EQ(issued[255].index, 1u);
}

TEST(SlotMap, WalksLiveSlotsInIndexOrderAndMayEraseOnTheWay) {
    Names names;
    std::vector<SlotHandle<std::string>> handles;
    for (int i = 0; i < 8; ++i)
        handles.push_back(names.Insert(std::to_string(i)));
    // Leaves a hole before the walk starts, which the walk has to step over.
    names.Erase(handles[2]);

    // At each value: erase it when it is a multiple of three, and the one after it when that is 4.
    std::string seen;
    // Visiting 0 erases it, 1 stays, and 3 erases both itself and 4, which is then never reached.
    // After 5, 6 erases itself and 7 stays. Seen are 0, 1, 3, 5, 6, 7, and left are 1, 5, 7.
    for (auto [handle, name] : names) {
        EXPECT_TRUE(names.Contains(handle));
        seen += name;
        // The number is taken out before any erase, so nothing reads the value once its slot is
        // freed.
        const int n = std::stoi(name);
        if (n % 3 == 0)
            names.Erase(handle);
        if (n + 1 == 4)
            names.Erase(handles[4]);
    }
    EXPECT_EQ(seen, "013567");

    std::string left;
    const Names& view = names;
    for (auto [handle, name] : view)
        left += name;
    EXPECT_EQ(left, "157");
    EXPECT_EQ(names.Size(), 3u);
    // IsLive takes a slot index, which equals the value here because the map was filled in order.
    // An index past the last slot is simply not live.
    EXPECT_TRUE(names.IsLive(1));
    EXPECT_FALSE(names.IsLive(3));
    EXPECT_FALSE(names.IsLive(100));
    EXPECT_EQ(names.HandleAt(5), handles[5]);
}

// Churn within the room made, reserved ahead or grown into once, never touches the heap.
TEST(SlotMap, InsertAndEraseWithinItsRoomAllocateNothing) {
    struct Case {
        const char* what;
        bool reserve;
    };
    const Case cases[] = {{"reserved", true}, {"grown once", false}};
    for (const Case& c : cases) {
        SlotMap<int> map;
        std::vector<SlotHandle<int>> handles;
        // Room for the handles is made up front, so the count below sees only what the map
        // allocates.
        handles.reserve(40);
        if (c.reserve)
            map.Reserve(40);
        else
            for (int i = 0; i < 40; ++i)
                handles.push_back(map.Insert(i));
        for (const auto& handle : handles)
            map.Erase(handle);
        handles.clear();

        // Counting starts after the map has its room: by Reserve in one case, by forty inserts and
        // erases in the other.
        furrow::alloccount::AllocationScope scope;
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 40; ++i)
                handles.push_back(map.Insert(i));
            int sum = 0;
            for (auto [handle, value] : map)
                sum += value;
            EXPECT_EQ(sum, 39 * 40 / 2);
            for (const auto& handle : handles)
                map.Erase(handle);
            handles.clear();
        }
        EXPECT_EQ(scope.Count(), 0) << c.what;
    }
}

} // namespace
