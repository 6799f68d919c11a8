#pragma once
// Recycled memory for objects a battle makes and drops all the time (halos,
// their records on units, buffs, bullets): blocks of one size go onto a free
// list when their object is destroyed and are handed out again before the
// heap is asked, so a battle whose numbers hold steady stops allocating for
// them. A pool takes chunks of blocks, twice as many each time up to a bound,
// and cuts them from a region shared by every pool (ChunkRegion), so that a
// battle whose numbers keep growing (every cast of a halo skill raises one
// more halo) does not call the heap as a pool reaches a new high. Chunks and
// regions are kept until the program ends, each reachable from a list.
// Addresses never reach the logic (nothing orders by pointer), so reuse
// changes no result. Logic thread only.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <new>
#include <vector>

namespace HotFix_Common::detail {

// The memory pool chunks are cut from: regions of kRegionBytes taken from the
// heap one at a time, each cut front to back. A shipped battle's pools hold
// about a megabyte at its end, so the first region, taken with the battle's
// first pooled object, serves the whole battle; the pages of a region the
// pools have not reached yet are never touched. A cut larger than a quarter
// of a region takes a heap block of its own. Regions and those blocks are
// kept until the program ends, each reachable from a list. Logic thread only.
class ChunkRegion {
public:
    static constexpr std::size_t kRegionBytes = std::size_t{4} << 20;
    static constexpr std::size_t kLargestCut = kRegionBytes / 4;

    // `bytes` at an address that is a multiple of `align` (a power of two).
    [[nodiscard]] static void* Take(std::size_t bytes, std::size_t align)
    {
        State& s = Current();
        if (bytes > kLargestCut)
            return Apart(s, bytes, align);
        std::uintptr_t at = AlignUp(s.next, align);
        if (!s.next || at + bytes > reinterpret_cast<std::uintptr_t>(s.end)) {
            auto* region = static_cast<std::byte*>(Linked(s.regions, kRegionBytes));
            s.next = region + sizeof(Link);
            s.end = region + kRegionBytes;
            at = AlignUp(s.next, align);
        }
        s.next = reinterpret_cast<std::byte*>(at + bytes);
        return reinterpret_cast<void*>(at);
    }

private:
    // The first bytes of a region or a block apart link it to the one before.
    struct Link {
        Link* before;
    };
    struct State {
        std::byte* next = nullptr;
        std::byte* end = nullptr;
        Link* regions = nullptr;
        Link* apart = nullptr;
    };
    static constexpr std::size_t kHeapAlign = 64;
    static std::uintptr_t AlignUp(const std::byte* p, std::size_t align) noexcept
    {
        return (reinterpret_cast<std::uintptr_t>(p) + (align - 1)) & ~std::uintptr_t{align - 1};
    }
    static void* Linked(Link*& list, std::size_t bytes)
    {
        auto* link = static_cast<Link*>(::operator new (bytes, std::align_val_t{kHeapAlign}));
        link->before = list;
        list = link;
        return link;
    }
    static void* Apart(State& s, std::size_t bytes, std::size_t align)
    {
        const std::size_t head = align > kHeapAlign ? align : kHeapAlign;
        auto* block = static_cast<std::byte*>(Linked(s.apart, bytes + head + align));
        return reinterpret_cast<void*>(AlignUp(block + head, align));
    }
    static State& Current() noexcept
    {
        static State state;
        return state;
    }
};

template <std::size_t Size, std::size_t Align>
class BlockPool {
public:
    [[nodiscard]] static void* Take()
    {
        if (Node* n = Head()) {
            Head() = n->next;
            return n;
        }
        return Refill();
    }
    static void Give(void* p) noexcept
    {
        if (!p)
            return;
        Node* n = static_cast<Node*>(p);
        n->next = Head();
        Head() = n;
    }

private:
    struct Node {
        Node* next;
    };
    static constexpr std::size_t RoundUp(std::size_t n) noexcept { return (n + Align - 1) / Align * Align; }
    // Each block keeps the alignment of the one before it.
    static constexpr std::size_t Block = RoundUp(Size < sizeof(Node) ? sizeof(Node) : Size);
    static constexpr std::size_t kFirstChunk = 8;
    // At most 256 blocks a chunk, and no more than a region's largest cut
    // holds (one block at least): large list rooms come a few at a time.
    static constexpr std::size_t kLargestChunk = Block * 256 <= ChunkRegion::kLargestCut
        ? 256
        : (ChunkRegion::kLargestCut / Block > 0 ? ChunkRegion::kLargestCut / Block : 1);

