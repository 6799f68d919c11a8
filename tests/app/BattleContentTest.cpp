// Reading a map's marker lists: the children "1" ... "n" in that order, their
// local positions in fixed point; a list with a gap is refused by name.

#include "runner/BattleContent.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"

#include <gtest/gtest.h>

namespace {

using LockStep::Fix64;
using LockStep::FixVector3;

Engine::GameObject* List(Engine::Runtime& runtime, std::initializer_list<std::pair<const char*, Engine::Vector3>> kids)
{
    Engine::GameObject* list = runtime.createObject("BaseList");
    for (const auto& [name, at] : kids)
        runtime.createObject(name, &list->transform())->transform().setLocalPosition(at);
    return list;
}

TEST(MarkerList, ChildrenAreReadByNumberWithPositionsTruncated)
{
    Engine::Runtime runtime;
    // Created out of order: the names decide the order.
    const Engine::GameObject* list = List(runtime, {{"2", {1.5F, 0.0F, -2.0F}}, {"1", {-0.3F, 0.25F, 7.0F}}});
    std::vector<FixVector3> out;
    ASSERT_EQ(BattleRunner::ReadMarkerList(*list, out), std::nullopt);
    ASSERT_EQ(out.size(), 2U);
    // -0.3 * 4096 = -1228.8, truncated toward zero.
    EXPECT_EQ(out[0], (FixVector3{Fix64::FromRaw(-1228), Fix64::FromRaw(1024), Fix64(7)}));
    EXPECT_EQ(out[1], (FixVector3{Fix64::FromRaw(6144), Fix64::Zero, Fix64(-2)}));
}

TEST(MarkerList, AGapEndsTheListWithAnErrorNamingIt)
{
    Engine::Runtime runtime;
    const Engine::GameObject* list = List(runtime, {{"1", {}}, {"3", {}}});
    std::vector<FixVector3> out;
    const std::optional<std::string> error = BattleRunner::ReadMarkerList(*list, out);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("\"BaseList\""), std::string::npos) << *error;
    EXPECT_NE(error->find("no child \"2\""), std::string::npos) << *error;
}

TEST(MarkerList, AnEmptyListHasNoPositions)
{
    Engine::Runtime runtime;
    const Engine::GameObject* list = List(runtime, {});
    std::vector<FixVector3> out{FixVector3::Zero};
    EXPECT_EQ(BattleRunner::ReadMarkerList(*list, out), std::nullopt);
    EXPECT_TRUE(out.empty());
}

} // namespace
