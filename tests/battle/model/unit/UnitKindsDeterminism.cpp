// A seeded battle with every unit kind: two heroes steered by scripted
// operations (one walks over a treasure box and opens it), soldiers placed
// from cards following their heroes, soldiers of the map marching on the
// enemy hero, a building placed beside another, a soldier card adopted by the
// treasure team's arsenal tower, which then makes its units, spells, and the
// crystal of team 2 falling to a spell, which ends the battle. Every frame
// record goes through BattleLogic::frameLockLogic as the loop would run it,
// until the battle ends. The battle's digest afterwards (BattleDigest) must
// equal the pinned constant with every compiler and build type; checkpoints
// every 50 frames name the first stretch that diverged. Run twice in one
// process it gives the same digest.

#include "ModelScenario.h"
#include "PathfindingTestGrid.h"
#include "PinnedState.h"
#include "SkillRowsSupport.h"

#include "battle/loop/BattleDigest.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/nav/Pathfinding.h"
#include "battle/model/unit/UnitArsenalTower.h"
#include "battle/model/unit/UnitBuilding.h"
#include "battle/model/unit/UnitCrystal.h"
#include "battle/model/unit/UnitMagic.h"
#include "battle/model/unit/UnitTreasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace HotFix_Common;
using LockStep::Fix64;
using LockStep::FixVector3;
using nlohmann::json;
using SkillRows::Cast;
using SkillRows::Effects;
using SkillRows::Node;
using SkillRows::Skill;

constexpr std::int32_t kCrystal = 9001;
constexpr std::int32_t kBox = 4006;
constexpr std::int32_t kTower = 701;

// Card rows: [id, -, kind, colour, race, energy, number, -, text, inList,
// AI catalog, AI sort, levels, voice, view].
const char* kCards = R"([
  [101, 0, 1, 0, 0, 2, 0, 0, "", 1, 0, 0, [], "", ""],
  [201, 0, 2, 0, 0, 3, 0, 0, "", 1, 0, 0, [], "", ""],
  [301, 0, 3, 0, 0, 2, 0, 0, "", 1, 0, 0, [], "", ""],
  [3001, 0, 4, 0, 1, 0, 0, 0, "", 0, 0, 0, [], "", ""],
  [3002, 0, 4, 0, 2, 0, 0, 0, "", 0, 0, 0, [], "", ""]
])";

// A hit of `amount` on the nearest enemy, `delay` s into the skill.
json Hit(std::int32_t amount, double delay)
{
    return json::array({Node({{2, delay}, {3, 0}, {5, Effects({{1, amount}})}})});
}

// Unit rows: [id, name, skin, kind, -, reach, hp, -, speed, life, [y,
// height, body width, width, weight], race, armour, scale, -, -, -, -,
// vision, extra reach, anti-stealth, attributes, AI catalog, AI sort, avoid,
// skills]; distances in table units of 1/75.
json UnitRow(std::int32_t id, std::int32_t kind, std::int32_t reach, std::int32_t hp, std::int32_t speed,
             std::int32_t life, std::int32_t width, std::int32_t vision, json skills)
{
    return json::array({id,
                        "u" + std::to_string(id),
                        "u",
                        kind,
                        "",
                        reach,
                        hp,
                        1,
                        speed,
                        life,
                        json::array({0, 50, width, width, kind == 2 || kind == 9 ? 20 : 5}),
                        1,
                        kind == 2 || kind == 7 || kind == 9 ? 2 : 1,
                        0.909090909,
                        0,
                        0,
                        0,
                        0,
                        vision,
                        0,
                        0,
                        json::array(),
                        0,
                        0,
                        0,
                        std::move(skills)});
}

