// The current map's cast keeps its answer only while the map is the same
// object of the same class: a map of another class made at a freed map's
// address gets its own answer, and no map gives none.

#include "battle/core/MapCast.h"
#include "battle/modes/ai/AIMap.h"
#include "battle/modes/maps/MapObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <new>

namespace {

using namespace HotFix_Common;

class HookedMap : public MapObject, public AIMap {};

TEST(MapCastTest, AnswersFollowTheMapObjectAndItsClass)
{
    MapCast<AIMap> asAI;
    MapCast<MapObject> asMap;
    EXPECT_EQ(asAI(nullptr), nullptr);
    EXPECT_EQ(asMap(nullptr), nullptr);

    // One storage for both maps, so that the second sits where the first was.
    alignas(std::max_align_t) std::byte storage[std::max(sizeof(MapObject), sizeof(HookedMap))];

    auto* plain = new (storage) MapObject();
    IMapObject* first = plain;
    EXPECT_EQ(asAI(first), nullptr) << "a plain map is no AIMap";
    EXPECT_EQ(asAI(first), nullptr) << "asked again";
    EXPECT_EQ(asMap(first), plain);
    plain->~MapObject();

    auto* hooked = new (storage) HookedMap();
    IMapObject* second = hooked;
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first)) << "the new map sits at the old one's address";
    EXPECT_EQ(asAI(second), static_cast<AIMap*>(hooked)) << "the new class is asked anew";
    EXPECT_EQ(asAI(second), static_cast<AIMap*>(hooked)) << "asked again";
    EXPECT_EQ(asMap(second), static_cast<MapObject*>(hooked));
    EXPECT_EQ(asAI(nullptr), nullptr) << "no map after a map";
    hooked->~HookedMap();
}

} // namespace
