#pragma once
// One participant of a battle, in the least form that the lockstep loop, the
// team manager and the battle network manager need: its id, its units with its
// hero, its operation of the frame, the energy counters of its status word, and
// the per-frame hooks that its team calls in order. The player of the battle
// model replaces it; computer and local players override the hooks.

#include "battle/view/RenderFraction.h"

#include "lockstep/Fix64.h"
#include "NetPacket.pb.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class Troop;
class UnitHero;

class Player {
public:
    Player(std::int32_t playerId, std::int32_t index);
    virtual ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The frame record's operation for this player, or none; a computer player
    // sets it aside and computes its own.
    virtual void SetLastLogicOpt(const Packet::GameOpToClient* op);
    // Applies the operation of this frame (course, surrender, placement, hand).
    virtual void OnSyncLastLogicFrame(const Packet::GameOpToClient* op);
    // The player's per-frame update: every unit's update.
    virtual void updateLogic(LockStep::Fix64 dt);
    // The player's end-of-frame step.
    virtual void LogicOnEnd(LockStep::Fix64 dt);
    virtual void recordLastPos();
    virtual void updateRenderPosition(RenderFraction interpolation);

    // The energy word of the operation records: energy, energy gained and energy
    // spent in bits 48, 32 and 16, each as its low 16 bits.
    [[nodiscard]] std::int64_t GetStatus() const;

    // Takes ownership of a unit; a hero also becomes m_hero.
    BattleUnitObject* AddUnit(std::unique_ptr<BattleUnitObject> unit);
    UnitHero* SetHero(std::unique_ptr<UnitHero> hero);

    std::int32_t m_nPlayerId;
    std::int32_t m_nIndex;
    std::int32_t m_nEnergy = 0;
    std::int32_t m_nTotalAddEnergy = 0;
    std::int32_t m_nTotalDecEnergy = 0;
    bool m_bAiOpen = false;
    bool m_bLocal = false;
    Troop* m_troop = nullptr;
    UnitHero* m_hero = nullptr;
    std::vector<std::unique_ptr<BattleUnitObject>> m_listUnits; // creation order, hero included
    std::optional<Packet::GameOpToClient> m_lastOpt;
};

} // namespace HotFix_Common
