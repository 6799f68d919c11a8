/*
 * Runs a card flip in two stages: a tween slides the card, and its completion starts a routine
 * that rotates it and swaps the visible face halfway. StartFlip resets everything both stages
 * touch, so it can be called at any moment. Both stages reach the component through a handle,
 * since it may be gone by the time they resume. Flip can also be requested alone by message.
 */
#include "scene/effect/CardTurn.h"

#include "scene/effect/EffectParts.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

namespace {

constexpr int kSteps = 60;
constexpr int kFlipStep = 30;
constexpr float kStepDegrees = 3.0F;
constexpr float kStepSeconds = 0.01F;

Engine::Routine Turn(Engine::Handle<CardTurn> card)
{
    for (int i = 0; i < kSteps; ++i) {
        co_await Engine::WaitForSeconds{kStepSeconds};
        // The handle is resolved anew after each wait, because the card may have been destroyed
        // meanwhile; the routine then simply ends.
        CardTurn* c = card.get();
        if (!c)
            co_return;
        // The angle is computed from the step, not added up: step 0 sets 0 degrees, step 30 sets
        // 90. There the card is edge-on to a viewer facing it, which hides the swap made by Flip.
        c->transform().setLocalRotation(Engine::Quaternion::euler(0.0F, kStepDegrees * static_cast<float>(i), 0.0F));
        if (i == kFlipStep)
            c->Flip();
    }
}

} // namespace

void CardTurn::deserialize(const nlohmann::json& fields)
{
    m_backPath = fields.value("back", m_backPath);
    m_frontPath = fields.value("front", m_frontPath);
}

void CardTurn::awake()
{
    if (!m_backPath.empty() && !back)
        if (auto* t = FindPart<Engine::Transform>(*this, m_backPath))
            back = &t->gameObject();
    if (!m_frontPath.empty() && !front)
        if (auto* t = FindPart<Engine::Transform>(*this, m_frontPath))
            front = &t->gameObject();
}

void CardTurn::StartFlip()
{
    // A slide left running would keep pulling the card and would later start the turn too early
    // for the new flip.
    if (m_slide)
        m_slide->kill();
    m_slide.reset();
    if (m_turn.valid())
        stopRoutine(m_turn);
    m_turn = {};
    transform().setLocalRotation({});
    if (Engine::GameObject* f = front.get())
        f->setActive(false);
    if (Engine::GameObject* b = back.get())
        b->setActive(true);
    m_bBackIsActive = true;
    if (Engine::GameObject* b = back.get())
        b->transform().setLocalRotation({});
    // The front is pre-turned by half a circle, so it faces the right way once the card itself has
    // turned about 180 degrees.
    if (Engine::GameObject* f = front.get())
        f->transform().setLocalRotation(Engine::Quaternion::euler(0.0F, 180.0F, 0.0F));
    Engine::Handle<CardTurn> self(this);
    auto slide = Engine::Tweens::localMove(transform(), {80.0F, 0.0F, 0.0F}, 0.5F);
    slide->setEase(Engine::Ease::OutQuint).onComplete([self] {
        if (CardTurn* c = self.get())
            c->CardTurnCompleted();
    });
    m_slide = std::move(slide);
}

void CardTurn::CardTurnCompleted()
{
    m_slide.reset();
    if (m_turn.valid())
        stopRoutine(m_turn);
    m_turn = startRoutine(Turn(this));
}

void CardTurn::Flip()
{
    // Saved before any change, as both faces are set from it: with the back on, the front goes on
    // and the back off. A missing back counts as inactive.
    const bool backWasActive = back.get() && back.get()->activeSelf();
    if (Engine::GameObject* f = front.get())
        f->setActive(backWasActive);
    if (Engine::GameObject* b = back.get())
        b->setActive(!backWasActive);
    m_bBackIsActive = !m_bBackIsActive;
}

bool CardTurn::receiveMessage(std::string_view method, const Engine::MessageArgument& argument)
{
    if (method == "StartFlip")
        StartFlip();
    else if (method == "Flip")
        Flip();
    else
        return Component::receiveMessage(method, argument);
    return true;
}

} // namespace HotFix_Common
