// Sections: frame and random stream | players | units | bullets and halos | map
#include "battle/loop/BattleDigest.h"

#include "battle/core/GameData.h"
#include "battle/model/buff/Buff.h"
#include "battle/model/buff/Halo.h"
#include "battle/model/buff/HaloManager.h"
#include "battle/model/bullet/BulletFactory.h"
#include "battle/model/bullet/BulletObject.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/SkillBase.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitArsenalTower.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitSoldier.h"
#include "battle/model/unit/UnitTreasure.h"
#include "battle/modes/maps/AdventureMapManager.h"
#include "battle/modes/maps/MapAdventureTD.h"
#include "battle/modes/maps/MapNavHelp.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/modes/maps/MapTreasure.h"

#include "lockstep/SRandom.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace HotFix_Common {

namespace {

using LockStep::StateHasher;

// Markers between lists, so that an element moved from one list to the next
// gives another digest.
constexpr std::int32_t kEndOfList = -1;

// One byte per flag, written as exactly 1 or 0.
void AddFlag(StateHasher& h, bool value) { h.add8(value ? 1 : 0); }

// A unit named by its id; "-" for none.
void AddUnitName(StateHasher& h, const BattleUnitObject* unit) { h.addText(unit ? unit->m_strUniqueId : "-"); }

// ---- Frame and random stream -------------------------------------------------------

void AddFrame(StateHasher& h)
{
    // The hash depends on the order of the calls as well as on the values, here and in the
    // functions below. Swapping two lines, or adding one, changes the digests that cover this part
    // and so the pinned test values.
    h.add32(GameData::g_uGameLogicFrame);
    h.addFix(GameData::g_fixGameLogicTime);
    AddFlag(h, GameData::g_bBattleEnd.load());
    AddFlag(h, GameData::g_bPause);
}

// ---- Players -----------------------------------------------------------------------

void AddCards(StateHasher& h, std::span<const std::shared_ptr<CardData>> cards)
{
    // The count goes in before the elements and fixes where the list ends. Card 7 in the first of
    // two lists is told from card 7 in the second even though the elements alone would read the
    // same.
    h.add32(static_cast<std::int32_t>(cards.size()));
    for (const auto& c : cards) {
        // A null card still writes two values, -1 and -1, so the cards after a gap keep their
        // place. A card without a base writes its slot id and then -1.
        h.add32(c ? c->m_nSlotId : kEndOfList);
        h.add32(c && c->m_cardBase ? c->m_cardBase->m_nCardId : kEndOfList);
    }
}

void AddPlayer(StateHasher& h, const Player& p)
{
    h.add32(p.m_nPlayerId);
    h.add32(p.Energy());
    h.add32(p.m_nTotalAddEnergy);
    h.add32(p.m_nTotalDecEnergy);
    h.addFix(p.m_nextAddEnergy);
    h.add32(p.m_nChangeCardTimes);
    h.add32(p.m_nPickBoxTimes);
    h.add32(p.m_nCardSlotIndex);
    h.add32(p.m_nKillUnitAmount);
    AddFlag(h, p.m_bHandleCard);
    h.add32(p.m_nHandleCardLockedFrame);
    AddFlag(h, p.m_bSurrender);
    // The queue enters by its length alone; two queues of equal length with different cards give
    // the same digest at this point.
    h.add32(static_cast<std::int32_t>(p.m_queuePlaceCard.size()));
    h.addFix(p.LastPlaceCardStamp);
    // Hand, deck and next cards go in list order, so a different shuffle of the same cards gives
    // another digest.
    AddCards(h, p.m_cardsInHands.m_listNormalCard);
    AddCards(h, p.m_listDecks);
    AddCards(h, p.m_listNextRandomCard);
    h.add32(static_cast<std::int32_t>(p.m_listPlacedCards.size()));
    for (const std::int32_t id : p.m_listPlacedCards)
        h.add32(id);
}

// ---- Units -------------------------------------------------------------------------

void AddBuff(StateHasher& h, const Buff& buff)
{
    // Serves the buffs of a unit and, through AddBullets, the halos of the halo manager, so a
    // field added here changes both the units part and the bullets part.
    AddFlag(h, buff.isEnd());
    h.add32(buff.OverlayTimes());
    h.addFix(buff.Time());
    h.add32(static_cast<std::int32_t>(buff.Effects().size()));
    // The pairs enter in the container's own order, which therefore has to be the same on each
    // machine that compares digests.
    for (const auto& [id, value] : buff.Effects()) {
        h.add32(id);
        h.addFix(value);
    }
}

// What a unit's kind adds to the state of every unit.
void AddKindState(StateHasher& h, const BattleUnitObject& u)
{
    // Hero and soldier exclude each other in this chain, while the tower and the treasure are
    // tested separately below. A kind derived from both a soldier and a tower would add both sets
    // of fields.
    if (const auto* hero = dynamic_cast<const UnitHero*>(&u)) {
        h.add32(hero->m_strength);
        h.addFix(hero->m_strengthNextRecovery);
        h.addFix(hero->m_strengthNextDec);
        h.addFix(hero->m_fixNextOpenTreasure);
        h.add32(static_cast<std::int32_t>(hero->m_listNearbyTreasure.size()));
    } else if (const auto* soldier = dynamic_cast<const UnitSoldier*>(&u)) {
        h.addVec(soldier->m_lockPathPoint);
    }
    if (const auto* tower = dynamic_cast<const UnitArsenalTower*>(&u)) {
        h.addFix(tower->m_nextMakeTime);
        // A tower with no unit in m_ucp writes 0, which keeps the number of fields the same in
        // both cases.
        h.add32(tower->m_ucp ? tower->m_ucp->unitId : 0);
        h.add32(static_cast<std::int32_t>(tower->m_listMakeUnits.size()));
    }
    if (const auto* box = dynamic_cast<const UnitTreasure*>(&u))
        h.add32(box->UseEnergy());
}

void AddUnit(StateHasher& h, const BattleUnitObject& u)
{
    h.addText(u.m_strUniqueId);
    h.add32(u.m_unitBase ? u.m_unitBase->m_id : 0);
    h.add32(static_cast<std::int32_t>(u.m_type));
    // Packs seven flags into one byte, a bit for each: a unit that is only inited (8) and has
    // started its attack (32) writes 40. IsInBattle() and m_bInBattle have separate bits, so a
    // difference between them shows. One bit, 128, is left for another flag.
    h.add8(static_cast<std::uint8_t>((u.m_bKilled ? 1 : 0) | (u.IsInBattle() ? 2 : 0) | (u.m_bInBattle ? 4 : 0) |
                                     (u.m_bInited ? 8 : 0) | (u.m_bCreateSkillRelease ? 16 : 0) |
                                     (u.m_bStartAttack ? 32 : 0) | (u.m_bFixedWeight ? 64 : 0)));
    h.add32(u.m_nDelayInBattle);
    h.addVec(u.m_fixv3LogicPosition);
    h.addVec(u.m_v3CurrentFaceDirection);
    h.addFix(u.m_fixHp);
    h.addFix(u.m_fixOrignalHp);
    h.addFix(u.m_fixDuration);
    h.addFix(u.m_fixActuallyDuration);
    h.addFix(u.m_fixAttackSpeed);
    h.addFix(u.m_fixCurrentMoveSpeed);
    // Targets are named by id and not by address, since addresses differ from run to run. The "-"
    // for no target also keeps "none" apart from an empty id.
    AddUnitName(h, u.m_toNearstInVision.m_target);
    h.addFix(u.m_toNearstInVision.m_distance);
    AddUnitName(h, u.m_lockedAttackUnit);
    h.add32(u.m_nPathIndex);
    h.add32(u.m_nContinuousAdjustMoveTimes);
    h.add32(static_cast<std::int32_t>(u.m_listAdjustMoveData.size()));
    // 0 stands for no current skill.
    h.add32(u.m_currentSkill ? u.m_currentSkill->skillId() : 0);
    h.add32(static_cast<std::int32_t>(u.m_listSkills.size()));
    // A skill adds just its next() value, so skills are told apart by their place in the list.
    for (const auto& skill : u.m_listSkills)
        h.addFix(skill->next());
    h.add32(static_cast<std::int32_t>(u.m_listBuff.size()));
    for (const auto& buff : u.m_listBuff)
        AddBuff(h, *buff);
    // A unit's halos are only counted here; AddBullets adds the state of the halos that the halo
    // manager lists.
    h.add32(static_cast<std::int32_t>(u.m_listHalo.size()));
    h.add32(static_cast<std::int32_t>(u.m_dicStatus.size()));
    // As with a buff's effects, the iteration order of this container and of m_dicEffects is part
    // of the digest.
    for (const auto& [id, count] : u.m_dicStatus) {
        h.add32(id);
        h.add32(count);
    }
    h.add32(static_cast<std::int32_t>(u.m_dicEffects.size()));
    for (const auto& [id, effect] : u.m_dicEffects) {
        h.add32(id);
        h.addFix(effect.Value);
    }
    // Comes last, so the fields that depend on the kind follow the ones shared by all units.
    AddKindState(h, u);
}

// ---- Bullets and halos -------------------------------------------------------------

void AddBullets(StateHasher& h)
{
    h.add32(static_cast<std::int32_t>(BulletFactory::g_listBullets.size()));
    // Bullets carry no id into the hash; each is known by its place in the list. Two equal sets of
    // bullets created in a different order can therefore give different digests.
    for (const auto& b : BulletFactory::g_listBullets) {
        AddFlag(h, b->m_bKilled);
        AddFlag(h, b->Splited());
        h.addVec(b->LogicPosition());
        h.addFix(b->FlyTime());
    }
    const HaloManager* halos = GameData::g_troopManager->m_haloManager.get();
    // A missing halo manager counts as 0 halos and hashes like an empty one.
    h.add32(halos ? static_cast<std::int32_t>(halos->HaloList().size()) : 0);
    if (halos)
        for (const auto& halo : halos->HaloList())
            AddBuff(h, *halo);
}

// ---- Map ---------------------------------------------------------------------------

void AddTreasure(StateHasher& h, const MapTreasure& t)
{
    h.add32(t.UnitId());
    h.addFix(t.NextRespawn());
    // A treasure whose unit is null writes "-", so its removal or respawn changes the digest even
    // while the other fields stay the same.
    AddUnitName(h, t.Unit().get());
}

void AddMap(StateHasher& h)
{
    const MapObject* map = MapObject::Current();
    // The presence flag is written before the early return: a battle without a map adds a single 0
    // byte, and one with a map starts with 1.
    AddFlag(h, map != nullptr);
    if (!map)
        return;
    h.add32(map->Id());
    AddFlag(h, map->HasEnded());
    AddFlag(h, map->AIStop);
    AddFlag(h, map->EnergyRecoveryStop);
    h.addFix(map->m_fixNextPoisonLogic);
    h.add32(map->m_fixPoisonHurtTime);
    // The flag tells whether a box follows, so the box's fields cannot be taken for the treasure
    // count that comes next.
    AddFlag(h, map->m_mtCenterEnergyBox != nullptr);
    if (map->m_mtCenterEnergyBox)
        AddTreasure(h, *map->m_mtCenterEnergyBox);
    h.add32(static_cast<std::int32_t>(map->TreasureList().size()));
    for (const auto& t : map->TreasureList())
        AddTreasure(h, *t);
    // The waves still to come of a tower-defence adventure.
    if (const auto* td = dynamic_cast<const MapAdventureTD*>(map)) {
        // Goes over pointers to the two lists, which avoids copying them; enemies come before
        // buildings. A wave adds its time alone, so a change to what it spawns does not show here.
        for (const auto* waves : {&td->m_respawnListEnemy, &td->m_respawnListBuilding}) {
            h.add32(static_cast<std::int32_t>(waves->size()));
            for (const MapRespawnList& w : *waves)
                h.addFix(w.time);
        }
    }
    // The tutorial's step and its clocks.
    if (const auto* tutorial = dynamic_cast<const MapNavHelp*>(map)) {
        h.add32(tutorial->Step());
        h.addFix(tutorial->m_poisonDelay);
        h.add32(tutorial->m_fDelayFrame);
    }
    // The battle-entry dialogue of an adventure map: its pages and its units.
    const AdventureMapBase* adventure =
        map->IsAdventure() ? AdventureMapManager::Instance().GetAdMapBaseByMapId(map->Id()) : nullptr;
    // Three cases end in a null dialogue: the map is no adventure, the manager has no entry for
    // its id, or the entry has no dialogue for this trigger. All three write the same 0 flag.
    const AdMapDialogue* dialogue = adventure
        ? adventure->GetDialogueByTrigger(static_cast<std::int32_t>(AdventureMapDialogueTrigger::BattleEnter))
        : nullptr;
    AddFlag(h, dialogue != nullptr);
    if (dialogue) {
        h.add32(dialogue->StartIndex());
        h.add32(dialogue->EndIndex());
        h.add32(static_cast<std::int32_t>(dialogue->m_listDialogueUnit.size()));
        // The unit's name goes in beside the entry's id, so an entry whose unit is not there ("-")
        // differs from one whose unit exists.
        for (const AdMapDialogueUnit& u : dialogue->m_listDialogueUnit) {
            h.add32(u.Id);
            AddUnitName(h, u.Unit.get());
        }
    }
}

} // namespace

