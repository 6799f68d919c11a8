/*
 * Keeps a player's battle panel in step with the model: energy, card count, head and hero health,
 * and for the local player also the hand, the buttons, the place zone and the flying card.
 * InitPanel finds the nodes and wires the buttons, then OnUpdate polls the model and rewrites most
 * labels only when a cached value differs. The local panel extends these steps and keeps its slots
 * in two parallel lists, a raw card pointer and an object handle per index. Listeners, load
 * callbacks and tweens hold handles and look their object up again when they run, since it may be
 * gone by then.
 */
#include "scene/hud/ScenePlayerStatusView.h"

#include "scene/detail/PlayerHeadUtils.h"
#include "scene/detail/SceneFind.h"
#include "scene/hud/BattleCardUI.h"
#include "scene/hud/BattlePlaceCardZone.h"
#include "scene/hud/BattlePlayerPlaceZone.h"
#include "scene/hud/BattlePlayers.h"
#include "scene/unit/HeroController.h"
#include "scene/world/CameraFollow.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/net/UDPManager.h"
#include "battle/view/UnitController.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/assets/ABManager.h"
#include "services/assets/ObjectTemplate.h"
#include "services/assets/SimpleLoader.h"
#include "services/media/AudioManager.h"
#include "services/media/SkeletonAnimUtils.h"
#include "services/util/ColorUtils.h"

#include <algorithm>
#include <cmath>

namespace HotFix_Common {

namespace {

// Gives null alike for a dead root, a missing path and a missing component, so callers test one
// pointer and a panel that lacks a part simply goes without it.
template <class T>
T* Part(const Engine::Handle<Engine::Transform>& from, std::string_view path)
{
    Engine::Transform* root = from.get();
    Engine::Transform* at = root ? root->find(path) : nullptr;
    return at ? at->gameObject().getComponent<T>() : nullptr;
}

template <class T>
T* Part(Engine::Transform& from, std::string_view path)
{
    Engine::Transform* at = from.find(path);
    return at ? at->gameObject().getComponent<T>() : nullptr;
}

// A null root or a missing child is ignored, which lets the callers pass a status node they did
// not find.
void Deactivate(Engine::Transform* root, std::string_view path)
{
    if (Engine::Transform* at = root ? root->find(path) : nullptr)
        at->gameObject().setActive(false);
}

// Null when there is no map or it is of another type. The callers then fall back to fixed choices:
// the draw and change buttons stay, the soldier counter stays hidden.
const MapObject* Map() { return dynamic_cast<const MapObject*>(GameData::g_map.get()); }

bool MagicMap()
{
    const MapObject* map = Map();
    return map && map->Catalog == MapCatalog::AdventureMagic;
}

CameraFollow* MainCameraFollow()
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    Engine::Camera* main = runtime ? runtime->rendering().mainCamera() : nullptr;
    return main ? main->gameObject().getComponent<CameraFollow>() : nullptr;
}

void SetText(const Engine::Handle<Engine::Text>& label, const std::string& text)
{
    if (Engine::Text* t = label.get())
        t->setText(text);
}

std::string Stars(std::int32_t remaining) { return "*" + std::to_string(remaining); }

// Prefers the manager of the local player and falls back to the shared instance when the player is
// null, not local or has another kind of manager. Setting and clearing a command bit must both go
// through here, or the bit could be cleared on a different manager than the one it was set on.
UDPManager& NetOf(Player* player)
{
    auto* local = dynamic_cast<PlayerLocal*>(player);
    auto* net = local ? dynamic_cast<UDPManager*>(local->Manager()) : nullptr;
    return net ? *net : UDPManager::Instance();
}

} // namespace

// ---- The shared panel ---------------------------------------------------------

float PlayerStatusPanel::RotateSpeed(LockStep::Fix64 energyFreq) noexcept
{
    // The period is the time for one full turn: 2 seconds give 180 degrees per second, and the
    // default of 90 matches a period of 4 seconds.
    const float seconds = static_cast<float>(energyFreq);
    // A period that is not positive would turn it infinitely fast: it keeps the default.
    return seconds > 0.0F ? 360.0F / seconds : 90.0F;
}