std::string UnitTable()
{
    json t = json::array();
    t.push_back(UnitRow(101, 1, 75, 120, 150, 0, 30, 450, json::array({Cast(501, Hit(-12, 0.3), 0.8, 1, 75)})));
    t.push_back(UnitRow(201, 2, 300, 400, 0, 40, 60, 300, json::array({Cast(502, Hit(-8, 0.2), 1.0, 1, 300)})));
    // A spell: one heavy hit at once on the nearest enemy within 2, then it ends.
    t.push_back(UnitRow(301, 3, 150, 1, 0, 0, 0, 150, json::array({Skill(503, Hit(-250, 0.0), {{5, 0.5}, {9, 150}})})));
    t.push_back(UnitRow(kTower, 7, 0, 500, 0, 0, 45, 300, json::array()));
    t.push_back(UnitRow(3001, 4, 150, 600, 300, 0, 37, 600, json::array({Cast(504, Hit(-15, 0.3), 0.8, 1, 150)})));
    t.push_back(UnitRow(3002, 4, 150, 600, 300, 0, 37, 600, json::array({Cast(505, Hit(-15, 0.3), 0.8, 1, 150)})));
    t.push_back(UnitRow(kCrystal, 9, 0, 200, 0, 0, 60, 300, json::array()));
    // A box whose skill gives the opening player its opening energy.
    t.push_back(UnitRow(kBox, 5, 0, 1, 0, 0, 30, 0,
                        json::array({Skill(506, json::array({Node({{1, 3}, {5, Effects({{40, 0}})}})}))})));
    return t.dump();
}

// The map of this battle: heroes at x -6 and +6, a crystal per team, the
// battle's end and the buildings' deaths recorded.
class KindsBattleMap : public MapObject {
public:
    KindsBattleMap()
    {
        m_bCanDrawCard = true;
        playerCardRemoveType = PlayerCardRemoveType::DeleteFromList;
    }
    FixVector3 GetHeroRespawnPosition(std::int32_t, std::int32_t troopId, std::int32_t) override
    {
        return {Fix64(troopId == 1 ? -6 : 6), Fix64::Zero, Fix64::Zero};
    }
    // The players' map-ready step alone: the battle makes its treasure team itself.
    void OnBattleInited() override { GameData::g_troopManager->OnMapInited(); }
    BattleUnitObject* GetEnemyCrystal(std::int32_t troopId) override { return troopId == 1 ? crystal2 : crystal1; }
    void OnBuildingDie(UnitBuilding&) override { ++buildingDeaths; }
    void GameToEnd(std::int32_t win, bool surrender, UnitHero* hero) override
    {
        endFrame = GameData::g_uGameLogicFrame;
        MapObject::GameToEnd(win, surrender, hero);
    }

    BattleUnitObject* crystal1 = nullptr;
    BattleUnitObject* crystal2 = nullptr;
    std::int32_t buildingDeaths = 0;
    std::int32_t endFrame = 0;
};

struct Result {
    std::uint64_t hash = 0;
    std::vector<std::uint64_t> checkpoints;
    std::int32_t endFrame = 0;
    bool boxOpened = false;
    bool towerAdopted = false;
    std::int32_t towerUnits = 0;
    std::int32_t spells = 0;
    std::int32_t buildings = 0;
    Fix64 buildingGap;
    std::int32_t followers = 0;
};

// The hand card of `cardId`, or none.
const CardData* InHand(const Player& p, std::int32_t cardId)
{
    for (const auto& c : p.m_cardsInHands.m_listNormalCard)
        if (c && c->m_cardBase->m_nCardId == cardId)
            return c.get();
    return nullptr;
}

