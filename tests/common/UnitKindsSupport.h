#pragma once
// The world of the unit-kind tests: the skill tests' world (a treasure team
// and two teams of one player each) with a map whose hooks the kinds call
// recorded, and units of every kind built on rows of their own through the
// kind's own construction (row constructor, placement search, onCreate), so
// that every width and distance is exactly what the test says.

#include "SkillTestWorld.h"

#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/view/UnitController.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace KindsTest {

using namespace SkillTest;

// A map that records the hooks the kinds call and answers with set values.
class KindsMap : public MapObject {
public:
    BattleUnitObject* GetEnemyCrystal(std::int32_t troopId) override { return troopId == 1 ? crystal2 : crystal1; }
    PickCheckResult CanPickupTreasure(UnitTreasure&, Player&) override { return verdict; }
    void OnHeroDie(UnitHero& hero) override { heroDeaths.push_back(&hero); }
    void OnBuildingDie(UnitBuilding& building) override { buildingDeaths.push_back(&building); }
    void GameToEnd(std::int32_t win, bool, UnitHero*) override
    {
        ends.push_back(win);
        MapObject::GameToEnd(win, false, nullptr);
    }
    void OnPickTreasure(BattleUnitObject* treasure, Player&) override { picked.push_back(treasure); }

    BattleUnitObject* crystal1 = nullptr;
    BattleUnitObject* crystal2 = nullptr;
    PickCheckResult verdict = PickCheckResult::OK;
    std::vector<UnitHero*> heroDeaths;
    std::vector<UnitBuilding*> buildingDeaths;
    std::vector<std::int32_t> ends;
    std::vector<BattleUnitObject*> picked;
};

// A unit view that records what the kinds ask of it, in order.
class KindsView : public UnitController {
public:
    std::optional<Engine::Vector3> ViewPosition() const override { return std::nullopt; }
    void UpdateRenderPosition(const BattleUnitObject&, RenderFraction) override {}
    bool HasHitPoint() const override { return hasHitPoint; }
    void OnDie() override { calls.push_back("OnDie"); }
    void ShowSpawn() override { calls.push_back("ShowSpawn"); }
    void ShowDecEnergy(std::int32_t energy) override { calls.push_back("ShowDecEnergy " + std::to_string(energy)); }
    void ShowImageTips(std::string_view name) override { calls.push_back("ShowImageTips " + std::string(name)); }
    void ShowFloatAnimation(std::string_view animation, std::string_view skin) override
    {
        calls.push_back("ShowFloatAnimation " + std::string(animation) + (skin.empty() ? "" : " " + std::string(skin)));
    }
    void SetCard(std::int32_t cardId) override { calls.push_back("SetCard " + std::to_string(cardId)); }
    void SetCameraFollow() override { calls.push_back("SetCameraFollow"); }
    bool FSMControlSetState(std::int32_t state, bool) override
    {
        calls.push_back("FSMControlSetState " + std::to_string(state));
        return acceptsState;
    }

    std::vector<std::string> calls;
    bool hasHitPoint = true;
    bool acceptsState = true;
};

// A row of the given kind; widths in units, distances in units.
struct Row {
    std::int32_t id = 1;
    CardType type = CardType::Soldier;
    Fix64 width;
    Fix64 bodyWidth;
    std::int32_t hp = 100;
    Fix64 attackDistance = Fix64(1);
    Fix64 moveSpeed = Fix64(2);
    Fix64 vision = Fix64(10);
    std::int32_t life = 0; // s; 0 unlimited
    std::vector<json> skills;
};

inline std::shared_ptr<UnitBase> MakeRow(const Row& r)
{
    auto row = std::make_shared<UnitBase>();
    row->m_id = r.id;
    row->m_unitType = r.type;
    row->m_unitArmor = 1;
    row->m_unitRace = 1;
    row->m_unitWidth = r.width;
    row->m_unitBodyWidth = r.bodyWidth;
    row->m_unitHp = r.hp;
    row->m_unitAtkDistance = r.attackDistance;
    row->m_unitMoveSpeed = r.moveSpeed;
    row->m_unitVisionDistance = r.vision;
    row->m_unitLiveDuration = r.life;
    for (const json& s : r.skills)
        row->m_unitSkills.push_back(std::make_shared<const SkillBase>(s.dump()));
    return row;
}

// The kinds' world: the globals reset, the three teams and a KindsMap.
class KindsWorld : public World {
public:
    KindsWorld()
    {
        map = std::make_shared<KindsMap>();
        GameData::g_map = map;
    }
    ~KindsWorld() { GameData::g_map.reset(); }
    KindsWorld(const KindsWorld&) = delete;
    KindsWorld& operator=(const KindsWorld&) = delete;

    // A unit of `Kind` made as the factory makes it, joined to `owner` (none:
    // only made). `ucp` may set creation parameters; its id and position are
    // the row's and `at`.
    template <class Kind>
    Kind& make(Player* owner, FixVector3 at, const Row& r, UnitCreateParams ucp = UnitCreateParams(0, CardType::None))
    {
        ucp.unitId = r.id;
        if (ucp.type == CardType::None)
            ucp.type = r.type;
        ucp.position = at;
        auto unit = std::make_shared<Kind>(ucp, owner, MakeRow(r), nullptr, nullptr);
        unit->OnCreated(at);
        unit->recordLastPos();
        Kind& ref = *unit;
        if (owner) {
            if constexpr (std::is_same_v<Kind, UnitHero>)
                if (!owner->m_hero)
                    owner->m_hero = unit;
            owner->AddUnit(unit);
        } else {
            loose.push_back(unit);
        }
        return ref;
    }

    // One logic frame of the team manager without a frame record.
    static void Step()
    {
        GameData::g_troopManager->updateLogic(GameData::g_fixFrameLen, nullptr);
        ++GameData::g_uGameLogicFrame;
        GameData::g_fixGameLogicTime = GameData::g_fixGameLogicTime + GameData::g_fixFrameLen;
    }

    std::shared_ptr<KindsMap> map;
    std::vector<std::shared_ptr<BattleUnitObject>> loose;
};

} // namespace KindsTest