float PlayerStatusPanel::CardX(bool left, std::int32_t i) noexcept
{
    // Slots lie 165 apart, counted from the left edge or back from the right: for i = 0, 1, 2 the
    // left panel gives 40, 205, 370 and the right one 660, 495, 330.
    return left ? 40.0F + 165.0F * static_cast<float>(i) : 660.0F - 165.0F * static_cast<float>(i);
}

bool PlayerStatusPanel::PlayerInBattle() const { return IsBattlePlayer(m_player); }

void PlayerStatusPanel::SetPanelPlayer(Player* player)
{
    // The old player is asked for in the battle before it is dereferenced, as the pointer may have
    // outlived it. Its back pointer is cleared only if it still names this panel, so a view that
    // took over since then keeps its place.
    if (m_player && m_player != player && PlayerInBattle() && m_player->playerStatusView == &ModelView())
        m_player->playerStatusView = nullptr;
    m_player = player;
    // No real count is expected to equal -1, so the next OnUpdate writes both labels for the new
    // player even if its numbers match the old ones.
    m_nCacheEnergy = -1;
    m_nCacheDecksCount = -1;
    if (!player)
        return;
    // Before InitPlayerStatus has found the name label there is nothing to fill. That method calls
    // ShowHead itself, so the panel and its player may be set up in either order.
    if (m_txtName.alive())
        ShowHead();
    player->playerStatusView = &ModelView();
}

void PlayerStatusPanel::ShowHead()
{
    if (!m_player)
        return;
    SetText(m_txtName, m_player->m_name);
    PlayerHeadUtils::SetHead(m_imgHead.get(), m_player->m_avatar, std::to_string(m_player->m_frame), 0);
}

void PlayerStatusPanel::InitPanel()
{
    // Outside a replay the left panel is switched off and its nodes are never looked up, so its
    // handles stay empty.
    if (!GameData::g_bReplayMode && Left) {
        gameObject().setActive(false);
        return;
    }
    // The order matters: the local panel's second step looks for its buttons under the status node
    // that the first step finds.
    InitPlayerStatus();
    InitPlayerOperatingArea();
}

void PlayerStatusPanel::InitPlayerStatus()
{
    Engine::Transform& self = transform();
    m_cardListNode = self.findChild("cardList");
    Engine::Transform* status = self.findChild("status");
    m_status = status ? &status->gameObject() : nullptr;
    m_txtEnergy = Part<Engine::Text>(m_cardListNode, "energy/Text");
    // The local panel points m_txtCards at another label after this, and OnUpdate writes to
    // whichever one is set last.
    m_txtCards = status ? Part<Engine::Text>(*status, "card/Text") : nullptr;
    Deactivate(status, "btnVipGetEnergy");
    Deactivate(status, "soldierAmount");
    m_floatEnergy = m_cardListNode.get() ? m_cardListNode.get()->find("energy/floatEnergy") : nullptr;
    if (Engine::Transform* floating = m_floatEnergy.get())
        floating->gameObject().setActive(false);
    if (Engine::Transform* head = self.findChild("imgHead")) {
        m_imageHeadNode = head;
        m_imgHead = head->gameObject().getComponent<Engine::Image>();
        m_sliderBossHp = FindInChildren<Engine::Slider>(head->gameObject());
        m_txtName = Part<Engine::Text>(*head, "Text");
        ShowHead();
    }
    m_imgEnergyBar = Part<Engine::Image>(m_cardListNode, "energy/Image/cd");
    m_imgEnergyBg = Part<Engine::Image>(m_cardListNode, "energy/bg/Image");
    // The turning speed is taken once here, from the player's energy period at this moment; a
    // player set later does not change it.
    if (m_player)
        m_rotateSpeed = RotateSpeed(m_player->m_energyFreq);
}

// Makes the panel clickable so that the camera follows its player. The local panel overrides this
// without calling it, so the click is wired only for panels that keep the base version.
void PlayerStatusPanel::InitPlayerOperatingArea()
{
    Engine::Transform* clicker = transform().findChild("clicker");
    if (!clicker)
        return;
    clicker->gameObject().setActive(true);
    if (auto* button = clicker->gameObject().getComponent<Engine::Button>()) {
        const Engine::Handle<PlayerStatusPanel> self(this);
        button->addListener([self] {
            PlayerStatusPanel* panel = self.get();
            // The player is looked up at the click, not when the listener is added, so the button
            // follows a later change of player and does nothing once that player has left the
            // battle.
            if (!panel || !panel->PlayerInBattle())
                return;
            if (CameraFollow* follow = MainCameraFollow())
                follow->SetPlayer(panel->m_player);
        });
    }
}

