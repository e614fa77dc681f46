// A count of heap allocations, for the benchmark and the test that keep a steady frame from
// allocating. Linking this library replaces the global operator new/delete of the whole program
// (they count, then call malloc/free), so only test and benchmark executables link it.
// With FURROW_ALLOC_TRACE=N in the environment, every Nth allocation made while counting is also kept
// as a call stack (the first few dozen) and printed by PrintAllocationTraces, to find where they come from.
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

// The call stacks kept while a scope was open (nothing unless FURROW_ALLOC_TRACE is set).
void PrintAllocationTraces(std::FILE* out);

} // namespace furrow::alloccount
