// Spells: they stand on their cast point, cannot be attacked, start every
// cool-down as they enter, attack whenever they may, and die when their skill
// completes (life time 0) or once their life time is exceeded.

#include "PathfindingTestGrid.h"
#include "UnitKindsSupport.h"

#include "battle/model/ai/AIAgainstCard.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/nav/Pathfinding.h"
#include "battle/model/unit/UnitMagic.h"

#include <set>

namespace KindsTest {
namespace {

using SkillRows::Node;
using SkillRows::Skill;

Row SpellRow(std::int32_t life, double skillLength)
{
    Row r;
    r.id = 301;
    r.type = CardType::Magic;
    r.moveSpeed = Fix64::Zero;
    r.life = life;
    r.skills = {Skill(31, json::array({Node()}), {{5, skillLength}})};
    return r;
}

TEST(UnitMagic, ASpellOfLifeTimeZeroDiesInTheFrameItsSkillCompletes)
{
    KindsWorld world;
    KindsView view;
    UnitMagic& spell = world.make<UnitMagic>(&world.team1(), At(1, 1), SpellRow(0, 1.0));
    spell.m_viewController = &view;
    EXPECT_FALSE(spell.canBeAttacked());
    EXPECT_FALSE(spell.m_movable);
    bool runningBefore = false;
    int frames = 0;
    while (!spell.m_bKilled && frames < 100) {
        runningBefore = spell.m_currentSkill && !spell.m_currentSkill->Completed();
        KindsWorld::Step();
        ++frames;
    }
    ASSERT_TRUE(spell.m_bKilled);
    EXPECT_TRUE(runningBefore) << "its skill was still running in the frame before";
    // One frame marks it ready, the next starts the skill, which then needs
    // 16 frames of 273/4096 s to pass 1 s.
    EXPECT_EQ(frames, 2 + 16);
    EXPECT_EQ(view.calls, std::vector<std::string>{"OnDie"});
}

TEST(UnitMagic, ASpellWithALifeTimeAttacksAgainAndDiesOnceItsLifeIsExceeded)
{
    KindsWorld world;
    UnitMagic& spell = world.make<UnitMagic>(&world.team1(), At(1, 1), SpellRow(5, 1.0));
    std::set<std::int32_t> starts;
    for (int frames = 0; !spell.m_bKilled && frames < 200; ++frames) {
        KindsWorld::Step();
        if (spell.m_currentSkill)
            starts.insert(spell.m_currentSkill->StartFrame);
    }
    ASSERT_TRUE(spell.m_bKilled);
    EXPECT_GE(starts.size(), 4u) << "a new attack each time the last one completed";
    // Killed by the death check of the first frame whose life time before it exceeded 5 s.
    EXPECT_GT(spell.m_fixActuallyDuration, Fix64(5));
    EXPECT_LE(spell.m_fixActuallyDuration - GameData::g_fixFrameLen, Fix64(5));
}

TEST(UnitMagic, ASpellStaysOnAnUnwalkableCastPointAndStartsItsCoolDownsAsItEnters)
{
    auto terrain = PathTest::makeTerrain(std::vector<std::string>(6, std::string(6, '#')));
    PathRequestManager facade;
    facade.SetPathfinding(std::make_unique<Pathfinding>(*terrain));
    KindsWorld world;
    Row row = SpellRow(0, 1.0);
    row.skills = {Skill(31, json::array({Node()}), {{7, 3}})};
    UnitMagic& spell = world.make<UnitMagic>(&world.team1(), At(1, 2), row);
    EXPECT_EQ(spell.m_fixv3LogicPosition, At(1, 2));
    EXPECT_TRUE(Fix64::IsNegativeInfinity(spell.m_normalAttack->next()));
    spell.onEnterBattle();
    EXPECT_TRUE(spell.m_bInBattle);
    EXPECT_EQ(spell.m_normalAttack->next(), Fix64(3));
}

} // namespace
} // namespace KindsTest

namespace KindsTest {
namespace {

// A spell whose card hands its pairing on (AI sort bit 4) passes the pairing
// to the unit it hit when it ends; without the bit the pairing stays.
TEST(UnitMagic, AnEndingSpellOfSortBitFourHandsItsPairingToTheUnitItHit)
{
    for (const std::int32_t sort : {4, 4 | 64, 64, 0}) {
        SCOPED_TRACE(sort);
        KindsWorld world;
        UnitMagic& spell = world.make<UnitMagic>(&world.team1(), At(1, 1), SpellRow(0, 1.0));
        auto row = std::make_shared<UnitBase>(*spell.m_unitBase);
        row->m_cardBase = std::make_shared<const CardBase>("[301, 3, 1, 0, 0, 2, 0, 0, \"\", 1, 0, " +
                                                           std::to_string(sort) + ", [], \"\", \"\"]");
        spell.m_unitBase = row;
        Row soldier;
        soldier.id = 101;
        BattleUnitObject& hit = world.make<UnitSoldier>(&world.team2(), At(2, 2), soldier);
        const std::shared_ptr<AIAgainstCard> pairing = AIAgainstCard::Link(nullptr, nullptr, 0, 0, 0);
        pairing->Unit(&spell);
        pairing->AddAgainstPassUnit(hit);
        spell.killSelf();
        EXPECT_TRUE(spell.m_bKilled);
        EXPECT_EQ(pairing->Unit(), (sort & 4) != 0 ? &hit : static_cast<BattleUnitObject*>(&spell));
    }
}

} // namespace
} // namespace KindsTest
