#include "scene/cards/CurveShot.h"

#include "scene/cards/PlaceCardAnimationManager.h"
#include "scene/effect/ChangeMagicColor.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "services/util/EngineTools.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace HotFix_Common {

void CurveShot::deserialize(const nlohmann::json& fields)
{
    Component::deserialize(fields);
    height = fields.value("height", height);
    gravity = fields.value("gravity", gravity);
    Rotate = fields.value("Rotate", Rotate);
}

namespace {

// Every running colour switcher of the object's tree gets SetColor(side).
void SetMagicColors(Engine::GameObject& root, ColorSide side)
{
    if (!root.activeInHierarchy())
        return;
    for (std::size_t i = 0; i < root.componentCount(); ++i)
        if (auto* c = dynamic_cast<ChangeMagicColor*>(root.componentAt(i)); c && c->isActiveAndEnabled())
            c->SetColor(side);
    for (std::size_t i = 0; i < root.childCount(); ++i)
        SetMagicColors(*root.child(i), side);
}

} // namespace

void CurveShot::ShotOnTarget(const Engine::Vector3& target, ColorSide colorSide)
{
    m_targetPosition = target;
    StartCurve();
    SetMagicColors(gameObject(), colorSide);
}

void CurveShot::StartCurve()
{
    Engine::Transform& own = transform();
    m_path.emplace(own.position(), m_targetPosition, height, gravity);
    m_path->isClampStartEnd = true;
    // Once per component: a template with such values would log every flight.
    if (m_path->straight() && !m_bLoggedStraight) {
        m_bLoggedStraight = true;
        std::ostringstream line;
        line << "CurveShot on \"" << gameObject().name() << "\": height " << height << " and gravity " << gravity
             << " give no parabola, the flight goes straight";
        EngineTools::LogError(line.str());
    }
    if (Rotate)
        own.lookAt(m_path->GetPosition(m_path->time() + gameObject().runtime().time().deltaTime));
}

void CurveShot::fixedUpdate() { UpdateCurve(gameObject().runtime().time().fixedDeltaTime); }

void CurveShot::UpdateCurve(float dt)
{
    if (!m_path)
        return;
    m_path->setTime(m_path->time() + dt);
    Engine::Transform& own = transform();
    own.setPosition(m_path->position());
    if (Rotate)
        own.lookAt(m_path->GetPosition(m_path->time() + dt));
    // Landed when the flight time is up: the clamped path is then on the
    // target. A height test alone would land a flight to a higher target at
    // its first step.
    if (m_path->finished())
        Land();
}

void CurveShot::Land()
{
    m_path.reset();
    if (PlaceCardAnimationManager* pool = PlaceCardAnimationManager::getInstance())
        pool->CacheAnimation(gameObject());
    else
        gameObject().destroy();
}

} // namespace HotFix_Common