void PlayerStatusPanel::ShowEnergyBar()
{
    // Needs a player: OnUpdate calls it only after its own null test.
    if (Engine::Image* bar = m_imgEnergyBar.get())
        bar->setFillAmount(static_cast<float>(m_player->nextAddEnergyPrecent()));
}

void PlayerStatusPanel::OnUpdate()
{
    if (!m_player)
        return;
    // Has to stand before the first use of the player in the frame: one that has left the battle
    // is dropped without being dereferenced, and later frames end at the null test above.
    if (!PlayerInBattle()) {
        m_player = nullptr;
        return;
    }
    const std::int32_t energy = m_player->Energy();
    if (energy != m_nCacheEnergy) {
        SetText(m_txtEnergy, std::to_string(energy));
        m_nCacheEnergy = energy;
    }
    if (!MagicMap()) {
        std::int32_t n = m_player->getDecksCount();
        // A replay counts the hand in with the deck: 5 cards in the deck and 4 normal ones in the
        // hand show as 9, where a live battle shows 5.
        if (GameData::g_bReplayMode)
            n += m_player->m_cardsInHands.GetNormalCardCount();
        if (n != m_nCacheDecksCount) {
            SetText(m_txtCards, std::to_string(n));
            // The label's own text serves as the flag here: once it reads "$" the branch is
            // skipped, so text and scale are set a single time and no count is written on this
            // kind of map.
            m_nCacheDecksCount = n;
        }
    } else if (Engine::Text* cards = m_txtCards.get(); cards && cards->text() != "$") {
        cards->setText("$");
        cards->transform().setLocalScale({0.5F, 0.5F, 0.5F});
    }
    ShowEnergyBar();
    if (Engine::Image* bg = m_imgEnergyBg.get()) {
        // Scaled by the frame time, so the speed does not depend on the frame rate: at 180 degrees
        // per second a frame of 0.02 seconds turns it by -3.6 degrees.
        const float turn = -m_rotateSpeed * gameObject().runtime().time().deltaTime;
        Engine::Transform& t = bg->transform();
        t.setLocalRotation(t.localRotation() * Engine::Quaternion::euler(0.0F, 0.0F, turn));
    }
    const UnitHero* hero = m_player->m_hero.get();
    // The slider moves only when the hero's health differs from the last value shown. With 300 of
    // 1200 left it stands at 0.25, and a full health of zero gives 0 instead of a division by
    // zero.
    if (Engine::Slider* slider = m_sliderBossHp.get(); slider && hero && hero->m_fixHp != m_nCacheBossHp) {
        const float full = static_cast<float>(hero->m_fixOrignalHp);
        slider->setValue(full > 0.0F ? static_cast<float>(hero->m_fixHp) / full : 0.0F);
        m_nCacheBossHp = hero->m_fixHp;
    }
}

