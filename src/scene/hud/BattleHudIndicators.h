#pragma once
// Small HUD and ground indicators that run on their own from values set in
// the scene: a rectangle of ground lines (BattleRangeBox), an aligner that
// keeps an object level with another (BattleHelpLinePosition), the team flag
// (BattleMapFlag), the local hero's skill cooldown (BattlePlayerLocalSkillCoolDown) and the
// tower-defence stage counter (BattleTdStageText). Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Rect.h"

#include <cstdint>
#include <memory>

namespace Engine {
class DecalProjector;
class Image;
class MeshText;
class Transform;
} // namespace Engine

namespace HotFix_Common {

class MapMultipleTD;
class Player;
class UnitHero;

class BattleRangeBox final : public Engine::Component {
public:
    Engine::Rect rect{};          // x, z of the centre; width, height
    float AspectRatio = 0.1F;     // of the top and bottom lines per unit of width, halved
    float ProjectorHeight = 5.0F; // world units

protected:
    void start() override;
    void update() override;

private:
    Engine::Handle<Engine::Transform> m_left, m_right, m_top, m_down;
};

// The team flag of the three-against-three map: its mesh ("Flag Blue" or
// "Flag Red" of bundle "battle/map-3v3") by the local team and the flag's
// direction, chosen once the local team exists.
class BattleMapFlag final : public Engine::Component {
public:
    [[nodiscard]] static const char* FlagName(std::int32_t localTroopId, std::int32_t direction) noexcept;

    std::int32_t direction = 0;

protected:
    void update() override;

private:
    bool m_bInited = false;
};

class BattleHelpLinePosition final : public Engine::Component {
public:
    Engine::Handle<Engine::Transform> AlignTransform;
    bool AlignX = false;
    bool AlignY = false;

protected:
    void update() override;
};

class BattlePlayerLocalSkillCoolDown final : public Engine::Component {
public:
    // The fill for the hero's current skill, 0 without one.
    [[nodiscard]] static float Fill(const UnitHero* hero) noexcept;

protected:
    void start() override;
    void update() override;

private:
    Engine::Handle<Engine::Image> m_imgCooldown;
};

class BattleTdStageText final : public Engine::Component {
protected:
    void start() override;
    void update() override;

private:
    Engine::Handle<Engine::MeshText> m_text;
    std::weak_ptr<const MapMultipleTD> m_map;
};

} // namespace HotFix_Common
