#pragma once
// The intro movie's three shots and its empty fourth script. Each shot,
// when first updated, sets its stage, and 1 s later plays one attack or
// skill on track 0 of `unit` with "stand" looping after it; 0.5 s after
// that it starts its effect (`magic`) or shows its second character (`pig`,
// standing). The steps run from the moment the script is first updated, so
// a shot whose object is activated later starts later.
//
// The scene sets the fields as paths ("unit", "magic", "pig"): from the
// shot's object down, each leading "../" one level up. A path is bound when
// the shot is first updated, and again before each step while it is still
// unbound (a skeleton that loads after the stage arrives is bound when it is
// there); a path that names nothing skips its steps.
//
// Sections: StartMovie1Script; StartMovie2Script; StartMovie3Script;
// StartMovie4Script.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <string>
#include <string_view>

namespace IntroDetail {
// track 0 of `unit`: `name` once, then "stand" looping.
void PlayThenStand(Engine::SkeletonAnimation* unit, std::string_view name);
// The object at `path` from `from`'s object (see above); null for an
// empty path or when a step is missing.
Engine::GameObject* FindObject(const Engine::Component& from, std::string_view path);
} // namespace IntroDetail

// --- StartMovie1Script ------------------------------------------------------------
class StartMovie1Script final : public Engine::Component {
public:
    Engine::Handle<Engine::SkeletonAnimation> unit;
    Engine::Handle<Engine::ParticleSystem> magic;

    void AnimationStart();
    void PsStart();

    void deserialize(const nlohmann::json& fields) override;

protected:
    void start() override;

private:
    void Bind();

    std::string m_unitPath;
    std::string m_magicPath;
};

// --- StartMovie2Script ------------------------------------------------------------
class StartMovie2Script final : public Engine::Component {
public:
    Engine::Handle<Engine::SkeletonAnimation> unit;
    Engine::Handle<Engine::ParticleSystem> magic;

    void AnimationStart();
    void MagicStart();

    void deserialize(const nlohmann::json& fields) override;

protected:
    void start() override;

private:
    void Bind();

    std::string m_unitPath;
    std::string m_magicPath;
};

// --- StartMovie3Script ------------------------------------------------------------
class StartMovie3Script final : public Engine::Component {
public:
    Engine::Handle<Engine::SkeletonAnimation> unit;
    Engine::Handle<Engine::SkeletonAnimation> pig;

    void AnimationStart();
    void PigStart();

    void deserialize(const nlohmann::json& fields) override;

protected:
    void start() override;

private:
    void Bind();

    std::string m_unitPath;
    std::string m_pigPath;
};

// --- StartMovie4Script ------------------------------------------------------------
class StartMovie4Script final : public Engine::Component {};
