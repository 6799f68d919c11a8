// The lobby stream's frame assembler over one table of read chunkings.

#include "PacketTestSupport.h"

#include "packet/LobbyFrameAssembler.h"
#include "packet/PacketCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Packet::LobbyFrameAssembler;
using PacketTest::PacketLogCapture;

// Lowest byte first: 10 becomes 0A 00 00 00.
std::string lengthBytes(std::uint32_t length)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return bytes;
}

// The length counts its own four bytes, so a 6-byte envelope is announced as 10 and the smallest
// valid length is 4.
std::string frameOf(const std::string& envelope)
{
    return lengthBytes(static_cast<std::uint32_t>(envelope.size() + 4)) + envelope;
}

// Neighbouring bytes differ by 7 (mod 256), so a byte lost or doubled at a chunk border changes
// the content and not just the size.
std::string pattern(std::size_t size, char seed)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + i * 7);
    return bytes;
}

// The last chunk holds what is left: 3004 bytes by 1024 give 1024, 1024 and 956. `chunk` must not
// be 0, or the loop would never advance.
std::vector<std::string> split(const std::string& stream, std::size_t chunk)
{
    std::vector<std::string> chunks;
    for (std::size_t i = 0; i < stream.size(); i += chunk)
        chunks.push_back(stream.substr(i, chunk));
    return chunks;
}

// `last` is the result that ended the final drain, and `buffered` is what the assembler still
// holds after all the chunks.
struct Outcome {
    std::vector<std::string> frames;
    LobbyFrameAssembler::Result last = LobbyFrameAssembler::Result::NeedMore;
    std::size_t buffered = 0;
};

Outcome feed(const std::vector<std::string>& chunks)
{
    LobbyFrameAssembler assembler;
    Outcome outcome;
    // Starts non-empty so that a frame with an empty envelope has to overwrite it; otherwise
    // "stale" would appear in the frames.
    std::string envelope = "stale";
    for (const auto& chunk : chunks) {
        assembler.append(chunk);
        // One read can complete several frames, so next() is called until it returns something
        // other than Frame.
        while ((outcome.last = assembler.next(envelope)) == LobbyFrameAssembler::Result::Frame)
            outcome.frames.push_back(envelope);
    }
    outcome.buffered = assembler.buffered();
    return outcome;
}

TEST(LobbyFrameAssembler, Chunkings)
{
    using R = LobbyFrameAssembler::Result;
    const std::string a = pattern(6, 'a');
    const std::string b = pattern(10, 'b');
    const std::string big = pattern(3000, 'c');
    // The frames are 10 and 14 bytes long, which gives the split points below their meaning: a cut
    // before byte 4 falls inside the length.
    const std::string frameA = frameOf(a);
    const std::string frameB = frameOf(b);

    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<std::string> frames;
        R last;
        std::size_t buffered;
    };
    // `buffered` shows what becomes of the bytes. Complete frames are removed, while a bad length
    // stays with whatever was appended alongside it, 4 + 10 for length 3. Bytes appended after the
    // break was found are not stored, hence 4 in the last case. 0xFFFFFFF0 is -16 as a signed
    // number, and 1 << 20 is itself still allowed.
    const Case cases[] = {
        {"whole frame in one read", {frameA}, {a}, R::NeedMore, 0},
        {"header split 1 + 3, then the body",
         {frameA.substr(0, 1), frameA.substr(1, 3), frameA.substr(4)},
         {a},
         R::NeedMore,
         0},
        {"10-byte frame as 8 bytes, then 2", {frameA.substr(0, 8), frameA.substr(8)}, {a}, R::NeedMore, 0},
        {"header split 2 + 2 with body bytes", {frameA.substr(0, 2), frameA.substr(2)}, {a}, R::NeedMore, 0},
        {"two frames in one read", {frameA + frameB}, {a, b}, R::NeedMore, 0},
        {"frame and a half, then the rest", {frameA + frameB.substr(0, 7), frameB.substr(7)}, {a, b}, R::NeedMore, 0},
        {"frame and a partial header kept", {frameA + frameB.substr(0, 3)}, {a}, R::NeedMore, 3},
        {"3000-byte frame over 1024-byte reads", split(frameOf(big), 1024), {big}, R::NeedMore, 0},
        {"one byte at a time", split(frameA + frameB, 1), {a, b}, R::NeedMore, 0},
        {"length 4 gives an empty envelope", {lengthBytes(4) + frameA}, {"", a}, R::NeedMore, 0},
        {"length at the cap waits for its bytes", {lengthBytes(1 << 20)}, {}, R::NeedMore, 4},
        {"length 3 is broken", {lengthBytes(3) + frameA}, {}, R::Broken, 4 + frameA.size()},
        {"length 0 is broken", {lengthBytes(0)}, {}, R::Broken, 4},
        {"negative length is broken", {lengthBytes(0xFFFFFFF0u)}, {}, R::Broken, 4},
        {"length over the cap is broken", {lengthBytes((1 << 20) + 1)}, {}, R::Broken, 4},
        {"good frame before a bad length still comes out", {frameA + lengthBytes(2)}, {a}, R::Broken, 4},
        {"bytes after a broken length are ignored", {lengthBytes(1), frameA}, {}, R::Broken, 4},
    };
    PacketLogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = feed(c.chunks);
        EXPECT_EQ(outcome.frames, c.frames);
        EXPECT_EQ(outcome.last, c.last);
        EXPECT_EQ(outcome.buffered, c.buffered);
    }
    // Six cases end in Broken and each logs once, even the last one, where next() is called again
    // after the second chunk.
    EXPECT_EQ(log.count("the stream is broken"), 6);
}

