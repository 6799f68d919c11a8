/*
 * Turns the state of a running battle into the lines of text and colours that the debug panels
 * draw. DebugPlayers::Find picks the computer and human players from the teams, and the
 * DebugPanelText functions read those players' cards, units, pairings and timers without changing
 * them. List functions such as AgainstList and PlayerUnits call the item functions and pad to a
 * fixed number of rows, so a panel keeps its layout while the battle changes. DebugCardLine
 * computes geometry instead of text.
 */
#include "tools/panels/DebugPanelText.h"

#include "battle/core/GameData.h"
#include "battle/model/ai/AIAgainstCard.h"
#include "battle/model/ai/AICardRelationData.h"
#include "battle/model/ai/AIEnums.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/ai/AIState.h"
#include "battle/modes/ai/AIStateManager.h"
#include "battle/modes/ai/PlayerAI.h"
#include "battle/view/UnitController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace HotFix_Common {

using LockStep::Fix64;

namespace {

// The place type's enumerator name (AIAgainstCard's constants).
std::string PlaceTypeName(std::int32_t type)
{
    switch (type) {
    case AIAgainstCard::None:
        return "None";
    case AIAgainstCard::MovePlaceOrAIPlace:
        return "MovePlaceOrAIPlace";
    case AIAgainstCard::MovePlaceOrClearCard:
        return "MovePlaceOrClearCard";
    case AIAgainstCard::AIPlace:
        return "AIPlace";
    default:
        return std::to_string(type);
    }
}

std::string PositionTypeName(std::int32_t type)
{
    // Indexed by the enumerator's value, so the order of the names has to follow the enumeration:
    // 0 gives None, 10 gives Min_Distance_To_Center. A value outside the table, such as 11 or -1,
    // is printed as a number instead of being read past the end.
    static constexpr const char* kNames[] = {
        "None",           "Random",          "Max_Enemy", "Max_Friend", "Max_Enemy_Building",    "Max_Friend_Building",
        "Max_Enemy_Unit", "Max_Friend_Unit", "Min_Enemy", "Min_Friend", "Min_Distance_To_Center"};
    return type >= 0 && type < static_cast<std::int32_t>(std::size(kNames)) ? kNames[type] : std::to_string(type);
}

std::string DistanceTypeName(std::int32_t type)
{
    static constexpr const char* kNames[] = {"Center",          "Body_Width",      "Attack_Distance",
                                             "Fixed_Distance1", "Fixed_Distance2", "Fixed_Distance3"};
    return type >= 0 && type < static_cast<std::int32_t>(std::size(kNames)) ? kNames[type] : std::to_string(type);
}

std::string CardNameOf(const std::shared_ptr<CardData>& card)
{
    // A card without its definition row counts as no card, since the name is looked up by the id
    // in that row.
    return card && card->m_cardBase ? DebugPanelText::CardName(card->m_cardBase->m_nCardId) : std::string("-");
}

std::string WithoutTrailingZeros(double value)
{
    char buffer[32];
    // %g keeps six significant digits and drops trailing zeros: 12.50 gives "12.5" and 30.0 gives
    // "30". From a million up it switches to exponent form.
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

} // namespace

// ---- Finding the players ------------------------------------------------------------

DebugPlayers DebugPlayers::Find(const TroopManager* troops)
{
    DebugPlayers found;
    if (!troops || troops->listTroops().size() <= 1)
        return found;
    for (const Troop* troop : troops->listTroops()) {
        if (!troop || troop->troopId() == TroopManager::TreasureTroopId || troop->listPlayer().empty())
            continue;
        // Only the front player stands for the team; any further players in it are not looked at.
        Player* first = troop->listPlayer().front().get();
        if (!first)
            continue;
        if (first->m_bAiOpen) {
            // A player with the AI flag that is not a PlayerAI is left out altogether; it does not
            // count as a human either.
            if (auto* ai = dynamic_cast<PlayerAI*>(first)) {
                // The first pointer is set once and the last one is overwritten on every match.
                // With computer teams A and B, firstAi is A and lastAi is B; with a single one,
                // both point to the same player.
                if (!found.firstAi)
                    found.firstAi = ai;
                found.lastAi = ai;
            }
        } else {
            if (!found.firstHuman)
                found.firstHuman = first;
            found.lastHuman = first;
        }
    }
    return found;
}

// ---- Small texts ----------------------------------------------------------------------

std::string DebugPanelText::Seconds(Fix64 value) { return Seconds(static_cast<double>(value)); }

std::string DebugPanelText::Seconds(double value)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

std::string DebugPanelText::CardName(std::int32_t cardId)
{
    const std::shared_ptr<const CardBase> card = CardManager::Instance().getCardById(cardId);
    std::optional<std::string> name = card ? card->cardName() : std::nullopt;
    // An empty name is treated like a missing one, so the row still identifies the card by its id.
    return name && !name->empty() ? *name : std::to_string(cardId);
}

std::string DebugPanelText::UnitCardName(const BattleUnitObject& unit)
{
    if (!unit.m_unitBase)
        return "-";
    return CardName(unit.m_unitBase->m_id);
}

// ---- The computer player's panels -------------------------------------------------------

std::string DebugPanelText::AIState(const PlayerAI& ai)
{
    const AIStateManager* states = ai.GetAIStateManager();
    const HotFix_Common::AIState* state = states ? states->CurrentAiState() : nullptr;
    return state ? state->ToString() : "当前AI行为空";
}

std::array<std::string, 2> DebugPanelText::AgainstCardDetail(const PlayerAI& ai)
{
    const std::shared_ptr<AIAgainstCard>& pairing = ai.LockedAgainstCard();
    std::array<std::string, 2> lines{"card: -", "unit: -"};
    if (!pairing)
        return lines;
    // The two lines are filled independently: a pairing may have a card but no unit, and the
    // missing half keeps its dash.
    if (const std::shared_ptr<CardData> card = pairing->CardData(); card && card->m_cardBase)
        lines[0] = "card: " + CardName(card->m_cardBase->m_nCardId);
    if (const BattleUnitObject* unit = pairing->Unit())
        lines[1] = "unit: " + UnitCardName(*unit);
    return lines;
}

PanelLine DebugPanelText::AgainstItem(const AICardRelationData& relation)
{
    // The relation holds its cards weakly, so either may have expired by now; the lock then gives
    // null and that side prints "-".
    std::string text = CardNameOf(relation.m_cardData.lock()) + "<-" + CardNameOf(relation.m_relationCardData.lock());
    text += relation.m_unit ? "[" + relation.m_unit->m_fixHp.ToString() + "]" : std::string("[-]");
    return {text, PanelColor::Red};
}

PanelLine DebugPanelText::AgainstItem(const AIAgainstCard& pairing)
{
    const char* mark = pairing.m_bFixOnTop == 1 ? "↑" : pairing.m_bFixOnTop == -1 ? "↓" : "-";
    const BattleUnitObject* unit = pairing.Unit();
    std::string text = mark;
    // The paired unit is preferred for the name, and the pairing's own card is used only when
    // there is no unit.
    text += unit ? UnitCardName(*unit) : CardNameOf(pairing.CardData());
    text += "<-" + CardNameOf(pairing.LinkedCardData());
    text += PlaceTypeName(pairing.m_placeType) + "," + PositionTypeName(pairing.m_targetPositionType) + "," +
        DistanceTypeName(pairing.m_targetDistance);
    return {text, PanelColor::Black};
}

std::vector<PanelLine> DebugPanelText::AgainstList(const PlayerAI& ai, const Player& human)
{
    // All rows start as dashes, so the code below only overwrites those it has content for and the
    // list keeps its length.
    std::vector<PanelLine> rows(kAgainstRows, PanelLine{"-", PanelColor::Black});
    std::size_t row = 0;
    if (const std::shared_ptr<AICardRelationData>& relation = ai.GetAICardRelationData())
        rows[row++] = AgainstItem(*relation);
    else
        ++row;
    for (const std::shared_ptr<AIAgainstCard>& pairing : human.m_listPlacedCardsToAgainst) {
        if (row >= rows.size())
            break;
        if (pairing)
            rows[row] = AgainstItem(*pairing);
        // A null pairing still uses up its row, so row numbers keep matching positions in the
        // player's list.
        ++row;
    }
    return rows;
}

std::optional<std::array<PanelLine, 4>> DebugPanelText::ForcePickTreasureTimes(const PlayerAI& ai, const Player& human)
{
    const AIStateManager* states = ai.GetAIStateManager();
    if (!states)
        return std::nullopt;
    const Fix64 now = GameData::g_fixGameLogicTime;
    const Fix64 forced = states->ForceToPickTreasureTime();
    Fix64 against;
    Fix64 treasure;
    for (const std::shared_ptr<BattleUnitObject>& unit : human.m_listUnits) {
        if (!unit || unit->m_bKilled)
            continue;
        // Takes the longest in-vision time among the human player's living units whose counter
        // unit has been killed. Units without a counter unit, or with a living one, do not
        // contribute.
        if (unit->m_AgainstUnitInPlayer && unit->m_AgainstUnitInPlayer->m_bKilled)
            against = std::max(against, unit->TargetInVisionTime());
        // The pick list is searched by address, so a unit counts only if that very object is in
        // it. Of those, the longest time on the field is kept.
        if (std::find(human.m_listPickFromBox.begin(), human.m_listPickFromBox.end(), unit.get()) !=
            human.m_listPickFromBox.end())
            treasure = std::max(treasure, unit->m_fixActuallyDuration);
    }
    const PanelColor color = states->CanForceToPickTreasure() ? PanelColor::Blue : PanelColor::Red;
    const auto pair = [](const char* label, Fix64 a, Fix64 b) {
        return std::string(label) + Seconds(a) + "s -> " + Seconds(b) + "s";
    };
    // The last three lines read "limit -> measured", where the limit is the forced time plus that
    // line's own allowance. With a forced time of 2 and an allowance of 5, a card placed 3.5
    // seconds ago gives "7.00s -> 3.50s". The colour comes from the manager's overall answer, so
    // the four lines always share it.
    return std::array<PanelLine, 4>{
        PanelLine{" 当前：" + Seconds(now) + "s", color},
        PanelLine{pair(" 未放卡：", forced + Fix64(GameData::g_nPlaceCardSpace), now - ai.LastPlaceCardStamp), color},
        PanelLine{pair(" 应对卡：", forced + Fix64(GameData::g_nMaxAgainstLiveTimeToPickBox), against), color},
        PanelLine{pair(" 宝箱：", forced + Fix64(GameData::g_nMaxTreasureLiveTimeToPickBox), treasure), color}};
}

std::optional<std::string> DebugPanelText::HeroStatus(const PlayerAI& ai)
{
    const BattleUnitObject* hero = ai.m_hero.get();
    if (!hero || hero->m_bKilled)
        return std::nullopt;
    constexpr std::int32_t kDamageDeepen = 8;
    const Fix64 effect = hero->getEffect(kDamageDeepen);
    // The effect is a multiplier, turned here into a percentage bonus: 1.25 becomes 25.
    // NegativeInfinity is taken as no effect and counts as 0; without that case the sum would be
    // hugely negative. The buff value is added as it is, so 1.25 with a buff of 10 shows 35.
    const double fromEffect = effect == Fix64::NegativeInfinity ? 0.0 : (static_cast<double>(effect) - 1.0) * 100.0;
    const double value = fromEffect + static_cast<double>(hero->GetBuffEffectValue(kDamageDeepen));
    return "伤害加深: " + WithoutTrailingZeros(value) + "(" + GameData::g_nPickPurifyBotThreshold.ToString() + ")";
}

std::string DebugPanelText::PlaceCardSpace(const PlayerAI& ai)
{
    return Seconds(GameData::g_fixGameLogicTime - ai.LastPlaceCardStamp) + "s";
}

// ---- Hands and decks ------------------------------------------------------------------

std::array<std::shared_ptr<CardData>, DebugPanelText::kCardRows> DebugPanelText::CardRows(const Player& player)
{
    std::array<std::shared_ptr<CardData>, kCardRows> rows{};
    const std::vector<std::shared_ptr<CardData>>& hand = player.m_cardsInHands.m_listNormalCard;
    // Both loops stop at the shorter of the source list and its block of rows. A sixth hand card
    // is not shown, and the rows of a short hand stay null, so the deck always begins at row 5.
    for (std::size_t i = 0; i < kHandRows && i < hand.size(); ++i)
        rows[i] = hand[i];
    // Deck index 0 goes to row 5 and index 24 to row 29; deeper cards are cut off.
    for (std::size_t i = 0; i + kHandRows < kCardRows && i < player.m_listDecks.size(); ++i)
        rows[kHandRows + i] = player.m_listDecks[i];
    return rows;
}

std::array<std::optional<std::size_t>, DebugPanelText::kCardRows> DebugPanelText::CardLineTargets(
    const std::array<std::shared_ptr<CardData>, kCardRows>& left,
    const std::array<std::shared_ptr<CardData>, kCardRows>& right)
{
    std::array<std::optional<std::size_t>, kCardRows> targets{};
    for (std::size_t l = 0; l < kCardRows; ++l) {
        if (!left[l])
            continue;
        for (std::size_t r = 0; r < kCardRows; ++r) {
            const std::shared_ptr<CardData>& card = right[r];
            // Compares the card objects and not their ids, so two copies of the same card are told
            // apart.
            if (card && card->m_againstCardDataInPlayer &&
                card->m_againstCardDataInPlayer->LinkedCardData() == left[l]) {
                targets[l] = r;
                break;
            }
        }
    }
    return targets;
}

PanelLine DebugPanelText::CardItem(const CardData* card)
{
    if (!card || !card->m_cardBase)
        return {"-", PanelColor::Black};
    // The time is rounded down, not to the nearest: 3.9 seconds prints as "(3)".
    std::string text = CardName(card->m_cardBase->m_nCardId) + "(" +
        std::to_string(static_cast<long long>(std::floor(static_cast<double>(card->m_fInListTime)))) + ")";
    const std::shared_ptr<CardData> linked =
        card->m_againstCardDataInPlayer ? card->m_againstCardDataInPlayer->LinkedCardData() : nullptr;
    // The mark comes from the player's pairing while the linked card has a living unit. Only
    // otherwise is the computer player's pairing consulted, which may name a unit or report it
    // killed. With neither, no mark is added.
    if (linked && linked->battleUnitObject && !linked->battleUnitObject->m_bKilled) {
        text += "[" + CardNameOf(linked) + "]";
    } else if (card->m_againstCardDataInAI && card->m_againstCardDataInAI->Unit()) {
        const BattleUnitObject& unit = *card->m_againstCardDataInAI->Unit();
        text += unit.m_bKilled ? std::string("[Killed]") : "[" + UnitCardName(unit) + "]";
    }
    const BattleUnitObject* own = card->battleUnitObject.get();
    if (own && own->m_viewController && !own->m_viewController->CheckViewAnimationIsNull())
        text += "inited";
    return {text, card->m_cardRelationData ? PanelColor::Red : PanelColor::Black};
}

// ---- Units ----------------------------------------------------------------------------------

PanelLine DebugPanelText::UnitItem(const BattleUnitObject* unit)
{
    if (!unit)
        return {"-", PanelColor::Black};
    std::string text = (unit->m_unitBase ? unit->m_unitBase->m_unitName : std::string("-")) + "[" +
        unit->m_fixHp.ToString() + "][" + Seconds(unit->m_fixActuallyDuration) + "s]";
    if (const BattleUnitObject* counter = unit->m_AgainstUnitInPlayer) {
        text += "<-" + UnitCardName(*counter);
        // The comparison is strict: a unit whose duration equals the limit exactly is still blue.
        const bool overdue = unit->m_fixActuallyDuration > Fix64(GameData::g_nMaxAgainstLiveTimeToPickBox);
        return {text, overdue ? PanelColor::Red : PanelColor::Blue};
    }
    return {text, PanelColor::Black};
}

std::vector<PanelLine> DebugPanelText::PlayerUnits(const Player& human)
{
    std::vector<PanelLine> rows;
    rows.reserve(kUnitRows);
    // Positions past the end of the unit list pass null, which UnitItem turns into a dash; units
    // after the fifteenth are not shown.
    for (std::size_t i = 0; i < kUnitRows; ++i)
        rows.push_back(UnitItem(i < human.m_listUnits.size() ? human.m_listUnits[i].get() : nullptr));
    return rows;
}

// ---- Unit view tuning -----------------------------------------------------------------------

std::string DebugPanelText::HitPoint(float value, float renderScale)
{
    // A render scale of zero prints 0.00 in the brackets instead of dividing by zero. With a
    // distance ratio of 100, a value of 0.5 and a scale of 2, the text is "0.50(25.00)".
    const double scaled =
        renderScale != 0.0F ? static_cast<double>(GameData::g_nDistanceRatio) * value / renderScale : 0.0;
    return Seconds(static_cast<double>(value)) + "(" + Seconds(scaled) + ")";
}

// ---- The counter line -------------------------------------------------------------------------

DebugCardLine DebugCardLine::Between(float startX, float startY, float endX, float endY, float rowWidth)
{
    // The line runs from the right edge of the start row to the left edge of the end row, taking
    // each x as a row's centre. With rows 100 wide at x 0 and 300, it goes from 50 to 250, so dx
    // is 200.
    const double fromX = static_cast<double>(startX) + rowWidth / 2.0;
    const double toX = static_cast<double>(endX) - rowWidth / 2.0;
    const double dx = toX - fromX;
    const double dy = static_cast<double>(endY) - startY;
    const double length = std::sqrt(dx * dx + dy * dy);
    // The angle to straight down (0, -1), negative when the line goes right.
    double angle = 0.0;
    // Coinciding ends have no direction; the angle stays 0 and the division by the length is
    // skipped.
    if (length >= 1e-15) {
        // Rounding could push the quotient slightly beyond 1, where acos returns NaN, hence the
        // clamp. For dx 200 and dy 0 the cosine is 0 and the angle 90, which the sign rule below
        // turns into -90.
        const double cosine = std::clamp(-dy / length, -1.0, 1.0);
        angle = std::acos(cosine) * 180.0 / 3.14159265358979323846;
        if (dx > 0.0)
            angle = -angle;
    }
    DebugCardLine line;
    line.angle = static_cast<float>(angle);
    line.width = 4.0F;
    line.height = static_cast<float>(std::max(1.0, length));
    line.x = 175.0F;
    // Half the height difference puts the line midway between the rows, measured from the start
    // row and not from the list's origin. A dy of -100 gives -63.
    line.y = static_cast<float>(dy / 2.0 - 13.0);
    return line;
}

} // namespace HotFix_Common
