#pragma once
// The intro movie's three shots and its empty fourth script. Each shot,
// when first updated, sets its stage, and 1 s later plays one attack or
// skill on track 0 of `unit` with "stand" looping after it; 0.5 s after
// that it starts its effect (`magic`) or shows its second character (`pig`,
// standing). The steps run from the moment the script is first updated, so
// a shot whose object is activated later starts later.
//
// Sections: StartMovie1Script; StartMovie2Script; StartMovie3Script;
// StartMovie4Script.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <string_view>

namespace IntroDetail {
// track 0 of `unit`: `name` once, then "stand" looping.
void PlayThenStand(Engine::SkeletonAnimation* unit, std::string_view name);
} // namespace IntroDetail

// --- StartMovie1Script ------------------------------------------------------------
class StartMovie1Script final : public Engine::Component {
public:
    Engine::Handle<Engine::SkeletonAnimation> unit;
    Engine::Handle<Engine::ParticleSystem> magic;

    void AnimationStart();
    void PsStart();

protected:
    void start() override;
};

// --- StartMovie2Script ------------------------------------------------------------
class StartMovie2Script final : public Engine::Component {
public:
    Engine::Handle<Engine::SkeletonAnimation> unit;
    Engine::Handle<Engine::ParticleSystem> magic;

    void AnimationStart();
    void MagicStart();

protected:
    void start() override;
};

// --- StartMovie3Script ------------------------------------------------------------
class StartMovie3Script final : public Engine::Component {
public:
    Engine::Handle<Engine::SkeletonAnimation> unit;
    Engine::Handle<Engine::SkeletonAnimation> pig;

    void AnimationStart();
    void PigStart();

protected:
    void start() override;
};

// --- StartMovie4Script ------------------------------------------------------------
class StartMovie4Script final : public Engine::Component {};