    // A new chunk: its first block is handed out, the rest go onto the free
    // list.
    [[nodiscard]] static void* Refill()
    {
        std::size_t& blocks = NextChunk();
        const std::size_t n = blocks;
        blocks = n * 2 < kLargestChunk ? n * 2 : kLargestChunk;
        auto* chunk = static_cast<std::byte*>(ChunkRegion::Take(n * Block, Align));
        for (std::size_t i = n - 1; i >= 1; --i)
            Give(chunk + i * Block);
        return chunk;
    }
    static Node*& Head() noexcept
    {
        static Node* head = nullptr;
        return head;
    }
    static std::size_t& NextChunk() noexcept
    {
        static std::size_t blocks = kFirstChunk < kLargestChunk ? kFirstChunk : kLargestChunk;
        return blocks;
    }
};

// Class-level operator new and delete over BlockPool for T: objects of exactly
// T take pool blocks, objects of larger derived classes the heap.
template <typename T>
struct PooledObjects {
    [[nodiscard]] static void* New(std::size_t size)
    {
        return size == sizeof(T) ? BlockPool<sizeof(T), alignof(T)>::Take() : ::operator new(size);
    }
    static void Delete(void* p, std::size_t size) noexcept
    {
        if (size == sizeof(T))
            BlockPool<sizeof(T), alignof(T)>::Give(p);
        else
            ::operator delete(p);
    }
};

// An allocator over BlockPool for std::allocate_shared: single objects come
// from the pool of their size, arrays from the heap.
template <typename T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept
    {}
    [[nodiscard]] T* allocate(std::size_t n)
    {
        if (n == 1)
            return static_cast<T*>(BlockPool<sizeof(T), alignof(T)>::Take());
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n == 1)
            BlockPool<sizeof(T), alignof(T)>::Give(p);
        else
            std::allocator<T>().deallocate(p, n);
    }
    template <typename U>
    bool operator==(const PoolAllocator<U>&) const noexcept
    {
        return true;
    }
};

// An allocator over BlockPool for the lists every unit made mid-battle
// brings (its skills, each skill's nodes, its pushes and contacts, its halo
// records): lists of up to kLargestRoom elements take blocks of room for a
// power of two of them (a list growing gives its old block back, which the
// next list growing to that room takes), longer ones the heap. Halo lists
// reach hundreds of records, as every cast of a halo skill raises one more.
template <typename T>
struct ListAllocator {
    using value_type = T;
    static constexpr std::size_t kLargestRoom = 1024;
    ListAllocator() noexcept = default;
    template <typename U>
    ListAllocator(const ListAllocator<U>&) noexcept
    {}
    [[nodiscard]] T* allocate(std::size_t n)
    {
        if (n > kLargestRoom)
            return std::allocator<T>().allocate(n);
        return static_cast<T*>(Take<1>(n));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n > kLargestRoom)
            std::allocator<T>().deallocate(p, n);
        else
            Give<1>(p, n);
    }
    template <typename U>
    bool operator==(const ListAllocator<U>&) const noexcept
    {
        return true;
    }

private:
    template <std::size_t Elements>
    using Pool = BlockPool<Elements * sizeof(T), alignof(T)>;
    // The pool of the smallest room of at least `n` elements.
    template <std::size_t Room>
    [[nodiscard]] static void* Take(std::size_t n)
    {
        if constexpr (Room < kLargestRoom)
            if (n > Room)
                return Take<Room * 2>(n);
        return Pool<Room>::Take();
    }
    template <std::size_t Room>
    static void Give(void* p, std::size_t n) noexcept
    {
        if constexpr (Room < kLargestRoom)
            if (n > Room) {
                Give<Room * 2>(p, n);
                return;
            }
        Pool<Room>::Give(p);
    }
};

// A list whose buffer comes from ListAllocator.
template <typename T>
using PoolList = std::vector<T, ListAllocator<T>>;

// A queue whose pieces come from ListAllocator: entries moving through it
// (pushed at the back, taken from the front) give back the pieces they
// leave, which the next pushes take again instead of the heap.
template <typename T>
using PoolQueue = std::deque<T, ListAllocator<T>>;

} // namespace HotFix_Common::detail
