#pragma once
// The per-unit skill view controllers, made by class name through
// SkillControllerBase::AddByName ("HotFix_BattleView." + ctrl). Each loads
// its effect once (the standard load: a template instantiated asynchronously
// and dropped when it arrives after SetDestroy) and, on a pooled view's
// next Init, only resets the effect it holds. Main thread.

#include "scene/skill/SkillControllerBase.h"
#include "scene/skill/UnitEffectScripts.h"

#include "services/assets/ABManager.h"

namespace Engine {
class ParticleSystem;
} // namespace Engine

namespace HotFix_Common {

// An effect of `bundle`, parented under the controller and bound as the
// player (its AnimationPlay, stopped); sized with the unit attack distance
// when `sized`. Reuse stops the player.
class PlayerEffectController : public SkillControllerBase {
public:
    void Init(SkillData& skill, UnitController* unitView) override;

protected:
    PlayerEffectController(std::string bundle, std::string name, bool sized)
        : m_bundle(std::move(bundle)), m_name(std::move(name)), m_sized(sized)
    {}
    // Restarts the player (stop, then play at attack speed); the controller
    // goes to the unit view's position.
    void RestartAtUnit();
    // Sizes the arrived effect (when sized): its JSCModify, the unit attack distance.
    virtual void Size(Engine::GameObject& effect);
    Engine::Handle<Engine::GameObject> m_effect;

private:
    std::string m_bundle;
    std::string m_name;
    bool m_sized;
    bool m_bLoading = false;
};

class DemonSkillController : public PlayerEffectController {
public:
    DemonSkillController() : PlayerEffectController(ABManager::TemplateMagic, "DemonSkill0", true) {}
    void OnStart(BattleUnitObject* target) override;
    void Attack(std::span<const TargetObject> targets) override;
};

class DoomAttackController : public PlayerEffectController {
public:
    DoomAttackController() : PlayerEffectController(ABManager::TemplateMagic, "DoomSkill0", true) {}
    void OnStart(BattleUnitObject* target) override;
};

class TemplarSkillController : public PlayerEffectController {
public:
    TemplarSkillController() : PlayerEffectController(ABManager::TemplateMagic, "HammerStrike", true) {}
    void OnStart(BattleUnitObject* target) override;
};

class TitanAttackController : public PlayerEffectController {
public:
    TitanAttackController() : PlayerEffectController(ABManager::TemplateMagic, "titan_attack", false) {}
    void Attack(std::span<const TargetObject> targets) override;
};

class TitanSkillController : public PlayerEffectController {
public:
    TitanSkillController() : PlayerEffectController(ABManager::TemplateMagic, "TitanSkill0", true) {}
    void Attack(std::span<const TargetObject> targets) override;
};

// "sdt", sized at each start rather than on arrival.
class SDTAttackController : public PlayerEffectController {
public:
    SDTAttackController() : PlayerEffectController(ABManager::TemplateMagic, "sdt", false) {}
    void OnStart(BattleUnitObject* target) override;
};

// "CK": sized by its ModifyBase with the skill's attack distance; the unit
// and the effect's skeletons run at attack speed.
class WidowSkillController : public PlayerEffectController {
public:
    WidowSkillController() : PlayerEffectController(ABManager::TemplateMagic, "CK", true) {}
    void OnStart(BattleUnitObject* target) override;

protected:
    void Size(Engine::GameObject& effect) override;
};

// "SoulTowerAttack": its particle system is the fire, played at each start.
class SoulTowerAttackController : public SkillControllerBase {
public:
    void Init(SkillData& skill, UnitController* unitView) override;
    void OnStart(BattleUnitObject* target) override;

private:
    Engine::Handle<Engine::ParticleSystem> m_fire;
    bool m_bLoading = false;
};

// The unit template's own attack object
// "FE_scorpio3_pivot/pt/bunker_attack", shown and played at a start on a
// target with a view while the unit is rendered.
class BunkerTowerAttackController : public SkillControllerBase {
public:
    void Init(SkillData& skill, UnitController* unitView) override;
    void OnStart(BattleUnitObject* target) override;
    // Hides the attack object.
    void MoveEnd();

private:
    Engine::Handle<Engine::GameObject> m_attack;
};

// "DwarfAttack", at scene level: a beam from the unit towards the target.
class DwarfAttackController : public SkillControllerBase {
public:
    void Init(SkillData& skill, UnitController* unitView) override;
    void OnStart(BattleUnitObject* target) override;
    // Destroys the effect, so the next Init loads a new one; not the base.
    void End() override;

private:
    Engine::Handle<Engine::GameObject> m_effect;
    Engine::Handle<Engine::ParticleSystem> m_beam;
    bool m_bLoading = false;
};

// "explosion-631" of "ani/bullets", shown on a hero or soldier target.
class OriginAttackController : public SkillControllerBase {
public:
    void Init(SkillData& skill, UnitController* unitView) override;
    void Attack(std::span<const TargetObject> targets) override;

private:
    Engine::Handle<Engine::GameObject> m_effect;
    bool m_bLoading = false;
};

// Drives the DDLHScript of the unit's animation object.
class DDLHAttackController : public SkillControllerBase {
public:
    void OnStart(BattleUnitObject* target) override;
    void Attack(std::span<const TargetObject> targets) override;
    // Hides the script's particles; not the base (the state stays).
    void End() override;

private:
    DDLHScript* GetScript();
    Engine::Handle<DDLHScript> m_script;
};

// Restarts the shock wave of the unit's SanTiScript at each start.
class STAttackController : public SkillControllerBase {
public:
    void Init(SkillData& skill, UnitController* unitView) override;
    void OnStart(BattleUnitObject* target) override;

private:
    Engine::Handle<SanTiScript> m_script;
};

// Behave as the plain controller.
class RSDAttackController : public SkillControllerBase {};
class TribeTowerAttackController : public SkillControllerBase {};

} // namespace HotFix_Common
