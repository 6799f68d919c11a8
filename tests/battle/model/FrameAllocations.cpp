// A warmed-up logic frame of the seeded moving battle (tests/common/
// MovingBattle.h) allocates nothing of its own: path searches, target lists,
// skill actions, hits and separation reuse lists that keep their capacity, so
// only a list outgrowing every earlier frame allocates. In a binary of its
// own because it replaces the global operator new (tests/common/
// AllocationCounter.cpp) to count the calls.

#include "AllocationCounter.h"
#include "MovingBattle.h"

#include "battle/detail/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <sstream>
#include <vector>

namespace MovingBattle {
namespace {

using TestCommon::AllocationCount;

TEST(FrameAllocations, TheCounterCountsEveryFormOfNew)
{
    const std::uint64_t before = AllocationCount();
    // Direct calls to the allocation functions: a new-expression whose
    // result is unused may be elided by the compiler.
    void* plain = ::operator new(24);
    void* array = ::operator new[](24);
    void* aligned = ::operator new (24, std::align_val_t{64});
    void* nothrow = ::operator new(24, std::nothrow);
    EXPECT_EQ(AllocationCount() - before, 4U);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 64, 0U);
    ::operator delete(nothrow);
    ::operator delete (aligned, std::align_val_t{64});
    ::operator delete[](array);
    ::operator delete(plain);
    EXPECT_EQ(AllocationCount() - before, 4U) << "deletes are not counted";
}

// Element sizes no battle list has, so that each pool below is new here.
template <std::size_t N>
struct Bytes {
    std::byte b[N];
};

// Each new pool takes 1,000 blocks, eight growing chunks of them.
template <std::size_t... N>
std::vector<void*> TakeFromNewPools()
{
    std::vector<void*> taken;
    taken.reserve(sizeof...(N) * 1000);
    (
        [&] {
            for (int i = 0; i < 1000; ++i)
                taken.push_back(HotFix_Common::detail::BlockPool<sizeof(Bytes<N>), 8>::Take());
        }(),
        ...);
    return taken;
}

TEST(FrameAllocations, PoolsCutTheirChunksFromOneRegionNotTheHeap)
{
    // Room for every chunk below is in the current region or the next: the
    // heap is called for a region at most, not for each of the 40 chunks.
    const std::uint64_t before = AllocationCount();
    const std::vector<void*> taken = TakeFromNewPools<13, 21, 29, 37, 45>();
    EXPECT_LE(AllocationCount() - before, 1U + 1U) << "the list of blocks taken and one region";
    std::vector<std::uintptr_t> at;
    for (void* p : taken)
        at.push_back(reinterpret_cast<std::uintptr_t>(p));
    std::sort(at.begin(), at.end());
    EXPECT_EQ(std::adjacent_find(at.begin(), at.end()), at.end()) << "every block distinct";
}

struct Case {
    const char* name;
    std::int32_t units;
    std::uint64_t seed;
};

// The frame benchmark's battle, another seed, and a larger battle.
constexpr Case kCases[] = {
    {"frame benchmark's battle", 150, 0xBA77E5ULL}, {"another seed", 150, 0x5EEDULL}, {"200 units", 200, 0xBEEFULL}};

// Frames before counting: units leave their spawn strips, meet, fight and
// crowd, and the frame's lists reach the sizes the battle asks of them.
constexpr int kWarmUpFrames = 400;
constexpr int kCountedFrames = 200;
// A warm frame still allocates when a list meets a size it never had: a unit
// pushed among more neighbours at once than ever before, a cell list or the
// grid's extent outgrowing every earlier frame, a unit removed. That comes in
// a few frames; anything a frame allocates by itself (a search's waypoints,
// a hit's effect list, a target list) comes in every one of them.
constexpr int kMostAllocatingFrames = kCountedFrames / 10;

TEST(FrameAllocations, AWarmedUpFrameOfTheMovingBattleAllocatesNothingButWhereAListOutgrowsItsPast)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Battle battle(c.units, c.seed);
        // The first frame makes the search's open set and the frame's lists:
        // the count sees the battle's own allocations.
        const std::uint64_t beforeFirst = AllocationCount();
        battle.Frame();
        EXPECT_GT(AllocationCount() - beforeFirst, 0U);
        for (int f = 1; f < kWarmUpFrames; ++f)
            battle.Frame();

        std::uint64_t total = 0;
        int allocating = 0;
        std::ostringstream frames;
        for (int f = 0; f < kCountedFrames; ++f) {
            const std::uint64_t before = AllocationCount();
            battle.Frame();
            const std::uint64_t n = AllocationCount() - before;
            if (n == 0)
                continue;
            if (allocating < 30)
                frames << " frame " << kWarmUpFrames + f + 1 << ": " << n << ";";
            ++allocating;
            total += n;
        }
        EXPECT_LE(allocating, kMostAllocatingFrames)
            << total << " allocations in " << allocating << " frames:" << frames.str();
        EXPECT_GT(battle.Living(), c.units / 2) << "the battle is still running";
    }
}

} // namespace
} // namespace MovingBattle
