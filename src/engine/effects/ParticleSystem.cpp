/*
 * Carries particles through birth, motion and death on the CPU and turns the living ones into draw
 * items. The control calls reach systems through forTree() and change two shared flags, m_state
 * and m_emitting. update() feeds frame time to step(), which ages and erases particles, then
 * advances the emission cycle and calls spawn(). A run begins in restart() and ends in
 * finishIfDone(), the one place that sets Stopped again. emitFacing() and worldBounds() read
 * m_particles without changing them.
 */
#include "engine/effects/ParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Matrix4x4.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/effects/EffectFields.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>

namespace Engine {

namespace {

constexpr float kToRadians = std::numbers::pi_v<float> / 180.0f;

// Picks points in a cube until one falls inside the unit ball, then stretches it to length 1.
// Normalising cube points directly would crowd the directions toward the corners. About half the
// tries hit, so 16 misses in a row are very rare.
Vector3 randomUnit(PresentationRandom& r)
{
    for (int i = 0; i < 16; ++i) {
        const Vector3 v{r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f)};
        const float m = v.magnitude();
        // The lower bound keeps the division away from a vector too short to give a direction.
        if (m > 1e-3f && m <= 1.0f)
            return v / m;
    }
    // Reached after 16 misses; still a unit vector, as the caller expects.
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

// Calls f on this system, then on the systems of the objects below. Children are pushed last to
// first, so the first one is popped next: with children A (holding A1) and B the order is this, A,
// A1, B. Other systems on this same object are not visited.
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

// Resets the clock, debt, bursts and delay for a new run. m_state and m_particles are left to the
// callers: both set the state, and simulate() also clears the particles.
void ParticleSystem::restart()
{
    // Seeded before the delay is drawn below, so a fixed seed repeats the delay too.
    m_random.setSeed(useAutoRandomSeed ? gameObject().runtime().random().next() : randomSeed);
    m_time = 0.0f;
    m_emitDebt = 0.0;
    // Sized to the burst list, because step() indexes both with the same i.
    m_burstFired.assign(emission.bursts.size(), false);
    m_delayLeft = std::max(0.0f, main.startDelay.evaluate(0.0f, m_random.value()));
    m_emitting = true;
}

// Only a stopped system starts over; a paused one goes on with its clock, delay, debt and living
// particles as they were.
void ParticleSystem::play(bool withChildren)
{
    forTree(withChildren, [](ParticleSystem& ps) {
        if (ps.m_state == State::Stopped)
            ps.restart();
        ps.m_state = State::Playing;
    });
}

// Turns emission off and lets step() age out what is left. With StopEmittingAndClear the list is
// empty at once, so finishIfDone() ends the run and takes the stop action within this call.
void ParticleSystem::stop(bool withChildren, StopBehavior behavior)
{
    forTree(withChildren, [behavior](ParticleSystem& ps) {
        ps.m_emitting = false;
        if (behavior == StopBehavior::StopEmittingAndClear)
            ps.m_particles.clear();
        // step() ignores a paused system, so without this its remaining particles would not die
        // and the run would not end.
        if (ps.m_state == State::Paused)
            ps.m_state = State::Playing; // a paused system that is stopped ends as it would have
        // Returns early on a system already stopped, so a second stop() does not repeat the stop
        // action.
        ps.finishIfDone();
    });
}

// Leaves m_emitting alone, so after play() an emitting system emits again and one that was dying
// out goes on dying out.
void ParticleSystem::pause(bool withChildren)
{
    forTree(withChildren, [](ParticleSystem& ps) {
        if (ps.m_state == State::Playing)
            ps.m_state = State::Paused;
    });
}

// Leaves the state alone: a system that has ceased emitting is ended by its next step(), not here.
void ParticleSystem::clear(bool withChildren)
{
    forTree(withChildren, [](ParticleSystem& ps) { ps.m_particles.clear(); });
}

void ParticleSystem::simulate(float seconds, bool withChildren, bool restartFirst)
{
    forTree(withChildren, [seconds, restartFirst](ParticleSystem& ps) {
        if (restartFirst) {
            // restart() keeps the particles, so those of the previous run are dropped here.
            ps.m_particles.clear();
            ps.restart();
        }
        // step() returns at once in any other state.
        ps.m_state = State::Playing;
        // In frames of at most 1/30 s, as if played: one long step would give
        // every particle of the run the same birth, at the emitter.
        constexpr float kFrame = 1.0f / 30.0f;
        // `seconds` counts simulated time. step() multiplies by the speed, so it is divided out
        // here: 2 s at speed 2 gives left = 1, some 30 frames that each advance 1/15 s. The floor
        // avoids dividing by zero.
        float left = std::max(seconds, 0.0f) / std::max(ps.main.simulationSpeed, 1e-6f);
        // The cap ends the loop after about 3333 s of frames; at speed 0 it is what ends it, since
        // 2 s becomes 2,000,000. The state test leaves early when the system finishes by itself.
        for (int frames = 0; left > 0.0f && ps.m_state == State::Playing && frames < 100000; ++frames) {
            const float dt = std::min(left, kFrame);
            ps.step(dt);
            left -= dt;
        }
        // A system that finished on the way stays Stopped, so a later play() restarts it.
        if (ps.m_state == State::Playing)
            ps.m_state = State::Paused;
    });
}

// Goes straight to spawn(), past the delay and the emission module, though maxParticles still
// holds. Particles added to a stopped system do not age until it plays.
void ParticleSystem::emitParticles(int count) { spawn(count); }

// Adds up to `count` particles with start values for the current cycle time. The order of the
// random draws is part of the result: adding, removing or moving one changes what a fixed seed
// gives.
void ParticleSystem::spawn(int count)
{
    // step() moves m_time on after spawning, so the births of one slice share the curve position
    // of the slice's start.
    const float tn = m_time / cycle();
    const Matrix4x4 world = transform().localToWorldMatrix();
    const bool inWorld = main.simulationSpace == SimulationSpace::World;
    // Births over the limit are dropped, not owed: with 995 alive and a limit of 1000, a count of
    // 10 adds 5. A negative limit counts as 0.
    for (int i = 0; i < count && m_particles.size() < static_cast<std::size_t>(std::max(main.maxParticles, 0)); ++i) {
        Particle p;
        // Kept above 0 because step() divides the age by it.
        p.lifetime = std::max(main.startLifetime.evaluate(tn, m_random.value()), 1e-4f);
        const float speed = main.startSpeed.evaluate(tn, m_random.value());
        // Braced lists are evaluated left to right, so x, y and z take their draws in that order.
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
        // Fixed for the particle's life and passed to each over-lifetime curve, so its pick
        // between paired curves does not jump from step to step.
        p.random = m_random.value();
        // Drawn before its first step: at age 0 the over-lifetime modules already apply.
        if (sizeOverLifetime.enabled)
            p.size = sizeOverLifetime.separateAxes
                ? scale(p.startSize,
                        {sizeOverLifetime.x.evaluate(0.0f, p.random), sizeOverLifetime.y.evaluate(0.0f, p.random),
                         sizeOverLifetime.z.evaluate(0.0f, p.random)})
                : p.startSize * sizeOverLifetime.size.evaluate(0.0f, p.random);
        if (colorOverLifetime.enabled)
            p.color = multiply(p.startColor, colorOverLifetime.color.evaluate(0.0f, p.random));
        if (customData.enabled)
            p.custom2 = customData.custom2.evaluate(0.0f, p.random);
        Vector3 position;
        // Stays +y when the shape is off, and for the box, which sets a position only.
        Vector3 direction{0.0f, 1.0f, 0.0f};
        if (shape.enabled) {
            switch (shape.shape) {
            case ShapeType::Sphere:
            case ShapeType::Hemisphere: {
                direction = randomUnit(m_random);
                // Folds the lower half up: a y of -0.6 becomes 0.6, and the length stays 1.
                if (shape.shape == ShapeType::Hemisphere)
                    direction.y = std::fabs(direction.y);
                // The distance itself is spread evenly, so births are denser near the centre,
                // unlike the cone and circle below.
                position = direction * (shape.radius * m_random.value());
                break;
            }
            case ShapeType::Cone: {
                const float a = m_random.range(0.0f, 2.0f * std::numbers::pi_v<float>);
                // The square root spreads births evenly over the disc: a draw of 0.25 gives r =
                // 0.5, and the disc of half the radius holds a quarter of the area.
                const float r = std::sqrt(m_random.value());
                const Vector3 radial{std::cos(a) * r, 0.0f, std::sin(a) * r};
                position = radial * shape.radius;
                // The tilt grows from the axis to the rim. At 25 degrees the tangent is about
                // 0.466: a birth at the rim leans the full 25, one halfway out about 13, one in
                // the centre goes straight up. The clamp stops short of 90, where the tangent has
                // no finite value.
                const float spread = std::tan(std::clamp(shape.angle, 0.0f, 89.0f) * kToRadians);
                direction = Vector3{radial.x * spread, 1.0f, radial.z * spread};
                // Back to unit length, so the lean does not add speed. The y of 1 keeps the
                // divisor at 1 or more.
                direction = direction / direction.magnitude();
                break;
            }
            case ShapeType::Circle: {
                const float a = m_random.range(0.0f, 2.0f * std::numbers::pi_v<float>);
                // The same direction serves for place and motion, so particles run outward from
                // the centre.
                direction = {std::cos(a), 0.0f, std::sin(a)};
                position = direction * (shape.radius * std::sqrt(m_random.value()));
                break;
            }
            // Centred on the origin: a side of 2 gives places from -1 to 1.
            case ShapeType::Box:
                position = {m_random.range(-0.5f, 0.5f) * shape.boxSize.x,
                            m_random.range(-0.5f, 0.5f) * shape.boxSize.y,
                            m_random.range(-0.5f, 0.5f) * shape.boxSize.z};
                break;
            }
        }
        // In world space the emitter's transform counts once, at birth, and later moves leave the
        // particle behind. In local space it is applied when drawing, so the particles follow the
        // emitter.
        p.position = inWorld ? world.multiplyPoint(position) : position;
        p.velocity = (inWorld ? world.multiplyVector(direction) : direction) * speed;
        m_particles.push_back(p);
    }
}

// Advances one frame in a fixed order: move, erase, wait out the delay, emit, check for the end.
void ParticleSystem::step(float seconds)
{
    // Written as a negation so that NaN is turned away along with zero and negative time.
    if (m_state != State::Playing || !(seconds > 0.0f))
        return;
    const float dt = seconds * std::max(main.simulationSpeed, 0.0f);
    const Vector3 gravity = gameObject().runtime().physics().gravity * main.gravityModifier;

    // Existing particles age and move first; the ones born in this step start at age 0.
    for (Particle& p : m_particles) {
        p.age += dt;
        // Velocity changes before position: from rest with gravity -10 and dt 0.1, the speed
        // becomes -1 and the particle already moves -0.1 in this step.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        // A particle may overshoot its lifetime in its last step; the clamp keeps the curve input
        // within 1 until it is erased below.
        const float life = std::min(p.age / p.lifetime, 1.0f);
        // Works from startSize, not from the last size, so factors do not pile up: start size 2 at
        // a curve value of 0.5 gives 1 however many steps have passed.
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
        // White leaves the colour unchanged in emitFacing(). Size and colour, in contrast, keep
        // their last value when their module is switched off.
        p.custom2 = customData.enabled ? customData.custom2.evaluate(life, p.random) : Color{1.0f, 1.0f, 1.0f, 1.0f};
    }
    // Erased before emission, so the freed places count toward maxParticles for this step's
    // births.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    float left = dt;
    // The delay uses up part of the step and the rest still emits: 0.02 s of delay in a 0.03 s
    // step leaves 0.01 s. It runs once per restart, not once per cycle.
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
            // Fractions carry over between steps: at rate 10 and 1/60 s each step adds about 0.17,
            // so one particle is born every sixth step.
            m_emitDebt +=
                static_cast<double>(emission.rateOverTime.evaluate(from / length, m_random.value())) * (to - from);
            // A rate times a step that should make a whole number may fall a hair short of it.
            const double whole = std::floor(m_emitDebt + 1e-4);
            // May leave a tiny negative debt: 0.99995 counts as 1 and leaves -0.00005, which the
            // next slices pay back.
            m_emitDebt -= whole;
            spawn(static_cast<int>(whole));
            // The window includes `from` but not `to`, so a burst on the border of two slices
            // falls to the second. At the end of the cycle it includes `to` as well: with a length
            // of 5, a burst at 5 fires and one at 5.5 does not.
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
            // A looping system arms its bursts again and keeps its emission debt. Otherwise
            // emission ends here and the living particles finish their time.
            if (main.loop) {
                m_time = 0.0f;
                m_burstFired.assign(emission.bursts.size(), false);
            } else {
                m_emitting = false;
            }
        }
    }
    // Run after emission, so a system whose last particle died but which gave birth in this step
    // goes on.
    finishIfDone();
}

