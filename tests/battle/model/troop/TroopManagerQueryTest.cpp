// The target queries of the team manager: filters, distances, tie rules and
// the prefilter of the nearest-target scans.

#include "ModelTestSupport.h"

#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/ArmorType.h"
#include "battle/model/unit/UnitSoldier.h"

#include <span>

namespace BattleTest {
namespace {

using LockStep::Fix64;
using LockStep::FixVector3;

// Teams are filled in a fixed order: the treasure player, then a alone in team 1, then b and b2 in
// team 2. The expected lists below rely on it, because the queries answer team by team, player by
// player and unit by unit in order of creation.
class TroopManagerQueryTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        treasure = Team(TroopManager::TreasureTroopId).addPlayer(std::make_unique<Player>(0, 0));
        a = &Make(Entry(1003, 1, 0, {}));
        b = &Make(Entry(1004, 2, 0, {}));
        b2 = &Make(Entry(1005, 2, 0, {}));
    }
    // Returns a borrowed pointer: the player's list holds the unit, so the pointer must not be
    // used after that unit is removed from its player.
    BattleUnitObject* Put(Player& p, std::int32_t id, Fix64 x, Fix64 z)
    {
        UnitCreateParams ucp(id, CardType::Soldier);
        ucp.position = {x, Fix64::Zero, z};
        return p.createUnit(ucp, 1, nullptr, nullptr, 0).front().get();
    }
    // Drops the distances but keeps order and duplicates, so comparing the result also checks the
    // sequence in which units were met.
    static std::vector<BattleUnitObject*> Targets(std::span<const TargetObject> list)
    {
        std::vector<BattleUnitObject*> out;
        for (const auto& t : list)
            out.push_back(t.m_target);
        return out;
    }
    // Bound while the fixture is constructed, before SetUp runs, so the manager has to exist by
    // then.
    TroopManager& tm = *GameData::g_troopManager;
    Player* treasure = nullptr;
    Player* a = nullptr;
    Player* b = nullptr;
    Player* b2 = nullptr;
    // Shared by successive queries without being cleared in between; the exact comparisons hold
    // only because a query replaces the old contents.
    std::vector<TargetObject> out;
};

