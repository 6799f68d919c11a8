/*
 * Runs three intro shots on one pattern: deserialize keeps the field paths, start binds them, puts
 * the stage in its opening state and schedules two callbacks on a tween sequence. Each callback
 * binds again before it reads its handles, so a target that turns up late is still picked up, and
 * one that is missing skips only its own step. The scripts differ in their paths, the animation
 * they play and what the second step does; the rest goes through the helpers above them.
 */
#include "shell/intro/StartMovieShots.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/tween/Tweens.h"
#include "services/util/EngineTools.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace {

constexpr float kFirstStep = 1.0f;  // seconds after the first update
constexpr float kSecondStep = 0.5f; // seconds after the first step

// Runs `first` after 1 s and `second` 0.5 s later, while `self` lives.
template <class Shot>
void Schedule(Shot* shot, void (Shot::*first)(), void (Shot::*second)())
{
    // The sequence is not linked to the shot and can outlive it, so the callbacks hold a handle
    // and do nothing once it yields null.
    Engine::Handle<Shot> self(shot);
    auto seq = Engine::Tweens::sequence();
    seq->appendInterval(kFirstStep);
    seq->appendCallback([self, first] {
        if (Shot* s = self.get())
            (s->*first)();
    });
    // Counted from the first step, so `second` runs 1 + 0.5 = 1.5 s after start.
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

// Binds `handle` to the T at `path` while it is unbound; logs once when the
// path names an object without a T.
template <class T>
void BindPath(const Engine::Component& shot, Engine::Handle<T>& handle, const std::string& path)
{
    if (handle || path.empty())
        return;
    Engine::GameObject* object = IntroDetail::FindObject(shot, path);
    // Silent on purpose of the retry: the object may still arrive, and the next Bind looks again.
    if (object == nullptr)
        return;
    handle = object->getComponent<T>();
    if (!handle)
        EngineTools::LogError(shot.typeName() + ": \"" + path + "\" has no component of the kind its field needs");
}

std::string PathField(const nlohmann::json& fields, const char* name, const std::string& fallback)
{
    // A field that is absent or not a string keeps the fallback. The callers pass the member's
    // present value, so such a field leaves the path as it was.
    const auto it = fields.find(name);
    return it != fields.end() && it->is_string() ? it->get<std::string>() : fallback;
}

} // namespace

Engine::GameObject* IntroDetail::FindObject(const Engine::Component& from, std::string_view path)
{
    if (path.empty())
        return nullptr;
    Engine::Transform* at = &from.transform();
    // Only leading "../" parts are handled here, each moving one parent up and dropping three
    // characters: "../../a/b" becomes a find of "a/b" from the grandparent. Climbing past the root
    // gives null.
    while (path.starts_with("../")) {
        at = at->parent();
        if (at == nullptr)
            return nullptr;
        path.remove_prefix(3);
    }
    Engine::Transform* found = at->find(path);
    return found ? &found->gameObject() : nullptr;
}

void IntroDetail::PlayThenStand(Engine::SkeletonAnimation* unit, std::string_view name)
{
    // A skeleton can be there before it has an animation state; the step is then skipped, not
    // deferred.
    if (!unit || !unit->state())
        return;
    // The order matters: the one-shot takes track 0 first, and the looping "stand" is queued
    // behind it on the same track.
    unit->state()->setAnimation(0, name, false);
    unit->state()->addAnimation(0, "stand", true, 0.0f);
}

// --- StartMovie1Script ------------------------------------------------------------
void StartMovie1Script::deserialize(const nlohmann::json& fields)
{
    m_unitPath = PathField(fields, "unit", m_unitPath);
    m_magicPath = PathField(fields, "magic", m_magicPath);
}

void StartMovie1Script::Bind()
{
    BindPath(*this, unit, m_unitPath);
    BindPath(*this, magic, m_magicPath);
}

void StartMovie1Script::start()
{
    Bind();
    StopMagic(magic.get());
    Schedule(this, &StartMovie1Script::AnimationStart, &StartMovie1Script::PsStart);
}

void StartMovie1Script::AnimationStart()
{
    Bind();
    IntroDetail::PlayThenStand(unit.get(), "attack1");
}

void StartMovie1Script::PsStart()
{
    Bind();
    if (Engine::ParticleSystem* ps = magic.get())
        ps->play();
}

// --- StartMovie2Script ------------------------------------------------------------
void StartMovie2Script::deserialize(const nlohmann::json& fields)
{
    m_unitPath = PathField(fields, "unit", m_unitPath);
    m_magicPath = PathField(fields, "magic", m_magicPath);
}

void StartMovie2Script::Bind()
{
    BindPath(*this, unit, m_unitPath);
    BindPath(*this, magic, m_magicPath);
}

void StartMovie2Script::start()
{
    Bind();
    StopMagic(magic.get());
    Schedule(this, &StartMovie2Script::AnimationStart, &StartMovie2Script::MagicStart);
}

void StartMovie2Script::AnimationStart()
{
    Bind();
    IntroDetail::PlayThenStand(unit.get(), "skill0");
}

void StartMovie2Script::MagicStart()
{
    Bind();
    if (Engine::ParticleSystem* ps = magic.get())
        ps->play();
}

// --- StartMovie3Script ------------------------------------------------------------
void StartMovie3Script::deserialize(const nlohmann::json& fields)
{
    m_unitPath = PathField(fields, "unit", m_unitPath);
    m_pigPath = PathField(fields, "pig", m_pigPath);
}

void StartMovie3Script::Bind()
{
    BindPath(*this, unit, m_unitPath);
    BindPath(*this, pig, m_pigPath);
}

void StartMovie3Script::start()
{
    Bind();
    if (Engine::SkeletonAnimation* p = pig.get())
        p->gameObject().setActive(false);
    // The callbacks belong to this shot, not to `pig`, so hiding that object does not hold them
    // up.
    Schedule(this, &StartMovie3Script::AnimationStart, &StartMovie3Script::PigStart);
}

void StartMovie3Script::AnimationStart()
{
    Bind();
    IntroDetail::PlayThenStand(unit.get(), "skill1");
}

void StartMovie3Script::PigStart()
{
    Bind();
    Engine::SkeletonAnimation* p = pig.get();
    if (!p)
        return;
    // The object is shown even when its skeleton has no state yet; only the animation is left out
    // then.
    p->gameObject().setActive(true);
    if (p->state())
        p->state()->setAnimation(0, "stand", true);
}
