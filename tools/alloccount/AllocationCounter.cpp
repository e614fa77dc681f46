#include "tools/alloccount/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace furrow::alloccount {

namespace {

std::atomic<long> g_count{0};
std::atomic<int> g_scopes{0};

// Fixed storage: the tracer itself must not allocate.
constexpr int kTraces = 48;
constexpr int kDepth = 14;
void* g_traces[kTraces][kDepth];
int g_traceDepth[kTraces];
std::atomic<int> g_traceCount{0};
thread_local bool t_inTrace = false;

// FURROW_ALLOC_TRACE=N keeps every Nth allocation (1 when no number is given), so a long run's
// traces sample all of it rather than its first moments.
long TraceStride() {
    static const long stride = [] {
        const char* value = std::getenv("FURROW_ALLOC_TRACE");
        if (!value)
            return 0L;
        const long n = std::atol(value);
        return n > 0 ? n : 1L;
    }();
    return stride;
}
std::atomic<long> g_seen{0};

void Counted() {
    g_count.fetch_add(1, std::memory_order_relaxed);
    if (g_scopes.load(std::memory_order_relaxed) == 0 || t_inTrace || !TraceStride())
        return;
    if (g_seen.fetch_add(1) % TraceStride() != 0)
        return;
    int slot = g_traceCount.fetch_add(1);
    if (slot >= kTraces)
        return;
    t_inTrace = true;
    g_traceDepth[slot] = backtrace(g_traces[slot], kDepth);
    t_inTrace = false;
}

void* Allocate(std::size_t size) {
    Counted();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Counted();
    const std::size_t a = static_cast<std::size_t>(align);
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
    const int count = g_traceCount.load() < kTraces ? g_traceCount.load() : kTraces;
    std::fflush(out);
    for (int i = 0; i < count; ++i) {
        std::fprintf(out, "allocation %d:\n", i);
        std::fflush(out);
        t_inTrace = true;
        backtrace_symbols_fd(g_traces[i], g_traceDepth[i], fileno(out));
        t_inTrace = false;
    }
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
