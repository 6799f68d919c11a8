// The computer player's rule evaluators: the counting conditions of the
// card-choice rows and the placement search with its rules, rings, offsets
// and point choices.

#include "AITestSupport.h"

#include "battle/model/ai/AIAgainstCard.h"
#include "battle/model/ai/AIBase.h"
#include "battle/model/ai/AISelectCard.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "lockstep/SRandom.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using namespace HotFix_Common;
using namespace AITest;
using LockStep::Fix64;
using LockStep::FixVector3;
using LockStep::SRandom;

// What Add needs to build one unit. Designated initialisers name just the fields that differ, so a
// plain {} gives a healthy soldier of card 101 with armor 1.
struct UnitSpec {
    std::int32_t id = 101;
    CardType kind = CardType::Soldier;
    std::int32_t cardId = 101; // 0: no card row
    std::int32_t armor = 1;
    std::int32_t aiCatalog = 0;
    std::int64_t hpPercent = 100;
};

class AIRulesTest : public AIFixture {
protected:
    void SetUp() override
    {
        AIFixture::SetUp();
        ai = &MakeAI(2001, 1, {});
        enemy = &Make(BattleTest::Entry(2002, 2, 2, {}));
        // The hero pointers are checked right after this step, because the cases read hero
        // positions and count the heroes as units.
        StepEmpty();
        ASSERT_TRUE(ai->m_hero && enemy->m_hero);
    }
    void TearDown() override
    {
        // The saved value was read when the fixture object was constructed, before a test body
        // could change the global, so a changed distance does not reach the next test.
        GameData::g_fixDistance1 = m_distance1; // some cases set it
        AIFixture::TearDown();
    }
    // A unit of `owner` at (x, z), listed after its existing units.
    BattleUnitObject* Add(Player& owner, Fix64 x, Fix64 z, const UnitSpec& s = {})
    {
        // Each unit gets a row of its own, so a case can vary armor, kind or id without touching
        // another unit. The rows vector keeps these rows alive for the length of the test.
        auto row = std::make_shared<UnitBase>();
        row->m_id = s.id;
        row->m_unitType = s.kind;
        row->m_unitArmor = s.armor;
        row->m_nAICatalog = s.aiCatalog;
        row->m_unitWidth = Fix64::ZeroPointFive;
        row->m_unitBodyWidth = Fix64::ZeroPointFive;
        // A cardId of 0 leaves the row without a card, which is how the treasure in the counting
        // test is made.
        if (s.cardId)
            row->m_cardBase = CardManager::Instance().getCardById(s.cardId);
        rows.push_back(row);
        auto u = std::make_shared<BattleUnitObject>();
        u->m_unitBase = row;
        u->m_type = s.kind;
        u->m_player = &owner;
        // The full hit points are fixed at 100, so hpPercent serves directly as the current hit
        // points: 60 means 60 of 100.
        u->m_fixOrignalHp = Fix64(100);
        u->m_fixHp = Fix64(s.hpPercent);
        u->m_fixv3LogicPosition = {x, Fix64::Zero, z};
        // The owner's list shares ownership of the unit, which keeps the returned raw pointer
        // valid. Appending also keeps the hero in front, so index 1 is the first unit a test adds.
        owner.m_listUnits.push_back(u);
        return u.get();
    }
    // The card-choice row with `conditions` (JSON array text) and `position`.
    static AISelectCard Row(const std::string& conditions, std::int32_t position = 0)
    {
        // Builds a whole row around the two parts under test: the conditions are element 2 and the
        // position is element 7, counted from 0. The other elements stay neutral.
        return AISelectCard("[0, 1, " + conditions + ", 0, 0, [], [], " + std::to_string(position) +
                            ", 0, 0, 0, \"row\"]");
    }
    FixVector3 AiHero() const { return ai->m_hero->m_fixv3LogicPosition; }

