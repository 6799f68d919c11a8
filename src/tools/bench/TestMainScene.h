#pragma once
// The unit test bench: one battle on this client alone, without a battle
// server or the hot-fix assembly, on the test map (catalog 1, map 1, skin
// 1): team 1 holds the unit under test (unit 1, of player 1, a PlayerLocal)
// and two helpers of card 601, team 2 the target (unit 2, of player 2) and
// two more helpers. Its controls (the "UnitTest" window of debug widgets)
// make either unit attack or cast its main skill, create every unit in a
// row or a dummy target under a stream of attacks, cast magic, cycle the
// units' place-zone tint, toggle their invisibility, hand them to the other
// team, and edit the attack distances. The dropdowns' choices are stored
// preferences ("MagicIndex", "UnitIndex", "TargetIndex", "Level"), saved at
// once. The battle runs through the battle session with frame records built
// locally; the bench reports no result.
//
// Set-up order (SetUpSteps records it): the card and unit tables, the pool
// warm-up, the map set-up (network manager, room type, map, configuration,
// map level), the navigation grid, the computer players' hurt window of 100
// frames (after the configuration, which would reset it), the debug panels;
// then, on the first rendered frame with the card table loaded, the battle
// start (the card lists, the dropdowns with their stored values, team 1 with
// its helpers and unit 1, team 2 with the target and its helpers).
//
// Main thread: the per-frame callback and the control handlers.

#include "tools/panels/DebugUnitView.h"

#include "battle/loop/BattleSession.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "engine/Component.h"
#include "lockstep/Fix64.h"
#include "lockstep/FixVector2.h"
#include "lockstep/FixVector3.h"
#include "scene/flow/SceneViews.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine {
class DebugUi;
}

namespace HotFix_Common {
class CardLevel;
class Player;
class SkillData;
} // namespace HotFix_Common

namespace HotFix_View {

class TestMainScene : public Engine::Component {
public:
    static constexpr std::int32_t kNetPlayerId = 100001;
    static constexpr std::int32_t kHelperCard = 601;
    // Layers 9 and 10: what a click may place unit 1 on.
    static constexpr std::uint32_t kClickMask = 1536;
    static constexpr std::int64_t kDummyHp = 9999999;
    static inline const std::string kMagicIndex = "MagicIndex";
    static inline const std::string kUnitIndex = "UnitIndex";
    static inline const std::string kTargetIndex = "TargetIndex";
    static inline const std::string kLevel = "Level";
    // The level dropdown's options: index = card level, 0 = no level.
    static constexpr int kLevels = 10;

    TestMainScene();
    ~TestMainScene() override;

    // ---- Set-up (before the component starts) ------------------------------------
    // Where the test map's level comes from: the shipped bundles by default;
    // Level::None (a test) runs on the map's rules alone, `MapSize` cells.
    HotFix_Common::BattleSession::Level Level = HotFix_Common::BattleSession::Level::Bundle;
    LockStep::FixVector2 MapSize{LockStep::Fix64(40), LockStep::Fix64(24)};
    // The scene's unit views (the window); off: the battle without views.
    bool WithViews = true;

    // ---- Controls ------------------------------------------------------------------
    // The bench's window of controls and texts, once per rendered frame.
    void Draw(Engine::DebugUi& ui);

    void OnBtnAttack();
    void OnBtnSkill();
    void OnBtnTargetAttack();
    void OnBtnTargetSkill();
    void OnBtnCreateAllUnit();
    void OnBtnCreateAllBullet();
    void OnBtnMagicAttack();
    void OnBtnUnitPrev();
    void OnBtnUnitNext();
    void OnBtnChangeColor();
    void OnBtnVisible();
    void OnBtnChangePlayer();
    // A dropdown set to `index`: its handler runs when the value changes.
    void SetMagicIndex(int index);
    void SetUnitIndex(int index);
    void SetTargetIndex(int index);
    void SetLevelIndex(int index);
    // An attack-distance field's new text (1: unit 1, 2: unit 2).
    void OnAttackDistanceChanged(int field, const std::string& text);
    // A click at the screen point (pixels): unit 1 to the ground it hits.
    void ClickAt(float x, float y);

