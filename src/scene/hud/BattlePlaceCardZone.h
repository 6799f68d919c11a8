#pragma once
// The card zone of the local status panel ("cardList"): the hand's slot
// objects, the fly-in of a card that enters a hand position (its picture
// flies from the next-card view into the slot and stays there hidden, named
// "card-hidden", for the tap placement's flight to the hero) and the
// next-card view (the deck's first card, the draw button and its
// background). Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Image;
struct Sprite;
class Transform;
} // namespace Engine

namespace HotFix_Common {

class BattleCardUI;
class CardData;
class Player;
class SceneBattleCard;

class BattlePlaceCardZoneNextCard final : public Engine::Component {
public:
    // The background sprite of the next-card view: "bt_next_card_null_bg" in
    // room types 2 and 3, on maps of catalog 6, 4 or 99, and when the map
    // shows the draw button and the deck is empty; else "bt_next_card_bg".
    [[nodiscard]] static std::string BackgroundName(std::int32_t roomType, std::int32_t catalog, bool showDrawCard,
                                                    bool deckEmpty);

    [[nodiscard]] Player* player() const noexcept { return m_player; }
    void player(Player* value);
    // The preview card's hand card; none once the card object is gone.
    [[nodiscard]] BattleCardUI* CardUi() const noexcept;
    [[nodiscard]] const std::string& CurrentBackground() const noexcept { return m_nCurrentBtnImageName; }

    Engine::Handle<Engine::GameObject> Card; // the preview card

protected:
    void start() override;
    void update() override;

private:
    void Bind();

    Engine::Handle<Engine::Image> m_btnImage;
    Engine::Handle<Engine::Transform> m_transNextCard;
    Engine::Handle<Engine::Transform> m_transDrawCard;
    Player* m_player = nullptr;
    // The preview card's component, which owns its hand card: the card object
    // may go before this view does.
    Engine::Handle<SceneBattleCard> cardUi;
    std::string m_nCurrentBtnImageName;
    bool m_bBound = false;
    bool m_bButtonBound = false;
};

class BattlePlaceCardZone final : public Engine::Component {
public:
    // A card entered hand position `index`: its fly-in copy.
    void ShowCardMove(std::int32_t index, const CardData& cardData);
    // The fly-in's end: the first listed copy is hidden as "card-hidden".
    void AppendCallback();
    // Copies still flying in, oldest first.
    [[nodiscard]] std::size_t FlyingCount() const noexcept { return m_newCardList.size(); }

    std::vector<Engine::Handle<Engine::GameObject>> cardList; // the hand's slots, in order
    Engine::Handle<BattlePlaceCardZoneNextCard> nextCard;

    static constexpr const char* kHiddenName = "card-hidden";
    static constexpr float kFlyInSeconds = 0.7F;

private:
    void Arrived(Engine::GameObject& copy, std::int32_t index, std::shared_ptr<Engine::Sprite> sprite);

    std::vector<Engine::Handle<Engine::GameObject>> m_newCardList;
};

} // namespace HotFix_Common
