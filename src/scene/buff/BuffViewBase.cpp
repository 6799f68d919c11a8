/*
 * Builds a buff picture, keeps track of who holds it and takes it down again. CreateBuffView makes
 * the scene object and Init starts the template load; OnLoaded later attaches the instance, picks
 * its animations and hands the view to the template's script, so calls on the picture before that
 * have no skeleton to act on. Holders are compared by address only, against the unit's current
 * lists. For a looping skin, state_Event records the loop times that Destroy needs for the outro,
 * and update ends the object when the outro is over. Unbind clears the model's pointers to the
 * view and runs once, whichever way the view goes.
 */
#include "scene/buff/BuffViewBase.h"

#include "scene/buff/BuffScripts.h"
#include "scene/detail/SceneFind.h"
#include "scene/detail/SceneLog.h"
#include "scene/unit/UnitControllerBase.h"

#include "battle/core/GameData.h"
#include "battle/model/buff/Buff.h"
#include "battle/model/buff/Halo.h"
#include "battle/model/buff/HaloOnUnit.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/HitSkin.h"
#include "battle/model/skill/SkillEffectData.h"
#include "battle/model/skill/SkillTargetBase.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "services/assets/SimpleLoader.h"
#include "services/util/EngineTools.h"

#include <algorithm>
#include <array>

namespace HotFix_Common {

namespace {

using LockStep::Fix64;

// One holder per attribute key: its identity is the key's slot here, so a
// value that changes never adds a second reference.
constexpr std::size_t kAttributeKeys = 64;
// Only the addresses of these elements matter, one distinct address per key; the characters are
// not read.
const std::array<char, kAttributeKeys> kAttributeTokens{};

// Keys outside 0 to 63 have no token, and the reference methods then do nothing.
const void* AttributeToken(std::int32_t key)
{
    return key >= 0 && static_cast<std::size_t>(key) < kAttributeKeys ? &kAttributeTokens[static_cast<std::size_t>(key)]
                                                                      : nullptr;
}

// A unit without base data gives 0, which matches none of the special ids tested below.
std::int32_t UnitId(const BattleUnitObject& unit) { return unit.m_unitBase ? unit.m_unitBase->m_id : 0; }

bool IsBuilding(const BattleUnitObject& unit)
{
    return unit.m_unitBase && unit.m_unitBase->m_unitType == CardType::Building;
}

} // namespace

// ---- Making ------------------------------------------------------------------------------

BuffViewBase::Instantiate& BuffViewBase::Loader()
{
    // Returned by reference, so assigning to the result of Loader() replaces the source for later
    // loads.
    static Instantiate loader = [](const std::string& bundle, const std::string& name,
                                   std::function<void(Engine::GameObject*)> arrived) {
        SimpleLoader::InstantiateSceneObjectAsync(bundle, name, std::move(arrived));
    };
    return loader;
}

BuffViewBase::LoadSprite& BuffViewBase::SpriteLoader()
{
    static LoadSprite loader = [](const std::string& bundle, const std::string& name, Engine::GameObject& owner,
                                  std::function<void(std::shared_ptr<Engine::Sprite>)> arrived) {
        SimpleLoader::LoadSpriteAsync(
            bundle, name, Engine::Handle<Engine::Object>(&owner),
            [arrived = std::move(arrived)](std::shared_ptr<Engine::Sprite> sprite) { arrived(std::move(sprite)); },
            ".png");
    };
    return loader;
}

// Returns null without a running engine. Otherwise the view is returned without waiting for its
// template, so BaseView() and Skeleton() may still be null.
BuffViewBase* BuffViewBase::CreateBuffView(BuffHolderRef buff, const HitSkin& skin, Engine::Transform* parent,
                                           BattleUnitObject& unit, float scale)
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (!runtime)
        return nullptr;
    Engine::GameObject* object = runtime->createObject("BuffView", nullptr);
    auto* view = object->addComponent<BuffViewBase>();
    view->Init(buff, skin, parent, unit, scale);
    return view;
}

