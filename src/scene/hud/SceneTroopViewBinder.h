#pragma once
// The battle canvas's side of TroopManager::InitView: the status panels
// "LocalPlayerInfo", "ReplayPlayerInfoLeft" and "ReplayPlayerInfoRight" (the
// panel component on the child of that name: player set, then Init) and the
// team strips of "pnlTroopInfo". A missing child or panel is skipped. Main
// thread.

#include "battle/view/TroopViewBinder.h"
#include "engine/Handle.h"

namespace Engine {
class GameObject;
}

namespace HotFix_Common {

class SceneTroopViewBinder final : public TroopViewBinder {
public:
    explicit SceneTroopViewBinder(Engine::GameObject* canvas) : m_canvas(canvas) {}

    void ShowPlayer(std::string_view panel, Player& player) override;
    void Hide(std::string_view panel) override;
    void SetTroops(Troop* localTroop, Troop* enemyTroop) override;

private:
    [[nodiscard]] Engine::GameObject* Child(std::string_view name) const;

    Engine::Handle<Engine::GameObject> m_canvas;
};

} // namespace HotFix_Common
