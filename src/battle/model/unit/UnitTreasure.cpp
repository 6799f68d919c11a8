/*
 * Models a box that stays passive until a hero opens it. Creation fetches the price from the map
 * and resets the callback list; CanPickup passes on the map's verdict. Open then does everything
 * within one call: it kills the box, starts the skill, tells the player, runs the callbacks and
 * shows the animation. Its logic frame is empty, so nothing is left to finish later.
 */
#include "battle/model/unit/UnitTreasure.h"

#include "battle/core/GameData.h"
#include "battle/core/IMapObject.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/skill/TargetObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/view/UnitController.h"

#include <string_view>

namespace HotFix_Common {

namespace {

struct OpeningAnimation {
    std::int32_t unitId;
    std::string_view animation;
    std::string_view skin;
};

// The animation each box shows over the hero that opened it; 4005 and boxes
// not listed show none.
constexpr OpeningAnimation kOpeningAnimations[] = {
    {4001, "get_box", "jiaose"}, {4003, "get_box", "jiaose"}, {4002, "get_box", "kapai"}, {4004, "get_energy", ""},
    {4009, "get_energy", ""},    {4006, "get_potion", ""},    {4007, "get_purify", ""},   {4008, "get_stealth", ""},
};

} // namespace

UnitTreasure::UnitTreasure(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
                           std::shared_ptr<const CardLevelEffect> effect, std::shared_ptr<const CardLevel> cardLevel)
    : BattleUnitObject(ucp, player, std::move(row), std::move(effect), std::move(cardLevel)),
      m_nOpenAddEnergy(ucp.TreasureOpenAddEnergy)
{
    m_type = CardType::Treasure;
}

void UnitTreasure::onCreate()
{
    m_movable = false;
    m_type = CardType::Treasure;
    m_beAttacked = false;
    // Without a map or a row the price stays 0.
    if (GameData::g_map && m_unitBase)
        m_useEnergy = GameData::g_map->MapTreasureUseEnergy(m_unitBase->m_id);
    // Replaces the whole list, so callbacks added before creation are dropped and later ones run
    // after TreasureOpen.
    OnTreasureOpenDelegate.assign(1, &UnitTreasure::TreasureOpen);
    createFromTemplate("unit");
}

void UnitTreasure::onDie()
{
    if (m_viewController)
        m_viewController->OnDie();
}

std::int32_t UnitTreasure::CanPickup(Player& player)
{
    if (!GameData::g_map)
        return static_cast<std::int32_t>(IMapObject::PickCheckResult::OK);
    return static_cast<std::int32_t>(GameData::g_map->CanPickupTreasure(*this, player));
}

void UnitTreasure::TreasureOpen(UnitTreasure&, Player&) {}

void UnitTreasure::Open(Player* player)
{
    if (!player)
        return;
    // Killing comes first, so the skill, the player and the callbacks all meet a box that is
    // already dead.
    killSelf();
    // The skill acts for the player on its hero; a box never advances a
    // skill, so what it does when it starts is all it does.
    UnitHero* hero = player->m_hero.get();
    if (m_normalAttack && hero) {
        const TargetObject target(this, hero);
        doSkill(*m_normalAttack, &target, player);
    }
    player->OnPickTreasure(this);
    // A copy: a callback may remove callbacks.
    const detail::PoolList<OnTreasureOpen> callbacks = OnTreasureOpenDelegate;
    for (const OnTreasureOpen& callback : callbacks)
        if (callback)
            callback(*this, *player);
    m_currentSkill = nullptr;
    // Tested this late so that a missing hero or view costs only the animation; the player and the
    // callbacks have been served by now.
    if (!hero || !hero->m_viewController || !m_unitBase)
        return;
    // Box 4002 shows "get_box" with skin "kapai"; box 4005 matches no entry and the loop ends
    // without a call.
    for (const OpeningAnimation& a : kOpeningAnimations)
        if (a.unitId == m_unitBase->m_id) {
            hero->m_viewController->ShowFloatAnimation(a.animation, a.skin);
            break;
        }
}

} // namespace HotFix_Common
