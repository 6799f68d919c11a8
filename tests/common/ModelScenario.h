#pragma once
// The seeded scenarios of the battle model, shared by its tests and its
// benchmark: a small card and unit table, a map with the base rules, a world
// of units in two teams, and a scripted battle of players placing, changing
// and drawing cards whose digest is pinned.

#include "battle/core/GameData.h"
#include "battle/loop/BattleSession.h"
#include "battle/loop/BattleWorld.h"
#include "battle/model/bullet/BulletFactory.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitManager.h"
#include "battle/modes/PlayerFactory.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/net/UDPManager.h"
#include "lockstep/SRandom.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ModelScenario {

using namespace HotFix_Common;
using LockStep::Fix64;
using LockStep::FixVector3;

// Card rows: [id, -, kind, colour, race, energy, number, -, text, inList,
// AI catalog, AI sort, levels, voice, view].
inline const char* kCardTable = R"([
  [101, 0, 1, 0, 1, 3, 0, 0, "", 1, 8192, 0, [], "", ""],
  [102, 0, 1, 0, 2, 1, 0, 0, "", 1, 0, 0, [], "", ""],
  [103, 0, 1, 0, 0, 2, 0, 0, "", 1, 24576, 0, [], "", ""],
  [104, 0, 1, 0, 0, 2, 0, 0, "", 1, 0, 0, [], "", ""],
  [201, 0, 2, 0, 0, 4, 0, 0, "", 1, 0, 0, [], "", ""],
  [301, 0, 3, 0, 0, 2, 0, 0, "", 1, 0, 0, [], "", ""],
  [3001, 0, 4, 0, 1, 0, 0, 0, "", 0, 0, 0,
     [[1, "[[[1, 100]], [], []]", ""], [2, "[[[17, 150]], [], []]", ""]], "", ""],
  [3002, 0, 4, 0, 2, 0, 0, 0, "", 0, 0, 0, [], "", ""],
  [3003, 0, 4, 0, 3, 0, 0, 0, "", 0, 0, 0, [], "", ""]
])";

// Unit rows: [id, name, skin, kind, -, reach, hp, -, speed, life,
// [y, height, body width, width, weight], race, armour, scale, -, -, -, -,
// vision, extra reach, anti-stealth, attributes, AI catalog, AI sort, avoid, skills].
inline const char* kUnitTable = R"([
  [101, "s101", "s", 1, "", 75, 100, 1, 150, 0, [0, 50, 30, 30, 5], 1, 1, 1, 0, 0, 0, 0, 450, 0, 0, [], 0, 0, 0, []],
  [102, "s102", "s", 1, "", 75, 100, 1, 150, 0, [0, 50, 30, 30, 5], 2, 1, 1, 0, 0, 0, 0, 450, 0, 0, [], 0, 0, 0, []],
  [103, "s103", "s", 1, "", 75, 100, 1, 150, 0, [0, 50, 30, 30, 8], 0, 16, 1, 0, 0, 0, 0, 450, 0, 0, [], 0, 0, 0, []],
  [104, "s104", "s", 1, "", 75, 100, 1, 150, 0, [0, 50, 30, 30, 5], 0, 1, 1, 0, 0, 0, 0, 450, 0, 1, [], 0, 0, 0, []],
  [201, "b201", "b", 2, "", 0, 500, 1, 0, 30, [0, 80, 60, 60, 20], 0, 2, 1, 0, 0, 0, 0, 300, 0, 0, [], 0, 0, 0, []],
  [301, "m301", "m", 3, "", 0, 1, 1, 0, 2, [0, 0, 0, 0, 0], 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, [], 0, 0, 0, []],
  [701, "t701", "t", 7, "", 0, 800, 1, 0, 0, [0, 80, 45, 45, 30], 0, 2, 1, 0, 0, 0, 0, 300, 0, 0, [], 0, 0, 0, []],
  [3001, "h3001", "h", 4, "", 150, 1000, 1, 300, 0, [0, 100, 37.5, 37.5, 10], 1, 1, 1, 0, 0, 0, 0, 600, 0, 0, [], 0, 0, 0, []],
  [3002, "h3002", "h", 4, "", 150, 1000, 1, 300, 0, [0, 100, 37.5, 37.5, 10], 2, 1, 1, 0, 0, 0, 0, 600, 0, 0, [], 0, 0, 0, []],
  [3003, "h3003", "h", 4, "", 150, 1000, 1, 300, 0, [0, 100, 37.5, 37.5, 10], 3, 1, 1, 0, 0, 0, 0, 600, 0, 0, [], 0, 0, 0, []]
])";

