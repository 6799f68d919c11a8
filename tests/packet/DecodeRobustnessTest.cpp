// Seeded random, truncated and corrupted byte strings of every message type
// through the parse helper: never a crash (the asan preset runs this too),
// never a half-filled message, never an unknown field kept.

#include "PacketTestSupport.h"

#include "packet/BattleDatagram.h"
#include "packet/LobbyFrameAssembler.h"
#include "packet/PacketCodec.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using PacketTest::allMessageTypes;
using PacketTest::fillEveryField;
using PacketTest::hasUnknownFields;
using PacketTest::newMessage;
using PacketTest::PacketLogCapture;

// Parses `bytes` into a message that held other content before; checks the
// helper's contract whatever the outcome. Returns the outcome.
bool parseAndCheck(const google::protobuf::Message& filled, const std::string& bytes)
{
    auto out = newMessage(filled.GetDescriptor());
    out->CopyFrom(filled);
    const bool ok = Packet::parseMessage(Packet::GAME_INIT, bytes, *out);
    if (!ok) {
        EXPECT_EQ(out->ByteSizeLong(), 0u) << "a rejected parse left fields behind";
        return false;
    }
    EXPECT_FALSE(hasUnknownFields(*out));
    // What was accepted encodes to something that parses to the same value.
    auto again = newMessage(filled.GetDescriptor());
    EXPECT_TRUE(Packet::parseMessage(Packet::GAME_INIT, out->SerializeAsString(), *again));
    EXPECT_TRUE(Packet::equals(*out, *again));
    return true;
}

TEST(DecodeRobustness, RandomBytesOfEveryType)
{
    PacketLogCapture log; // keeps the expected reject lines out of the test output
    std::mt19937 rng(20240404);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 64);
    for (const auto* type : allMessageTypes()) {
        SCOPED_TRACE(type->full_name());
        auto filled = newMessage(type);
        int counter = 0;
        fillEveryField(*filled, counter);
        int accepted = 0;
        for (int round = 0; round < 400; ++round) {
            std::string bytes(static_cast<std::size_t>(length(rng)), '\0');
            for (auto& c : bytes)
                c = static_cast<char>(byte(rng));
            accepted += parseAndCheck(*filled, bytes) ? 1 : 0;
        }
        EXPECT_LT(accepted, 400);
    }
}

TEST(DecodeRobustness, EveryTruncationOfEveryType)
{
    PacketLogCapture log;
    for (const auto* type : allMessageTypes()) {
        SCOPED_TRACE(type->full_name());
        auto filled = newMessage(type);
        int counter = 0;
        fillEveryField(*filled, counter);
        const std::string whole = filled->SerializeAsString();
        int rejected = 0;
        for (std::size_t cut = 0; cut < whole.size(); ++cut) {
            const std::string prefix = whole.substr(0, cut);
            auto out = newMessage(type);
            out->CopyFrom(*filled);
            if (!Packet::parseMessage(Packet::GAME_INIT, prefix, *out)) {
                EXPECT_EQ(out->ByteSizeLong(), 0u) << "cut at " << cut;
                ++rejected;
                continue;
            }
            // Accepted only where the cut falls between two whole fields, and
            // then it holds exactly those fields.
            EXPECT_EQ(out->SerializeAsString(), prefix) << "cut at " << cut;
        }
        if (whole.size() > 2) {
            EXPECT_GT(rejected, 0);
        }
    }
}

TEST(DecodeRobustness, CorruptedEncodingsOfEveryType)
{
    PacketLogCapture log;
    std::mt19937 rng(1970376376);
    for (const auto* type : allMessageTypes()) {
        SCOPED_TRACE(type->full_name());
        auto filled = newMessage(type);
        int counter = 0;
        fillEveryField(*filled, counter);
        const std::string whole = filled->SerializeAsString();
        std::uniform_int_distribution<std::size_t> position(0, whole.size() - 1);
        std::uniform_int_distribution<int> byte(0, 255);
        for (int round = 0; round < 300; ++round) {
            std::string bytes = whole;
            const int flips = 1 + round % 4;
            for (int i = 0; i < flips; ++i)
                bytes[position(rng)] = static_cast<char>(byte(rng));
            parseAndCheck(*filled, bytes);
        }
    }
}

TEST(DecodeRobustness, RandomLobbyStreamNeverAllocatesPastTheCap)
{
    PacketLogCapture log;
    std::mt19937 rng(7060);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> chunk(1, 1024);
    for (int stream = 0; stream < 200; ++stream) {
        Packet::LobbyFrameAssembler assembler;
        std::string envelope;
        for (int read = 0; read < 20 && !assembler.broken(); ++read) {
            std::string bytes(static_cast<std::size_t>(chunk(rng)), '\0');
            for (auto& c : bytes)
                c = static_cast<char>(byte(rng));
            assembler.append(bytes);
            while (assembler.next(envelope) == Packet::LobbyFrameAssembler::Result::Frame) {
                Packet::NetPacket packet;
                (void)Packet::parseEnvelope(envelope, packet);
            }
            ASSERT_LE(assembler.buffered(),
                      static_cast<std::size_t>(Packet::LobbyFrameAssembler::kMaxFrameBytes) + 1024);
        }
    }
}

} // namespace
