// The replaced global operator new and delete of a binary that counts its
// allocations (AllocationCounter.h). Every form of new funnels into one
// counted function; the sized and aligned deletes free as the plain ones do.

#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so allocations made by static constructors before main are counted too.
// Relaxed order is enough because no other data is published through the count.
std::atomic<std::uint64_t> g_allocations{0};

// Returns null on failure and leaves the reaction to the caller; the count goes up before the
// attempt, so a failed request counts as well.
void* Allocate(std::size_t size, std::size_t alignment)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which AllocateOrThrow would take for exhausted memory, while
    // operator new must give a non-null pointer even for zero bytes.
    if (size == 0)
        size = 1;
    void* p = nullptr;
    // malloc already aligns for max_align_t; only stricter requests take the other branch, where
    // 100 bytes at alignment 64 become (100 + 63) / 64 * 64 = 128.
    if (alignment <= alignof(std::max_align_t)) {
        p = std::malloc(size);
    } else {
        // aligned_alloc wants a size that is a multiple of the alignment.
        const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
        p = std::aligned_alloc(alignment, rounded);
    }
    return p;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment)
{
    void* p = Allocate(size, alignment);
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace

namespace TestCommon {

// Deletes leave the count alone, so the difference of two readings is the number of allocations
// between them, not of live blocks.
std::uint64_t AllocationCount() noexcept { return g_allocations.load(std::memory_order_relaxed); }

} // namespace TestCommon

void* operator new(std::size_t size) { return AllocateOrThrow(size, alignof(std::max_align_t)); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(a));
}
// Goes to Allocate directly: a bad_alloc leaving this noexcept function would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(a));
}

// free takes blocks from both malloc and aligned_alloc, and ignores null, so no delete needs the
// size or alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
// The nothrow deletes run when a constructor throws inside a nothrow new expression.
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
