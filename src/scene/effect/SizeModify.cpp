/*
 * Scales the parts of an effect to a requested size. Template fields give child paths, awake turns
 * them into handles, and SetSize writes sizes, radii, speeds or scales through those handles. The
 * modifiers that multiply authored values keep them in arrays parallel to the handle lists, or in
 * a map keyed by object name, and multiply from there rather than from the current values. That
 * recording must therefore come before the first write. Handles are resolved at each use, and a
 * part that no longer exists is skipped.
 */
#include "scene/effect/SizeModify.h"

#include "scene/detail/SceneLog.h"
#include "scene/effect/EffectParts.h"

#include "battle/core/GameData.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/DecalProjector.h"
#include "engine/effects/ParticleSystem.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace HotFix_Common {

namespace {

using Mode = Engine::MinMaxCurve::Mode;

template <class T>
bool Listed(const std::vector<Engine::Handle<T>>& list, const T* part)
{
    // Compares by address, so two systems with equal settings still count as different parts.
    for (const Engine::Handle<T>& h : list)
        if (h.get() == part)
            return true;
    return false;
}

// Sets a curve's scale by its mode: the curve multiplier, both constants or
// the constant.
void ScaleCurve(Engine::MinMaxCurve& c, float multiplier, float lo, float hi, float constant, float f)
{
    // The mode is the one the curve has now, and only that mode's fields are written. With
    // TwoConstants, lo 1, hi 3 and f 2 the curve gets 2 and 6, and its multiplier is left alone.
    switch (c.mode) {
    case Mode::Curve:
    case Mode::TwoCurves:
        c.curveMultiplier = multiplier * f;
        break;
    case Mode::TwoConstants:
        c.constantMin = lo * f;
        c.constantMax = hi * f;
        break;
    case Mode::Constant:
        c.constant = constant * f;
        break;
    }
}

} // namespace

// ---- ModifyBase ---------------------------------------------------------------

void ModifyBase::deserialize(const nlohmann::json& fields)
{
    // A missing field keeps the value the member already has, so the defaults of the class hold; a
    // value of the wrong type throws.
    AttackDistance = fields.value("AttackDistance", AttackDistance);
    Scale = fields.value("Scale", Scale);
    m_viewPath = fields.value("View", m_viewPath);
}

void ModifyBase::awake()
{
    // The audio source is looked up once here, while Play and Stop look up the particle system on
    // each call.
    mAudioSource = gameObject().getComponent<Engine::AudioSource>();
    // Without a path, a View assigned in code stays as it is.
    if (!m_viewPath.empty())
        View = FindPart<Engine::Transform>(*this, m_viewPath);
}

std::vector<Engine::Handle<Engine::ParticleSystem>> ModifyBase::BindSystems(const std::vector<std::string>& paths) const
{
    return BindParts<Engine::ParticleSystem>(*this, paths);
}

void ModifyBase::SetSize(float size)
{
    // Without a view the method ends before Stop and Play, so the effect is not restarted either.
    Engine::Transform* view = View.get();
    if (!view)
        return;
    // With Scale 1.5 and size 2 the view's local scale becomes 6 on each axis. It is set outright,
    // not multiplied into the current scale, so repeated calls don't add up.
    const float s = 2.0F * Scale * size;
    view->setLocalScale({s, s, s});
    // Stopping first makes Play a restart at the new scale. Both calls are virtual, so a subclass
    // that overrides Play decides what starts again here.
    Stop();
    Play();
}

void ModifyBase::Play()
{
    if (auto* ps = gameObject().getComponent<Engine::ParticleSystem>())
        ps->play();
    if (Engine::AudioSource* audio = mAudioSource.get())
        audio->play();
}

void ModifyBase::Stop()
{
    if (auto* ps = gameObject().getComponent<Engine::ParticleSystem>())
        ps->stop();
}

// ---- The small subclasses -------------------------------------------------------

