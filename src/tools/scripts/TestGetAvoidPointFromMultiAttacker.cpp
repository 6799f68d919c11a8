/*
 * Picks a random point to one side of a centre, recolours an object tree from a debug button and
 * draws a circle round the centre. The three share nothing but the component's public fields. An
 * unset centre counts as the origin for the point and draws no circle, and an unset object makes
 * the button do nothing.
 */
#include "tools/scripts/TestGetAvoidPointFromMultiAttacker.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "lockstep/SRandom.h"
#include "scene/effect/ChangeColor.h"
#include "services/util/GizmosUtils.h"

namespace HotFix_Common {

using LockStep::Fix64;

LockStep::FixVector3 TestGetAvoidPointFromMultiAttacker::GetAvoidPointFromMultiAttacker(int /*avoid*/) const
{
    const Engine::Vector3 at = center ? center->position() : Engine::Vector3{};
    // u first, then w: the stream's order.
    const Fix64 u = LockStep::SRandom::Range(Fix64(1), Fix64(2));
    const Fix64 w = LockStep::SRandom::Range(Fix64(1), Fix64(2));
    // With the centre at (10, 0, 10), u = 1.5 and w = 1 the point is (5.5, 0, 13).
    return {Fix64(static_cast<double>(at.x)) - Fix64(3) * u, Fix64(static_cast<double>(at.y)),
            Fix64(static_cast<double>(at.z)) + Fix64(3) * w};
}

namespace {

// Every ChangeColor on `object` and below it, depth first.
void Recolor(const Engine::GameObject& object, const Engine::Color& color)
{
    for (ChangeColor* each : object.getComponents<ChangeColor>())
        each->SetColor(color.r, color.g, color.b, color.a);
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (const Engine::GameObject* child = object.child(i))
            Recolor(*child, color);
}

} // namespace

void TestGetAvoidPointFromMultiAttacker::OnRandom() const
{
    if (changeColor)
        Recolor(*changeColor, color);
}

void TestGetAvoidPointFromMultiAttacker::OnGUI(Engine::DebugUi& ui) const
{
    if (ui.begin("TestGetAvoidPointFromMultiAttacker", {0.0F, 0.0F, 150.0F, true}) && ui.button("Random"))
        OnRandom();
    // Reached whether or not `begin` returned true, so the two calls stay paired.
    ui.end();
}

void TestGetAvoidPointFromMultiAttacker::OnDrawGizmos() const
{
    if (center)
        GizmosUtils::DrawCircle(center, 3.0F, 0.1F, {0.0F, 0.0F, 0.0F, 1.0F});
}

} // namespace HotFix_Common
