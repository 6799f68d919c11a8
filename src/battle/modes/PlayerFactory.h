#pragma once
// Makes the players of a battle: picks the class by the start-data entry,
// adds the player to its team and runs its set-up. The battle scene calls it
// once per start-packet entry in packet order; maps call it for the players
// they make.

#include "packet/Fwd.h"

#include <cstdint>
#include <optional>
#include <string>

namespace HotFix_Common {

class Player;
class Troop;
class UDPManager;

class PlayerFactory {
public:
    PlayerFactory() = delete;

    // No entry: a PlayerCrystal. aiOpen 1: a computer player. The local
    // player id of `manager` (UDPManager::Instance when none): the local
    // player. Otherwise a plain player. An entry naming a card or unit that
    // the tables lack, or malformed effects, throws std::runtime_error with
    // one message naming the player and what is missing, before the player
    // joins `troop`: a battle never holds a half-built player.
    static Player* create(const Packet::PlayerPacket* playerPacket, Troop& troop, std::int32_t index,
                          UDPManager* manager = nullptr);

    // The check create runs first: the error text, or none.
    [[nodiscard]] static std::optional<std::string> CheckStartData(const Packet::PlayerPacket& playerPacket);
};

} // namespace HotFix_Common
