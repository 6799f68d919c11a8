// Encoding and decoding of the battle's busiest message, a GamePacket of six
// frame records with six operations each (a burst after a short stall in a
// three-against-three battle), and lobby frame assembly. Message objects and
// buffers are reused as the battle client reuses them. Baselines: a plain copy
// of the same bytes, and the runtime's parse without the helper's checks.

#include "NetPacket.pb.h"
#include "packet/LobbyFrameAssembler.h"
#include "packet/PacketCodec.h"
#include "packet/PacketLog.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

enum class Traffic {
    // Every hero moving, half the components negative (ten-byte varints),
    // a placement in every third operation: the worst the tick loop sees.
    Busy,
    // Half the heroes moving, one placement in the whole burst.
    Typical,
};

Packet::GamePacket makeBurst(Traffic traffic)
{
    Packet::GamePacket packet;
    packet.set_ackpacketid(1234);
    packet.set_heartid(1300);
    packet.set_clientsendstamp(1712200000123);
    packet.set_serverrecvstamp(1712200000160);
    packet.set_serversendstamp(1712200000161);
    for (int f = 0; f < 6; ++f) {
        Packet::SingleFramePacket* frame = packet.add_frames();
        frame->set_frame(900 + f);
        for (int p = 0; p < 6; ++p) {
            Packet::GameOpToClient* op = frame->add_ops();
            op->set_playerid(10001 + p);
            op->set_packetid(1200 + f);
            const bool moving = traffic == Traffic::Busy || (p + f) % 2 == 0;
            if (moving) {
                op->set_x((p * 37 + f * 11) % 201 - 100);
                op->set_y((p * 53 + f * 7) % 201 - 100);
            }
            const bool places = traffic == Traffic::Busy ? (p + f) % 3 == 0 : (p == 1 && f == 3);
            if (places) {
                op->set_cardid(1200 + p);
                op->set_placecardx((std::int64_t{12} << 12) + p * 517);
                op->set_placecardy((std::int64_t{-30} << 12) - f * 311);
                op->set_slotid(p + 1);
            }
            if (traffic == Traffic::Busy && f == 5)
                op->set_changecard(1);
            if (p == 2)
                op->set_command(Packet::HandleCard);
        }
    }
    return packet;
}

void BM_GamePacketEncode(benchmark::State& state, Traffic traffic)
{
    const Packet::GamePacket packet = makeBurst(traffic);
    std::string bytes;
    for (auto _ : state) {
        packet.SerializeToString(&bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK_CAPTURE(BM_GamePacketEncode, busy, Traffic::Busy);
BENCHMARK_CAPTURE(BM_GamePacketEncode, typical, Traffic::Typical);

void BM_GamePacketDecode(benchmark::State& state, Traffic traffic)
{
    const std::string bytes = makeBurst(traffic).SerializeAsString();
    Packet::GamePacket packet;
    for (auto _ : state) {
        const bool ok = Packet::parseMessage(Packet::GAME, bytes, packet);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(packet.frames_size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK_CAPTURE(BM_GamePacketDecode, busy, Traffic::Busy);
BENCHMARK_CAPTURE(BM_GamePacketDecode, typical, Traffic::Typical);

// Baseline: the runtime's parse alone, without dropping unknown fields.
void BM_GamePacketDecodeRuntimeOnly(benchmark::State& state, Traffic traffic)
{
    const std::string bytes = makeBurst(traffic).SerializeAsString();
    Packet::GamePacket packet;
    for (auto _ : state) {
        const bool ok = packet.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(packet.frames_size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK_CAPTURE(BM_GamePacketDecodeRuntimeOnly, busy, Traffic::Busy);
BENCHMARK_CAPTURE(BM_GamePacketDecodeRuntimeOnly, typical, Traffic::Typical);

// The whole receive path of one battle datagram: envelope, then its message.
void BM_GameDatagramDecode(benchmark::State& state, Traffic traffic)
{
    const std::string datagram = Packet::makeEnvelope(Packet::GAME, makeBurst(traffic)).SerializeAsString();
    Packet::NetPacket envelope;
    Packet::GamePacket packet;
    for (auto _ : state) {
        const bool ok = Packet::parseEnvelope(datagram, envelope) && Packet::parseOpData(envelope, packet);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(packet.frames_size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(datagram.size()));
}
BENCHMARK_CAPTURE(BM_GameDatagramDecode, busy, Traffic::Busy);
BENCHMARK_CAPTURE(BM_GameDatagramDecode, typical, Traffic::Typical);

// Baseline: copying the encoded bytes into a reused buffer.
void BM_CopyEncodedBytes(benchmark::State& state, Traffic traffic)
{
    const std::string bytes = makeBurst(traffic).SerializeAsString();
    std::vector<char> buffer(bytes.size());
    for (auto _ : state) {
        std::memcpy(buffer.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK_CAPTURE(BM_CopyEncodedBytes, busy, Traffic::Busy);
BENCHMARK_CAPTURE(BM_CopyEncodedBytes, typical, Traffic::Typical);

// A lobby stream of 64 frames of 40 to 2000 bytes, in reads of 1024 bytes.
std::string makeLobbyStream()
{
    std::string stream;
    for (int i = 0; i < 64; ++i) {
        Packet::RoomPacket room;
        room.set_command(Packet::QUERY);
        room.set_roomid(i);
        room.add_players()->set_nickname(std::string(static_cast<std::size_t>(30 + (i * 263) % 1970), 'n'));
        stream += *Packet::encodeLobbyFrame(Packet::makeEnvelope(Packet::ROOM, room));
    }
    return stream;
}

void BM_LobbyFrameAssembly(benchmark::State& state)
{
    const std::string stream = makeLobbyStream();
    Packet::LobbyFrameAssembler assembler;
    std::string envelope;
    std::int64_t frames = 0;
    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.size(); at += 1024) {
            assembler.append(std::string_view(stream).substr(at, 1024));
            while (assembler.next(envelope) == Packet::LobbyFrameAssembler::Result::Frame) {
                benchmark::DoNotOptimize(envelope.data());
                ++frames;
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LobbyFrameAssembly);

// Baseline: the same reads copied into a reused buffer with no framing.
void BM_LobbyStreamCopy(benchmark::State& state)
{
    const std::string stream = makeLobbyStream();
    std::string buffer;
    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.size(); at += 1024) {
            buffer.assign(std::string_view(stream).substr(at, 1024));
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_LobbyStreamCopy);

} // namespace
