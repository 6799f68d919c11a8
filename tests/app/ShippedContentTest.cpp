// The content the client ships: both definition tables and the four
// computer-player tables load without a fault and cover every kind the battle
// knows, every skill view the skill table names finds its class and its
// effects in the packed bundles, and map 1 loads with its markers and its grid.

#include "battle/core/MapInfo.h"
#include "battle/core/MapPath.h"
#include "battle/loop/BattleWorld.h"
#include "battle/model/ai/AIManager.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/nav/Terrain.h"
#include "battle/model/skill/SkillBase.h"
#include "battle/model/skill/SkillTargetBase.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitManager.h"
#include "battle/modes/maps/Map3V3.h"
#include "battle/modes/maps/MapLoader.h"
#include "battle/modes/maps/MapMultipleTD.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/net/UDPManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "hotfix/BattleLauncher.h"
#include "runner/BattleContent.h"
#include "runner/BattleRunner.h"
#include "scene/flow/BattleScene.h"
#include "scene/skill/SkillControllerBase.h"
#include "services/assets/AssetBundle.h"
#include "services/locale/LocaleManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>

namespace {

using namespace HotFix_Common;
using Engine::LogLevel;
using LockStep::Fix64;
using LockStep::FixVector3;

// Every unit row of the shipped table (ids below 10000).
std::vector<std::shared_ptr<const UnitBase>> AllUnits()
{
    std::vector<std::shared_ptr<const UnitBase>> rows;
    for (std::int32_t id = 0; id < 10000; ++id)
        if (auto row = UnitManager::Instance().getUnitBaseById(id))
            rows.push_back(row);
    return rows;
}

TEST(ShippedContent, BothTablesLoadWithoutAFault)
{
    Engine::LogCapture log;
    EXPECT_EQ(BattleRunner::LoadTables(), std::nullopt);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    EXPECT_TRUE(CardManager::Instance().Inited());
    EXPECT_TRUE(UnitManager::Instance().Inited());
    EXPECT_TRUE(AIManager::Instance().Inited());
}

// The computer-player tables speak of shipped cards only, and every card a
// computer player can hold (soldier, building, spell) has a placement row.
TEST(ShippedContent, TheComputerPlayerTablesCoverTheShippedCards)
{
    ASSERT_EQ(BattleRunner::LoadTables(), std::nullopt);
    const AIManager& ai = AIManager::Instance();
    for (const std::int32_t race : {1, 2, 3}) {
        SCOPED_TRACE(race);
        const auto rows = ai.getAISelectCard(1, race);
        ASSERT_FALSE(rows.empty());
        for (const auto& row : rows)
            for (const std::int32_t id : row->CardIds)
                EXPECT_NE(CardManager::Instance().getCardById(id), nullptr) << "row " << row->Id << " card " << id;
    }
    for (const auto& card : CardManager::Instance().list()) {
        if (card->m_cardType == CardType::Hero)
            continue;
        SCOPED_TRACE(card->m_nCardId);
        const auto row = ai.getAIById(card->m_nCardId);
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(row->aiTargetList().empty());
    }
    const AIManager::RaceMap* group = ai.getGroupTroopChange(1);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->size(), 3U) << "a counter table against each race";
    ASSERT_NE(ai.getCardRelation(1), nullptr);
}

