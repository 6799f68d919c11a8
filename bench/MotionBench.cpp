// A frame of the engine's moving pictures: 200 skeletons of the small
// soldier fixture playing "run" (state update, pose, world transforms),
// beside a bare loop that poses the same number of bones from two keys each;
// and a particle system holding 2,000 particles stepped once, beside a bare
// loop that moves and ages 2,000 plain particles.

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSkeletons = 200;
constexpr int kParticles = 2'000;
constexpr float kFrame = 1.0f / 60.0f;

// Callers must check the result before use, since both skeleton benchmarks skip with an error when
// it is null. The path starts from a source directory fixed at build time, so the working
// directory does not matter.
std::shared_ptr<Engine::SkeletonData> soldier()
{
    return Engine::SkeletonData::load(std::string(CLIENT_SOURCE_DIR) + "/tests/engine/fixtures/soldier.skeleton.json");
}

void BM_Skeletons(benchmark::State& state)
{
    const auto data = soldier();
    if (!data) {
        state.SkipWithError("no soldier fixture");
        return;
    }
    std::vector<Engine::SkeletonPlayer> players(kSkeletons);
    for (int i = 0; i < kSkeletons; ++i) {
        players[static_cast<std::size_t>(i)].setSkeletonData(data);
        // Start times are staggered by 0.01 s, from 0 for the first player to 1.99 s for the last,
        // so the players do not all sample the same point of the looping animation.
        players[static_cast<std::size_t>(i)].state()->setAnimation(0, "run", true)->trackTime = 0.01f * i;
    }
    for (auto _ : state) {
        for (Engine::SkeletonPlayer& p : players)
            p.advance(kFrame);
        benchmark::DoNotOptimize(players.front().skeleton()->bones().back().worldX);
    }
    // One iteration poses this many bones, so dividing the iteration time by it gives the cost per
    // bone.
    state.counters["bones"] = static_cast<double>(kSkeletons * data->bones().size());
}
BENCHMARK(BM_Skeletons);

// The same bones posed by hand: one rotation key pair per bone, then the
// parent-times-local product, in flat arrays.
void BM_BareBones(benchmark::State& state)
{
    const auto data = soldier();
    if (!data) {
        state.SkipWithError("no soldier fixture");
        return;
    }
    const std::size_t bones = data->bones().size();
    struct Pose {
        float a, b, c, d, x, y;
    };
    // Bone i of skeleton s sits at s * bones + i.
    std::vector<Pose> world(kSkeletons * bones);
    std::vector<float> time(kSkeletons, 0.0f);
    for (auto _ : state) {
        for (std::size_t s = 0; s < kSkeletons; ++s) {
            // The half-second loop keeps f from 0 up to but not including 1, and the added swing
            // runs from -30 to +30 degrees: at 0.25 s, f is 0.5 and the swing is 0.
            time[s] = std::fmod(time[s] + kFrame, 0.5f);
            const float f = time[s] / 0.5f;
            for (std::size_t i = 0; i < bones; ++i) {
                const Engine::BoneData& bd = data->bones()[i];
                const float r = (bd.rotation + (-30.0f + 60.0f * f)) * 0.0174533f;
                const float la = std::cos(r) * bd.scaleX;
                const float lb = -std::sin(r) * bd.scaleY;
                const float lc = std::sin(r) * bd.scaleX;
                const float ld = std::cos(r) * bd.scaleY;
                Pose& w = world[s * bones + i];
                // A negative parent marks a root, whose local transform is already its world
                // transform.
                if (bd.parent < 0) {
                    w = {la, lb, lc, ld, bd.x, bd.y};
                    continue;
                }
                // The parent must come before its child in the bone list; otherwise this would
                // read the pose left by the previous iteration.
                const Pose& p = world[s * bones + static_cast<std::size_t>(bd.parent)];
                // The bone's offset goes through the parent's matrix only, so its own rotation
                // turns its children but does not move its own origin.
                w = {p.a * la + p.b * lc, p.a * lb + p.b * ld,           p.c * la + p.d * lc,
                     p.c * lb + p.d * ld, p.a * bd.x + p.b * bd.y + p.x, p.c * bd.x + p.d * bd.y + p.y};
            }
        }
        benchmark::DoNotOptimize(world.back().x);
    }
}
BENCHMARK(BM_BareBones);

void BM_Particles(benchmark::State& state)
{
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::RuntimeConfig config;
    config.clock = clock;
    Engine::Runtime runtime(config);
    auto* ps = runtime.createObject("Fx")->addComponent<Engine::ParticleSystem>();
    ps->main.playOnAwake = false;
    // A fixed seed in place of an automatic one keeps the random draws the same from run to run.
    ps->useAutoRandomSeed = false;
    ps->randomSeed = 1;
    ps->main.maxParticles = kParticles;
    ps->main.startLifetime = 1.0e6f; // none dies: the count stays at the cap
    ps->main.gravityModifier = 1.0f;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = Engine::MinMaxCurve::ofCurve(Engine::AnimationCurve::linear(1.0f, 0.0f));
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Engine::Gradient::between({1, 1, 1, 1}, {1, 0, 0, 0});
    ps->play(false);
    // The whole cap is emitted before timing, so the timed loop measures stepping and not
    // emission.
    ps->emitParticles(kParticles);
    for (auto _ : state) {
        ps->step(kFrame);
        benchmark::DoNotOptimize(ps->particles().back().position.y);
    }
    state.counters["particles"] = static_cast<double>(ps->particleCount());
}
BENCHMARK(BM_Particles);

void BM_BareParticles(benchmark::State& state)
{
    struct P {
        float px, py, pz, vx, vy, vz, age, life, size, r, g, b, a;
    };
    std::vector<P> particles(kParticles, P{0, 0, 0, 1, 2, 3, 0, 1.0e6f, 1, 1, 1, 1, 1});
    for (auto _ : state) {
        for (P& p : particles) {
            p.age += kFrame;
            // Velocity changes before position, so the new speed is used in the same frame: vy
            // goes from 2 to 1.8365, then py from 0 to about 0.0306.
            p.vy -= 9.81f * kFrame;
            p.px += p.vx * kFrame;
            p.py += p.vy * kFrame;
            p.pz += p.vz * kFrame;
            const float t = p.age / p.life;
            // Size, green, blue and alpha fall with age while red stays at 1, matching the curve
            // and gradient set on the particle system above.
            p.size = 1.0f - t;
            p.g = 1.0f - t;
            p.b = 1.0f - t;
            p.a = 1.0f - t;
        }
        benchmark::DoNotOptimize(particles.back().py);
    }
}
BENCHMARK(BM_BareParticles);

} // namespace
