#pragma once
// sim-float: heights, scales, colours and loop times of buff pictures are view values
// The scene side of BuffView: one picture above or around a unit (a skeletal
// animation or a sprite, loaded from a template of "prefab/battle") that
// stands for one skin name. Every buff, halo record, stored effect or
// attribute of the unit that wants the same skin name shares it and holds
// one reference on it; the unit's BuffController removes it in the first
// refresh that finds no reference left. A looping skin plays its outro
// before its object goes. A view that goes while model holders still point
// at it unbinds them first, so no holder keeps a view that is gone. Reads
// the model only. Main thread.

#include "battle/view/BuffView.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "lockstep/Fix64.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
class SkeletonAnimation;
struct Sprite;
class Transform;
struct TrackEntry;
struct SkeletonEvent;
} // namespace Engine

namespace HotFix_Common {

class BattleUnitObject;
class HitSkin;
class SkillEffectData;
class SkillTargetBase;

// What a view was made for: a buff (or halo), a stored effect, or the unit's
// attribute 6; at most one is set.
struct BuffHolderRef {
    const Buff* buff = nullptr;
    const SkillEffectData* effect = nullptr;
    bool attribute = false;
};

class BuffViewBase : public Engine::Component, public BuffView {
public:
    ~BuffViewBase() override;

    static constexpr const char* kBundle = "prefab/battle";
    static constexpr const char* kPictureBundle = "images/battle";
    static constexpr std::int32_t kViewLayer = 15;
    // The attribute whose value a damage-reduction indicator shows.
    static constexpr std::int32_t kHurtDecAttribute = 6;

    // A new scene object named "BuffView" under `parent` (world placement
    // kept) with a view of `skin` made for `buff`, its template loading.
    static BuffViewBase* CreateBuffView(BuffHolderRef buff, const HitSkin& skin, Engine::Transform* parent,
                                        BattleUnitObject& unit, float scale);

    // ---- References ------------------------------------------------------------------
    using BuffView::AddRefrence;
    using BuffView::Remove;
    // The unit's attribute `key` holds the view once, whatever its value.
    void AddAttributeRefrence(std::int32_t key);
    void RemoveAttributeRefrence(std::int32_t key);
    [[nodiscard]] bool HoldsAttribute(std::int32_t key) const;
    [[nodiscard]] std::int32_t UseCount() const noexcept { return ReferenceCount(); }
    // Drops every holder for which `live` is false: a holder its unit no
    // longer has (a buff that left the list without letting go) keeps no view.
    void KeepHolders(const std::function<bool(const void*)>& live);

    // ---- The picture ---------------------------------------------------------------
    [[nodiscard]] bool SameSkin(const std::string& name) const;
    [[nodiscard]] const HitSkin& Skin() const noexcept { return *m_skin; }
    [[nodiscard]] const std::string& SkinName() const noexcept { return m_skinName; }
    [[nodiscard]] Engine::GameObject* View() const noexcept { return m_goView.get(); }
    [[nodiscard]] Engine::GameObject* BaseView() const noexcept { return m_buffBaseView.get(); }
    [[nodiscard]] Engine::SkeletonAnimation* Skeleton() const noexcept { return m_skeletonAnimation.get(); }
    [[nodiscard]] float OffsetY() const noexcept { return m_fOffsetY; }
    [[nodiscard]] const BuffHolderRef& Holder() const noexcept { return m_buff; }
    [[nodiscard]] const SkillEffectData* EffectData() const noexcept { return m_skillEffectData; }
    void EffectData(const SkillEffectData* record) noexcept { m_skillEffectData = record; }
    [[nodiscard]] BattleUnitObject* Unit() const noexcept { return m_unit.lock().get(); }
    // The buff the view was made for while its unit still lists it.
    [[nodiscard]] const HotFix_Common::Buff* LiveBuff() const;

    // The stack animation: the next listed animation, looping.
    void UpdateView() override;
    // The record's skin switched: the record lets go when its target has no
    // Buff skin; a new skin name becomes the view's skin (a picture skin
    // loads its picture).
    void UpdateViewBySkillTarget(const SkillTargetBase& target, SkillEffectData& record);
    void SetTransparent(bool invisible);
    void SetSortingOrder(int order);
    void ChangeColor(float r, float g, float b, float a);
    // Goes: at once, or after the outro of a looping skin.
    void Destroy();
    // The combined value of effect `effectId` over the holders: 1 minus the
    // sum (additive kinds) or the product of (1 + v / 100) (percent kinds).
    [[nodiscard]] LockStep::Fix64 GetEffectValue(std::int32_t effectId) const;

    // Where templates and pictures come from: the scene's asset loader;
    // tests set their own. Called with bundle, name and the arrival callback.
    using Instantiate =
        std::function<void(const std::string&, const std::string&, std::function<void(Engine::GameObject*)>)>;
    static Instantiate& Loader();
    using LoadSprite = std::function<void(const std::string&, const std::string&, Engine::GameObject& owner,
                                          std::function<void(std::shared_ptr<Engine::Sprite>)>)>;
    static LoadSprite& SpriteLoader();

    // Loop segment of a looping skin, seconds of track time.
    float m_fStartTime = 0.0F;
    float m_fLoopTime = 0.0F;
    float m_fEndTime = 0.0F;
    std::int32_t animationIndex = 1;

protected:
    void update() override;
    void onDestroy() override;

private:
    void Init(BuffHolderRef buff, const HitSkin& skin, Engine::Transform* parent, BattleUnitObject& unit, float scale);
    void OnLoaded(Engine::GameObject& instance);
    void state_Event(Engine::TrackEntry& entry, const Engine::SkeletonEvent& event);
    // Tells the unit's buffs, halo records and stored effects that still
    // hold this view that it goes.
    void Unbind();

    std::weak_ptr<BattleUnitObject> m_unit;
    BuffHolderRef m_buff;
    const SkillEffectData* m_skillEffectData = nullptr;
    Engine::Handle<Engine::GameObject> m_goView;
    std::shared_ptr<const HitSkin> m_skin;
    std::string m_skinName;
    std::string m_resource;
    Engine::Handle<Engine::GameObject> m_buffBaseView;
    Engine::Handle<Engine::SkeletonAnimation> m_skeletonAnimation;
    float m_fOffsetY = 0.0F;
    float m_fScale = 1.0F;
    bool m_bChangeColor = false;
    std::uint64_t m_eventListener = 0;
    bool m_bListening = false;
    bool m_bDestroying = false;
    double m_destroyAt = 0.0; // game time the outro ends
    bool m_bUnbound = false;
};

} // namespace HotFix_Common
