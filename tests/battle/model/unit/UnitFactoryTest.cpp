/*
 * Checks how UnitFactory::make turns an id and a card type into a unit of the right class, how the
 * unit table reports numbers it cannot hold, and when a TargetObject counts as null. Units come
 * straight from the factory for a Player on the stack, with no battle frames run. The table test
 * swaps the contents of the UnitManager singleton, so it reloads the tables before each case.
 */
#include "ModelTestSupport.h"

#include "battle/model/skill/TargetObject.h"
#include "battle/model/unit/UnitArsenalTower.h"
#include "battle/model/unit/UnitBuilding.h"
#include "battle/model/unit/UnitFactory.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitMagic.h"
#include "battle/model/unit/UnitSoldier.h"

namespace BattleTest {
namespace {

using LockStep::Fix64;
using LockStep::FixVector3;

class UnitFactoryTest : public ModelTest {};

// CardType::Hero makes a hero even of row 101, which is otherwise used as a soldier; with
// CardType::None, rows 201 and 701 get their class from their own kind.
TEST_F(UnitFactoryTest, TheRowKindAndTheCardTypePickTheClass)
{
    Player player(1, 0);
    const auto make = [&](std::int32_t id, CardType type) {
        UnitCreateParams ucp(id, type);
        // 3 and 4 put the unit exactly 5 from the origin, so its facing comes to (-3/5, 0, -4/5).
        ucp.position = {Fix64(3), Fix64::Zero, Fix64(4)};
        return UnitFactory::make(ucp, &player, nullptr, nullptr);
    };
    EXPECT_NE(dynamic_cast<UnitHero*>(make(3001, CardType::Hero).get()), nullptr);
    EXPECT_NE(dynamic_cast<UnitHero*>(make(101, CardType::Hero).get()), nullptr);
    const auto preview = make(3001, CardType::None); // a hero card's preview unit is a soldier
    EXPECT_EQ(dynamic_cast<UnitHero*>(preview.get()), nullptr);
    EXPECT_EQ(preview->m_type, CardType::Soldier);
    EXPECT_NE(dynamic_cast<UnitBuilding*>(make(201, CardType::None).get()), nullptr);
    EXPECT_NE(dynamic_cast<UnitMagic*>(make(301, CardType::Magic).get()), nullptr);
    EXPECT_NE(dynamic_cast<UnitArsenalTower*>(make(701, CardType::None).get()), nullptr);
    // Id 0 yields null without an error, whereas an id that has no row, such as 4242 below,
    // throws.
    EXPECT_EQ(make(0, CardType::Soldier), nullptr);
    try {
        static_cast<void>(make(4242, CardType::Soldier));
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("id=4242"), std::string::npos);
    }
    // Facing toward the map origin (-0.6, 0, -0.8 within the fixed-point steps);
    // the last position is the given one.
    EXPECT_EQ(preview->m_v3CurrentFaceDirection.x, Fix64::FromRaw(-2457));
    // 0.8 x 4096 = 3276.8 is cut toward zero to 3276, as 0.6 x 4096 = 2457.6 is to 2457 for x.
    EXPECT_EQ(preview->m_v3CurrentFaceDirection.z, Fix64::FromRaw(-3276));
    EXPECT_EQ(preview->m_fixv3LastLogicPosition, preview->m_fixv3LogicPosition);
    EXPECT_EQ(preview->m_strUniqueId, "1_3001_1");
}

TEST_F(UnitFactoryTest, TheUnitTableRefusesNumbersBeyondSinglePrecision)
{
    // Soldier 950 as the scenario's soldiers, with the scale (column 13) and
    // the body sizes (column 10) given.
    const auto table = [](const std::string& sizes, const std::string& scale) {
        // Sizes and scale are pasted in as JSON text, so a number like 1e39 reaches the parser as
        // written.
        return R"([[950, "s950", "s", 1, "", 75, 100, 1, 150, 0, )" + sizes + ", 1, 1, " + scale +
            R"(, 0, 0, 0, 0, 450, 0, 0, [], 0, 0, 0, []]])";
    };
    struct Case {
        const char* name;
        std::string sizes;
        std::string scale;
        const char* error; // none: loads
    };
    // The largest float is about 3.4e38. A scale of 3.2e38 still fits as a cell, but 3.2e38 x 1.1
    // = 3.52e38 does not, so the product needs its own check and message.
    const Case cases[] = {
        {"an ordinary row", "[0, 50, 150, 30, 5]", "2", nullptr},
        {"a scale beyond single precision", "[0, 50, 30, 30, 5]", "1e39",
         "Json/basic_cards_unit.json: row 0 (id 950), column 13: cell is beyond single precision: 1e+39"},
        {"a scale that the factor 1.1 takes beyond it", "[0, 50, 30, 30, 5]", "3.2e38",
         "Json/basic_cards_unit.json: row 0 (id 950), column 13: scale 3.2e+38 times 1.1 is beyond single precision"},
        {"a body size beyond single precision", "[0, -1e39, 30, 30, 5]", "1",
         "Json/basic_cards_unit.json: row 0 (id 950), column 10: body size is beyond single precision: -1e+39"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading removes the row 950 that the first case adds; otherwise the refused cases
        // would still find it. The log capture starts afterwards, so it counts only what InitAsync
        // reports.
        LoadTables();
        Engine::LogCapture capture;
        const std::optional<std::string> error = UnitManager::Instance().InitAsync(table(c.sizes, c.scale));
        // The loading row has no error text, and the search below must not be given a null
        // pointer.
        if (!c.error) {
            ASSERT_EQ(error, std::nullopt);
            // 2 x 1.1 x (150 / 75) = 4.4 in single precision, 18022.4 raw steps.
            EXPECT_EQ(UnitManager::Instance().getUnitBaseById(950)->m_unitBodyWidth.RawValue(), 18022);
            continue;
        }
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(c.error), std::string::npos) << *error;
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, c.error), 1);
        EXPECT_EQ(UnitManager::Instance().getUnitBaseById(950), nullptr) << "the table loaded before stays";
        EXPECT_NE(UnitManager::Instance().getUnitBaseById(101), nullptr);
    }
}

TEST_F(UnitFactoryTest, TargetObjects)
{
    // A missing unit and the infinite position both count as no target, while the zero position is
    // a real place on the map.
    EXPECT_TRUE(TargetObject(nullptr, Fix64::Zero).IsNull());
    EXPECT_TRUE(TargetObject(FixVector3::Infinity).IsNull());
    EXPECT_FALSE(TargetObject(FixVector3::Zero).IsNull());
    EXPECT_TRUE(TargetObject().IsNull());
    Player player(1, 0);
    UnitCreateParams ucp(201, CardType::Building);
    ucp.position = {Fix64(5), Fix64::Zero, Fix64::Zero};
    const auto building = UnitFactory::make(ucp, &player, nullptr, nullptr);
    // Fresh parameters, so that nothing set for the building carries over to the soldier.
    ucp = UnitCreateParams(101, CardType::Soldier);
    ucp.position = FixVector3::Zero;
    const auto soldier = UnitFactory::make(ucp, &player, nullptr, nullptr);
    // A building's footprint counts in full: centre distance less its width.
    const TargetObject t(soldier.get(), building.get());
    // The centres are 5 apart, and the soldier's own width is not taken off.
    EXPECT_EQ(t.m_distance, Fix64(5) - building->m_unitBase->m_unitWidth);
    EXPECT_FALSE(t.IsNull());
}

} // namespace
} // namespace BattleTest
