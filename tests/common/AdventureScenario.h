#pragma once
// The seeded adventure battle with a battle-entry dialogue: a tower-defence
// adventure map (catalog 3) whose dialogue makes a unit, walks one, lets one
// die and moves the camera while every unit is frozen; then timed building
// waves arm the human side, enemy waves attack it and the human places cards
// by a seeded script, through the lockstep path (BattleLogic::frameLockLogic)
// with the guidance stand-in turning a page every 20 frames, until the last
// wave is beaten or the frame limit. Shared by the determinism binary.

#include "ModelScenario.h"

#include "NetPacket.pb.h"
#include "battle/core/MapInfo.h"
#include "battle/modes/maps/AdventureMapManager.h"
#include "battle/modes/maps/MapAdventureTD.h"
#include "battle/modes/maps/MapNavHelp.h"
#include "battle/modes/maps/NavHelpUtils.h"
#include "engine/GameObject.h"
#include "engine/testing/SteppedRuntime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace AdventureScenario {

using namespace HotFix_Common;
using LockStep::Fix64;
using LockStep::FixVector3;

// Map 301: page 1 walks unit 2 and moves the camera, unit 1 comes when page 1
// starts, page 2 lets unit 1 die when it ends, page 3 talks over hero 1001.
inline const char* kTable = R"([
 [301, "td", 3, 0, 0, "", 0, "", 0, 0, [
   [3, 31, [
     [1, 1, "npc", 1, 1, "", 0, 0, 2, [[2, 1, -3, 2, 0, 0, 0, 1], [0, 5, 1, 1, 0, 0, 0.5, 1]]],
     [1, 2, "npc", 2, 2, "", 0, 0, 1, [[1, 3, 0, 0, 0, 0, 0, 2]]],
     [1, 3, "npc", 1, 1, "", 0, 0, 1001, []]
   ], [
     [1, 101, 0, 0, 1.5, -1.5, 0, -1, 1],
     [2, 102, 0, 0, -6, 0.5, 0, 1, 0]
   ]]]]
])";

inline MapRespawnList Wave(std::vector<std::int32_t> units, int time)
{
    MapRespawnList w;
    for (const std::int32_t u : units)
        w.List.emplace_back(u, 0);
    w.time = Fix64(time);
    return w;
}

inline Engine::GameObject* MakeLevel(Engine::Runtime& runtime)
{
    Engine::GameObject* level = runtime.createObject("MapLevel3");
    Engine::GameObject* bases = runtime.createObject("BaseList", &level->transform());
    const float z[] = {-4.0F, 4.0F};
    for (int i = 0; i < 2; ++i)
        runtime.createObject(std::to_string(i + 1), &bases->transform())
            ->transform()
            .setLocalPosition({12.0F, 0.0F, z[i]});
    return level;
}

struct Result {
    std::uint64_t hash = 0;
    std::vector<std::uint64_t> checkpoints; // after every 250th frame
    std::int32_t frames = 0;
    std::int32_t dialogueOpenedAt = 0; // frame at which the map stopped the computer players
    std::int32_t dialogueClosedAt = 0; // frame at which it released them
    std::int32_t enemyWavesLeft = 0;
    bool dialogueUnitDied = false; // the unit of the die action
    bool ended = false;
    std::vector<std::int32_t> wins;
};

