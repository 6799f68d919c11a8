/*
 * Small scene components for debugging, each working on its own: dragging an object with the
 * mouse, moving one in a circle, logging a rendering layer mask, hiding an object at start and
 * drawing the hand as wire spheres. The calculations sit in functions that take plain values,
 * namely Grab, Follow, Advance, Text and Slots, while the component callbacks fetch the input and
 * apply the result.
 */
#include "tools/panels/DebugScenePanels.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "engine/GameObject.h"
#include "engine/Gizmos.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "services/util/EngineTools.h"

#include <algorithm>
#include <cmath>

namespace HotFix_Common {

// ---- Drag ---------------------------------------------------------------------------------

Engine::Vector3 DebugCameraDrag::Grab(const Engine::Vector3& object, const Engine::Vector3& mouseWorld) noexcept
{
    return {object.x - mouseWorld.x, object.y - mouseWorld.y, 0.0F};
}

Engine::Vector3 DebugCameraDrag::Follow(const Engine::Vector3& object, const Engine::Vector3& mouseWorld,
                                        const Engine::Vector3& offset) noexcept
{
    // Keeps the object's own z, so a drag moves it only in x and y. Grabbed at x 5 with the mouse
    // at 3, the offset is 2, and a mouse at 4 puts it at 6.
    return {mouseWorld.x + offset.x, mouseWorld.y + offset.y, object.z};
}

void DebugCameraDrag::update()
{
    Engine::Runtime& runtime = gameObject().runtime();
    const Engine::Input& input = runtime.input();
    const Engine::Camera* camera = runtime.rendering().mainCamera();
    // Handled before the camera check, so a release ends the drag even in a frame without a main
    // camera.
    if (input.getMouseButtonUp())
        m_dragging = false;
    if (!camera)
        return;
    const Engine::Vector3 mouse = camera->screenToWorldPoint({input.mouseX(), input.mouseY(), camera->nearClipPlane()});
    Engine::Transform& t = transform();
    if (input.getMouseButtonDown()) {
        m_dragging = true;
        // The offset is taken once per press; without it the object would jump to the mouse
        // position.
        m_offset = Grab(t.position(), mouse);
    } else if (m_dragging && input.getMouseButton()) {
        t.setPosition(Follow(t.position(), mouse, m_offset));
    }
}

// ---- Circling ------------------------------------------------------------------------------

DebugCircularMotion::Step DebugCircularMotion::Advance(float angle, float speed, float deltaTime, float radius,
                                                       float y) noexcept
{
    const float a = angle + speed * deltaTime;
    // The third value is the derivative of the position, the tangent of the circle. At angle 0 the
    // object is at (radius, y, 0) and faces +z. The circle is centred on x = 0, z = 0.
    return {a, {radius * std::cos(a), y, radius * std::sin(a)}, {-std::sin(a), 0.0F, std::cos(a)}};
}

void DebugCircularMotion::update()
{
    Engine::Transform& t = transform();
    // Passing the current height back in keeps y unchanged, and the returned angle must be stored
    // for the motion to go on.
    const Step step = Advance(angle, speed, gameObject().runtime().time().deltaTime, radius, t.position().y);
    angle = step.angle;
    t.setPosition(step.position);
    t.setRotation(Engine::Quaternion::lookRotation(step.forward));
}

// ---- Rendering layer ----------------------------------------------------------------------

std::string DebugRenderingLayer::Text(std::uint32_t mask) { return "renderingLayerMask: " + std::to_string(mask); }

void DebugRenderingLayer::start()
{
    const auto* renderer = gameObject().getComponent<Engine::MeshRenderer>();
    if (!renderer)
        return;
    m_logged = Text(renderer->renderingLayerMask());
    EngineTools::Log(m_logged);
}

// ---- Card place ----------------------------------------------------------------------------

void DebugCardPlace::start() { gameObject().setActive(false); }

// ---- Hand spheres --------------------------------------------------------------------------

std::vector<DebugPlayerCardsInHand::Slot> DebugPlayerCardsInHand::Slots(std::size_t slots, std::size_t cards)
{
    std::vector<Slot> made;
    made.reserve(slots);
    // Slots are 0.1 apart starting at -0.2, so five of them span -0.2 to 0.2. With three cards,
    // slots 0 to 2 are shown.
    for (std::size_t i = 0; i < slots; ++i)
        made.push_back(
            {"[Runtime]card-" + std::to_string(i), {static_cast<float>(i) * 0.1F - 0.2F, -0.1F, 0.0F}, cards > i});
    return made;
}

void DebugPlayerCardsInHand::start()
{
    // The drawer captures this component, so onDestroy has to remove it or the gizmos would call
    // into a destroyed object.
    m_drawer = gameObject().runtime().gizmos().addDrawer([this](Engine::Gizmos& gizmos) { Draw(gizmos); });
}

void DebugPlayerCardsInHand::onDestroy()
{
    if (m_drawer)
        gameObject().runtime().gizmos().removeDrawer(m_drawer);
    m_drawer = 0;
}

void DebugPlayerCardsInHand::Draw(Engine::Gizmos& gizmos) const
{
    if (!gameObject().activeInHierarchy())
        return;
    // A negative maximum is raised to zero before the cast, which would otherwise make it a huge
    // slot count.
    const std::size_t slots = static_cast<std::size_t>(std::max(0, GameData::g_nMaxCards));
    // Without a player every slot is shown, which previews the layout.
    const std::size_t cards = player ? player->m_cardsInHands.m_listAllCard.size() : slots;
    gizmos.setMatrix(transform().localToWorldMatrix());
    for (const Slot& slot : Slots(slots, cards))
        if (slot.shown)
            gizmos.drawWireSphere(slot.localPosition, 0.05F);
    // Restores the default matrix so that later drawers do not inherit this object's space.
    gizmos.setMatrix({});
}

} // namespace HotFix_Common