void ConeModify::deserialize(const nlohmann::json& fields)
{
    ModifyBase::deserialize(fields);
    m_paths = ReadPartPaths(fields, "m_psForSize");
}
void ConeModify::awake()
{
    ModifyBase::awake();
    // With no paths read, a list filled in code is kept instead of being replaced by an empty one.
    if (!m_paths.empty())
        m_psForSize = BindSystems(m_paths);
}
// The size is the radius itself: 3 gives a radius of 3 whatever was authored. Scale and View play
// no part, and nothing is restarted.
void ConeModify::SetSize(float size)
{
    for (auto& h : m_psForSize)
        if (Engine::ParticleSystem* ps = h.get())
            ps->shape.radius = size;
}
// Replaces the base's Play entirely, so neither the audio source nor a system on this object that
// is not in the list is started.
void ConeModify::Play()
{
    for (auto& h : m_psForSize)
        if (Engine::ParticleSystem* ps = h.get())
            ps->play();
}

void ListedSystemsModify::deserialize(const nlohmann::json& fields)
{
    ModifyBase::deserialize(fields);
    m_paths = ReadPartPaths(fields, "listPS");
}
void ListedSystemsModify::awake()
{
    // The base's awake must still run, since it binds the audio source and the view.
    ModifyBase::awake();
    if (!m_paths.empty())
        listPS = BindSystems(m_paths);
}

void OneSystemModify::deserialize(const nlohmann::json& fields)
{
    ModifyBase::deserialize(fields);
    m_path = fields.value("m_psForSize", m_path);
}
void OneSystemModify::awake()
{
    ModifyBase::awake();
    // An empty path leaves a system assigned in code in place.
    if (!m_path.empty())
        m_psForSize = FindPart<Engine::ParticleSystem>(*this, m_path);
}

void DDLHModify::SetSize(float size)
{
    // From the authored sizes each time: a pooled effect sized on every
    // reuse must not grow with each call.
    if (!m_bInited) {
        m_bInited = true;
        for (auto& h : listPS) {
            const Engine::ParticleSystem* ps = h.get();
            // An empty handle still records a pair, so that index i means the same system in both
            // arrays.
            m_authored.push_back(ps ? Engine::Vector2{ps->main.startSize.constantMax, ps->main.startSize.constantMin}
                                    : Engine::Vector2{});
        }
    }
    // The list is public and may change length after the recording, so the loop stops at the
    // shorter of the two.
    for (std::size_t i = 0; i < listPS.size() && i < m_authored.size(); ++i)
        if (Engine::ParticleSystem* ps = listPS[i].get()) {
            // Authored limits of 4 and 2 become 6 and 3 at size 1.5, and 8 and 4 at a later size
            // 2. Only the two constants are written; the curve's mode is untouched.
            ps->main.startSize.constantMax = m_authored[i].x * size;
            ps->main.startSize.constantMin = m_authored[i].y * size;
        }
}

void FSSYModify::SetSize(float size)
{
    // The first call records, before anything is written, and later calls reuse those values. A
    // system missing at that moment is recorded as 0 to keep the indexes in step.
    if (!m_bInited) {
        m_bInited = true;
        for (auto& h : listPS) {
            const Engine::ParticleSystem* ps = h.get();
            m_authored.push_back(ps ? ps->main.startSize.constant : 0.0F);
        }
    }
    // Assigning a new curve replaces the whole start size, not just its constant. An authored
    // constant of 0.4 at size 3 gives 1.2.
    for (std::size_t i = 0; i < listPS.size() && i < m_authored.size(); ++i)
        if (Engine::ParticleSystem* ps = listPS[i].get())
            ps->main.startSize = Engine::MinMaxCurve(m_authored[i] * size);
}

// The authored speed is not used and Scale is not applied: size 2 gives a speed of 10.
void IceModify::SetSize(float size)
{
    if (Engine::ParticleSystem* ps = m_psForSize.get())
        ps->main.startSpeed = Engine::MinMaxCurve(size * 5.0F);
}

// Scales the listed system's own transform instead of View, without the base's factor of 2: Scale
// 0.5 and size 4 give 2. Nothing is stopped or played.
void PSModify::SetSize(float size)
{
    // The engine's particles always follow their transform's scale.
    if (Engine::ParticleSystem* ps = m_psForSize.get()) {
        const float s = Scale * size;
        ps->transform().setLocalScale({s, s, s});
    }
}

