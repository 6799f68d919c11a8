/*
 * Keeps the battle's halos in a shared list, steps them and passes each unit's re-test on to them.
 * The frame pass steps the whole list before it drops the ended halos. A removal clears the units
 * first, since the erase may free the halo.
 */
#include "battle/model/buff/HaloManager.h"

#include "battle/model/buff/Halo.h"

#include <algorithm>

namespace HotFix_Common {

HaloManager::HaloManager()
{
    m_listHalos.reserve(kReservedHalos);
    m_reachMemo.reserve(kReservedHalos);
}

void HaloManager::addHalo(std::shared_ptr<Halo> halo)
{
    if (halo)
        m_listHalos.push_back(std::move(halo));
}

void HaloManager::removeHalo(const Halo& halo)
{
    const auto it = std::find_if(m_listHalos.begin(), m_listHalos.end(),
                                 [&](const std::shared_ptr<Halo>& h) { return h.get() == &halo; });
    if (it == m_listHalos.end())
        return;
    (*it)->ClearUnit();
    m_listHalos.erase(it);
}

void HaloManager::updateLogic(LockStep::Fix64 dt)
{
    for (std::size_t i = 0; i < m_listHalos.size(); ++i)
        m_listHalos[i]->updateLogic(dt);
    // Going down, an erase shifts only entries already tested: with 1 and 2 of four ended,
    // dropping 2 leaves 1 in place.
    for (std::size_t i = m_listHalos.size(); i-- > 0;)
        if (m_listHalos[i]->isEnd())
            m_listHalos.erase(m_listHalos.begin() + static_cast<std::ptrdiff_t>(i));
}

void HaloManager::HaloNeedUpdate(const Halo& halo)
{
    for (const auto& h : m_listHalos)
        if (h.get() == &halo || h->buffId() == halo.buffId()) {
            h->NeedUpdate(true);
            h->ClearUnit();
            return;
        }
}

void HaloManager::ResetUnit(BattleUnitObject& unit)
{
    // The memo's answers hold for one unit only, so none may carry over to the next.
    m_reachMemo.clear();
    for (std::size_t i = 0; i < m_listHalos.size(); ++i)
        m_listHalos[i]->ResetUnit(unit, m_reachMemo);
    m_reachMemo.clear();
}

} // namespace HotFix_Common
