// The recycled blocks: chunks of growing size give distinct, aligned blocks,
// and blocks given back are handed out again before the heap is asked; a
// short list's buffer is such a block, of room for the next power of two of
// elements up to 16.

#include "battle/detail/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace {

using HotFix_Common::detail::BlockPool;
using HotFix_Common::detail::PooledObjects;
using HotFix_Common::detail::PoolList;

// Sizes no battle object has, so that each case has pools of its own.
template <std::size_t Size, std::size_t Align>
void BlocksAreDistinctAlignedAndReused()
{
    using Pool = BlockPool<Size, Align>;
    constexpr std::size_t kCount = 300; // more than the first few chunks hold
    std::vector<void*> taken;
    for (std::size_t i = 0; i < kCount; ++i)
        taken.push_back(Pool::Take());
    std::vector<std::uintptr_t> at;
    for (void* p : taken) {
        ASSERT_NE(p, nullptr);
        at.push_back(reinterpret_cast<std::uintptr_t>(p));
        EXPECT_EQ(at.back() % Align, 0u);
    }
    std::sort(at.begin(), at.end());
    for (std::size_t i = 1; i < at.size(); ++i)
        ASSERT_GE(at[i] - at[i - 1], Size) << "blocks overlap";
    // Every block writable over its whole size.
    for (void* p : taken)
        std::fill_n(static_cast<std::byte*>(p), Size, std::byte{0x5A});
    const std::set<void*> given(taken.begin(), taken.end());
    for (void* p : taken)
        Pool::Give(p);
    std::set<void*> again;
    for (std::size_t i = 0; i < kCount; ++i)
        again.insert(Pool::Take());
    EXPECT_EQ(again, given) << "the blocks given back come out again";
    for (void* p : again)
        Pool::Give(p);
}

TEST(BlockPool, BlocksAreDistinctAlignedAndReused)
{
    {
        SCOPED_TRACE("24 bytes, alignment 8");
        BlocksAreDistinctAlignedAndReused<24, 8>();
    }
    {
        SCOPED_TRACE("1 byte, alignment 1: blocks hold the free-list link");
        BlocksAreDistinctAlignedAndReused<1, 1>();
    }
    {
        SCOPED_TRACE("200 bytes, alignment 64");
        BlocksAreDistinctAlignedAndReused<200, 64>();
    }
}

struct Pooled {
    virtual ~Pooled() = default;
    static void* operator new(std::size_t size) { return PooledObjects<Pooled>::New(size); }
    static void operator delete(void* p, std::size_t size) noexcept { PooledObjects<Pooled>::Delete(p, size); }
    std::int64_t value[5] = {};
};
struct Larger : Pooled {
    std::int64_t more[40] = {};
};

TEST(BlockPool, PooledObjectsOfTheClassReuseBlocksAndDerivedOnesTakeTheHeap)
{
    auto first = std::make_unique<Pooled>();
    void* const block = first.get();
    first.reset();
    auto second = std::make_unique<Pooled>();
    EXPECT_EQ(second.get(), block) << "the block given back is taken again";
    std::unique_ptr<Pooled> derived = std::make_unique<Larger>();
    EXPECT_NE(static_cast<void*>(derived.get()), block);
    static_cast<Larger&>(*derived).more[39] = 7;
    derived.reset(); // freed by its own size: back to the heap
    second.reset();
    EXPECT_EQ(static_cast<void*>(std::make_unique<Pooled>().get()), block);
}

// An element size no battle list has, so that the case has pools of its own.
struct Odd {
    std::byte bytes[52];
};

TEST(ListAllocator, ListsShareBlocksByRoomAndLongOnesTakeTheHeap)
{
    struct Case {
        std::size_t made;  // the length the first list is made at
        std::size_t again; // a later list's, the first one gone
        bool sameBuffer;
    };
    const Case cases[] = {
        {3, 4, true},        // both have room for 4
        {5, 8, true},        // both for 8
        {9, 16, true},       // both for 16
        {2, 3, false},       // room for 2, then for 4
        {17, 32, true},      // both for 32
        {300, 512, true},    // both for 512
        {600, 1024, true},   // both for the largest room
        {1024, 1025, false}, // the largest room, then the heap
    };
    for (const Case& c : cases) {
        PoolList<Odd> first;
        first.reserve(c.made);
        const void* buffer = first.data();
        first.assign(c.made, Odd{});
        PoolList<Odd>().swap(first);
        PoolList<Odd> second;
        second.reserve(c.again);
        EXPECT_EQ(second.data() == buffer, c.sameBuffer) << c.made << " then " << c.again;
    }
    PoolList<Odd> longList(2000, Odd{});
    longList.push_back(Odd{});
    EXPECT_EQ(longList.size(), 2001u) << "a long list grows on the heap";
}

} // namespace