// Loads both tables (the card table first: unit rows look their card up).
inline bool LoadScenarioTables()
{
    return !CardManager::Instance().InitAsync(kCardTable) && !UnitManager::Instance().InitAsync(kUnitTable);
}

// Hands that close their gaps, drawing allowed, no start wait, no per-frame
// map rules and for the battle-ready step only the players' map-ready step (no
// treasure team, towers or treasures: these scenarios pin the model alone),
// and heroes at x -6 for team 1 and +6 for the others.
class ScenarioMap : public MapObject {
public:
    ScenarioMap()
    {
        IsGameStartNeedWait = false;
        m_bCanDrawCard = true;
        playerCardRemoveType = PlayerCardRemoveType::DeleteFromList;
    }
    FixVector3 GetHeroRespawnPosition(std::int32_t, std::int32_t troopId, std::int32_t index) override
    {
        return {Fix64(troopId == 1 ? -6 : 6), Fix64::Zero, Fix64(index * 2 - 3)};
    }
    void OnBattleInited() override { GameData::g_troopManager->OnMapInited(); }
    void OnLogic() override {}
    void OnHeroDie(UnitHero&) override {}
    void GameToEnd(std::int32_t, bool, UnitHero*) override { GameData::g_bBattleEnd.store(true); }
};

// The script's own stream: the battle's random stream is the simulation's alone.
struct Lcg {
    std::uint64_t state;
    std::uint32_t next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    }
    std::int32_t below(std::int32_t n) { return static_cast<std::int32_t>(next() % static_cast<std::uint32_t>(n)); }
};

// The energy and card constants of the scenarios (a battle reset keeps them).
inline void SetScenarioConstants()
{
    GameData::g_nMaxEnergy = 99;
    GameData::g_nEnergyRecovery = 4;
    GameData::g_nInitEnergy = 0;
    GameData::g_nMaxCards = 4;
    GameData::g_nDrawCardEnergy = 1;
}

// The globals of a fresh battle on a ScenarioMap of 40 x 40 around the
// origin, for the scenarios that run the model without a session.
inline std::shared_ptr<ScenarioMap> ResetScenarioBattle(Packet::RoomType room)
{
    ResetBattle(room);
    SetScenarioConstants();
    GameData::g_v2MapSize = {Fix64(40), Fix64(40)};
    GameData::g_v2MapCenter = {};
    UDPManager::g_gameMatchedPacket = nullptr;
    auto map = std::make_shared<ScenarioMap>();
    GameData::g_map = map;
    return map;
}

// What the scenario battles start from beside their start packet: `map` (a
// ScenarioMap unless the scenario has rules of its own) without a level, on
// 40 x 40 cells around the origin; the network manager of player
// `localPlayerId`. The energy and card constants are set here.
inline BattleSession::Content ScenarioContent(std::shared_ptr<MapObject> map = std::make_shared<ScenarioMap>(),
                                              std::int32_t localPlayerId = 1)
{
    SetScenarioConstants();
    BattleSession::Content content;
    content.localPlayerId = localPlayerId;
    content.map = std::move(map);
    content.level = BattleSession::Level::None;
    content.mapSize = {Fix64(40), Fix64(40)};
    return content;
}

