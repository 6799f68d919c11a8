#pragma once
// The team strips of the modes with teams (room types 2, 3 and 5): one row
// per player with head, name and hero health; the local team's strip lists
// every ally, the enemy strip shows only the enemy heroes that are dead.
// TroopInfoView ("pnlTroopInfo") copies its row template under "LocalTroop"
// and "EnemyTroop" when the team manager binds the teams; each row is a
// TroopPlayerInfoView, the enemy parent carries the EnemyTroopInfoView. Rows
// bind their parts by child name: "slider" (hero health, its "Fill" image
// following it), "imageHead", "imageHead/imageFrame", "txtName",
// "LabelRespawnTime". Main thread.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
} // namespace Engine

namespace HotFix_Common {

class Player;
class Troop;

class TroopPlayerInfoView final : public Engine::Component {
public:
    // The local player's name colour.
    static constexpr Engine::Color kLocalName{103.0F / 255.0F, 253.0F / 255.0F, 95.0F / 255.0F, 1.0F};

    void SetPlayer(Player* player);
    [[nodiscard]] Player* GetPlayer() const noexcept { return m_player; }
    // The shared "Gray" material on head and frame (loaded once), and off.
    void SetGray();
    void ClearGray();
    // Binds the parts by child name (once; SetPlayer does it).
    void Bind();

    Engine::Handle<Engine::Slider> slider;
    Engine::Handle<Engine::Image> imageHead;
    Engine::Handle<Engine::Image> imageFrame;
    Engine::Handle<Engine::Text> txtName;
    Engine::Handle<Engine::Text> LabelRespawnTime;

protected:
    void update() override;

private:
    void SetHealth(float value);
    [[nodiscard]] bool PlayerInBattle() const;

    Player* m_player = nullptr;
    bool m_bBound = false;
    bool m_bGray = false;
    bool m_bClickBound = false;
};

class EnemyTroopInfoView final : public Engine::Component {
public:
    static constexpr double kUpdateSeconds = 0.5;

    void SetTroop(Troop* troop);
    void AddPlayerInfoView(TroopPlayerInfoView& view);
    [[nodiscard]] const std::vector<Engine::Handle<TroopPlayerInfoView>>& Views() const noexcept { return m_views; }

protected:
    void update() override;

private:
    Troop* m_troop = nullptr;
    std::vector<Engine::Handle<TroopPlayerInfoView>> m_views;
    double m_fNextUpdate = 0.0; // engine time, s
};

class TroopInfoView final : public Engine::Component {
public:
    // Rows under `parent` for every player of `troop`, in order.
    void SetTroop(Troop* troop, Engine::Transform* parent);

    Engine::Handle<TroopPlayerInfoView> templateRow; // the row to copy
    Engine::Handle<Engine::Transform> LocalTroop;
    Engine::Handle<Engine::Transform> EnemyTroop;
    // Makes a copy of the template under the parent; by default the object
    // template of the row's name in the battle canvas's bundle.
    std::function<Engine::GameObject*(Engine::GameObject& row, Engine::Transform& parent)> copyRow;

private:
    [[nodiscard]] Engine::GameObject* Copy(Engine::GameObject& row, Engine::Transform& parent) const;
};

} // namespace HotFix_Common
