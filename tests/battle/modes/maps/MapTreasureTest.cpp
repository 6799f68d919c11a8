/*
 * Checks how treasure slots are built and ordered, and how marker components take their values
 * from JSON. The slot tests need no engine: they construct slots directly and compare them through
 * CompareTo, which goes by distance. The marker test does need one, because its components are
 * added to a game object of a stepped runtime and then filled by deserialize.
 */
#include "battle/modes/maps/MapTreasure.h"
#include "battle/modes/maps/MarkerOptions.h"
#include "engine/GameObject.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace {

using HotFix_Common::MapTreasure;
using HotFix_Common::MapTreasureInZone;
using LockStep::Fix64;
using LockStep::FixVector3;

TEST(MapTreasure, ANewSlotHasNoUnitNoClaimerAndRespawnsFromTimeZero)
{
    const MapTreasureInZone zone(4003, FixVector3(1, 0, 2), 30, 2, 3);
    EXPECT_EQ(zone.UnitId(), 4003);
    EXPECT_EQ(zone.RespawnPosition(), FixVector3(1, 0, 2));
    EXPECT_EQ(zone.RespawnInterval(), 30);
    EXPECT_EQ(zone.NextRespawn(), Fix64::Zero);
    EXPECT_EQ(zone.Unit(), nullptr);
    EXPECT_EQ(zone.OrderPlayer, nullptr);
    EXPECT_EQ(zone.Row(), 2);
    EXPECT_EQ(zone.Col(), 3);
}

TEST(MapTreasure, TreasuresOrderByDistanceSmallerFirst)
{
    std::vector<MapTreasure> slots;
    // The id is computed before the slot is added, so distances 5, 1, 3, 1 get ids 4000, 4001,
    // 4002, 4003.
    for (int d : {5, 1, 3, 1}) {
        slots.emplace_back(4000 + static_cast<int>(slots.size()), FixVector3(), 10);
        slots.back().distance = Fix64(d);
    }
    EXPECT_LT(slots[1].CompareTo(slots[0]), 0);
    EXPECT_GT(slots[0].CompareTo(slots[2]), 0);
    EXPECT_EQ(slots[1].CompareTo(slots[3]), 0);
    EXPECT_EQ(MapTreasure::CompareTo(slots[0], slots[2]), slots[0].CompareTo(slots[2]));
    // 4001 and 4003 tie at distance 1, so only a stable sort guarantees that 4001 stays ahead.
    std::stable_sort(slots.begin(), slots.end(),
                     [](const MapTreasure& a, const MapTreasure& b) { return a.CompareTo(b) < 0; });
    std::vector<int> ids;
    for (const MapTreasure& s : slots)
        ids.push_back(s.UnitId());
    EXPECT_EQ(ids, (std::vector<int>{4001, 4003, 4002, 4000}));
}

TEST(MarkerOptions, TemplateFieldsSetTheMarkersValues)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* marker = engine.runtime.createObject("1");
    auto* treasure = marker->addComponent<HotFix_Common::TreasureOptions>();
    // The key "other" matches no expected field and must not make the read fail.
    treasure->deserialize(nlohmann::json::parse(R"({"UnitId": 4002, "RespawnInterval": 45, "other": 1})"));
    EXPECT_EQ(treasure->UnitId, 4002);
    EXPECT_EQ(treasure->RespawnInterval, 45);
    auto* point = marker->addComponent<HotFix_Common::MapRespawnPoint>();
    point->deserialize(nlohmann::json::parse(R"({"TroopId": 2})"));
    EXPECT_EQ(point->TroopId, 2);
    // A string where a number belongs must surface as the JSON library's own exception.
    EXPECT_THROW(point->deserialize(nlohmann::json::parse(R"({"TroopId": "two"})")), nlohmann::json::exception);
}

} // namespace