// A start packet of `room` whose random stream starts at `seed`, without seats.
inline Packet::GameInitPacket ScenarioStart(Packet::RoomType room, std::uint32_t seed)
{
    Packet::GameInitPacket start;
    start.set_gametype(room);
    start.set_randomseed(seed);
    return start;
}

// Two seats, players `firstId` (team 1) and `firstId` + 1 (team 2), with ten
// energy and a deck of the scenario's cards, in a start packet of `room` with
// seed 77.
inline Packet::GameInitPacket TwoSeatStart(Packet::RoomType room = Packet::ROOM_SINGLE, std::int32_t firstId = 2001)
{
    Packet::GameInitPacket start = ScenarioStart(room, 77u);
    for (std::int32_t i = 0; i < 2; ++i) {
        Packet::PlayerPacket& p = *start.add_players();
        p.set_playerid(firstId + i);
        p.set_team(1 + i);
        p.set_race(1 + i);
        p.set_energy(10);
        for (const std::int32_t card : {101, 102, 103, 104})
            p.add_cards()->set_cardid(card);
    }
    return start;
}

// Starts `session` or throws with the reason it did not start.
inline void StartOrThrow(BattleSession& session, const Packet::GameInitPacket& start, BattleSession::Content content,
                         Engine::Runtime* runtime = nullptr)
{
    if (std::optional<std::string> fault = session.Start(start, std::move(content), runtime))
        throw std::runtime_error("the scenario battle does not start: " + *fault);
}

inline Troop& TeamOf(std::int32_t id)
{
    if (Troop* t = GameData::g_troopManager->getTroop(id))
        return *t;
    return *GameData::g_troopManager->addTroop(std::make_unique<Troop>(id));
}

// `count` soldiers, alternately of team 1 and 2, at seeded positions on the
// map (the benchmark's world; the players have no heroes).
inline void MakeWorld(std::int32_t count, std::uint64_t seed)
{
    ResetScenarioBattle(Packet::ROOM_2V2);
    static_cast<void>(LoadScenarioTables());
    Player& a = *TeamOf(1).addPlayer(std::make_unique<Player>(1, 0));
    Player& b = *TeamOf(2).addPlayer(std::make_unique<Player>(2, 1));
    Lcg lcg{seed};
    const std::int32_t rows[] = {101, 102, 104};
    for (std::int32_t i = 0; i < count; ++i) {
        UnitCreateParams ucp(rows[lcg.below(3)], CardType::Soldier);
        ucp.position = {Fix64::FromRaw(lcg.below(40 * 4096) - 20 * 4096), Fix64::Zero,
                        Fix64::FromRaw(lcg.below(40 * 4096) - 20 * 4096)};
        (i % 2 == 0 ? a : b).createUnit(ucp, 1, nullptr, nullptr, 0);
    }
}

struct ScriptResult {
    std::uint64_t hash = 0;
    std::vector<std::uint64_t> checkpoints; // the digest after every 50th frame
};

