// Pins the wire encoding of the whole message set: every message type with
// every field set (the round-trip filler), FNV-1a over type name, length
// (little-endian) and bytes in schema order. Any change to a name, number,
// type or to the runtime's encoding moves it; gcc and clang builds must agree.

#include "PacketTestSupport.h"
#include "StateHasher.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using TestCommon::StateHasher;

TEST(WireHash, WholeMessageSetEncodesAsPinned)
{
    StateHasher hash;
    std::uint64_t totalBytes = 0;
    for (const auto* type : PacketTest::allMessageTypes()) {
        auto message = PacketTest::newMessage(type);
        int counter = 0;
        PacketTest::fillEveryField(*message, counter);
        const std::string bytes = message->SerializeAsString();
        hash.addBytes(type->full_name());
        hash.add64(static_cast<std::int64_t>(bytes.size()));
        hash.addBytes(bytes);
        totalBytes += bytes.size();
    }
    EXPECT_EQ(totalBytes, 17795u);
    EXPECT_EQ(hash.value(), 0xde5902d73eb02f3full) << std::hex << "0x" << hash.value();
}

} // namespace
