// Treasure boxes: the price the map sets, the map's verdict, and an opening:
// the box dies, its skill acts for the opening player, the player and the
// callbacks hear of it in that order, and the hero shows the box's animation.

#include "UnitKindsSupport.h"

#include "battle/model/unit/UnitTreasure.h"

namespace KindsTest {
namespace {

using SkillRows::Effects;
using SkillRows::Node;
using SkillRows::Skill;

// The opening animations among a view's calls (an energy gain shows its text too).
std::vector<std::string> Animations(const KindsView& view)
{
    std::vector<std::string> shown;
    for (const std::string& call : view.calls)
        if (call.rfind("ShowFloatAnimation", 0) == 0)
            shown.push_back(call);
    return shown;
}

Row BoxRow(std::int32_t id)
{
    Row r;
    r.id = id;
    r.type = CardType::Treasure;
    r.moveSpeed = Fix64::Zero;
    // Energy effect 40 of value 0: the box's opening energy for the player it acts for.
    r.skills = {Skill(41, json::array({Node({{1, 3}, {5, Effects({{40, 0}})}})}))};
    return r;
}

TEST(UnitTreasure, ThePriceComesFromTheMapAndTheVerdictToo)
{
    const struct {
        std::int32_t id;
        std::int32_t price;
    } cases[] = {{4001, 3}, {4002, 0}, {4004, 0}, {4005, 2}, {4008, 2}, {4010, 3}};
    KindsWorld world;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        UnitTreasure& box = world.make<UnitTreasure>(&world.treasure(), At(0, 0), BoxRow(c.id));
        EXPECT_EQ(box.UseEnergy(), c.price);
        EXPECT_EQ(box.m_type, CardType::Treasure);
        EXPECT_FALSE(box.canBeAttacked());
        EXPECT_FALSE(box.m_movable);
    }
    UnitTreasure& box = world.make<UnitTreasure>(&world.treasure(), At(0, 0), BoxRow(4001));
    world.map->verdict = MapObject::PickCheckResult::NO_Card;
    EXPECT_EQ(box.CanPickup(world.team1()), 3);
    // A box never dies by itself, not even without hit points.
    box.m_fixHp = Fix64::Zero;
    box.checkIsDead();
    EXPECT_FALSE(box.m_bKilled);
}

TEST(UnitTreasure, AnOpeningKillsTheBoxActsForThePlayerAndTellsEveryoneInOrder)
{
    GameData::g_nMaxEnergy = 99;
    KindsWorld world;
    Row heroRow;
    heroRow.type = CardType::Hero;
    UnitHero& hero = world.make<UnitHero>(&world.team1(), At(0, 0), heroRow);
    KindsView view;
    hero.m_viewController = &view;
    UnitCreateParams ucp(0, CardType::None);
    ucp.TreasureOpenAddEnergy = 4;
    UnitTreasure& box = world.make<UnitTreasure>(&world.treasure(), At(0, 0), BoxRow(4008), ucp);
    world.team1().Energy(0);
    std::vector<std::string> heard;
    box.OnTreasureOpenDelegate.push_back([&](UnitTreasure& b, Player& p) {
        heard.push_back("first, picked " + std::to_string(world.map->picked.size()) + ", shown " +
                        std::to_string(Animations(view).size()));
        EXPECT_EQ(&b, &box);
        EXPECT_EQ(&p, &world.team1());
        // Removing itself changes nothing of this opening.
        b.OnTreasureOpenDelegate.erase(b.OnTreasureOpenDelegate.begin() + 1);
    });
    box.OnTreasureOpenDelegate.push_back([&](UnitTreasure&, Player&) { heard.push_back("second"); });
    box.Open(&world.team1());
    EXPECT_TRUE(box.m_bKilled);
    EXPECT_EQ(box.m_currentSkill, nullptr);
    EXPECT_EQ(world.team1().Energy(), 4) << "the box's skill acted for the opening player";
    EXPECT_EQ(world.map->picked, std::vector<BattleUnitObject*>{&box});
    EXPECT_EQ(heard, (std::vector<std::string>{"first, picked 1, shown 0", "second"}));
    EXPECT_EQ(box.OnTreasureOpenDelegate.size(), 2u);
    EXPECT_EQ(Animations(view), std::vector<std::string>{"ShowFloatAnimation get_stealth"});
}

TEST(UnitTreasure, EachBoxShowsItsOwnOpeningAnimation)
{
    const struct {
        std::int32_t id;
        std::vector<std::string> shown;
    } cases[] = {
        {4001, {"ShowFloatAnimation get_box jiaose"}},
        {4002, {"ShowFloatAnimation get_box kapai"}},
        {4004, {"ShowFloatAnimation get_energy"}},
        {4005, {}},
        {4006, {"ShowFloatAnimation get_potion"}},
        {4007, {"ShowFloatAnimation get_purify"}},
        {4010, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        KindsWorld world;
        Row heroRow;
        heroRow.type = CardType::Hero;
        UnitHero& hero = world.make<UnitHero>(&world.team1(), At(0, 0), heroRow);
        KindsView view;
        hero.m_viewController = &view;
        world.make<UnitTreasure>(&world.treasure(), At(0, 0), BoxRow(c.id)).Open(&world.team1());
        EXPECT_EQ(Animations(view), c.shown);
        hero.m_viewController = nullptr;
    }
}

} // namespace
} // namespace KindsTest
