#include "battle/modes/ai/PlayerAI.h"

#include "battle/core/GameData.h"
#include "battle/detail/TextNumbers.h"

#include "services/EngineTools.h"

#include <algorithm>

namespace HotFix_Common {

PlayerAI::PlayerAI(std::int32_t playerId, std::int32_t index, const Packet::PlayerPacket& playerPacket)
    : Player(playerId, index)
{
    m_bAiOpen = true;
    m_fixPlaceCardSizeUnit = GameData::g_fixPlaceCardSizeUnit + LockStep::Fix64::ZeroPointFive;
    m_fixPlaceCardSizeMagic = GameData::g_fixPlaceCardSizeMagic + LockStep::Fix64::ZeroPointFive;
    // Whole numbers separated by single spaces.
    const std::string& text = playerPacket.aienergyremain();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (const auto value = detail::ParseDecimalInt(std::string_view(text).substr(start, end - start)))
            m_listEnergyRemain.push_back(*value);
        else
            EngineTools::LogWarning("PlayerAI: player " + std::to_string(playerId) +
                                    ": aiEnergyRemain entry is no whole number, skipped");
        start = end + 1;
    }
}

void PlayerAI::SetLastLogicOpt(const Packet::GameOpToClient*) { Player::SetLastLogicOpt(nullptr); }

std::int32_t PlayerAI::AiEnergyRemain()
{
    if (m_listEnergyRemain.empty())
        return 0;
    const auto period = static_cast<std::int64_t>(GameData::g_fixGameLogicTime / LockStep::Fix64(20));
    const auto last = static_cast<std::int64_t>(m_listEnergyRemain.size()) - 1;
    const std::int64_t at = std::clamp<std::int64_t>(period, 0, last);
    return m_listEnergyRemain[static_cast<std::size_t>(at)];
}

} // namespace HotFix_Common
