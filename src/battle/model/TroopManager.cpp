#include "battle/model/TroopManager.h"

#include "battle/model/BattleUnitObject.h"
#include "battle/model/HaloManager.h"
#include "battle/model/Player.h"
#include "battle/model/PlayerLocal.h"
#include "battle/model/Troop.h"

#include "services/EngineTools.h"

#include <exception>
#include <string>

namespace HotFix_Common {

namespace {

const Packet::GameOpToClient* firstOpOf(const Packet::SingleFramePacket& packet, std::int32_t playerId)
{
    for (const Packet::GameOpToClient& op : packet.ops())
        if (op.playerid() == playerId)
            return &op;
    return nullptr;
}

} // namespace

TroopManager::TroopManager() : m_haloManager(std::make_unique<HaloManager>()) {}

TroopManager::~TroopManager() = default;

void TroopManager::updateLogic(LockStep::Fix64 dt, const Packet::SingleFramePacket* packet)
{
    // Every player's operation is applied before any team advances. This step
    // has no guard: an error here leaves the logic frame.
    if (packet) {
        for (const auto& troop : m_listTroops) {
            for (const auto& player : troop->m_listPlayer) {
                const Packet::GameOpToClient* op = firstOpOf(*packet, player->m_nPlayerId);
                player->SetLastLogicOpt(op);
                player->OnSyncLastLogicFrame(op);
            }
        }
    }
    try {
        for (const auto& troop : m_listTroops)
            troop->updateLogic(dt);
        m_haloManager->updateLogic(dt);
        for (BattleUnitObject* unit : m_listUnitsOrderByWeight)
            unit->AdjustPositionPrepare();
        for (BattleUnitObject* unit : m_listUnitsOrderByWeight)
            unit->AdjustPositionMove();
        for (const auto& troop : m_listTroops)
            troop->LogicOnEnd(dt);
    } catch (const std::exception& e) {
        // The rest of the world step is skipped for this frame; the map's rules
        // still run and the frame still counts.
        EngineTools::Log(std::string("TroopManager::updateLogic: ") + e.what());
    }
}

void TroopManager::recordLastPos()
{
    for (const auto& troop : m_listTroops)
        troop->recordLastPos();
}

void TroopManager::updateRenderPosition(RenderFraction interpolation)
{
    for (const auto& troop : m_listTroops) {
        troop->updateRenderPosition(interpolation);
        for (const auto& player : troop->m_listPlayer)
            if (player->m_bLocal)
                if (auto* local = dynamic_cast<PlayerLocal*>(player.get()))
                    local->ShowCardList();
    }
}

void TroopManager::Clear()
{
    m_listTroops.clear();
    m_listUnitsOrderByWeight.clear();
    m_haloManager = std::make_unique<HaloManager>();
    LocalPlayer = nullptr;
}

void TroopManager::ClearTroopList()
{
    m_listTroops.clear();
    // The teams owned the players and their units: drop what pointed into them.
    m_listUnitsOrderByWeight.clear();
    LocalPlayer = nullptr;
}

Troop* TroopManager::addTroop(std::unique_ptr<Troop> troop)
{
    m_listTroops.push_back(std::move(troop));
    return m_listTroops.back().get();
}

Troop* TroopManager::getTroop(std::int32_t troopId) const
{
    for (const auto& troop : m_listTroops)
        if (troop->m_troopId == troopId)
            return troop.get();
    return nullptr;
}

} // namespace HotFix_Common
