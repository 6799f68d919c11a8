/*
 * Runs a crystal battle from set-up to result. The constructor loads the wave table, OnBattleInit
 * reads routes and respawn points from the scene, and OnBattleInited makes the crystals, towers
 * and treasure team before handing out orders, energy and cards. Each frame then checks the
 * crystals, sends a due wave and refreshes the computer players' treasure orders. Hero and tower
 * deaths feed boxes into m_listTreasureUnit, which those orders search. The two crystal pointers
 * link the parts: they trigger the end and decide the winner.
 */
#include "battle/modes/maps/Map3V3.h"

#include "battle/core/GameData.h"
#include "battle/detail/BlockPool.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardLevel.h"
#include "battle/model/card/CardLevelEffect.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitBuilding.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitTreasure.h"
#include "battle/modes/PlayerFactory.h"
#include "battle/modes/ai/AIOperator.h"
#include "battle/modes/ai/PlayerAI.h"
#include "battle/modes/maps/Map3V3TroopManager.h"
#include "battle/modes/maps/MapTreasure.h"
#include "battle/modes/maps/ModeMarkers.h"
#include "battle/modes/maps/ModeResults.h"
#include "battle/net/UDPManager.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "lockstep/SRandom.h"
#include "services/assets/ABManager.h"
#include "services/util/EngineTools.h"

#include <algorithm>
#include <utility>

