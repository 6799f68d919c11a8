// sim-float: view scales, table values read as floats, joystick hundredths in single precision, result scores, developer colour
#include "battle/model/troop/Troop.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitHero.h"

#include <algorithm>

namespace HotFix_Common {

namespace {

// Adds as unsigned, so a counter at its limit wraps instead of being undefined behaviour:
// 2147483647 plus 1 gives -2147483648.
std::int32_t Plus(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

} // namespace

// FriendTroops stores this object's own address, which stays right because the class can be
// neither copied nor moved.
Troop::Troop(std::int32_t troopId)
    : m_troopId(troopId), m_bTreasure(troopId == TroopManager::TreasureTroopId), FriendTroops{this}
{}

Troop::~Troop() = default;

Player* Troop::addPlayer(std::unique_ptr<Player> player)
{
    Player* raw = player.get();
    raw->m_troop = this;
    m_listPlayer.push_back(std::move(player));
    // The team manager must already be in place here. If a second local player is added, it
    // replaces the first as LocalPlayer.
    if (raw->m_bLocal) {
        m_bHasLocal = true;
        GameData::g_troopManager->LocalPlayer = raw;
    }
    return raw;
}

std::unique_ptr<Player> Troop::removePlayer(Player& player)
{
    const auto it =
        std::find_if(m_listPlayer.begin(), m_listPlayer.end(), [&](const auto& p) { return p.get() == &player; });
    if (it == m_listPlayer.end())
        return nullptr;
    // The loop runs over a copy, so that RemoveUnit may change the player's own list without
    // invalidating the iteration.
    const auto units = player.m_listUnits;
    for (const auto& unit : units)
        player.RemoveUnit(*unit);
    // Ownership is taken out before the erase; otherwise erasing the entry would destroy the
    // player that is to be returned.
    std::unique_ptr<Player> owned = std::move(*it);
    m_listPlayer.erase(it);
    if (GameData::g_troopManager->LocalPlayer == &player)
        GameData::g_troopManager->LocalPlayer = nullptr;
    // Counted afresh rather than set to false, since another local player may remain in the team.
    m_bHasLocal = std::any_of(m_listPlayer.begin(), m_listPlayer.end(), [](const auto& p) { return p->m_bLocal; });
    // The manager's flat player list holds raw pointers, so it is emptied before the caller can
    // destroy the player.
    GameData::g_troopManager->ClearCache();
    return owned;
}

void Troop::updateLogic(LockStep::Fix64 dt)
{
    for (const auto& player : m_listPlayer)
        player->updateLogic(dt);
}

void Troop::LogicOnEnd(LockStep::Fix64 dt)
{
    for (const auto& player : m_listPlayer)
        player->LogicOnEnd(dt);
}

void Troop::updateRenderPosition(RenderFraction interpolation)
{
    for (const auto& player : m_listPlayer)
        player->updateRenderPosition(interpolation);
}

void Troop::recordLastPos()
{
    for (const auto& player : m_listPlayer)
        player->recordLastPos();
}

// Stops at the first tower, so later players are not asked. The shared pointers are passed on as
// copies, not moved, because the next player may still need them.
UnitArsenalTower* Troop::AcceptCard(Player* maker, const UnitCreateParams& ucp,
                                    std::shared_ptr<const CardLevelEffect> effect,
                                    std::shared_ptr<const CardLevel> cardLevel, bool accept)
{
    for (const auto& player : m_listPlayer)
        if (UnitArsenalTower* tower = player->AcceptCard(maker, ucp, effect, cardLevel, accept))
            return tower;
    return nullptr;
}

// Only heroes count: a player whose hero is killed counts as dead even while other units of his
// live.
bool Troop::IsDie() const
{
    for (const auto& player : m_listPlayer)
        if (!player->m_hero || !player->m_hero->m_bKilled)
            return false;
    return true;
}

bool Troop::IsUnitAllDie() const
{
    for (const auto& player : m_listPlayer)
        for (const auto& unit : player->m_listUnits)
            if (!unit->m_bKilled)
                return false;
    return true;
}

bool Troop::CheckAllPlayerInitedSuccessed() const
{
    return std::all_of(m_listPlayer.begin(), m_listPlayer.end(),
                       [](const auto& p) { return p->CheckAllPlayerInitedSuccessed(); });
}

float Troop::TotalScore() const
{
    // The order of the additions is part of the result, since rounding in single precision depends
    // on it.
    float total = 0.0F;
    for (const auto& player : m_listPlayer)
        total = total + player->Score();
    return total;
}

// Raises the team's and the battle's total together, so a caller must not also call the manager's
// counter for the same kill.
void Troop::AddKillTimes()
{
    m_nTotalKillTimes = Plus(m_nTotalKillTimes, 1);
    GameData::g_troopManager->AddKillTimes();
}

void Troop::AddDieTimes()
{
    m_nTotalDieTimes = Plus(m_nTotalDieTimes, 1);
    GameData::g_troopManager->AddDieTimes();
}

// A negative energy would lower both totals.
void Troop::AddKillunitEnergy(std::int32_t energy)
{
    m_nTotalKillUnitEnergy = Plus(m_nTotalKillUnitEnergy, energy);
    GameData::g_troopManager->AddKillunitEnergy(energy);
}

void Troop::AddDestroyTowerTimes()
{
    m_nTotalDestroyTowerTimes = Plus(m_nTotalDestroyTowerTimes, 1);
    GameData::g_troopManager->AddDestroyTowerTimes();
}

} // namespace HotFix_Common
