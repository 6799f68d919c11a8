/*
 * Creation runs in two stages: a constructor picked from the unit's row, then OnCreated, which is
 * called on the finished object so that the class's own overrides run. The row's kind picks the
 * class, except that the record's type decides between hero and soldier. Callers have to handle
 * two outcomes besides a unit: a null pointer and an exception for an id without a row.
 */
#include "battle/model/unit/UnitFactory.h"

#include "battle/detail/BlockPool.h"
#include "battle/model/unit/UnitArsenalTower.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitBuilding.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitCrystal.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitMagic.h"
#include "battle/model/unit/UnitManager.h"
#include "battle/model/unit/UnitSoldier.h"
#include "battle/model/unit/UnitTreasure.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace HotFix_Common {

namespace {

// Units come and go all battle long: each class's objects (with their shared
// count) take recycled blocks of their size.
template <typename T, typename... Args>
std::shared_ptr<T> MakePooled(Args&&... args)
{
    return std::allocate_shared<T>(detail::PoolAllocator<T>(), std::forward<Args>(args)...);
}

} // namespace

std::shared_ptr<BattleUnitObject> UnitFactory::make(const UnitCreateParams& ucp, Player* player,
                                                    std::shared_ptr<const CardLevelEffect> effect,
                                                    std::shared_ptr<const CardLevel> cardLevel)
{
    // Tested before the lookup, so id 0 gives null instead of the exception below.
    if (ucp.unitId == 0)
        return nullptr;
    std::shared_ptr<const UnitBase> row = UnitManager::Instance().getUnitBaseById(ucp.unitId);
    if (!row)
        throw std::runtime_error("UnitManager未能查询到id=" + std::to_string(ucp.unitId) +
                                 "的基础信息，请查看json文件是否更新并且正常打包!");
    std::shared_ptr<BattleUnitObject> unit;
    switch (row->m_unitType) {
    case CardType::Soldier:
    case CardType::Hero:
        // Both row kinds share this branch, and the record alone decides: a Soldier row with type
        // Hero makes a UnitHero, a Hero row with type Soldier makes a UnitSoldier.
        if (ucp.type == CardType::Hero)
            unit = MakePooled<UnitHero>(ucp, player, row, std::move(effect), std::move(cardLevel));
        else
            unit = MakePooled<UnitSoldier>(ucp, player, row, std::move(effect), std::move(cardLevel));
        break;
    case CardType::Building:
        unit = MakePooled<UnitBuilding>(ucp, player, row, std::move(effect), std::move(cardLevel));
        break;
    case CardType::Magic:
        unit = MakePooled<UnitMagic>(ucp, player, row, std::move(effect), std::move(cardLevel));
        break;
    case CardType::Treasure:
        unit = MakePooled<UnitTreasure>(ucp, player, row, std::move(effect), std::move(cardLevel));
        break;
    case CardType::ArsenalTower:
        unit = MakePooled<UnitArsenalTower>(ucp, player, row, std::move(effect), std::move(cardLevel));
        break;
    case CardType::Crystal:
        unit = MakePooled<UnitCrystal>(ucp, player, row, std::move(effect), std::move(cardLevel));
        break;
    default:
        // Returns before OnCreated, which would otherwise be called on a null unit.
        return nullptr;
    }
    // The steps of construction that run the class's own rules.
    unit->OnCreated(ucp.position);
    // Has to follow OnCreated, which settles the position; recorded earlier, the last position
    // would not match where the unit starts.
    unit->recordLastPos();
    return unit;
}

} // namespace HotFix_Common
