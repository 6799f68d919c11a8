#include "services/ui/MapSelectCardsUtils.h"
#include "services/testing/RecordingInterpreterDomain.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(MapSelectCardsUtilsTest, StoresRecordsInPairs)
{
    RecordingInterpreterDomain domain;
    domain.defineType("Packet.MapRecord");
    const ScriptValue a(domain.instantiate("Packet.MapRecord"));
    const ScriptValue b(domain.instantiate("Packet.MapRecord"));
    const ScriptValue c(domain.instantiate("Packet.MapRecord"));
    MapSelectCardsUtils& pick = MapSelectCardsUtils::Instance();
    const std::vector<ScriptValue> list{a, b, c, ScriptValue("not a record")};
    pick.SetData(12, 7, list);
    EXPECT_EQ(pick.Map_id, 12);
    EXPECT_EQ(pick.Boss_id, 7);
    ASSERT_EQ(pick.List.size(), 2u);
    EXPECT_EQ(pick.List[0], (std::vector<ScriptValue>{a, b}));
    EXPECT_EQ(pick.List[1][0], c);
    EXPECT_TRUE(pick.List[1][1].isNone());

    pick.SetData(3, 4, {});
    EXPECT_EQ(pick.Map_id, 3);
    EXPECT_TRUE(pick.List.empty());
}

TEST(MapSelectCardsUtilsTest, OddCountFailsBeforeChangingAnything)
{
    MapSelectCardsUtils& pick = MapSelectCardsUtils::Instance();
    RecordingInterpreterDomain domain;
    domain.defineType("Packet.MapRecord");
    const std::vector<ScriptValue> pair{ScriptValue(domain.instantiate("Packet.MapRecord")),
                                        ScriptValue(domain.instantiate("Packet.MapRecord"))};
    pick.SetData(1, 2, pair);
    const std::vector<ScriptValue> odd{pair[0], pair[1], pair[0]};
    EXPECT_THROW(pick.SetData(9, 9, odd), std::invalid_argument);
    EXPECT_EQ(pick.Map_id, 1);
    EXPECT_EQ(pick.Boss_id, 2);
    EXPECT_EQ(pick.List.size(), 1u);

    pick.ListSelectCard.emplace_back(1001, 3);
    EXPECT_EQ(pick.ListSelectCard.back(), (MapSelectCard{1001, 3}));
    pick.ListSelectCard.clear();
}

} // namespace
