// Pins the wire encoding of the whole message set: every message type with
// every field set (the round-trip filler), FNV-1a over type name, length
// (little-endian) and bytes in schema order. Any change to a name, number,
// type or to the runtime's encoding moves it; gcc and clang builds must agree.

#include "PacketTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class Fnv1a {
public:
    void add(std::string_view bytes)
    {
        for (unsigned char c : bytes) {
            m_hash ^= c;
            m_hash *= 1099511628211ull;
        }
    }
    void addLength(std::uint64_t length)
    {
        for (int i = 0; i < 8; ++i) {
            const char byte = static_cast<char>((length >> (8 * i)) & 0xFFu);
            add(std::string_view(&byte, 1));
        }
    }
    [[nodiscard]] std::uint64_t value() const { return m_hash; }

private:
    std::uint64_t m_hash = 14695981039346656037ull;
};

TEST(WireHash, WholeMessageSetEncodesAsPinned)
{
    Fnv1a hash;
    std::uint64_t totalBytes = 0;
    for (const auto* type : PacketTest::allMessageTypes()) {
        auto message = PacketTest::newMessage(type);
        int counter = 0;
        PacketTest::fillEveryField(*message, counter);
        const std::string bytes = message->SerializeAsString();
        hash.add(type->full_name());
        hash.addLength(bytes.size());
        hash.add(bytes);
        totalBytes += bytes.size();
    }
    EXPECT_EQ(totalBytes, 17795u);
    EXPECT_EQ(hash.value(), 0xde5902d73eb02f3full) << std::hex << "0x" << hash.value();
}

} // namespace