void BuffViewBase::Init(BuffHolderRef buff, const HitSkin& skin, Engine::Transform* parent, BattleUnitObject& unit,
                        float scale)
{
    m_unit = unit.weak_from_this();
    // The view keeps its own copy, so it does not depend on how long the caller's skin lives.
    m_skin = std::make_shared<const HitSkin>(skin);
    m_skinName = skin.Skin().value_or(std::string());
    m_buff = buff;
    m_goView = &gameObject();
    m_fScale = scale;
    const std::int32_t id = UnitId(unit);
    // Only the template name changes to "goat2"; m_skinName stays "goat", and that is the name
    // SameSkin and the later skin tests use.
    m_resource = m_skinName == "goat" && id == 605 ? "goat2" : m_skinName;
    if (m_skinName == "goat") {
        auto* face = gameObject().addComponent<BuffViewFaceScript>();
        face->Controller(dynamic_cast<UnitControllerBase*>(unit.m_viewController));
        m_bChangeColor = true;
    }
    // The load can finish after the view has gone, so the callback holds a handle instead of a
    // plain pointer.
    Engine::Handle<BuffViewBase> self(this);
    Loader()(kBundle, m_resource, [self](Engine::GameObject* instance) {
        if (!instance)
            return;
        BuffViewBase* view = self.get();
        // An instance that arrives for a gone or leaving view has no owner to clean it up, so it
        // is destroyed here.
        if (!view || !view->m_goView.get() || view->m_bDestroying) {
            instance->destroy();
            return;
        }
        view->OnLoaded(*instance);
    });
    gameObject().setName("BuffView");
    gameObject().setLayerRecursively(kViewLayer);
    if (parent)
        transform().setParent(parent, true);
    // For skinY 1 on unit 605 at scale 2 this gives (1 + 0.5 + 0.6) * 2 = 4.2.
    m_fOffsetY = (static_cast<float>(skin.skinY()) + 0.5F + (id == 605 ? 0.6F : 0.0F)) * scale;
}

void BuffViewBase::OnLoaded(Engine::GameObject& instance)
{
    BattleUnitObject* unit = Unit();
    m_buffBaseView = &instance;
    instance.transform().setParent(&transform(), true);
    // The re-parenting above keeps the world placement, so the local position is cleared to put
    // the picture exactly on the view object.
    instance.transform().setLocalPosition({0.0F, 0.0F, 0.0F});
    if (m_skinName == "bd" && unit && !IsBuilding(*unit))
        instance.transform().setLocalScale({0.5F, 0.5F, 0.5F});
    if (auto* skeleton = FindInChildren<Engine::SkeletonAnimation>(instance)) {
        m_skeletonAnimation = skeleton;
        const std::int32_t id = unit ? UnitId(*unit) : 0;
        Engine::Vector3 at{};
        if (m_resource == "ddzd")
            at = id == 605 ? Engine::Vector3{0.0F, 1.4F, 0.0F}
                           : (id == 622 ? Engine::Vector3{0.0F, 1.0F, 0.0F} : Engine::Vector3{});
        // Set even when it is zero, which overrides an offset the template brought along.
        skeleton->transform().setLocalPosition(at);
        if (unit && IsBuilding(*unit)) {
            skeleton->transform().setLocalRotation(Engine::Quaternion::identity());
            instance.transform().setLocalPosition({0.0F, 0.0F, -0.25F});
        }
        if (m_resource == "goat2" && skeleton->skeleton()) {
            // Troop 2 gets the red skin; other troops, and a unit without player or troop, get
            // blue.
            const bool red =
                unit && unit->m_player && unit->m_player->m_troop && unit->m_player->m_troop->troopId() == 2;
            skeleton->skeleton()->setSkin(red ? "red" : "blue");
        }
        if (m_skinName == "goat") {
            skeleton->castShadows = true;
            instance.transform().setLocalScale({0.5F, 0.5F, 0.5F});
        }
        if (Engine::AnimationState* state = skeleton->state()) {
            // Three cases: no listed names loops "animation"; an Add skin queues the whole list;
            // otherwise the first name loops and UpdateView steps to the next ones.
            const std::vector<std::string>& names = m_skin->Animation();
            if (names.empty()) {
                state->setAnimation(0, "animation", true);
            } else if (m_skin->Add()) {
                // Only the last entry loops: of three names, the first two play once and the third
                // repeats.
                for (std::size_t i = 0; i < names.size(); ++i)
                    state->addAnimation(0, names[i], i + 1 == names.size(), 0.0F);
                skeleton->gameObject().setLayerRecursively(kViewLayer);
            } else {
                // Added to the view object rather than the instance, so that its parent search
                // starts at the object the view hangs under.
                gameObject().addComponent<BuffBindMainAnimation>();
                // The layer is applied only when the renderer knows it; otherwise the skeleton
                // keeps the layer it has.
                if (Engine::Runtime* runtime = Engine::Runtime::current();
                    runtime && runtime->rendering().sortingLayerPosition("GroundLayer") >= 0)
                    skeleton->setSortingLayerName("GroundLayer");
                state->setAnimation(0, names.front(), true);
            }
            if (m_skin->Loop()) {
                Engine::Handle<BuffViewBase> self(this);
                // The id is kept because Destroy and onDestroy need it to remove the listener from
                // the animation state.
                m_eventListener =
                    state->addEventListener([self](Engine::TrackEntry& entry, const Engine::SkeletonEvent& event) {
                        if (BuffViewBase* view = self.get())
                            view->state_Event(entry, event);
                    });
                m_bListening = true;
            }
        }
    }
    // Until this is set, the indicator scripts skip their updates.
    if (auto* script = FindInChildren<BuffScriptBase>(instance)) {
        script->BuffValue = m_buff;
        script->BuffView = this;
    }
    if (const auto* config = FindInChildren<BuffScaleConfig>(instance)) {
        // The config weakens or strengthens only the part of the scale above or below 1: scale 1.4
        // with Scale 0.5 gives (0.4 * 0.5 + 1) * 0.5 = 0.6, while scale 1 gives 0.5 for any
        // config.
        const float s = ((m_fScale - 1.0F) * config->Scale + 1.0F) * 0.5F;
        transform().setLocalScale({s, s, s});
    }
}