// Ends a run once emission is off and the list is empty. The test for Stopped makes the stop
// action happen once per run.
void ParticleSystem::finishIfDone()
{
    if (m_state == State::Stopped || m_emitting || !m_particles.empty())
        return;
    // Set before the action, so a callback that calls play() finds the system stopped and starts a
    // new run.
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
            // Caught here so that a failing callback does not cut short step() or a tree walk, and
            // the remaining systems still get their turn.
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

// Starts this system alone, so the playOnAwake of the systems below is left to them. One already
// played or paused by now keeps its state.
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

namespace {

// Maps a string to its enum value by exact, case-sensitive match. Both an unknown name and a value
// that is not a string throw.
template <class E>
E named(const nlohmann::json& j, std::initializer_list<std::pair<const char*, E>> names)
{
    const std::string text = j.get<std::string>();
    for (const auto& [name, value] : names)
        if (text == name)
            return value;
    throw std::invalid_argument("unknown value \"" + text + "\"");
}

} // namespace

// Lays the given fields over the present settings: a missing section or plain value keeps what it
// had. Errors are thrown, and the fields read before that stay applied.
void ParticleSystem::deserialize(const nlohmann::json& fields)
{
    using S = SimulationSpace;
    using A = StopAction;
    using T = ShapeType;
    if (const auto m = fields.find("main"); m != fields.end()) {
        main.duration = m->value("duration", main.duration);
        main.loop = m->value("loop", main.loop);
        main.playOnAwake = m->value("playOnAwake", main.playOnAwake);
        readField(*m, "startDelay", main.startDelay, readMinMaxCurve);
        readField(*m, "startLifetime", main.startLifetime, readMinMaxCurve);
        readField(*m, "startSpeed", main.startSpeed, readMinMaxCurve);
        readField(*m, "startSize", main.startSize, readMinMaxCurve);
        main.startSize3D = m->value("startSize3D", main.startSize3D);
        readField(*m, "startSizeX", main.startSizeX, readMinMaxCurve);
        readField(*m, "startSizeY", main.startSizeY, readMinMaxCurve);
        readField(*m, "startSizeZ", main.startSizeZ, readMinMaxCurve);
        readField(*m, "startColor", main.startColor, readMinMaxGradient);
        main.gravityModifier = m->value("gravityModifier", main.gravityModifier);
        main.simulationSpeed = m->value("simulationSpeed", main.simulationSpeed);
        main.maxParticles = std::clamp(m->value("maxParticles", main.maxParticles), 0, 100'000);
        main.useUnscaledTime = m->value("useUnscaledTime", main.useUnscaledTime);
        if (const auto it = m->find("simulationSpace"); it != m->end())
            main.simulationSpace = named<S>(*it, {{"local", S::Local}, {"world", S::World}});
        if (const auto it = m->find("stopAction"); it != m->end())
            main.stopAction = named<A>(
                *it, {{"none", A::None}, {"disable", A::Disable}, {"destroy", A::Destroy}, {"callback", A::Callback}});
    }
    if (const auto e = fields.find("emission"); e != fields.end()) {
        emission.enabled = e->value("enabled", emission.enabled);
        readField(*e, "rateOverTime", emission.rateOverTime, readMinMaxCurve);
        if (const auto b = e->find("bursts"); b != e->end()) {
            if (!b->is_array() || b->size() > kMaxCurveKeys)
                throw std::invalid_argument("emission.bursts: not a list of [t, count]");
            // Cleared after the check above, so a value that is no list, or is too long, leaves
            // the old bursts in place.
            emission.bursts.clear();
            for (const auto& burst : *b)
                emission.bursts.push_back({burst.at(0).get<float>(), std::clamp(burst.at(1).get<int>(), 0, 100'000)});
        }
    }
    if (const auto s = fields.find("shape"); s != fields.end()) {
        shape.enabled = s->value("enabled", shape.enabled);
        if (const auto it = s->find("shape"); it != s->end())
            shape.shape = named<T>(*it,
                                   {{"sphere", T::Sphere},
                                    {"hemisphere", T::Hemisphere},
                                    {"cone", T::Cone},
                                    {"circle", T::Circle},
                                    {"box", T::Box}});
        shape.radius = s->value("radius", shape.radius);
        shape.angle = s->value("angle", shape.angle);
        readField(*s, "boxSize", shape.boxSize, readVector3);
    }
    if (const auto s = fields.find("sizeOverLifetime"); s != fields.end()) {
        sizeOverLifetime.enabled = s->value("enabled", sizeOverLifetime.enabled);
        sizeOverLifetime.separateAxes = s->value("separateAxes", sizeOverLifetime.separateAxes);
        readField(*s, "size", sizeOverLifetime.size, readMinMaxCurve);
        readField(*s, "x", sizeOverLifetime.x, readMinMaxCurve);
        readField(*s, "y", sizeOverLifetime.y, readMinMaxCurve);
        readField(*s, "z", sizeOverLifetime.z, readMinMaxCurve);
    }
    if (const auto c = fields.find("colorOverLifetime"); c != fields.end()) {
        colorOverLifetime.enabled = c->value("enabled", colorOverLifetime.enabled);
        readField(*c, "color", colorOverLifetime.color, readMinMaxGradient);
    }
    if (const auto t = fields.find("trails"); t != fields.end()) {
        trails.enabled = t->value("enabled", trails.enabled);
        readField(*t, "colorOverLifetime", trails.colorOverLifetime, readMinMaxGradient);
    }
    if (const auto c = fields.find("customData"); c != fields.end()) {
        customData.enabled = c->value("enabled", customData.enabled);
        readField(*c, "custom2", customData.custom2, readMinMaxGradient);
    }
    if (const auto it = fields.find("renderMode"); it != fields.end())
        renderMode = named<RenderMode>(*it,
                                       {{"none", RenderMode::None},
                                        {"billboard", RenderMode::Billboard},
                                        {"flat", RenderMode::Flat},
                                        {"horizontal", RenderMode::Horizontal}});
    // Takes effect at the next restart(), which is where the generator is seeded.
    randomSeed = fields.value("randomSeed", randomSeed);
    useAutoRandomSeed = fields.value("useAutoRandomSeed", useAutoRandomSeed);
    setSortingOrder(fields.value("sortingOrder", sortingOrder()));
}

void ParticleSystem::emit(std::vector<DrawItem>& out) const { emitFacing(out, Quaternion::identity()); }

void ParticleSystem::emitFor(const Camera& camera, std::vector<DrawItem>& out) const
{
    emitFacing(out, camera.transform().rotation());
}

void ParticleSystem::emitFacing(std::vector<DrawItem>& out, const Quaternion& facing) const
{
    if (renderMode == RenderMode::None || m_particles.empty())
        return;
    const bool inWorld = main.simulationSpace == SimulationSpace::World;
    // World-space particles already hold world coordinates; applying the transform again would
    // move them twice.
    const Matrix4x4 base = inWorld ? Matrix4x4::identity() : transform().localToWorldMatrix();
    const Vector3 scale = inWorld ? Vector3::one() : transform().lossyScale();
    // A quad of the x-y plane turned onto the world's x-z plane, facing up.
    const Quaternion lying = Quaternion::euler(90.0f, 0.0f, 0.0f);
    // One item is filled once and copied per particle; in the loop only the model and colour
    // change.
    DrawItem item;
    item.kind = DrawItem::Kind::Quad;
    item.objectName = gameObject().name();
    item.material = effectiveMaterial();
    item.texture = texture ? texture : Texture::White();
    out.reserve(out.size() + m_particles.size());
    for (const Particle& p : m_particles) {
        switch (renderMode) {
        case RenderMode::Flat:
            // The whole transform applies, so flat quads turn and scale with a local-space
            // emitter.
            item.model = base * translateScale(p.position, p.size);
            break;
        case RenderMode::Billboard:
        case RenderMode::Horizontal: {
            // The base matrix gives just the position here, so the emitter's scale is multiplied
            // in by hand. The local `scale` hides the scale() function that spawn() uses.
            const Vector3 size{p.size.x * scale.x, p.size.y * scale.y, p.size.z * scale.z};
            item.model = Matrix4x4::trs(base.multiplyPoint(p.position),
                                        renderMode == RenderMode::Billboard ? facing : lying, size);
            break;
        }
        case RenderMode::None:
            break;
        }
        item.color = multiply(p.color, p.custom2);
        out.push_back(item);
    }
}

Bounds ParticleSystem::worldBounds() const
{
    // Without this return the inverted start values below would reach the result. An empty system
    // is a point at the emitter.
    if (m_particles.empty())
        return {transform().position(), {}};
    const bool inWorld = main.simulationSpace == SimulationSpace::World;
    const Matrix4x4 base = inWorld ? Matrix4x4::identity() : transform().localToWorldMatrix();
    constexpr float big = std::numeric_limits<float>::max();
    // Starts inside out, so the first particle sets both corners.
    Vector3 lo{big, big, big};
    Vector3 hi{-big, -big, -big};
    for (const Particle& p : m_particles) {
        const Vector3 c = base.multiplyPoint(p.position);
        const float r = std::max({std::fabs(p.size.x), std::fabs(p.size.y), std::fabs(p.size.z)}) * 0.5f;
        lo = {std::min(lo.x, c.x - r), std::min(lo.y, c.y - r), std::min(lo.z, c.z - r)};
        hi = {std::max(hi.x, c.x + r), std::max(hi.y, c.y + r), std::max(hi.z, c.z + r)};
    }
    // Centre and half size: corners at 1 and 5 give 3 and 2.
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

} // namespace Engine
