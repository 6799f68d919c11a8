#pragma once
// The seeded adventure battle with a battle-entry dialogue: a tower-defence
// adventure map (catalog 3) whose dialogue makes a unit, walks one, lets one
// die and moves the camera while every unit is frozen; then timed building
// waves arm the human side, enemy waves attack it and the human places cards
// by a seeded script, through the lockstep path (BattleLogic::frameLockLogic)
// with the guidance stand-in turning a page every 20 frames, until the last
// wave is beaten or the frame limit. Shared by the determinism binary.

#include "ModelScenario.h"
#include "StateHasher.h"

#include "NetPacket.pb.h"
#include "battle/core/MapInfo.h"
#include "battle/modes/maps/AdventureMapManager.h"
#include "battle/modes/maps/MapAdventureTD.h"
#include "battle/modes/maps/MapFactory.h"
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

inline std::uint64_t StateHash(const MapAdventureTD& map, const AdMapDialogue& dialogue)
{
    TestCommon::StateHasher h;
    h.add64(static_cast<std::int64_t>(ModelScenario::StateHash()));
    h.add32(static_cast<std::int32_t>(map.m_respawnListEnemy.size()));
    h.add32(static_cast<std::int32_t>(map.m_respawnListBuilding.size()));
    for (const MapRespawnList& w : map.m_respawnListEnemy)
        h.addFix(w.time);
    h.add32(map.AIStop ? 1 : 0);
    h.add32(map.EnergyRecoveryStop ? 1 : 0);
    h.add32(map.HasEnded() ? 1 : 0);
    h.add32(dialogue.StartIndex());
    h.add32(dialogue.EndIndex());
    for (const AdMapDialogueUnit& u : dialogue.m_listDialogueUnit) {
        h.add32(u.Id);
        h.addText(u.Unit ? u.Unit->m_strUniqueId : "-");
    }
    return h.value();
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
    ModelScenario::ResetScenarioBattle(Packet::ROOM_ADVENTURE);
    static_cast<void>(ModelScenario::LoadScenarioTables());
    AdventureMapManager::Instance().InitAsync(kTable);
    NavHelpUtils::Instance().Reset();
    UDPManager net;
    Packet::GameInitPacket start;
    start.set_gametype(Packet::ROOM_ADVENTURE);
    net.Init(3001, &start, nullptr);

    MapInfo info;
    info.MapId = 301;
    info.MapSkin = 3;
    info.Catalog = MapCatalog::AdventureTD;
    info.IsAdventure = true;
    info.RespawnList1 =
        std::vector<MapRespawnList>{Wave({101, 102}, 8), Wave({101, 101, 103}, 20), Wave({102, 104, 101, 103}, 35)};
    info.RespawnList2 = std::vector<MapRespawnList>{Wave({201, 201}, 3)};
    static_cast<void>(MapFactory::Install(Packet::ROOM_ADVENTURE, info, &net));
    auto& map = static_cast<MapAdventureTD&>(*GameData::g_map);

    BattleLogic logic(&net);
    logic.init();
    logic.startBattle();
    LockStep::SRandom::seed(seed);
    map.Init(MakeLevel(engine.runtime));
    ModelScenario::Lcg lcg{0xADE47u ^ seed};
    const std::int32_t pool[] = {101, 102, 103, 104, 201};
    Packet::PlayerPacket p;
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
    Player* human = PlayerFactory::create(&p, ModelScenario::TeamOf(1), 0, &net);
    map.OnBattleInited();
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
        logic.frameLockLogic(frame);
        if (map.AIStop && result.dialogueOpenedAt == 0)
            result.dialogueOpenedAt = f + 1;
        ++GameData::g_uGameLogicFrame;
        GameData::g_fixGameLogicTime = GameData::g_fixGameLogicTime + GameData::g_fixFrameLen;
        // A page turns every 20 frames, between logic frames.
        if (f % 20 == 19) {
            const bool stopped = map.AIStop;
            NavHelpUtils::Instance().Update();
            if (stopped && !map.AIStop)
                result.dialogueClosedAt = f + 1;
        }
        ++result.frames;
        if (result.frames % 250 == 0)
            result.checkpoints.push_back(StateHash(map, dialogue));
    }
    result.hash = StateHash(map, dialogue);
    result.ended = map.HasEnded();
    result.enemyWavesLeft = static_cast<std::int32_t>(map.m_respawnListEnemy.size());
    for (const AdMapDialogueUnit& u : dialogue.m_listDialogueUnit)
        if (u.Id == 1 && u.Unit)
            result.dialogueUnitDied = u.Unit->bKilled();
    if (const auto score = net.GetPlayerScore(3001))
        result.wins.push_back(score->win());
    GameData::g_troopManager->Clear();
    GameData::g_map.reset();
    GameData::g_bBattleEnd.store(false);
    NavHelpUtils::Instance().Reset();
    AdventureMapManager::Instance().Reset();
    return result;
}

} // namespace AdventureScenario