namespace HotFix_Common {

namespace {

// Returns 0 for a player without a troop; GetResult relies on 0 meaning that no team has won.
std::int32_t TroopOf(const Player& p) { return p.m_troop ? p.m_troop->m_troopId : 0; }

// The computer players' orders are given anew at every respawn and treasure:
// they take recycled blocks.
template <typename T, typename... Args>
std::shared_ptr<AIOperator> Order(Args&&... args)
{
    return std::allocate_shared<T>(detail::PoolAllocator<T>(), std::forward<Args>(args)...);
}

} // namespace

Map3V3::Map3V3(const MapInfo& info, UDPManager* net) : MapObject(info, net)
{
    m_strMapPath = "Map3V3";
    m_strAbName = ABManager::BattleMap3V3;
    m_strPositionPath = "Positions3V3";
    m_strAStarPath = "AStarMap3v3";
    m_strDataPath = "Level/Map3V3/map3v3.bytes";
    playerCardRemoveType = PlayerCardRemoveType::SetCardNull;
    m_crystalId = kCrystalId;
    m_mapUnitEffects = std::make_shared<CardLevelEffect>("[[[1,-8000]],[],[]]");
    m_bShowSoldierAmount = true;
    m_bShowDrawCard = false;
    m_bCanDrawCard = false;
    m_nPlayerUnitAmountMax = kUnitLimit;
    // The wave units are checked only after a successful load; otherwise the load error alone is
    // recorded.
    if (const std::optional<std::string> error = Map3V3TroopManager::Instance().Init())
        AddLoadError(*error);
    else
        CheckWaveUnits(Map3V3TroopManager::Table(), Map3V3TroopManager::kTablePath);
}

std::int32_t Map3V3::MapTreasureUseEnergy(std::int32_t /*unitId*/) { return 0; }

std::optional<std::string> Map3V3::MapTreasureSkin(std::int32_t /*unitId*/) { return "box1_0"; }

void Map3V3::OnBattleInit()
{
    for (const Engine::Transform* point : ModeMarkers::Numbered(ModeMarkers::Find(sceneObject, "RespawnList")))
        m_listRespawn.push_back(ModeMarkers::Position(*point));
    if (const Engine::Transform* paths = ModeMarkers::Find(sceneObject, "PathList")) {
        m_listPath1 = ModeMarkers::Routes(paths->findChild("1"));
        m_listPath2 = ModeMarkers::Routes(paths->findChild("2"));
    }
    if (const Engine::Transform* lanes = ModeMarkers::Find(sceneObject, "SoldierPathList")) {
        m_listSoldierPath1 = ModeMarkers::Routes(lanes->findChild("1"));
        m_listSoldierPath2 = ModeMarkers::Routes(lanes->findChild("2"));
    }
    // A wrong lane count is only logged here. LogicWaves tests the same sizes and then lets the
    // waves pass without making soldiers, so its lane indexing stays in range.
    if (m_listSoldierPath1.size() != kLanes || m_listSoldierPath2.size() != kLanes)
        EngineTools::LogError("错误：小兵的移动路径数量!=3");
}

void Map3V3::OnPlayerPlaceCardEnd(Player& player, std::int32_t cardId, std::int32_t level)
{
    (void)player.addCardToDecks(cardId, 1, 0, level, true);
}

AIStateBuilderLists Map3V3::CreateAIStateManager(const PlayerAI& /*ai*/)
{
    using K = AIStateKind;
    // Only the first of the two state lists is filled; the treasure map also uses the second.
    return {
        {K::MoveToTreasure_Box, K::Avoid_Magic, K::Avoid_Building, K::Avoid_Soldier, K::Avoid_Hurt2, K::Avoid_Hurt3},
        {}};
}

// Makes a separate owner player in the troop, then its crystal at the base whose id equals the
// troop id, then its towers. Must run before the marches are ordered, because SetPlayerAIOperator
// takes the enemy crystal as its target.
void Map3V3::CreateCrystalAndTowers(std::int32_t troopId)
{
    TroopManager& tm = *GameData::g_troopManager;
    Troop* troop = tm.getTroop(troopId);
    if (!troop)
        troop = tm.addTroop(std::make_unique<Troop>(troopId));
    // The owner's index is the number of players already in the troop, so after three players (0
    // to 2) it gets 3.
    Player* owner =
        PlayerFactory::create(nullptr, *troop, static_cast<std::int32_t>(troop->m_listPlayer.size()), &Net());
    (troopId == 1 ? player1 : player2) = owner;
    UnitCreateParams crystal(kCrystalId, CardType::Building);
    crystal.position = getBasePosition(troopId);
    const auto made = owner->createUnit(crystal, 1, nullptr, nullptr, 0);
    // If no crystal was made the member stays null, and the null tests in OnLogic and GetResult
    // leave that side out.
    if (!made.empty())
        (troopId == 1 ? m_Crystal1 : m_Crystal2) = made.front();
    else
        EngineTools::LogError("Map3V3: troop " + std::to_string(troopId) + " has no crystal (unit " +
                              std::to_string(kCrystalId) + " was not made)");
    for (const Engine::Transform* marker : ModeMarkers::Numbered(ModeMarkers::Find(sceneObject, "TowerList"))) {
        const auto* tower = marker->gameObject().getComponent<CrystalBehaviourScript>();
        // One marker list serves both teams; each call takes the towers of its own troop and skips
        // children without the script component.
        if (!tower || tower->TroopId != troopId)
            continue;
        UnitCreateParams ucp(kTowerId, CardType::Building);
        ucp.position = ModeMarkers::Position(*marker);
        (void)owner->createUnit(ucp, 1, nullptr, nullptr, 0);
    }
}

// The order matters: the crystals exist before the computer players get their attack orders, and
// the treasure team is added before the energy loop, so its player gets start energy too. Hands
// are filled last, and the treasure team is left out of that step.
void Map3V3::OnBattleInited()
{
    TroopManager& tm = *GameData::g_troopManager;
    CreateCrystalAndTowers(1);
    CreateCrystalAndTowers(2);
    tm.OnMapInited();
    AddTreasureTroop();
    for (const std::int32_t troopId : {1, 2})
        if (const Troop* troop = tm.getTroop(troopId))
            for (const auto& p : troop->m_listPlayer)
                if (p->m_bAiOpen)
                    SetPlayerAIOperator(*p);
    for (const Troop* troop : tm.listTroops())
        for (const auto& p : troop->m_listPlayer)
            p->Energy(GameData::g_nInitEnergy);
    for (const Troop* troop : tm.listTroops()) {
        if (troop->m_troopId == TroopManager::TreasureTroopId)
            continue;
        // All the work is in the condition: cards are drawn until the deck is empty or
        // DecksToCards refuses one. Testing the count alone would loop forever on a refusal.
        for (const auto& p : troop->m_listPlayer)
            while (p->getDecksCount() > 0 && p->DecksToCards()) {
            }
    }
}

void Map3V3::OnLogic()
{
    TroopManager& tm = *GameData::g_troopManager;
    if (const Player* local = tm.getPlayer(Net().PlayerId()); local && local->m_bSurrender)
        GameToExit();
    // A fallen crystal ends the battle. A crystal-kind unit does it by its own
    // death rule; this covers a crystal row of another kind.
    if (((m_Crystal1 && m_Crystal1->bKilled()) || (m_Crystal2 && m_Crystal2->bKilled())) && !HasEnded()) {
        // HasEnded keeps this from running again on later frames, and the return keeps a new wave
        // from appearing on the frame the battle ends.
        GameToEnd(-1, false, nullptr);
        return;
    }
    LogicWaves();
    LogicTreasureOrders();
}

// Sends at most one wave per call. If two waves are already due, the second leaves on the next
// frame, because Next runs once at the end and the time test is made again only then.
void Map3V3::LogicWaves()
{
    Map3V3TroopManager& table = Map3V3TroopManager::Instance();
    const MapRespawnList* wave = table.Current();
    if (!wave || GameData::g_fixGameLogicTime < wave->time)
        return;
    const bool lanes = m_listSoldierPath1.size() == kLanes && m_listSoldierPath2.size() == kLanes;
    if (lanes && player1 && player2) {
        ++m_nWavesSpawned;
        for (const MapRespawnUnit& entry : wave->List) {
            // Starts from a copy of the wave's effect, or an empty one, so that the table's own
            // object is not shared with the units. When the entry has a level and its card has
            // that level, the level's effect is joined on; otherwise `level` stays null and the
            // wave effect stands alone.
            std::shared_ptr<const CardLevelEffect> effect = wave->Effect
                ? wave->Effect->Clone()
                : std::allocate_shared<CardLevelEffect>(detail::PoolAllocator<CardLevelEffect>());
            std::shared_ptr<const CardLevel> level;
            if (entry.Level > 0)
                if (const auto card = CardManager::Instance().getCardById(entry.UnitId))
                    if ((level = card->getLevelEffect(entry.Level)))
                        effect = CardLevelEffect::Concat(effect.get(), level->m_levelEffect.get(), 1);
            // Each entry is made once per lane and side, so one entry gives 3 x 2 = 6 createUnit
            // calls, in the fixed order of lane first, then side 1 before side 2.
            for (std::size_t lane = 0; lane < static_cast<std::size_t>(kLanes); ++lane) {
                for (const std::int32_t side : {1, 2}) {
                    UnitCreateParams ucp(entry.UnitId, CardType::Building);
                    ucp.position = getBasePosition(side);
                    // The unit takes a copy of the lane path of its own, and
                    // the units of one entry share its read-only effect.
                    HotFix_Common::MapPath& path = (side == 1 ? m_listSoldierPath1 : m_listSoldierPath2)[lane];
                    // Built from an empty owner, this pointer refers to the vector's element
                    // without owning it: it never deletes the path and does not keep it alive. It
                    // is valid only while the lane vector is neither resized nor destroyed.
                    ucp.mapPath =
                        std::shared_ptr<HotFix_Common::MapPath>(std::shared_ptr<HotFix_Common::MapPath>(), &path);
                    (void)(side == 1 ? player1 : player2)->createUnit(ucp, 1, effect, level, 0);
                }
            }
        }
    }
    // Moves on even when the wave was skipped for missing lanes or owners; otherwise the same due
    // wave would be tried on every frame.
    table.Next();
}

// Keeps at most one pick-up order at the front of each computer player's queue. A live target is
// left alone, a stale order is removed, and a new one goes in front of the march, which stays
// queued behind it.
void Map3V3::LogicTreasureOrders()
{
    TroopManager& tm = *GameData::g_troopManager;
    for (const std::int32_t troopId : {1, 2}) {
        const Troop* troop = tm.getTroop(troopId);
        if (!troop)
            continue;
        for (const auto& p : troop->m_listPlayer) {
            auto* ai = p->m_bAiOpen ? dynamic_cast<PlayerAI*>(p.get()) : nullptr;
            if (!ai)
                continue;
            if (const AIOperator* first = ai->FirstOperator(); first && first->Type() == AIOperatorType::PickTreasure) {
                const BattleUnitObject* target = first->Target();
                // The address is compared with the listed boxes before Alive looks at the target,
                // so a pointer that matches no box is not followed.
                const bool live = std::any_of(m_listTreasureUnit.begin(), m_listTreasureUnit.end(),
                                              [&](const auto& box) { return box.get() == target && Alive(target); });
                if (live)
                    continue;
                ai->RemoveFirstOprator();
            }
            // A player with 5 units, the limit CanPickupTreasure applies to unit boxes, is not
            // sent out; one with 4 still is.
            if (ai->getUnitAmount() > 4)
                continue;
            if (UnitTreasure* box = GetNearestTreasure(*ai))
                ai->AddFirstOperator(Order<AIOperator::PickTreasure>(box));
        }
    }
}

// Finds the nearest box first and tests the vision range once at the end, which suffices because
// every other box is at least as far. The range is inclusive, and of two equally near boxes the
// one made earlier wins. A dead or absent hero gets null.
UnitTreasure* Map3V3::GetNearestTreasure(const Player& player) const
{
    const UnitHero* hero = player.m_hero.get();
    if (!Alive(hero))
        return nullptr;
    UnitTreasure* best = nullptr;
    LockStep::Fix64 bestDistance;
    for (const auto& box : m_listTreasureUnit) {
        if (!Alive(box.get()))
            continue;
        const LockStep::Fix64 d = LockStep::FixVector3::Distance(box->m_fixv3LogicPosition, hero->m_fixv3LogicPosition);
        if (!best || d < bestDistance) {
            best = box.get();
            bestDistance = d;
        }
    }
    return best && bestDistance <= hero->m_fixVisionDistance ? best : nullptr;
}

// Distance is taken from the slot's respawn position, not from the unit. Success writes
// OrderPlayer, so a second call skips that slot; calling this just to look would claim the
// treasure.
UnitTreasure* Map3V3::GetNearestMagicTreasure(Player& player)
{
    const UnitHero* hero = player.m_hero.get();
    if (!Alive(hero))
        return nullptr;
    MapTreasure* best = nullptr;
    LockStep::Fix64 bestDistance;
    for (const auto& t : m_listTreasure) {
        const UnitTreasure* unit = t->Unit().get();
        if (!Alive(unit) || t->UnitId() != 4002 || t->OrderPlayer)
            continue;
        const LockStep::Fix64 d = LockStep::FixVector3::Distance(t->RespawnPosition(), hero->m_fixv3LogicPosition);
        if (!best || d < bestDistance) {
            best = t.get();
            bestDistance = d;
        }
    }
    if (!best || bestDistance > hero->m_fixVisionDistance)
        return nullptr;
    best->OrderPlayer = &player;
    return best->Unit().get();
}

void Map3V3::MapAILogic()
{
    const Troop* troop = GameData::g_troopManager->getTroop(1);
    if (!troop)
        return;
    for (const auto& p : troop->m_listPlayer) {
        if (!Alive(p->m_hero.get()))
            continue;
        // Drawn for each player with a live hero, before it is known whether a computer plays it.
        // Moving the draw below the cast would change how many random numbers are used.
        const std::int32_t r = LockStep::SRandom::Range(0, 2);
        auto* ai = dynamic_cast<PlayerAI*>(p.get());
        if (ai && static_cast<std::int32_t>(p->m_listUnits.size()) <= r + 1 && GetNearestTreasure(*p))
            ai->AddFirstOperator(Order<AIOperator>());
    }
}

// Replaces the whole queue, so a pending pick-up order is dropped as well. Without a route the
// attack on the crystal is the only order left.
void Map3V3::SetPlayerAIOperator(Player& player)
{
    auto* ai = dynamic_cast<PlayerAI*>(&player);
    if (!ai)
        return;
    ai->LogAITrace("SetPlayerAIOperator clear");
    ai->ClearAIOperator();
    const std::int32_t troopId = TroopOf(player);
    ai->AddOperator(Order<AIOperator::AttackUnit>(GetEnemyCrystal(troopId)));
    const HotFix_Common::MapPath* route = GetRandomPath(troopId);
    if (!route)
        return;
    const auto& points = route->ListPoint();
    // Every point is pushed to the front, so the route is walked backwards to come out forwards:
    // for points A, B, C the queue grows from attack to C, B C, A B C, each followed by the
    // attack.
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        ai->LogAITrace("AddFirstOperator");
        ai->AddFirstOperator(Order<AIOperator::Move>(*it));
    }
}