TEST(ShippedContent, TheTablesHoldEveryKindTheBattleKnows)
{
    ASSERT_EQ(BattleRunner::LoadTables(), std::nullopt);
    std::set<CardType> cardTypes;
    for (const auto& card : CardManager::Instance().list()) {
        SCOPED_TRACE(card->m_nCardId);
        cardTypes.insert(card->m_cardType);
        const auto unit = card->getUnitBase();
        ASSERT_NE(unit, nullptr) << "a card without its unit row";
        // A card's unit is of the card's kind: hero, soldier, building, magic.
        EXPECT_EQ(unit->m_unitType, card->m_cardType);
        EXPECT_EQ(unit->m_unitRace, card->m_RaceType);
        EXPECT_FALSE(card->m_cardLevelList.empty());
    }
    EXPECT_EQ(cardTypes, (std::set<CardType>{CardType::Soldier, CardType::Building, CardType::Magic, CardType::Hero}));

    struct Row {
        std::int32_t id;
        CardType kind;
        std::int32_t race;
    };
    const Row rows[] = {{3001, CardType::Hero, 1},     {3002, CardType::Hero, 2},         {3003, CardType::Hero, 3},
                        {2003, CardType::Building, 0}, {7001, CardType::ArsenalTower, 0}, {2001, CardType::Crystal, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        const auto unit = UnitManager::Instance().getUnitBaseById(r.id);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->m_unitType, r.kind);
        EXPECT_EQ(unit->m_unitRace, r.race);
    }
    for (std::int32_t id = 4001; id <= 4008; ++id) {
        SCOPED_TRACE(id);
        const auto unit = UnitManager::Instance().getUnitBaseById(id);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->m_unitType, CardType::Treasure);
    }

    std::set<CardType> unitKinds;
    std::set<std::int32_t> shapes, catalogs, sides, triggers, effects, makes;
    bool splitShot = false, splitOnHit = false;
    for (const auto& unit : AllUnits()) {
        unitKinds.insert(unit->m_unitType);
        EXPECT_FALSE(unit->m_unitSkills.empty()) << unit->m_id;
        for (const auto& skill : unit->m_unitSkills) {
            triggers.insert(static_cast<std::int32_t>(skill->skillTrigger()));
            for (const SkillTargetBase& node : skill->skillTargets()) {
                shapes.insert(node.stTargetPos());
                catalogs.insert(node.stCatalog());
                sides.insert(node.stTarget());
                for (const HitEffect& e : node.stHitEffects())
                    effects.insert(e.id());
                for (const MakeUnitBase& m : node.stMakeUnits())
                    makes.insert(static_cast<std::int32_t>(m.Type()));
                splitShot = splitShot || node.BulletSkin().Split().has_value();
                splitOnHit = splitOnHit || (node.BulletSkin().HitSplit() && !node.BulletSkin().HitSplit()->empty());
            }
        }
    }
    EXPECT_EQ(unitKinds,
              (std::set<CardType>{CardType::Soldier, CardType::Building, CardType::Magic, CardType::Hero,
                                  CardType::Treasure, CardType::ArsenalTower, CardType::Crystal}));
    EXPECT_EQ(shapes, (std::set<std::int32_t>{1, 2, 3, 4, 5})); // single, line, fan, circle, cross
    EXPECT_EQ(catalogs, (std::set<std::int32_t>{1, 2, 3}));     // skill, buff, halo
    EXPECT_EQ(sides, (std::set<std::int32_t>{0, 1, 2, 3}));     // all, friend, enemy, self
    EXPECT_EQ(triggers, (std::set<std::int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(makes, (std::set<std::int32_t>{1, 2, 3, 4}));
    for (const std::int32_t id : {1, 2, 3, 4, 7, 8, 10, 12, 15, 19, 25, 27, 30, 37, 40, 41, 42, 44, 99})
        EXPECT_TRUE(effects.count(id)) << "no skill carries effect id " << id;
    EXPECT_TRUE(splitShot);
    EXPECT_TRUE(splitOnHit);
}

// A spell's unit is cast at a point, never at a unit: none of its nodes may
// need one (a line needs the unit it was cast at for its direction, a fan the
// locked unit), or the spell hits nothing and the battle logs it.
// The packed bundle `name` of the streaming assets.
std::shared_ptr<const AssetBundle> Packed(const std::string& name)
{
    std::string error;
    auto bundle =
        AssetBundle::LoadFromFile((std::filesystem::path(CLIENT_STREAMING_ASSETS_DIR) / name).string(), error);
    EXPECT_NE(bundle, nullptr) << error;
    return bundle;
}

// Every skill view the table names is a class of the family, its skin a
// template of the magic bundle, and what each choreographed controller
// loads by name is packed: the effect templates, the puppet and the beast
// form, the string's material, and the loop events of the charge and the
// transformation in the skeletons that play them.
TEST(ShippedContent, EverySkillViewFindsItsClassAndItsEffects)
{
    ASSERT_EQ(BattleRunner::LoadTables(), std::nullopt);
    struct Needs {
        std::string bundle, asset;
        AssetKind kind;
    };
    const std::map<std::string, Needs> named{
        {"TemplarSkillController", {"templates/magic", "HammerStrike", AssetKind::ObjectTemplate}},
        {"OriginAttackController", {"ani/bullets", "explosion-631", AssetKind::ObjectTemplate}},
        {"PuppeterAttackController", {"ani/bullets", "jiaren_SkeletonData", AssetKind::Text}},
        {"WolfAttackController", {"ani/soldiers", "Wolf_plus_SkeletonData", AssetKind::Text}},
    };
    const auto magic = Packed("templates/magic");
    const auto materials = Packed("materials");
    const auto soldiers = Packed("ani/soldiers");
    ASSERT_TRUE(magic && materials && soldiers);
    // The integers of the "loop" events of `animation` in the skeleton `asset`.
    const auto loops = [&](const std::string& asset, const std::string& animation) {
        std::set<int> found;
        const AssetBundle::Asset* a = soldiers->Find(asset, AssetKind::Text);
        if (!a)
            return found;
        const nlohmann::json skeleton = nlohmann::json::parse(a->bytes);
        for (const auto& e : skeleton["animations"][animation].value("events", nlohmann::json::array()))
            if (e[1] == "loop")
                found.insert(e.size() > 2 ? e[2].get<int>() : 0);
        return found;
    };
    std::set<std::string> used;
    for (const auto& unit : AllUnits())
        for (const auto& skill : unit->m_unitSkills) {
            const SkillControllerData& view = skill->skillControllerData();
            SCOPED_TRACE(skill->skillName());
            if (!view.ctrl.empty()) {
                used.insert(view.ctrl);
                EXPECT_TRUE(SkillControllerBase::Known("HotFix_BattleView." + view.ctrl)) << view.ctrl;
                if (const auto it = named.find(view.ctrl); it != named.end()) {
                    const auto bundle = Packed(it->second.bundle);
                    ASSERT_NE(bundle, nullptr);
                    EXPECT_NE(bundle->Find(it->second.asset, it->second.kind), nullptr) << it->second.asset;
                }
                if (view.ctrl == "PuppeterAttackController") {
                    EXPECT_NE(materials->Find("PuppeterLineMaterial"), nullptr);
                }
                if (view.ctrl == "IceElementAttackController") {
                    EXPECT_EQ(loops(unit->m_unitSkin + "_SkeletonData", "attack1"), (std::set<int>{1, 2}));
                }
                if (view.ctrl == "WolfAttackController") {
                    EXPECT_EQ(loops("Wolf_plus_SkeletonData", "skill0"), std::set<int>{0});
                }
            }
            if (!view.skin.empty()) {
                EXPECT_NE(magic->Find(view.skin, AssetKind::ObjectTemplate), nullptr) << view.skin;
            }
        }
    // The shipped battles show the choreographed skills.
    for (const char* ctrl : {"IceElementAttackController", "PuppeterAttackController", "WolfAttackController"})
        EXPECT_TRUE(used.contains(ctrl)) << ctrl;
}

TEST(ShippedContent, NoSpellNeedsAUnitToAimAt)
{
    ASSERT_EQ(BattleRunner::LoadTables(), std::nullopt);
    for (const auto& unit : AllUnits()) {
        if (unit->m_unitType != CardType::Magic)
            continue;
        SCOPED_TRACE(unit->m_id);
        for (const auto& skill : unit->m_unitSkills)
            for (const SkillTargetBase& node : skill->skillTargets()) {
                EXPECT_TRUE(node.targetPos() != TargetPosType::Line) << "a line in skill " << skill->skillId();
                EXPECT_TRUE(node.targetPos() != TargetPosType::Fan) << "a fan in skill " << skill->skillId();
            }
    }
}

// The crystals the modes make (2001 for three against three and tower
// defence, 2007 face to face) are crystals that only damage fells: no life
// time. No card makes one; the arrow tower card is a building of its own.
TEST(ShippedContent, TheModesCrystalsLiveUntilTheyAreDestroyed)
{
    ASSERT_EQ(BattleRunner::LoadTables(), std::nullopt);
    for (const std::int32_t id : {Map3V3::kCrystalId, MapMultipleTD::kCrystalId, 2007}) {
        SCOPED_TRACE(id);
        const auto unit = UnitManager::Instance().getUnitBaseById(id);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->m_unitType, CardType::Crystal);
        EXPECT_EQ(unit->m_unitLiveDuration, 0) << "a crystal has no life timer";
        EXPECT_GE(unit->m_unitHp, 3000);
        EXPECT_EQ(CardManager::Instance().getCardById(id), nullptr) << "no card places a crystal";
    }
    const auto tower = CardManager::Instance().getCardById(2006);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->m_cardType, CardType::Building);
}

