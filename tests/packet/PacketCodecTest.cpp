// The parse helper, the envelope builder and the JSON form, with golden bytes
// of the wire format that peers rely on.

#include "PacketTestSupport.h"

#include "packet/PacketCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using PacketTest::PacketLogCapture;

// Takes ints so that values such as 0xff can be written without a narrowing error; zero bytes are
// kept, because the string grows by push_back and not from a C string.
std::string bytesOf(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes.push_back(static_cast<char>(v));
    return bytes;
}

std::string hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string text;
    // The loop variable must be unsigned: as a signed char, 0xff >> 4 would be negative and index
    // outside the digits. 0x9c gives digits[9] and digits[12], "9c".
    for (unsigned char c : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

TEST(PacketCodec, GoldenBytes)
{
    Packet::GameOpToServer energy;
    // Three numbers share one 64-bit word: 7 from bit 48, 12 from bit 32 and 5 from bit 16. The
    // varint sends it in groups of 7 bits, lowest first, so the first two groups are empty (80 80)
    // and the 5 appears as 94.
    energy.set_status((std::int64_t{7} << 48) + (std::int64_t{12} << 32) + (std::int64_t{5} << 16));
    ASSERT_EQ(energy.status(), 1970376376909824);

    Packet::GameMatchedPacket matched;
    // 70000 does not fit in 16 bits, so its three varint bytes f0 a2 04 show that nothing was cut
    // off.
    matched.set_gameid(70000);

    Packet::BackendGameStatusPacket packed;
    for (int v : {1, 2, 3})
        packed.add_players(v);

    Packet::GameOpToClient order; // fields go out by number, not by setting order
    order.set_packetid(1);
    order.set_playerid(2);

    Packet::GameOpToClient negative;
    // A negative int32 is sign-extended to 64 bits before encoding, which is why this small number
    // needs ten bytes.
    negative.set_x(-100);

    Packet::PlayerPacket scale;
    // Field 33 with the 4-byte wire type 5 gives the tag 33 * 8 + 5 = 269, which needs two bytes,
    // 8d 02; 1.5f follows with its low byte first.
    scale.set_bossscale(1.5f);

    Packet::GamePacket ack;
    ack.set_ackpacketid(5);
    const Packet::NetPacket envelope = Packet::makeEnvelope(Packet::GAME, ack);

    Packet::GameOpToClient commands;
    // The commands are bits, so 1 | 2 gives 3, a value without a name of its own. The cast is
    // needed because | on the enum gives an int, and proto3 sends the unnamed value as it is.
    commands.set_command(static_cast<Packet::GameCommand>(Packet::Surrender | Packet::HandleCard));

    struct Case {
        const char* name;
        // Message is abstract, so a case refers to one of the locals above, which must outlive the
        // table.
        const google::protobuf::Message& message;
        std::string expected;
    };
    const Case cases[] = {
        {"energy word 7/12/5", energy, "50 80 80 94 80 c0 81 c0 03"},
        {"game id 70000 carried whole", matched, "08 f0 a2 04"},
        {"packed int32 [1,2,3]", packed, "1a 03 01 02 03"},
        {"ascending field numbers", order, "08 02 48 01"},
        {"negative int32 as ten-byte varint", negative, "10 9c ff ff ff ff ff ff ff ff 01"},
        {"float field 33", scale, "8d 02 00 00 c0 3f"},
        {"envelope GAME with its message", envelope, "08 03 12 02 08 05"},
        {"surrender while holding a card", commands, "50 03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hex(c.message.SerializeAsString()), c.expected);
    }
}

TEST(PacketCodec, UnpackedRepeatedScalarParsesToo)
{
    Packet::BackendGameStatusPacket status;
    // 0x18 is field 3 as a single varint, repeated once per entry. Parsers take this form as well
    // as the packed one, but encoding writes the packed form.
    ASSERT_TRUE(Packet::parseMessage(Packet::OP_UNKNOWN, bytesOf({0x18, 1, 0x18, 2, 0x18, 3}), status));
    EXPECT_EQ(std::vector<int>(status.players().begin(), status.players().end()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(hex(status.SerializeAsString()), "1a 03 01 02 03");
}

TEST(PacketCodec, EnvelopeOfDefaultMessageHoldsOnlyTheOperation)
{
    // The default message encodes to nothing, so opData is empty and is left out; 08 09 is the
    // operation alone.
    const Packet::NetPacket envelope = Packet::makeEnvelope(Packet::GAME_PREPARED, Packet::GameEnterPacket());
    EXPECT_EQ(hex(envelope.SerializeAsString()), "08 09");
}

TEST(PacketCodec, BuildEnvelopeReusesAndReplaces)
{
    Packet::NetPacket envelope;
    Packet::GameEndPacket end;
    end.set_gameid(9);
    end.set_playerid(4);
    Packet::buildEnvelope(Packet::GAME_TO_END, end, envelope);
    Packet::GameEndPacket back;
    ASSERT_TRUE(Packet::parseOpData(envelope, back));
    EXPECT_TRUE(Packet::equals(back, end));

    // The envelope still holds the bytes of the first message. A default message has none of its
    // own, so opData must be emptied, or the old game and player ids would be sent under the new
    // operation.
    Packet::buildEnvelope(Packet::GAME_TO_EXIT, Packet::GameEndPacket(), envelope);
    EXPECT_EQ(envelope.opcode(), Packet::GAME_TO_EXIT);
    EXPECT_EQ(envelope.opdata(), "");
}

TEST(PacketCodec, EmptyBytesGiveAllDefaults)
{
    Packet::GamePacket packet;
    packet.set_ackpacketid(3); // must not survive: parsing replaces
    // A default string_view has a null data pointer and length 0, and it must parse as a valid
    // message with no fields set.
    ASSERT_TRUE(Packet::parseMessage(Packet::GAME, std::string_view(), packet));
    EXPECT_EQ(packet.ackpacketid(), 0);
    EXPECT_EQ(packet.frames_size(), 0);
}

TEST(PacketCodec, UnknownOperationCodeParsesAndKeepsItsValue)
{
    Packet::NetPacket envelope;
    // 16 is one past GAME_TO_EXIT, the highest named operation. Proto3 enums are open, so the
    // number survives, and code that switches on opcode() can meet values that have no name.
    ASSERT_TRUE(Packet::parseEnvelope(bytesOf({0x08, 0x10}), envelope));
    EXPECT_EQ(static_cast<int>(envelope.opcode()), 16);
    EXPECT_FALSE(Packet::OpCode_IsValid(envelope.opcode()));
    EXPECT_EQ(hex(envelope.SerializeAsString()), "08 10");
}

TEST(PacketCodec, UnknownFieldsAreDroppedAtEveryDepth)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string reencoded;
    };
    // Dropping an inner field also shortens the lengths around it: 32 07 12 05 becomes 32 04 12 02
    // once the three bytes f8 01 01 are gone. A known number with the wrong wire type counts as
    // unknown, so 0a 01 00 is dropped because ackPacketId is a varint.
    const Case cases[] = {
        {"known fields only", bytesOf({0x08, 0x05, 0x32, 0x02, 0x08, 0x02}), "08 05 32 02 08 02"},
        {"newer field at the top", bytesOf({0x08, 0x05, 0x98, 0x06, 0x01}), "08 05"},
        {"newer field inside a frame record", bytesOf({0x08, 0x05, 0x32, 0x04, 0x08, 0x02, 0x38, 0x01}),
         "08 05 32 02 08 02"},
        {"newer field two levels down", bytesOf({0x32, 0x07, 0x12, 0x05, 0x08, 0x01, 0xf8, 0x01, 0x01}),
         "32 04 12 02 08 01"},
        // frames (6) > players (3) > playerId 1 and a newer field 50.
        {"newer field inside a player of a frame record",
         bytesOf({0x32, 0x07, 0x1a, 0x05, 0x08, 0x01, 0x90, 0x03, 0x01}), "32 04 1a 02 08 01"},
        // frames (6) > players (3) > cards (17) > cardId 1 and a newer field 4.
        {"newer field inside a card of a player of a frame record",
         bytesOf({0x32, 0x09, 0x1a, 0x07, 0x8a, 0x01, 0x04, 0x08, 0x01, 0x20, 0x05}), "32 07 1a 05 8a 01 02 08 01"},
        {"known number with another wire type", bytesOf({0x0a, 0x01, 0x00, 0x10, 0x02}), "10 02"},
        {"fixed-width newer fields", bytesOf({0x79, 1, 2, 3, 4, 5, 6, 7, 8, 0x7d, 1, 2, 3, 4, 0x08, 0x01}), "08 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Packet::GamePacket packet;
        ASSERT_TRUE(Packet::parseMessage(Packet::GAME, c.bytes, packet));
        // The walk looks for kept unknown fields inside the message, and the next check shows that
        // none reach the output.
        EXPECT_FALSE(PacketTest::hasUnknownFields(packet));
        EXPECT_EQ(hex(packet.SerializeAsString()), c.reencoded);
    }
}

TEST(PacketCodec, RejectLeavesMessageClearedAndLogsOperationAndLength)
{
    PacketLogCapture log;
    // A whole first frame record, then a second one that claims 9 bytes.
    const std::string bytes = bytesOf({0x32, 0x02, 0x08, 0x01, 0x32, 0x09, 0x08});
    Packet::GamePacket packet;
    // Set beforehand so that the size check below covers both this old value and the first frame,
    // which was read before the error.
    packet.set_heartid(8);
    EXPECT_FALSE(Packet::parseMessage(Packet::GAME, bytes, packet));
    EXPECT_EQ(packet.ByteSizeLong(), 0u);
    EXPECT_EQ(packet.frames_size(), 0);
    ASSERT_EQ(log.count(), 1);
    // The refusal line must name the message type, the operation by name and number, and the full
    // input length, 7 bytes here.
    EXPECT_EQ(log.count("GamePacket"), 1);
    EXPECT_EQ(log.count("GAME (3)"), 1);
    EXPECT_EQ(log.count("7 bytes"), 1);

    EXPECT_FALSE(Packet::parseAs<Packet::GamePacket>(Packet::GAME, bytes).has_value());
    EXPECT_TRUE(Packet::parseAs<Packet::GamePacket>(Packet::GAME, bytesOf({0x08, 0x01})).has_value());
}

TEST(PacketCodec, InvalidUtf8InStringFieldIsRejected)
{
    PacketLogCapture log;
    Packet::GameMatchedPacket matched;
    // 0x12 is field 2 with a length, and the byte 0xff never occurs in UTF-8. Field 2 is the
    // string ip here and the bytes field nickName in PlayerPacket, so the same three bytes are
    // refused here and accepted below.
    EXPECT_FALSE(Packet::parseMessage(Packet::GAME_MATCHED, bytesOf({0x12, 0x01, 0xff}), matched));
    EXPECT_EQ(log.count("GAME_MATCHED (7)"), 1);
    EXPECT_EQ(log.count("invalid UTF-8"), 1) << "the runtime's own line comes through the packet log";
    // bytes fields carry any bytes.
    Packet::PlayerPacket player;
    EXPECT_TRUE(Packet::parseMessage(Packet::GAME_INIT, bytesOf({0x12, 0x01, 0xff}), player));
    EXPECT_EQ(player.nickname(), "\xff");
}

TEST(PacketCodec, JsonUsesTheMappingNames)
{
    Packet::PlayerPacket player;
    player.set_playerid(3);
    player.set_unit_effects("1:2");
    player.set_nickname("Ann");
    const std::string json = Packet::toJson(player);
    // Bytes become base64, so "Ann" is QW5u and "1:2" is MToy. The order follows field numbers, 1,
    // 2 and 15, although unitEffects was set before nickName.
    EXPECT_EQ(json, R"({"playerId":3,"nickName":"QW5u","unitEffects":"MToy"})");

    Packet::GameResultPacket_PlayerScorePacket score;
    score.set_killtimes(2);
    score.set_score(123);
    // The name mapping only removes underscores and capitalises the letter after each, so a
    // leading capital as in KillTimes stays.
    EXPECT_EQ(Packet::toJson(score), R"({"KillTimes":2,"Score":123})");

    Packet::GameInitPacket init;
    init.set_gametype(Packet::ROOM_TD);
    init.set_randomseed(5);
    // A 64-bit integer is written as a quoted string, because many JSON readers hold numbers as
    // doubles and would lose digits; an enum is written by name.
    EXPECT_EQ(Packet::toJson(init), R"({"gameType":"ROOM_TD","randomseed":"5"})");
}

TEST(PacketCodec, JsonParsesBothNameFormsAndSkipsUnknownNames)
{
    Packet::PlayerPacket player;
    ASSERT_TRUE(Packet::parseJson(R"({"unit_effects":"MToy","aiOpen":1,"newerField":7})", player));
    EXPECT_EQ(player.unit_effects(), "1:2");
    EXPECT_EQ(player.aiopen(), 1);

    PacketLogCapture log;
    // This value must be gone after the refusal below, as with a refused binary message.
    player.set_team(2);
    EXPECT_FALSE(Packet::parseJson(R"({"aiOpen":"many"})", player));
    EXPECT_EQ(player.ByteSizeLong(), 0u);
    EXPECT_EQ(log.count("PlayerPacket"), 1);
}

// The protocol-buffers JSON reader bounds the nesting of objects itself (100
// levels, unknown fields included) and skips arrays inside unknown fields
// without recursing: deep text ends in a refusal or is skipped, never in a
// stack overflow.
TEST(PacketCodec, JsonNestedDeepNeverOverflows)
{
    struct Case {
        const char* name;
        std::size_t depth;
        char open, close;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"unknown objects 50 deep are skipped", 50, '{', '}', true},
        {"unknown objects 100 deep are refused", 100, '{', '}', false},
        {"unknown objects 100,000 deep are refused", 100000, '{', '}', false},
        {"unknown arrays 100,000 deep are skipped", 100000, '[', ']', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string inner;
        // Depth 2 gives {"a":{"a":1}} for objects and [[1]] for arrays. The outer object adds one
        // more level, so the row with 100 unknown objects nests 101.
        for (std::size_t i = 0; i < c.depth; ++i)
            inner += c.open == '{' ? std::string("{\"a\":") : std::string(1, c.open);
        inner += "1";
        inner += std::string(c.depth, c.close);
        PacketLogCapture log;
        Packet::PlayerPacket player;
        EXPECT_EQ(Packet::parseJson(R"({"aiOpen":1,"newerField":)" + inner + "}", player), c.accepted);
        EXPECT_EQ(log.count("PlayerPacket"), c.accepted ? 0 : 1);
        // aiOpen comes before the deep part in the text, so a refusal must also clear a value that
        // was already read.
        EXPECT_EQ(player.aiopen(), c.accepted ? 1 : 0);
    }
}

} // namespace
