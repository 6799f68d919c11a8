#pragma once
// The seeded scenario of the base map's rules: a one-against-one battle on
// the real map with a level of three bases and four towers (one taken by a
// tower building), two human players who place cards by a seeded script and
// now and then pick the nearest live treasure, through the lockstep path
// (BattleLogic::frameLockLogic) with the start wait, the treasure respawns,
// the poison ring from 420 s and a type 2 victory row at 432 s that ends it
// before the ring kills a hero.
// Shared by the map tests and the determinism binary.

#include "ModelScenario.h"

#include "NetPacket.pb.h"
#include "battle/core/MapInfo.h"
#include "battle/loop/BattleLogic.h"
#include "battle/model/unit/UnitTreasure.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/modes/maps/MapTreasure.h"
#include "engine/GameObject.h"
#include "engine/testing/SteppedRuntime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace MapScenario {

using namespace HotFix_Common;
using LockStep::Fix64;
using LockStep::FixVector3;

// The model's unit rows plus the map's own: the tower building and the treasures.
inline std::string MapUnitTable()
{
    std::string table = ModelScenario::kUnitTable;
    table.erase(table.find_last_of(']'));
    table += R"(,
  [2003, "b2003", "b", 2, "", 0, 900, 1, 0, 0, [0, 80, 60, 60, 20], 0, 2, 1, 0, 0, 0, 0, 300, 0, 0, [], 0, 0, 0, []])";
    for (const int id : {4001, 4004, 4005, 4006, 4007, 4008})
        table += ",\n  [" + std::to_string(id) +
            R"(, "t", "t", 5, "", 0, 10, 1, 0, 0, [0, 20, 20, 20, 1], 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, [], 0, 0, 0, []])";
    return table + "\n]";
}

// A level object with markers: bases at x -8 and +8 (and a third), four
// towers on the z axis, the energy marker at the centre.
inline Engine::GameObject* MakeLevel(Engine::Runtime& runtime)
{
    Engine::GameObject* level = runtime.createObject("MapLevel1");
    Engine::GameObject* positions = runtime.createObject("Positions", &level->transform());
    Engine::GameObject* bases = runtime.createObject("BaseList", &positions->transform());
    const float baseX[] = {-8.0F, 8.0F, 0.0F};
    for (int i = 0; i < 3; ++i)
        runtime.createObject(std::to_string(i + 1), &bases->transform())
            ->transform()
            .setLocalPosition({baseX[i], 0.0F, i == 2 ? 9.0F : 0.0F});
    Engine::GameObject* towers = runtime.createObject("TowerList", &positions->transform());
    for (int i = 0; i < 4; ++i)
        runtime.createObject(std::to_string(i + 1), &towers->transform())
            ->transform()
            .setLocalPosition({0.0F, 0.0F, -6.0F + 4.0F * static_cast<float>(i)});
    runtime.createObject("cfg-Energy", &positions->transform())->transform().setLocalPosition({0.5F, 0.0F, 0.25F});
    return level;
}

struct Result {
    std::uint64_t hash = 0;
    std::vector<std::uint64_t> checkpoints; // after every 500th frame
    std::int32_t frames = 0;                // frames run up to the end
    std::vector<std::int32_t> wins;         // the result sent, in player order
    std::int32_t heroHp1 = 0;               // hit points of each hero at the end
    std::int32_t heroHp2 = 0;
};