// Every card of a shipped deck (the seats of every mode's start packet) and
// of the card table has a name and a description in each of the four
// locales, through the lookups the screens use.
class ShippedCardTexts : public ::testing::Test {
protected:
    void TearDown() override
    {
        LocaleManager::CurrentLocale = m_locale;
        LocaleManager::CurrentLocaleIndex = m_index;
        LocaleManager::Tables = std::move(m_tables);
    }

    std::string m_locale = LocaleManager::CurrentLocale;
    int m_index = LocaleManager::CurrentLocaleIndex;
    decltype(LocaleManager::Tables) m_tables = LocaleManager::Tables;
};

TEST_F(ShippedCardTexts, EveryShippedCardIsNamedAndDescribedInEveryLocale)
{
    ASSERT_EQ(BattleRunner::LoadTables(), std::nullopt);
    std::set<std::int32_t> ids;
    for (const std::string_view mode : BattleLauncher::Modes()) {
        const std::string packetMode = mode == "tutorial" ? "1v1" : std::string(mode);
        const Packet::GameInitPacket start = BattleRunner::MakeStartPacket(1, packetMode);
        for (const Packet::PlayerPacket& player : start.players())
            for (const Packet::CardPacket& card : player.cards())
                ids.insert(card.cardid());
    }
    ASSERT_FALSE(ids.empty());
    for (const std::int32_t id : ids)
        EXPECT_NE(CardManager::Instance().getCardById(id), nullptr) << "deck card " << id;
    for (const auto& card : CardManager::Instance().list())
        ids.insert(card->m_nCardId);
    for (std::size_t row = 0; row < LocaleManager::Locale.size(); ++row) {
        const std::string& code = LocaleManager::Locale[row];
        SCOPED_TRACE(code);
        LocaleManager::CurrentLocale = code;
        LocaleManager::CurrentLocaleIndex = static_cast<int>(row);
        ASSERT_TRUE(LocaleManager::InitLocalJson());
        for (const std::int32_t id : ids) {
            const auto card = CardManager::Instance().getCardById(id);
            ASSERT_NE(card, nullptr) << id;
            const std::optional<std::string> name = card->cardName();
            EXPECT_TRUE(name && !name->empty()) << "no name for card " << id;
            const std::optional<std::string> desc =
                LocaleManager::GetStringById(LocaleManager::CARD_DESC, "", std::to_string(id));
            EXPECT_TRUE(desc && !desc->empty()) << "no description for card " << id;
        }
    }
}