    PlayerAI* ai = nullptr;
    Player* enemy = nullptr;
    Fix64 m_distance1 = GameData::g_fixDistance1;
    std::vector<std::shared_ptr<UnitBase>> rows;
};

// ---- Card-choice conditions ------------------------------------------------------

TEST_F(AIRulesTest, ConditionsCountAndWeighUnitsBySideAndRange)
{
    // Heroes count as units: 1 + 2 friends, 1 + 4 enemies, all at full health.
    for (int i = 0; i < 2; ++i)
        Add(*ai, Fix64(-4), Fix64(i));
    // Energies here are 3 for card 101 and 4 for card 201. For the first case the enemies score 4
    // * 3 + 0.75 * 4 = 15 and the friends 2 * 3 = 6, which leaves the expected 9 points; the
    // heroes do not change the difference.
    for (int i = 0; i < 4; ++i)
        Add(*enemy, Fix64(4), Fix64(i));
    // At 60 of 100 hit points this unit counts as 0.75 instead of 1. With the hero and four
    // soldiers at full weight the enemy total is 5.75, and taking off 3 friends gives 2.75.
    BattleUnitObject* wounded = Add(*enemy, Fix64(-3), Fix64::Zero, {.id = 201, .cardId = 201, .hpPercent = 60});
    // This unit and the next two stand on the computer player's side like the wounded one, so a
    // range case would count them too if kind or death did not rule them out.
    Add(*enemy, Fix64(-4), Fix64::One, {.id = 301, .kind = CardType::Magic, .cardId = 301});
    Add(*enemy, Fix64(-4), Fix64::One, {.id = 4001, .kind = CardType::Treasure, .cardId = 0});
    Add(*enemy, Fix64(-4), Fix64::One, {.hpPercent = 10})->m_bKilled = true;

    struct Case {
        const char* name;
        std::string condition;
        bool holds;
    };
    // [type, side, range, catalog, sort, own id, number sign, number, point sign, point]
    const Case cases[] = {
        {"all sides: enemies minus friends is 2.75", "[0, 3, 1, 0, 0, 0, 1, 2.75, 1, 9]", true},
        {"all sides: not 3 or more", "[0, 3, 1, 0, 0, 0, 2, 3, 0, 0]", false},
        {"the wounded unit weighs 0.75 and its energy 4 gives 3", "[0, 2, 1, 0, 0, 201, 1, 0.75, 1, 3]", true},
        {"own id 0 and -1 accept every unit", "[0, 2, 1, 0, 0, -1, 1, 5.75, 0, 0]", true},
        {"spells, treasures and the killed are never counted", "[0, 2, 1, 0, 0, 301, 1, 0, 0, 0]", true},
        {"in vision only the near ones", "[0, 2, 2, 0, 0, 0, 1, 0.75, 0, 0]", true},
        {"in placement reach of the owner", "[0, 2, 3, 0, 0, 0, 1, 0.75, 0, 0]", true},
        {"a catalog mask needs a shared bit", "[0, 2, 1, 4, 0, 0, 1, 0, 0, 0]", true},
        {"an unknown side counts nothing", "[0, 7, 1, 0, 0, 0, 1, 0, 1, 0]", true},
        {"an unknown range counts nothing", "[0, 2, 9, 0, 0, 0, 1, 0, 1, 0]", true},
        {"an effect that must exist", "[0, 2, 1, 0, 0, 0, 1, 0.75, 0, 0, 1, 17]", true},
        {"an effect that must not exist", "[0, 2, 1, 0, 0, 0, 1, 5, 0, 0, 0, 17]", true},
        {"only units with a counter record", "[1, 2, 1, 0, 0, 0, 1, 1, 0, 0]", true},
        {"only units without one", "[2, 2, 1, 0, 0, 0, 1, 4.75, 0, 0]", true},
    };
    // The effect cases split the 5.75 by this attribute: the wounded unit alone has it, giving
    // 0.75 when it must exist and 5 when it must not.
    wounded->m_dicAttributes[17] = Fix64::One;
    // Marks the first added soldier, as index 0 is the hero. The total then splits into 1 unit
    // with a counter record and 5.75 - 1 = 4.75 without.
    enemy->m_listUnits[1]->m_againstCardDataList.push_back(std::make_shared<AIAgainstCard>());
    // Short enough that the wounded unit at x = -3 is seen while the soldiers at x = 4 are not,
    // hence 0.75 in the vision case.
    ai->m_hero->m_fixVisionDistance = Fix64(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Range results are stored across rows until cleared, so without this a case could be
        // answered with the tally of an earlier one.
        AISelectCard::ClearCache();
        AISelectCard row = Row("[" + c.condition + "]");
        EXPECT_EQ(row.Check(*ai), c.holds) << row.ToString();
    }
    enemy->m_listUnits[1]->m_againstCardDataList.clear();
}

