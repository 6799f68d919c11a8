/*
 * Turns a source of decisions into joystick values and card commands on a PlayerLocal, one call
 * per logic frame. The computer source finds the nearest enemy, steers by it on every call, and on
 * every 22nd frame tries the cards of its hand; the keyboard source maps held keys to a
 * deflection. Between calls the first keeps only its random state and the second only whether keys
 * were steering. The network manager is only read, to see whether an earlier command is still
 * waiting.
 */
#include "runner/LocalSeat.h"
#include "battle/core/GameData.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/net/UDPManager.h"
#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <utility>

namespace BattleRunner {

namespace {

using HotFix_Common::GameData;
using LockStep::Fix64;
using LockStep::FixVector3;

constexpr std::int32_t kFramesPerDecision = 22; // about 1.5 s of logic frames
const Fix64 kPlaceReach(9);                     // from the hero; placement allows 10
const Fix64 kPlaceAhead = Fix64::FromRaw(6144); // 1.5 units toward the enemy
const Fix64 kMapMargin = Fix64::FromRaw(2048);  // half a unit inside the map's edge

// Null counts as not alive, so callers pass pointers unchecked.
bool Alive(const HotFix_Common::BattleUnitObject* unit) { return unit && !unit->bKilled(); }

Fix64 Width(const HotFix_Common::BattleUnitObject& unit)
{
    return unit.m_unitBase ? unit.m_unitBase->m_unitWidth : Fix64::Zero;
}

// Inside the map, half a unit from its edge.
Fix64 Clamp(Fix64 v, Fix64 centre, Fix64 size)
{
    if (size <= Fix64::Zero)
        return v;
    // With centre 0 and size 20, half is 9.5, so 12 becomes 9.5 and -12 becomes -9.5. A size of
    // zero or less sets no bounds.
    const Fix64 half = size / 2 - kMapMargin;
    if (v < centre - half)
        return centre - half;
    if (v > centre + half)
        return centre + half;
    return v;
}

// The nearest living unit of another team (the treasure team's boxes are no enemies).
HotFix_Common::BattleUnitObject* NearestEnemy(const HotFix_Common::PlayerLocal& me, const FixVector3& from)
{
    HotFix_Common::BattleUnitObject* best = nullptr;
    Fix64 bestDistance;
    for (const HotFix_Common::Troop* troop : GameData::g_troopManager->listTroops()) {
        if (troop == me.m_troop || troop->troopId() == HotFix_Common::TroopManager::TreasureTroopId)
            continue;
        for (const auto& player : troop->listPlayer())
            for (const auto& unit : player->m_listUnits) {
                if (!Alive(unit.get()) || unit->type() == CardType::Magic)
                    continue;
                const Fix64 distance = FixVector3::Distance(unit->m_fixv3LogicPosition, from);
                // The strict comparison keeps the first unit found when two are equally near, so
                // the choice follows list order.
                if (!best || distance < bestDistance) {
                    best = unit.get();
                    bestDistance = distance;
                }
            }
    }
    return best;
}

// The joystick along `direction`, in whole hundredths as the record carries it.
void Steer(HotFix_Common::PlayerLocal& me, const FixVector3& direction)
{
    // The integer division drops the fraction toward zero: 0.7071 has raw value 2896, times 100 is
    // 289600, over 4096 is 70, giving 0.70.
    const auto hundredths = [](Fix64 v) { return static_cast<float>((v * Fix64(100)).RawValue() / 4096) / 100.0F; };
    me.SetJoystick(hundredths(direction.x), hundredths(direction.z));
}

class ComputerSeat final : public LocalSeat {
public:
    // The seed is widened before multiplying so no bits are lost; the added 1 gives seed 0 a
    // non-zero state.
    explicit ComputerSeat(std::uint32_t seed) : m_state(std::uint64_t{seed} * 0x9E3779B97F4A7C15ULL + 1) {}

