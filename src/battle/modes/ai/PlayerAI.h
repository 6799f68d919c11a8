#pragma once
// The computer player, in the least form the players and teams need: a
// player with the computer flag, wider placement radii and its energy reserve
// list, which ignores the frame record's operation (it computes its own; in
// this form none). The computer player's rules replace it.

#include "battle/model/player/Player.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace HotFix_Common {

class AICardRelationData;

class PlayerAI : public Player {
public:
    PlayerAI(std::int32_t playerId, std::int32_t index, const Packet::PlayerPacket& playerPacket);

    // The frame record's entry is not read; the player's own operation (none
    // in this form) becomes the frame's operation.
    void SetLastLogicOpt(const Packet::GameOpToClient* op) override;
    // The reserve for the logic time: one entry per 20 s, the last for later.
    [[nodiscard]] std::int32_t AiEnergyRemain() override;

    std::vector<std::int32_t> m_listEnergyRemain;
    std::shared_ptr<AICardRelationData> m_aICardRelationData;

protected:
    void SetCurrentRelation(const std::shared_ptr<AICardRelationData>& relation) override
    {
        m_aICardRelationData = relation;
    }
};

} // namespace HotFix_Common