// Shows the picture of a card just placed beside the status node for a moment. The sprite is named
// after the card id, so id 12 loads "12_cd", and everything else happens when it arrives.
void PlayerStatusPanel::ShowCardPlaceBase(const CardData& cardData)
{
    if (!m_player || !cardData.m_cardBase)
        return;
    const Engine::Handle<PlayerStatusPanel> self(this);
    SimpleLoader::LoadSpriteAsync(
        ABManager::ImagesCard, std::to_string(cardData.m_cardBase->m_nCardId) + "_cd",
        Engine::Handle<Engine::Object>(this),
        [self](std::shared_ptr<Engine::Sprite> sprite) {
            PlayerStatusPanel* panel = self.get();
            Engine::GameObject* status = panel ? panel->m_status.get() : nullptr;
            // Between the request and the arrival the panel may have been destroyed or lost its
            // status node, and the sprite may have failed to load; in each case no picture is
            // made.
            if (!panel || panel->m_bDestroied || !status || !sprite)
                return;
            const bool left = panel->Left;
            Engine::GameObject* shown = panel->gameObject().runtime().createObject("cardPlaced", &status->transform());
            shown->setLayer(5);
            auto* rect = shown->addComponent<Engine::RectTransform>();
            // Anchor and pivot share one side, so the two panels mirror each other: the picture
            // slides from 200 to 400 on the left one and from -200 to -400 on the right one.
            const float side = left ? 0.0F : 1.0F;
            rect->setAnchors({side, 0.5F}, {side, 0.5F});
            rect->setPivot({side, 0.5F});
            auto* image = shown->addComponent<Engine::Image>();
            image->setSprite(std::move(sprite));
            PlayerHeadUtils::SetNativeSize(*image);
            Engine::Transform& t = shown->transform();
            t.setLocalScale({1.0F, 1.0F, 1.0F});
            t.setLocalRotation(Engine::Quaternion::identity());
            t.setLocalPosition({left ? 200.0F : -200.0F, 0.0F, 0.0F});
            const Engine::Handle<Engine::GameObject> held(shown);
            // The slide takes 0.2 seconds and the rest 0.5, so the picture is destroyed after
            // about 0.7 seconds. The setter and the last step do nothing if the status node took
            // the picture down with it earlier.
            auto sequence = Engine::Tweens::sequence();
            sequence->append(
                Engine::Tweens::to([held] { return held.alive() ? held.get()->transform().localPosition().x : 0.0F; },
                                   [held](const float& x) {
                                       if (Engine::GameObject* o = held.get()) {
                                           Engine::Vector3 at = o->transform().localPosition();
                                           at.x = x;
                                           o->transform().setLocalPosition(at);
                                       }
                                   },
                                   left ? 400.0F : -400.0F, 0.2F)
                    ->setEase(Engine::Ease::OutQuad));
            sequence->appendInterval(0.5F);
            sequence->appendCallback([held] {
                if (Engine::GameObject* o = held.get())
                    o->destroy();
            });
        },
        ".png");
}

// Makes one card slot from the template and places it by index, anchored to the middle of the
// parent's left edge. Returns null if the template yields no object; otherwise the result is
// whatever CardOfSlot finds on it.
BattleCardUI* PlayerStatusPanel::CreateCardUI(Engine::Transform& parent, const ObjectTemplate& cardTemplate,
                                              std::int32_t i)
{
    Engine::GameObject* card = cardTemplate.Instantiate(&parent);
    if (!card)
        return nullptr;
    auto* rect = card->getComponent<Engine::RectTransform>();
    if (!rect)
        rect = card->addComponent<Engine::RectTransform>();
    rect->setAnchors({0.0F, 0.5F}, {0.0F, 0.5F});
    rect->setPivot({0.0F, 0.5F});
    rect->setSizeDelta({160.0F, 205.0F});
    rect->setAnchoredPosition({CardX(Left, i), 0.0F});
    Engine::Transform& t = card->transform();
    t.setLocalScale({1.0F, 1.0F, 1.0F});
    t.setLocalRotation(Engine::Quaternion::identity());
    // Only z is flattened: x and y come from the anchored position set above and must be kept.
    Engine::Vector3 at = t.localPosition();
    at.z = 0.0F;
    t.setLocalPosition(at);
    return CardOfSlot(*card);
}

void PlayerStatusPanel::onDestroy()
{
    // A sprite load that ends after this reads the flag and makes no picture.
    m_bDestroied = true;
    // The same care as in SetPanelPlayer: the player is touched only while it is in the battle,
    // and its back pointer is cleared only if it still names this panel.
    if (PlayerInBattle() && m_player->playerStatusView == &ModelView())
        m_player->playerStatusView = nullptr;
    m_player = nullptr;
}

// ---- The local panel --------------------------------------------------------------