// Map 1 as the battle loads it: through the map of its room and the headless map loader.
class ShippedMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        MapLoader::RegisterComponents(runtime.componentRegistry());
        RegisterSceneComponents(runtime.componentRegistry());
    }
    void TearDown() override { ResetBattle(Packet::ROOM_SINGLE); }

    Engine::Runtime runtime;
    UDPManager net;
};

TEST_F(ShippedMap, MapOneLoadsWithItsMarkersAndGrid)
{
    Engine::LogCapture log;
    MapInfo info;
    info.MapId = 1;
    info.MapSkin = 1;
    MapObject map(info, &net);
    const std::optional<MapLoader::Loaded> loaded = MapLoader::LoadNow(map);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    ASSERT_NE(loaded->level, nullptr);
    EXPECT_EQ(loaded->level->name(), "MapLevel1");
    EXPECT_NE(loaded->level->transform().findChild("Positions"), nullptr);
    EXPECT_EQ(map.BaseList(),
              (std::vector<FixVector3>{{Fix64(-9), Fix64::Zero, Fix64::Zero}, {Fix64(9), Fix64::Zero, Fix64::Zero}}));

    ASSERT_NE(loaded->terrain, nullptr);
    EXPECT_TRUE(loaded->terrain->IsGridBuilt());
    EXPECT_EQ(loaded->terrain->gridSizeX, 24);
    EXPECT_EQ(loaded->terrain->gridSizeY, 16);
    // Both bases walkable; the rocks are not; the river is walkable.
    for (const FixVector3& base : map.BaseList())
        EXPECT_TRUE(PathRequestManager::CheckWalkable(base));
    EXPECT_FALSE(PathRequestManager::CheckWalkable(
        {Fix64(-5) + Fix64::FromRaw(2048), Fix64::Zero, Fix64(-4) + Fix64::FromRaw(2048)}));
    EXPECT_TRUE(PathRequestManager::CheckWalkable({Fix64::FromRaw(2048), Fix64::Zero, Fix64::Zero}));
}