// Like ConeModify, takes the size directly as the radius, so it needs no recorded values.
void ZLZHController::SetSize(float size)
{
    for (auto& h : listPS)
        if (Engine::ParticleSystem* ps = h.get())
            ps->shape.radius = size;
}

// ---- JSCModify -----------------------------------------------------------------

namespace {
// These strings are also the keys that bind looks up in m_paths, so a list added or renamed here
// must be changed there too.
const char* const kJscLists[] = {"listPlaybackSpeed", "listShapeCone", "listExclude",  "listStartSpeed",
                                 "listLifetime",      "listProjector", "listTransform"};
} // namespace

void JSCModify::deserialize(const nlohmann::json& fields)
{
    ModifyBase::deserialize(fields);
    // Only keys present in the template get an entry, which lets bind tell a list that was not
    // given from one to be replaced.
    for (const char* key : kJscLists)
        if (fields.contains(key))
            m_paths[key] = ReadPartPaths(fields, key);
    // Newly read paths must be resolved again, even when bind has already run.
    m_bBound = false;
    playbackSpeed = fields.value("playbackSpeed", playbackSpeed);
    StartInited = fields.value("StartInited", StartInited);
}

// Resolves the stored paths once. It is called from awake, SetSize and Play, so whichever comes
// first finds the lists ready; a list with no entry in m_paths keeps what code put into it.
void JSCModify::bind()
{
    if (m_bBound)
        return;
    m_bBound = true;
    const auto systems = [&](const char* key, std::vector<Engine::Handle<Engine::ParticleSystem>>& list) {
        if (const auto it = m_paths.find(key); it != m_paths.end())
            list = BindSystems(it->second);
    };
    systems("listPlaybackSpeed", listPlaybackSpeed);
    systems("listShapeCone", listShapeCone);
    systems("listExclude", listExclude);
    systems("listStartSpeed", listStartSpeed);
    systems("listLifetime", listLifetime);
    if (const auto it = m_paths.find("listProjector"); it != m_paths.end())
        listProjector = BindParts<Engine::DecalProjector>(*this, it->second);
    if (const auto it = m_paths.find("listTransform"); it != m_paths.end())
        listTransform = BindParts<Engine::Transform>(*this, it->second);
}

void JSCModify::awake()
{
    ModifyBase::awake();
    if (!m_paths.empty())
        bind();
}

// Size 1 still applies Scale, so a template with Scale 2 starts with its recorded start sizes
// doubled.
void JSCModify::start()
{
    if (StartInited)
        SetSize(1.0F);
}