// Any troop id other than 1 takes the second list. The empty test comes first because there would
// be no valid index to draw.
const HotFix_Common::MapPath* Map3V3::GetRandomPath(std::int32_t troopId)
{
    const std::vector<HotFix_Common::MapPath>& routes = troopId == 1 ? m_listPath1 : m_listPath2;
    if (routes.empty())
        return nullptr;
    return &routes[static_cast<std::size_t>(LockStep::SRandom::Range(0, static_cast<std::int32_t>(routes.size())))];
}

// Does nothing until m_player is set, so a death before the treasure team exists leaves no box.
// Units of other kinds are not listed, which keeps null pointers out of m_listTreasureUnit.
void Map3V3::CreateTreasureBox(const LockStep::FixVector3& position)
{
    if (!m_player)
        return;
    UnitCreateParams ucp(kBoxTreasureId, CardType::None);
    ucp.position = position;
    for (const auto& unit : m_player->createUnit(ucp, 1, nullptr, nullptr, 0))
        if (auto box = std::dynamic_pointer_cast<UnitTreasure>(unit))
            m_listTreasureUnit.push_back(std::move(box));
}

// Does not call the base handler, unlike the other two maps' versions.
void Map3V3::OnHeroDie(UnitHero& hero)
{
    Player* owner = hero.m_player;
    if (!owner)
        return;
    owner->ToRespawn();
    CreateTreasureBox(hero.m_fixv3LogicPosition);
    // Energy is brought to the start value from either side: with a start of 5, a player holding 8
    // loses 3 and one holding 2 gains 3.
    const std::int32_t init = GameData::g_nInitEnergy;
    if (owner->Energy() > init)
        (void)owner->decEnergy(owner->Energy() - init, true);
    else if (owner->Energy() < init)
        owner->addEnergy(init - owner->Energy(), false);
    // The new march is queued before the current AI state is cleared, so the player has orders
    // again when its state is dropped.
    if (auto* ai = owner->m_bAiOpen ? dynamic_cast<PlayerAI*>(owner) : nullptr) {
        SetPlayerAIOperator(*ai);
        if (AIStateManager* states = ai->GetAIStateManager())
            states->ClearCurrentAiState();
    }
}

