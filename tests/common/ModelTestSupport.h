#pragma once
// Shared by the battle model tests: a small card table and unit table in
// their JSON form, a map whose hooks record their calls, and set-up helpers
// for teams and players made from start-data entries.

#include "BattleTestSupport.h"
#include "ModelScenario.h"

#include "battle/model/card/CardData.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitManager.h"
#include "battle/modes/PlayerFactory.h"
#include "battle/modes/maps/MapObject.h"
#include "lockstep/SRandom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace BattleTest {

// Loads both tables (the card table first: unit rows look their card up).
inline void LoadTables()
{
    ASSERT_EQ(CardManager::Instance().InitAsync(ModelScenario::kCardTable), std::nullopt);
    ASSERT_EQ(UnitManager::Instance().InitAsync(ModelScenario::kUnitTable), std::nullopt);
}

using ModelScenario::kCardTable;

// A map whose hooks record their calls, without start wait or per-frame map
// rules (the model alone); heroes start at x -5 for team 1 and +5 for the others.
class TestMap : public MapObject {
public:
    TestMap()
    {
        IsGameStartNeedWait = false;
        m_bCanDrawCard = true;
        playerCardRemoveType = PlayerCardRemoveType::DeleteFromList;
    }
    bool CanPlaceCard(const Player&, const CardBase& card) override
    {
        return std::find(refused.begin(), refused.end(), card.m_nCardId) == refused.end();
    }
    LockStep::FixVector3 GetHeroRespawnPosition(std::int32_t, std::int32_t troopId, std::int32_t) override
    {
        return {LockStep::Fix64(troopId == 1 ? -5 : 5), LockStep::Fix64::Zero, LockStep::Fix64::Zero};
    }
    void OnPlayerPlaceCardEnd(Player&, std::int32_t cardId, std::int32_t) override { placed.push_back(cardId); }
    void OnPlayerChangedCard(Player&) override { ++changes; }
    // The model alone: no per-frame map rules, a hero's death ends nothing,
    // and an end only sets the end flag.
    void OnLogic() override {}
    void OnHeroDie(UnitHero&) override {}
    void GameToEnd(std::int32_t, bool, UnitHero*) override { GameData::g_bBattleEnd.store(true); }

    std::vector<std::int32_t> refused;
    std::vector<std::int32_t> placed;
    int changes = 0;
};

// A start-data entry of a human player with `cards` in deck order.
inline Packet::PlayerPacket Entry(std::int32_t id, std::int32_t team, std::int32_t race,
                                  const std::vector<std::int32_t>& cards, std::int32_t energy = 10)
{
    Packet::PlayerPacket p;
    p.set_playerid(id);
    p.set_team(team);
    p.set_race(race);
    p.set_energy(energy);
    p.set_nickname("p" + std::to_string(id));
    for (const std::int32_t card : cards) {
        Packet::CardPacket* c = p.add_cards();
        c->set_cardid(card);
        c->set_level(1);
    }
    return p;
}

// The battle's globals reset, the tables loaded and a TestMap in place.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobals();
        LoadTables();
        map = std::make_shared<TestMap>();
        GameData::g_map = map;
        GameData::g_nMaxEnergy = 99;
        GameData::g_nEnergyRecovery = 4;
        GameData::g_nInitEnergy = 0;
        GameData::g_v2MapSize = {};
        LockStep::SRandom::seed(12345u);
        start.set_gametype(Packet::ROOM_SINGLE);
        net.Init(1001, &start, nullptr);
    }
    void TearDown() override
    {
        GameData::g_troopManager->Clear();
        GameData::g_map.reset();
        ResetGlobals(); // the tables too
    }

    // The team of `id`, made when missing.
    Troop& Team(std::int32_t id)
    {
        if (Troop* t = GameData::g_troopManager->getTroop(id))
            return *t;
        return *GameData::g_troopManager->addTroop(std::make_unique<Troop>(id));
    }
    Player& Make(const Packet::PlayerPacket& entry)
    {
        return *PlayerFactory::create(&entry, Team(entry.team()), static_cast<std::int32_t>(++made), &net);
    }
    // Runs one logic frame of the team manager with `ops` (none: no record).
    void Step(const std::vector<Packet::GameOpToClient>* ops)
    {
        Packet::SingleFramePacket frame;
        frame.set_frame(GameData::g_uGameLogicFrame);
        if (ops)
            for (const auto& op : *ops)
                *frame.add_ops() = op;
        GameData::g_troopManager->updateLogic(GameData::g_fixFrameLen, ops ? &frame : nullptr);
        ++GameData::g_uGameLogicFrame;
        GameData::g_fixGameLogicTime = GameData::g_fixGameLogicTime + GameData::g_fixFrameLen;
    }
    void Step() { Step(nullptr); }
    void StepEmpty()
    {
        const std::vector<Packet::GameOpToClient> none;
        Step(&none);
    }

    std::shared_ptr<TestMap> map;
    Packet::GameInitPacket start;
    UDPManager net;
    int made = -1;
};

// An operation of `player` placing the hand card `card` at (x, z).
inline Packet::GameOpToClient PlaceOp(std::int32_t player, const CardData& card, LockStep::Fix64 x, LockStep::Fix64 z)
{
    Packet::GameOpToClient op;
    op.set_playerid(player);
    op.set_cardid(card.m_cardBase->m_nCardId);
    op.set_slotid(card.m_nSlotId);
    op.set_placecardx(x.RawValue());
    op.set_placecardy(z.RawValue());
    return op;
}

inline Packet::GameOpToClient ChangeOp(std::int32_t player, std::int32_t bits)
{
    Packet::GameOpToClient op;
    op.set_playerid(player);
    op.set_changecard(bits);
    return op;
}

} // namespace BattleTest