TEST_F(AIRulesTest, CardRangesCountHandsAndDecksAndResultsAreSharedForOneWalk)
{
    const auto card = [](std::int32_t id) {
        return std::make_shared<CardData>(0, CardManager::Instance().getCardById(id), 1, 0);
    };
    // The empty slot must be skipped, not counted or dereferenced: four entries give three cards.
    // Their energies are 1 for 102, 2 for 103 and 4 for 201.
    enemy->m_cardsInHands.m_listAllCard = {card(102), card(103), card(201), nullptr};
    // Card 101 costs 3 and card 104 costs 2, so hand and deck together reach 5 cards and 7 + 5 =
    // 12 points.
    enemy->m_listDecks = {card(101), card(104)};
    // Index 2 is card 201. The counter-only case therefore sees one card of 4 points, and its
    // opposite sees the other two with 1 + 2 = 3.
    enemy->m_cardsInHands.m_listAllCard[2]->m_againstCardDataInAI = std::make_shared<AIAgainstCard>();
    struct Case {
        const char* name;
        std::string condition;
        std::int64_t number, point;
    };
    const Case cases[] = {
        {"hand: energies 1, 2 and 4", "[0, 2, 4, 0, 0, 0, 0, 0, 0, 0]", 3, 7},
        {"hand and deck", "[0, 2, 5, 0, 0, 0, 0, 0, 0, 0]", 5, 12},
        {"by id", "[0, 2, 5, 0, 0, 104, 0, 0, 0, 0]", 1, 2},
        {"by catalog 8192 (cards 103 and 101)", "[0, 2, 5, 8192, 0, 0, 0, 0, 0, 0]", 2, 5},
        {"only counter cards", "[1, 2, 4, 0, 0, 0, 0, 0, 0, 0]", 1, 4},
        {"only others", "[2, 2, 4, 0, 0, 0, 0, 0, 0, 0]", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AISelectCard::ClearCache();
        const AISelectCard row = Row("[" + c.condition + "]");
        const AISelectCard::AISelectCondition& cond = row.aISelectConditions.at(0);
        // Reads the tally itself instead of going through Check, so number and point are compared
        // exactly and no sign is involved. The reference points at the stored result and is used
        // only before the next clear.
        const AISelectCard::AISelectRangeResult& r =
            AISelectCard::GetSelectRangeResult(cond, *ai, cond.Side, cond.Type);
        EXPECT_EQ(r.Number, Fix64(c.number)) << r.ToString();
        EXPECT_EQ(r.Point, Fix64(c.point));
        // Cards in hand or deck have no place on the field, so these ranges gather no units to aim
        // at.
        EXPECT_TRUE(r.Targets.empty());
    }

    // The cache: the same key gives the same stored result until the next walk.
    AISelectCard::ClearCache();
    const AISelectCard row = Row("[[0, 2, 4, 0, 0, 0, 0, 0, 0, 0]]");
    const auto& cond = row.aISelectConditions[0];
    const auto* first = &AISelectCard::GetSelectRangeResult(cond, *ai, AISelectSide::Enemy, AIIncludeType::All);
    // Emptying this slot would lower a fresh count to 2. The same address and the old 3 below show
    // that the second call did not count again.
    enemy->m_cardsInHands.m_listAllCard[0] = nullptr;
    EXPECT_EQ(&AISelectCard::GetSelectRangeResult(cond, *ai, AISelectSide::Enemy, AIIncludeType::All), first);
    EXPECT_EQ(first->Number, Fix64(3)) << "counted once per walk";
    // The include type passed as an argument is part of the key, not the one written in the
    // condition, which is the same object in both calls.
    EXPECT_NE(&AISelectCard::GetSelectRangeResult(cond, *ai, AISelectSide::Enemy, AIIncludeType::OnlyInTarget), first)
        << "another include type has its own entry";
    AISelectCard::ClearCache();
    // After the clear the hand is walked again and the emptied slot shows: cards 103 and 201
    // remain.
    EXPECT_EQ(AISelectCard::GetSelectRangeResult(cond, *ai, AISelectSide::Enemy, AIIncludeType::All).Number, Fix64(2));
    // The cache is static and outlives the fixture, so it is emptied before another test can meet
    // these results.
    AISelectCard::ClearCache();
}

TEST_F(AIRulesTest, ARowNamesTheGatheredUnitAndDrawsOnlyAmongSeveral)
{
    // The only unit with id 102, so a condition on that id gathers exactly one target and its
    // position can be predicted.
    BattleUnitObject* only = Add(*enemy, Fix64(2), Fix64(3), {.id = 102, .cardId = 102});
    Add(*enemy, Fix64(4), Fix64(1), {.id = 103, .cardId = 103});
    struct Case {
        const char* name;
        std::string conditions;
        bool holds;
        int draws;
    };
    const Case cases[] = {
        {"no conditions", "[]", true, 0},
        {"only None ranges", "[[0, 2, 0, 0, 0, 0, 1, 99, 0, 0]]", true, 0},
        {"one unit gathered", "[[0, 2, 1, 0, 0, 102, 0, 0, 0, 0]]", true, 0},
        {"three gathered (the hero too)", "[[0, 2, 1, 0, 0, 0, 0, 0, 0, 0]]", true, 1},
        {"a failing condition ends the row without a draw",
         "[[0, 2, 1, 0, 0, 0, 0, 0, 0, 0], [0, 2, 1, 0, 0, 0, 1, 0, 0, 0]]", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AISelectCard::ClearCache();
        AISelectCard row = Row(c.conditions, 1);
        // The random state is shared by the whole simulation, so an extra or missing draw would
        // shift every later result. That is why the number of draws is checked along with the
        // outcome.
        const std::uint64_t seed = SRandom::randSeed;
        EXPECT_EQ(row.Check(*ai), c.holds);
        const std::uint64_t after = SRandom::randSeed;
        int draws = 0;
        // Counts the draws by replaying them: the state is wound back to the seed and advanced
        // until it equals the state Check left. Equal states give 0 and one draw gives 1; the
        // limit of 5 ends the loop if the state is never met.
        for (SRandom::randSeed = seed; SRandom::randSeed != after && draws < 5; ++draws)
            static_cast<void>(SRandom::Next());
        EXPECT_EQ(draws, c.draws);
        // A lone target is named exactly, while several allow only a check that one was chosen.
        // Infinity marks a row without a target, and it stays so for the failing row although its
        // first condition had gathered three units.
        if (std::string(c.name) == "one unit gathered")
            EXPECT_EQ(row.TargetPosition, only->m_fixv3LogicPosition);
        else if (c.draws == 0)
            EXPECT_EQ(row.TargetPosition, FixVector3::Infinity);
        else
            EXPECT_NE(row.TargetPosition, FixVector3::Infinity);
    }
    AISelectCard::ClearCache();
}

// ---- Placement search ------------------------------------------------------------

TEST_F(AIRulesTest, ArmorTestOfAPlacementRule)
{
    struct Case {
        std::int32_t mask, armor;
        bool passes;
    };
    // Mask 0 accepts armor 5, yet armor 0 fails under either mask. Sharing a bit is not enough: 7
    // covers both bits of 5 and passes, while 4 covers just one of them and fails.
    const Case cases[] = {{0, 0, false}, {7, 0, false}, {0, 5, true}, {7, 5, true}, {4, 5, false}, {1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mask) + " " + std::to_string(c.armor));
        const AITargetBase rule(1, 2, c.mask, 0, 0, 0, {});
        EXPECT_EQ(rule.checkTargetArmor(c.armor), c.passes);
    }
}

TEST_F(AIRulesTest, PlacementRulesYieldTheirPointOrPassTheTurn)
{
    const Fix64 R = ai->m_fixPlaceCardSizeUnit;
    const FixVector3 H = AiHero();
    BattleUnitObject* near = Add(*enemy, H.x + Fix64(2), Fix64::Zero, {.id = 102, .cardId = 102, .hpPercent = 40});
    Add(*enemy, H.x + Fix64(3), Fix64::One, {.id = 103, .cardId = 103});
    // Nearer to the hero than the other two, but its armor of 0 fails the armor test, so it must
    // not turn up as an answer.
    Add(*enemy, H.x + Fix64(1), Fix64::One, {.id = 104, .armor = 0});
    const FixVector3 enemyHero = enemy->m_hero->m_fixv3LogicPosition;
    // Guards the group case below: the enemy hero has to lie outside the placement reach for its
    // position to show that the rule can answer with a far point.
    ASSERT_GT(FixVector3::Distance(enemyHero, H), R);

    struct Case {
        const char* name;
        std::string rule; // [sort, side, armor, state, groups, distance, position]
        bool yields;
        FixVector3 point;
    };
    // The groups cell is JSON text inside a JSON string, hence the escaped quotes. Groups are
    // tried in order: 999 matches nobody, so 102 decides and 103 is not reached. For cases that
    // yield nothing the point is an unused filler.
    const Case cases[] = {
        {"unknown side", "[0, 5, 0, 0, \"\", 0, 0]", false, {}},
        {"unknown position", "[0, 2, 0, 0, \"\", 0, 11]", false, {}},
        {"no one has lost hit points", "[0, 2, 0, 1, \"\", 0, 0]", false, {}},
        {"the lowest hit points", "[0, 2, 0, 2, \"\", 0, 0]", true, near->m_fixv3LogicPosition},
        {"the far enemy hero by its group", "[0, 2, 0, 6, \"[[3002]]\", 0, 0]", true, enemyHero},
        {"the first group that matches", "[0, 2, 0, 0, \"[[999], [102], [103]]\", 0, 0]", true,
         near->m_fixv3LogicPosition},
        {"no group matches", "[0, 2, 0, 0, \"[[999]]\", 0, 0]", false, {}},
        {"the ring point nearest the centre", "[0, 2, 0, 2, \"\", 0, 10]", true, {H.x + R, H.y, H.z}},
    };
    GameData::g_fixDistance1 = Fix64::One;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<AITargetBase> rules{AITargetBase(nlohmann::json::parse(c.rule))};
        const auto node = AIBase::getPlacePosition(*ai, Fix64(100), CardType::Soldier, Fix64(100), Fix64::One, rules);
        // An empty result means the rule passes its turn. The assertion stops the test on a
        // mismatch.
        ASSERT_EQ(node.has_value(), c.yields);
        if (node) {
            EXPECT_EQ(node->point, c.point);
        }
    }
    // The second rule answers when the first yields nothing.
    const std::vector<AITargetBase> two{AITargetBase(nlohmann::json::parse("[0, 2, 0, 1, \"\", 0, 0]")),
                                        AITargetBase(nlohmann::json::parse("[0, 2, 0, 2, \"\", 0, 0]"))};
    // The first rule yields nothing by itself, as the table above shows, so the point found here
    // can only come from the second.
    const auto node = AIBase::getPlacePosition(*ai, Fix64(100), CardType::Soldier, Fix64(100), Fix64::One, two);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->point, near->m_fixv3LogicPosition);
}