void ScenePlayerStatusViewLocal::InitPlayerStatus()
{
    // Has to run first, as it finds the status and card list nodes used below.
    PlayerStatusPanel::InitPlayerStatus();
    Engine::GameObject* status = m_status.get();
    const MapObject* map = Map();
    if (status) {
        Engine::Transform& s = status->transform();
        m_btnDrawCards = Part<Engine::Button>(s, "btnDrawCard");
        // Replaces the label found by the base step, so the base OnUpdate now writes the deck
        // count onto the draw button.
        m_txtCards = Part<Engine::Text>(s, "btnDrawCard/txtNextCard/cardAmount");
        if (Engine::Button* draw = m_btnDrawCards.get()) {
            if (!map || map->ShowDrawCard()) {
                const Engine::Handle<ScenePlayerStatusViewLocal> self(this);
                draw->addListener([self] {
                    ScenePlayerStatusViewLocal* panel = self.get();
                    // The draw command is sent only while the deck is empty; with cards left in it
                    // a press does nothing.
                    if (panel && panel->PlayerInBattle() && panel->m_player->m_listDecks.empty())
                        panel->m_player->DrawCardCommand();
                });
            } else {
                draw->gameObject().setActive(false);
            }
        }
        m_txtChangeTimes = Part<Engine::Text>(s, "btnChangeCards/Text");
        m_soldierAmount = s.findChild("soldierAmount");
        if (Engine::Transform* counter = m_soldierAmount.get()) {
            m_lblSoldierAmount = Part<Engine::Text>(*counter, "lblAmount");
            m_lblSoldierMax = Part<Engine::Text>(*counter, "lblMax");
            counter->gameObject().setActive(false);
        }
    }
    if (m_player) {
        // Shows the changes left, not those used: 1 used of 3 reads "*2". The used count is
        // remembered next to it, so OnUpdate rewrites the label only after another change.
        SetText(m_txtChangeTimes, Stars(m_player->m_nMaxChangeCardTimes - m_player->m_nChangeCardTimes));
        m_nChangeCardsCount = m_player->m_nChangeCardTimes;
    }
    Engine::Transform* cardList = m_cardListNode.get();
    if (!cardList)
        return;
    cardList->gameObject().setActive(true);
    m_battlePlaceCardZone = cardList->gameObject().getComponent<BattlePlaceCardZone>();
    BattlePlaceCardZone* zone = m_battlePlaceCardZone.get();
    if (zone)
        if (BattlePlaceCardZoneNextCard* next = zone->nextCard.get())
            next->player(m_player);
    // A replay ends here with the card list hidden, so no slots are collected and the loops over
    // them find nothing to fill.
    if (GameData::g_bReplayMode) {
        cardList->gameObject().setActive(false);
        return;
    }
    if (Engine::Transform* counter = m_soldierAmount.get(); counter && map && map->ShowSoldierAmount())
        counter->gameObject().setActive(true);
    // Both lists are cleared and filled together, and index i must mean the same slot in each: the
    // handle in one tells whether the raw pointer in the other may still be used.
    m_cardUiList.clear();
    m_cardSlots.clear();
    if (!zone)
        return;
    auto* local = dynamic_cast<PlayerLocal*>(m_player);
    // Slots without an object or a card are left out and leave no gap, so the lists can be shorter
    // than the zone's own.
    for (const Engine::Handle<Engine::GameObject>& slot : zone->cardList) {
        Engine::GameObject* object = slot.get();
        if (!object)
            continue;
        BattleCardUI* card = CardOfSlot(*object);
        if (!card)
            continue;
        card->playerLocal = local;
        m_cardUiList.push_back(card);
        m_cardSlots.emplace_back(object);
    }
}

void ScenePlayerStatusViewLocal::InitPlayerOperatingArea()
{
    // Gives a hero that already stands in the scene its place zone; without one this does nothing,
    // and a later call can do it.
    HeroRespawn();
    if (Engine::GameObject* status = m_status.get()) {
        m_btnChangeCards = Part<Engine::Button>(status->transform(), "btnChangeCards");
        if (Engine::Button* change = m_btnChangeCards.get()) {
            // Bound once for the life of the panel: running this step again must not add a second
            // listener, which would send the change command twice for one press.
            if (!GameData::g_bReplayMode && !m_bChangeBound) {
                m_bChangeBound = true;
                const Engine::Handle<ScenePlayerStatusViewLocal> self(this);
                change->addListener([self] {
                    ScenePlayerStatusViewLocal* panel = self.get();
                    if (panel && panel->PlayerInBattle())
                        panel->m_player->ChangeCardCommand();
                });
            }
            const MapObject* map = Map();
            if (map && !map->ShowDrawCard())
                change->gameObject().setActive(false);
        }
        // The canvas names no sprite: the change button's sign comes from
        // the battle images into its child "Image".
        if (auto* sign = Part<Engine::Image>(status->transform(), "btnChangeCards/Image")) {
            const Engine::Handle<Engine::Image> target(sign);
            SimpleLoader::LoadSpriteAsync(
                ABManager::ImagesBattle, "battle_change", Engine::Handle<Engine::Object>(sign),
                [target](std::shared_ptr<Engine::Sprite> sprite) {
                    if (Engine::Image* image = target.get(); image && sprite)
                        image->setSprite(std::move(sprite));
                },
                ".png");
        }
        m_btnVipGetEnergy = Part<Engine::Button>(status->transform(), "btnVipGetEnergy");
        if (Engine::Button* vip = m_btnVipGetEnergy.get())
            vip->gameObject().setActive(false);
    }
}

