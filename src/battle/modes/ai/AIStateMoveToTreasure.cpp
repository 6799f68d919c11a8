/*
 * Chooses a treasure target for the computer player's hero and walks the hero to it. A builder
 * filters the living units of the treasure player, or asks the map for a slot, and returns null
 * when nothing fits. The state it makes locks that one target for its whole life and takes one
 * movement step per execute call until the target is gone, taken or reached. Targets are held by
 * plain pointer and not owned, so they must outlive the state. Distances are measured from the
 * hero's logic position, and reach limits are inclusive when a target is picked.
 */
#include "battle/modes/ai/AIStateMoveToTreasure.h"

#include "battle/core/GameData.h"
#include "battle/detail/BlockPool.h"
#include "battle/model/ai/AIAgainstCard.h"
#include "battle/model/buff/Buff.h"
#include "battle/model/player/Player.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitTreasure.h"
#include "battle/modes/ai/AIMap.h"
#include "battle/modes/ai/AIStateManager.h"
#include "battle/modes/ai/AIUnitActions.h"
#include "battle/modes/ai/PlayerAI.h"
#include "battle/modes/maps/MapTreasure.h"

#include <functional>
#include <memory>
#include <utility>

namespace HotFix_Common {

namespace {

// A builder makes a new state each time it finds its treasure, and the
// machine drops it when it ends: the states take recycled blocks.
template <typename State, typename... Args>
std::shared_ptr<State> MakeState(Args&&... args)
{
    // The state and its reference counts share one pooled block, which goes back to the pool when
    // the last holder lets go.
    return std::allocate_shared<State>(detail::PoolAllocator<State>(), std::forward<Args>(args)...);
}

} // namespace

using LockStep::Fix64;
using LockStep::FixVector3;

namespace {

const Fix64 kProtectReach = Fix64(3);
const Fix64 kEnergyCancelDistance = Fix64(5);
constexpr std::int32_t kPurifyEffect = 8;

// Needs a hero. The builders and cancel tests that call this check for one first, and
// FirstTreasureUnit does so before it runs a filter.
Fix64 HeroDistance(const PlayerAI& player, const BattleUnitObject& unit)
{
    return FixVector3::Distance(player.m_hero->m_fixv3LogicPosition, unit.m_fixv3LogicPosition);
}

// Measures from the protected unit, not from the hero: with a reach of 3, a treasure exactly 3
// away from it passes and one at 3.5 does not. With no protected unit every treasure passes,
// however far it is.
bool PassesProtect(const PlayerAI& player, const BattleUnitObject& unit)
{
    const BattleUnitObject* protect = player.ProtectTarget();
    return !protect || FixVector3::Distance(protect->m_fixv3LogicPosition, unit.m_fixv3LogicPosition) <= kProtectReach;
}

bool InVision(const PlayerAI& player, const BattleUnitObject& unit)
{
    return HeroDistance(player, unit) <= player.m_hero->m_fixVisionDistance;
}

// A unit without a base reads as id 0, which matches none of the TreasureId values, so it is never
// picked by id.
std::int32_t IdOf(const BattleUnitObject& unit) { return unit.m_unitBase ? unit.m_unitBase->m_id : 0; }
CardType KindOf(const BattleUnitObject& unit) { return unit.m_unitBase ? unit.m_unitBase->m_unitType : CardType::None; }

// The first living unit of the treasure player that `take` accepts.
BattleUnitObject* FirstTreasureUnit(PlayerAI& player, const std::function<bool(BattleUnitObject&)>& take)
{
    Player* treasure = AIMap::Current().TreasurePlayer();
    if (!treasure || !player.m_hero)
        return nullptr;
    // List order decides between several fitting units, not distance. The filter runs on each
    // living unit up to the first accepted one, which callers may rely on to collect the rejected
    // ones.
    for (const auto& unit : treasure->m_listUnits)
        if (!unit->m_bKilled && take(*unit))
            return unit.get();
    return nullptr;
}

bool Affordable(PlayerAI& player, UnitTreasure& treasure)
{
    // Energy equal to the price is enough: with 3 energy a price of 3 passes and 4 does not.
    return player.Energy() >= AIMap::Current().TreasureUseEnergy(treasure);
}

// One unforced step. Without a hero it reports failure, which callers never take for an arrival.
MoveResult MoveTo(PlayerAI& player, BattleUnitObject& target, Fix64 threshold)
{
    return player.m_hero ? AIUnit::MoveToTarget(*player.m_hero, target, threshold, false) : MoveResult::FAILURE;
}

bool IsEnergy(const BattleUnitObject& u)
{
    return IdOf(u) == TreasureId::CentreEnergy || IdOf(u) == TreasureId::RandomEnergy;
}

} // namespace

// ---- Energy ------------------------------------------------------------------------

std::shared_ptr<AIState> AIStateMoveToTreasure_Energy::Builder::create(PlayerAI& player, bool)
{
    // The id test inside the filter is what justifies the cast to a treasure below.
    BattleUnitObject* u =
        FirstTreasureUnit(player, [&](BattleUnitObject& c) { return IsEnergy(c) && InVision(player, c); });
    return u ? MakeState<AIStateMoveToTreasure_Energy>(player, static_cast<UnitTreasure*>(u)) : nullptr;
}

std::shared_ptr<AIState> AIStateMoveToExceedDistanceTreasure_Energy::Builder::create(PlayerAI& player, bool)
{
    // Raised before the search, so it is set even when no energy is found and null is returned.
    m_bNeedRmove = true;
    BattleUnitObject* u =
        FirstTreasureUnit(player, [&](BattleUnitObject& c) { return IsEnergy(c) && PassesProtect(player, c); });
    return u ? MakeState<AIStateMoveToExceedDistanceTreasure_Energy>(player, static_cast<UnitTreasure*>(u)) : nullptr;
}

AIStateMoveToTreasure_Energy::AIStateMoveToTreasure_Energy(PlayerAI& player, UnitTreasure* energy)
    : AIState(player), m_lockEnergy(energy)
{
    m_bHeroCanMove = false;
    // Once chosen, the energy walk does not offer itself for ordinary cancelling; the distance
    // test below is a separate question.
    m_bCanCancel = false;
}

void AIStateMoveToTreasure_Energy::execute()
{
    if (m_lockEnergy->m_bKilled)
        stop();
    if (MoveTo(m_player, *m_lockEnergy, GameData::g_fixMoveCompletedThreshold) == MoveResult::ARRIVED)
        stop();
}

bool AIStateMoveToTreasure_Energy::canCancelInTargetDistance()
{
    // Exactly 5 away already counts as far enough, and a missing hero gives false.
    return m_player.m_hero && HeroDistance(m_player, *m_lockEnergy) >= kEnergyCancelDistance;
}

// ---- Boxes ---------------------------------------------------------------------------

std::shared_ptr<AIState> AIStateMoveToTreasure_Box::Builder::create(PlayerAI& player, bool)
{
    // Players below the configured arena level do not go for boxes at all.
    if (player.m_arenaLevel < GameData::g_nAIPickTreasureLevel)
        return nullptr;
    BattleUnitObject* u = FirstTreasureUnit(player, [&](BattleUnitObject& c) {
        // The kind is tested before the cast below, since the map and price checks need a real
        // treasure.
        if (KindOf(c) != CardType::Treasure || (IdOf(c) != TreasureId::Box && IdOf(c) != TreasureId::RandomEnergy) ||
            !InVision(player, c))
            return false;
        auto& box = static_cast<UnitTreasure&>(c);
        return AIMap::Current().CanPickupTreasure(box, player) && Affordable(player, box);
    });
    return u ? MakeState<AIStateMoveToTreasure_Box>(player, static_cast<UnitTreasure*>(u)) : nullptr;
}

AIStateMoveToTreasure_Box::AIStateMoveToTreasure_Box(PlayerAI& player, UnitTreasure* box)
    : AIState(player), m_lockBox(box)
{
    m_bHeroCanMove = false;
}

void AIStateMoveToTreasure_Box::execute()
{
    if (m_lockBox->m_bKilled)
        stop();
    if (!m_player.m_hero)
        return;
    // Being listed next to the box, not the result of the movement step, tells that the hero has
    // come close enough. Until then each call only walks.
    if (!AIUnit::CheckTreasureInList(*m_player.m_hero, *m_lockBox)) {
        MoveTo(m_player, *m_lockBox, GameData::g_fixMoveCompletedThreshold);
        return;
    }
    // At the box the hero stands still and may attack. The state stays current until the box is
    // killed or something else ends it.
    m_player.m_hero->m_fixCurrentMoveSpeed = Fix64::Zero;
    m_bHeroCanAttack = true;
}

bool AIStateMoveToExceedDistanceTreasure_Box::Builder::CheckPick(UnitTreasure& treasure, Player& player,
                                                                 std::int32_t treasureId)
{
    const std::int32_t id = IdOf(treasure);
    // These ids are refused even when any id is allowed, so neither sweep of the builder below can
    // return them.
    if (id == 4004 || (id >= 4006 && id <= 4009))
        return false;
    // An id of 0 lifts the restriction. With 4005 asked for, a box of id 4001 fails here; with 0
    // it goes on to the price and map tests.
    if (treasureId != 0 && treasureId != id)
        return false;
    return player.Energy() >= AIMap::Current().TreasureUseEnergy(treasure) &&
        AIMap::Current().CanPickupTreasure(treasure, player);
}

// Prefers one kind of box in a single pass over the units. If the list holds 4001 and then 4005,
// the 4001 box is put aside and the 4005 box wins, provided it is affordable and allowed. Only
// when no preferred box passes are those put aside tried again, in list order, with any id
// permitted.
std::shared_ptr<AIState> AIStateMoveToExceedDistanceTreasure_Box::Builder::create(PlayerAI& player, bool canCancel)
{
    if (player.m_arenaLevel < GameData::g_nAIPickTreasureLevel)
        return nullptr;
    std::vector<UnitTreasure*> aside;
    BattleUnitObject* target = FirstTreasureUnit(player, [&](BattleUnitObject& c) {
        if (KindOf(c) != CardType::Treasure || !PassesProtect(player, c))
            return false;
        auto& box = static_cast<UnitTreasure&>(c);
        if (CheckPick(box, player, TreasureId::PreferredBox))
            return true;
        // Rejecting the box keeps the sweep going; when no target is found, every reachable
        // treasure has therefore been put aside.
        aside.push_back(&box);
        return false;
    });
    if (!target)
        for (UnitTreasure* box : aside)
            if (CheckPick(*box, player, 0)) {
                target = box;
                break;
            }
    return target
        ? MakeState<AIStateMoveToExceedDistanceTreasure_Box>(player, static_cast<UnitTreasure*>(target), canCancel)
        : nullptr;
}

AIStateMoveToExceedDistanceTreasure_Box::AIStateMoveToExceedDistanceTreasure_Box(PlayerAI& player, UnitTreasure* box,
                                                                                 bool canCancel)
    : AIState(player), m_lockBox(box)
{
    m_bHeroCanMove = false;
    m_bCanCancel = canCancel;
}

// Weighs the box against the counter unit the player is working on. With the box 6 away and that
// unit 4 away the walk may be cancelled; with the box 3 away it goes on, and equal distances allow
// cancelling. With no living counter unit, no hero or the AI switched off there is nothing to
// compare, so cancelling is allowed.
bool AIStateMoveToExceedDistanceTreasure_Box::CanCancel() const
{
    if (!m_bCanCancel)
        return false;
    if (!m_lockBox || m_lockBox->m_bKilled || !m_player.m_bAiOpen)
        return true;
    const AIAgainstCard* locked = m_player.LockedAgainstCard().get();
    if (!locked || !locked->m_unit || locked->m_unit->m_bKilled || !m_player.m_hero)
        return true;
    return HeroDistance(m_player, *m_lockBox) >= HeroDistance(m_player, *locked->m_unit);
}

void AIStateMoveToExceedDistanceTreasure_Box::execute()
{
    if (m_lockBox->m_bKilled)
        stop();
    if (!m_player.m_hero)
        return;
    // Any listed unit that holds the hero ends the box walk, whichever unit it is.
    if (AIUnit::CheckLockedByUnit(*m_player.m_hero, nullptr) != 0)
        stop();
    if (!AIUnit::CheckTreasureInList(*m_player.m_hero, *m_lockBox)) {
        MoveTo(m_player, *m_lockBox, GameData::g_fixMoveCompletedThreshold);
        return;
    }
    if (m_player.Energy() < AIMap::Current().TreasureUseEnergy(*m_lockBox))
        m_player.m_hero->m_fixCurrentMoveSpeed = Fix64::Zero; // waits at the box for the energy
}

void AIStateMoveToExceedDistanceTreasure_Box::stop()
{
    // The base state ends first, then the state manager, if there is one, is told that the pick
    // time may be reset. Each way of ending goes through here, including an opened box.
    AIState::stop();
    if (AIStateManager* manager = m_player.GetAIStateManager())
        manager->CanResetPickTreasureTime(true);
}

void AIStateMoveToExceedDistanceTreasure_Box::OnTreasureOpen(UnitTreasure& treasure, Player& opener)
{
    // Compared by address, so the opening of another box of the same id does not end this walk.
    if (&treasure != m_lockBox)
        return;
    stop();
    // Opening the box itself stamps the current logic time as the player's last card placement.
    // When someone else opened it, the manager is allowed to force another pick instead.
    if (&opener == &m_player)
        m_player.LastPlaceCardStamp = GameData::g_fixGameLogicTime;
    else if (AIStateManager* manager = m_player.GetAIStateManager())
        manager->CanForceToPickTreasure(true);
}

// ---- Purify bot ----------------------------------------------------------------------

std::shared_ptr<AIState> AIStateMoveToTreasure_BotPurify::Builder::create(PlayerAI& player, bool)
{
    Player* treasure = AIMap::Current().TreasurePlayer();
    if (!treasure || !player.m_hero)
        return nullptr;
    BattleUnitObject* best = nullptr;
    Fix64 bestDistance;
    // Looks at the whole list because the nearest bot is wanted, not the first. The strict
    // comparison keeps the earlier bot on a tie: distances of 7, 4 and 4 give the second bot.
    for (const auto& unit : treasure->m_listUnits) {
        if (unit->m_bKilled || IdOf(*unit) != TreasureId::PurifyBot || !PassesProtect(player, *unit))
            continue;
        const Fix64 d = HeroDistance(player, *unit);
        // The first fitting bot is taken without a comparison, so the starting value of the best
        // distance is never read.
        if (!best || d < bestDistance) {
            best = unit.get();
            bestDistance = d;
        }
    }
    return best ? MakeState<AIStateMoveToTreasure_BotPurify>(player, static_cast<UnitTreasure*>(best)) : nullptr;
}

AIStateMoveToTreasure_BotPurify::AIStateMoveToTreasure_BotPurify(PlayerAI& player, UnitTreasure* bot)
    : AIState(player), m_lockBot(bot)
{
    m_bHeroCanMove = false;
    m_bCanCancel = false;
}

void AIStateMoveToTreasure_BotPurify::execute()
{
    UnitHero* hero = m_player.m_hero.get();
    if (m_lockBot->m_bKilled || !hero || hero->m_bKilled)
        stop();
    if (!hero)
        return;
    const Fix64 own = hero->getEffect(kPurifyEffect);
    // The hero's own effect is a factor around one and is turned into percentage points: 1.25
    // gives 25. Negative infinity stands for no value and counts as zero, so it cannot swamp the
    // sum.
    Fix64 v = own == Fix64::NegativeInfinity ? Fix64::Zero : (own - Fix64::One) * Fix64(100);
    // Buffs still running add their values as they are, already on the scale of points: 25 from
    // the hero and 10 from a buff make 35.
    for (const auto& buff : hero->m_listBuff)
        if (!buff->isEnd())
            if (const auto it = buff->Effects().find(kPurifyEffect); it != buff->Effects().end())
                v += it->second;
    // The sum is worked out anew on each call, so the walk ends as soon as the effect has worn
    // off. With a threshold of 30, a sum of 35 walks on, while 25 stops without taking a step.
    if (v < GameData::g_nPickPurifyBotThreshold ||
        MoveTo(m_player, *m_lockBot, GameData::g_fixMoveCompletedThreshold) == MoveResult::ARRIVED)
        stop();
}

// ---- Arsenal towers --------------------------------------------------------------------

std::shared_ptr<AIState> AIStateMoveToTreasure_ArsenalTower::Builder::create(PlayerAI& player, bool)
{
    // Without a card in hand and at least one unit card there would be nothing to place in the
    // tower, so no walk is started.
    if (!player.m_bAIPlaceCardInArsenalTower || player.m_cardsInHands.m_listAllCard.empty() ||
        player.GetUnitCardAmount() <= 0)
        return nullptr;
    BattleUnitObject* u = FirstTreasureUnit(player, [&](BattleUnitObject& c) {
        return KindOf(c) == CardType::ArsenalTower && PassesProtect(player, c) && InVision(player, c);
    });
    return u ? MakeState<AIStateMoveToTreasure_ArsenalTower>(player, u) : nullptr;
}

AIStateMoveToTreasure_ArsenalTower::AIStateMoveToTreasure_ArsenalTower(PlayerAI& player, BattleUnitObject* tower)
    : AIState(player), m_lockArsenalTower(tower)
{
    m_bHeroCanMove = false;
}

void AIStateMoveToTreasure_ArsenalTower::execute()
{
    // A tower that already belongs to this player needs no card, so reaching that point by any
    // means ends the state.
    if (m_lockArsenalTower->m_bKilled || m_lockArsenalTower->m_player == &m_player)
        stop();
    // Two phases: walk until arrival, then try to place a card on each later call until one is
    // accepted. The arrival flag is never cleared, so the hero does not walk again in this state,
    // and the first try comes on the call after arrival.
    if (m_bMoveArrived) {
        if (m_player.PlaceCardInArsenalTower(*m_lockArsenalTower))
            stop();
    } else if (MoveTo(m_player, *m_lockArsenalTower, m_player.m_fixPlaceCardSizeUnit) == MoveResult::ARRIVED) {
        m_bMoveArrived = true;
        m_bHeroCanAttack = true;
    }
}

bool AIStateMoveToTreasure_ArsenalTower::canCancelInTargetDistance()
{
    // The limit itself still counts as near, unlike the energy test, where the limit already
    // counts as far.
    return m_player.m_hero && HeroDistance(m_player, *m_lockArsenalTower) > GameData::g_fixPlaceCardSizeUnit;
}

std::shared_ptr<AIState> AIStateMoveToExceedDistanceTreasure_ArsenalTower::Builder::create(PlayerAI& player, bool)
{
    if (player.GetUnitCardAmount() <= 0)
        return nullptr;
    BattleUnitObject* u = FirstTreasureUnit(
        player, [&](BattleUnitObject& c) { return PassesProtect(player, c) && KindOf(c) == CardType::ArsenalTower; });
    return u ? MakeState<AIStateMoveToExceedDistanceTreasure_ArsenalTower>(player, u) : nullptr;
}

AIStateMoveToExceedDistanceTreasure_ArsenalTower::AIStateMoveToExceedDistanceTreasure_ArsenalTower(
    PlayerAI& player, BattleUnitObject* tower)
    : AIState(player), m_lockArsenalTower(tower)
{
    m_bHeroCanMove = false;
    m_bCanCancel = false;
}

void AIStateMoveToExceedDistanceTreasure_ArsenalTower::execute()
{
    if (m_lockArsenalTower->m_bKilled || m_lockArsenalTower->m_player == &m_player)
        stop();
    // Keeps no arrival flag: each call takes a movement step and places a card only when that step
    // reports arrival. The placing result is not looked at; the state ends once the tower changes
    // to this player or is killed.
    if (MoveTo(m_player, *m_lockArsenalTower, m_player.m_fixPlaceCardSizeUnit) == MoveResult::ARRIVED)
        m_player.PlaceCardInArsenalTower(*m_lockArsenalTower);
}

// ---- Treasure slots --------------------------------------------------------------------

std::shared_ptr<AIState> AIStateMoveToTreasure_BoxAT3v3Treasure::Builder::create(PlayerAI& player, bool)
{
    // The map makes the whole choice here, so neither vision nor the protected unit is tested.
    MapTreasure* slot = AIMap::Current().GetNearestTreasure(player);
    return slot ? MakeState<AIStateMoveToTreasure_BoxAT3v3Treasure>(player, slot) : nullptr;
}

std::shared_ptr<AIState> AIStateMoveToTreasure_BoxATPickTreasure::Builder::create(PlayerAI& player, bool)
{
    MapTreasure* slot = AIMap::Current().GetNearestTreasure(player);
    return slot ? MakeState<AIStateMoveToTreasure_BoxATPickTreasure>(player, slot) : nullptr;
}

AIStateMoveToTreasure_BoxAT3v3Treasure::AIStateMoveToTreasure_BoxAT3v3Treasure(PlayerAI& player, MapTreasure* slot)
    : AIState(player), m_lockBox(slot)
{
    m_bHeroCanMove = false;
}

void AIStateMoveToTreasure_BoxAT3v3Treasure::execute()
{
    // The unit is read from the slot on each call, because the slot may hold none.
    UnitTreasure* unit = m_lockBox->Unit().get();
    // The slot must also stay ordered by this player; when its order passes to another, the state
    // stops.
    if (!unit || unit->m_bKilled || m_lockBox->OrderPlayer != &m_player) {
        stop();
        if (!unit)
            return;
    }
    if (!m_player.m_hero)
        return;
    if (!AIUnit::CheckTreasureInList(*m_player.m_hero, *unit)) {
        MoveTo(m_player, *unit, GameData::g_fixMoveCompletedThreshold);
        return;
    }
    m_player.m_hero->m_fixCurrentMoveSpeed = Fix64::Zero;
    m_bHeroCanAttack = true;
}

} // namespace HotFix_Common
