#pragma once
// The texts of the debug panels over a running battle, computed from the
// model and nothing else, so that a test checks each one without a window:
// the computer player's state, its counter card, pairings and treasure
// timers, its hero's damage bonus, both players' hands and decks, the human
// player's units, and the small labels of the camera and unit-view panels.
// The panel windows (DebugPanelSet) draw these lines as they are. "Time"
// values are fixed-point numbers printed as floats with two decimals.
// Main thread; reads the battle between frames.

#include "lockstep/Fix64.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace HotFix_Common {

class AIAgainstCard;
class AICardRelationData;
class BattleUnitObject;
class CardData;
class Player;
class PlayerAI;
class SkillData;
class TroopManager;

// The colours the panels write in.
enum class PanelColor : std::uint8_t { Black, Red, Blue };

struct PanelLine {
    std::string text;
    PanelColor color = PanelColor::Black;
};

// The players a panel shows, found by walking the teams in order, the
// treasure team skipped, and taking each team's first player: a computer
// player when its AI flag is set, else a human. Found only once the team
// manager holds more than one team.
struct DebugPlayers {
    PlayerAI* firstAi = nullptr;
    Player* firstHuman = nullptr;
    PlayerAI* lastAi = nullptr;
    Player* lastHuman = nullptr;

    [[nodiscard]] static DebugPlayers Find(const TroopManager* troops);
};

class DebugPanelText {
public:
    DebugPanelText() = delete;

    // Rows of the list panels.
    static constexpr std::size_t kAgainstRows = 10;
    static constexpr std::size_t kCardRows = 30;
    static constexpr std::size_t kHandRows = 5;
    static constexpr std::size_t kUnitRows = 15;

    // "{0:0.00}" of a fixed-point value.
    [[nodiscard]] static std::string Seconds(LockStep::Fix64 value);
    [[nodiscard]] static std::string Seconds(double value);
    // The card's name; its id in decimal when the locale has none.
    [[nodiscard]] static std::string CardName(std::int32_t cardId);
    // The name of the card of the unit's definition row.
    [[nodiscard]] static std::string UnitCardName(const BattleUnitObject& unit);

    // DebugAIStateManager: the current state's text, "当前AI行为空" without one.
    [[nodiscard]] static std::string AIState(const PlayerAI& ai);
    // DebugAgainstCardDetail: "card: " + name | "card: -", "unit: " + name | "unit: -".
    [[nodiscard]] static std::array<std::string, 2> AgainstCardDetail(const PlayerAI& ai);
    // DebugAgainstItem: a relation row (red), a pairing row (black), or "-".
    [[nodiscard]] static PanelLine AgainstItem(const AICardRelationData& relation);
    [[nodiscard]] static PanelLine AgainstItem(const AIAgainstCard& pairing);
    // DebugAgainstList: row 0 the computer player's relation when it has
    // one, then the human player's pairings in order; kAgainstRows rows,
    // empty ones "-".
    [[nodiscard]] static std::vector<PanelLine> AgainstList(const PlayerAI& ai, const Player& human);
    // DebugForcePickTreasureTimes: current, no-card, counter and treasure
    // lines, blue while the forced pick is allowed, else red; none while the
    // computer player has no AI state manager.
    [[nodiscard]] static std::optional<std::array<PanelLine, 4>> ForcePickTreasureTimes(const PlayerAI& ai,
                                                                                        const Player& human);
    // DebugHeroStatus: "伤害加深: " + v + "(" + threshold + ")"; none without
    // a living hero.
    [[nodiscard]] static std::optional<std::string> HeroStatus(const PlayerAI& ai);
    // DebugPlaceCardSpace: seconds since the computer player's last placement.
    [[nodiscard]] static std::string PlaceCardSpace(const PlayerAI& ai);

    // DebugCardList: rows 0-4 the hand, 5-29 the deck, for one side.
    [[nodiscard]] static std::array<std::shared_ptr<CardData>, kCardRows> CardRows(const Player& player);
    // For each left row with a card, the first right row whose card's
    // counter pairing in the player links to the left row's card.
    [[nodiscard]] static std::array<std::optional<std::size_t>, kCardRows> CardLineTargets(
        const std::array<std::shared_ptr<CardData>, kCardRows>& left,
        const std::array<std::shared_ptr<CardData>, kCardRows>& right);
    // DebugCardItem: "-" for no card, else name, "(" whole seconds in the
    // list ")", the pairing's mark, "inited" with a loaded view; red with a
    // card relation.
    [[nodiscard]] static PanelLine CardItem(const CardData* card);
    // DebugUnitItem: name "[" hp "][" actual duration "s]" and the counter
    // unit's card; "-" without a unit.
    [[nodiscard]] static PanelLine UnitItem(const BattleUnitObject* unit);
    // DebugPlayerListUnits: kUnitRows rows of the human player's units.
    [[nodiscard]] static std::vector<PanelLine> PlayerUnits(const Player& human);

    // DebugHitPoint: "{0:0.00}({1:0.00})" of the value and distance ratio x value / render scale.
    [[nodiscard]] static std::string HitPoint(float value, float renderScale);
};

// DebugCardLine: the counter line between a left row and a right row of
// the card list (local positions of the rows in the list, the start row's
// width), as its rect transform takes it.
struct DebugCardLine {
    float angle = 0.0F; // degrees about the view axis
    float width = 4.0F;
    float height = 1.0F;
    float x = 175.0F;
    float y = 0.0F;

    [[nodiscard]] static DebugCardLine Between(float startX, float startY, float endX, float endY, float rowWidth);
};

} // namespace HotFix_Common
