#pragma once
// The open set of the grid search: a binary heap of items that carry their
// own slot number, so that membership is one slot comparison and a cost
// update an in-place sift. Capacity is fixed when the heap is made; made once
// per battle and reused by every search (main thread only).
//
// The sift rules below decide which of two equally good cells is expanded
// first, and therefore which of two equally short routes a unit walks; every
// client must apply exactly these rules, so no standard priority queue here.

#include <cassert>
#include <concepts>
#include <cstdint>
#include <vector>

namespace HotFix_Common {

// An item of the heap: `heapIndex` is its slot while it is in a heap, and
// CompareTo answers > 0 when it should sit above `other`.
template <class T>
concept IHeapItem = requires(T& item, const T& other) {
    { item.heapIndex } -> std::convertible_to<std::int32_t>;
    { item.CompareTo(other) } -> std::convertible_to<int>;
};

template <IHeapItem T>
class Heap {
public:
    explicit Heap(std::int32_t maxHeapSize)
        : items(static_cast<std::size_t>(maxHeapSize > 0 ? maxHeapSize : 0), nullptr)
    {
    }

    void Add(T* item)
    {
        assert(currentItemCount < Capacity() && "heap is full");
        item->heapIndex = currentItemCount;
        items[static_cast<std::size_t>(currentItemCount)] = item;
        SortUp(item);
        ++currentItemCount;
    }

    // Takes the top item. It keeps heapIndex 0; the last item moves to slot 0
    // and sinks.
    T* RemoveFirst()
    {
        assert(currentItemCount > 0 && "RemoveFirst on an empty heap");
        T* first = items[0];
        --currentItemCount;
        T* last = items[static_cast<std::size_t>(currentItemCount)];
        items[0] = last;
        last->heapIndex = 0;
        SortDown(last);
        return first;
    }

    // The item's cost fell: it can only rise.
    void UpdateItem(T* item) { SortUp(item); }

    // Bounded by the count as well as by the slot, so stale slot numbers of
    // cells from earlier searches never read as members.
    [[nodiscard]] bool Contains(const T* item) const noexcept
    {
        const std::int32_t i = item->heapIndex;
        return i >= 0 && i < currentItemCount && items[static_cast<std::size_t>(i)] == item;
    }

    [[nodiscard]] std::int32_t Count() const noexcept { return currentItemCount; }
    [[nodiscard]] std::int32_t Capacity() const noexcept { return static_cast<std::int32_t>(items.size()); }

    // Empties the heap. Leaves every item as removing them one by one would
    // (heapIndex 0) without the sifts: what was left of the last search has no
    // bearing on the next.
    void Clear() noexcept
    {
        for (std::int32_t i = 0; i < currentItemCount; ++i)
            items[static_cast<std::size_t>(i)]->heapIndex = 0;
        currentItemCount = 0;
    }

    // Forgets the items without touching them: for when they no longer exist
    // (the grid was rebuilt).
    void Forget() noexcept { currentItemCount = 0; }

private:
    // Parent slot (i - 1) / 2 truncated toward zero, so slot 0 is its own
    // parent and compares equal to itself.
    void SortUp(T* item)
    {
        for (;;) {
            T* parent = items[static_cast<std::size_t>((item->heapIndex - 1) / 2)];
            if (item->CompareTo(*parent) > 0)
                Swap(item, parent);
            else
                return;
        }
    }

    void SortDown(T* item)
    {
        for (;;) {
            const std::int32_t left = item->heapIndex * 2 + 1;
            const std::int32_t right = item->heapIndex * 2 + 2;
            if (left >= currentItemCount)
                return;
            std::int32_t swapIndex = left;
            if (right < currentItemCount &&
                items[static_cast<std::size_t>(left)]->CompareTo(*items[static_cast<std::size_t>(right)]) < 0)
                swapIndex = right;
            T* candidate = items[static_cast<std::size_t>(swapIndex)];
            if (item->CompareTo(*candidate) < 0)
                Swap(item, candidate);
            else
                return;
        }
    }

    void Swap(T* a, T* b) noexcept
    {
        items[static_cast<std::size_t>(a->heapIndex)] = b;
        items[static_cast<std::size_t>(b->heapIndex)] = a;
        const std::int32_t ai = a->heapIndex;
        a->heapIndex = b->heapIndex;
        b->heapIndex = ai;
    }

    std::vector<T*> items;
    std::int32_t currentItemCount = 0;
};

} // namespace HotFix_Common
