#pragma once
// A computer opponent that joins with a wave: the start data its player is
// made from (PlayerFactory::create) and the values kept for the lobby side.

#include "NetPacket.pb.h"
#include "lockstep/Fix64.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>

namespace HotFix_Common {

class CardLevelEffect;

class MapRespawnBoss {
public:
    // From a tower-defence round's boss.
    explicit MapRespawnBoss(const Packet::TDBossPacket& packet);
    // From a positional row [id, race, unit effects, energy recovery, card add
    // frequency, race level, [[card id, count, level], ...]]; numbers may be
    // given as text. The deck is shuffled by the battle's random stream: each
    // card after the first goes in at SRandom::Next(cards so far). A malformed
    // row throws detail::TableCellError naming the column.
    explicit MapRespawnBoss(const nlohmann::json& row);

    LockStep::Fix64 placeDelay; // s; unset
    LockStep::Fix64 placeTime;  // s; unset
    std::int32_t energyRecovery = 0;
    std::int32_t cardAddFrq = 0;
    Packet::PlayerPacket playerPacket;
    std::shared_ptr<const CardLevelEffect> Effect; // unset
};

} // namespace HotFix_Common
