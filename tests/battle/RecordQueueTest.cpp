// The ring of waiting operation records: first in, first out, through every
// wrap of the ring, and a full queue refuses the next record.

#include "battle/net/RecordQueue.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

using HotFix_Common::RecordQueue;

TEST(RecordQueue, KeepsFirstInFirstOutThroughEveryWrapOfTheRing)
{
    // Against a double-ended queue, with pushes and pops interleaved so that
    // the head passes every slot several times.
    RecordQueue<std::string, 4> ring;
    std::deque<std::string> expected;
    int next = 0;
    for (int round = 0; round < 40; ++round) {
        const int pushes = 1 + round % 4;
        for (int i = 0; i < pushes && expected.size() < ring.capacity(); ++i) {
            ring.push_back(std::to_string(next));
            expected.push_back(std::to_string(next));
            ++next;
        }
        ASSERT_EQ(ring.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(ring[i], expected[i]) << "round " << round << ", index " << i;
        const int pops = 1 + (round * 7) % 3;
        for (int i = 0; i < pops && !expected.empty(); ++i) {
            EXPECT_EQ(ring.front(), expected.front());
            ring.pop_front();
            expected.pop_front();
        }
    }
    ring.clear();
    EXPECT_TRUE(ring.empty());
}

TEST(RecordQueue, AFullQueueDoesNotTakeAnotherRecord)
{
    RecordQueue<int, 2> ring;
    ring.push_back(1);
    ring.push_back(2);
    ring.push_back(3);
    ASSERT_EQ(ring.size(), 2U);
    EXPECT_EQ(ring[0], 1);
    EXPECT_EQ(ring[1], 2);
}

} // namespace