inline Result RunAdventureBattle(std::uint32_t seed, std::int32_t maxFrames = 3000)
{
    Engine::SteppedRuntime engine;
    static_cast<void>(ModelScenario::LoadScenarioTables());
    AdventureMapManager::Instance().InitAsync(kTable);
    NavHelpUtils::Instance().Reset();
    ModelScenario::Lcg lcg{0xADE47u ^ seed};
    Packet::GameInitPacket start = ModelScenario::ScenarioStart(Packet::ROOM_ADVENTURE, seed);
    const std::int32_t pool[] = {101, 102, 103, 104, 201};
    Packet::PlayerPacket& p = *start.add_players();
    p.set_playerid(3001);
    p.set_team(1);
    p.set_race(1);
    p.set_energy(10);
    p.set_energyfreq(60);
    p.set_base(1);
    for (int c = 0; c < 8; ++c) {
        Packet::CardPacket* card = p.add_cards();
        card->set_cardid(pool[lcg.below(5)]);
        card->set_level(1);
    }

    // The tower-defence adventure map of the room and catalog, on the level above.
    BattleSession::Content content = ModelScenario::ScenarioContent(nullptr, 3001);
    content.info = std::make_shared<MapInfo>();
    MapInfo& info = *content.info;
    info.MapId = 301;
    info.MapSkin = 3;
    info.Catalog = MapCatalog::AdventureTD;
    info.IsAdventure = true;
    info.RespawnList1 =
        std::vector<MapRespawnList>{Wave({101, 102}, 8), Wave({101, 101, 103}, 20), Wave({102, 104, 101, 103}, 35)};
    info.RespawnList2 = std::vector<MapRespawnList>{Wave({201, 201}, 3)};
    content.level = BattleSession::Level::Given;
    content.levelObject = MakeLevel(engine.runtime);
    BattleSession session;
    ModelScenario::StartOrThrow(session, start, std::move(content), &engine.runtime);
    auto& map = static_cast<MapAdventureTD&>(session.Map());
    Player* human = session.Seats().front();
    AdMapDialogue& dialogue = *AdventureMapManager::Instance().GetAdMapBaseByMapId(301)->GetDialogueByTrigger(3);

    Result result;
    for (std::int32_t f = 0; f < maxFrames && !GameData::g_bBattleEnd.load(); ++f) {
        Packet::SingleFramePacket frame;
        frame.set_frame(GameData::g_uGameLogicFrame);
        const auto& hand = human->m_cardsInHands.m_listNormalCard;
        if (!map.AIStop && !hand.empty() && human->m_hero && lcg.below(25) == 0) {
            const auto& card = hand[static_cast<std::size_t>(lcg.below(static_cast<std::int32_t>(hand.size())))];
            if (card && card->m_cardBase->m_nCardEnergy <= human->Energy()) {
                const FixVector3 at = human->m_hero->m_fixv3LogicPosition +
                    FixVector3{Fix64::FromRaw(lcg.below(4 * 4096)), Fix64::Zero,
                               Fix64::FromRaw(lcg.below(6 * 4096) - 3 * 4096)};
                Packet::GameOpToClient* op = frame.add_ops();
                op->set_playerid(3001);
                op->set_packetid(f + 1);
                op->set_cardid(card->m_cardBase->m_nCardId);
                op->set_slotid(card->m_nSlotId);
                op->set_placecardx(at.x.RawValue());
                op->set_placecardy(at.z.RawValue());
            }
        }
        session.RunFrame(frame);
        if (map.AIStop && result.dialogueOpenedAt == 0)
            result.dialogueOpenedAt = f + 1;
        // A page turns every 20 frames, between logic frames.
        if (f % 20 == 19) {
            const bool stopped = map.AIStop;
            NavHelpUtils::Instance().Update();
            if (stopped && !map.AIStop)
                result.dialogueClosedAt = f + 1;
        }
        ++result.frames;
        if (result.frames % 250 == 0)
            result.checkpoints.push_back(session.Digest());
    }
    result.hash = session.Digest();
    result.ended = map.HasEnded();
    result.enemyWavesLeft = static_cast<std::int32_t>(map.m_respawnListEnemy.size());
    for (const AdMapDialogueUnit& u : dialogue.m_listDialogueUnit)
        if (u.Id == 1 && u.Unit)
            result.dialogueUnitDied = u.Unit->bKilled();
    if (const auto score = session.Net().GetPlayerScore(3001))
        result.wins.push_back(score->win());
    session.Reset();
    NavHelpUtils::Instance().Reset();
    AdventureMapManager::Instance().Reset();
    return result;
}

// ---- The tutorial ---------------------------------------------------------------

inline const std::vector<int> kTutorialDeckCards = {615, 626, 638, 3, 4, 614, 619, 621, 634};

// The model's cards plus the tutorial's: spell 5 and the soldiers of its
// fresh deck and of the boss.
inline std::string TutorialCardTable()
{
    std::string table = ModelScenario::kCardTable;
    table.erase(table.find_last_of(']'));
    table += R"(,
  [5, 0, 3, 0, 0, 2, 0, 0, "", 1, 0, 0, [], "", ""])";
    for (const int id : kTutorialDeckCards)
        table += ",\n  [" + std::to_string(id) + R"(, 0, 1, 0, 0, 2, 0, 0, "", 1, 0, 0, [], "", ""])";
    return table + "\n]";
}

