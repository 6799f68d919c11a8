#include "engine/effects/ParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Matrix4x4.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <numbers>

namespace Engine {

namespace {

constexpr float kToRadians = std::numbers::pi_v<float> / 180.0f;

Vector3 randomUnit(PresentationRandom& r)
{
    for (int i = 0; i < 16; ++i) {
        const Vector3 v{r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f)};
        const float m = v.magnitude();
        if (m > 1e-3f && m <= 1.0f)
            return v / m;
    }
    return {0.0f, 1.0f, 0.0f};
}

Matrix4x4 translateScale(const Vector3& t, const Vector3& s)
{
    Matrix4x4 m;
    m.at(0, 0) = s.x;
    m.at(1, 1) = s.y;
    m.at(2, 2) = s.z;
    m.at(0, 3) = t.x;
    m.at(1, 3) = t.y;
    m.at(2, 3) = t.z;
    return m;
}

} // namespace

template <class F>
void ParticleSystem::forTree(bool withChildren, F&& f)
{
    f(*this);
    if (!withChildren)
        return;
    // Depth first, in child order: the order the systems were authored in.
    std::vector<GameObject*> pending;
    for (std::size_t i = gameObject().childCount(); i-- > 0;)
        pending.push_back(gameObject().child(i));
    while (!pending.empty()) {
        GameObject* o = pending.back();
        pending.pop_back();
        for (ParticleSystem* ps : o->getComponents<ParticleSystem>())
            f(*ps);
        for (std::size_t i = o->childCount(); i-- > 0;)
            pending.push_back(o->child(i));
    }
}

void ParticleSystem::restart()
{
    m_random.setSeed(useAutoRandomSeed ? gameObject().runtime().random().next() : randomSeed);
    m_time = 0.0f;
    m_emitDebt = 0.0;
    m_burstFired.assign(emission.bursts.size(), false);
    m_delayLeft = std::max(0.0f, main.startDelay.evaluate(0.0f, m_random.value()));
    m_emitting = true;
}

void ParticleSystem::play(bool withChildren)
{
    forTree(withChildren, [](ParticleSystem& ps) {
        if (ps.m_state == State::Stopped)
            ps.restart();
        ps.m_state = State::Playing;
    });
}

void ParticleSystem::stop(bool withChildren, StopBehavior behavior)
{
    forTree(withChildren, [behavior](ParticleSystem& ps) {
        ps.m_emitting = false;
        if (behavior == StopBehavior::StopEmittingAndClear)
            ps.m_particles.clear();
        if (ps.m_state == State::Paused)
            ps.m_state = State::Playing; // a paused system that is stopped ends as it would have
        ps.finishIfDone();
    });
}

void ParticleSystem::pause(bool withChildren)
{
    forTree(withChildren, [](ParticleSystem& ps) {
        if (ps.m_state == State::Playing)
            ps.m_state = State::Paused;
    });
}

void ParticleSystem::clear(bool withChildren)
{
    forTree(withChildren, [](ParticleSystem& ps) { ps.m_particles.clear(); });
}

void ParticleSystem::simulate(float seconds, bool withChildren, bool restartFirst)
{
    forTree(withChildren, [seconds, restartFirst](ParticleSystem& ps) {
        if (restartFirst) {
            ps.m_particles.clear();
            ps.restart();
        }
        ps.m_state = State::Playing;
        ps.step(std::max(seconds, 0.0f) / std::max(ps.main.simulationSpeed, 1e-6f));
        if (ps.m_state == State::Playing)
            ps.m_state = State::Paused;
    });
}

void ParticleSystem::emitParticles(int count) { spawn(count); }

