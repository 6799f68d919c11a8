#pragma once
// An empty local battle started through the real set-up: the globals reset,
// no matched game, the network manager in local mode for player 1001 with a
// start packet of `room`, the battle logic made and started. Tests, the
// determinism scripts and the benchmarks start their battles from it.

#include "NetPacket.pb.h"
#include "battle/loop/BattleLogic.h"
#include "battle/loop/BattleWorld.h"
#include "battle/net/UDPManager.h"

#include <cstdint>

namespace TestCommon {

struct LocalBattle {
    static constexpr std::int32_t kLocalPlayerId = 1001;

    HotFix_Common::UDPManager net;
    HotFix_Common::BattleLogic logic{&net};

    explicit LocalBattle(Packet::RoomType room = Packet::ROOM_SINGLE)
    {
        HotFix_Common::ResetBattle(room);
        HotFix_Common::UDPManager::g_gameMatchedPacket = nullptr;
        Packet::GameInitPacket start;
        start.set_gametype(room);
        net.Init(kLocalPlayerId, &start, nullptr);
        logic.init();
        logic.startBattle();
    }
    LocalBattle(const LocalBattle&) = delete;
    LocalBattle& operator=(const LocalBattle&) = delete;
};

} // namespace TestCommon