// Continues from whatever `h` already holds and does not reset it, so what a caller added before
// counts as well. A part left out leaves no mark, so compare digests only when they were taken
// with the same parts. g_troopManager must be set before players, units or bullets are asked for.
void BattleDigest::Add(StateHasher& h, DigestParts parts)
{
    if (parts.frame)
        AddFrame(h);
    if (parts.random)
        h.add(LockStep::SRandom::randSeed, 8);
    // Either part needs the walk over teams and players, so team ids and both counts enter even
    // when only one of the two is asked for.
    if (parts.players || parts.units) {
        // Teams by id; a team's players by id (ids are unique within a battle).
        std::vector<const Troop*> teams(GameData::g_troopManager->listTroops().begin(),
                                        GameData::g_troopManager->listTroops().end());
        // `teams` is a copy of the pointers, so sorting it leaves the battle's own list as it was.
        // listTroops() is called twice above and must give the same container both times, or the
        // two iterators would not belong together.
        std::stable_sort(teams.begin(), teams.end(),
                         [](const Troop* a, const Troop* b) { return a->m_troopId < b->m_troopId; });
        h.add32(static_cast<std::int32_t>(teams.size()));
        for (const Troop* team : teams) {
            h.add32(team->m_troopId);
            std::vector<const Player*> players;
            for (const auto& p : team->m_listPlayer)
                players.push_back(p.get());
            // Sorted for the same reason as the teams: the order in which players joined the list
            // must not affect the digest.
            std::stable_sort(players.begin(), players.end(),
                             [](const Player* a, const Player* b) { return a->m_nPlayerId < b->m_nPlayerId; });
            h.add32(static_cast<std::int32_t>(players.size()));
            for (const Player* p : players) {
                if (parts.players)
                    AddPlayer(h, *p);
                // A player's units follow directly after that player's own fields, not in a second
                // pass, which ties each unit to its owner.
                if (parts.units) {
                    h.add32(static_cast<std::int32_t>(p->m_listUnits.size()));
                    for (const auto& u : p->m_listUnits)
                        AddUnit(h, *u);
                }
            }
        }
    }
    if (parts.units) {
        const auto& weights = GameData::g_troopManager->m_listUnitsOrderByWeight;
        h.add32(static_cast<std::int32_t>(weights.size()));
        // The units' state is already in, so names are enough here. What this adds is the order:
        // two units that swap places in the weight list change the digest.
        for (const BattleUnitObject* u : weights)
            AddUnitName(h, u);
    }
    if (parts.bullets)
        AddBullets(h);
    if (parts.map)
        AddMap(h);
}

std::uint64_t BattleDigest::Of(DigestParts parts)
{
    // Starts a fresh hasher on each call, so the result does not depend on earlier digests.
    StateHasher h;
    Add(h, parts);
    return h.value();
}

} // namespace HotFix_Common
