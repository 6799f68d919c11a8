/*
 * Runs one flight of a number: Fly places it at half size, lets the rigid body carry it and grows
 * it to full size in 0.8 seconds. The end of that sequence calls FlyEnd, which parks it and sets
 * the free flag for the next use.
 */
#include "scene/text/FloatText.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

#include <string>

namespace HotFix_Common {

Engine::Vector3 FloatText::RandomForce()
{
    Engine::PresentationRandom& random = Engine::Runtime::current()->random();
    const float r1 = random.range(-0.3F, 0.3F);
    const float r2 = random.range(1.0F, 1.1F);
    const float r3 = random.range(-0.1F, 0.4F);
    // Draws of 0.1, 1.05 and 0.2 give the force (20, 210, 40): the upward part is always the
    // largest.
    return {200.0F * r1, 200.0F * r2, 200.0F * r3};
}

void FloatText::Fly(std::int32_t amount, const Engine::Vector3& position)
{
    Engine::Transform& own = transform();
    // A flight still running ends first (and parks it), then this one starts.
    Engine::Tweens::complete(&own);
    m_bFree = false;
    own.setPosition(position);
    own.setLocalScale({0.5F, 0.5F, 0.5F});
    if (Engine::Transform* label = own.find("Canvas/Text"))
        if (auto* text = label->gameObject().getComponent<Engine::Text>())
            text->setText(std::to_string(amount));
    const Engine::Vector3 force = RandomForce();
    const Engine::Handle<FloatText> self(this);
    auto sequence = Engine::Tweens::sequence();
    sequence->append(Engine::Tweens::scale(own, 1.0F, 0.8F)->setEase(Engine::Ease::OutQuad));
    sequence->appendCallback([self] {
        if (FloatText* text = self.get())
            text->FlyEnd();
    });
    // This target is what the complete call at the start of Fly finds the sequence by.
    sequence->setTarget(&own).setLink(own.lifeToken());
    if (auto* body = gameObject().getComponent<Engine::Rigidbody>()) {
        // FlyEnd leaves the body kinematic, and a kinematic body ignores forces, so this has to
        // come before addForce.
        body->isKinematic = false;
        body->velocity = {};
        body->addForce(force);
    }
}

void FloatText::FlyEnd()
{
    transform().setPosition(kRestPosition);
    m_bFree = true;
    if (auto* body = gameObject().getComponent<Engine::Rigidbody>()) {
        body->velocity = {};
        body->isKinematic = true;
    }
}

} // namespace HotFix_Common
