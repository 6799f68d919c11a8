// The lockstep loop and the battle receive handler.
//  - LockStepLogic::updateLogic on a rendered frame with nothing due, beside
//    the bare float steps such a frame has to do (accumulate, compare, render
//    fraction);
//  - with one logic frame due in an empty local battle (the frame record built
//    locally, no teams), beside building that frame record alone;
//  - UDPManager::OnUDPClientReceiveData per datagram (a GamePacket with an
//    acknowledgement, the four stamps and one new frame record of six
//    operations), beside decoding the same message alone.

#include "LocalBattle.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/loop/BattleLogic.h"
#include "battle/loop/LockStepLogic.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/net/UDPManager.h"
#include "packet/PacketCodec.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace HotFix_Common;

constexpr float kFrameLen = 273.0F / 4096.0F;

// An empty local battle past its start: the next logic frame is due in half a frame.
struct LocalBattle : TestCommon::LocalBattle {
    LocalBattle() { logic.lockStepLogic()->updateLogic(2.5F * kFrameLen); }
};

void BM_UpdateLogicNothingDue(benchmark::State& state)
{
    LocalBattle battle;
    LockStepLogic& loop = *battle.logic.lockStepLogic();
    for (auto _ : state) {
        loop.updateLogic(0.0F);
        benchmark::DoNotOptimize(loop.Interpolation());
    }
}
BENCHMARK(BM_UpdateLogicNothingDue);

void BM_BaselineFloatSteps(benchmark::State& state)
{
    float accumulated = 0.5F * kFrameLen, next = kFrameLen, send = kFrameLen, fraction = 0.0F;
    for (auto _ : state) {
        benchmark::DoNotOptimize(accumulated);
        accumulated += 0.0F;
        if (accumulated > send)
            send += kFrameLen;
        if (accumulated > next)
            next += kFrameLen;
        fraction = (accumulated + kFrameLen - next) / kFrameLen;
        benchmark::DoNotOptimize(fraction);
    }
}
BENCHMARK(BM_BaselineFloatSteps);

void BM_UpdateLogicOneFrameDue(benchmark::State& state)
{
    LocalBattle battle;
    LockStepLogic& loop = *battle.logic.lockStepLogic();
    for (auto _ : state)
        loop.updateLogic(kFrameLen);
    state.counters["frames"] = static_cast<double>(GameData::g_uGameLogicFrame);
}
BENCHMARK(BM_UpdateLogicOneFrameDue);

void BM_BaselineBuildLocalFrame(benchmark::State& state)
{
    LocalBattle battle;
    for (auto _ : state)
        benchmark::DoNotOptimize(battle.net.PopFirstPacket());
}
BENCHMARK(BM_BaselineBuildLocalFrame);

// Envelopes of consecutive frame records, made before timing.
std::vector<Packet::NetPacket> makeDatagrams(int count)
{
    std::vector<Packet::NetPacket> out;
    for (int f = 1; f <= count; ++f) {
        Packet::GamePacket packet;
        packet.set_ackpacketid(f);
        packet.set_clientsendstamp(1712200000000 + f);
        packet.set_serverrecvstamp(1712200000020 + f);
        packet.set_serversendstamp(1712200000021 + f);
        Packet::SingleFramePacket* frame = packet.add_frames();
        frame->set_frame(f);
        for (int p = 0; p < 6; ++p) {
            Packet::GameOpToClient* op = frame->add_ops();
            op->set_playerid(1001 + p);
            op->set_packetid(f);
            op->set_x(p % 2 ? 71 : -71);
            op->set_y(p % 3 ? 70 : -70);
        }
        out.push_back(Packet::makeEnvelope(Packet::GAME, packet));
    }
    return out;
}

void BM_ReceiveHandlerPerDatagram(benchmark::State& state)
{
    constexpr int kBatch = 1024;
    const std::vector<Packet::NetPacket> datagrams = makeDatagrams(kBatch);
    UDPManager net;
    Packet::GameInitPacket start;
    net.Init(1001, &start, nullptr);
    int next = 0;
    for (auto _ : state) {
        if (next == kBatch) {
            state.PauseTiming();
            net.Init(1001, &start, nullptr); // empties the queue: frame numbers start again
            next = 0;
            state.ResumeTiming();
        }
        net.OnUDPClientReceiveData(datagrams[static_cast<std::size_t>(next++)]);
    }
}
BENCHMARK(BM_ReceiveHandlerPerDatagram);

void BM_BaselineDecodeGamePacket(benchmark::State& state)
{
    const std::vector<Packet::NetPacket> datagrams = makeDatagrams(64);
    Packet::GamePacket packet;
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Packet::parseOpData(datagrams[next], packet));
        next = (next + 1) % datagrams.size();
    }
}
BENCHMARK(BM_BaselineDecodeGamePacket);

} // namespace