    void BeforeFrame(HotFix_Common::PlayerLocal& me, HotFix_Common::UDPManager& net, std::ostream&) override
    {
        const HotFix_Common::UnitHero* hero = me.m_hero.get();
        // NearestEnemy uses the troop manager without a check, so this test must come first.
        // Centring the stick drops the deflection of an earlier frame.
        if (!Alive(hero) || !GameData::g_troopManager) {
            me.SetJoystick(0.0F, 0.0F);
            return;
        }
        const FixVector3 at = hero->m_fixv3LogicPosition;
        HotFix_Common::BattleUnitObject* enemy = NearestEnemy(me, at);
        if (!enemy) {
            me.SetJoystick(0.0F, 0.0F);
            return;
        }
        FixVector3 toward = enemy->m_fixv3LogicPosition - at;
        toward.y = Fix64::Zero;
        const Fix64 distance = toward.magnitude();
        // An enemy on the hero's own spot has no direction, so the zero vector is used instead of
        // normalising a zero length.
        const FixVector3 direction = distance > Fix64::Zero ? toward.GetNormalized() : FixVector3::Zero;
        // Reach is measured between edges: attack distance 5 and two widths of 0.5 stop the hero
        // at 6.
        if (distance > hero->m_fixAttackDistance + Width(*enemy) + Width(*hero))
            Steer(me, direction);
        else
            me.SetJoystick(0.0F, 0.0F);

        // Steering above runs on every call, cards only on decision frames. A placement still
        // pending skips the whole decision until the next multiple of 22.
        if (GameData::g_uGameLogicFrame % kFramesPerDecision != 0 || net.PlacedCard || !me.m_queuePlaceCard.empty())
            return;
        const auto& hand = me.m_cardsInHands.m_listNormalCard;
        // This comes before the empty-hand test, since an empty hand is also a reason to draw.
        // Drawing uses up the decision.
        if (me.canDrawCard() && me.m_cardsInHands.GetNormalCardCount() < 2 && !net.DrawCard) {
            me.DrawCardCommand();
            return;
        }
        if (hand.empty())
            return;
        const std::size_t first = static_cast<std::size_t>(Next() % hand.size());
        for (std::size_t i = 0; i < hand.size(); ++i) {
            // The random start wraps round, so each card is tried at most once: four cards from
            // index 3 go 3, 0, 1, 2.
            const std::shared_ptr<HotFix_Common::CardData>& card = hand[(first + i) % hand.size()];
            if (!card || !card->m_cardBase || card->m_cardBase->m_nCardEnergy > me.Energy())
                continue;
            FixVector3 point = at + direction * kPlaceAhead;
            if (card->m_cardBase->m_cardType == CardType::Magic)
                point = enemy->m_fixv3LogicPosition;
            point.x = Clamp(point.x, GameData::g_v2MapCenter.x, GameData::g_v2MapSize.x);
            point.z = Clamp(point.z, GameData::g_v2MapCenter.y, GameData::g_v2MapSize.y);
            // Measured after clamping, which may have moved the point. A spell whose target is too
            // far is skipped, not dropped short.
            if (FixVector3::Distance(point, at) > kPlaceReach)
                continue;
            // A refused command moves on to the next card; an accepted one ends the decision, so
            // at most one card is placed.
            if (me.PlaceCardCommand(card.get(), point.x, point.z))
                return;
        }
    }

private:
    std::uint32_t Next() noexcept
    {
        // The state wraps modulo 2^64; the top 31 bits are returned because the low bits of such a
        // generator repeat with short periods.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(m_state >> 33);
    }

    std::uint64_t m_state;
};

class PersonSeat final : public LocalSeat {
public:
    explicit PersonSeat(std::function<bool(Engine::KeyCode)> held) : m_held(std::move(held)) {}

    void BeforeFrame(HotFix_Common::PlayerLocal& me, HotFix_Common::UDPManager&, std::ostream&) override
    {
        // An empty m_held reads as no key down. Letter keys are looked up by their lower-case
        // character code.
        const auto down = [this](Engine::KeyCode a, char b) {
            return m_held && (m_held(a) || m_held(static_cast<Engine::KeyCode>(b)));
        };
        const float x = static_cast<float>(down(Engine::KeyCode::Right, 'd')) -
            static_cast<float>(down(Engine::KeyCode::Left, 'a'));
        const float y =
            static_cast<float>(down(Engine::KeyCode::Up, 'w')) - static_cast<float>(down(Engine::KeyCode::Down, 's'));
        const bool steering = down(Engine::KeyCode::Right, 'd') || down(Engine::KeyCode::Left, 'a') ||
            down(Engine::KeyCode::Up, 'w') || down(Engine::KeyCode::Down, 's');
        // The call after the last release still goes through, with (0, 0), to stop the hero. After
        // that nothing is sent, which leaves the on-screen joystick's value alone. Opposite keys
        // cancel to 0 but still count as steering.
        if (steering || m_steering)
            me.OnJoystickValue(x, y);
        m_steering = steering;
    }

private:
    std::function<bool(Engine::KeyCode)> m_held;
    bool m_steering = false;
};

} // namespace

std::unique_ptr<LocalSeat> MakeComputerSeat(std::uint32_t seed) { return std::make_unique<ComputerSeat>(seed); }

std::unique_ptr<LocalSeat> MakePersonSeat(std::function<bool(Engine::KeyCode)> held)
{
    return std::make_unique<PersonSeat>(std::move(held));
}

} // namespace BattleRunner
