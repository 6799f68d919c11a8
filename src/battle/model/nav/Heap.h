#pragma once
// The open set of the grid search: a binary heap of items that carry their
// own slot number, so that membership is one slot comparison and a cost
// update an in-place sift. Capacity is fixed when the heap is made; made once
// per battle and reused by every search (main thread only).
//
// The sift rules below decide which of two equally good cells is expanded
// first, and therefore which of two equally short routes a unit walks; every
// client must apply exactly these rules, so no standard priority queue here.

#include "lockstep/Assert.h"

#include <concepts>
#include <cstdint>
#include <vector>

namespace HotFix_Common {

// An item of the heap: `heapIndex` is its slot while it is in a heap;
// CompareTo answers > 0 when it should sit above `other`, and HeapKey is the
// same order as one number (the smaller key sits above; equal keys are equal
// items), so the heap compares without reaching into the items.
template <class T>
concept IHeapItem = requires(T& item, const T& other)
{
    {
        item.heapIndex
        } -> std::convertible_to<std::int32_t>;
    {
        item.CompareTo(other)
        } -> std::convertible_to<int>;
    {
        item.HeapKey()
        } -> std::same_as<std::uint64_t>;
};

template <IHeapItem T>
class Heap {
public:
    // One slot more than the capacity, so that the sift may read the slot
    // after the last item without a bounds branch.
    explicit Heap(std::int32_t maxHeapSize)
        : items(static_cast<std::size_t>(maxHeapSize > 0 ? maxHeapSize : 0) + 1, Slot{0, nullptr})
    {}

    void Add(T* item)
    {
        CLIENT_ASSERT(currentItemCount < Capacity(), "heap is full");
        CLIENT_VALIDATE(!Contains(item), "Add of an item already in the heap");
        item->heapIndex = currentItemCount;
        items[static_cast<std::size_t>(currentItemCount)] = {item->HeapKey(), item};
        SortUp(item->heapIndex);
        ++currentItemCount;
        CLIENT_VALIDATE(IsOrdered(), "heap order broken by Add");
    }

    // Takes the top item. It keeps heapIndex 0; the last item moves to slot 0
    // and sinks.
    T* RemoveFirst()
    {
        CLIENT_ASSERT(currentItemCount > 0, "RemoveFirst on an empty heap");
        T* first = items[0].item;
        --currentItemCount;
        items[0] = items[static_cast<std::size_t>(currentItemCount)];
        items[0].item->heapIndex = 0;
        SortDown(0);
        CLIENT_VALIDATE(IsOrdered(), "heap order broken by RemoveFirst");
        return first;
    }

    // The item's cost fell: it can only rise.
    void UpdateItem(T* item)
    {
        CLIENT_VALIDATE(Contains(item), "UpdateItem of an item outside the heap");
        items[static_cast<std::size_t>(item->heapIndex)].key = item->HeapKey();
        SortUp(item->heapIndex);
        CLIENT_VALIDATE(IsOrdered(), "heap order broken by UpdateItem");
    }

    // Bounded by the count as well as by the slot, so stale slot numbers of
    // cells from earlier searches never read as members.
    [[nodiscard]] bool Contains(const T* item) const noexcept
    {
        const std::int32_t i = item->heapIndex;
        return i >= 0 && i < currentItemCount && items[static_cast<std::size_t>(i)].item == item;
    }

    [[nodiscard]] std::int32_t Count() const noexcept { return currentItemCount; }
    [[nodiscard]] std::int32_t Capacity() const noexcept { return static_cast<std::int32_t>(items.size()) - 1; }

    // Empties the heap. Leaves every item as removing them one by one would
    // (heapIndex 0) without the sifts: what was left of the last search has no
    // bearing on the next.
    void Clear() noexcept
    {
        for (std::int32_t i = 0; i < currentItemCount; ++i)
            items[static_cast<std::size_t>(i)].item->heapIndex = 0;
        currentItemCount = 0;
    }

    // Forgets the items without touching them: for when they no longer exist
    // (the grid was rebuilt).
    void Forget() noexcept { currentItemCount = 0; }

private:
    struct Slot {
        std::uint64_t key; // the item's HeapKey when it was placed or updated
        T* item;
    };

    // Swaps the item with its parent, slot (i - 1) / 2 truncated toward zero,
    // while it compares greater. Slot 0 is its own parent and equal to itself.
    // Written as a moving hole: the same swaps, each moved item written once.
    void SortUp(std::int32_t i)
    {
        const Slot moving = items[static_cast<std::size_t>(i)];
        while (i > 0) {
            const std::int32_t parent = (i - 1) / 2;
            const Slot& p = items[static_cast<std::size_t>(parent)];
            if (!(moving.key < p.key))
                break;
            place(i, p);
            i = parent;
        }
        place(i, moving);
    }

    // Children 2i + 1 and 2i + 2; the candidate is the first child, or the
    // second when it exists and the first compares less than it; the item
    // trades places with the candidate while it compares less.
    //
    // Run bottom-up, with the same outcome: the candidates form a path whose
    // keys never fall, so the item stops where that path first holds a key
    // not above its own. Walk the path to its end moving every candidate up,
    // then walk back while the candidate moved last should have stayed. The
    // way down then has no comparison with the item, whose answer the
    // processor could not guess.
    void SortDown(std::int32_t i)
    {
        const Slot moving = items[static_cast<std::size_t>(i)];
        const std::int32_t top = i;
        for (;;) {
            const std::int32_t left = i * 2 + 1;
            if (left >= currentItemCount)
                break;
            const std::int32_t right = left + 1;
            const bool takeRight = (right < currentItemCount) &
                (items[static_cast<std::size_t>(right)].key < items[static_cast<std::size_t>(left)].key);
            const std::int32_t child = left + static_cast<std::int32_t>(takeRight);
            place(i, items[static_cast<std::size_t>(child)]);
            i = child;
        }
        while (i > top) {
            const std::int32_t parent = (i - 1) / 2;
            const Slot& p = items[static_cast<std::size_t>(parent)];
            if (p.key < moving.key)
                break;
            place(i, p);
            i = parent;
        }
        place(i, moving);
    }

    // No slot holds a key below its parent's, every item knows its slot, and
    // every slot's key is its item's (a cost change goes through UpdateItem).
    [[nodiscard]] bool IsOrdered() const noexcept
    {
        for (std::int32_t i = 0; i < currentItemCount; ++i) {
            const Slot& s = items[static_cast<std::size_t>(i)];
            if (s.item->heapIndex != i || s.key != s.item->HeapKey() ||
                (i > 0 && s.key < items[static_cast<std::size_t>((i - 1) / 2)].key))
                return false;
        }
        return true;
    }

    void place(std::int32_t i, const Slot& slot) noexcept
    {
        items[static_cast<std::size_t>(i)] = slot;
        slot.item->heapIndex = i;
    }

    std::vector<Slot> items;
    std::int32_t currentItemCount = 0;
};

} // namespace HotFix_Common
