#include "battle/model/unit/UnitFactory.h"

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

namespace HotFix_Common {

std::shared_ptr<BattleUnitObject> UnitFactory::make(const UnitCreateParams& ucp, Player* player,
                                                    std::shared_ptr<const CardLevelEffect> effect,
                                                    std::shared_ptr<const CardLevel> cardLevel)
{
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
        if (ucp.type == CardType::Hero)
            unit = std::make_shared<UnitHero>(ucp, player, row, std::move(effect), std::move(cardLevel));
        else
            unit = std::make_shared<UnitSoldier>(ucp, player, row, std::move(effect), std::move(cardLevel));
        break;
    case CardType::Building:
        unit = std::make_shared<UnitBuilding>(ucp, player, row, std::move(effect), std::move(cardLevel));
        break;
    case CardType::Magic:
        unit = std::make_shared<UnitMagic>(ucp, player, row, std::move(effect), std::move(cardLevel));
        break;
    case CardType::Treasure:
        unit = std::make_shared<UnitTreasure>(ucp, player, row, std::move(effect), std::move(cardLevel));
        break;
    case CardType::ArsenalTower:
        unit = std::make_shared<UnitArsenalTower>(ucp, player, row, std::move(effect), std::move(cardLevel));
        break;
    case CardType::Crystal:
        unit = std::make_shared<UnitCrystal>(ucp, player, row, std::move(effect), std::move(cardLevel));
        break;
    default:
        return nullptr;
    }
    // The steps of construction that run the class's own rules.
    unit->OnCreated(ucp.position);
    unit->recordLastPos();
    return unit;
}

} // namespace HotFix_Common
