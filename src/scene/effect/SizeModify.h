#pragma once
// sim-float: effect sizes are view values in world units
// Size modifiers of range effects (attack circles, cones, shock rings, magic
// areas, heal bursts): a component on the root of an effect template that
// stretches the effect's parts to a size in world units (1 is the authored
// size). Every subclass computes from the values the template was authored
// with, recorded on the first SetSize, so a pooled effect sized again and
// again keeps its proportions. Lists name child objects by path ("" or "."
// for the component's own object); a path that finds nothing is logged once
// and skipped. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {
class AudioSource;
class DecalProjector;
class ParticleSystem;
class Transform;
} // namespace Engine

namespace HotFix_Common {

class ModifyBase : public Engine::Component {
public:
    // The base: when View is set, its local scale = 2 × Scale × size on all
    // axes, then Stop and Play (both virtual).
    virtual void SetSize(float size);
    // Plays the particle system on this object and the audio source, each
    // when present.
    virtual void Play();
    // Stops the particle system on this object, when present.
    virtual void Stop();

    // Template fields: "AttackDistance", "Scale", "View" (a child path).
    void deserialize(const nlohmann::json& fields) override;

    float AttackDistance = 100.0F;
    float Scale = 1.0F;
    Engine::Handle<Engine::Transform> View;
    Engine::Handle<Engine::AudioSource> mAudioSource;

protected:
    void awake() override;
    // The particle systems at `paths` under this object, bound once.
    std::vector<Engine::Handle<Engine::ParticleSystem>> BindSystems(const std::vector<std::string>& paths) const;

private:
    std::string m_viewPath;
};

// Emitter shape radius of every system of m_psForSize = size.
class ConeModify : public ModifyBase {
public:
    void SetSize(float size) override;
    void Play() override;
    // Template field: "m_psForSize" (child paths).
    void deserialize(const nlohmann::json& fields) override;

    std::vector<Engine::Handle<Engine::ParticleSystem>> m_psForSize;

protected:
    void awake() override;

private:
    std::vector<std::string> m_paths;
};

// Base of the modifiers of a list of particle systems, listPS (template
// field "listPS": child paths, bound when the object wakes). Their Play does
// nothing: the systems go on as they play.
class ListedSystemsModify : public ModifyBase {
public:
    void Play() override {}
    void deserialize(const nlohmann::json& fields) override;

    std::vector<Engine::Handle<Engine::ParticleSystem>> listPS;

protected:
    void awake() override;

private:
    std::vector<std::string> m_paths;
};

// Base of the modifiers of one particle system, m_psForSize (template field
// "m_psForSize": a child path, bound when the object wakes).
class OneSystemModify : public ModifyBase {
public:
    void deserialize(const nlohmann::json& fields) override;

    Engine::Handle<Engine::ParticleSystem> m_psForSize;

protected:
    void awake() override;

private:
    std::string m_path;
};

// Start size constant maximum and minimum of every system of listPS =
// authored × size.
class DDLHModify : public ListedSystemsModify {
public:
    void SetSize(float size) override;

private:
    std::vector<Engine::Vector2> m_authored; // (max, min) per system, recorded once
    bool m_bInited = false;
};

// Start size of every system of listPS = the constant authored constant × size.
class FSSYModify : public ListedSystemsModify {
public:
    void SetSize(float size) override;

private:
    std::vector<float> m_authored; // recorded once
    bool m_bInited = false;
};

// Start speed of m_psForSize = the constant size × 5.
class IceModify : public OneSystemModify {
public:
    void SetSize(float size) override;
};

// The local scale of m_psForSize's object = Scale × size on all axes.
class PSModify : public OneSystemModify {
public:
    void SetSize(float size) override;
};

// Emitter shape radius of every system of listPS = size.
class ZLZHController : public ListedSystemsModify {
public:
    void SetSize(float size) override;
};

// The authored start size of one particle system; only the fields of its
// mode are filled.
struct ParticleSystemStartSizeData {
    float Constant = 0.0F;
    float ConstantMin = 0.0F;
    float ConstantMax = 0.0F;
    float CurveMultiplier = 0.0F;
    Engine::Vector3 Constant3D;
    Engine::Vector3 Constant3DMin;
    Engine::Vector3 Constant3DMax;
    Engine::Vector3 Cure3DMultiplier;
};

// The general modifier: start sizes of every active system of the tree
// (but listExclude), and the listed transforms, projectors, shape radii,
// start speeds and lifetimes, each from its recorded authored value.
class JSCModify : public ModifyBase {
public:
    // Records the authored values once.
    void Init();
    void SetSize(float size) override;
    // Simulation speed playbackSpeed on listPlaybackSpeed; the audio source
    // plays when present. No particle system is started.
    void Play() override;