// Needs bound lists, so SetSize calls bind first: an unbound listExclude would let every active
// system be recorded, and the parallel arrays would stay empty. Once done, later calls return at
// once, so scaled values are never recorded as authored ones.
void JSCModify::Init()
{
    if (m_bInited)
        return;
    int renamed = 0;
    ForActiveSystems(gameObject(), [&](Engine::ParticleSystem& ps) {
        // Leaving here keeps an excluded system from being recorded or renamed.
        if (Listed(listExclude, &ps))
            return;
        const Engine::ParticleSystem::MainModule& m = ps.main;
        ParticleSystemStartSizeData d;
        if (m.startSize3D) {
            const Engine::MinMaxCurve* axes[] = {&m.startSizeX, &m.startSizeY, &m.startSizeZ};
            // Applies one reader to the X, Y and Z curves and packs the results into a vector, so
            // each case below only names the field it wants.
            const auto axis = [&](auto read) {
                return Engine::Vector3{read(*axes[0]), read(*axes[1]), read(*axes[2])};
            };
            // The mode of X decides which field is recorded for all three axes.
            switch (m.startSizeX.mode) {
            case Mode::Curve:
            case Mode::TwoCurves:
                d.Cure3DMultiplier = axis([](const Engine::MinMaxCurve& c) { return c.curveMultiplier; });
                break;
            case Mode::TwoConstants:
                d.Constant3DMin = axis([](const Engine::MinMaxCurve& c) { return c.constantMin; });
                d.Constant3DMax = axis([](const Engine::MinMaxCurve& c) { return c.constantMax; });
                break;
            case Mode::Constant:
                d.Constant3D = axis([](const Engine::MinMaxCurve& c) { return c.constant; });
                break;
            }
        } else {
            switch (m.startSize.mode) {
            case Mode::Curve:
            case Mode::TwoCurves:
                d.CurveMultiplier = m.startSize.curveMultiplier;
                break;
            case Mode::TwoConstants:
                d.ConstantMin = m.startSize.constantMin;
                d.ConstantMax = m.startSize.constantMax;
                break;
            case Mode::Constant:
                d.Constant = m.startSize.constant;
                break;
            }
        }
        Engine::GameObject& object = ps.gameObject();
        // The object name is the key, so it has to be unique. Of three systems named "spark", the
        // first keeps its name and the others become "spark-[0]" and "spark-[1]". The counter is
        // shared by all names, so a duplicate "glow" after them becomes "glow-[2]".
        if (cachePsData.contains(object.name()))
            object.setName(object.name() + "-[" + std::to_string(renamed++) + "]");
        // Stored under the name as it is after any renaming, since SetSize searches by the
        // object's current name. Code that renames such an object later cuts it off from its
        // record.
        cachePsData[object.name()] = d;
    });
    // In this loop and the ones below, an empty handle adds a zero value so that both arrays keep
    // the same indexes.
    for (auto& h : listTransform)
        m_listTransform.push_back(h ? h->localScale() : Engine::Vector3{});
    for (auto& h : listProjector)
        m_listProjector.push_back(h ? h->size : Engine::Vector2{});
    for (auto& h : listShapeCone)
        m_listShapeConeRadius.push_back(h ? h->shape.radius : 0.0F);
    // Speed and lifetime are recorded from the constant alone, the same field that SetSize writes
    // back.
    for (auto& h : listStartSpeed)
        m_listStartSpeed.push_back(h ? h->main.startSpeed.constant : 0.0F);
    for (auto& h : listLifetime)
        m_listLifetime.push_back(h ? h->main.startLifetime.constant : 0.0F);
    // Set last, after all records are complete.
    m_bInited = true;
}

void JSCModify::SetSize(float size)
{
    // Overwrites the distance read from the template; it follows size but not Scale.
    AttackDistance = static_cast<float>(GameData::g_nDistanceRatio) * size;
    // The order matters: bind fills the lists, Init records from them, and only then may the
    // writes below change the systems.
    bind();
    Init();
    const float f = Scale * size;
    ForActiveSystems(gameObject(), [&](Engine::ParticleSystem& ps) {
        const auto it = cachePsData.find(ps.gameObject().name());
        // A system whose name has no record keeps its present start size.
        if (it == cachePsData.end())
            return;
        const ParticleSystemStartSizeData& r = it->second;
        Engine::ParticleSystem::MainModule& m = ps.main;
        if (m.startSize3D) {
            // Each axis is scaled from its own component: recorded constants (1, 2, 3) with f 2
            // give 2, 4 and 6.
            ScaleCurve(m.startSizeX, r.Cure3DMultiplier.x, r.Constant3DMin.x, r.Constant3DMax.x, r.Constant3D.x, f);
            ScaleCurve(m.startSizeY, r.Cure3DMultiplier.y, r.Constant3DMin.y, r.Constant3DMax.y, r.Constant3D.y, f);
            ScaleCurve(m.startSizeZ, r.Cure3DMultiplier.z, r.Constant3DMin.z, r.Constant3DMax.z, r.Constant3D.z, f);
        } else {
            ScaleCurve(m.startSize, r.CurveMultiplier, r.ConstantMin, r.ConstantMax, r.Constant, f);
        }
    });
    for (std::size_t i = 0; i < listTransform.size() && i < m_listTransform.size(); ++i)
        if (Engine::Transform* t = listTransform[i].get())
            t->setLocalScale(m_listTransform[i] * f);
    for (std::size_t i = 0; i < listProjector.size() && i < m_listProjector.size(); ++i)
        if (Engine::DecalProjector* p = listProjector[i].get())
            p->size = {m_listProjector[i].x * f, m_listProjector[i].y * f};
    // The radius is multiplied by size alone. With Scale 2, size 3 and a recorded radius of 0.5 it
    // becomes 1.5, while the values scaled by f grow sixfold.
    for (std::size_t i = 0; i < listShapeCone.size() && i < m_listShapeConeRadius.size(); ++i)
        if (Engine::ParticleSystem* ps = listShapeCone[i].get())
            ps->shape.radius = m_listShapeConeRadius[i] * size;
    // Only the constant is changed here and for the lifetimes below; the curve's mode stays as it
    // is.
    for (std::size_t i = 0; i < listStartSpeed.size() && i < m_listStartSpeed.size(); ++i)
        if (Engine::ParticleSystem* ps = listStartSpeed[i].get())
            ps->main.startSpeed.constant = m_listStartSpeed[i] * f;
    for (std::size_t i = 0; i < listLifetime.size() && i < m_listLifetime.size(); ++i)
        if (Engine::ParticleSystem* ps = listLifetime[i].get())
            ps->main.startLifetime.constant = m_listLifetime[i] * f;
}

