/*
 * Turns one player's live battle state into inspector text and simple shapes. OnDrawGizmosSelected
 * draws the hero's view, then, for a computer player, copies its state, counts and first order
 * into the fields while drawing markers for them. DrawOrders is independent of those fields: it
 * follows the order queue as a chain of cubes and lines and returns the queue's text. Both convert
 * fixed-point battle positions to engine vectors just for drawing, so no rounded value flows back
 * into the battle.
 */
#include "tools/gizmos/PlayerGizmos.h"

#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/player/Player.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/ai/AIOperator.h"
#include "battle/modes/ai/AIStateAvoid.h"
#include "battle/modes/ai/AIStateManager.h"
#include "battle/modes/ai/AIStateMoveTo.h"
#include "battle/modes/ai/PlayerAI.h"
#include "engine/Gizmos.h"
#include "scene/unit/UnitControllerBase.h"

#include <cstdio>

namespace HotFix_Common {

namespace {

Engine::Vector3 ToView(const LockStep::FixVector3& v) { return v.ToVector3<Engine::Vector3>(); }

// An engine vector's text: "(x, y, z)" with two decimals.
std::string VectorText(const Engine::Vector3& v)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buffer;
}

// An icon: its name kept, a small marker drawn where it stands.
void DrawIcon(std::vector<PlayerGizmos::Icon>& icons, Engine::Gizmos& gizmos, const char* name,
              const Engine::Vector3& at)
{
    icons.push_back({name, at});
    gizmos.drawWireCube(at, {0.3F, 0.3F, 0.3F});
}

std::string CardIds(const Player& p)
{
    // Hand first, then deck, each id preceded by its separator, so the text starts with one: hand
    // 7 and deck 12 give ", 7, 12". Null entries and cards without a base are skipped.
    std::string text;
    for (const std::shared_ptr<CardData>& card : p.m_cardsInHands.m_listAllCard)
        if (card && card->m_cardBase)
            text += ", " + std::to_string(card->m_cardBase->m_nCardId);
    for (const std::shared_ptr<CardData>& card : p.m_listDecks)
        if (card && card->m_cardBase)
            text += ", " + std::to_string(card->m_cardBase->m_nCardId);
    return text;
}

} // namespace

std::int32_t PlayerGizmos::DebugPlayer() noexcept { return Player::s_nDebugPlayer; }