// ---- References --------------------------------------------------------------------------

void BuffViewBase::AddAttributeRefrence(std::int32_t key)
{
    if (const void* token = AttributeToken(key))
        add(token);
}

void BuffViewBase::RemoveAttributeRefrence(std::int32_t key)
{
    if (const void* token = AttributeToken(key))
        remove(token);
}

bool BuffViewBase::HoldsAttribute(std::int32_t key) const
{
    const void* token = AttributeToken(key);
    return token && std::find(Holders().begin(), Holders().end(), token) != Holders().end();
}

void BuffViewBase::KeepHolders(const std::function<bool(const void*)>& live)
{
    // A copy, because remove changes the holder list while this loop runs.
    const std::vector<const void*> holders = Holders();
    for (const void* holder : holders) {
        bool attribute = false;
        for (std::size_t k = 0; k < kAttributeKeys && !attribute; ++k)
            attribute = holder == AttributeToken(static_cast<std::int32_t>(k));
        // Attribute tokens are not model objects, so live is not asked about them; they go only
        // through RemoveAttributeRefrence.
        if (!attribute && !live(holder))
            remove(holder);
    }
}

// Looks the stored pointer up by address and does not follow it before a match, as the buff may
// already be gone.
const Buff* BuffViewBase::LiveBuff() const
{
    const BattleUnitObject* unit = Unit();
    if (!unit || !m_buff.buff)
        return nullptr;
    for (const auto& buff : unit->m_listBuff)
        if (buff.get() == m_buff.buff)
            return buff.get();
    for (const auto& record : unit->m_listHalo)
        if (static_cast<const HotFix_Common::Buff*>(&record->halo()) == m_buff.buff)
            return m_buff.buff;
    return nullptr;
}

// ---- The picture -------------------------------------------------------------------------

bool BuffViewBase::SameSkin(const std::string& name) const { return m_skinName == name; }

void BuffViewBase::UpdateView()
{
    Engine::SkeletonAnimation* skeleton = m_skeletonAnimation.get();
    const std::vector<std::string>& names = m_skin->Animation();
    if (m_skin->Add() || names.empty() || !skeleton || !skeleton->state())
        return;
    // Starts at 1 because OnLoaded already plays entry 0. With three names, two calls play entries
    // 1 and 2; later calls change nothing and the last one keeps looping. A call before the
    // skeleton is ready returns above and does not use up a step.
    const std::int32_t index = animationIndex++;
    if (index >= 0 && static_cast<std::size_t>(index) < names.size())
        skeleton->state()->setAnimation(0, names[static_cast<std::size_t>(index)], true);
}