// Shows that no change is possible: the button stops reacting, its label turns gray, and the gray
// material follows when its load arrives. Switching interactable off also tells OnUpdate that this
// is done, so the material is not requested again each frame.
void ScenePlayerStatusViewLocal::GrayChangeButton()
{
    Engine::Button* change = m_btnChangeCards.get();
    if (!change)
        return;
    change->setInteractable(false);
    if (Engine::Text* label = m_txtChangeTimes.get())
        label->setColor(ColorUtils::grayColor);
    auto* image = change->gameObject().getComponent<Engine::Image>();
    if (!image)
        return;
    const Engine::Handle<Engine::Image> target(image);
    SimpleLoader::LoadAsync<Engine::Material>(
        ABManager::Materials, "Gray", Engine::Handle<Engine::Object>(image),
        [target](std::shared_ptr<Engine::Material> material) {
            if (Engine::Image* alive = target.get(); alive && material)
                alive->setMaterial(std::move(material));
        },
        "Res/");
}

void ScenePlayerStatusViewLocal::OnUpdate()
{
    PlayerStatusPanel::OnUpdate();
    // The base step may just have dropped a player that left the battle, so the pointer is tested
    // again before use.
    if (!m_player)
        return;
    const MapObject* map = Map();
    Engine::Button* change = m_btnChangeCards.get();
    if (!map || map->ShowChangeCard()) {
        const std::int32_t remaining = m_player->m_nMaxChangeCardTimes - m_player->m_nChangeCardTimes;
        // A change needs both the player's permission and cards in the deck. If either is missing,
        // the label gets its last value and the button is grayed, once, as it is no longer
        // interactable afterwards.
        if (m_player->CanChangeCard() && !m_player->m_listDecks.empty()) {
            if (m_player->m_nChangeCardTimes != m_nChangeCardsCount) {
                m_nChangeCardsCount = m_player->m_nChangeCardTimes;
                SetText(m_txtChangeTimes, Stars(remaining));
            }
        } else if (change && change->interactable()) {
            SetText(m_txtChangeTimes, Stars(remaining));
            GrayChangeButton();
        }
    } else if (change) {
        change->gameObject().setActive(false);
    }
    if (Engine::Transform* counter = m_soldierAmount.get()) {
        if (map && map->ShowSoldierAmount()) {
            counter->gameObject().setActive(true);
            SetText(m_lblSoldierAmount, std::to_string(m_player->getUnitAmount()));
            SetText(m_lblSoldierMax, std::to_string(map->PlayerUnitAmountMax()));
        } else {
            counter->gameObject().setActive(false);
        }
    }
    // The energy bar was filled by the base step: nothing since changed it.
}

// Deals the hand out to the slots by position: hand card i goes to slot i. With 3 cards and 4
// slots the last slot gets no card, and cards beyond the number of slots are not shown.
void ScenePlayerStatusViewLocal::ShowCardList()
{
    if (!m_player)
        return;
    const auto& hand = m_player->m_cardsInHands.m_listNormalCard;
    const std::int32_t energy = m_player->Energy();
    for (std::size_t i = 0; i < m_cardUiList.size(); ++i) {
        BattleCardUI* slot = m_cardUiList[i];
        if (!m_cardSlots[i].alive())
            continue;
        const std::shared_ptr<CardData> card = i < hand.size() ? hand[i] : nullptr;
        if (!card || !card->m_cardBase) {
            slot->SetCardData(m_player, nullptr);
            continue;
        }
        slot->SetCardData(m_player, card);
        // Energy equal to the cost is enough: with 3 energy a card of cost 3 can be dragged and
        // one of cost 4 cannot.
        slot->CanDrag(energy >= card->m_cardBase->m_nCardEnergy);
    }
}

