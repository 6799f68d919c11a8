// The draw list of a battle-sized scene beside the update of the same scene
// in the same run: 200 skeletons of the soldier fixture playing "run" and
// ten particle systems of 200 particles each (2,000 in all), under one and
// under two cameras. The update is the frame with a renderer that draws
// nothing; the list is built from the same state, without GL.

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Runtime.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kSkeletons = 200;
constexpr int kSystems = 10;
constexpr int kParticlesEach = 200;

struct NoDrawing final : Engine::Renderer {
    void render(Engine::Runtime&) override {}
};

struct Scene {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    std::unique_ptr<Engine::Runtime> runtime;

    explicit Scene(int cameras)
    {
        Engine::RuntimeConfig config;
        config.clock = clock;
        config.renderer = std::make_shared<NoDrawing>();
        runtime = std::make_unique<Engine::Runtime>(config);
        runtime->screen().setSize(1280, 720);
        const auto data =
            Engine::SkeletonData::load(std::string(CLIENT_SOURCE_DIR) + "/tests/engine/fixtures/soldier.skeleton.json");
        for (int c = 0; c < cameras; ++c) {
            auto* camera = runtime->createObject("camera")->addComponent<Engine::Camera>();
            camera->setOrthographic(true);
            camera->setOrthographicSize(12.0f);
            camera->setDepth(static_cast<float>(c));
            camera->transform().setPosition({0.0f, 0.0f, -20.0f});
        }
        for (int i = 0; i < kSkeletons; ++i) {
            Engine::GameObject* o = runtime->createObject("soldier");
            o->transform().setPosition({static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) - 5.0f, 0.0f});
            o->transform().setLocalScale({0.01f, 0.01f, 1.0f});
            auto* anim = o->addComponent<Engine::SkeletonAnimation>();
            anim->setSkeletonData(data);
            anim->state()->setAnimation(0, "run", true);
        }
        for (int i = 0; i < kSystems; ++i) {
            Engine::GameObject* o = runtime->createObject("sparks");
            o->transform().setPosition({static_cast<float>(i * 2) - 9.0f, 0.0f, 0.0f});
            auto* ps = o->addComponent<Engine::ParticleSystem>();
            ps->useAutoRandomSeed = false;
            ps->randomSeed = static_cast<std::uint64_t>(i + 1);
            ps->main.playOnAwake = false;
            ps->main.startLifetime = 1000.0f;
            ps->main.startSpeed = 0.5f;
            ps->main.startSize = 0.2f;
            ps->emission.rateOverTime = 0.0f;
            ps->main.maxParticles = kParticlesEach;
            ps->play(false);
            ps->emitParticles(kParticlesEach);
        }
        frame();
        frame();
    }
    void frame()
    {
        clock->advance(1.0 / 60.0);
        runtime->frame();
    }
};

// The baseline: what the views cost to update each frame.
void BM_PresentationUpdate(benchmark::State& state)
{
    Scene scene(1);
    for (auto _ : state)
        scene.frame();
}
BENCHMARK(BM_PresentationUpdate)->Unit(benchmark::kMicrosecond);

void BM_DrawListBuild(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    Engine::DrawList list;
    for (auto _ : state) {
        Engine::buildDrawList(*scene.runtime, list);
        benchmark::DoNotOptimize(list.passes.data());
    }
    state.counters["items"] = static_cast<double>(list.size());
}
BENCHMARK(BM_DrawListBuild)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
