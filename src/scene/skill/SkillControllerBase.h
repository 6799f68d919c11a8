#pragma once
// sim-float: skill time, skin delay, attack speed and distances are view values
// The scene side of SkillController: the plain skill view controller and
// base of its family. A component on the child "[skill]<id>" of a unit's
// view object; the skill calls it from inside the logic tick. It sets the
// unit view's attack or skill state at the start of a run, shows the skill's
// skin (a template of the magic templates bundle) once per run after its delay, plays the
// skill's sound once per run and returns the unit view to idle on Stop. It
// reads the model only. Pooled unit views keep their controllers, so Init
// comes again on every reuse and resets what the controller holds instead of
// loading it again; after SetDestroy every load that arrives is destroyed.
// Main thread.

#include "battle/view/SkillController.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace HotFix_Common {

class AnimationPlay;
class BattleUnitObject;
class UnitControllerBase;

class SkillControllerBase : public Engine::Component, public SkillController {
public:
    // A controller on an object that never became active gets no onDestroy:
    // it lets go of its skill here.
    ~SkillControllerBase() override;

    // ---- SkillController ---------------------------------------------------------
    void OnStart(BattleUnitObject* startTarget) override;
    void Init(SkillData& skill, UnitController* unitView) override;
    void Stop() override;
    void Attack(std::span<const TargetObject> targets) override;
    void End() override { Stop(); }
    void OnUpdate(float skillTime) override;

    // Plays the skin's AnimationPlay at the unit's attack speed.
    void Play();
    // Final: later loads destroy what they bring.
    void SetDestroy() noexcept { m_bDestroied = true; }

    [[nodiscard]] const SkillData* skillData() const noexcept;
    // The unit view while it exists.
    [[nodiscard]] UnitController* unitView() const noexcept;
    [[nodiscard]] Engine::GameObject* SkillView() const noexcept { return m_skillView.get(); }
    [[nodiscard]] bool Destroyed() const noexcept;
    [[nodiscard]] bool SkinShowed() const noexcept { return m_bSkillSkinShowed; }
    [[nodiscard]] bool AudioPlayed() const noexcept { return m_bAudioPlayed; }

    // ---- The registry of the family -------------------------------------------------
    using Factory = std::function<SkillControllerBase*(Engine::GameObject&)>;
    // The controller of class `className` ("SkillController" or
    // "HotFix_BattleView." + ctrl) added to `object`; a name no class has
    // gets the plain controller and an error line.
    static SkillControllerBase* AddByName(Engine::GameObject& object, const std::string& className);
    [[nodiscard]] static bool Known(const std::string& className);

    // Where templates come from: the scene sets the asset loader; tests set
    // their own. Called with bundle, template name and the arrival callback.
    using Instantiate =
        std::function<void(const std::string&, const std::string&, std::function<void(Engine::GameObject*)>)>;
    static Instantiate& Loader();

    void SkillGone(SkillData& skill) override
    {
        if (m_skillData == &skill)
            m_skillData = nullptr;
    }

protected:
    // Tells the skill that its controller goes.
    void onDestroy() override;

    // The unit, while it lives.
    [[nodiscard]] BattleUnitObject* Unit() const noexcept;
    [[nodiscard]] float AttackSpeed() const noexcept;
    [[nodiscard]] float UnitAttackDistance() const noexcept;
    [[nodiscard]] UnitControllerBase* UnitScene() const noexcept;
    // An effect template of `bundle` to `arrived` on the main thread; what
    // arrives after SetDestroy is destroyed and `arrived` not called.
    void LoadEffect(const std::string& bundle, const std::string& name,
                    std::function<void(Engine::GameObject&)> arrived);
    // Unit track 0: `once`, then "stand" looping.
    void UnitTrack(const char* once);
    // Makes `effect` a child of this object at local position `at`.
    void Parent(Engine::GameObject& effect, float x = 0.0F, float y = 0.0F, float z = 0.0F);

    SkillData* m_skillData = nullptr;
    std::weak_ptr<BattleUnitObject> m_unit;
    Engine::Handle<Engine::Transform> m_transform;
    UnitController* m_unitController = nullptr;
    // The scene's unit view, followed by handle: once it is gone the
    // controller counts as destroyed and never calls it.
    Engine::Handle<UnitControllerBase> m_unitScene;
    bool m_bSceneView = false;
    Engine::Handle<AnimationPlay> m_animationPlay;
    Engine::Handle<Engine::GameObject> m_skillView;
    bool m_bSkillSkinShowed = false;
    bool m_bAudioPlayed = false;
    bool m_bDestroied = false;

private:
    bool m_bSkinLoading = false;
};

} // namespace HotFix_Common