void JSCModify::Play()
{
    // Play may come before any SetSize, so the speed list may still need binding.
    bind();
    for (auto& h : listPlaybackSpeed)
        if (Engine::ParticleSystem* ps = h.get())
            ps->main.simulationSpeed = playbackSpeed;
    if (Engine::AudioSource* audio = mAudioSource.get())
        audio->play();
}

// ---- InitScaleModify -------------------------------------------------------------

namespace {
// The same strings are looked up in awake, so both places must agree.
const char* const kInitScaleLists[] = {"listPSCurve",       "listPSConstant",          "listPSShape",
                                       "listPS3DStartSize", "listPS3DRandomStartSize", "listTransform"};
} // namespace

void InitScaleModify::deserialize(const nlohmann::json& fields)
{
    Scale = fields.value("Scale", Scale);
    for (const char* key : kInitScaleLists)
        if (fields.contains(key))
            m_paths[key] = ReadPartPaths(fields, key);
}

// Binds directly, with no flag as in JSCModify, because only awake does it. Lists absent from the
// template are left untouched.
void InitScaleModify::awake()
{
    const auto systems = [&](const char* key, std::vector<Engine::Handle<Engine::ParticleSystem>>& list) {
        if (const auto it = m_paths.find(key); it != m_paths.end())
            list = BindParts<Engine::ParticleSystem>(*this, it->second);
    };
    systems("listPSCurve", listPSCurve);
    systems("listPSConstant", listPSConstant);
    systems("listPSShape", listPSShape);
    systems("listPS3DStartSize", listPS3DStartSize);
    systems("listPS3DRandomStartSize", listPS3DRandomStartSize);
    if (const auto it = m_paths.find("listTransform"); it != m_paths.end())
        listTransform = BindParts<Engine::Transform>(*this, it->second);
}

// Init must come first: SetSize writes only as many entries as were recorded, so with empty
// records it would change nothing.
void InitScaleModify::start()
{
    Init();
    SetSize(1.0F);
}