    // Template fields: the lists (child paths) "listPlaybackSpeed",
    // "listShapeCone", "listExclude", "listStartSpeed", "listLifetime",
    // "listProjector", "listTransform"; "playbackSpeed", "StartInited".
    void deserialize(const nlohmann::json& fields) override;

    std::vector<Engine::Handle<Engine::ParticleSystem>> listPlaybackSpeed;
    float playbackSpeed = 1.0F;
    std::vector<Engine::Handle<Engine::ParticleSystem>> listShapeCone;
    std::vector<Engine::Handle<Engine::ParticleSystem>> listExclude;
    std::vector<Engine::Handle<Engine::ParticleSystem>> listStartSpeed;
    std::vector<Engine::Handle<Engine::ParticleSystem>> listLifetime;
    std::vector<Engine::Handle<Engine::DecalProjector>> listProjector;
    std::vector<Engine::Handle<Engine::Transform>> listTransform;
    bool StartInited = false;

    bool m_bInited = false;
    std::vector<float> m_listShapeConeRadius;
    std::vector<Engine::Vector3> m_listTransform;
    std::vector<float> m_listStartSpeed;
    std::vector<float> m_listLifetime;
    std::vector<Engine::Vector2> m_listProjector;
    std::map<std::string, ParticleSystemStartSizeData> cachePsData;

protected:
    void awake() override;
    void start() override;

private:
    void bind();

    std::map<std::string, std::vector<std::string>> m_paths;
    bool m_bBound = false;
};

// Applies its own Scale once, when it first runs; not a ModifyBase.
class InitScaleModify : public Engine::Component {
public:
    void Init();
    void SetSize(float size);

    // Template fields: "Scale" and the lists (child paths) "listPSCurve",
    // "listPSConstant", "listPSShape", "listPS3DStartSize",
    // "listPS3DRandomStartSize", "listTransform".
    void deserialize(const nlohmann::json& fields) override;

    float Scale = 1.0F;
    std::vector<Engine::Handle<Engine::ParticleSystem>> listPSCurve;
    std::vector<Engine::Handle<Engine::ParticleSystem>> listPSConstant;
    std::vector<Engine::Handle<Engine::ParticleSystem>> listPSShape;
    std::vector<Engine::Handle<Engine::ParticleSystem>> listPS3DStartSize;
    std::vector<Engine::Handle<Engine::ParticleSystem>> listPS3DRandomStartSize;
    std::vector<Engine::Handle<Engine::Transform>> listTransform;

    std::vector<Engine::Vector2> m_listPSCurve; // (max, min)
    std::vector<float> m_listPSConstant;
    std::vector<float> m_listPSShape;
    std::vector<Engine::Vector3> m_listPS3DStartSize;
    std::vector<Engine::Vector3> m_listPS3DRandomStartSize; // maxima, then minima, per system
    std::vector<Engine::Vector3> m_listTransform;

protected:
    void awake() override;
    void start() override;

private:
    std::map<std::string, std::vector<std::string>> m_paths;
};

} // namespace HotFix_Common