// A battle of three human players and a computer player over two teams and
// a treasure team with two arsenal towers: for `frames` logic frames the
// script places hand cards around the heroes (now and then at a tower's
// accept point or off the map), changes and draws cards, sends operations
// for an id that plays no part and a surrender; every frame record goes
// through BattleLogic::frameLockLogic as the loop would run it. `views`:
// the view set the battle is shown with (none: headless).
inline ScriptResult RunScriptedBattle(std::int32_t frames, const BattleViewSet& views = {})
{
    static_cast<void>(LoadScenarioTables());
    Lcg lcg{0x5EED5EEDULL};
    Packet::GameInitPacket start = ScenarioStart(Packet::ROOM_SINGLE, 20240501u);
    const std::int32_t pool[] = {101, 102, 103, 104, 201, 301};
    for (std::int32_t i = 0; i < 4; ++i) {
        Packet::PlayerPacket& p = *start.add_players();
        p.set_playerid(2001 + i);
        p.set_team(i < 2 ? 1 : 2);
        p.set_race(1 + i % 3);
        p.set_energy(10);
        p.set_energyfreq(50 + 25 * i);
        if (i == 3) {
            p.set_aiopen(1);
            p.set_aienergyremain("2 3");
        }
        for (int c = 0; c < 8; ++c) {
            Packet::CardPacket* card = p.add_cards();
            card->set_cardid(pool[lcg.below(6)]);
            card->set_level(1);
        }
    }
    BattleSession session;
    session.InstallViews(views);
    BattleSession::Content content = ScenarioContent();
    // The treasure team and its two arsenal towers come before the seats.
    content.beforeSeats = [] {
        Player& treasure = *TeamOf(TroopManager::TreasureTroopId).addPlayer(std::make_unique<Player>(0, 0));
        treasure.AddBuilding(701, {Fix64::Zero, Fix64::Zero, Fix64(6)});
        treasure.AddBuilding(701, {Fix64::Zero, Fix64::Zero, Fix64(-6)});
    };
    StartOrThrow(session, start, std::move(content));
    const std::vector<Player*> humans(session.Seats().begin(), session.Seats().begin() + 3);

    ScriptResult result;
    for (std::int32_t f = 0; f < frames; ++f) {
        Packet::SingleFramePacket frame;
        frame.set_frame(GameData::g_uGameLogicFrame);
        for (Player* p : humans) {
            Packet::GameOpToClient op;
            op.set_playerid(p->m_nPlayerId);
            op.set_packetid(f + 1);
            bool any = false;
            const auto& hand = p->m_cardsInHands.m_listNormalCard;
            if (!hand.empty() && p->m_hero && lcg.below(6) == 0) {
                const CardData& card =
                    *hand[static_cast<std::size_t>(lcg.below(static_cast<std::int32_t>(hand.size())))];
                // Mostly what an honest client sends: cards it can pay for.
                if (card.m_cardBase->m_nCardEnergy > p->Energy() && lcg.below(20) != 0)
                    continue;
                FixVector3 at = p->m_hero->m_fixv3LogicPosition +
                    FixVector3{Fix64::FromRaw(lcg.below(8 * 4096) - 4 * 4096), Fix64::Zero,
                               Fix64::FromRaw(lcg.below(8 * 4096) - 4 * 4096)};
                const std::int32_t where = lcg.below(20);
                if (where == 0)
                    at = {Fix64::Zero, Fix64::Zero, Fix64(6) + GameData::g_fixAcceptCardOffset.z};
                else if (where == 1)
                    at = {Fix64(500), Fix64::Zero, Fix64::Zero};
                op.set_cardid(card.m_cardBase->m_nCardId);
                op.set_slotid(card.m_nSlotId);
                op.set_placecardx(at.x.RawValue());
                op.set_placecardy(at.z.RawValue());
                any = true;
            }
            if (lcg.below(90) == 0) {
                op.set_changecard(op.changecard() | 1);
                any = true;
            }
            if (lcg.below(40) == 0) {
                op.set_changecard(op.changecard() | 2);
                any = true;
            }
            if (lcg.below(10) == 0) {
                op.set_command(Packet::HandleCard);
                any = true;
            }
            if (p == humans[1] && f == 450) {
                op.set_command(Packet::Surrender);
                any = true;
            }
            if (any || lcg.below(2) == 0)
                *frame.add_ops() = op;
        }
        if (lcg.below(50) == 0) {
            Packet::GameOpToClient stray;
            stray.set_playerid(999);
            stray.set_cardid(101);
            *frame.add_ops() = stray;
        }
        session.RunFrame(frame);
        if ((f + 1) % 50 == 0)
            result.checkpoints.push_back(session.Digest());
    }
    result.hash = session.Digest();
    return result;
}

} // namespace ModelScenario
