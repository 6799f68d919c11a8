#pragma once
// The score board of a team battle. Each BattleDetailPlayerView row shows one
// player's name, kills, deaths, energy taken from kills and, while the hero is
// dead, the respawn countdown. BattleDetailView lays the rows out once the
// battle has its teams: rows per side by room type, team 1 on the left, team 2
// on the right, the title mirrored when the local player is in team 2.
// Both read the model every rendered frame. Main thread.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <cstdint>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class Text;
class Transform;
} // namespace Engine

namespace HotFix_Common {

class Player;

class BattleDetailPlayerView : public Engine::Component {
public:
    // Name colours: the local player in team 1, in another team, anyone else.
    static constexpr Engine::Color kLocalTroop1{0x24 / 255.0f, 0x74 / 255.0f, 0xD6 / 255.0f, 1.0f};
    static constexpr Engine::Color kLocalOther{0xD9 / 255.0f, 0x21 / 255.0f, 0x60 / 255.0f, 1.0f};
    static constexpr Engine::Color kOther{0x3F / 255.0f, 0x44 / 255.0f, 0x49 / 255.0f, 1.0f};

    // Stores the player; in room types 3 and 5 the tower image is hidden.
    void SetPlayer(Player* value);
    [[nodiscard]] Player* GetPlayer() const noexcept { return player; }
    [[nodiscard]] Engine::Color NameColor() const noexcept { return color; }

    Engine::Handle<Engine::Image> ImageHead;
    Engine::Handle<Engine::Image> ImageFrame;
    Engine::Handle<Engine::Image> ImageTower;
    Engine::Handle<Engine::Text> LabelName;
    Engine::Handle<Engine::Text> LabelKill;
    Engine::Handle<Engine::Text> LabelDie;
    Engine::Handle<Engine::Text> LabelDestroyTower;
    Engine::Handle<Engine::Text> LabelKU;
    Engine::Handle<Engine::Text> LabelRespawnTime;

protected:
    void update() override;

private:
    Player* player = nullptr;
    bool m_bInited = false;
    Engine::Color color = kOther;
};

class BattleDetailView : public Engine::Component {
public:
    // Rows shown per side in a room type: 2 -> 4, 3 -> 3, 5 -> 2, any other none.
    [[nodiscard]] static std::int32_t RowsPerSide(std::int32_t roomType) noexcept;

    std::vector<Engine::Handle<BattleDetailPlayerView>> list_leftBattleDetailPlayerView;
    std::vector<Engine::Handle<BattleDetailPlayerView>> list_rightBattleDetailPlayerView;
    Engine::Handle<Engine::Transform> imgTitle;

    [[nodiscard]] bool Inited() const noexcept { return m_bInited; }

protected:
    void update() override;

private:
    bool m_bInited = false;
};

} // namespace HotFix_Common
