#include "battle/model/buff/HaloManager.h"

#include "battle/model/buff/Halo.h"

#include <algorithm>

namespace HotFix_Common {

void HaloManager::addHalo(std::shared_ptr<Halo> halo)
{
    if (halo)
        m_listHalos.push_back(std::move(halo));
}

void HaloManager::updateLogic(LockStep::Fix64)
{
    std::erase_if(m_listHalos, [](const std::shared_ptr<Halo>& h) { return h->m_bIsEnd; });
}

void HaloManager::ResetUnit(BattleUnitObject& unit)
{
    for (const auto& halo : m_listHalos)
        if (!halo->m_bIsEnd)
            halo->ResetUnit(&unit);
}

} // namespace HotFix_Common
