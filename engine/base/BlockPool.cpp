#include "engine/base/BlockPool.h"

namespace engine {

namespace {

// Classes in steps of 16 bytes up to 512, then of 128 up to 4 KiB; larger blocks are not pooled.
constexpr std::size_t kFineStep = 16, kFineLimit = 512, kCoarseStep = 128, kCoarseLimit = 4096;
constexpr int kFineClasses = kFineLimit / kFineStep;
constexpr int kClasses = kFineClasses + (kCoarseLimit - kFineLimit) / kCoarseStep;
// A burst (a whole field's tiles fading at once) may free thousands; beyond this they go back.
constexpr int kMaxSparePerClass = 8192;

int ClassOf(std::size_t size) {
    if (size == 0)
        size = 1;
    if (size <= kFineLimit)
        return static_cast<int>((size - 1) / kFineStep);
    if (size <= kCoarseLimit)
        return kFineClasses + static_cast<int>((size - kFineLimit - 1) / kCoarseStep);
    return -1;
}

std::size_t ClassSize(int c) {
    if (c < kFineClasses)
        return (static_cast<std::size_t>(c) + 1) * kFineStep;
    return kFineLimit + (static_cast<std::size_t>(c - kFineClasses) + 1) * kCoarseStep;
}

struct FreeBlock {
    FreeBlock* next;
};

// Plain data, so it stays readable while the thread's destructors run.
struct FreeLists {
    FreeBlock* heads[kClasses];
    int counts[kClasses];
    bool released; // the thread is ending: blocks go straight back to the heap
};
thread_local FreeLists t_lists;

// Hands the spare blocks back when the thread ends (the leak checker would blame them otherwise).
struct FreeListsRelease {
    ~FreeListsRelease() {
        t_lists.released = true;
        for (int c = 0; c < kClasses; ++c) {
            while (FreeBlock* block = t_lists.heads[c]) {
                t_lists.heads[c] = block->next;
                ::operator delete(block);
            }
            t_lists.counts[c] = 0;
        }
    }
};
thread_local FreeListsRelease t_release;

} // namespace

void* PoolAllocate(std::size_t size) {
    const int c = ClassOf(size);
    if (c < 0)
        return ::operator new(size);
    if (FreeBlock* block = t_lists.heads[c]) {
        t_lists.heads[c] = block->next;
        --t_lists.counts[c];
        return block;
    }
    (void)&t_release; // registers the release at thread end
    return ::operator new(ClassSize(c));
}

void PoolFree(void* block, std::size_t size) noexcept {
    if (!block)
        return;
    const int c = ClassOf(size);
    if (c < 0 || t_lists.released || t_lists.counts[c] >= kMaxSparePerClass) {
        ::operator delete(block);
        return;
    }
    (void)&t_release;
    auto* free = static_cast<FreeBlock*>(block);
    free->next = t_lists.heads[c];
    t_lists.heads[c] = free;
    ++t_lists.counts[c];
}

std::size_t PoolSpareBlocks() {
    std::size_t spare = 0;
    for (int count : t_lists.counts)
        spare += static_cast<std::size_t>(count);
    return spare;
}

} // namespace engine
