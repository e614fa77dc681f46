// engine/base/BlockPool: recycled small heap blocks for what play makes and drops every frame (coroutine
// frames, cancellation states, delayed calls). A freed block goes on a free list of its size class and
// the next request of that class takes it back, so once play has warmed up the heap is not touched.
// Fresh blocks come from the global operator new, so an allocation counter still sees the pool grow.
// Each thread keeps its own lists; a block may be freed on another thread than the one that made it.
#pragma once

#include <cstddef>
#include <new>

namespace engine {

// A block of at least `size` bytes, aligned for any fundamental type. Throws std::bad_alloc.
void* PoolAllocate(std::size_t size);
// Returns a block of PoolAllocate(size) with the same `size`.
void PoolFree(void* block, std::size_t size) noexcept;
// Blocks of this thread's lists waiting for reuse (for tests).
std::size_t PoolSpareBlocks();

// A standard allocator over the pool, for containers and allocate_shared.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned types are not pooled");
        return static_cast<T*>(PoolAllocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { PoolFree(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
    template <class U>
    bool operator!=(const PoolAllocator<U>&) const noexcept {
        return false;
    }
};

} // namespace engine