TEST(LobbyFrameAssembler, BrokenStaysBrokenUntilReset)
{
    PacketLogCapture log;
    LobbyFrameAssembler assembler;
    std::string envelope;
    assembler.append(lengthBytes(2));
    EXPECT_EQ(assembler.next(envelope), LobbyFrameAssembler::Result::Broken);
    // The second call repeats the result without logging again, which the count of 1 below
    // confirms.
    EXPECT_EQ(assembler.next(envelope), LobbyFrameAssembler::Result::Broken);
    EXPECT_TRUE(assembler.broken());
    EXPECT_EQ(log.count(), 1) << "one line per broken stream";

    // Has to drop the buffered bytes as well as the flag: a leftover length of 2 would break the
    // stream again before the new frame.
    assembler.reset();
    EXPECT_FALSE(assembler.broken());
    assembler.append(frameOf("xy"));
    EXPECT_EQ(assembler.next(envelope), LobbyFrameAssembler::Result::Frame);
    EXPECT_EQ(envelope, "xy");
}

TEST(LobbyFrameAssembler, EncodedFramesComeBackAsTheirEnvelopes)
{
    Packet::RoomPacket room;
    room.set_command(Packet::ENTER);
    room.set_roomid(12);
    // Makes each frame longer than 2000 bytes, so it has to be put together from several 1024-byte
    // reads.
    room.add_players()->set_nickname(std::string(2000, 'n'));
    const Packet::NetPacket envelope = Packet::makeEnvelope(Packet::ROOM, room);
    const auto frame = Packet::encodeLobbyFrame(envelope);
    ASSERT_TRUE(frame.has_value());
    // The announced length is the envelope's size plus the four length bytes.
    EXPECT_EQ(frame->substr(0, 4), lengthBytes(static_cast<std::uint32_t>(envelope.ByteSizeLong() + 4)));

    const Outcome outcome = feed(split(*frame + *frame, 1024));
    ASSERT_EQ(outcome.frames.size(), 2u);
    Packet::NetPacket back;
    // The second frame is the one parsed, since it is found only if the first was removed at
    // exactly its end.
    ASSERT_TRUE(Packet::parseEnvelope(outcome.frames[1], back));
    EXPECT_TRUE(Packet::equals(back, envelope));
}

TEST(LobbyFrameAssembler, FrameOverTheCapIsNotEncoded)
{
    PacketLogCapture log;
    Packet::NetPacket envelope;
    // The data alone is as large as the cap, so its tag and length and the frame's own four bytes
    // push the frame over it.
    envelope.set_opdata(std::string(LobbyFrameAssembler::kMaxFrameBytes, 'x'));
    EXPECT_FALSE(Packet::encodeLobbyFrame(envelope).has_value());
    EXPECT_EQ(log.count("frame cap"), 1);
}

} // namespace
