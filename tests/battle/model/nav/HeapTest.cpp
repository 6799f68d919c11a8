#include "battle/model/nav/Heap.h"
#include "lockstep/Config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using HotFix_Common::Heap;

// Ordered as the grid cells are: lowest f first, then lowest h.
struct Item {
    char name;
    int f;
    int h;
    std::int32_t heapIndex = 0;
    [[nodiscard]] int CompareTo(const Item& o) const
    {
        int c = f < o.f ? -1 : f > o.f ? 1 : 0;
        if (c == 0)
            c = h < o.h ? -1 : h > o.h ? 1 : 0;
        return -c;
    }
    [[nodiscard]] std::uint64_t HeapKey() const
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(f)) << 32) | static_cast<std::uint32_t>(h);
    }
};

std::string drain(Heap<Item>& heap)
{
    std::string order;
    while (heap.Count() > 0)
        order += heap.RemoveFirst()->name;
    return order;
}

TEST(Heap, TakesLowestFThenLowestH)
{
    std::vector<Item> items{{'a', 30, 5}, {'b', 20, 9}, {'c', 20, 3}, {'d', 40, 0}, {'e', 10, 10}, {'f', 20, 4}};
    Heap<Item> heap(8);
    for (Item& i : items)
        heap.Add(&i);
    EXPECT_EQ(heap.Count(), 6);
    EXPECT_EQ(drain(heap), "ecfbad");
}

// Equal items come out in an order fixed by the sift rules alone (not first
// in, first out): removing the top moves the last slot up, and an equal child
// never displaces it.
TEST(Heap, EqualItemsFollowTheSiftRules)
{
    std::vector<Item> items{{'a', 1, 1}, {'b', 1, 1}, {'c', 1, 1}, {'d', 1, 1}, {'e', 1, 1}};
    Heap<Item> heap(5);
    for (Item& i : items)
        heap.Add(&i);
    EXPECT_EQ(drain(heap), "aedcb");
}

// A sinking item trades places with its first child when the two children
// are equal.
TEST(Heap, ASinkingItemTakesTheFirstOfTwoEqualChildren)
{
    std::vector<Item> items{{'a', 1, 0}, {'b', 5, 1}, {'c', 5, 1}, {'d', 9, 0}};
    Heap<Item> heap(4);
    for (Item& i : items)
        heap.Add(&i);
    EXPECT_EQ(drain(heap), "abcd");
}

TEST(Heap, UpdateItemRaisesACheapenedItemAndContainsTracksSlots)
{
    std::vector<Item> items{{'a', 10, 0}, {'b', 20, 0}, {'c', 30, 0}, {'d', 40, 0}};
    Heap<Item> heap(4);
    for (Item& i : items)
        heap.Add(&i);
    items[3].f = 5;
    heap.UpdateItem(&items[3]);
    EXPECT_EQ(items[3].heapIndex, 0);
    Item* first = heap.RemoveFirst();
    EXPECT_EQ(first->name, 'd');
    EXPECT_EQ(first->heapIndex, 0) << "a removed item keeps slot number 0";
    EXPECT_FALSE(heap.Contains(first));
    EXPECT_TRUE(heap.Contains(&items[0]));
    EXPECT_EQ(drain(heap), "abc");
    for (const Item& i : items)
        EXPECT_FALSE(heap.Contains(&i)) << i.name;
}

TEST(Heap, ClearLeavesItemsAsRemovingThemWouldAndTheHeapReusable)
{
    std::vector<Item> items{{'a', 3, 0}, {'b', 2, 0}, {'c', 1, 0}};
    Heap<Item> heap(3);
    for (Item& i : items)
        heap.Add(&i);
    heap.Clear();
    EXPECT_EQ(heap.Count(), 0);
    for (const Item& i : items) {
        EXPECT_EQ(i.heapIndex, 0) << i.name;
        EXPECT_FALSE(heap.Contains(&i)) << i.name;
    }
    heap.Add(&items[0]);
    heap.Add(&items[1]);
    EXPECT_EQ(drain(heap), "ba");
    EXPECT_EQ(heap.Capacity(), 3);
}

// With validation on, every change checks the whole heap: an item whose cost
// changed without UpdateItem, or one added twice, stops at the next change.
TEST(HeapDeathTest, ACostChangedWithoutUpdateItemStopsTheNextChange)
{
    if (!CLIENT_VALIDATION)
        GTEST_SKIP() << "the heap checks its order only when validation is on";
    std::vector<Item> items{{'a', 10, 0}, {'b', 20, 0}, {'c', 30, 0}};
    Heap<Item> heap(4);
    heap.Add(&items[0]);
    heap.Add(&items[1]);
    items[1].f = 5; // the heap is not told
    EXPECT_DEATH(heap.Add(&items[2]), "heap order broken by Add");
}

TEST(HeapDeathTest, AnItemAddedTwiceStops)
{
    if (!CLIENT_VALIDATION)
        GTEST_SKIP() << "the heap checks its items only when validation is on";
    std::vector<Item> items{{'a', 10, 0}, {'b', 20, 0}};
    Heap<Item> heap(4);
    heap.Add(&items[0]);
    heap.Add(&items[1]);
    EXPECT_DEATH(heap.Add(&items[0]), "Add of an item already in the heap");
}

} // namespace
