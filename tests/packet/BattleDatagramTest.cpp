// The client's battle datagram: game id prefix, envelope, 1024-byte limit.

#include "PacketTestSupport.h"

#include "packet/BattleDatagram.h"
#include "packet/PacketCodec.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using PacketTest::PacketLogCapture;

// A view without a copy: the string must outlive the span and stay unchanged while it is used.
std::span<const std::uint8_t> asBytes(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// An envelope whose encoding is exactly `size` bytes (size >= 5).
Packet::NetPacket envelopeOfSize(std::size_t size)
{
    Packet::NetPacket envelope;
    envelope.set_opcode(Packet::GAME);
    // 08 03 12 <len> <data>: the length takes two bytes from 128 on.
    const std::size_t lengthBytes = size - 3 - 1 >= 128 ? 2 : 1;
    // For size 100 the length takes one byte and the data 96 (3 + 1 + 96); for 1022 it takes two
    // and the data 1017 (3 + 2 + 1017).
    envelope.set_opdata(std::string(size - 3 - lengthBytes, 'x'));
    EXPECT_EQ(envelope.ByteSizeLong(), size);
    return envelope;
}

TEST(BattleDatagram, HeaderIsLowSixteenBitsOfGameIdLowByteFirst)
{
    // 70000 - 65536 = 4464, or 0x1170, which is why the datagram below starts with 70 11.
    EXPECT_EQ(Packet::datagramGameId(70000), 4464);
    EXPECT_EQ(Packet::datagramGameId(-1), 0xFFFF);
    EXPECT_EQ(Packet::datagramGameId(65536), 0);

    Packet::GameEnterPacket enter;
    enter.set_gameid(70000);
    const Packet::NetPacket envelope = Packet::makeEnvelope(Packet::GAME_PREPARED, enter);
    const auto datagram = Packet::encodeBattleDatagram(70000, envelope);
    ASSERT_TRUE(datagram.has_value());
    ASSERT_GE(datagram->size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>((*datagram)[0]), 0x70);
    EXPECT_EQ(static_cast<unsigned char>((*datagram)[1]), 0x11);
    EXPECT_EQ(datagram->substr(2), envelope.SerializeAsString());

    std::uint16_t id = 0;
    Packet::NetPacket back;
    ASSERT_TRUE(Packet::parseClientDatagram(asBytes(*datagram), id, back));
    // Only 16 bits travel, so the receiver gets 4464 and cannot recover 70000.
    EXPECT_EQ(id, 4464);
    EXPECT_TRUE(Packet::equals(back, envelope));
}

TEST(BattleDatagram, AtMost1024BytesInAll)
{
    struct Case {
        const char* name;
        std::size_t envelopeBytes;
        std::size_t bufferBytes;
        bool fits;
    };
    // Two limits are kept apart here: 2048 bytes of buffer do not help a 1025-byte datagram, and a
    // 102-byte datagram still needs 102 bytes of room.
    const Case cases[] = {
        {"exactly 1024", 1022, 1024, true},
        {"one over", 1023, 2048, false},
        {"buffer smaller than the datagram", 100, 101, false},
        {"buffer just large enough", 100, 102, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Packet::NetPacket envelope = envelopeOfSize(c.envelopeBytes);
        // The game id 1 would put 01 in the first byte, so a surviving AA shows that the size is
        // checked before the header is written.
        std::vector<std::uint8_t> buffer(c.bufferBytes, 0xAA);
        const auto length = Packet::writeBattleDatagram(1, envelope, buffer);
        EXPECT_EQ(length.has_value(), c.fits);
        if (length) {
            EXPECT_EQ(*length, c.envelopeBytes + 2);
        } else {
            EXPECT_EQ(buffer[0], 0xAA) << "nothing is written when it does not fit";
        }
        // This form takes no buffer from the caller, so only the 1024 limit counts: the 102-byte
        // datagram refused above for a 101-byte buffer is encoded here.
        EXPECT_EQ(Packet::encodeBattleDatagram(1, envelope).has_value(), c.envelopeBytes + 2 <= 1024);
    }
}

TEST(BattleDatagram, ServerSideRejectsDatagramsOutsideTheFraming)
{
    PacketLogCapture log;
    struct Case {
        const char* name;
        std::string datagram;
    };
    // The explicit length 3 keeps the zero byte, at which a plain C string would end. After the
    // two id bytes only 08 is left, a field tag without its value.
    const Case cases[] = {
        {"empty", ""},
        {"one byte", std::string(1, '\x01')},
        {"over 1024 bytes", std::string(1025, '\0')},
        {"envelope not an encoding", std::string("\x01\x00\x08", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The id and envelope start out filled, so the checks below show that a rejected datagram
        // clears both instead of leaving old values.
        std::uint16_t id = 7;
        Packet::NetPacket envelope;
        envelope.set_opcode(Packet::GAME);
        EXPECT_FALSE(Packet::parseClientDatagram(asBytes(c.datagram), id, envelope));
        EXPECT_EQ(envelope.ByteSizeLong(), 0u);
        EXPECT_EQ(id, 0);
    }
    // One log line for each of the four rejects.
    EXPECT_EQ(log.count(), 4);
}

} // namespace