TEST_F(TroopManagerQueryTest, NodeQueryBySideArmourRaceAndReach)
{
    BattleUnitObject* me = Put(*a, 101, Fix64::Zero, Fix64::Zero);
    BattleUnitObject* friendOrc = Put(*a, 102, Fix64(1), Fix64::Zero);
    BattleUnitObject* human = Put(*b, 101, Fix64(2), Fix64::Zero);
    BattleUnitObject* orc = Put(*b2, 102, Fix64(3), Fix64::Zero);
    BattleUnitObject* flyer = Put(*b2, 103, Fix64(1), Fix64(1));
    BattleUnitObject* box = Put(*treasure, 104, Fix64(-1), Fix64::Zero);
    auto bare = std::make_shared<UnitSoldier>(); // armour 0: never a node target
    // Within the reach of 10 used below, so nothing but its armour keeps this unit out of the
    // lists.
    bare->m_fixv3LogicPosition = {Fix64(1), Fix64::Zero, Fix64(-1)};
    b->AddUnit(bare);
    struct Case {
        const char* name;
        TargetFilter node;
        std::vector<BattleUnitObject*> expected;
    };
    // A zero for armour or race sets no limit. Armour is a bit mask and one shared bit is enough:
    // human is missing from the flying row, yet passes LightArmor | Flying. A side outside the
    // enum gives an empty list, not an error.
    const std::vector<Case> cases = {
        {"enemies, treasure team first", {TargetType::Enemy, 0, 0}, {box, human, orc, flyer}},
        {"friends", {TargetType::Friend, 0, 0}, {me, friendOrc}},
        {"all", {TargetType::All, 0, 0}, {box, me, friendOrc, human, orc, flyer}},
        {"self", {TargetType::Self, 0, 0}, {me}},
        {"unknown side", {static_cast<TargetType>(7), 0, 0}, {}},
        {"flying armour only", {TargetType::Enemy, ArmorType::Flying, 0}, {flyer}},
        {"light armour or flying",
         {TargetType::Enemy, ArmorType::LightArmor | ArmorType::Flying, 0},
         {box, human, orc, flyer}},
        {"orcs", {TargetType::All, 0, 2}, {friendOrc, orc}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The units stand at most 3 from me along an axis, so a reach of 10 leaves the decision to
        // the filter alone.
        tm.getTargetInSkillRange(*me, c.node, Fix64(10), out);
        EXPECT_EQ(Targets(out), c.expected);
    }
    // Reach: a candidate exactly at the attack distance (edge distance) is in.
    const Fix64 edge = TargetObject::EdgeDistance(me->m_fixv3LogicPosition, *orc);
    // Race 2 among the enemies leaves orc as the one candidate, so the result depends on reach
    // alone.
    tm.getTargetInSkillRange(*me, TargetFilter{TargetType::Enemy, 0, 2}, edge, out);
    ASSERT_EQ(Targets(out), (std::vector<BattleUnitObject*>{orc}));
    EXPECT_EQ(out[0].m_distance, edge);
    // One raw step is the smallest difference the number type can express, which pins the
    // comparison as "not greater than" the reach.
    tm.getTargetInSkillRange(*me, TargetFilter{TargetType::Enemy, 0, 2}, edge - Fix64::FromRaw(1), out);
    EXPECT_TRUE(out.empty());
    // Two nodes list a unit twice; the self entry of a killed unit stays.
    const TargetFilter nodes[] = {{TargetType::Enemy, 0, 2}, {TargetType::Self, 0, 0}, {TargetType::Enemy, 0, 2}};
    me->killSelf();
    // The nodes are answered one after the other and their results joined in node order, which is
    // why orc stands on both sides of me.
    tm.getTargetInSkillRange(*me, nodes, Fix64(10), out);
    EXPECT_EQ(Targets(out), (std::vector<BattleUnitObject*>{orc, me, orc}));
}

TEST_F(TroopManagerQueryTest, NearestInSkillRangeTiesAndInvisibility)
{
    BattleUnitObject* me = Put(*a, 101, Fix64::Zero, Fix64::Zero);
    BattleUnitObject* first = Put(*b, 101, Fix64(2), Fix64::Zero);
    BattleUnitObject* second = Put(*b2, 101, Fix64(2), Fix64::Zero); // same distance, met later
    const TargetFilter enemy[] = {{TargetType::Enemy, 0, 0}};
    // A later candidate has to be strictly nearer to replace the one held. Both stand at x = 2,
    // and b's units are met before b2's.
    EXPECT_EQ(tm.getNearestTargetInSkillRange(*me, enemy, Fix64(10)).m_target, first);
    // An invisible enemy is listed but not chosen without anti-stealth ...
    BattleUnitObject* hidden = Put(*b, 101, Fix64(1), Fix64::Zero);
    hidden->setStatus(Status::Invisible, 1);
    tm.getTargetInSkillRange(*me, enemy[0], Fix64(10), out);
    // The list is in order of meeting, not of distance: hidden is nearest at x = 1 but was added
    // to b after first.
    EXPECT_EQ(Targets(out), (std::vector<BattleUnitObject*>{first, hidden, second}));
    EXPECT_EQ(tm.getNearestTargetInSkillRange(*me, enemy, Fix64(10)).m_target, first);
    // ... but by a unit with anti-stealth, and by a skill that aims at friends first.
    BattleUnitObject* seer = Put(*a, 104, Fix64::Zero, Fix64::Zero);
    EXPECT_EQ(tm.getNearestTargetInSkillRange(*seer, enemy, Fix64(10)).m_target, hidden);
    BattleUnitObject* hiddenFriend = Put(*a, 101, Fix64::Zero, Fix64(1));
    hiddenFriend->setStatus(Status::Invisible, 1);
    const TargetFilter friends[] = {{TargetType::Friend, 0, 1}};
    // The asking unit counts among its own friends, and even a reach of 0 admits it.
    EXPECT_EQ(tm.getNearestTargetInSkillRange(*me, friends, Fix64(0)).m_target, me);
    const TargetObject none = tm.getNearestTargetInSkillRange(*me, {}, Fix64(10));
    // An empty answer carries distance zero, which looks like a very close hit, so a caller has to
    // test for null before reading the distance.
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(none.m_distance, Fix64::Zero);
    static_cast<void>(hiddenFriend);
}

TEST_F(TroopManagerQueryTest, RangeQueryFromAPointWithExclusions)
{
    BattleUnitObject* me = Put(*a, 101, Fix64::Zero, Fix64::Zero);
    BattleUnitObject* near = Put(*b, 101, Fix64(5), Fix64::Zero);
    BattleUnitObject* far = Put(*b, 102, Fix64(9), Fix64::Zero);
    BattleUnitObject* hidden = Put(*b2, 101, Fix64(6), Fix64::Zero);
    hidden->setStatus(Status::Invisible, 1);
    BattleUnitObject* const exclude[] = {near};
    detail::PoolList<TargetObject> inRange;
    // The centre is x = 6 with radius 4, not the place of me. near (1 away) is excluded by the
    // list and hidden (0 away) by the false flag, which leaves far at 3.
    tm.getTargetsInRange(*me, *a->m_troop, {Fix64(6), Fix64::Zero, Fix64::Zero}, TargetType::Enemy, Fix64(4), 0, 0,
                         false, exclude, inRange);
    EXPECT_EQ(Targets(inRange), (std::vector<BattleUnitObject*>{far}));
    // With the flag true and no exclusions all three are in. hidden lies on the centre but comes
    // last, so this list is not sorted by distance either.
    tm.getTargetsInRange(*me, *a->m_troop, {Fix64(6), Fix64::Zero, Fix64::Zero}, TargetType::Enemy, Fix64(4), 0, 0,
                         true, {}, inRange);
    EXPECT_EQ(Targets(inRange), (std::vector<BattleUnitObject*>{near, far, hidden}));
    tm.getTargetsInRange(*me, *a->m_troop, FixVector3::Zero, TargetType::Self, Fix64(4), 0, 0, true, {}, inRange);
    EXPECT_EQ(Targets(inRange), (std::vector<BattleUnitObject*>{me}));
}

TEST_F(TroopManagerQueryTest, NearestTargetAndVision)
{
    BattleUnitObject* me = Put(*a, 101, Fix64::Zero, Fix64::Zero);
    auto bare = std::make_shared<UnitSoldier>(); // armour 0
    bare->m_fixv3LogicPosition = {Fix64(2), Fix64::Zero, Fix64::Zero};
    b->AddUnit(bare);
    BattleUnitObject* orc = Put(*b2, 102, Fix64(3), Fix64::Zero);
    // From the origin the candidates lie at 2, 3 and 4, so there are no ties and each answer shows
    // which nearer ones were passed over.
    BattleUnitObject* box = Put(*treasure, 101, Fix64(-4), Fix64::Zero);
    // Armour 0 still counts for the nearest target and for vision without a normal attack.
    EXPECT_EQ(tm.getNearestTarget(*a->m_troop, FixVector3::Zero, {}).m_target, bare.get());
    // A range of zero stands for the unit's own vision distance.
    EXPECT_EQ(tm.getNearestTargetInVision(*me, Fix64::Zero).m_target, bare.get());
    BattleUnitObject* const skip[] = {bare.get()};
    const TargetObject next = tm.getNearestTarget(*a->m_troop, FixVector3::Zero, skip);
    EXPECT_EQ(next.m_target, orc);
    EXPECT_EQ(next.m_distance, Fix64(3));
    // With the normal attack's node: armour and race filter it.
    me->m_normalAttackFilter = TargetFilter{TargetType::Enemy, 0, 1};
    EXPECT_EQ(tm.getNearestTargetInVision(*me, Fix64::Zero).m_target, box); // treasure team included
    // Vision: the range is the unit's unless one is given; exactly the range is in.
    me->m_normalAttackFilter.reset();
    // Raw 8191 falls just short of 2, where bare stands.
    EXPECT_EQ(tm.getNearestTargetInVision(*me, Fix64::FromRaw(8191)).m_target, nullptr);
    EXPECT_EQ(tm.getNearestTargetInVision(*me, Fix64(2)).m_target, bare.get());
    // The flag alone takes bare out of the scan, although it is still in b's list.
    bare->m_bKilled = true;
    orc->setStatus(Status::Invisible, 1);
    EXPECT_EQ(tm.getNearestTargetInVision(*me, Fix64::Zero).m_target, box);
    BattleUnitObject* seer = Put(*a, 104, Fix64::Zero, Fix64::Zero);
    // With anti-stealth orc at 3 is visible again and beats box at 4.
    EXPECT_EQ(tm.getNearestTargetInVision(*seer, Fix64::Zero).m_target, orc);
}

TEST_F(TroopManagerQueryTest, RectangleIsStrictAndNeedsANormalAttack)
{
    BattleUnitObject* me = Put(*a, 101, Fix64::Zero, Fix64::Zero);
    BattleUnitObject* border = Put(*b, 101, Fix64(2), Fix64(1));
    BattleUnitObject* inside = Put(*b, 101, Fix64(3), Fix64(1));
    // The four numbers are the lower and upper x, then the lower and upper z. A unit without a
    // normal attack filter gets an exception here, whereas getNearestTargetInVision answers
    // without one.
    EXPECT_THROW(static_cast<void>(tm.getTargetInRectRange(*me, 2, 5, 0, 3)), std::runtime_error);
    me->m_normalAttackFilter = TargetFilter{TargetType::Enemy, 0, 0};
    // border has x = 2, equal to the lower side, and a unit on a side is not inside.
    EXPECT_EQ(tm.getTargetInRectRange(*me, 2, 5, 0, 3).m_target, inside);
    EXPECT_EQ(tm.getTargetInRectRange(*me, 1, 5, 0, 3).m_target, border);
    // Exactly at the vision distance is out.
    me->m_fixVisionDistance = FixVector3::Distance(me->m_fixv3LogicPosition, inside->m_fixv3LogicPosition);
    EXPECT_EQ(tm.getTargetInRectRange(*me, 2, 5, 0, 3).m_target, nullptr);
}

TEST_F(TroopManagerQueryTest, NearestBuildingAndTargetTeams)
{
    UnitCreateParams house(201, CardType::Building);
    house.position = {Fix64(4), Fix64::Zero, Fix64::Zero};
    BattleUnitObject* building = b->createUnit(house, 1, nullptr, nullptr, 0).front().get();
    // Created after the building in b, yet met before it: the scan follows the order of the teams,
    // not of creation.
    treasure->AddBuilding(701, {Fix64(-4), Fix64::Zero, Fix64::Zero});
    BattleUnitObject* tower = treasure->m_listUnits.back().get();
    // Nearer to the origin than both buildings, so the answers also show that soldiers are passed
    // over.
    Put(*a, 101, Fix64(1), Fix64::Zero);
    EXPECT_EQ(tm.GetNearestBuilding(FixVector3::Zero).m_target, tower); // equal distance: met first
    tower->m_bKilled = true;
    EXPECT_EQ(tm.GetNearestBuilding(FixVector3::Zero).m_target, building);
    BattleUnitObject* me = a->m_listUnits.back().get();
    // For All the result is the address of the manager's own list, not of a copy.
    EXPECT_EQ(tm.getTargetTroops(*me, {TargetType::All, 0, 0}), &tm.listTroops());
    EXPECT_EQ(*tm.getTargetTroops(*me, {TargetType::Friend, 0, 0}), (std::vector<Troop*>{a->m_troop}));
    // The two are the treasure team and team 2.
    EXPECT_EQ(tm.getTargetTroops(*me, {TargetType::Enemy, 0, 0})->size(), 2u);
    // Self has no list of teams, so the pointer has to be checked before it is dereferenced.
    EXPECT_EQ(tm.getTargetTroops(*me, {TargetType::Self, 0, 0}), nullptr);
}

TEST_F(TroopManagerQueryTest, PrefilteredScansGiveThePlainScansAnswers)
{
    // Seeded worlds of units at growing offsets (map-sized ones, then ones
    // whose squares wrap or whose roots fail): every answer of the
    // prefiltered scans, errors included, equals that of the plain scans.
    std::uint64_t state = 0x243F6A8885A308D3ULL;
    // A linear congruential generator whose unsigned overflow is well defined. The shift keeps the
    // upper 31 bits, as the low bits of such a generator repeat quickly. The fixed start makes a
    // failing world repeatable.
    const auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 33;
    };
    // Reduces a query to target and raw distance so that two scans can be compared with ==. A
    // query that throws becomes {nullptr, -1}; the text of the exception takes no part.
    const auto run = [&](bool prefilter, auto&& query) {
        tm.m_bPrefilter = prefilter;
        try {
            const TargetObject t = query();
            return std::pair<BattleUnitObject*, std::int64_t>{t.m_target, t.m_distance.RawValue()};
        } catch (const std::exception&) {
            return std::pair<BattleUnitObject*, std::int64_t>{nullptr, -1};
        }
    };
    for (const int maxShift : {18, 22, 28, 36}) {
        SCOPED_TRACE(maxShift);
        // Empties the previous world, so that its units do not answer for the next one.
        for (Player* p : {a, b, b2})
            while (!p->m_listUnits.empty())
                p->RemoveUnit(*p->m_listUnits.back());
        std::vector<BattleUnitObject*> all;
        for (int i = 0; i < 240; ++i) {
            Player& owner = i % 3 == 0 ? *a : (i % 3 == 1 ? *b : *b2);
            // A power of two from 1 to 2^(maxShift - 1), chosen per unit, which mixes tight
            // clusters with far outliers in one world.
            const std::int64_t scale = std::int64_t{1} << (next() % static_cast<std::uint64_t>(maxShift));
            // Gives a value from -scale to scale: for scale 4 the remainder is 0 to 8, and
            // subtracting 4 gives -4 to 4.
            const auto coordinate = [&] {
                return Fix64::FromRaw(static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(2 * scale + 1)) -
                                      scale);
            };
            BattleUnitObject* u = Put(owner, i % 5 == 0 ? 103 : 101, Fix64::Zero, Fix64::Zero);
            // Set after creation, so createUnit never sees the extreme positions. A braced list is
            // evaluated left to right, which keeps the sequence of random numbers fixed.
            u->m_fixv3LogicPosition = {coordinate(), next() % 7 == 0 ? coordinate() : Fix64::Zero, coordinate()};
            u->m_fixVisionDistance = Fix64::FromRaw(static_cast<std::int64_t>(next() % (std::uint64_t{1} << maxShift)));
            if (next() % 9 == 0)
                u->setStatus(Status::Invisible, 1);
            // About a quarter of the units search through a filter and the others without one, so
            // both ways of the vision query are compared.
            if (next() % 4 == 0)
                u->m_normalAttackFilter = TargetFilter{TargetType::Enemy, static_cast<std::int32_t>(next() % 32), 0};
            all.push_back(u);
        }
        // Counts real hits, since two scans that find nothing would agree as well.
        int found = 0;
        for (BattleUnitObject* u : all) {
            const auto vision = [&] { return tm.getNearestTargetInVision(*u, Fix64::Zero); };
            const auto nearest = [&] {
                return tm.getNearestTarget(*u->m_player->m_troop, u->m_fixv3LogicPosition, {});
            };
            const auto plainVision = run(false, vision);
            EXPECT_EQ(run(true, vision), plainVision);
            EXPECT_EQ(run(true, nearest), run(false, nearest));
            found += plainVision.first ? 1 : 0;
        }
        // The map-sized worlds are dense enough for real answers.
        if (maxShift <= 22) {
            EXPECT_GT(found, 40);
        }
    }
    // Candidates a few raw steps around the vision range along an axis and
    // along a diagonal: where a bound that is off by a little would skip one.
    for (Player* p : {a, b, b2})
        while (!p->m_listUnits.empty())
            p->RemoveUnit(*p->m_listUnits.back());
    int found = 0;
    // i % 7 picks the offset from -3 to 3 and i % 2 the direction. 7 and 2 share no factor, so
    // each of the 14 combinations comes up 10 times.
    for (int i = 0; i < 140; ++i) {
        BattleUnitObject* u = Put(*a, 101, Fix64::Zero, Fix64::Zero);
        const std::int64_t range = 8192 + static_cast<std::int64_t>(next() % 200000);
        u->m_fixVisionDistance = Fix64::FromRaw(range);
        u->m_fixv3LogicPosition = {Fix64::FromRaw(static_cast<std::int64_t>(next() % 100000)), Fix64::Zero,
                                   Fix64::FromRaw(static_cast<std::int64_t>(next() % 100000))};
        // One candidate per probe: a nearer one would hide a wrong skip.
        for (std::int64_t k = i % 7 - 3; k == i % 7 - 3; ++k) {
            BattleUnitObject* c = Put(*b, 101, Fix64::Zero, Fix64::Zero);
            const bool diagonal = i % 2 != 0;
            // 2896 / 4096 is just under 1/√2, so (d, d) lies about range + k away. For range 10000
            // and k = 3, d is 7072 and the distance about 10001.
            const std::int64_t d = diagonal ? (range + k) * 2896 / 4096 : range + k;
            c->m_fixv3LogicPosition =
                u->m_fixv3LogicPosition + FixVector3{Fix64::FromRaw(d), Fix64::Zero, Fix64::FromRaw(diagonal ? d : 0)};
        }
        const auto vision = [&] { return tm.getNearestTargetInVision(*u, Fix64::Zero); };
        const auto plain = run(false, vision);
        EXPECT_EQ(run(true, vision), plain);
        found += plain.first ? 1 : 0;
        // The next probe must find its own candidate only. The units of a may pile up, as a vision
        // search for enemies does not return them.
        while (!b->m_listUnits.empty())
            b->RemoveUnit(*b->m_listUnits.back());
    }
    EXPECT_GT(found, 50);
    // Each run leaves the switch as its last call set it, so it is turned on again here.
    tm.m_bPrefilter = true;
}

} // namespace
} // namespace BattleTest
