// A count of heap allocations, for the benchmark and the test that keep a steady frame from
// allocating. Linking this library replaces the global operator new/delete of the whole program
// (they count, then call malloc/free), so only test and benchmark executables link it.
// With FURROW_ALLOC_TRACE set in the environment, the call stack of every allocation made while counting
// is kept (each distinct stack once, with its count) and printed by PrintAllocationTraces, most frequent
// first, to find where they come from. Frames print as binary+offset: `addr2line -f -C -e BINARY 0xOFFSET`.
#pragma once

#include <cstdio>

namespace furrow::alloccount {

// Allocations made since the program started (every thread).
long AllocationCount();

// Counts what the calling scope allocates.
class AllocationScope {
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;
    long Count() const { return AllocationCount() - _start; }

private:
    long _start;
};

// The call stacks kept while a scope was open, with counts (nothing unless FURROW_ALLOC_TRACE is set).
void PrintAllocationTraces(std::FILE* out);

} // namespace furrow::alloccount
