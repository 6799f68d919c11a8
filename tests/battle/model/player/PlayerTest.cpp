/*
 * Builds players from start packets and checks what they become: hero, deck, energy clock, class
 * and side effects on the team and battle. Player set-up goes through the fixture's Make, while
 * Step runs one logic frame over all the players made so far. Time is the shared
 * GameData::g_fixGameLogicTime, which several tests set by hand to make energy fall due. Expected
 * fixed-point values are given raw, 4096 to one, so that rounding is checked exactly. A few tests
 * change shared tables or map state, which makes the order of their steps matter.
 */
#include "ModelTestSupport.h"

#include "battle/model/player/Player.h"
#include "battle/model/player/PlayerCrystal.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/ai/PlayerAI.h"

#include <limits>
#include <typeinfo>

namespace BattleTest {
namespace {

using LockStep::Fix64;

class PlayerTest : public ModelTest {};

// The two frequencies are read differently. The energy frequency is a percentage of the 4 s
// period, so 50 gives 2 s and 200 gives 8 s. The card frequency is the period itself in hundredths
// of a second, so 250 gives 2.5 s, raw 10240. An energy frequency of zero or below and a card
// frequency of zero keep the defaults of 4 s and 5 s.
TEST_F(PlayerTest, StartDataGivesHeroEnergyClockAndDeck)
{
    struct Case {
        const char* name;
        // A bossUnit above zero replaces the hero that the race would give; zero and negative
        // values fall back to the race's hero, and race 0 has its own outcomes.
        std::int32_t race, bossUnit, energyFreq, cardAddFreq, month;
        float bossScale;
        std::int32_t hero;      // 0: none
        std::int64_t periodRaw; // energy period
        std::int64_t cardAddRaw;
        std::int32_t changes;
        float scale;
    };
    const std::vector<Case> cases = {
        {"race 1 default hero", 1, 0, 0, 0, 0, 0.0F, 3001, 4 * 4096, 5 * 4096, 1, 1.0F},
        {"race 2 hero, period halved", 2, 0, 50, 0, 0, 2.0F, 3002, 2 * 4096, 5 * 4096, 1, 2.0F},
        {"race 3, period doubled, month card", 3, 0, 200, 0, 1, 0.0F, 3003, 8 * 4096, 5 * 4096, 3, 1.0F},
        {"race none without hero card", 0, 0, 0, 250, 0, 0.0F, 0, 4 * 4096, 10240, 1, 1.0F},
        {"race none, negative hero card", 0, -5, 0, 0, 0, 0.0F, 3001, 4 * 4096, 5 * 4096, 1, 1.0F},
        {"explicit hero card", 1, 3002, -3, 0, 0, 0.0F, 3002, 4 * 4096, 5 * 4096, 1, 1.0F},
        // No scene can show these scales: they count as no scale given.
        {"boss scale NaN", 1, 0, 0, 0, 0, std::numeric_limits<float>::quiet_NaN(), 3001, 4 * 4096, 5 * 4096, 1, 1.0F},
        {"boss scale infinite", 1, 0, 0, 0, 0, std::numeric_limits<float>::infinity(), 3001, 4 * 4096, 5 * 4096, 1,
         1.0F},
        {"boss scale minus infinity", 1, 0, 0, 0, 0, -std::numeric_limits<float>::infinity(), 3001, 4 * 4096, 5 * 4096,
         1, 1.0F},
    };
    // Incremented before use, so the cases make players 2001, 2002 and so on. They all join team 1
    // of the same world and need distinct ids.
    std::int32_t id = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Packet::PlayerPacket entry = Entry(++id, 1, c.race, {101, 102, 103, 104, 201, 301});
        entry.set_bossunitid(c.bossUnit);
        entry.set_energyfreq(c.energyFreq);
        entry.set_cardaddfreq(c.cardAddFreq);
        entry.set_monthcard(c.month);
        entry.set_bossscale(c.bossScale);
        Player& p = Make(entry);
        EXPECT_EQ(p.m_name, "p" + std::to_string(id));
        EXPECT_EQ(p.Energy(), 10);
        EXPECT_EQ(p.m_intEnergy, 10);
        EXPECT_EQ(p.m_energyFreq.RawValue(), c.periodRaw);
        // The first due time is the logic time at joining plus one period; at time 0 that equals
        // the period itself.
        EXPECT_EQ(p.m_nextAddEnergy, p.m_energyFreq); // logic time 0
        EXPECT_EQ(p.m_fixCardAddFreq.RawValue(), c.cardAddRaw);
        EXPECT_EQ(p.m_nMaxChangeCardTimes, c.changes);
        EXPECT_EQ(p.m_fBossScale, c.scale);
        // Without a hero the unit list must be empty as well. The units made ahead for the deck
        // cards therefore do not count as units on the field.
        if (c.hero == 0) {
            EXPECT_EQ(p.m_hero, nullptr);
            EXPECT_TRUE(p.m_listUnits.empty());
        } else {
            ASSERT_NE(p.m_hero, nullptr);
            EXPECT_EQ(p.m_hero->m_unitBase->m_id, c.hero);
            // Team 1's hero starts at x = -5; the level test below finds team 2's mirrored at +5.
            EXPECT_EQ(p.m_hero->m_fixv3LogicPosition.x, Fix64(-5));
            EXPECT_EQ(p.m_listUnits.front(), p.m_hero);
        }
        // Slots 1..6 in deck order; the first five cards have their units made ahead.
        ASSERT_EQ(p.m_listDecks.size(), 6u);
        // With six cards the last one shows the limit: slot 6 exists but has no unit object yet,
        // so code that reads battleUnitObject must expect null there.
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(p.m_listDecks[i]->m_nSlotId, static_cast<std::int32_t>(i + 1));
            EXPECT_EQ(p.m_listDecks[i]->battleUnitObject != nullptr, i < 5);
        }
        // The slot index points at the next free slot, one past the six in use.
        EXPECT_EQ(p.m_nCardSlotIndex, 7);
    }
}

