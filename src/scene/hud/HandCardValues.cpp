/*
 * Computes what a hand card displays and whether and where it may be dropped, without keeping any
 * state. CheckPositionInRange is the entry for drops and hands one map catalog over to CheckBand.
 * The range checks stay in Fix64 throughout, while the cooldown fill and the tap offset end in
 * float.
 */
#include "scene/hud/HandCardValues.h"

#include "battle/core/GameData.h"
#include "battle/core/IMapObject.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/nav/Node.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitHero.h"
#include "services/util/ColorUtils.h"

#include <algorithm>
#include <cmath>

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector2;

CooldownFill ComputeCooldownFill(std::int32_t energy, Fix64 freq, Fix64 nextAdd, Fix64 now, std::int32_t cost)
{
    const Fix64 whole = Fix64(cost) * freq;
    // Also keeps the division below from meeting a zero divisor.
    if (whole <= Fix64::Zero)
        return {0.0F, 1.0F};
    // The second part is the time already spent on the next point. With energy 3, period 2, next
    // point at 11, now 10 and cost 5, this is 6 + 1 = 7 of 10, so c is 0.7 and the result {0.3,
    // 0.7}.
    const Fix64 have = Fix64(energy) * freq + (freq - (nextAdd - now));
    const float c = std::clamp(static_cast<float>(have / whole), 0.0F, 1.0F);
    return {1.0F - c, c};
}

std::string EnergySpriteName(std::int32_t cost) { return "card_energy_" + std::to_string(cost); }
std::string LevelSpriteName(std::int32_t level) { return "card_level_di_" + std::to_string(level); }
std::string BackgroundSpriteName(CardType type) { return "card_bg_" + std::to_string(static_cast<std::int32_t>(type)); }
std::string PictureSpriteName(std::int32_t cardId, bool compact)
{
    return std::to_string(cardId) + (compact ? "_cd" : "");
}

Engine::Color GlowColour(CardType type)
{
    // Card types count from 1 and the list from 0, so a type of 0 gives -1 and falls to white.
    const auto index = static_cast<std::int32_t>(type) - 1;
    if (index < 0 || index >= static_cast<std::int32_t>(ColorUtils::GlowList.size()))
        return {1.0F, 1.0F, 1.0F, 1.0F};
    return ColorUtils::GlowList[static_cast<std::size_t>(index)].toColor();
}

namespace {

RangeCheck CheckBand(const Player& player, Fix64 px, Fix64 pz)
{
    RangeCheck out{false, px, pz};
    IMapObject* map = GameData::g_map.get();
    if (!map)
        return out;
    const FixVector2 band = map->GetPlaceRect(player);
    const Fix64 lo = band.x;
    const Fix64 hi = band.y;
    if (px > hi || px < lo)
        return out;
    if (player.m_troop) {
        // A floor for the maximum, which remains if no friendly unit exists. A unit at x 10 with
        // vision 6 raises it to 16, and team 1 is then refused at 18 even if the band reaches 20.
        Fix64 far = Fix64(-100);
        for (const auto& friendPlayer : GameData::g_troopManager->getFriendPlayer(*player.m_troop))
            for (const auto& unit : friendPlayer->m_listUnits)
                far = std::max(far, unit->logicPosition().x + unit->m_fixVisionDistance);
        if (player.m_troop->troopId() == 1 && px > std::min(hi, far))
            return out;
    }
    const Node* node = PathRequestManager::NodeFromWorldPoint({px, Fix64::Zero, pz});
    out.ok = node && node->walkable && node->buildable;
    return out;
}

} // namespace

RangeCheck CheckPositionInRange(const Player& player, const CardData& card, Fix64 px, Fix64 pz)
{
    const IMapObject* map = GameData::g_map.get();
    if (map && map->Catalog == MapCatalog::AdventureMagic)
        return CheckBand(player, px, pz);
    RangeCheck out{false, px, pz};
    if (!player.m_hero)
        return out;
    const FixVector2 hero{player.m_hero->logicPosition().x, player.m_hero->logicPosition().z};
    const FixVector2 at{px, pz};
    const Fix64 d = FixVector2::Distance(hero, at);
    // A magic card gets no tolerance beyond its radius. The card's base is read without a test, so
    // the caller must pass a card that has one.
    if (card.m_cardBase->m_cardType == CardType::Magic) {
        out.ok = d <= player.m_fixPlaceCardSizeMagic;
        return out;
    }
    const Fix64 radius = player.m_fixPlaceCardSizeUnit;
    if (d <= radius) {
        out.ok = true;
    } else if (d - radius < Fix64(0.5)) {
        // With radius 5 and the hero at the origin, a drop at (5.3, 0) is moved to (5, 0); at
        // exactly 0.5 beyond the circle it is refused. The vector's y carries the world z.
        const FixVector2 clamped = hero + (at - hero).GetNormalized() * radius;
        out = {true, clamped.x, clamped.y};
    }
    return out;
}

TapOffset DrawTapOffset(Engine::PresentationRandom& random, Fix64 magicSize)
{
    const float a = random.range(0.0F, 2.0F);
    const float b = random.range(0.0F, 2.0F);
    float dx = a - 1.0F;
    float dz = b - 1.0F;
    const float length = std::sqrt(dx * dx + dz * dz);
    // Two draws of exactly 1 give no direction; the test avoids dividing by zero, and the offset
    // is then zero.
    if (length > 0.00001F) {
        dx /= length;
        dz /= length;
    } else {
        dx = dz = 0.0F;
    }
    // For a magicSize of 6 the distance lies between 1.5 and 3.
    const float r = random.range(1.5F, static_cast<float>(magicSize) / 2.0F);
    return {dx * r, dz * r};
}

} // namespace HotFix_Common