void PlayerGizmos::OnDrawGizmosSelected(Engine::Gizmos& gizmos)
{
    // Cleared before the null check, so a drawing without a player leaves no icons from the
    // previous one.
    icons.clear();
    if (!player)
        return;
    // The fields below are refreshed only for a computer player with a hero; in other cases they
    // keep the values of the last refresh.
    if (player->m_hero) {
        // The cast also covers a hero that has no view or a view of another type: nothing is drawn
        // for it then.
        if (auto* view = dynamic_cast<UnitControllerBase*>(player->m_hero->m_viewController))
            view->DrawGizmos();
        auto* ai = player->m_bAiOpen ? dynamic_cast<PlayerAI*>(player) : nullptr;
        if (ai) {
            const AIStateManager* states = ai->GetAIStateManager();
            CanMove = states && states->CanMove();
            // A missing manager and a missing current state both read "null", and the casts below
            // then all fail, so no target is drawn.
            AIState* state = states ? states->CurrentAiState() : nullptr;
            CurrentAiState = state ? state->ToString() : "null";
            // Only these three states expose a destination. The first two raise their icon 3.5
            // units above it, while the soldier case draws at the position itself.
            if (auto* moveTo = dynamic_cast<AIStateMoveTo*>(state)) {
                const LockStep::FixVector3 at = moveTo->LockPosition();
                DrawIcon(icons, gizmos, "atk_damage_up", ToView(at) + Engine::Vector3{0.0F, 3.5F, 0.0F});
                CurrentAiState += " to " + VectorText(ToView(at));
            } else if (auto* hurt = dynamic_cast<AIStateAvoid_Hurt2*>(state)) {
                const LockStep::FixVector3 at = hurt->AvoidToPosition();
                DrawIcon(icons, gizmos, "atk_damage_up", ToView(at) + Engine::Vector3{0.0F, 3.5F, 0.0F});
                CurrentAiState += " to " + VectorText(ToView(at));
            } else if (auto* soldier = dynamic_cast<AIStateAvoid_Soldier*>(state)) {
                const LockStep::FixVector3 at = soldier->AvoidToPosition();
                DrawIcon(icons, gizmos, "atk_damage_up", ToView(at));
                const BattleUnitObject* locked = soldier->AvoidSolider();
                // The id is "-" when no unit is locked or the locked object has no unit behind it.
                const std::string id =
                    locked && locked->m_unitBase ? std::to_string(locked->m_unitBase->m_id) : std::string("-");
                CurrentAiState = state->ToString() + " to " + id + " " + VectorText(ToView(at));
            }
            Cards = CardIds(*player);
            Energy = player->Energy();
            UnitAmount = player->getUnitAmount();
            // Counts every entry, null ones included, so this number can exceed the ids listed in
            // Cards.
            CardAmount = static_cast<std::int32_t>(player->m_cardsInHands.m_listAllCard.size());
            DecksAmount = static_cast<std::int32_t>(player->m_listDecks.size());
            AIPlaceCardDebugText = player->AIPlaceCardDebugText;
            if (ai->m_listOperator.empty()) {
                AIOperator = "null";
            } else {
                // The type needs its namespace here because the string member AIOperator hides the
                // class of the same name.
                const HotFix_Common::AIOperator* first = ai->m_listOperator.front().get();
                AIOperator = first ? first->ToString() : "null";
                if (first) {
                    const char* icon = first->Type() == AIOperatorType::Move ? "move"
                        : first->Type() == AIOperatorType::PickTreasure      ? "box"
                                                                             : "burning";
                    DrawIcon(icons, gizmos, icon, ToView(first->GetMoveTarget()) + Engine::Vector3{0.0F, 3.0F, 0.0F});
                }
                // Unlike the icon, which marks just the first order, the spheres cover every
                // queued move.
                for (const std::shared_ptr<HotFix_Common::AIOperator>& order : ai->m_listOperator)
                    if (order && order->Type() == AIOperatorType::Move)
                        gizmos.drawWireSphere(ToView(order->MoveTarget()), 0.5F);
            }
        }
    }
    // Reached for any non-null player, even one without a hero. A caller that draws without
    // meaning to select must save this id before the call and restore it after.
    Player::s_nDebugPlayer = player->m_nPlayerId;
}

std::string PlayerGizmos::DrawOrders(PlayerAI& ai, Engine::Gizmos& gizmos, const Engine::Color& color)
{
    // One entry per traced order point; entries not marked as drawn are passed over below without
    // breaking the chain. With A and C drawn and B not, one line joins A to C.
    const std::vector<AIOrderPoint> trace = TraceOrders(ai.m_listOperator);
    if (!trace.empty()) {
        const Engine::Color before = gizmos.color();
        gizmos.setColor(color);
        const Engine::Vector3 up{0.0F, 1.0F, 0.0F};
        // Stays false until the first drawn point, as last holds no real position before that and
        // a line from it would be wrong.
        bool any = false;
        Engine::Vector3 last;
        for (const AIOrderPoint& entry : trace) {
            if (!entry.drawn)
                continue;
            const Engine::Vector3 at = ToView(entry.point) + up;
            if (any)
                gizmos.drawLine(last, at);
            gizmos.drawWireCube(at, {0.2F, 0.2F, 0.2F});
            last = at;
            any = true;
        }
        // The caller's colour returns, so drawing orders has no lasting effect on the gizmos'
        // state.
        gizmos.setColor(before);
    }
    // Returned even when the trace is empty, so a caller after the text alone still gets it.
    return ai.DrawGizmos();
}

} // namespace HotFix_Common