// Clearing first lets a second call rebuild the records instead of appending to them. It reads the
// values the parts have at that time, so after a SetSize the scaled values become the new base and
// the next SetSize multiplies them again.
void InitScaleModify::Init()
{
    m_listPSCurve.clear();
    m_listPSConstant.clear();
    m_listPSShape.clear();
    m_listPS3DStartSize.clear();
    m_listPS3DRandomStartSize.clear();
    m_listTransform.clear();
    for (auto& h : listPSCurve)
        m_listPSCurve.push_back(h ? Engine::Vector2{h->main.startSize.constantMax, h->main.startSize.constantMin}
                                  : Engine::Vector2{});
    for (auto& h : listPSConstant)
        m_listPSConstant.push_back(h ? h->main.startSize.constant : 0.0F);
    for (auto& h : listPSShape)
        m_listPSShape.push_back(h ? h->shape.radius : 0.0F);
    for (auto& h : listPS3DStartSize)
        m_listPS3DStartSize.push_back(
            h ? Engine::Vector3{h->main.startSizeX.constant, h->main.startSizeY.constant, h->main.startSizeZ.constant}
              : Engine::Vector3{});
    // Adds two entries for each system, also for an empty handle, so the maxima of system i are at
    // 2i and its minima at 2i + 1.
    for (auto& h : listPS3DRandomStartSize) {
        const Engine::ParticleSystem* ps = h.get();
        m_listPS3DRandomStartSize.push_back(ps ? Engine::Vector3{ps->main.startSizeX.constantMax,
                                                                 ps->main.startSizeY.constantMax,
                                                                 ps->main.startSizeZ.constantMax}
                                               : Engine::Vector3{});
        m_listPS3DRandomStartSize.push_back(ps ? Engine::Vector3{ps->main.startSizeX.constantMin,
                                                                 ps->main.startSizeY.constantMin,
                                                                 ps->main.startSizeZ.constantMin}
                                               : Engine::Vector3{});
    }
    for (auto& h : listTransform)
        m_listTransform.push_back(h ? h->localScale() : Engine::Vector3{});
}

void InitScaleModify::SetSize(float size)
{
    // With Scale 1.5 and size 2 every recorded value below is multiplied by 3.
    const float f = Scale * size;
    for (std::size_t i = 0; i < listPSCurve.size() && i < m_listPSCurve.size(); ++i)
        if (Engine::ParticleSystem* ps = listPSCurve[i].get()) {
            ps->main.startSize.constantMax = m_listPSCurve[i].x * f;
            ps->main.startSize.constantMin = m_listPSCurve[i].y * f;
        }
    // Here, and for the constant 3D sizes below, the whole curve is replaced; the lists with two
    // limits have their constants changed in place.
    for (std::size_t i = 0; i < listPSConstant.size() && i < m_listPSConstant.size(); ++i)
        if (Engine::ParticleSystem* ps = listPSConstant[i].get())
            ps->main.startSize = Engine::MinMaxCurve(m_listPSConstant[i] * f);
    for (std::size_t i = 0; i < listPSShape.size() && i < m_listPSShape.size(); ++i)
        if (Engine::ParticleSystem* ps = listPSShape[i].get())
            ps->shape.radius = m_listPSShape[i] * f;
    for (std::size_t i = 0; i < listPS3DStartSize.size() && i < m_listPS3DStartSize.size(); ++i)
        if (Engine::ParticleSystem* ps = listPS3DStartSize[i].get()) {
            const Engine::Vector3 r = m_listPS3DStartSize[i] * f;
            ps->main.startSizeX = Engine::MinMaxCurve(r.x);
            ps->main.startSizeY = Engine::MinMaxCurve(r.y);
            ps->main.startSizeZ = Engine::MinMaxCurve(r.z);
        }
    // The bound checks the second entry of the pair. Two systems give four records; for i = 1 the
    // pair is 2 and 3, and 3 is still below 4.
    for (std::size_t i = 0; i < listPS3DRandomStartSize.size() && 2 * i + 1 < m_listPS3DRandomStartSize.size(); ++i)
        if (Engine::ParticleSystem* ps = listPS3DRandomStartSize[i].get()) {
            const Engine::Vector3 hi = m_listPS3DRandomStartSize[2 * i] * f;
            const Engine::Vector3 lo = m_listPS3DRandomStartSize[2 * i + 1] * f;
            ps->main.startSizeX.constantMax = hi.x;
            ps->main.startSizeY.constantMax = hi.y;
            ps->main.startSizeZ.constantMax = hi.z;
            ps->main.startSizeX.constantMin = lo.x;
            ps->main.startSizeY.constantMin = lo.y;
            ps->main.startSizeZ.constantMin = lo.z;
        }
    // Local scales are multiplied on each axis, so a recorded (1, 2, 1) with f 3 becomes (3, 6, 3)
    // and keeps its proportions.
    for (std::size_t i = 0; i < listTransform.size() && i < m_listTransform.size(); ++i)
        if (Engine::Transform* t = listTransform[i].get())
            t->setLocalScale(m_listTransform[i] * f);
}

} // namespace HotFix_Common
