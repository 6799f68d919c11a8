/*
 * Keeps the preview of the deck's first card up to date and flies card pictures from that preview
 * into the hand's slots. ShowCardMove lists an empty copy and asks for its sprite, Arrived gives
 * the copy its picture and either tweens it or hides it at once, and AppendCallback hides it when
 * the tween ends. The list of copies links these steps: its size is the number of flights not yet
 * settled, including copies still waiting for their sprite. Loads and tweens finish later, so
 * their callbacks hold handles and test them before touching an object.
 */
#include "scene/hud/BattlePlaceCardZone.h"

#include "scene/detail/PlayerHeadUtils.h"
#include "scene/hud/BattlePlayers.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/player/Player.h"
#include "battle/modes/maps/MapObject.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"

#include <algorithm>

namespace HotFix_Common {

namespace {

// Null both when no map is set and when the map is not a MapObject, so callers test the result
// before reading it.
const MapObject* Map() { return dynamic_cast<const MapObject*>(GameData::g_map.get()); }

} // namespace

// ---- BattlePlaceCardZoneNextCard ---------------------------------------------------

std::string BattlePlaceCardZoneNextCard::BackgroundName(std::int32_t roomType, std::int32_t catalog, bool showDrawCard,
                                                        bool deckEmpty)
{
    // The draw-button case needs both flags: with showDrawCard true, an empty deck gives the null
    // background, while a deck of one card gives the normal one. The room types and catalogs
    // listed decide alone, whatever the deck holds.
    const bool none = roomType == Packet::ROOM_3V3 || roomType == Packet::ROOM_3V3_TREASURE || catalog == 6 ||
        catalog == 4 || catalog == 99 || (showDrawCard && deckEmpty);
    return none ? "bt_next_card_null_bg" : "bt_next_card_bg";
}

void BattlePlaceCardZoneNextCard::Bind()
{
    if (m_bBound)
        return;
    // Set before the lookups so that they run once, although start and every update call Bind. A
    // child missing at that moment leaves its handle empty from then on, which is why the handles
    // are tested at each use.
    m_bBound = true;
    if (Engine::Transform* bg = transform().findChild("imgCardBg"))
        m_btnImage = bg->gameObject().getComponent<Engine::Image>();
    m_transNextCard = transform().findChild("txtNextCard");
    m_transDrawCard = transform().findChild("txtDrawCard");
}

void BattlePlaceCardZoneNextCard::start() { Bind(); }

BattleCardUI* BattlePlaceCardZoneNextCard::CardUi() const noexcept
{
    const SceneBattleCard* card = cardUi.get();
    return card ? card->Card() : nullptr;
}

void BattlePlaceCardZoneNextCard::player(Player* value)
{
    // The player is stored even when the card object is missing or its hand card has not woken.
    // The rest of the setup is then skipped with m_bButtonBound still false, so a later call can
    // complete it.
    m_player = value;
    Engine::GameObject* card = Card.get();
    if (!card || !value)
        return;
    BattleCardUI* shown = CardOfSlot(*card);
    if (!shown)
        return;
    cardUi = card->getComponent<SceneBattleCard>();
    shown->canDrag = false;
    shown->ShowCard();
    // One listener serves every later player, since it reads m_player at the click. Adding another
    // on each call would send several draw commands for one click.
    if (m_bButtonBound)
        return;
    if (auto* button = gameObject().getComponent<Engine::Button>()) {
        m_bButtonBound = true;
        const Engine::Handle<BattlePlaceCardZoneNextCard> self(this);
        button->addListener([self] {
            BattlePlaceCardZoneNextCard* view = self.get();
            // The click may come after the player left the battle, so membership is tested before
            // the deck is read. A deck that still holds cards turns the click into nothing.
            if (view && IsBattlePlayer(view->m_player) && view->m_player->m_listDecks.empty())
                view->m_player->DrawCardCommand();
        });
    }
}

void BattlePlaceCardZoneNextCard::update()
{
    Bind();
    if (!m_player)
        return;
    // This has to precede the deck access below: m_player is a plain pointer that says nothing
    // about whether its player still exists. Once dropped, the view stays idle until player() is
    // called again.
    if (!IsBattlePlayer(m_player)) {
        m_player = nullptr;
        if (BattleCardUI* shown = CardUi())
            shown->SetCardData(nullptr, nullptr);
        return;
    }
    const bool deckEmpty = m_player->m_listDecks.empty();
    // front() is only valid on a deck with cards, so an empty deck passes null and the preview
    // shows no card.
    if (BattleCardUI* shown = CardUi())
        shown->SetCardData(m_player, deckEmpty ? nullptr : m_player->m_listDecks.front());
    const MapObject* map = Map();
    // Having no map counts as being allowed to draw. The two labels below are exact opposites, so
    // one of them shows at a time: drawing allowed with an empty deck gives the draw label, and
    // every other combination gives the next-card label.
    const bool canDraw = !map || map->m_bCanDrawCard;
    if (Engine::Transform* next = m_transNextCard.get())
        next->gameObject().setActive(!canDraw || !deckEmpty);
    if (Engine::Transform* draw = m_transDrawCard.get())
        draw->gameObject().setActive(canDraw && deckEmpty);
    const std::string name =
        BackgroundName(static_cast<std::int32_t>(GameData::g_GameType.load()),
                       map ? static_cast<std::int32_t>(map->Catalog) : 0, map && map->ShowDrawCard(), deckEmpty);
    if (name == m_nCurrentBtnImageName || GameData::g_bBattleEnd)
        return;
    // Recorded before the sprite arrives, so the frames in between do not start the same load
    // again. After the battle's end the test above leaves both name and picture as they were.
    m_nCurrentBtnImageName = name;
    const Engine::Handle<Engine::Image> target(m_btnImage.get());
    SimpleLoader::LoadSpriteAsync(
        ABManager::ImagesBattle, name, Engine::Handle<Engine::Object>(this),
        [target](std::shared_ptr<Engine::Sprite> sprite) {
            Engine::Image* image = target.get();
            if (!image || !sprite)
                return;
            image->setSprite(std::move(sprite));
            PlayerHeadUtils::SetNativeSize(*image);
        },
        ".png");
}

// ---- BattlePlaceCardZone -------------------------------------------------------------

void BattlePlaceCardZone::ShowCardMove(std::int32_t index, const CardData& cardData)
{
    // Positions count from 0 here, so a list of 4 slots takes 0 to 3. Any other index, or card
    // data without its base, starts no flight and creates no object.
    if (index < 0 || static_cast<std::size_t>(index) >= cardList.size() || !cardData.m_cardBase)
        return;
    Engine::GameObject* copy = gameObject().runtime().createObject("card-new", &transform());
    copy->setLayer(gameObject().layer());
    copy->addComponent<Engine::RectTransform>();
    // Listed before the load: a sprite already loaded arrives at once, and
    // the arrival takes the copy off the list when it hides it.
    m_newCardList.emplace_back(copy);
    const Engine::Handle<BattlePlaceCardZone> self(this);
    const Engine::Handle<Engine::GameObject> held(copy);
    SimpleLoader::LoadSpriteAsync(
        ABManager::ImagesCard, std::to_string(cardData.m_cardBase->m_nCardId) + "_cd",
        Engine::Handle<Engine::Object>(copy),
        [self, held, index](std::shared_ptr<Engine::Sprite> sprite) {
            BattlePlaceCardZone* zone = self.get();
            Engine::GameObject* made = held.get();
            // With the zone gone nobody would finish or hide the copy, so it is destroyed here.
            if (!zone || !made) {
                if (made)
                    made->destroy();
                return;
            }
            zone->Arrived(*made, index, std::move(sprite));
        },
        ".png");
}

void BattlePlaceCardZone::Arrived(Engine::GameObject& copy, std::int32_t index, std::shared_ptr<Engine::Sprite> sprite)
{
    Engine::GameObject* slot = cardList[static_cast<std::size_t>(index)].get();
    // A null image covers both reasons to give up, a sprite that did not load and a slot that no
    // longer exists, so one branch cleans up after either.
    auto* image = sprite && slot ? copy.addComponent<Engine::Image>() : nullptr;
    if (!image) {
        // Nothing to fly in: the copy goes with its sprite.
        std::erase_if(m_newCardList, [&copy](const auto& h) { return h.get() == &copy; });
        copy.destroy();
        return;
    }
    image->setSprite(std::move(sprite));
    PlayerHeadUtils::SetNativeSize(*image);
    Engine::Transform& t = copy.transform();
    // Parenting comes first because scale, rotation and the flight's target are all relative to
    // the slot: local position zero is then the slot's own origin. The world position taken from
    // the preview afterwards becomes the start of the flight.
    t.setParent(&slot->transform(), true);
    BattlePlaceCardZoneNextCard* next = nextCard.get();
    if (next)
        t.setPosition(next->transform().position());
    t.setLocalScale({1.0F, 1.0F, 1.0F});
    t.setLocalRotation(Engine::Quaternion::identity());
    // The slot's older hidden copy (of the card it showed before) goes; the
    // new copy is never taken for it.
    for (std::size_t i = 0; i < slot->childCount(); ++i) {
        Engine::GameObject* child = slot->child(i);
        // Only a finished copy bears this name; one still flying is called "card-new" and is
        // passed over. Copies already being destroyed are skipped too, so that the search can
        // reach one that is still live.
        if (child != &copy && child->name() == kHiddenName && !child->isPendingDestroy()) {
            child->destroy();
            break;
        }
    }
    if (next && next->gameObject().activeInHierarchy()) {
        const Engine::Handle<BattlePlaceCardZone> self(this);
        auto sequence = Engine::Tweens::sequence();
        // Through the handle: a copy destroyed in flight stops moving, and
        // its callback still takes its place in the list.
        const Engine::Handle<Engine::GameObject> held(&copy);
        // Read after the move to the preview, hence the start point in the slot's space. It is
        // also what the tween's getter answers once the copy is gone.
        const Engine::Vector3 from = t.localPosition();
        sequence->append(
            Engine::Tweens::to([held, from] { return held.alive() ? held.get()->transform().localPosition() : from; },
                               [held](const Engine::Vector3& at) {
                                   if (Engine::GameObject* object = held.get())
                                       object->transform().setLocalPosition(at);
                               },
                               Engine::Vector3::zero(), kFlyInSeconds));
        sequence->appendCallback([self] {
            if (BattlePlaceCardZone* zone = self.get())
                zone->AppendCallback();
        });
        return;
    }
    // No view to fly from: the copy is hidden at once and, being hidden
    // already, leaves the list of copies still flying in.
    t.setLocalPosition(Engine::Vector3::zero());
    copy.setName(kHiddenName);
    copy.setActive(false);
    // Matched by address instead of taking the front entry, because copies listed earlier may
    // still be in flight.
    std::erase_if(m_newCardList, [&copy](const auto& h) { return h.get() == &copy; });
}

void BattlePlaceCardZone::AppendCallback()
{
    if (m_newCardList.empty())
        return;
    // One callback per flying copy, in the order they started: a copy gone
    // meanwhile (its slot's next card replaced it) just leaves the list.
    Engine::GameObject* first = m_newCardList.front().get();
    m_newCardList.erase(m_newCardList.begin());
    // The new name is what lets Arrived find this copy among the slot's children and remove it
    // when the slot's next card comes in.
    if (first && !first->isPendingDestroy()) {
        first->setActive(false);
        first->setName(kHiddenName);
    }
}

} // namespace HotFix_Common