void BuffViewBase::UpdateViewBySkillTarget(const SkillTargetBase& target, SkillEffectData& record)
{
    const std::vector<HitSkin>& skins = target.HitSkinList();
    if (skins.empty() || skins.front().Type() != HitSkin::HitType::Buff) {
        // Drops the record's reference first; the view itself stays until its controller finds no
        // holder left.
        Remove(record);
        if (record.View == this)
            record.View = nullptr;
        return;
    }
    const HitSkin& first = skins.front();
    const std::string name = first.Skin().value_or(std::string());
    if (name == m_skinName)
        return;
    // The skin and name switch at once, before any picture arrives, so SameSkin answers for the
    // new name from here on. A skin without a picture stops after this, with the loaded template
    // unchanged.
    m_skin = std::make_shared<const HitSkin>(first);
    m_skinName = name;
    if (!first.Png())
        return;
    Engine::Handle<BuffViewBase> self(this);
    SpriteLoader()(kPictureBundle, name, gameObject(), [self](std::shared_ptr<Engine::Sprite> sprite) {
        BuffViewBase* view = self.get();
        if (!view || !sprite)
            return;
        // Without a sprite renderer on the view object the picture is let go.
        if (auto* renderer = view->gameObject().getComponent<Engine::SpriteRenderer>())
            renderer->setSprite(std::move(sprite));
    });
}

void BuffViewBase::SetTransparent(bool invisible)
{
    Engine::SkeletonAnimation* skeleton = m_skeletonAnimation.get();
    // Other skins are left alone, and so is a view whose skeleton has not loaded yet.
    if (!skeleton || (m_skinName != "ddzd" && m_skinName != "goat"))
        return;
    skeleton->propertyBlock().setColor("_Color", {1.0F, 1.0F, 1.0F, invisible ? 0.5F : 1.0F});
}

void BuffViewBase::SetSortingOrder(int order)
{
    if (Engine::SkeletonAnimation* skeleton = m_skeletonAnimation.get())
        skeleton->setSortingOrder(order);
}

void BuffViewBase::ChangeColor(float r, float g, float b, float a)
{
    Engine::SkeletonAnimation* skeleton = m_skeletonAnimation.get();
    // Init sets m_bChangeColor for the "goat" skin only, so tinting any other view has no effect.
    if (m_bChangeColor && skeleton && skeleton->skeleton())
        skeleton->skeleton()->color = {r, g, b, a};
}

// The first call decides how the view goes; m_bDestroying makes repeated calls return early and
// also turns away a template that arrives late.
void BuffViewBase::Destroy()
{
    Engine::GameObject* view = m_goView.get();
    if (!view || m_bDestroying)
        return;
    m_bDestroying = true;
    // Done before the outro, so the model lets go of the view now and not when the picture has
    // finished.
    Unbind();
    Engine::SkeletonAnimation* skeleton = m_skeletonAnimation.get();
    // Both times stay 0 until the loop events have come, so a view that goes before them has no
    // outro and is destroyed at once.
    const float outro = m_fEndTime - m_fLoopTime;
    if (!m_skin->Loop() || !skeleton || !skeleton->state() || outro <= 0.0F) {
        view->destroy();
        return;
    }
    // The outro plays the same animation name again; with the listener still on, a "loop" event in
    // it could change the entry's segment.
    if (m_bListening) {
        skeleton->state()->removeListener(m_eventListener);
        m_bListening = false;
    }
    // Plays only the part after the loop, once, from m_fLoopTime to the original end.
    if (Engine::TrackEntry* entry = skeleton->state()->setAnimation(0, "animation", false)) {
        entry->animationStart = m_fLoopTime;
        entry->animationEnd = m_fEndTime;
    }
    // Measured in game time; update compares against the same clock.
    m_destroyAt = gameObject().runtime().time().time + static_cast<double>(outro);
}