    // ---- Actions -------------------------------------------------------------------
    [[nodiscard]] std::shared_ptr<const HotFix_Common::CardLevel> GetCardLevel(std::int32_t cardId) const;
    void CreateUnit();
    void CreateTarget();
    void UpdatePosition();
    void CreateMagic();

    // ---- State (read by the window and the tests) ----------------------------------
    [[nodiscard]] HotFix_Common::BattleSession& Session() noexcept { return m_session; }
    [[nodiscard]] bool Running() const noexcept { return m_battleStarted; }
    std::vector<std::string> SetUpSteps;

    HotFix_Common::Player* m_player1 = nullptr;
    HotFix_Common::Player* m_player2 = nullptr;
    std::shared_ptr<HotFix_Common::BattleUnitObject> m_unit1;
    std::shared_ptr<HotFix_Common::BattleUnitObject> m_unit2;
    std::vector<std::int32_t> m_list1;
    std::vector<std::int32_t> m_list2;
    std::vector<std::int32_t> m_listMagic;
    LockStep::FixVector3 m_fixV3TargetPosition{LockStep::Fix64(-2.5), LockStep::Fix64::Zero, LockStep::Fix64::Zero};
    bool m_bUnitAutoAttack = false;
    int m_nColorIndex = 0;
    static constexpr std::array<HotFix_Common::BattleUnitObject::InPlaceZone, 3> m_listColor{
        HotFix_Common::BattleUnitObject::InPlaceZone::None, HotFix_Common::BattleUnitObject::InPlaceZone::Enemery,
        HotFix_Common::BattleUnitObject::InPlaceZone::FriendIn};
    std::int32_t m_nStatusInvisible = 1;

    // The controls' values and texts.
    int dropdownMagic = 0;
    int dropdownUnit = 0;
    int dropdownTarget = 0;
    int dropdownLevel = 0;
    std::vector<std::string> magicOptions;
    std::vector<std::string> unitOptions;
    std::vector<std::string> targetOptions;
    bool togglePlayer = true; // cast magic for player 1 (else player 2)
    std::string txtDistance;
    std::string txtUnit;
    std::string txtTarget;
    std::string txtDetail;
    std::string txtMagicDetail;
    std::string attackLabel;  // "btnAttack"'s label
    std::string attackDetail; // "btnAttack/txtDetail"
    std::string skillDetail;  // "btnSkill/txtDetail"
    bool btnAttackShown = true;
    bool btnSkillShown = true;
    bool btnTargetSkillShown = true;
    bool btnUnitPrevEnabled = true;
    bool btnUnitNextEnabled = true;
    std::array<std::string, 6> inputFields; // attack distance, body width, width of unit 1, then unit 2
    // The unit-view tuning panels, bound to every new unit 1.
    HotFix_Common::DebugUnitView unitView;

    // The text of a skill's details on its button.
    [[nodiscard]] static std::string SkillDetails(const HotFix_Common::SkillData& skill);

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void InitMap();
    void StartBattle();
    void RefreshUnitButtons();
    void Store(const std::string& key, int value);
    [[nodiscard]] int Stored(const std::string& key) const;
    void FillFields(int first, const HotFix_Common::BattleUnitObject& unit);
    void KillAll();
    std::shared_ptr<HotFix_Common::BattleUnitObject> Make(HotFix_Common::Player& owner, std::int32_t cardId,
                                                          LockStep::FixVector3 at, bool withLevel);
    void Attack(HotFix_Common::BattleUnitObject& unit, HotFix_Common::SkillData* skill);

    HotFix_Common::BattleSession m_session;
    HotFix_Common::SceneViews m_views;
    std::shared_ptr<Packet::GameInitPacket> m_start;
    bool m_bCreated = false;
    int m_markerDrawer = 0; // the hit-point marker's gizmo drawer
    bool m_bMapReady = false;
    bool m_battleStarted = false;
    bool m_bFirstUpdate = true;
    std::set<std::int32_t> m_missingCards;
};

} // namespace HotFix_View