TEST_F(PlayerTest, HeroCardLevelEffectsApplyAtTheRaceLevel)
{
    Packet::PlayerPacket entry = Entry(1002, 2, 1, {});
    entry.set_racelevel(2);
    Player& p = Make(entry);
    ASSERT_NE(p.m_hero, nullptr);
    EXPECT_EQ(p.m_hero->m_fixOrignalHp, Fix64(1100)); // level 1's +100 carried into level 2
    EXPECT_EQ(p.m_hero->m_fixAttackDistance, Fix64(4));
    EXPECT_EQ(p.m_hero->m_fixv3LogicPosition.x, Fix64(5));
}

TEST_F(PlayerTest, MissingCardsOrUnitsFailTheSetUpBeforeThePlayerJoins)
{
    // Replaces the unit table with just 101, 3001 and 3002, so that 102 and 3003 are missing. The
    // fourth column holds the type: 3002 has 2, a building, which is refused as a hero.
    ASSERT_EQ(UnitManager::Instance().InitAsync(R"([
      [101, "s", "s", 1, "", 75, 100, 1, 150, 0, [0, 50, 30, 30, 5], 1, 1, 1, 0, 0, 0, 0, 450, 0, 0, [], 0, 0, 0, []],
      [3001, "h", "h", 4, "", 150, 1000, 1, 300, 0, [0, 100, 37.5, 37.5, 10], 1, 1, 1, 0, 0, 0, 0, 600, 0, 0, [], 0, 0, 0, []],
      [3002, "b", "b", 2, "", 0, 500, 1, 0, 30, [0, 80, 60, 60, 20], 0, 2, 1, 0, 0, 0, 0, 300, 0, 0, [], 0, 0, 0, []]
    ])"),
              std::nullopt);
    struct Case {
        const char* name;
        Packet::PlayerPacket entry;
        std::string error;
    };
    // The effect text is cut off inside its array, so it fails as JSON before any effect is
    // applied.
    Packet::PlayerPacket badEffects = Entry(7, 1, 1, {101});
    badEffects.set_unit_effects("[[1,");
    // The index in the messages counts from zero: in the deck {101, 999} the faulty card is "deck
    // card 1".
    std::vector<Case> cases = {
        {"card not in the card table", Entry(7, 1, 1, {101, 999}), "deck card 1: card id 999 is not in the card table"},
        {"card without unit row", Entry(7, 1, 1, {101, 102}), "deck card 1: unit id 102 is not in the unit table"},
        {"hero without unit row", Entry(7, 1, 3, {101}), "hero: unit id 3003 is not in the unit table"},
        {"hero row of a building", Entry(7, 1, 2, {101}), "hero: unit id 3002 is no soldier or hero"},
        {"malformed effects", badEffects, "unit_effects: level effect is not JSON text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Troop& team = Team(1);
        try {
            Make(c.entry);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("start data of player 7: " + c.error), std::string::npos) << e.what();
        }
        // Make threw before the player or any unit was registered. This also lets each case use id
        // 7 and team 1 again without meeting leftovers of the case before.
        EXPECT_TRUE(team.m_listPlayer.empty());
        EXPECT_TRUE(GameData::g_troopManager->m_listUnitsOrderByWeight.empty());
    }
}