// Starts a hold for the given card or, with null, ends it. The two branches mirror each other: the
// command bit and the place zone switched on by the first are switched off by the second, so a
// hold must be ended with a null call.
void ScenePlayerStatusViewLocal::SetSelectedCard(BattleCardUI* card)
{
    UDPManager& net = NetOf(m_player);
    if (!card) {
        m_selectedCardUI = nullptr;
        HidePlaceZone();
        for (BattleCardUI* slot : m_cardUiList)
            slot->Selected(false);
        // Clears this one bit and leaves the other command bits as they are.
        net.gameCommand &= ~kHandleCardBit;
        return;
    }
    m_selectedCardUI = card;
    if (AudioManager* audio = AudioManager::Am.get())
        audio->PlaySound("troop_card_click.wav");
    // The chosen card is skipped, so at most one slot stays selected and the new choice is not
    // undone here.
    for (BattleCardUI* slot : m_cardUiList)
        if (slot != card)
            slot->Selected(false);
    // Every operation from now on says the hero holds a card, until the hold ends.
    net.gameCommand |= kHandleCardBit;
    if (const std::shared_ptr<CardData>& data = card->cardData(); data && data->m_cardBase)
        ShowPlaceZone(static_cast<std::int32_t>(data->m_cardBase->m_cardType));
    if (m_player && m_player->m_hero && m_player->m_hero->m_viewController)
        m_player->m_hero->m_viewController->HoldCard();
}

bool ScenePlayerStatusViewLocal::PlaceZoneVisible() const
{
    // A missing zone counts as visible, so a hero without one does not look like a hidden zone to
    // the caller.
    const BattlePlayerPlaceZone* zone = m_placeZone.get();
    return !zone || zone->bShow();
}

void ScenePlayerStatusViewLocal::ShowPlaceZone(std::int32_t cardType)
{
    BattlePlayerPlaceZone* zone = m_placeZone.get();
    if (!zone || !m_player)
        return;
    zone->bShow(true);
    // Magic cards have a size of their own; every other card type uses the unit size.
    zone->ChangeSize(cardType == static_cast<std::int32_t>(CardType::Magic) ? m_player->m_fixPlaceCardSizeMagic
                                                                            : m_player->m_fixPlaceCardSizeUnit);
}

void ScenePlayerStatusViewLocal::HidePlaceZone()
{
    if (BattlePlayerPlaceZone* zone = m_placeZone.get())
        zone->bShow(false);
}

void ScenePlayerStatusViewLocal::ChangePlaceZone(bool inRange)
{
    // A hidden zone is left alone, so a late range change after the hold has no effect on it.
    if (BattlePlayerPlaceZone* zone = m_placeZone.get(); zone && zone->bShow())
        zone->ChangePlaceZoneInRange(inRange);
}

// Points the panel at the place zone of the hero's current scene object. It has to run again
// whenever the hero gets another object, because the zone is a component of that object.
void ScenePlayerStatusViewLocal::HeroRespawn()
{
    if (!m_player || !m_player->m_hero)
        return;
    Engine::GameObject* hero = m_player->m_hero->sceneObject();
    if (!hero)
        return;
    // A hero object that comes back carries the zone it had: one zone each.
    auto* zone = hero->getComponent<BattlePlayerPlaceZone>();
    m_placeZone = zone ? zone : hero->addComponent<BattlePlayerPlaceZone>();
}

// The zone goes at once, then a card still held is told to cancel its placing.
void ScenePlayerStatusViewLocal::OnHeroDie()
{
    HidePlaceZone();
    if (m_selectedCardUI)
        m_selectedCardUI->CancelPlace();
}

void ScenePlayerStatusViewLocal::ShowCardMove(std::int32_t index, const CardData& cardData)
{
    if (BattlePlaceCardZone* zone = m_battlePlaceCardZone.get())
        zone->ShowCardMove(index, cardData);
}

BattleCardUI* ScenePlayerStatusViewLocal::GetCardUI(const CardData& cardData) const
{
    // Matches by address, not by card id, so two equal cards in the hand are told apart. The
    // handle is tested first because the raw pointer may not be used once its slot is gone. Gives
    // null if no living slot shows the card.
    for (std::size_t i = 0; i < m_cardUiList.size(); ++i)
        if (m_cardSlots[i].alive() && m_cardUiList[i]->cardData().get() == &cardData)
            return m_cardUiList[i];
    return nullptr;
}

