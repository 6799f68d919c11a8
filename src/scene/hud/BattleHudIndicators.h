#pragma once
// Small HUD and ground indicators that run on their own from values set in
// the scene: the tutorial's parabola line (BattleIndicatorLine), a rectangle of ground lines (BattleRangeBox), an aligner that
// keeps an object level with another (BattleHelpLinePosition), the team flag
// (BattleMapFlag), the local hero's skill cooldown (BattlePlayerLocalSkillCoolDown) and the
// tower-defence stage counter (BattleTdStageText). Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Rect.h"
#include "engine/Vector3.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Camera;
class DecalProjector;
class Image;
class LineRenderer;
class MeshText;
class Transform;
} // namespace Engine

namespace HotFix_Common {

class MapMultipleTD;
class Player;
class UnitHero;

// The tutorial's indicator: a parabola from the ground under a UI element
// (through the first camera named "MainUICamera", then a ray from the main
// camera on layer mask 512) to an end point and offset; rebuilt only when an
// end moved.
class BattleIndicatorLine final : public Engine::Component {
public:
    static constexpr std::uint32_t mask = 512;
    static constexpr float kSampleStep = 0.1F; // seconds of flight between points

    void SetStart(Engine::Transform* start) { m_start = start; }
    void SetEnd(Engine::Transform* end, Engine::Vector3 offset)
    {
        m_end = end;
        m_v3EndOffset = offset;
    }
    [[nodiscard]] int Rebuilds() const noexcept { return m_rebuilds; }

    float height = 2.0F;
    float gravity = -9.8F;

protected:
    void start() override;
    void update() override;

private:
    void Rebuild(Engine::Vector3 from, Engine::Vector3 end);

    Engine::Handle<Engine::LineRenderer> m_lineRender;
    Engine::Handle<Engine::Transform> m_start; // a UI element
    Engine::Handle<Engine::Transform> m_end;
    Engine::Vector3 m_v3EndOffset{};
    Engine::Vector3 m_v3RecorderStartPosition{};
    Engine::Vector3 m_v3RecorderEndPosition{};
    Engine::Handle<Engine::Camera> m_uiCamera;
    bool m_bDrawn = false;
    int m_rebuilds = 0;
};

class BattleRangeBox final : public Engine::Component {
public:
    Engine::Rect rect{};          // x, z of the centre; width, height
    float AspectRatio = 0.1F;     // of the top and bottom lines per unit of width, halved
    float ProjectorHeight = 5.0F; // world units

    // Template fields "rect" ([x, y, width, height]), "AspectRatio", "ProjectorHeight".
    void deserialize(const nlohmann::json& fields) override;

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

    // Template field "direction".
    void deserialize(const nlohmann::json& fields) override;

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

    // Template fields "AlignX", "AlignY" (the transform is set by whoever places it).
    void deserialize(const nlohmann::json& fields) override;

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
