/*
 * Owns a team's players and forwards the per-frame calls to them in the order added, so that order
 * decides whose units advance first.
 */
#include "battle/model/Troop.h"

#include "battle/core/GameData.h"
#include "battle/model/Player.h"
#include "battle/model/TroopManager.h"

namespace HotFix_Common {

Troop::Troop(std::int32_t troopId) : m_troopId(troopId) {}

Troop::~Troop() = default;

Player* Troop::addPlayer(std::unique_ptr<Player> player)
{
    // Taken before the move below, which leaves player empty.
    Player* raw = player.get();
    raw->m_troop = this;
    m_listPlayer.push_back(std::move(player));
    // Reads m_bLocal once, so it must be set before the player is added; a later local player
    // replaces LocalPlayer.
    if (raw->m_bLocal) {
        m_bHasLocal = true;
        GameData::g_troopManager->LocalPlayer = raw;
    }
    return raw;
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

} // namespace HotFix_Common
