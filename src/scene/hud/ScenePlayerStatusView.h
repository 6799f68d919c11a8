#pragma once
// The player status panels of the battle canvas. PlayerStatusPanel shows
// one player's name and head, energy with its timer, deck count and (for a
// boss) hero health, and which card the player just placed; the two replay
// panels ("ReplayPlayerInfoLeft", "ReplayPlayerInfoRight") are
// ScenePlayerStatusView. ScenePlayerStatusViewLocal ("LocalPlayerInfo") adds
// the hand of card slots, the change-card and draw-card buttons, the soldier
// counter, the selected card and the place zone around the hero, and flies a
// tapped card back to the hero's hand. The team manager binds them
// (TroopManager::InitView through SceneTroopViewBinder). They read the model
// every rendered frame; what they send goes through the player's commands.
// Main thread.
//
// Sections: the shared panel; the replay panel; the local panel.

#include "battle/view/BattlePlayerStatusViewBase.h"
#include "battle/view/BattlePlayerStatusViewLocal.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "lockstep/Fix64.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
} // namespace Engine

class ObjectTemplate;

namespace HotFix_Common {

class BattleCardUI;
class BattlePlaceCardZone;
class BattlePlayerPlaceZone;

// ---- The shared panel ---------------------------------------------------------

class PlayerStatusPanel : public Engine::Component {
public:
    // Turning speed of the energy background: one turn per energy period.
    [[nodiscard]] static float RotateSpeed(LockStep::Fix64 energyFreq) noexcept;
    // x of hand card i on a panel made by CreateCardUI.
    [[nodiscard]] static float CardX(bool left, std::int32_t i) noexcept;

    // Stores the player, shows its name and head when bound, and makes this
    // panel the player's status view.
    void SetPanelPlayer(Player* player);
    [[nodiscard]] Player* GetPanelPlayer() const noexcept { return m_player; }
    // Outside replays a left panel is hidden; else status, then operating area.
    void InitPanel();
    // A 160 x 205 card of the template under `parent` at place i with its
    // BattleCardUI; none when the template makes nothing.
    BattleCardUI* CreateCardUI(Engine::Transform& parent, const ObjectTemplate& cardTemplate, std::int32_t i);
    // The placed card's picture slides out beside the status.
    void ShowCardPlaceBase(const CardData& cardData);

    [[nodiscard]] float RotateSpeedNow() const noexcept { return m_rotateSpeed; }

    Engine::Handle<Engine::Transform> CenterNode;
    bool Left = false;

protected:
    void update() override { OnUpdate(); }
    void onDestroy() override;

    virtual void InitPlayerStatus();
    virtual void InitPlayerOperatingArea();
    virtual void OnUpdate();
    // The fill of the energy timer.
    void ShowEnergyBar();
    // The player is still one of the battle's (a panel can outlive its battle).
    [[nodiscard]] bool PlayerInBattle() const;

    Engine::Handle<Engine::Transform> m_cardListNode;
    Engine::Handle<Engine::GameObject> m_status;
    Engine::Handle<Engine::Transform> m_imageHeadNode;
    Engine::Handle<Engine::Text> m_txtChangeTimes;
    Engine::Handle<Engine::Text> m_txtEnergy;
    Engine::Handle<Engine::Transform> m_floatEnergy;
    Engine::Handle<Engine::Text> m_txtCards;
    Engine::Handle<Engine::Image> m_imgHead;
    Engine::Handle<Engine::Text> m_txtName;
    Engine::Handle<Engine::Slider> m_sliderBossHp;
    std::int32_t m_nCacheEnergy = -1;
    std::int32_t m_nCacheDecksCount = -1;
    LockStep::Fix64 m_nCacheBossHp = LockStep::Fix64::FromRaw(-1);
    Player* m_player = nullptr;
    Engine::Handle<Engine::Image> m_imgEnergyBar;
    Engine::Handle<Engine::Image> m_imgEnergyBg;
    float m_rotateSpeed = 90.0F; // degrees per second
    bool m_bDestroied = false;

private:
    virtual BattlePlayerStatusViewBase& ModelView() = 0;
    void ShowHead();
};

// ---- The replay panel -----------------------------------------------------------

class ScenePlayerStatusView final : public PlayerStatusPanel, public BattlePlayerStatusViewBase {
public:
    void SetPlayer(Player* player) override { SetPanelPlayer(player); }
    void Init() override { InitPanel(); }
    void ShowCardPlace(const CardData& cardData) override { ShowCardPlaceBase(cardData); }

private:
    BattlePlayerStatusViewBase& ModelView() override { return *this; }
};

// ---- The local panel --------------------------------------------------------------

class ScenePlayerStatusViewLocal final : public PlayerStatusPanel, public BattlePlayerStatusViewLocal {
public:
    void SetPlayer(Player* player) override { SetPanelPlayer(player); }
    void Init() override { InitPanel(); }
    void ShowCardPlace(const CardData& cardData) override;

    void ShowCardList() override;
    void SetSelectedCard(BattleCardUI* card) override;
    [[nodiscard]] bool PlaceZoneVisible() const override;
    void ShowPlaceZone(std::int32_t cardType) override;
    void HidePlaceZone() override;
    void ChangePlaceZone(bool inRange) override;
    void HeroRespawn() override;
    void OnHeroDie() override;
    void ShowCardMove(std::int32_t index, const CardData& cardData) override;
    // The first slot showing `cardData`, or none.
    [[nodiscard]] BattleCardUI* GetCardUI(const CardData& cardData) const;

    [[nodiscard]] const std::vector<BattleCardUI*>& CardUiList() const noexcept { return m_cardUiList; }
    [[nodiscard]] BattleCardUI* SelectedCardUI() const noexcept { return m_selectedCardUI; }
    [[nodiscard]] BattlePlayerPlaceZone* PlaceZone() const noexcept { return m_placeZone.get(); }
    [[nodiscard]] BattlePlaceCardZone* CardZone() const noexcept { return m_battlePlaceCardZone.get(); }

    static constexpr std::int32_t kHandleCardBit = 2;

protected:
    void InitPlayerStatus() override;
    void InitPlayerOperatingArea() override;
    void OnUpdate() override;

private:
    BattlePlayerStatusViewBase& ModelView() override { return *this; }
    [[nodiscard]] Engine::GameObject* SlotOf(const BattleCardUI& card) const;
    void GrayChangeButton();

    Engine::Handle<Engine::Button> m_btnChangeCards;
    Engine::Handle<Engine::Button> m_btnVipGetEnergy;
    Engine::Handle<Engine::Button> m_btnDrawCards;
    Engine::Handle<Engine::Transform> m_soldierAmount;
    Engine::Handle<Engine::Text> m_lblSoldierAmount;
    Engine::Handle<Engine::Text> m_lblSoldierMax;
    std::vector<BattleCardUI*> m_cardUiList;
    std::vector<Engine::Handle<Engine::GameObject>> m_cardSlots; // beside m_cardUiList
    BattleCardUI* m_selectedCardUI = nullptr;
    Engine::Handle<BattlePlaceCardZone> m_battlePlaceCardZone;
    Engine::Handle<BattlePlayerPlaceZone> m_placeZone;
    std::int32_t m_nChangeCardsCount = 0;
    bool m_bChangeBound = false;
};

} // namespace HotFix_Common
