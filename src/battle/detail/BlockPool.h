#pragma once
// Recycled memory for objects a battle makes and drops all the time (halos,
// their records on units, buffs, bullets): blocks of one size go onto a free
// list when their object is destroyed and are handed out again before the
// heap is asked, so a battle whose numbers hold steady stops allocating for
// them. The heap is asked for chunks of blocks, twice as many each time up to
// a bound, so that a battle whose numbers keep growing (every cast of a halo
// skill raises one more halo) asks it rarely. Chunks are kept until the
// program ends, each reachable from the list of chunks. Addresses never reach
// the logic (nothing orders by pointer), so reuse changes no result. Logic
// thread only.

#include <cstddef>
#include <deque>
#include <memory>
#include <new>
#include <vector>

namespace HotFix_Common::detail {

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
    // Each block keeps the alignment of the one before it; the first block of
    // a chunk holds the link to the chunk before.
    static constexpr std::size_t Block = RoundUp(Size < sizeof(Node) ? sizeof(Node) : Size);
    static constexpr std::size_t kFirstChunk = 8;
    static constexpr std::size_t kLargestChunk = 256;

    // A new chunk: its first block links the chunks, its second is handed
    // out, the rest go onto the free list.
    [[nodiscard]] static void* Refill()
    {
        std::size_t& blocks = NextChunk();
        const std::size_t n = blocks;
        blocks = n * 2 < kLargestChunk ? n * 2 : kLargestChunk;
        std::byte* chunk = nullptr;
        if constexpr (Align > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            chunk = static_cast<std::byte*>(::operator new ((n + 1) * Block, std::align_val_t{Align}));
        else
            chunk = static_cast<std::byte*>(::operator new((n + 1) * Block));
        Node* link = reinterpret_cast<Node*>(chunk);
        link->next = Chunks();
        Chunks() = link;
        for (std::size_t i = n; i >= 2; --i)
            Give(chunk + i * Block);
        return chunk + Block;
    }
    static Node*& Head() noexcept
    {
        static Node* head = nullptr;
        return head;
    }
    static Node*& Chunks() noexcept
    {
        static Node* chunks = nullptr;
        return chunks;
    }
    static std::size_t& NextChunk() noexcept
    {
        static std::size_t blocks = kFirstChunk;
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