// The three-against-three map: every lane point and route point a hero or a
// soldier walks to, every respawn point and every tower stands on a walkable
// cell of its grid, so that the marches arrive and the waves reach the towers.
TEST_F(ShippedMap, TheThreeAgainstThreeMarkersStandOnWalkableCells)
{
    ASSERT_EQ(BattleRunner::LoadTables(), std::nullopt);
    Engine::LogCapture log;
    Map3V3 map(MapInfo{}, &net);
    ASSERT_EQ(map.LoadError(), std::nullopt);
    const std::optional<MapLoader::Loaded> loaded = MapLoader::LoadNow(map);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    ASSERT_TRUE(loaded->terrain && loaded->terrain->IsGridBuilt());
    ASSERT_EQ(map.m_listSoldierPath1.size(), 3U);
    ASSERT_EQ(map.m_listSoldierPath2.size(), 3U);
    ASSERT_FALSE(map.m_listPath1.empty());
    ASSERT_FALSE(map.m_listPath2.empty());
    std::vector<FixVector3> points = map.m_listRespawn;
    for (const auto* routes : {&map.m_listPath1, &map.m_listPath2, &map.m_listSoldierPath1, &map.m_listSoldierPath2})
        for (const HotFix_Common::MapPath& route : *routes)
            points.insert(points.end(), route.ListPoint().begin(), route.ListPoint().end());
    const Engine::Transform* towers = loaded->level->transform().findChild("Positions")->findChild("TowerList");
    ASSERT_NE(towers, nullptr);
    ASSERT_EQ(towers->childCount(), 4U);
    for (std::size_t i = 0; i < towers->childCount(); ++i) {
        const Engine::Vector3& p = towers->child(i)->localPosition();
        points.push_back({Fix64(p.x), Fix64(p.y), Fix64(p.z)});
    }
    for (const FixVector3& p : points)
        EXPECT_TRUE(PathRequestManager::CheckWalkable(p)) << p.ToString();
}

TEST_F(ShippedMap, AMapThatIsNotShippedIsNamedInTheError)
{
    Engine::LogCapture log;
    MapInfo info;
    info.MapSkin = 7;
    MapObject map(info, &net);
    EXPECT_FALSE(MapLoader::LoadNow(map).has_value());
    EXPECT_EQ(log.count(LogLevel::Error, "MapLevel7"), 1);
}

} // namespace
