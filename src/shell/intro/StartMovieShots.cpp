#include "shell/intro/StartMovieShots.h"

#include "engine/GameObject.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/tween/Tweens.h"

#include <functional>

namespace {

constexpr float kFirstStep = 1.0f;  // seconds after the first update
constexpr float kSecondStep = 0.5f; // seconds after the first step

// Runs `first` after 1 s and `second` 0.5 s later, while `self` lives.
template <class Shot>
void Schedule(Shot* shot, void (Shot::*first)(), void (Shot::*second)())
{
    Engine::Handle<Shot> self(shot);
    auto seq = Engine::Tweens::sequence();
    seq->appendInterval(kFirstStep);
    seq->appendCallback([self, first] {
        if (Shot* s = self.get())
            (s->*first)();
    });
    seq->appendInterval(kSecondStep);
    seq->appendCallback([self, second] {
        if (Shot* s = self.get())
            (s->*second)();
    });
}

// Stopped and cleared, so that the effect's later play starts it afresh
// (a system still showing its last particles would not emit again).
void StopMagic(Engine::ParticleSystem* magic)
{
    if (magic)
        magic->stop(true, Engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
}

} // namespace

void IntroDetail::PlayThenStand(Engine::SkeletonAnimation* unit, std::string_view name)
{
    if (!unit || !unit->state())
        return;
    unit->state()->setAnimation(0, name, false);
    unit->state()->addAnimation(0, "stand", true, 0.0f);
}

// --- StartMovie1Script ------------------------------------------------------------
void StartMovie1Script::start()
{
    StopMagic(magic.get());
    Schedule(this, &StartMovie1Script::AnimationStart, &StartMovie1Script::PsStart);
}

void StartMovie1Script::AnimationStart() { IntroDetail::PlayThenStand(unit.get(), "attack1"); }

void StartMovie1Script::PsStart()
{
    if (Engine::ParticleSystem* ps = magic.get())
        ps->play();
}

// --- StartMovie2Script ------------------------------------------------------------
void StartMovie2Script::start()
{
    StopMagic(magic.get());
    Schedule(this, &StartMovie2Script::AnimationStart, &StartMovie2Script::MagicStart);
}

void StartMovie2Script::AnimationStart() { IntroDetail::PlayThenStand(unit.get(), "skill0"); }

void StartMovie2Script::MagicStart()
{
    if (Engine::ParticleSystem* ps = magic.get())
        ps->play();
}

// --- StartMovie3Script ------------------------------------------------------------
void StartMovie3Script::start()
{
    if (Engine::SkeletonAnimation* p = pig.get())
        p->gameObject().setActive(false);
    Schedule(this, &StartMovie3Script::AnimationStart, &StartMovie3Script::PigStart);
}

void StartMovie3Script::AnimationStart() { IntroDetail::PlayThenStand(unit.get(), "skill1"); }

void StartMovie3Script::PigStart()
{
    Engine::SkeletonAnimation* p = pig.get();
    if (!p)
        return;
    p->gameObject().setActive(true);
    if (p->state())
        p->state()->setAnimation(0, "stand", true);
}