void ParticleSystem::spawn(int count)
{
    const float tn = m_time / cycle();
    const Matrix4x4 world = transform().localToWorldMatrix();
    const bool inWorld = main.simulationSpace == SimulationSpace::World;
    for (int i = 0; i < count && m_particles.size() < static_cast<std::size_t>(std::max(main.maxParticles, 0)); ++i) {
        Particle p;
        p.lifetime = std::max(main.startLifetime.evaluate(tn, m_random.value()), 1e-4f);
        const float speed = main.startSpeed.evaluate(tn, m_random.value());
        if (main.startSize3D)
            p.startSize = {main.startSizeX.evaluate(tn, m_random.value()),
                           main.startSizeY.evaluate(tn, m_random.value()),
                           main.startSizeZ.evaluate(tn, m_random.value())};
        else {
            const float s = main.startSize.evaluate(tn, m_random.value());
            p.startSize = {s, s, s};
        }
        p.size = p.startSize;
        p.startColor = main.startColor.evaluate(tn, m_random.value());
        p.color = p.startColor;
        p.random = m_random.value();
        Vector3 position;
        Vector3 direction{0.0f, 1.0f, 0.0f};
        if (shape.enabled) {
            switch (shape.shape) {
            case ShapeType::Sphere:
            case ShapeType::Hemisphere: {
                direction = randomUnit(m_random);
                if (shape.shape == ShapeType::Hemisphere)
                    direction.y = std::fabs(direction.y);
                position = direction * (shape.radius * m_random.value());
                break;
            }
            case ShapeType::Cone: {
                const float a = m_random.range(0.0f, 2.0f * std::numbers::pi_v<float>);
                const float r = std::sqrt(m_random.value());
                const Vector3 radial{std::cos(a) * r, 0.0f, std::sin(a) * r};
                position = radial * shape.radius;
                const float spread = std::tan(std::clamp(shape.angle, 0.0f, 89.0f) * kToRadians);
                direction = Vector3{radial.x * spread, 1.0f, radial.z * spread};
                direction = direction / direction.magnitude();
                break;
            }
            case ShapeType::Circle: {
                const float a = m_random.range(0.0f, 2.0f * std::numbers::pi_v<float>);
                direction = {std::cos(a), 0.0f, std::sin(a)};
                position = direction * (shape.radius * std::sqrt(m_random.value()));
                break;
            }
            case ShapeType::Box:
                position = {m_random.range(-0.5f, 0.5f) * shape.boxSize.x,
                            m_random.range(-0.5f, 0.5f) * shape.boxSize.y,
                            m_random.range(-0.5f, 0.5f) * shape.boxSize.z};
                break;
            }
        }
        p.position = inWorld ? world.multiplyPoint(position) : position;
        p.velocity = (inWorld ? world.multiplyVector(direction) : direction) * speed;
        m_particles.push_back(p);
    }
}

void ParticleSystem::step(float seconds)
{
    if (m_state != State::Playing || !(seconds > 0.0f))
        return;
    const float dt = seconds * std::max(main.simulationSpeed, 0.0f);
    const Vector3 gravity = gameObject().runtime().physics().gravity * main.gravityModifier;

    // Existing particles age and move first; the ones born in this step start at age 0.
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float life = std::min(p.age / p.lifetime, 1.0f);
        if (sizeOverLifetime.enabled) {
            if (sizeOverLifetime.separateAxes)
                p.size =
                    scale(p.startSize,
                          {sizeOverLifetime.x.evaluate(life, p.random), sizeOverLifetime.y.evaluate(life, p.random),
                           sizeOverLifetime.z.evaluate(life, p.random)});
            else
                p.size = p.startSize * sizeOverLifetime.size.evaluate(life, p.random);
        }
        if (colorOverLifetime.enabled)
            p.color = multiply(p.startColor, colorOverLifetime.color.evaluate(life, p.random));
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    float left = dt;
    if (m_emitting && m_delayLeft > 0.0f) {
        const float waited = std::min(m_delayLeft, left);
        m_delayLeft -= waited;
        left -= waited;
    }
    const float length = cycle();
    // At most a few cycles per step, so a huge step cannot stall the frame.
    for (int guard = 0; m_emitting && left > 0.0f && guard < 8; ++guard) {
        const float from = m_time;
        const float to = std::min(length, from + left);
        if (emission.enabled) {
            m_emitDebt +=
                static_cast<double>(emission.rateOverTime.evaluate(from / length, m_random.value())) * (to - from);
            // A rate times a step that should make a whole number may fall a hair short of it.
            const double whole = std::floor(m_emitDebt + 1e-4);
            m_emitDebt -= whole;
            spawn(static_cast<int>(whole));
            for (std::size_t i = 0; i < emission.bursts.size(); ++i)
                if (!m_burstFired[i] && emission.bursts[i].time >= from &&
                    (emission.bursts[i].time < to || (to >= length && emission.bursts[i].time <= length))) {
                    m_burstFired[i] = true;
                    spawn(emission.bursts[i].count);
                }
        }
        left -= to - from;
        if (left < 1e-6f)
            left = 0.0f; // the rounding left over from reaching the end of the cycle
        m_time = to;
        if (m_time >= length) {
            if (main.loop) {
                m_time = 0.0f;
                m_burstFired.assign(emission.bursts.size(), false);
            } else {
                m_emitting = false;
            }
        }
    }
    finishIfDone();
}