// A null entry gives the crystal player, an entry with aiopen set gives the computer player, and
// the local player is told from a remote one by id: 1001 and 1003 differ in nothing else.
TEST_F(PlayerTest, FactoryPicksTheClass)
{
    Packet::PlayerPacket ai = Entry(5, 2, 2, {});
    ai.set_aiopen(1);
    ai.set_aienergyremain("3 1");
    Player& computer = Make(ai);
    Player& local = Make(Entry(1001, 1, 1, {}));
    Player& remote = Make(Entry(1003, 1, 1, {}));
    Player* crystal = PlayerFactory::create(nullptr, Team(2), 4, &net);
    EXPECT_NE(dynamic_cast<PlayerAI*>(&computer), nullptr);
    EXPECT_TRUE(computer.m_bAiOpen);
    EXPECT_EQ(computer.m_fixPlaceCardSizeUnit, GameData::g_fixPlaceCardSizeUnit + Fix64::ZeroPointFive);
    // The reserve text "3 1" holds several numbers; the reserve in force at the start is the
    // first.
    EXPECT_EQ(computer.AiEnergyRemain(), 3);
    EXPECT_NE(dynamic_cast<PlayerLocal*>(&local), nullptr);
    // Making the local player also registers it with the net, the troop manager and its team. Code
    // that looks for the local player through any of the three finds the same object.
    EXPECT_EQ(net.Player(), &local);
    EXPECT_EQ(GameData::g_troopManager->LocalPlayer, &local);
    EXPECT_TRUE(Team(1).m_bHasLocal);
    // A dynamic_cast to Player would succeed for the derived classes too; typeid shows that this
    // one is exactly Player.
    EXPECT_EQ(typeid(remote), typeid(Player));
    ASSERT_NE(dynamic_cast<PlayerCrystal*>(crystal), nullptr);
    EXPECT_EQ(crystal->m_nPlayerId, PlayerCrystal::ID);
    EXPECT_EQ(crystal->Energy(), 0);
    EXPECT_EQ(crystal->m_energyFreq, Fix64::Zero);
}

TEST_F(PlayerTest, EnergyClockGivesOnePointPerDueFrame)
{
    Player& p = Make(Entry(1003, 1, 1, {}, 0));
    // Period 4 s: the first point in the first frame at or after 4 s.
    int firstFrame = 0;
    // Ten frames of margin past the expected 62; the loop ends at the first point, so later points
    // cannot change firstFrame.
    for (int frame = 1; frame <= 70 && firstFrame == 0; ++frame) {
        Step();
        if (p.Energy() == 1)
            firstFrame = frame;
    }
    // Frame k runs at logic time (k - 1) x 273/4096: 4 s is reached in frame 62.
    EXPECT_EQ(firstFrame, 62);
    // Frame 61 runs at raw 60 x 273 = 16380, four short of 4 s, and frame 62 at raw 16653. The
    // next due time is still exactly 8 s: it is counted from the previous due time and not from
    // the late frame, so lateness never adds up.
    EXPECT_EQ(p.m_nextAddEnergy, Fix64(8));

    // Behind by several periods: one point per frame until it caught up.
    GameData::g_fixGameLogicTime = Fix64(20);
    // At 20 s the due times 8, 12, 16 and 20 have all been reached, yet two frames give two
    // points, 1 + 2 = 3, and leave the clock due at 16.
    Step();
    Step();
    EXPECT_EQ(p.Energy(), 3);

    // With the energy stopped for 30 frames the next point comes 30 frames later.
    const Fix64 due = p.m_nextAddEnergy;
    map->EnergyRecoveryStop = true;
    for (int i = 0; i < 30; ++i)
        Step();
    map->EnergyRecoveryStop = false;
    // Each stopped frame pushes the due time back by one frame length. Had a point been granted
    // during the stop, the due time would also have moved by a whole 4 s period.
    EXPECT_EQ(p.m_nextAddEnergy, due + GameData::g_fixFrameLen * 30);
}

