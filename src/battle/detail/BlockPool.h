#pragma once
// Recycled memory for objects a battle makes and drops all the time (halos,
// their records on units): blocks of one size go onto a free list when their
// object is destroyed and are handed out again before the heap is asked, so
// a battle whose numbers hold steady stops allocating for them. Blocks are
// kept until the program ends. Addresses never reach the logic (nothing
// orders by pointer), so reuse changes no result. Logic thread only.

#include <cstddef>
#include <memory>
#include <new>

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
        if constexpr (Align > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            return ::operator new (Block, std::align_val_t{Align});
        else
            return ::operator new(Block);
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
    static constexpr std::size_t Block = Size < sizeof(Node) ? sizeof(Node) : Size;
    static Node*& Head() noexcept
    {
        static Node* head = nullptr;
        return head;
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

} // namespace HotFix_Common::detail