TEST_F(AIRulesTest, OffsetsAroundACandidateTheFallbackAndTheDraws)
{
    const Fix64 R = ai->m_fixPlaceCardSizeUnit;
    const FixVector3 H = AiHero();
    BattleUnitObject* close = Add(*enemy, H.x + Fix64::One, Fix64::Zero);
    BattleUnitObject* far = Add(*enemy, H.x - Fix64(20), Fix64::Zero);
    // Searches with a single rule whose candidate list is handed over directly, so no side, state
    // or group filter decides which unit is tried. Only the distance kind, the position kind and
    // atk vary between the calls.
    const auto search = [&](BattleUnitObject* u, std::int32_t distance, std::int32_t position, Fix64 atk = Fix64(2)) {
        const std::vector<AITargetBase> rule{AITargetBase(1, 2, 0, 0, distance, position, {u})};
        return AIBase::getPlacePosition(*ai, Fix64(100), CardType::Soldier, atk, Fix64::One, rule);
    };
    GameData::g_fixDistance1 = Fix64::One;

    // Beyond reach all eight offsets fail: the point at R from the hero away from the candidate.
    auto node = search(far, 3, 1);
    ASSERT_TRUE(node);
    // The centre remains the candidate even when the point had to be placed elsewhere.
    EXPECT_EQ(node->center, far->m_fixv3LogicPosition);
    EXPECT_EQ(node->point, FixVector3::MoveBackwards(H, far->m_fixv3LogicPosition, R));
    // The candidate is 20 to the left of the hero, so away from it means a larger x.
    EXPECT_GT(node->point.x, H.x);

    // Body width: the first node is the candidate itself, even far away.
    node = search(far, 1, 8);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->point, far->m_fixv3LogicPosition);

    // One node still draws once with kind Random.
    const std::uint64_t seed = SRandom::randSeed;
    node = search(far, 3, 1);
    // This differs from the card-choice rows, where a lone target costs no draw. Skipping the draw
    // here as a shortcut would change the random sequence.
    EXPECT_NE(SRandom::randSeed, seed);
    // A count-based choice with one best node draws nothing: the offset
    // (w, 0) of the close candidate reaches the two enemies placed there.
    Add(*enemy, close->m_fixv3LogicPosition.x + Fix64(2), Fix64::Zero);
    Add(*enemy, close->m_fixv3LogicPosition.x + Fix64(2), Fix64::Zero);
    // Used for both searches that follow: the first must leave the state untouched, so the same
    // value is still the starting state of the second.
    const std::uint64_t before = SRandom::randSeed;
    node = search(close, 3, 2, Fix64::ZeroPointFive);
    ASSERT_TRUE(node);
    EXPECT_EQ(SRandom::randSeed, before);
    EXPECT_EQ(node->point, (FixVector3{close->m_fixv3LogicPosition.x + Fix64::One, Fix64::Zero, Fix64::Zero}));
    // The chosen point is 1 from the candidate and 1 from both units at +2, so all three count.
    // The opposite offset is 3 away from those two and cannot reach them.
    EXPECT_EQ(node->amount, 3) << "the candidate and the two beyond it";
    // The fewest enemies: the offsets away from them tie, and one is drawn.
    node = search(close, 3, 8, Fix64::ZeroPointFive);
    ASSERT_TRUE(node);
    EXPECT_NE(SRandom::randSeed, before);
    // Which of the tied offsets wins depends on the draw, so the check only demands a point left
    // of the crowded one.
    EXPECT_LT(node->point.x, close->m_fixv3LogicPosition.x + Fix64::One);
}

} // namespace