TEST_F(PlayerTest, EnergyCapReserveAndWithoutHero)
{
    // Starting at 97 leaves room for 2 below the cap of 99. Of the 5 points offered only those 2
    // count as gained, so the total follows the real change and not the request.
    Player& p = Make(Entry(1003, 1, 1, {}, 97));
    p.addEnergy(5, false);
    EXPECT_EQ(p.Energy(), 99);
    EXPECT_EQ(p.m_nTotalAddEnergy, 2);
    // At the cap the clock still moves on by one period, nothing is gained.
    GameData::g_fixGameLogicTime = Fix64(4);
    Step();
    EXPECT_EQ(p.Energy(), 99);
    EXPECT_EQ(p.m_nTotalAddEnergy, 2);
    EXPECT_EQ(p.m_nextAddEnergy, Fix64(8));

    // A reserve of 3 with 5 energy: spending 3 would leave 2 and is refused with nothing changed,
    // while spending 2 leaves exactly 3 and is allowed. Spending 0 succeeds and adds nothing to
    // the total.
    Packet::PlayerPacket ai = Entry(6, 2, 2, {}, 5);
    ai.set_aiopen(1);
    ai.set_aienergyremain("3");
    Player& computer = Make(ai);
    EXPECT_TRUE(computer.decEnergy(0, true));
    EXPECT_FALSE(computer.decEnergy(3, true));
    EXPECT_EQ(computer.Energy(), 5);
    EXPECT_EQ(computer.m_nTotalDecEnergy, 0);
    EXPECT_TRUE(computer.decEnergy(2, true));
    EXPECT_EQ(computer.Energy(), 3);
    EXPECT_EQ(computer.m_nTotalDecEnergy, 2);

    // Without a hero no energy is gained (outside the heroless adventure map).
    p.m_hero->killSelf();
    p.Energy(0);
    // Far past the due time, so that a missing point can only come from the missing hero and not
    // from the clock.
    GameData::g_fixGameLogicTime = Fix64(100);
    Step();
    EXPECT_EQ(p.Energy(), 0);
    // The same heroless player gains again once the map is of this catalog, which shows that the
    // rule hangs on the map and is looked up anew in each frame.
    map->Catalog = MapCatalog::AdventureMagic;
    Step();
    EXPECT_EQ(p.Energy(), 1);
}

TEST_F(PlayerTest, ArenaLevelSelectsTheHabitTables)
{
    auto& place = GameData::g_listAIPlaceCardInArsenalTower;
    // The habit table is shared by all tests, so it is copied here and put back at the end. The
    // checks between use EXPECT, which does not return early, so the restore is reached.
    const auto saved = place;
    // Level 1 true, level 2 true, every other level false.
    place.fill(false);
    place[0] = true;
    place[1] = true;
    Player p(9, 0);
    // Level n reads entry n - 1: levels 1 and 2 take the two true entries and level 3 the first
    // false one. Level 0 must not read before the table; it takes the last entry, false at this
    // point.
    for (const auto& [level, expected] :
         std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, true}, {3, false}, {14, false}, {15, false}}) {
        SCOPED_TRACE(level);
        p.ArenaLevel(level);
        EXPECT_EQ(p.m_bAIPlaceCardInArsenalTower, expected);
    }
    place.back() = true; // level 0 and levels past the table take the last entry
    p.ArenaLevel(0);
    EXPECT_TRUE(p.m_bAIPlaceCardInArsenalTower);
    p.ArenaLevel(99);
    EXPECT_TRUE(p.m_bAIPlaceCardInArsenalTower);
    place = saved;
}

TEST_F(PlayerTest, RespawnRebuildsTheHeroOnThe76thCall)
{
    Player& p = Make(Entry(1003, 1, 1, {}, 20));
    // Holding the first hero keeps its address from being used again, so comparing it with m_hero
    // really tells the old hero from a new one.
    const auto first = p.m_hero;
    first->killSelf();
    // Starting the respawn takes all 20 energy away at once; the hero itself is replaced only
    // later, by the counted calls.
    p.ToRespawn();
    EXPECT_EQ(p.Energy(), 0);
    for (int call = 1; call <= 75; ++call) {
        p.Respawn();
        ASSERT_EQ(p.m_hero, first) << call;
    }
    // Moving the time before the last call shows that the energy clock starts afresh at the
    // rebuild: 10 s plus the 4 s period is 14, whatever was due before.
    GameData::g_fixGameLogicTime = Fix64(10);
    p.Respawn();
    ASSERT_NE(p.m_hero, first);
    EXPECT_FALSE(p.m_bRespawning);
    EXPECT_EQ(p.m_nextAddEnergy, Fix64(14));
}

