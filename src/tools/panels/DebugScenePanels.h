#pragma once
// The small scene scripts of the developer scenes that move, mark or
// inspect their own object: a drag of the object under the mouse, a circling
// object, the rendering-layer log, a card-place placeholder that hides
// itself, and the hand-slot spheres of a player. Each keeps its arithmetic in a static function so that a test
// checks it without a scene. No product code creates them. Main thread.

#include "engine/Component.h"
#include "engine/Fwd.h"
#include "engine/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace HotFix_Common {

class Player;

// Drags its object with the primary mouse button: on the press the offset of
// the object's x, y from the mouse's world point at the main camera's near
// clip plane is kept (z offset 0); while held the object's x, y follow the
// mouse's point plus that offset, its z kept; the release stops.
class DebugCameraDrag : public Engine::Component {
public:
    [[nodiscard]] static Engine::Vector3 Grab(const Engine::Vector3& object,
                                              const Engine::Vector3& mouseWorld) noexcept;
    [[nodiscard]] static Engine::Vector3 Follow(const Engine::Vector3& object, const Engine::Vector3& mouseWorld,
                                                const Engine::Vector3& offset) noexcept;
    [[nodiscard]] bool Dragging() const noexcept { return m_dragging; }

protected:
    void update() override;

private:
    bool m_dragging = false;
    Engine::Vector3 m_offset;
};

// Circles its object around the origin: angle += speed x frame time; the
// position (radius cos angle, y, radius sin angle), looking along
// (-sin angle, 0, cos angle).
class DebugCircularMotion : public Engine::Component {
public:
    struct Step {
        float angle;
        Engine::Vector3 position;
        Engine::Vector3 forward;
    };
    [[nodiscard]] static Step Advance(float angle, float speed, float deltaTime, float radius, float y) noexcept;

    float radius = 5.0F;
    float speed = 1.0F;
    float angle = 0.0F;

protected:
    void update() override;
};

// Logs the rendering layer mask of its object's renderer on its first
// update (an information log, silent in this build).
class DebugRenderingLayer : public Engine::Component {
public:
    // "renderingLayerMask: " + the mask.
    [[nodiscard]] static std::string Text(std::uint32_t mask);
    // The last line logged; empty before, or without a renderer.
    [[nodiscard]] const std::string& Logged() const noexcept { return m_logged; }

protected:
    void start() override;

private:
    std::string m_logged;
};

// A card-place panel of the developer canvases: hides its object on its
// first update; its panel and text references are not used.
class DebugCardPlace : public Engine::Component {
public:
    Engine::GameObject* panel = nullptr;
    Engine::Text* text = nullptr;

protected:
    void start() override;
};

// A player's hand as small spheres beside its object: one per hand slot
// (GameData::g_nMaxCards) named "[Runtime]card-" + i at local
// (i x 0.1 - 0.2, -0.1, 0), of scale 0.1, drawn as wire spheres through the
// gizmos; sphere i shows while the hand holds more than i cards. Without a
// player (nothing sets one) every sphere stays shown.
class DebugPlayerCardsInHand : public Engine::Component {
public:
    struct Slot {
        std::string name;
        Engine::Vector3 localPosition;
        bool shown;
    };
    // The slots of a hand of `slots` places holding `cards` cards.
    [[nodiscard]] static std::vector<Slot> Slots(std::size_t slots, std::size_t cards);

    const Player* player = nullptr;

protected:
    void start() override;
    void onDestroy() override;

private:
    void Draw(Engine::Gizmos& gizmos) const;
    int m_drawer = 0;
};

} // namespace HotFix_Common
