#include "engine/base/BlockPool.h"
#include "engine/base/Scratch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using namespace engine;

TEST(BlockPool, AFreedBlockServesTheNextRequestOfItsSizeClassOnly) {
    struct Case {
        std::size_t made, askedAgain;
        bool reused;
    };
    const Case cases[] = {
        {24, 24, true},     {24, 32, true},      {24, 33, false}, // classes of 16 bytes
        {600, 640, true},   {600, 641, false},                    // then of 128
        {4096, 4096, true}, {5000, 5000, false},                  // past 4 KiB nothing is kept
    };
    for (const Case& c : cases) {
        void* block = PoolAllocate(c.made);
        std::memset(block, 0xab, c.made);
        const std::size_t spare = PoolSpareBlocks();
        PoolFree(block, c.made);
        const bool kept = PoolSpareBlocks() == spare + 1;
        void* again = PoolAllocate(c.askedAgain);
        std::memset(again, 0xcd, c.askedAgain); // the whole request is usable (ASan checks)
        // The heap may hand out the same address on its own, so only a kept block must come back.
        EXPECT_EQ(kept && again == block, c.reused) << c.made << " then " << c.askedAgain;
        PoolFree(again, c.askedAgain);
    }
}

TEST(BlockPool, SpareBlocksStayWithTheThreadThatFreedThem) {
    void* block = PoolAllocate(100);
    const std::size_t before = PoolSpareBlocks();
    std::size_t spareThere = 0;
    std::thread other([&] {
        PoolFree(block, 100);
        spareThere = PoolSpareBlocks();
    }); // the thread's spares go back to the heap as it ends (the leak checker would see them)
    other.join();
    EXPECT_EQ(spareThere, 1u);
    EXPECT_EQ(PoolSpareBlocks(), before);
}

TEST(BlockPool, SharedStatesAndContainersRecycleTheirBlocks) {
    std::shared_ptr<int> first = std::allocate_shared<int>(PoolAllocator<int>(), 1);
    const int* firstAt = first.get();
    first.reset();
    std::shared_ptr<int> second = std::allocate_shared<int>(PoolAllocator<int>(), 2);
    EXPECT_EQ(second.get(), firstAt);

    const int* storage = nullptr;
    {
        std::vector<int, PoolAllocator<int>> grown(40, 7);
        storage = grown.data();
    }
    std::vector<int, PoolAllocator<int>> again(40, 9);
    EXPECT_EQ(again.data(), storage);
}

TEST(ScratchList, KeepsItsCapacityAndGivesANestedBorrowerAListOfItsOwn) {
    std::vector<int> spare;
    const int* kept = nullptr;
    {
        ScratchList<int> list(spare);
        list->assign(100, 1);
        kept = list->data();
    }
    EXPECT_GE(spare.capacity(), 100u);
    ScratchList<int> outer(spare);
    EXPECT_TRUE(outer->empty());
    EXPECT_EQ(outer->data(), kept) << "the spare's storage is reused";
    outer->push_back(5);
    {
        ScratchList<int> nested(spare);
        nested->assign(3, 8);
        EXPECT_NE(nested->data(), outer->data());
    }
    EXPECT_EQ(*outer, std::vector<int>{5}) << "the nested borrow left the outer list alone";
}