TEST_F(PlayerTest, SurrenderKillsTheHeroOnce)
{
    Packet::GameOpToClient surrender;
    surrender.set_command(Packet::Surrender);
    struct Case {
        const char* name;
        std::int32_t id;
        bool byOperation; // else by the setter
    };
    // Both ways to surrender must behave alike. The ids differ because both players join team 1 of
    // the same world, and the operation finds its player by id.
    const Case cases[] = {{"by the setter", 1003, false}, {"by operations", 1004, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player& p = Make(Entry(c.id, 1, 1, {}));
        surrender.set_playerid(c.id);
        const std::vector<Packet::GameOpToClient> ops{surrender};
        const auto give = [&] {
            if (c.byOperation)
                Step(&ops);
            else
                p.Surrender(true);
        };
        const auto first = p.m_hero;
        give();
        EXPECT_TRUE(p.m_bSurrender);
        EXPECT_TRUE(first->m_bKilled);
        // Once: a hero made afterwards lives through every later surrender.
        p.makeHero();
        const auto second = p.m_hero;
        ASSERT_NE(second, first);
        // The player has already surrendered, so neither a repeated operation nor a repeated
        // setter call may act on the new hero. Without that rule a client repeating the command
        // would kill every later hero.
        give();
        give();
        EXPECT_FALSE(second->m_bKilled);
        EXPECT_TRUE(p.m_bSurrender);
    }
    // A player constructed directly has no start data, and setting its hero unit is refused with a
    // logic_error.
    EXPECT_THROW(Player(1, 0).SetHeroUnitId(3001), std::logic_error);
}

TEST_F(PlayerTest, AMovingOperationSteersTheHeroAndAStillOneStopsIt)
{
    Player& p = Make(Entry(1003, 1, 1, {}));
    const auto hero = p.m_hero;
    ASSERT_TRUE(hero);
    // Hero 3001 moves 300 table units a second: 300 / 75 = 4 world units.
    const Fix64 speed = Fix64::FromRaw(4 * 4096);
    struct Case {
        const char* name;
        std::int32_t x, y;         // joystick hundredths
        std::int64_t faceX, faceZ; // raw
        std::int64_t speedRaw;
    };
    // Joystick x goes to world x and joystick y to world z. Only the direction counts: the half
    // tilt (0, -50) normalises to (0, -1) and moves at full speed. A zero stick clears both the
    // direction and the speed.
    const Case cases[] = {
        {"east", 100, 0, 4096, 0, speed.RawValue()},
        // (-1, 1) over its length: the root of raw 8192 is raw 5792, the
        // reciprocal 2^24 / 5792 truncates to 2896, and each component is
        // 4096 x 2896 >> 12.
        {"north-west", -100, 100, -2896, 2896, speed.RawValue()},
        {"still", 0, 0, 0, 0, 0},
        {"south, half tilted", 0, -50, 0, -4096, speed.RawValue()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Packet::GameOpToClient op;
        op.set_playerid(1003);
        op.set_x(c.x);
        op.set_y(c.y);
        const std::vector<Packet::GameOpToClient> ops{op};
        Step(&ops);
        EXPECT_EQ(hero->m_v3CurrentFaceDirection.x.RawValue(), c.faceX);
        EXPECT_EQ(hero->m_v3CurrentFaceDirection.y.RawValue(), 0);
        EXPECT_EQ(hero->m_v3CurrentFaceDirection.z.RawValue(), c.faceZ);
        EXPECT_EQ(hero->m_fixCurrentMoveSpeed.RawValue(), c.speedRaw);
    }
    // A frame without a record leaves the hero as the last operation set it.
    Step();
    EXPECT_EQ(hero->m_v3CurrentFaceDirection.z.RawValue(), -4096);
    EXPECT_EQ(hero->m_fixCurrentMoveSpeed, speed);
}

// SetLastLogicOpt copies the operation into a record owned by the player. Null empties m_lastOpt
// but keeps the record aside, so the next operation needs no new allocation.
TEST_F(PlayerTest, AFrameWithoutAnOperationClearsTheLastOneAndTheNextReusesItsRecord)
{
    Player& p = Make(Entry(1003, 1, 1, {}));
    Packet::GameOpToClient first;
    first.set_playerid(1003);
    first.set_x(100);
    first.set_cardid(7);
    p.SetLastLogicOpt(&first);
    ASSERT_TRUE(p.m_lastOpt);
    // A plain address, kept for comparison only; it is not read through while the record is set
    // aside.
    const Packet::GameOpToClient* const record = p.m_lastOpt.get();
    p.SetLastLogicOpt(nullptr);
    EXPECT_FALSE(p.m_lastOpt) << "no operation this frame";
    // Were the record freed, this would take its block.
    const auto elsewhere = std::make_unique<Packet::GameOpToClient>();
    Packet::GameOpToClient second;
    second.set_playerid(1003);
    second.set_y(-50);
    p.SetLastLogicOpt(&second);
    ASSERT_TRUE(p.m_lastOpt);
    // The two operations are separate objects, so one address for both means their contents were
    // copied in. The zero x and card id below show that the copy replaces the old contents instead
    // of merging with them.
    EXPECT_EQ(p.m_lastOpt.get(), record) << "the record kept aside is taken again";
    EXPECT_EQ(p.m_lastOpt->x(), 0) << "nothing of the first operation is left";
    EXPECT_EQ(p.m_lastOpt->cardid(), 0);
    EXPECT_EQ(p.m_lastOpt->y(), -50);
}

TEST_F(PlayerTest, AUnitChangingSidesIsNotKeptAmongTheRemovedUnits)
{
    Player& a = Make(Entry(1003, 1, 1, {}));
    Player& b = Make(Entry(1004, 2, 1, {}));
    UnitCreateParams ucp(101, CardType::Soldier);
    const auto unit = a.createUnit(ucp, 1, nullptr, nullptr, 0).front();
    ASSERT_EQ(unit.use_count(), 2); // a's unit list and this test
    // Several round trips, because an owner left behind at each change of side would make the
    // count grow with every pass.
    for (int i = 0; i < 3; ++i) {
        unit->SetPlayer(&b, false, false);
        EXPECT_EQ(unit.use_count(), 2) << "b's unit list and this test";
        unit->SetPlayer(&a, false, false);
        EXPECT_EQ(unit.use_count(), 2);
    }
    EXPECT_EQ(std::count(b.m_listUnits.begin(), b.m_listUnits.end(), unit), 0);
    // A unit that leaves for good stays readable: the team manager keeps it.
    a.RemoveUnit(*unit);
    EXPECT_EQ(std::count(a.m_listUnits.begin(), a.m_listUnits.end(), unit), 0);
    // Still two owners, but the unit list's share has passed to the team manager. Changing sides
    // adds no such owner; a final removal does.
    EXPECT_EQ(unit.use_count(), 2);
}

TEST_F(PlayerTest, KilledUnitsLeaveOnlyOnceTheirSkillIsDone)
{
    Player& p = Make(Entry(1003, 1, 1, {}));
    UnitCreateParams ucp(101, CardType::Soldier);
    ucp.position = {Fix64(1), Fix64::Zero, Fix64(1)};
    const auto units = p.createUnit(ucp, 3, nullptr, nullptr, 0);
    ASSERT_EQ(units.size(), 3u);
    // Side by side along +x by the body widths (30 table units x 1.1 / 75).
    EXPECT_EQ(units[1]->m_fixv3LogicPosition.x - units[0]->m_fixv3LogicPosition.x,
              units[0]->m_unitBase->m_unitBodyWidth);
    // createUnit moves the position in the caller's parameters along as it places units, so they
    // end at the last unit's place. Using the same parameters again would start from there.
    EXPECT_EQ(ucp.position, units[2]->m_fixv3LogicPosition);
    units[1]->killSelf();
    Step();
    EXPECT_EQ(p.m_listUnits.size(), 3u); // hero and two soldiers
    // The vector here still owns the killed soldier, so its pointer stays valid for the search. It
    // must be gone from the battle-wide order as well as from the player's list.
    EXPECT_EQ(std::count(GameData::g_troopManager->m_listUnitsOrderByWeight.begin(),
                         GameData::g_troopManager->m_listUnitsOrderByWeight.end(), units[1].get()),
              0);
    // The amount is one less than the three entries of m_listUnits, so the two must not be used
    // for each other.
    EXPECT_EQ(p.getUnitAmount(), 2);
}

} // namespace
} // namespace BattleTest
