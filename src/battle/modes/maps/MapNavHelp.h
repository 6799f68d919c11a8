#pragma once
// sim-float: the tutorial's two target points are engine vectors, compared in engine floats
// Adventure catalog 99, the scripted tutorial battle: a step counter moved
// on by the map's per-frame rules. A guidance page set pauses the battle
// (GameData::g_bPause: no logic frame runs) until its last page closes and
// Resume moves the counter on. The script: the draw-card button, energy and
// the change-cards button; walking the hero to two points; a lone enemy
// killed with a spell; soldiers from a fresh deck; an enemy hero under a
// poison that hurts every hero every 5 s. It ends with a last page and the
// win screen when a team has lost its heroes or the player leaves.
// Presentation goes through TutorialView (battle/view).

#include "battle/modes/maps/MapObject.h"
#include "battle/modes/maps/NavHelpUtils.h"

#include "engine/Vector3.h"
#include "lockstep/Fix64.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace HotFix_Common {

class MapNavHelp : public MapObject {
public:
    static constexpr std::int32_t kMagicCardId = 5;
    static constexpr std::int32_t kLoneEnemyUnitId = 301;

    explicit MapNavHelp(const MapInfo& info, UDPManager* net = nullptr);
    ~MapNavHelp() override;

    void OnBattleInit() override;
    [[nodiscard]] bool OnPlayerPlaceCardBegin(Player& maker, const CardData& card, LockStep::Fix64 x,
                                              LockStep::Fix64 z) override;
    void OnPlayerPlaceCardEnd(Player& player, std::int32_t cardId, std::int32_t level) override;
    void OnLogic() override;
    void OnBattleInited() override;
    void OnHeroDie(UnitHero& hero) override;
    [[nodiscard]] bool IsHeroEnableStrength() override { return true; }
    [[nodiscard]] PickCheckResult CanPickupTreasure(UnitTreasure& treasure, Player& player) override;

    // The player leaves the tutorial from the battle menu: the last page.
    void CloseTraining();

    [[nodiscard]] std::int32_t Step() const noexcept { return m_step; }
    [[nodiscard]] Player* Boss() const noexcept { return m_player2; }
    [[nodiscard]] BattleUnitObject* LoneEnemy() const noexcept { return m_unitSingleEnemy.get(); }
    [[nodiscard]] const std::string& TaskText() const noexcept { return m_strTaskText; }
    [[nodiscard]] bool WinScreenOpened() const noexcept { return m_bWinScreen; }

    std::int32_t m_step = 0;
    Engine::Vector3 m_location0{-11.5F, 0.0F, -1.5F};
    Engine::Vector3 m_location1{-8.0F, 0.0F, -0.5F};
    bool m_playerPlacedCard = false;
    LockStep::Fix64 m_poisonDelay;
    std::int32_t m_fDelayFrame = 0;

private:
    using Page = NavHelpUtils::NavHelpBuilder;

    // A page of the set: an NPC page or a text panel at `sprite`.
    static Page::Ptr NpcPage(const char* catalog, const char* id);
    static Page::Ptr PanelPage(const char* catalog, const char* id, float spriteY);
    // Links the pages, pauses the battle and shows the first.
    static void ShowSet(std::initializer_list<Page::Ptr> pages);
    void Resume();
    void SetTaskText(const char* catalog, const char* id);
    void ShowTask();
    void HideTask();
    void CreateIndicator(const Engine::Vector3& position);
    void RemoveIndicator();
    void RemoveCardLine();
    void ShowCardLine(std::int32_t slot, BattleUnitObject& unit, float endOffset);
    void ShowLastPage();
    void AddMagicCardAndEnergy();
    // A computer player of the fixed tutorial packet in the enemy troop.
    Player* MakeEnemyPlayer(bool boss);
    void MakeLoneEnemy();
    void MakeBoss();
    void RunStep();
    void StepNine();
    void LogicPoison();
    void LogicBossLine();
    [[nodiscard]] bool HeroNear(const Engine::Vector3& location) const;
    [[nodiscard]] Player* Local() const;
    // A callback that reaches this map only while it is the battle's.
    [[nodiscard]] Page::CallBack Call(void (MapNavHelp::*f)());

    Player* m_player2 = nullptr;
    std::shared_ptr<BattleUnitObject> m_unitSingleEnemy;
    std::string m_strTaskText;
    bool m_bIndicator = false;
    bool m_bCardLine = false;
    bool m_bTaskShown = false;
    bool m_bWinScreen = false;
    bool m_bLastPage = false;
    std::vector<std::unique_ptr<Player>> m_removed; // the lone enemy's player, out of its troop
};

} // namespace HotFix_Common
