/*
 * Creates skill view controllers by class name and carries out the run they share. Init binds the
 * controller to a skill and its unit and loads the skin, OnStart clears the per-run flags and sets
 * the unit view's state, OnUpdate shows the skin and plays the sound when the skill time reaches
 * them, and Stop returns the view to idle. The skill is held by raw pointer, so the controller
 * reports to it when it goes; the unit is held weakly and the scene view by handle. Templates are
 * requested through LoadEffect, which drops what arrives for a controller that is gone.
 */
#include "scene/skill/SkillControllerBase.h"

#include "scene/detail/SceneFind.h"
#include "scene/detail/SceneLog.h"
#include "scene/effect/AnimationPlay.h"
#include "scene/effect/SizeModify.h"
#include "scene/skill/IceElementAttackController.h"
#include "scene/skill/LaserControllers.h"
#include "scene/skill/PuppeterAttackController.h"
#include "scene/skill/SkillControllers.h"
#include "scene/skill/WolfAttackController.h"
#include "scene/unit/StateType.h"
#include "scene/unit/UnitControllerBase.h"

#include "battle/model/skill/SkillBase.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"

namespace HotFix_Common {

// ---- The registry -------------------------------------------------------------------

namespace {

// addComponent needs the type at compile time while the name is known only at run time, so each
// class gets its own small function to store under its name.
template <class T>
SkillControllerBase::Factory Make()
{
    return [](Engine::GameObject& o) -> SkillControllerBase* { return o.addComponent<T>(); };
}

const std::map<std::string, SkillControllerBase::Factory>& Registry()
{
    // Built on first use and unchanged afterwards. A new controller class has to be entered here,
    // or AddByName gives its units the plain controller.
    static const std::map<std::string, SkillControllerBase::Factory> registry = [] {
        const std::string ns = "HotFix_BattleView.";
        std::map<std::string, SkillControllerBase::Factory> r;
        // The one key without the prefix. Lookup is by exact text, so "WolfAttackController" alone
        // is not found.
        r["SkillController"] = Make<SkillControllerBase>();
        r[ns + "BartizanAttackController"] = Make<BartizanAttackController>();
        r[ns + "DHJSAttackController"] = Make<DHJSAttackController>();
        r[ns + "BunkerTowerAttackController"] = Make<BunkerTowerAttackController>();
        r[ns + "DwarfAttackController"] = Make<DwarfAttackController>();
        r[ns + "SoulTowerAttackController"] = Make<SoulTowerAttackController>();
        r[ns + "WidowSkillController"] = Make<WidowSkillController>();
        r[ns + "DDLHAttackController"] = Make<DDLHAttackController>();
        r[ns + "STAttackController"] = Make<STAttackController>();
        r[ns + "DemonSkillController"] = Make<DemonSkillController>();
        r[ns + "DoomAttackController"] = Make<DoomAttackController>();
        r[ns + "OriginAttackController"] = Make<OriginAttackController>();
        r[ns + "RSDAttackController"] = Make<RSDAttackController>();
        r[ns + "SDTAttackController"] = Make<SDTAttackController>();
        r[ns + "TemplarSkillController"] = Make<TemplarSkillController>();
        r[ns + "TitanAttackController"] = Make<TitanAttackController>();
        r[ns + "TitanSkillController"] = Make<TitanSkillController>();
        r[ns + "TribeTowerAttackController"] = Make<TribeTowerAttackController>();
        r[ns + "IceElementAttackController"] = Make<IceElementAttackController>();
        r[ns + "PuppeterAttackController"] = Make<PuppeterAttackController>();
        r[ns + "WolfAttackController"] = Make<WolfAttackController>();
        return r;
    }();
    return registry;
}

} // namespace

bool SkillControllerBase::Known(const std::string& className) { return Registry().contains(className); }

SkillControllerBase* SkillControllerBase::AddByName(Engine::GameObject& object, const std::string& className)
{
    const auto& registry = Registry();
    if (const auto it = registry.find(className); it != registry.end())
        return it->second(object);
    // The plain controller still handles state, skin and sound, so a wrong name costs only the
    // special effect.
    LogErrorOnce("SkillController: no controller class \"" + className + "\"; " + object.name() +
                 " gets the plain controller");
    return object.addComponent<SkillControllerBase>();
}

// Returns a reference, so assigning to the result replaces the loader for the whole family.
SkillControllerBase::Instantiate& SkillControllerBase::Loader()
{
    static Instantiate loader = [](const std::string& bundle, const std::string& name,
                                   std::function<void(Engine::GameObject*)> arrived) {
        SimpleLoader::InstantiateSceneObjectAsync(bundle, name, std::move(arrived));
    };
    return loader;
}

// ---- Reading the unit ------------------------------------------------------------------

const SkillData* SkillControllerBase::skillData() const noexcept { return Unit() ? m_skillData : nullptr; }

void SkillControllerBase::onDestroy()
{
    // The skill lives no longer than its unit: with the unit gone there is
    // no skill to tell.
    if (m_skillData && !m_unit.expired())
        m_skillData->ControllerGone(this);
    // Cleared so that the destructor, which runs later, does not tell the skill a second time.
    m_skillData = nullptr;
}

SkillControllerBase::~SkillControllerBase()
{
    if (m_skillData && !m_unit.expired())
        m_skillData->ControllerGone(this);
}

// The lock lasts only for this expression. The pointer is borrowed for immediate use; keep m_unit,
// not the result, across frames or in a callback.
BattleUnitObject* SkillControllerBase::Unit() const noexcept { return m_unit.lock().get(); }

// Without a unit the speed is 1, so effects play at their normal rate.
float SkillControllerBase::AttackSpeed() const noexcept
{
    const BattleUnitObject* unit = Unit();
    return unit ? static_cast<float>(unit->m_fixAttackSpeed) : 1.0F;
}

float SkillControllerBase::UnitAttackDistance() const noexcept
{
    const BattleUnitObject* unit = Unit();
    return unit ? static_cast<float>(unit->m_fixAttackDistance) : 0.0F;
}

UnitControllerBase* SkillControllerBase::UnitScene() const noexcept { return m_unitScene.get(); }

UnitController* SkillControllerBase::unitView() const noexcept
{
    // m_bSceneView separates a view that was followed by handle and is now gone, which gives null,
    // from one that was never a UnitControllerBase, whose plain pointer is returned as it is.
    if (m_bSceneView && !m_unitScene.get())
        return nullptr;
    return m_unitController;
}

// SetDestroy is permanent, but a lost scene view is not: the next Init with a live view makes this
// false again.
bool SkillControllerBase::Destroyed() const noexcept { return m_bDestroied || (m_bSceneView && !m_unitScene.get()); }

void SkillControllerBase::LoadEffect(const std::string& bundle, const std::string& name,
                                     std::function<void(Engine::GameObject&)> arrived)
{
    Engine::Handle<SkillControllerBase> self(this);
    // `arrived` runs only after the handle has found the controller alive, which is why the
    // callbacks passed in here may capture `this`.
    Loader()(bundle, name, [self, arrived = std::move(arrived)](Engine::GameObject* effect) {
        // `arrived` takes a reference, so a null result ends here without a call.
        if (!effect)
            return;
        SkillControllerBase* controller = self.get();
        if (!controller || controller->Destroyed()) {
            effect->destroy();
            return;
        }
        arrived(*effect);
    });
}

void SkillControllerBase::Parent(Engine::GameObject& effect, float x, float y, float z)
{
    effect.transform().setParent(&transform(), false);
    effect.transform().setLocalPosition({x, y, z});
}

// ---- The run -------------------------------------------------------------------------------

void SkillControllerBase::Init(SkillData& skill, UnitController* unitView)
{
    m_unitController = unitView;
    // Null for any other implementation of UnitController; the controller then works through the
    // interface alone.
    m_unitScene = dynamic_cast<UnitControllerBase*>(unitView);
    m_bSceneView = m_unitScene.get() != nullptr;
    m_transform = &transform();
    // A pooled view bound again: the skill it served before calls it no more.
    if (m_skillData && m_skillData != &skill)
        m_skillData->ControllerGone(this);
    m_skillData = &skill;
    m_unit = skill.Unit() ? skill.Unit()->weak_from_this() : std::weak_ptr<BattleUnitObject>{};
    const std::string& skin = skill.basicData().skillControllerData().skin;
    if (skin.empty())
        return;
    if (Engine::GameObject* view = m_skillView.get()) {
        view->setActive(false);
        return;
    }
    // The pending callback reads the unit and the skill when it arrives, so it serves the newest
    // binding and no second request is needed.
    if (m_bSkinLoading)
        return;
    m_bSkinLoading = true;
    LoadEffect(ABManager::TemplateMagic, skin, [this](Engine::GameObject& view) {
        m_bSkinLoading = false;
        m_skillView = &view;
        const BattleUnitObject* unit = Unit();
        // Without a unit or a main target the skin keeps the size of its template.
        if (auto* modify = FindInChildren<JSCModify>(view); modify && unit && m_skillData)
            if (const SkillTargetData* main = m_skillData->getMainTarget())
                modify->SetSize(static_cast<float>(main->AttackDistance()));
        const float s = unit ? unit->m_fScale : 1.0F;
        Parent(view);
        view.transform().setLocalScale({s, s, s});
        view.setActive(false);
    });
}

void SkillControllerBase::OnStart(BattleUnitObject*)
{
    // Reset before the early return, so a run that finds no view or skill still leaves no flags
    // from the last one.
    m_bAudioPlayed = false;
    m_bSkillSkinShowed = false;
    UnitController* view = unitView();
    if (!view || !skillData())
        return;
    // Every type other than Skill shows as an attack.
    const StateType state = m_skillData->skillType == SkillType::Skill ? StateType::SKILL : StateType::ATTACK;
    view->FSMControlSetState(static_cast<std::int32_t>(state), false);
}

void SkillControllerBase::OnUpdate(float skillTime)
{
    const SkillData* skill = skillData();
    if (!skill)
        return;
    // The flag waits for the view as well as for the time. With a delay of 0.3 s and a skin that
    // arrives at 0.5 s, the first update after the arrival shows it.
    if (!m_bSkillSkinShowed) {
        if (Engine::GameObject* view = m_skillView.get();
            view && skillTime >= skill->basicData().skillControllerData().skin_delay) {
            m_bSkillSkinShowed = true;
            view->setActive(true);
            Play();
        }
    }
    if (!m_bAudioPlayed) {
        const auto& audio = skill->basicData().skillAudio();
        // The test is "at or past", since updates rarely hit the exact time. For a sound at 0.25 s
        // with updates at 0.2 and 0.3, it plays at 0.3.
        if (audio && skillTime >= audio->AtTime() && !audio->Audio().empty()) {
            if (UnitController* view = unitView())
                view->PlaySound(audio->Audio());
            // Set even when there is no view to play the sound, so it does not follow late in the
            // same run.
            m_bAudioPlayed = true;
        }
    }
}

// Plays the AnimationPlay on the skin itself. Stop acts on m_animationPlay instead, which derived
// classes set to their own effect and this class leaves null.
void SkillControllerBase::Play()
{
    if (Engine::GameObject* view = m_skillView.get())
        if (auto* play = view->getComponent<AnimationPlay>())
            play->Play(AttackSpeed());
}

void SkillControllerBase::Stop()
{
    if (AnimationPlay* play = m_animationPlay.get())
        play->Stop();
    if (UnitController* view = unitView())
        view->FSMControlSetState(static_cast<std::int32_t>(StateType::IDLE), true);
}

void SkillControllerBase::Attack(std::span<const TargetObject>) {}

} // namespace HotFix_Common
