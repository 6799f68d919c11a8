#include "battle/model/ai/AIBase.h"

#include "battle/core/GameData.h"
#include "battle/core/MapCatalog.h"
#include "battle/core/MapObject.h"
#include "battle/model/ai/AITableCells.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace HotFix_Common {

using detail::TableCellError;
using detail::TableCells;
using LockStep::Fix64;
using LockStep::FixVector3;

AITargetBase::AITargetBase(const nlohmann::json& cells)
{
    const AITable::Row row(cells, 7, "placement rule");
    m_nSort = row.integer(0);
    m_nTarget = row.integer(1);
    m_nTargetArmor = row.integer(2);
    m_nTargetState = static_cast<AITargetState>(row.integer(3));
    m_nTargetUnit = row.read(4, [](const nlohmann::json& c) {
        std::vector<std::vector<std::int32_t>> groups;
        if (c.is_string() && c.get_ref<const std::string&>().empty())
            return groups;
        for (const nlohmann::json& group : TableCells::parseArray(c, "unit id groups"))
            groups.push_back(AITable::IntegerList(group, "unit id group"));
        return groups;
    });
    m_targetDistance = static_cast<AITargetDistance>(row.integer(5));
    m_nPosition = static_cast<AITargetPositionType>(row.integer(6));
}

AIBase::AIBase(const std::string& text)
{
    const nlohmann::json cells = TableCells::parseArrayText(text, "placement row");
    const AITable::Row row(cells, 3, "placement row");
    m_nCardId = row.integer(0);
    m_cardBase = CardManager::Instance().getCardById(m_nCardId);
    m_unitBase = m_cardBase ? m_cardBase->getUnitBase() : nullptr;
    if (!m_unitBase) {
        TableCellError e("card id " + std::to_string(m_nCardId) +
                         (m_cardBase ? " has no unit row" : " is not in the card table"));
        e.setColumn(0);
        throw e;
    }
    m_sCardName = row.read(1, [](const nlohmann::json& c) { return TableCells::text(c); });
    row.read(2, [this](const nlohmann::json& c) {
        const nlohmann::json rules = TableCells::parseArray(c, "placement rule list");
        for (std::size_t i = 0; i < rules.size(); ++i) {
            try {
                m_aiTargetList.emplace_back(TableCells::parseArray(rules[i], "placement rule"));
            } catch (TableCellError& e) {
                throw TableCellError("placement rule " + std::to_string(i) +
                                     (e.column() ? ", its column " + std::to_string(*e.column()) : std::string()) +
                                     ": " + e.detail());
            }
        }
        return 0;
    });
}

std::optional<FixVector3> AIBase::getPlacePosition(Player& player, Fix64 limit, CardType type, Fix64, Fix64) const
{
    if (!player.m_hero || !player.m_troop)
        return std::nullopt;
    TroopManager& tm = *GameData::g_troopManager;
    const FixVector3 from = player.m_hero->m_fixv3LogicPosition;
    const Fix64 reach = type == CardType::Magic ? player.m_fixPlaceCardSizeMagic : player.m_fixPlaceCardSizeUnit;
    const bool limited = GameData::g_map && GameData::g_map->Catalog == MapCatalog::AdventureMagic;
    for (const AITargetBase& rule : m_aiTargetList) {
        std::vector<Player*> side;
        if (rule.m_nTarget == 0 || rule.m_nTarget == 1)
            for (const auto& p : tm.getFriendPlayer(*player.m_troop))
                side.push_back(p.get());
        if (rule.m_nTarget == 0 || rule.m_nTarget == 2)
            for (Player* p : tm.getEnemyPlayer(*player.m_troop, false))
                side.push_back(p);
        const auto matches = [&](const BattleUnitObject& u, const std::vector<std::int32_t>* ids) {
            if (u.m_bKilled || !u.m_bInBattle || u.m_type == CardType::Magic || !u.m_unitBase)
                return false;
            if (limited && u.m_fixv3LogicPosition.x < limit)
                return false;
            return !ids || std::find(ids->begin(), ids->end(), u.m_unitBase->m_id) != ids->end();
        };
        const auto nearest = [&](const std::vector<std::int32_t>* ids) -> const BattleUnitObject* {
            const BattleUnitObject* best = nullptr;
            Fix64 bestDistance;
            for (Player* p : side)
                for (const auto& u : p->m_listUnits) {
                    if (!matches(*u, ids))
                        continue;
                    const Fix64 d = FixVector3::Distance(u->m_fixv3LogicPosition, from);
                    if (!best || d < bestDistance) {
                        best = u.get();
                        bestDistance = d;
                    }
                }
            return best;
        };
        const BattleUnitObject* found = nullptr;
        if (rule.m_nTargetUnit.empty())
            found = nearest(nullptr);
        for (const auto& group : rule.m_nTargetUnit) {
            if ((found = nearest(&group)))
                break;
        }
        if (!found)
            continue;
        return FixVector3::MoveTowards(from, found->m_fixv3LogicPosition, reach);
    }
    return std::nullopt;
}

} // namespace HotFix_Common
