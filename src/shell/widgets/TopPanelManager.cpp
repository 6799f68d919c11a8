/*
 * Keeps three static lists of currency counters that views join in start and leave in onDestroy.
 * Lookups take the first live handle, so the bar registered earliest answers until it goes, and
 * the next one then takes over.
 */
#include "shell/widgets/TopPanelManager.h"

#include "engine/Transform.h"

#include <algorithm>

void TopPanelManager::Register(List& list, Engine::Transform* counter)
{
    if (counter)
        list.emplace_back(counter);
}

void TopPanelManager::Unregister(List& list, const Engine::Transform* counter)
{
    // The pointer is only compared, not dereferenced, and dead entries are dropped in the same
    // pass.
    std::erase_if(list, [counter](const Engine::Handle<Engine::Transform>& entry) {
        const Engine::Transform* t = entry.get();
        return !t || t == counter;
    });
}

void TopPanelManager::ResetForTests() noexcept
{
    ListGoldTransform.clear();
    ListMoneyTransform.clear();
    ListStoneTransform.clear();
}

Engine::Transform* TopPanelManager::first(const List& list) noexcept
{
    for (const Engine::Handle<Engine::Transform>& entry : list)
        if (Engine::Transform* t = entry.get())
            return t;
    return nullptr;
}

void TopInfoRightView::start()
{
    // The pointers registered are kept, so that onDestroy removes those same counters even if the
    // public handles have been changed or emptied since.
    m_gold = Gold.get();
    m_money = Money.get();
    m_stone = Stone.get();
    TopPanelManager::Register(TopPanelManager::ListGoldTransform, m_gold);
    TopPanelManager::Register(TopPanelManager::ListMoneyTransform, m_money);
    TopPanelManager::Register(TopPanelManager::ListStoneTransform, m_stone);
}

void TopInfoRightView::onDestroy()
{
    if (m_gold)
        TopPanelManager::Unregister(TopPanelManager::ListGoldTransform, m_gold);
    if (m_money)
        TopPanelManager::Unregister(TopPanelManager::ListMoneyTransform, m_money);
    if (m_stone)
        TopPanelManager::Unregister(TopPanelManager::ListStoneTransform, m_stone);
}