// The reverse way through the parallel lists, from a card to its slot object. Null means the card
// is not in the list or its object is gone.
Engine::GameObject* ScenePlayerStatusViewLocal::SlotOf(const BattleCardUI& card) const
{
    for (std::size_t i = 0; i < m_cardUiList.size(); ++i)
        if (m_cardUiList[i] == &card)
            return m_cardSlots[i].get();
    return nullptr;
}

// Finishes the hidden copy of a placed card that waits under its slot: after a tap it flies to the
// hero's hand, shrinking on the way, and otherwise it is destroyed at once. Without such a copy
// there is nothing to do.
void ScenePlayerStatusViewLocal::ShowCardPlace(const CardData& cardData)
{
    BattleCardUI* card = GetCardUI(cardData);
    Engine::GameObject* slot = card ? SlotOf(*card) : nullptr;
    Engine::Transform* hidden = slot ? slot->transform().findChild(BattlePlaceCardZone::kHiddenName) : nullptr;
    if (!hidden)
        return;
    Engine::GameObject& copy = hidden->gameObject();
    // A tapped card flies to the hero's hand: the hand bone's light on the
    // screen, when the hero's view has it.
    const UnitHero* hero = m_player ? m_player->m_hero.get() : nullptr;
    // A killed hero gives no view, and neither does a controller of another type; both lead to the
    // branch without a flight.
    const auto* view = hero && !hero->bKilled() ? dynamic_cast<const HeroController*>(hero->m_viewController) : nullptr;
    const Engine::Vector3 world = view ? view->HandleBone() : Engine::Vector3::zero();
    Engine::Runtime* runtime = Engine::Runtime::current();
    Engine::Camera* main = runtime ? runtime->rendering().mainCamera() : nullptr;
    Engine::Transform* center = CenterNode.get();
    const bool finite = std::isfinite(world.x) && std::isfinite(world.y) && std::isfinite(world.z);
    // Every exit after the copy was found has to destroy it, or it would stay behind under the
    // slot.
    if (!card->LastWasTap() || !view || !finite || !main || !center) {
        copy.destroy();
        return;
    }
    const Engine::Vector3 screen = main->worldToScreenPoint(world);
    // The camera was found through the runtime, so a camera that passed the test above means the
    // runtime is set too.
    const Engine::Screen& display = runtime->screen();
    // Moves the origin from the screen's corner to its middle: on a display of 1920 by 1080 the
    // point (1200, 700) becomes (240, 160). The halving is done in whole numbers, so a width of
    // 1125 counts as 562.
    const float x = screen.x - static_cast<float>(display.width() / 2);
    const float y = screen.y - static_cast<float>(display.height() / 2);
    // Moved out of the slot before the flight, so the tween's local positions are those of the
    // center node, and a slot that is refilled or removed does not take the copy along.
    copy.transform().setParent(center, true);
    copy.setName("card-flying");
    copy.setActive(true);
    const Engine::Handle<Engine::GameObject> held(&copy);
    const Engine::Vector3 target{x, y, 0.0F};
    auto sequence = Engine::Tweens::sequence();
    sequence->append(
        Engine::Tweens::to(
            [held] { return held.alive() ? held.get()->transform().localPosition() : Engine::Vector3::zero(); },
            [held](const Engine::Vector3& at) {
                if (Engine::GameObject* o = held.get())
                    o->transform().setLocalPosition(at);
            },
            target, 0.2F)
            ->setEase(Engine::Ease::OutQuad));
    // Inserted at time 0 and not appended, so the shrinking runs together with the flight. Both
    // last 0.2 seconds, and the copy is destroyed when it has arrived at scale 0.
    sequence->insert(0.0F,
                     Engine::Tweens::to([held] { return held.alive() ? held.get()->transform().localScale().x : 0.0F; },
                                        [held](const float& s) {
                                            if (Engine::GameObject* o = held.get())
                                                o->transform().setLocalScale({s, s, s});
                                        },
                                        0.0F, 0.2F));
    sequence->appendCallback([held] {
        if (Engine::GameObject* o = held.get())
            o->destroy();
    });
}

} // namespace HotFix_Common