inline std::string TutorialUnitTable()
{
    std::string table = ModelScenario::kUnitTable;
    // The boss's hero (race 3) strong enough for the packet's -6000 hit points.
    const std::string weak = R"([3003, "h3003", "h", 4, "", 150, 1000,)";
    table.replace(table.find(weak), weak.size(), R"([3003, "h3003", "h", 4, "", 150, 9000,)");
    table.erase(table.find_last_of(']'));
    table += R"(,
  [5, "m5", "m", 3, "", 0, 1, 1, 0, 2, [0, 0, 0, 0, 0], 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, [], 0, 0, 0, []])";
    for (const int id : kTutorialDeckCards)
        table += ",\n  [" + std::to_string(id) +
            R"(, "s", "s", 1, "", 75, 100, 1, 150, 0, [0, 50, 30, 30, 5], 1, 1, 1, 0, 0, 0, 0, 450, 0, 0, [], 0, 0, 0, []])";
    return table + "\n]";
}

struct TutorialResult {
    std::uint64_t hash = 0;
    std::vector<std::uint64_t> checkpoints; // after every 100th loop turn
    std::vector<std::int32_t> steps;        // every value the counter took
    std::int32_t logicFrames = 0;
    std::int32_t pausedTurns = 0;
    bool lastPage = false;
};

// The tutorial through the lockstep path as a table of steps: a turn of the
// loop runs a logic frame, or, while paused, turns a page instead; the
// player's part (walking to the points, the spell's hit, a soldier) is done
// by the script at the step that asks for it. Runs until the win screen
// opens (the last page closed) or `turns` loop turns.
inline TutorialResult RunTutorial(std::uint32_t seed, std::int32_t turns = 2500)
{
    Engine::SteppedRuntime engine;
    static_cast<void>(CardManager::Instance().InitAsync(TutorialCardTable()));
    static_cast<void>(UnitManager::Instance().InitAsync(TutorialUnitTable()));
    GameData::g_fixPoisonRingHurt = Fix64(50);
    NavHelpUtils::Instance().Reset();
    Packet::GameInitPacket start = ModelScenario::ScenarioStart(Packet::ROOM_ADVENTURE, seed);
    Packet::PlayerPacket& p = *start.add_players();
    p.set_playerid(3001);
    p.set_team(1);
    p.set_race(1);
    p.set_energy(10);
    p.set_energyfreq(60);
    p.set_base(1);
    p.add_cards()->set_cardid(101);

    // The tutorial's map of the room and catalog, without a level.
    BattleSession::Content content = ModelScenario::ScenarioContent(nullptr, 3001);
    content.info = std::make_shared<MapInfo>();
    content.info->Catalog = MapCatalog::NavHelp;
    content.info->IsAdventure = true;
    BattleSession session;
    ModelScenario::StartOrThrow(session, start, std::move(content), &engine.runtime);
    auto& map = static_cast<MapNavHelp&>(session.Map());
    Player* human = session.Seats().front();

    TutorialResult result;
    result.steps.push_back(map.Step());
    const auto at = [](const Engine::Vector3& v) { return FixVector3{Fix64(v.x), Fix64(v.y), Fix64(v.z)}; };
    for (std::int32_t t = 0; t < turns && !map.WinScreenOpened(); ++t) {
        if (GameData::g_bPause) {
            NavHelpUtils::Instance().Update();
            ++result.pausedTurns;
        } else {
            // The player's part of the step that waits for it.
            if (human->m_hero && map.Step() == 5)
                human->m_hero->m_fixv3LogicPosition = at(map.m_location0);
            if (human->m_hero && map.Step() == 6)
                human->m_hero->m_fixv3LogicPosition = at(map.m_location1);
            if (map.Step() == 9 && map.LoneEnemy() && !map.LoneEnemy()->bKilled())
                map.LoneEnemy()->killSelf();
            if (map.Step() == 16 && human->getUnitAmount() == 0) {
                UnitCreateParams soldier(615, CardType::Soldier);
                soldier.position = human->m_hero->m_fixv3LogicPosition + FixVector3{Fix64(2), Fix64::Zero, Fix64::Zero};
                static_cast<void>(human->createUnit(soldier, 1, nullptr, nullptr, 0));
            }
            Packet::SingleFramePacket frame;
            frame.set_frame(GameData::g_uGameLogicFrame);
            session.RunFrame(frame);
            ++result.logicFrames;
        }
        if (result.steps.back() != map.Step())
            result.steps.push_back(map.Step());
        if ((t + 1) % 100 == 0)
            result.checkpoints.push_back(session.Digest());
    }
    result.hash = session.Digest();
    result.lastPage = map.WinScreenOpened();
    session.Reset();
    NavHelpUtils::Instance().Reset();
    return result;
}

} // namespace AdventureScenario