Result RunBattle()
{
    // An open grid of 40 x 40 cells of 1 around the origin, made afresh for
    // each run (the tower blocks cells of it).
    const auto terrain = PathTest::makeTerrain(std::vector<std::string>(40, std::string(40, '.')));
    PathRequestManager grid;
    grid.SetPathfinding(std::make_unique<Pathfinding>(*terrain));
    auto map = std::make_shared<KindsBattleMap>();
    EXPECT_FALSE(CardManager::Instance().InitAsync(kCards).has_value());
    EXPECT_FALSE(UnitManager::Instance().InitAsync(UnitTable()).has_value());
    ModelScenario::Lcg lcg{0xC0FFEEULL};

    Packet::GameInitPacket start = ModelScenario::ScenarioStart(Packet::ROOM_SINGLE, 20261229u);
    for (std::int32_t i = 0; i < 2; ++i) {
        Packet::PlayerPacket& p = *start.add_players();
        p.set_playerid(2001 + i);
        p.set_team(1 + i);
        p.set_race(1 + i);
        p.set_energy(10);
        p.set_energyfreq(40);
        for (const std::int32_t card : {101, 201, 301, 101, 301, 201, 101, 301}) {
            Packet::CardPacket* c = p.add_cards();
            c->set_cardid(card);
            c->set_level(1);
        }
    }
    BattleSession session;
    BattleSession::Content content = ModelScenario::ScenarioContent(map);
    std::shared_ptr<BattleUnitObject> boxUnit;
    content.afterSeats = [&] {
        const std::vector<Player*>& humans = session.Seats();
        // The crystals, and soldiers of the map marching on the enemy hero.
        for (std::int32_t i = 0; i < 2; ++i) {
            UnitCreateParams crystal(kCrystal, CardType::Crystal);
            crystal.position = {Fix64(i == 0 ? -12 : 11), Fix64::Zero, Fix64::Zero};
            (i == 0 ? map->crystal1 : map->crystal2) =
                humans[static_cast<std::size_t>(i)]->createUnit(crystal, 1, nullptr, nullptr, 0).front().get();
            UnitCreateParams march(101, CardType::Soldier);
            march.position = {Fix64(i == 0 ? -9 : 9), Fix64::Zero, Fix64(3)};
            march.moveToEmenyHero = true;
            march.UnitCreateType = UnitCreateType::Map;
            humans[static_cast<std::size_t>(i)]->createUnit(march, 2, nullptr, nullptr, 0);
        }
        // The treasure team comes last, as the maps make it: a tower and a box
        // on the way of hero 1.
        Player& treasure =
            *ModelScenario::TeamOf(TroopManager::TreasureTroopId).addPlayer(std::make_unique<Player>(0, 0));
        treasure.AddBuilding(kTower, {Fix64::Zero, Fix64::Zero, Fix64(6)});
        UnitCreateParams box(kBox, CardType::Treasure);
        box.position = {Fix64::Zero, Fix64::Zero, Fix64::Zero};
        box.TreasureOpenAddEnergy = 3;
        boxUnit = treasure.createUnit(box, 1, nullptr, nullptr, 0).front();
    };
    ModelScenario::StartOrThrow(session, start, std::move(content));
    const std::vector<Player*> humans = session.Seats();
    Player& treasure = *GameData::g_troopManager->getTroop(TroopManager::TreasureTroopId)->m_listPlayer.front();

    // The script: directions of each hero by stretches of 40 frames, and the
    // cards each player places, by frame.
    const std::int32_t steer[2][8][2] = {
        {{100, 0}, {0, 0}, {70, 70}, {0, -100}, {100, 0}, {0, 0}, {-100, 0}, {0, 0}},
        {{0, 0}, {-100, 0}, {0, 100}, {0, 0}, {-70, -70}, {100, 0}, {0, 0}, {0, -100}},
    };
    struct Placement {
        std::int32_t frame;
        std::int32_t player;
        std::int32_t card;
        FixVector3 at;
    };
    const Placement placements[] = {
        {20, 0, 101, FixVector3(Fix64::Zero, Fix64::Zero, Fix64(6)) + GameData::g_fixAcceptCardOffset},
        {30, 1, 201, FixVector3(8, 0, 3)},
        {45, 1, 101, FixVector3(5, 0, -2)},
        {60, 0, 101, FixVector3(-4, 0, -2)},
        // On the first building: the placement search moves it clear.
        {70, 1, 201, FixVector3(8, 0, 3)},
        {120, 0, 301, FixVector3(6, 0, 1)},
        {200, 0, 301, FixVector3(11, 0, 0)},
        {230, 0, 301, FixVector3(11, 0, 0)},
    };

    Result result;
    std::size_t nextPlacement[2] = {0, 0};
    std::set<std::string> spells;
    UnitArsenalTower* tower = nullptr;
    for (const auto& u : treasure.m_listUnits)
        if (auto* t = dynamic_cast<UnitArsenalTower*>(u.get()))
            tower = t;
    for (std::int32_t f = 0; f < 400 && !GameData::g_bBattleEnd.load(); ++f) {
        Packet::SingleFramePacket frame;
        frame.set_frame(GameData::g_uGameLogicFrame);
        for (std::size_t i = 0; i < humans.size(); ++i) {
            Packet::GameOpToClient op;
            op.set_playerid(humans[i]->m_nPlayerId);
            op.set_packetid(f + 1);
            const auto& dir = steer[i][(f / 40) % 8];
            // Now and then a frame without the player's operation.
            if (lcg.below(12) == 0)
                continue;
            op.set_x(dir[0]);
            op.set_y(dir[1]);
            // The player's next placement once it is due, its card in the hand
            // and its energy there (a placement without energy would be lost).
            std::size_t& next = nextPlacement[i];
            while (next < std::size(placements) && placements[next].player != static_cast<std::int32_t>(i))
                ++next;
            if (next < std::size(placements) && placements[next].frame <= f && humans[i]->m_queuePlaceCard.empty()) {
                const Placement& p = placements[next];
                const CardData* card = InHand(*humans[i], p.card);
                if (card && card->m_cardBase->m_nCardEnergy <= humans[i]->Energy()) {
                    op.set_cardid(p.card);
                    op.set_slotid(card->m_nSlotId);
                    op.set_placecardx(p.at.x.RawValue());
                    op.set_placecardy(p.at.z.RawValue());
                    ++next;
                }
            }
            *frame.add_ops() = op;
        }
        session.RunFrame(frame);
        result.boxOpened = boxUnit->m_bKilled;
        if (tower && tower->m_ucp) {
            result.towerAdopted = true;
            for (const BattleUnitObject* made : tower->m_listMakeUnits)
                result.towerUnits = std::max(result.towerUnits, made ? 1 : 0);
        }
        for (const Player* p : humans)
            for (const auto& u : p->m_listUnits) {
                if (u->m_type == CardType::Magic)
                    spells.insert(u->m_strUniqueId);
                if (u->m_type == CardType::Soldier && !u->m_maker && !u->m_bMoveToEmenyHero &&
                    u->m_fixCurrentMoveSpeed > Fix64::Zero)
                    result.followers = 1;
            }
        if ((f + 1) % 50 == 0)
            result.checkpoints.push_back(BattleDigest::Of());
    }
    std::vector<FixVector3> buildings;
    for (const Player* p : humans)
        for (const auto& u : p->m_listUnits)
            if (u->m_type == CardType::Building)
                buildings.push_back(u->m_fixv3LogicPosition);
    result.buildings = static_cast<std::int32_t>(buildings.size());
    if (buildings.size() == 2)
        result.buildingGap = FixVector3::Distance(buildings[0], buildings[1]);
    result.spells = static_cast<std::int32_t>(spells.size());
    result.endFrame = map->endFrame;
    result.hash = BattleDigest::Of();
    return result;
}

