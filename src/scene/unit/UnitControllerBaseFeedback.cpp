// What the model shows on a unit: numbers, heals, attribute icons, energy,
// hit skins, extra animations (immunity), the rebound line, the knock-off,
// sounds, the spawn voice, and the hit-view holders prepared at binding.
// Presentation only: nothing here writes the simulation.
// Sections: numbers and icons | hit skins | extra animations | knock-off and sounds | binding
#include "scene/detail/SceneLayers.h"
#include "scene/detail/SceneLog.h"
#include "scene/effect/AnimationPlay.h"
#include "scene/effect/EffectParts.h"
#include "scene/effect/SizeModify.h"
#include "scene/pool/CachedSceneObject.h"
#include "scene/pool/LoadPreloadRes.h"
#include "scene/pool/PoolLoader.h"
#include "scene/pool/VisibleTrigger.h"
#include "scene/text/FloatText.h"
#include "scene/text/FloatTextUtils.h"
#include "scene/unit/SkillTargetHitViewUtils.h"
#include "scene/unit/UnitControllerBase.h"

#include "battle/model/card/CardBase.h"
#include "battle/model/skill/HitEffect.h"
#include "battle/model/skill/HitSkin.h"
#include "battle/model/skill/MakeUnitBase.h"
#include "battle/model/skill/SkillBase.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/skill/SkillEffectData.h"
#include "battle/model/skill/SkillTargetBase.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitManager.h"
#include "battle/view/SkillController.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/effects/LineRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lockstep/CardType.h"
#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"
#include "services/media/AudioManager.h"
#include "services/util/RoutineManager.h"

#include <algorithm>