void ParticleSystem::finishIfDone()
{
    if (m_state == State::Stopped || m_emitting || !m_particles.empty())
        return;
    m_state = State::Stopped;
    switch (main.stopAction) {
    case StopAction::None:
        break;
    case StopAction::Disable:
        gameObject().setActive(false);
        break;
    case StopAction::Destroy:
        gameObject().destroy();
        break;
    case StopAction::Callback:
        if (onStopped) {
            try {
                onStopped();
            } catch (const std::exception& e) {
                Log::error("Particle system \"" + gameObject().name() + "\" stop callback failed: " + e.what());
            } catch (...) {
                Log::error("Particle system \"" + gameObject().name() +
                           "\" stop callback failed: an exception of unknown type");
            }
        }
        break;
    }
}

void ParticleSystem::start()
{
    if (main.playOnAwake && m_state == State::Stopped)
        play(false);
}

void ParticleSystem::update()
{
    const FrameTime& t = gameObject().runtime().time();
    step(main.useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleSystem::emit(std::vector<DrawItem>& out) const
{
    if (renderMode == RenderMode::None || m_particles.empty())
        return;
    const bool inWorld = main.simulationSpace == SimulationSpace::World;
    const Matrix4x4 base = inWorld ? Matrix4x4::identity() : transform().localToWorldMatrix();
    DrawItem item;
    item.kind = DrawItem::Kind::Quad;
    item.objectName = gameObject().name();
    item.material = effectiveMaterial();
    item.texture = texture ? texture : Texture::White();
    for (const Particle& p : m_particles) {
        item.model = base * translateScale(p.position, p.size);
        item.color = p.color;
        out.push_back(item);
    }
}

Bounds ParticleSystem::worldBounds() const
{
    if (m_particles.empty())
        return {transform().position(), {}};
    const bool inWorld = main.simulationSpace == SimulationSpace::World;
    const Matrix4x4 base = inWorld ? Matrix4x4::identity() : transform().localToWorldMatrix();
    constexpr float big = std::numeric_limits<float>::max();
    Vector3 lo{big, big, big};
    Vector3 hi{-big, -big, -big};
    for (const Particle& p : m_particles) {
        const Vector3 c = base.multiplyPoint(p.position);
        const float r = std::max({std::fabs(p.size.x), std::fabs(p.size.y), std::fabs(p.size.z)}) * 0.5f;
        lo = {std::min(lo.x, c.x - r), std::min(lo.y, c.y - r), std::min(lo.z, c.z - r)};
        hi = {std::max(hi.x, c.x + r), std::max(hi.y, c.y + r), std::max(hi.z, c.z + r)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

} // namespace Engine