constexpr std::uint64_t kPinnedHash = 0x5a74743bc5bf7bdfULL;
const std::vector<std::uint64_t> kPinnedCheckpoints{0x3d71df9c5d69b950ULL, 0xe628f58457046bc4ULL, 0xe11aa77eca8e07c7ULL,
                                                    0x12cac4dca34ff1b3ULL};

TEST(UnitKindsDeterminism, TheSeededBattleOfEveryKindEndsInThePinnedState)
{
    const Result r = RunBattle();
    EXPECT_TRUE(r.boxOpened) << "hero 1 opened the box on its way";
    EXPECT_TRUE(r.towerAdopted) << "the tower adopted the soldier card";
    EXPECT_GT(r.towerUnits, 0) << "and made its unit";
    EXPECT_GT(r.spells, 0) << "spells were cast";
    EXPECT_EQ(r.buildings, 2) << "two buildings stand";
    EXPECT_GE(r.buildingGap, Fix64::FromRaw(2 * 60 * 4096 / 75 - 8)) << "the second moved clear of the first";
    EXPECT_GT(r.followers, 0) << "soldiers followed their hero";
    EXPECT_EQ(r.endFrame, 212) << "the crystal of team 2 fell to a spell and ended the battle";
    TestCommon::ExpectPinnedState(r.hash, r.checkpoints, kPinnedHash, kPinnedCheckpoints, 50);
}

TEST(UnitKindsDeterminism, TwoRunsInOneProcessAgree)
{
    const Result a = RunBattle();
    const Result b = RunBattle();
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.checkpoints, b.checkpoints);
}

} // namespace