namespace HotFix_Common {

namespace {

// Shows a unit's battle feedback and prepares the objects it needs. Loaded visuals share one path:
// the method checks its own state, asks a loader for the object, and the callback checks through a
// handle that its anchor still exists, because the unit may be gone when the object arrives.
// InitSkillHitView belongs before the rest: it fills m_skillTargetHitViewUtils, where ShowHitSkin
// looks for its holder, and m_listAnimation, without whose line entry ShowFantan draws nothing.
// Numbers, icons and hit skins take their place from m_hitPoint, and a missing hit point means
// nothing is shown.
constexpr const char* kImmunity = "mianyi_near";
constexpr const char* kReboundLine = "fantan_line";
constexpr float kReboundSeconds = 0.3F;

// Uses the battle pool's shared loader while a pool exists, else the bundle loader. Callers use
// the result without a null test, so both branches have to give a loader.
std::shared_ptr<PoolLoader> ViewLoader()
{
    LoadPreloadRes* pool = LoadPreloadRes::getInstance();
    return pool ? pool->SharedLoader() : PoolLoader::Bundles();
}

// Destroys `object` after `seconds` of game time, unless it went before.
void DestroyAfter(Engine::GameObject& object, float seconds)
{
    AfterSeconds(object, seconds, [](Engine::GameObject& o) { o.destroy(); });
}

// The jump of a floating icon or number: half size growing to full in 0.5 s
// and a random push of its body (the engine's random, never the battle's).
void Jump(Engine::GameObject& object)
{
    Engine::Transform& own = object.transform();
    // The half size is set before the tween is built, so the growth runs from 0.5 to 1.
    own.setLocalScale({0.5F, 0.5F, 0.5F});
    auto sequence = Engine::Tweens::sequence();
    sequence->append(Engine::Tweens::scale(own, 1.0F, 0.5F)->setEase(Engine::Ease::OutQuad));
    // The link to the transform's life token ends the tween with the object, so it can't write to
    // a destroyed transform.
    sequence->setTarget(&own).setLink(own.lifeToken());
    if (auto* body = object.getComponent<Engine::Rigidbody>()) {
        // A kinematic body ignores forces, so the flag is cleared before the push. The velocity is
        // zeroed so that the push alone decides the flight. An object without a body only grows.
        body->isKinematic = false;
        body->velocity = {};
        body->addForce(FloatText::RandomForce());
    }
}

Engine::Text* TextAt(Engine::GameObject& root, std::string_view path)
{
    // Gives null both when the path leads nowhere and when the object there has no text component.
    Engine::Transform* t = root.transform().find(path);
    return t ? t->gameObject().getComponent<Engine::Text>() : nullptr;
}

// The battle template `name` placed at the hit point with `text` on its label
// at `labelPath`, then handed to `then`; one that arrives after the hit point
// is gone is destroyed.
template <class Then>
void FloatAtHitPoint(Engine::Handle<Engine::Transform> hitPoint, const char* name, const char* labelPath,
                     std::string text, Then then)
{
    // The load may finish after the caller has returned, so the text is moved into the closure.
    // labelPath is kept as a bare pointer and must outlive the load, as a string literal does.
    ViewLoader()->Instantiate(ABManager::TemplateBattle, name,
                              [hitPoint, labelPath, text = std::move(text), then](Engine::GameObject* made) {
                                  if (!made)
                                      return;
                                  const Engine::Transform* at = hitPoint.get();
                                  if (!at) {
                                      made->destroy();
                                      return;
                                  }
                                  // The position is read on arrival, not at the request, and set
                                  // once in world space: the float doesn't follow the unit
                                  // afterwards.
                                  made->transform().setPosition(at->position());
                                  if (Engine::Text* label = TextAt(*made, labelPath))
                                      label->setText(text);
                                  then(*made);
                              });
}

} // namespace

// ---- Numbers and icons ------------------------------------------------------------------

const char* UnitControllerBase::HealEffectOf(std::int32_t hp) noexcept
{
    // Both bounds are inclusive: 300 takes the third effect and 50 the first, while 51 to 299 take
    // the second. Zero and negative amounts fall to the first.
    if (hp >= 300)
        return "huixue-3";
    if (hp <= 50)
        return "huixue-1";
    return "huixue-2";
}

// An empty name means the effect has no icon, and ShowAttributeChange then shows nothing at all.
// Only ids 3 and 4 look at the sign, with zero counted as down; 8 and 18 have one icon whatever
// the value.
std::string UnitControllerBase::AttributeIconOf(std::int32_t effectId, LockStep::Fix64 value)
{
    switch (effectId) {
    case 3:
    case 4:
        return value > LockStep::Fix64::Zero ? "atk_damage_up" : "atk_damage_down";
    case 8:
        return "defence_down";
    case 18:
        return "move_up";
    default:
        return {};
    }
}

// Zero takes the second colour, in step with AttributeIconOf, which counts it as down. No plus
// sign is added here, unlike in EnergyTextOf.
std::string UnitControllerBase::AttributeTextOf(LockStep::Fix64 value)
{
    const std::string text = value.ToString();
    return value > LockStep::Fix64::Zero ? "<color=white>" + text + "</color>" : "<color=#6f3607>" + text + "</color>";
}

// The plus is written by hand because to_string only writes a minus: 5 becomes "+5" in green, -3
// becomes "-3" in blue. Zero gives an empty text, which ShowDecEnergy avoids by returning early.
std::string UnitControllerBase::EnergyTextOf(std::int32_t energy)
{
    if (energy == 0)
        return {};
    if (energy < 0)
        return "<color=blue>" + std::to_string(energy) + "</color>";
    return "<color=#00BF30>+" + std::to_string(energy) + "</color>";
}

void UnitControllerBase::ShowHurtText(LockStep::Fix64 amount)
{
    const Engine::Transform* hit = m_hitPoint.get();
    if (!hit || !IsUnitInRender())
        return;
    // The floored whole amount (the 64-bit conversion rounds toward minus infinity).
    const auto whole = static_cast<std::int32_t>(static_cast<std::int64_t>(amount));
    // The style follows the unrounded amount and the number the floored one: 0.4 takes FloatText1
    // with 0, and -0.5 takes FloatTextDamage with -1.
    FloatTextUtils::Show(amount > LockStep::Fix64::Zero ? "FloatText1" : "FloatTextDamage", whole, hit->position());
}

void UnitControllerBase::ShowAddHpAnimation(std::int32_t hp)
{
    // Only destruction stops a heal here. IsUnitInRender isn't asked, unlike for the numbers and
    // icons.
    if (m_bDestroyed)
        return;
    const Engine::Handle<UnitControllerBase> self(this);
    ViewLoader()->Instantiate(ABManager::AniBullets, HealEffectOf(hp), [self](Engine::GameObject* effect) {
        if (!effect)
            return;
        UnitControllerBase* view = self.get();
        // Folds three tests into one pointer: the view is alive, isn't marked destroyed and still
        // has its hit point. If one fails, the effect has no place and is destroyed instead of
        // being left in the scene.
        Engine::Transform* hit = view && !view->m_bDestroyed ? view->m_hitPoint.get() : nullptr;
        if (!hit) {
            effect->destroy();
            return;
        }
        effect->transform().setParent(&view->transform(), false);
        // The effect hangs on this transform, not on the hit point, and borrows the hit point's
        // local position. The two places agree as long as the hit point is a direct child of this
        // transform.
        effect->transform().setLocalPosition(hit->localPosition());
        if (auto* size = effect->getComponent<JSCModify>())
            size->SetSize(1.0F);
        else
            LogErrorOnce("UnitController: heal effect " + effect->name() + " has no JSCModify");
        DestroyAfter(*effect, 1.0F);
    });
}

// Two loads run one after the other: first the floating template with its text, then the icon
// sprite. Effects without an icon return before either starts.
void UnitControllerBase::ShowAttributeChange(std::int32_t effectId, const SkillEffectData& effect)
{
    if (!IsUnitInRender() || !m_hitPoint.get())
        return;
    const LockStep::Fix64 value = effect.Value;
    const std::string icon = AttributeIconOf(effectId, value);
    if (icon.empty())
        return;
    FloatAtHitPoint(
        m_hitPoint, "FloatImageText1", "Canvas/Text", AttributeTextOf(value), [icon](Engine::GameObject& made) {
            // The float can be destroyed while its sprite loads, so the second callback gets its
            // own handle to it.
            const Engine::Handle<Engine::GameObject> object(&made);
            SimpleLoader::LoadSpriteAsync(ABManager::ImagesBattle, icon, Engine::Handle<Engine::Object>(&made),
                                          [object](std::shared_ptr<Engine::Sprite> sprite) {
                                              Engine::GameObject* o = object.get();
                                              if (!o)
                                                  return;
                                              Engine::Transform* image = o->transform().find("Canvas/Image");
                                              auto* picture =
                                                  image ? image->gameObject().getComponent<Engine::Image>() : nullptr;
                                              // The jump starts only once the picture is set.
                                              // Without an image or a sprite the float stays still
                                              // with its text.
                                              if (picture && sprite) {
                                                  picture->setSprite(std::move(sprite));
                                                  Jump(*o);
                                              }
                                              // The half second counts from the sprite's answer,
                                              // so it covers the whole growth in Jump however long
                                              // the load took. It also runs when the sprite
                                              // failed, so that the float doesn't stay.
                                              DestroyAfter(*o, 0.5F);
                                          });
        });
}

void UnitControllerBase::ShowDecEnergy(std::int32_t energy)
{
    // Zero is turned away before the load, since its text would be empty.
    if (!IsUnitInRender() || energy == 0 || !m_hitPoint.get())
        return;
    FloatAtHitPoint(m_hitPoint, "FloatTextTMP", "Canvas/Text (TMP)", EnergyTextOf(energy),
                    [](Engine::GameObject& made) {
                        Jump(made);
                        // The text never removes itself: it goes when its growth is over.
                        DestroyAfter(made, 0.5F);
                    });
}

// Places a hit skin in one of two ways. With `parent` it becomes a sibling of this view, stays at
// the spot of the hit while the unit moves on, and is destroyed after 2 seconds. Without it the
// skin hangs on `at`, moves with the unit and gets no timer here.
void UnitControllerBase::PlaceHitObject(Engine::GameObject& object, Engine::Transform& at, bool parent, bool bottom)
{
    Engine::Transform& own = object.transform();
    if (parent) {
        // In world space the bottom is ground height, y = 0, whatever the height of the hit point.
        Engine::Vector3 world = at.position();
        if (bottom)
            world.y = 0.0F;
        own.setParent(transform().parent(), true);
        own.setPosition(world);
        DestroyAfter(object, 2.0F);
    } else {
        own.setParent(&at, false);
        // The bottom offset cancels the hit point's own height: at local y 1.5 the skin sits at
        // -1.5, level with the origin of the hit point's parent.
        own.setLocalPosition(bottom ? Engine::Vector3{0.0F, -at.localPosition().y, 0.0F} : Engine::Vector3{});
    }
    object.setActive(true);
    if (AnimationPlay* animation = object.getComponent<AnimationPlay>()) {
        const BattleUnitObject* unit = Unit();
        // An object that ShowHitSkin reuses may have played before, so it is reset before each
        // play.
        animation->Reset();
        // The animation keeps pace with the unit's attack speed, and runs at 1 when there is no
        // unit.
        animation->Play(unit ? static_cast<float>(unit->m_fixAttackSpeed) : 1.0F);
    }
}

void UnitControllerBase::ShowHitSkin(const SkillTargetData& node)
{
    // A node that was never given a holder shows nothing, even if the hit point already has a
    // matching child.
    if (!node.HitViewUtils())
        return;
    // The holder is reached through this view's own handles: the node's raw
    // link may outlive a holder that went with a destroyed view object.
    SkillTargetHitViewUtils* holder = nullptr;
    // Dead handles are skipped before Target() is called. The holder may stay null, and then only
    // skins already under the hit point can be shown.
    for (const auto& each : m_skillTargetHitViewUtils)
        if (each.get() && each->Target() == &node)
            holder = each.get();
    for (const HitSkin& skin : node.skillTargetBase().HitSkinList()) {
        Engine::Transform* hit = m_hitPoint.get();
        if (!hit)
            return;
        // IsNull has to be tested before the name is dereferenced below.
        if (skin.Type() != HitSkin::HitType::Hit || skin.IsNull())
            continue;
        const bool parent = skin.Parent();
        const bool bottom = skin.Valign() == HitSkin::ValignType::Bottom;
        // A child of the hit point with the skin's name is played again in place of a new request.
        // One that was placed with `parent` has left the hit point, so this search doesn't find
        // it.
        if (Engine::Transform* child = hit->findChild(*skin.Skin())) {
            PlaceHitObject(child->gameObject(), *hit, parent, bottom);
            continue;
        }
        if (!holder)
            continue;
        const Engine::Handle<UnitControllerBase> self(this);
        // The flags are captured by value because the holder may deliver the object after this
        // loop and its `skin` reference are gone.
        holder->GetHitView(*skin.Skin(), [self, parent, bottom](Engine::GameObject& object) {
            UnitControllerBase* view = self.get();
            Engine::Transform* at = view && !view->m_bDestroyed ? view->m_hitPoint.get() : nullptr;
            if (!at) {
                object.destroy();
                return;
            }
            view->PlaceHitObject(object, *at, parent, bottom);
        });
    }
}

// Unlike ShowHitSkin, this neither looks for an existing child nor needs a holder: each call
// requests a new object from the loader for every usable skin.
void UnitControllerBase::ShowBuffHitSkin(const SkillTargetData& node)
{
    for (const HitSkin& skin : node.skillTargetBase().HitSkinList()) {
        if (m_bDestroyed || !m_view.get())
            return;
        if (skin.Type() != HitSkin::HitType::Hit || skin.IsNull())
            continue;
        const Engine::Handle<UnitControllerBase> self(this);
        // The name is copied because the callback may run after the node's data has changed or
        // gone.
        const std::string name = *skin.Skin();
        const bool parent = skin.Parent();
        const bool bottom = skin.Valign() == HitSkin::ValignType::Bottom;
        ViewLoader()->Instantiate(
            ABManager::AniBullets, name, [self, name, parent, bottom](Engine::GameObject* object) {
                if (!object)
                    return;
                UnitControllerBase* view = self.get();
                Engine::Transform* at =
                    view && !view->m_bDestroyed && view->m_view.get() ? view->m_hitPoint.get() : nullptr;
                if (!at) {
                    object->destroy();
                    return;
                }
                // With the skin's name on it, an object left under the hit point can be found and
                // reused by ShowHitSkin.
                object->setName(name);
                object->setLayerRecursively(kBattleViewLayer);
                view->PlaceHitObject(*object, *at, parent, bottom);
            });
    }
}

// ---- Extra animations -------------------------------------------------------------------

void UnitControllerBase::InitAnimation(const std::string& bundle, const std::string& name)
{
    // Repeated calls are harmless while the entry lives. A dead entry passes this test and is
    // overwritten below, so a name never has two entries.
    if (const auto found = m_listAnimation.find(name); found != m_listAnimation.end() && found->second.alive())
        return;
    Engine::GameObject* entry = gameObject().runtime().createObject("[runtime]" + name, &transform());
    entry->transform().setLocalPosition({});
    entry->addComponent<CachedSkeletonAnimation>()->Init(nullptr, bundle, name, false);
    m_listAnimation[name] = entry;
}

// Forgets the entry, so the next InitAnimation with this name builds a new holder.
void UnitControllerBase::RemoveAnimation(const std::string& name) { m_listAnimation.erase(name); }

// Plays from one of two sources. Without `parented` it uses this view's own entry in
// m_listAnimation, anchored to this transform; with it, an object from the battle pool, anchored
// to the view's parent. Without a pool the second way does nothing.
void UnitControllerBase::ShowCachedAnimation(std::string_view bundle, std::string_view name, Engine::Vector3 position,
                                             std::string_view animation, float scale, bool parented, float xScale)
{
    Engine::Transform* anchor = parented ? transform().parent() : &transform();
    const std::string key(name);
    if (!parented) {
        // A named extra animation of the view: the first request prepares it.
        const auto found = m_listAnimation.find(key);
        // The request that prepares an entry plays nothing itself, so a caller who needs the first
        // play must have called InitAnimation earlier.
        if (found == m_listAnimation.end() || !found->second.alive()) {
            InitAnimation(std::string(bundle), key);
            return;
        }
        // The cast drops the fraction of xScale: -1.0 becomes -1, but 0.9 becomes 0. Callers
        // should pass whole numbers.
        if (auto* played = found->second->getComponent<CachedSkeletonAnimation>())
            played->Play(nullptr, anchor, position, std::string(animation), scale, static_cast<int>(xScale));
        return;
    }
    LoadPreloadRes* pool = LoadPreloadRes::getInstance();
    if (!pool)
        return;
    const Engine::Handle<Engine::Transform> at(anchor);
    // The views passed in may point to text that is gone when the pool answers, so the closure
    // keeps its own string.
    const std::string clip(animation);
    pool->GetCachedSkeletonAnimation(
        std::string(bundle), key, [at, position, clip, scale, xScale](Engine::GameObject& object) {
            if (auto* played = object.getComponent<CachedSkeletonAnimation>())
                played->Play(nullptr, at.get(), position, clip, scale, static_cast<int>(xScale));
        });
}

void UnitControllerBase::InitFantan()
{
    if (const auto found = m_listAnimation.find(kReboundLine); found != m_listAnimation.end() && found->second.alive())
        return;
    Engine::GameObject* entry =
        gameObject().runtime().createObject(std::string("[runtime]") + kReboundLine, &transform());
    entry->transform().setLocalPosition({});
    // The entry is recorded before the line has loaded, so a second call in the meantime returns
    // early and doesn't load another line.
    m_listAnimation[kReboundLine] = entry;
    const Engine::Handle<Engine::GameObject> holder(entry);
    ViewLoader()->Instantiate(ABManager::TemplateBattle, kReboundLine, [holder](Engine::GameObject* line) {
        if (!line)
            return;
        Engine::GameObject* at = holder.get();
        if (!at) {
            line->destroy();
            return;
        }
        line->transform().setParent(&at->transform(), false);
        line->setLayerRecursively(kBattleViewLayer);
        // The line waits hidden as the holder's first child until ShowFantan turns it on.
        line->setActive(false);
    });
}

void UnitControllerBase::ShowFantan(const BattleUnitObject& target)
{
    const auto found = m_listAnimation.find(kReboundLine);
    Engine::GameObject* holder = found != m_listAnimation.end() ? found->second.get() : nullptr;
    const Engine::Transform* from = m_hitPoint.get();
    // The cast gives null when the target has no controller or one of another type, and the test
    // below then skips the line.
    const auto* targetView = dynamic_cast<const UnitControllerBase*>(target.m_viewController);
    const Engine::Transform* to = targetView ? targetView->m_hitPoint.get() : nullptr;
    // A holder without children means the template hasn't arrived yet. That rebound is skipped,
    // not queued.
    if (!holder || holder->childCount() == 0 || !from || !to)
        return;
    Engine::GameObject* line = holder->child(0);
    auto* drawn = line->getComponent<Engine::LineRenderer>();
    if (!drawn)
        return;
    // Both ends are world positions, so the line must ignore its holder's transform. They are set
    // once and don't follow units that move while it shows.
    drawn->useWorldSpace = true;
    drawn->setPositions({from->position(), to->position()});
    line->setActive(true);
    const Engine::Handle<Engine::GameObject> held(line);
    // Stops the hide timer of an earlier rebound, which would cut this one short: with a second
    // rebound at 0.2 s, the old timer would hide the line at 0.3 s instead of 0.5 s. It finds that
    // timer by the target set below, so it must run before the new sequence is made.
    Engine::Tweens::kill(&line->transform());
    auto sequence = Engine::Tweens::sequence();
    sequence->appendInterval(kReboundSeconds);
    sequence->appendCallback([held] {
        if (Engine::GameObject* o = held.get())
            o->setActive(false);
    });
    sequence->setTarget(&line->transform()).setLink(line->transform().lifeToken());
}

// ---- Knock-off and sounds ---------------------------------------------------------------

void UnitControllerBase::ShowKnockOff()
{
    Engine::GameObject* view = m_view.get();
    const BattleUnitObject* unit = Unit();
    // Only heroes and soldiers are thrown up; other card types keep their place.
    if (!view || !unit || (unit->type() != CardType::Hero && unit->type() != CardType::Soldier))
        return;
    Engine::Transform& own = view->transform();
    auto sequence = Engine::Tweens::sequence();
    sequence->append(Engine::Tweens::localMoveY(own, 2.0F, 0.4F)->setEase(Engine::Ease::OutSine));
    // The fall ends at local height 0, not at the height where the rise began, so the view is
    // expected to rest at 0. The whole hop takes 0.7 s.
    sequence->append(Engine::Tweens::localMoveY(own, 0.0F, 0.3F)->setEase(Engine::Ease::InSine));
    sequence->setTarget(&own).setLink(own.lifeToken());
}

void UnitControllerBase::PlaySound(std::string_view name)
{
    // The text "null" counts as no sound, just like an empty name.
    if (name.empty() || name == "null" || !IsUnitInRender())
        return;
    if (AudioManager* audio = AudioManager::Am.get())
        audio->PlaySound(std::string(name));
}

namespace {

// The handle is taken by value because the routine outlives the call that started it, and the view
// may be destroyed during the wait.
Engine::Routine SpawnVoiceLater(Engine::Handle<UnitControllerBase> self)
{
    // Everything below is read after the wait, so values set later in the spawn frame still count.
    co_await Engine::nextFrame;
    UnitControllerBase* view = self.get();
    const BattleUnitObject* unit = view ? view->Unit() : nullptr;
    if (!unit || !unit->m_unitBase || !unit->m_unitBase->m_cardBase)
        co_return;
    const UnitCreateType made = unit->m_unitCreateType;
    // Units made in other ways, such as by a summon, appear without a voice.
    if (made != UnitCreateType::Card && made != UnitCreateType::Treasure && made != UnitCreateType::ArsenalTower)
        co_return;
    const VisibleTrigger* trigger = view->vt.get();
    const std::string& voice = unit->m_unitBase->m_cardBase->m_sVoice;
    // A unit whose trigger is missing or not visible at this moment stays silent; the voice isn't
    // played later when it comes into view.
    if (!trigger || !trigger->bIsVisible || voice.empty() || voice == "null")
        co_return;
    // Asked for again because the manager seen by PlaySpawnVoice may be gone a frame later.
    if (AudioManager* audio = AudioManager::Am.get())
        audio->PlayVoice(voice + ".wav");
}

} // namespace

void UnitControllerBase::PlaySpawnVoice()
{
    if (AudioManager::Am.get())
        RoutineManager::DoRoutine(SpawnVoiceLater(Engine::Handle<UnitControllerBase>(this)));
}

// ---- Binding ------------------------------------------------------------------------------

std::int32_t UnitControllerBase::SummonViewsOf(std::int32_t amount, std::int32_t coolDown,
                                               std::int32_t liveDuration) noexcept
{
    // Both values must be at least 1, which also keeps the division from zero. The quotient is
    // whole: amount 2, cool-down 5 and life 12 give 2 * (12 / 5) = 4.
    if (coolDown >= 1 && liveDuration >= 1)
        return amount * (liveDuration / coolDown);
    return amount;
}

void UnitControllerBase::MarkHoldersDestroyed()
{
    // Holders that are already gone are skipped. The list itself is kept.
    for (const auto& each : m_skillTargetHitViewUtils)
        if (SkillTargetHitViewUtils* holder = each.get())
            holder->SetDestroy();
}

void UnitControllerBase::InitSkillHitView()
{
    // The lock keeps the unit alive for the whole method, since the loops hold references into its
    // skills.
    const std::shared_ptr<BattleUnitObject> unit = m_unit.lock();
    if (!unit)
        return;
    Engine::Runtime& runtime = gameObject().runtime();
    const std::shared_ptr<PoolLoader> loader = ViewLoader();
    // 1. Per skill its controller (found again on a pooled view), per target
    // its hit-view holder named by the target's id.
    for (const std::unique_ptr<SkillData>& skill : unit->m_listSkills) {
        // The holders hang under the controller's transform, so a skill whose controller isn't an
        // engine component is skipped.
        auto* controller = dynamic_cast<Engine::Component*>(skill->InitSkillController());
        if (!controller)
            continue;
        for (const std::unique_ptr<SkillTargetData>& node : skill->SkillTargets()) {
            // The target id as object name is the key by which a pooled view finds its holder
            // again.
            const std::string name = std::to_string(node->skillTargetBase().stTargetId());
            Engine::Transform* found = controller->transform().findChild(name);
            SkillTargetHitViewUtils* holder =
                found ? found->gameObject().getComponent<SkillTargetHitViewUtils>() : nullptr;
            const bool made = !holder;
            if (made) {
                Engine::GameObject* object = runtime.createObject(name, &controller->transform());
                holder = object->addComponent<SkillTargetHitViewUtils>();
            }
            // Set on found holders too: a pooled view may now serve another unit, and ShowHitSkin
            // finds a holder only by the address of its current node.
            holder->SetLoader(loader);
            holder->SetSkill(*node);
            // A holder found again may still be listed from an earlier binding, so it is added
            // only once.
            const bool listed = std::any_of(m_skillTargetHitViewUtils.begin(), m_skillTargetHitViewUtils.end(),
                                            [holder](const auto& h) { return h.get() == holder; });
            if (!listed)
                m_skillTargetHitViewUtils.emplace_back(holder);
            // Summoned units are cached only along with a new holder. Otherwise each reuse of a
            // pooled view would add more of them to the pool.
            if (!made)
                continue;
            // The views of the units this target summons, as many as live at once.
            LoadPreloadRes* pool = LoadPreloadRes::getInstance();
            for (const MakeUnitBase& summon : node->skillTargetBase().stMakeUnits()) {
                const std::shared_ptr<const UnitBase> row = UnitManager::Instance().getUnitBaseById(summon.UnitId());
                if (!row || !pool)
                    continue;
                const std::int32_t count =
                    SummonViewsOf(summon.Amount(), skill->basicData().skillCoolDown(), row->m_unitLiveDuration);
                for (std::int32_t i = 0; i < count; ++i)
                    pool->CacheUnit(*row, row->m_unitSkin, nullptr, nullptr);
            }
        }
    }
    // 2. 3. The immunity effect, and the rebound line, prepared once.
    const bool immune = unit->m_unitBase &&
        std::any_of(unit->m_unitBase->m_unitAddAttributes.begin(), unit->m_unitBase->m_unitAddAttributes.end(),
                    [](const HitEffect& e) { return e.id() == 39 || e.id() == 36; });
    // This looks at the attributes in the unit's base data; the next test asks the unit itself
    // through HasEffect.
    if (immune)
        InitAnimation(ABManager::AniBullets, kImmunity);
    if (unit->HasEffect(43) || unit->HasEffect(12)) {
        // If the entry was already made above, this call returns at once, so a unit that meets
        // both conditions still gets one.
        InitAnimation(ABManager::AniBullets, kImmunity);
        InitFantan();
    }
}

} // namespace HotFix_Common