void BuffViewBase::update()
{
    if (m_bDestroying && gameObject().runtime().time().time >= m_destroyAt)
        gameObject().destroy();
}

void BuffViewBase::state_Event(Engine::TrackEntry& entry, const Engine::SkeletonEvent& event)
{
    if (event.name != "loop")
        return;
    if (event.intValue == 1) {
        m_fStartTime = entry.trackTime;
        m_fEndTime = entry.animationEnd;
    } else if (event.intValue == 2) {
        // Only the first pass sets the time, so the outro start does not move with later events.
        if (m_fLoopTime == 0.0F)
            m_fLoopTime = entry.trackTime;
        entry.animationStart = m_fStartTime;
        entry.animationEnd = entry.trackTime;
    }
}

// An effect id outside the table counts as additive. In a percent kind, holders giving -20 and -10
// make 0.8 * 0.9 = 0.72 and the result is 0.28; in an additive kind, 5 and 3 make 8 and the result
// is -7.
Fix64 BuffViewBase::GetEffectValue(std::int32_t effectId) const
{
    const std::int32_t kind = effectId >= 0 && effectId < GameData::kStateTypeCount
        ? GameData::stateType[static_cast<std::size_t>(effectId)]
        : 1;
    const bool percent = kind == 2;
    Fix64 value = percent ? Fix64::One : Fix64::Zero;
    const BattleUnitObject* unit = Unit();
    // With the unit gone the start value alone counts: 0 for a percent kind, 1 for an additive
    // one.
    if (!unit)
        return Fix64::One - value;
    // A holder is a bare address, so its kind is found by trying the unit's buffs first, then the
    // attribute tokens, then the stored effects.
    for (const void* holder : Holders()) {
        Fix64 c;
        bool found = false;
        for (const auto& buff : unit->m_listBuff)
            if (buff.get() == holder) {
                c = buff->GetEffectValue(effectId);
                found = true;
                break;
            }
        // An attribute holder stands for whatever the unit stores under that key now, so a changed
        // value shows on the next call.
        for (std::size_t k = 0; k < kAttributeKeys && !found; ++k)
            if (holder == AttributeToken(static_cast<std::int32_t>(k))) {
                found = true;
                if (const auto it = unit->m_dicAttributes.find(static_cast<std::int32_t>(k));
                    it != unit->m_dicAttributes.end())
                    c = it->second;
            }
        if (!found)
            for (const auto& [id, record] : unit->m_dicEffects)
                if (&record == holder) {
                    EngineTools::Log("effectData.Value: " + std::to_string(static_cast<double>(record.Value)) + ", " +
                                     m_skinName);
                    break;
                }
        if (c == Fix64::Zero)
            continue;
        value = percent ? value * (Fix64::One + c / Fix64::Hunderd) : value + c;
    }
    return Fix64::One - value;
}

// ---- Going -------------------------------------------------------------------------------

void BuffViewBase::Unbind()
{
    // Destroy, onDestroy and the destructor all come here; the flag lets only the first one do the
    // work.
    if (m_bUnbound)
        return;
    m_bUnbound = true;
    const std::shared_ptr<BattleUnitObject> unit = m_unit.lock();
    // If the unit is gone, its lists cannot be reached and there is nothing to clear.
    if (!unit)
        return;
    for (const auto& buff : unit->m_listBuff)
        buff->ForgetView(this);
    // Halo records and effects are cleared only where they point at this view, since they may
    // already show another one.
    for (const auto& record : unit->m_listHalo)
        if (record->View() == this)
            record->SetView(nullptr);
    for (auto& [id, record] : unit->m_dicEffects)
        if (record.View == this)
            record.View = nullptr;
}

// Also covers an object that goes without Destroy having been called, in which case the holders
// and the listener are still attached.
void BuffViewBase::onDestroy()
{
    Unbind();
    if (m_bListening)
        if (Engine::SkeletonAnimation* skeleton = m_skeletonAnimation.get(); skeleton && skeleton->state())
            skeleton->state()->removeListener(m_eventListener);
    m_bListening = false;
}

// Does nothing if onDestroy or Destroy has already unbound the view.
BuffViewBase::~BuffViewBase() { Unbind(); }

} // namespace HotFix_Common
