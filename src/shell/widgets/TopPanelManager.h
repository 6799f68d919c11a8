#pragma once
// The registry of the top bars' currency counters, which tells a flying
// reward where the gold, money and stone counters are: each lookup gives
// the first counter of its kind still registered, or none. A top bar
// (TopInfoRightView) registers its three counters when first updated and
// removes them when destroyed.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <vector>

namespace Engine {
class Transform;
}

class TopPanelManager {
public:
    using List = std::vector<Engine::Handle<Engine::Transform>>;

    [[nodiscard]] static Engine::Transform* GetGold() noexcept { return first(ListGoldTransform); }
    [[nodiscard]] static Engine::Transform* GetMoney() noexcept { return first(ListMoneyTransform); }
    [[nodiscard]] static Engine::Transform* GetStone() noexcept { return first(ListStoneTransform); }

    // Adds `counter` at the end of `list`; nothing for none.
    static void Register(List& list, Engine::Transform* counter);
    // Removes every entry of `counter` from `list`, and entries whose object is gone.
    static void Unregister(List& list, const Engine::Transform* counter);
    // Empties the three lists (tests restore the process state with it).
    static void ResetForTests() noexcept;

    static inline List ListGoldTransform;
    static inline List ListMoneyTransform;
    static inline List ListStoneTransform;

private:
    [[nodiscard]] static Engine::Transform* first(const List& list) noexcept;
};

class TopInfoRightView final : public Engine::Component {
public:
    Engine::Handle<Engine::Transform> Gold;
    Engine::Handle<Engine::Transform> Money;
    Engine::Handle<Engine::Transform> Stone;

protected:
    void start() override;
    void onDestroy() override;

private:
    // What start registered, removed again when destroyed.
    Engine::Transform* m_gold = nullptr;
    Engine::Transform* m_money = nullptr;
    Engine::Transform* m_stone = nullptr;
};
