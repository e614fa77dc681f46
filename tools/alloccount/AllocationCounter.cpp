/*
 * Tallies heap allocations by replacing global new and delete operators, and can group them by
 * call stack. The new operators go through Allocate or AllocateAligned, which call Counted before
 * asking the C library for memory; the deletes just free. Counted raises the total and, while a
 * scope is open and tracing is on, hands a backtrace to Keep, which files it in a fixed table. A
 * scope gets its figure by subtracting the total at its start, so allocations made by other
 * threads in the meantime are included. PrintAllocationTraces reads the table and leaves it
 * unchanged.
 */
#include "tools/alloccount/AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <mutex>
#include <new>
#include <unistd.h>
#include <utility>

namespace furrow::alloccount {

namespace {

std::atomic<long> g_count{0};
// Scopes open now, over all threads. A counter rather than a flag, so closing an inner scope does
// not stop the tracing for an outer one.
std::atomic<int> g_scopes{0};

// Fixed storage: the tracer itself must not allocate. Stacks that share their innermost kKey frames
// count as one (the callers further out vary too much to group by), kept once with their count.
constexpr int kStacks = 256;
constexpr int kDepth = 16;
constexpr int kKey = 7;
struct KeptStack {
    void* frames[kDepth];
    int depth;
    long count;
};
KeptStack g_stacks[kStacks];
int g_stackCount = 0;
long g_untraced = 0; // allocations whose stack did not fit the table
thread_local bool t_inTrace = false;

bool TracingOn() {
    // Read once, on first use; changing the environment later has no effect.
    static const bool on = std::getenv("FURROW_ALLOC_TRACE") != nullptr;
    return on;
}

void Keep(void* const* frames, int depth) {
    for (int i = 0; i < g_stackCount; ++i) {
        KeptStack& kept = g_stacks[i];
        // A stack shorter than kKey is compared over its whole depth and matches only one equally
        // short: depths 3 and 5 never match, while depths 9 and 14 both give 7 and are compared
        // over seven frames.
        const int key = std::min(depth, kKey);
        if (std::min(kept.depth, kKey) == key && std::memcmp(kept.frames, frames, sizeof(void*) * key) == 0) {
            ++kept.count;
            return;
        }
    }
    if (g_stackCount == kStacks) {
        ++g_untraced;
        return;
    }
    KeptStack& kept = g_stacks[g_stackCount++];
    std::memcpy(kept.frames, frames, sizeof(void*) * depth);
    kept.depth = depth;
    kept.count = 1;
}

void Counted() {
    g_count.fetch_add(1, std::memory_order_relaxed);
    if (g_scopes.load(std::memory_order_relaxed) == 0 || t_inTrace || !TracingOn())
        return;
    // Set before the backtrace and the lock. An allocation made in between on this thread comes
    // back into Counted and returns at the test above; without that it could recurse, or wait for
    // a mutex its own thread holds.
    t_inTrace = true;
    void* frames[kDepth];
    const int depth = backtrace(frames, kDepth);
    static std::mutex lock; // benchmark threads may allocate too
    {
        std::lock_guard<std::mutex> guard(lock);
        Keep(frames, depth);
    }
    t_inTrace = false;
}

void* Allocate(std::size_t size) {
    Counted();
    // malloc(0) may return null, which would pass for exhausted memory, so a zero size asks for
    // one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Counted();
    const std::size_t a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at
    // 16 become (20 + 15) / 16 * 16 = 32.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}

} // namespace

long AllocationCount() {
    return g_count.load(std::memory_order_relaxed);
}

AllocationScope::AllocationScope() : _start(AllocationCount()) {
    g_scopes.fetch_add(1);
}

AllocationScope::~AllocationScope() {
    g_scopes.fetch_sub(1);
}

void PrintAllocationTraces(std::FILE* out) {
    if (g_stackCount == 0)
        return;
    // Most frequent first; a plain selection sort keeps the printing free of allocations.
    int order[kStacks];
    for (int i = 0; i < g_stackCount; ++i)
        order[i] = i;
    // Only the indices move. Counts 5, 9, 7 turn the order 0, 1, 2 into 1, 2, 0.
    for (int i = 0; i < g_stackCount; ++i)
        for (int j = i + 1; j < g_stackCount; ++j)
            if (g_stacks[order[j]].count > g_stacks[order[i]].count)
                std::swap(order[i], order[j]);
    std::fflush(out);
    for (int i = 0; i < g_stackCount; ++i) {
        const KeptStack& kept = g_stacks[order[i]];
        std::fprintf(out, "allocation stack %d: %ld allocations\n", i, kept.count);
        // The frames below go straight to the file descriptor, past the stream's buffer; an
        // unflushed heading would appear after its own stack.
        std::fflush(out);
        t_inTrace = true;
        backtrace_symbols_fd(const_cast<void* const*>(kept.frames), kept.depth, fileno(out));
        t_inTrace = false;
    }
    if (g_untraced)
        std::fprintf(out, "%ld more allocations from stacks that did not fit the table\n", g_untraced);
}

} // namespace furrow::alloccount

using furrow::alloccount::Allocate;
using furrow::alloccount::AllocateAligned;

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function ends the program, so the bad_alloc from Allocate is
    // turned into the null that nothrow callers test for.
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
