// sim-float: view scales, table values read as floats, joystick hundredths in single precision, result scores, developer colour
// The reports of Player: the status word of every operation record, the
// result line of the end-of-battle report, the kill, death and tower counters
// from player to team to battle, and the scores.

#include "battle/core/GameData.h"
#include "battle/core/PendingCommands.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitHero.h"

#include "NetPacket.pb.h"
#include "services/update/VersionConfig.h"
#include "services/util/FrameRateCounter.h"

namespace HotFix_Common {

namespace {

std::int32_t Plus(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// own / total in single precision; 0 when either is 0 (never 0 / 0 or x / 0).
float Share(std::int32_t own, std::int32_t total)
{
    if (own == 0 || total == 0)
        return 0.0F;
    return static_cast<float>(own) / static_cast<float>(total);
}

} // namespace

std::int64_t Player::GetStatus() const
{
    // Built in unsigned arithmetic: the fields are cut to 16 bits and the top
    // one lands in the sign bit.
    const auto low16 = [](std::int32_t v) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v)); };
    const std::uint64_t word =
        (low16(Energy()) << 48) | (low16(m_nTotalAddEnergy) << 32) | (low16(m_nTotalDecEnergy) << 16);
    return static_cast<std::int64_t>(word);
}

std::string Player::GetData() const
{
    // Integers through std::to_string and fixed-point numbers through
    // Fix64::ToString: neither depends on the locale, so '.' always.
    const PendingCommands& manager = CommandTarget();
    std::string line;
    line += VersionConfig::app_version;
    line += ",";
    line += VersionConfig::res_version;
    line += ",";
    line += std::to_string(Energy());
    line += ",";
    line += std::to_string(m_nTotalAddEnergy);
    line += ",";
    line += m_energyFreq.ToString();
    line += ",";
    line += m_nextAddEnergy.ToString();
    line += ",";
    line += m_fixCardAddFreq.ToString();
    line += ",[";
    for (const std::int32_t id : m_listPlacedCards)
        line += "," + std::to_string(id);
    line += "],";
    line += std::to_string(m_listUnits.size());
    line += ",";
    line += std::to_string(m_intEnergy);
    line += ",";
    line += std::to_string(GameData::g_lGameStartTime);
    line += ",";
    line += std::to_string(manager.NowMs());
    line += ",";
    line += std::to_string(m_nMaxChangeCardTimes);
    line += ",";
    line += (m_hero ? m_hero->m_fixOrignalHp : LockStep::Fix64::Zero).ToString();
    line += ",";
    if (FrameRateCounter* counter = GameData::g_frameCounter.get())
        line += counter->GetFps();
    line += ",";
    line += manager.GetUDPDelayString();
    return line;
}

void Player::AddKillTimes()
{
    m_nKillTimes = Plus(m_nKillTimes, 1);
    if (m_troop)
        m_troop->AddKillTimes();
}

void Player::AddDieTimes()
{
    m_nDieTimes = Plus(m_nDieTimes, 1);
    if (m_troop)
        m_troop->AddDieTimes();
}

void Player::AddKillUnitEnergy(std::int32_t energy)
{
    m_nKillUnitEnergyTotal = Plus(m_nKillUnitEnergyTotal, energy);
    if (m_troop)
        m_troop->AddKillunitEnergy(energy);
    m_nKillUnitAmount = Plus(m_nKillUnitAmount, 1);
}

void Player::AddDestroyTowerTimes()
{
    m_nDestroyTowerTimes = Plus(m_nDestroyTowerTimes, 1);
    if (m_troop)
        m_troop->AddDestroyTowerTimes();
}

float Player::KT() const { return Share(m_nKillTimes, GameData::g_troopManager->m_nTotalKillTimes); }
float Player::KUE() const { return Share(m_nKillUnitEnergyTotal, GameData::g_troopManager->m_nTotalKillUnitEnergy); }
float Player::DT() const { return Share(m_nDieTimes, GameData::g_troopManager->m_nTotalDieTimes); }
float Player::DTT() const { return Share(m_nDestroyTowerTimes, GameData::g_troopManager->m_nTotalDestroyTowerTimes); }

float Player::Score() const
{
    // Summed left to right in single precision; the build forbids contracting
    // a product and a sum into one rounding.
    switch (GameData::g_GameType.load()) {
    case Packet::ROOM_2V2:
        return 5.0F * KT() + 15.0F * KUE() + 5.0F * (1.0F - DT());
    case Packet::ROOM_3V3:
        return 10.0F * KT() + 10.0F * DTT() + 10.0F * KUE() + 5.0F * (1.0F - DT());
    case Packet::ROOM_3V3_TREASURE:
        return 10.0F * KT() + 20.0F * KUE() + 5.0F * (1.0F - DT());
    default:
        return static_cast<float>(
            Plus(m_nKillUnitEnergyTotal, static_cast<std::int32_t>(static_cast<std::uint32_t>(m_nKillTimes) * 20U)));
    }
}

} // namespace HotFix_Common