inline Result RunMapRulesBattle(std::uint32_t seed, std::int32_t maxFrames = 8000)
{
    Engine::SteppedRuntime engine;
    static_cast<void>(ModelScenario::LoadScenarioTables());
    static_cast<void>(UnitManager::Instance().InitAsync(MapUnitTable()));
    GameData::g_fixPoisonRingHurt = Fix64::Zero;
    ModelScenario::Lcg lcg{0xA11CE5EEDULL ^ seed};
    Packet::GameInitPacket start = ModelScenario::ScenarioStart(Packet::ROOM_SINGLE, seed);
    start.set_buildings(std::string{'\x03'});
    const std::int32_t pool[] = {101, 102, 103, 104, 201, 301};
    for (std::int32_t i = 0; i < 2; ++i) {
        Packet::PlayerPacket& p = *start.add_players();
        p.set_playerid(3001 + i);
        p.set_team(i + 1);
        p.set_race(1 + i);
        p.set_energy(10);
        p.set_energyfreq(60);
        p.set_base(i + 1);
        for (int c = 0; c < 8; ++c) {
            Packet::CardPacket* card = p.add_cards();
            card->set_cardid(pool[lcg.below(6)]);
            card->set_level(1);
        }
    }

    // The base map of the room, on the level above.
    BattleSession::Content content = ModelScenario::ScenarioContent(nullptr);
    content.info = std::make_shared<MapInfo>();
    content.info->MapSkin = 1;
    content.info->MapId = 1;
    content.info->victory.emplace(0);
    MapVictoryCondition::Condition row;
    row.type = 2;
    row.time = Fix64(432);
    content.info->victory->list.push_back(row);
    content.level = BattleSession::Level::Given;
    content.levelObject = MakeLevel(engine.runtime);
    BattleSession session;
    ModelScenario::StartOrThrow(session, start, std::move(content), &engine.runtime);
    MapObject& map = session.Map();
    const std::vector<Player*>& humans = session.Seats();
    UDPManager& net = session.Net();

    Result result;
    for (std::int32_t f = 0; f < maxFrames && !GameData::g_bBattleEnd.load(); ++f) {
        Packet::SingleFramePacket frame;
        frame.set_frame(GameData::g_uGameLogicFrame);
        for (Player* p : humans) {
            const auto& hand = p->m_cardsInHands.m_listNormalCard;
            if (hand.empty() || !p->m_hero || lcg.below(30) != 0)
                continue;
            const auto& card = hand[static_cast<std::size_t>(lcg.below(static_cast<std::int32_t>(hand.size())))];
            if (!card || card->m_cardBase->m_nCardEnergy > p->Energy())
                continue;
            const FixVector3 at = p->m_hero->m_fixv3LogicPosition +
                FixVector3{Fix64::FromRaw(lcg.below(6 * 4096) - 3 * 4096), Fix64::Zero,
                           Fix64::FromRaw(lcg.below(6 * 4096) - 3 * 4096)};
            Packet::GameOpToClient* op = frame.add_ops();
            op->set_playerid(p->m_nPlayerId);
            op->set_packetid(f + 1);
            op->set_cardid(card->m_cardBase->m_nCardId);
            op->set_slotid(card->m_nSlotId);
            op->set_placecardx(at.x.RawValue());
            op->set_placecardy(at.z.RawValue());
        }
        // The frame's logic, the picks, then the clock (not RunFrame): a pick
        // sees the frame it follows.
        session.Logic().frameLockLogic(frame);
        // Now and then a player takes the first live treasure, as a pick would.
        if (f % 97 == 96) {
            Player& picker = *humans[static_cast<std::size_t>(lcg.below(2))];
            std::vector<MapTreasure*> slots{map.m_mtCenterEnergyBox.get()};
            for (const auto& t : map.TreasureList())
                slots.push_back(t.get());
            for (MapTreasure* t : slots)
                if (t && t->Unit() && !t->Unit()->bKilled()) {
                    picker.OnPickTreasure(t->Unit().get());
                    t->Unit()->m_bKilled = true;
                    break;
                }
        }
        ++GameData::g_uGameLogicFrame;
        GameData::g_fixGameLogicTime = GameData::g_fixGameLogicTime + GameData::g_fixFrameLen;
        ++result.frames;
        if (result.frames % 500 == 0)
            result.checkpoints.push_back(session.Digest());
    }
    result.hash = session.Digest();
    for (const std::int32_t id : {3001, 3002})
        if (const auto score = net.GetPlayerScore(id))
            result.wins.push_back(score->win());
    result.heroHp1 = humans[0]->m_hero ? static_cast<std::int32_t>(humans[0]->m_hero->m_fixHp) : -1;
    result.heroHp2 = humans[1]->m_hero ? static_cast<std::int32_t>(humans[1]->m_hero->m_fixHp) : -1;
    return result;
}

} // namespace MapScenario
