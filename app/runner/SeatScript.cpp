/*
 * Plays one battle seat from a seeded random stream. Next turns the battle's state into a Step
 * once per frame: it renews the held move when its countdown runs out, then may add a card draw or
 * a placement. The Step then goes out either through AsOperation, as a frame record's operation,
 * or through Apply, as local player input. Move, countdown and stream live in the object, so the
 * same seed, seat and sequence of battle states give the same steps.
 */
#include "runner/SeatScript.h"
#include "battle/core/GameData.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/player/Player.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/unit/UnitHero.h"

namespace BattleRunner {

namespace {

using HotFix_Common::GameData;
using LockStep::Fix64;

// On a diagonal, 0.7 on both axes gives a length of about 0.99, so the stick stays within its unit
// circle.
constexpr std::int32_t kStride = 70;        // joystick x 100 of a move
constexpr std::int32_t kFramesPerMove = 45; // about 3 s
constexpr std::int32_t kPlaceOneIn = 24;    // chance per frame of trying a card
constexpr std::int32_t kPlaceAhead = 6144;  // raw: 1.5 units ahead of the hero
constexpr std::int32_t kSpellAhead = 28672; // raw: 7 units ahead
constexpr std::int32_t kPlaceSpread = 2;    // units either side
const Fix64 kPlaceReach(9);                 // units from the hero; placement allows 10

// Cards land within reach of their hero only.
bool InReach(const HotFix_Common::BattleUnitObject& hero, const LockStep::FixVector3& at)
{
    const Fix64 dx = at.x - hero.m_fixv3LogicPosition.x;
    const Fix64 dz = at.z - hero.m_fixv3LogicPosition.z;
    return dx * dx + dz * dz <= kPlaceReach * kPlaceReach;
}

std::int32_t Sign(Fix64 v) { return v > Fix64::Zero ? 1 : (v < Fix64::Zero ? -1 : 0); }

// Inside the map with a margin of half a unit.
Fix64 Clamp(Fix64 v, Fix64 centre, Fix64 size)
{
    // A map without a size leaves the value as it is. With centre 0 and size 20 the limits are
    // -9.5 and 9.5.
    if (size <= Fix64::Zero)
        return v;
    const Fix64 half = size / 2 - Fix64::FromRaw(2048);
    if (v < centre - half)
        return centre - half;
    if (v > centre + half)
        return centre + half;
    return v;
}

} // namespace

// The seat is mixed in so that two seats sharing a seed get different streams; the unsigned
// arithmetic may wrap.
SeatScript::SeatScript(std::uint64_t seed, std::int32_t seat) noexcept
    : m_state(seed * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(seat) * 0xD1B54A32D192ED03ULL + 1)
{}

std::uint32_t SeatScript::draw() noexcept
{
    m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
    // Keeps the upper 31 bits, as the low bits of such a generator repeat with short periods.
    return static_cast<std::uint32_t>(m_state >> 33);
}

// Gives 0 to n - 1; n must be positive, since zero would divide by zero.
std::int32_t SeatScript::below(std::int32_t n) noexcept
{
    return static_cast<std::int32_t>(draw() % static_cast<std::uint32_t>(n));
}

SeatScript::Step SeatScript::Next(const HotFix_Common::Player& me, const HotFix_Common::Player* enemy)
{
    Step step;
    const auto* hero = me.m_hero.get();
    const auto* enemyHero = enemy ? enemy->m_hero.get() : nullptr;
    if (!hero || hero->m_bKilled)
        return step;

    // The countdown starts at 0, so the first frame with a living hero picks a move; each is then
    // held for 45 to 89 frames.
    if (--m_framesToTurn <= 0) {
        m_framesToTurn = kFramesPerMove + below(kFramesPerMove);
        const std::int32_t mood = below(6);
        if (mood < 4 && enemyHero && !enemyHero->m_bKilled) {
            const auto delta = enemyHero->m_fixv3LogicPosition - hero->m_fixv3LogicPosition;
            m_moveX = Sign(delta.x) * kStride;
            m_moveY = Sign(delta.z) * kStride;
        } else if (mood == 4) {
            m_moveX = (below(3) - 1) * kStride;
            m_moveY = (below(3) - 1) * kStride;
        } else {
            // Reached by mood 5, and by moods 0 to 3 when there is no living enemy hero.
            m_moveX = 0;
            m_moveY = 0;
        }
    }
    // Set before the card checks, so their early returns still carry the move.
    step.x = m_moveX;
    step.y = m_moveY;

    // One placement at a time: a queued one is paid only when it lands.
    if (below(kPlaceOneIn) != 0 || !me.m_queuePlaceCard.empty())
        return step;
    const auto& hand = me.m_cardsInHands.m_listNormalCard;
    if (me.canDrawCard() && me.m_cardsInHands.GetNormalCardCount() < 2) {
        step.draw = true;
        return step;
    }
    if (hand.empty())
        return step;
    // Starts at a random card and wraps round: with three cards and first 2, the order is 2, 0, 1.
    const std::size_t first = static_cast<std::size_t>(below(static_cast<std::int32_t>(hand.size())));
    for (std::size_t i = 0; i < hand.size(); ++i) {
        const auto& card = hand[(first + i) % hand.size()];
        if (!card || !card->m_cardBase || card->m_cardBase->m_nCardEnergy > me.Energy())
            continue;
        LockStep::FixVector3 at = hero->m_fixv3LogicPosition;
        const std::int32_t forward = enemyHero ? Sign(enemyHero->m_fixv3LogicPosition.x - at.x) : 0;
        const bool spell = card->m_cardBase->m_cardType == CardType::Magic;
        if (spell && enemyHero && !enemyHero->m_bKilled && InReach(*hero, enemyHero->m_fixv3LogicPosition)) {
            at = enemyHero->m_fixv3LogicPosition;
        } else {
            // Spells out of reach of the enemy hero go on the way to it.
            at.x = at.x + Fix64::FromRaw(static_cast<std::int64_t>(forward) * (spell ? kSpellAhead : kPlaceAhead));
        }
        // below(16385) - 8192 spans -2 to 2 units in raw steps of 1/4096.
        at.z =
            at.z + Fix64::FromRaw(static_cast<std::int64_t>(below(kPlaceSpread * 2 * 4096 + 1)) - kPlaceSpread * 4096);
        at.x = Clamp(at.x, GameData::g_v2MapCenter.x, GameData::g_v2MapSize.x);
        at.z = Clamp(at.z, GameData::g_v2MapCenter.y, GameData::g_v2MapSize.y);
        // The spread can push a reachable target out: 8.9 units along x and 2 along z make about
        // 9.12, so the next card is tried.
        if (!InReach(*hero, at))
            continue;
        // A borrowed pointer: the step must be used while the hand still holds the card.
        step.card = card.get();
        step.placeX = at.x;
        step.placeZ = at.z;
        break;
    }
    return step;
}

Packet::GameOpToClient SeatScript::AsOperation(const HotFix_Common::Player& me, const Step& step)
{
    Packet::GameOpToClient op;
    op.set_playerid(me.m_nPlayerId);
    // Numbers start at 1 and rise with each call, so convert each step once.
    op.set_packetid(++m_packetId);
    op.set_x(step.x);
    op.set_y(step.y);
    if (step.card) {
        op.set_cardid(step.card->m_cardBase->m_nCardId);
        op.set_slotid(step.card->m_nSlotId);
        op.set_placecardx(step.placeX.RawValue());
        op.set_placecardy(step.placeZ.RawValue());
    }
    if (step.draw)
        op.set_changecard(2);
    return op;
}

void SeatScript::Apply(HotFix_Common::PlayerLocal& me, const Step& step)
{
    // Whole hundredths, so the record carries exactly step.x and step.y.
    me.SetJoystick(static_cast<float>(step.x) / 100.0F, static_cast<float>(step.y) / 100.0F);
    if (step.card)
        static_cast<void>(me.PlaceCardCommand(step.card, step.placeX, step.placeZ));
    if (step.draw)
        me.DrawCardCommand();
}

} // namespace BattleRunner