void Map3V3::OnBuildingDie(UnitBuilding& building)
{
    if (!building.m_unitBase || building.m_unitBase->m_id != kTowerId)
        return;
    // A tower can die with hit points left; that death is not counted but still leaves a box.
    if (building.m_fixHp <= LockStep::Fix64::Zero)
        ++m_nTowersKilledByDamage;
    CreateTreasureBox(building.m_fixv3LogicPosition);
}

LockStep::FixVector3 Map3V3::GetHeroRespawnPosition(std::int32_t /*baseId*/, std::int32_t troopId, std::int32_t index)
{
    if (troopId <= 0 || static_cast<std::size_t>(troopId) > m_listRespawn.size())
        return getRandomPosition();
    // Indexes 5 to 9 reuse the places of 0 to 4. Index 7 becomes 2, an even number, and gives -(2
    // / 2) = -1 along z; index 3 gives 3 / 2 + 1 = 2.
    std::int32_t i = index >= 5 ? index - 5 : index;
    LockStep::FixVector3 at = m_listRespawn[static_cast<std::size_t>(troopId - 1)];
    if (i > 0)
        at.z = at.z + LockStep::Fix64(i % 2 == 1 ? i / 2 + 1 : -(i / 2));
    return at;
}

// Treasures 4001 and 4003 need a free unit place and 4002 needs room for a card. Other ids,
// including 0 for a treasure without a unit row, can be picked up. Energy plays no part here.
MapObject::PickCheckResult Map3V3::CanPickupTreasure(UnitTreasure& treasure, Player& player)
{
    const std::int32_t id = treasure.m_unitBase ? treasure.m_unitBase->m_id : 0;
    if (id == 4001 || id == 4003)
        return player.getUnitAmount() < kUnitLimit ? PickCheckResult::OK : PickCheckResult::NO_Unit;
    if (id == 4002)
        return player.getAllCardAmount() < GameData::g_nMaxCards ? PickCheckResult::OK : PickCheckResult::NO_Card;
    return PickCheckResult::OK;
}

std::vector<MapObject::PlayerScorePacket> Map3V3::GetResult(std::int32_t /*value*/)
{
    std::int32_t winner = 0;
    // The winner is read from the surviving crystal's owner; if that crystal or its owner is
    // missing the result is 0 and no team scores.
    const auto ownerTroop = [](const std::shared_ptr<BattleUnitObject>& crystal) {
        return crystal && crystal->m_player ? TroopOf(*crystal->m_player) : 0;
    };
    // Crystal 1 is tested first, so if both have fallen the owner of crystal 2 wins.
    if (m_Crystal1 && m_Crystal1->bKilled())
        winner = ownerTroop(m_Crystal2);
    else if (m_Crystal2 && m_Crystal2->bKilled())
        winner = ownerTroop(m_Crystal1);
    return ModeResults::CrystalResult(
        [&](const Player&, const Troop& troop) { return winner != 0 && troop.m_troopId == winner ? 1 : 0; }, 0);
}

} // namespace HotFix_Common
