/*
 * Loads hit effects ahead of time and hands them out by skin name. SetSkill binds the target, then
 * fills the cache with hit objects and requests bullet views from the shared pool. CreateObject
 * does the asynchronous loading: a result without a callback goes into the cache, one with a
 * callback goes to the caller. GetHitView takes from that cache first and refills it. The
 * destroyed mark is read when a load arrives, not when it is requested.
 */
#include "scene/unit/SkillTargetHitViewUtils.h"

#include "scene/pool/PoolLoader.h"

#include "battle/model/bullet/BulletSkin.h"
#include "battle/model/skill/HitSkin.h"
#include "battle/model/skill/SkillTargetBase.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/view/BattleViews.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace HotFix_Common {

namespace {

// Where parked objects wait (GameConfig::InvalidPosition).
constexpr Engine::Vector3 kRestPosition{1000.0F, 0.0F, 1000.0F};

} // namespace

PoolLoader& SkillTargetHitViewUtils::Loader()
{
    if (!m_loader)
        m_loader = PoolLoader::Bundles();
    return *m_loader;
}

void SkillTargetHitViewUtils::SetSkill(SkillTargetData& skillTargetData)
{
    m_skillTargetData = &skillTargetData;
    skillTargetData.HitViewUtils(Engine::Handle<SkillTargetHitViewUtils>(this));
    // A holder found again on a pooled view serves its new unit: the mark
    // its last unit's view left would otherwise drop every load for good.
    m_bDestroied = false;
    // Both calls read the target through m_skillTargetData, so it must be bound before them.
    InitSkillHits();
    InitSkillBulletView();
}

void SkillTargetHitViewUtils::InitSkillHits()
{
    for (const HitSkin& skin : m_skillTargetData->skillTargetBase().HitSkinList())
        if (skin.Type() == HitSkin::HitType::Hit && !skin.IsNull())
            CreateObject(HitBundle, *skin.Skin(), nullptr);
}

void SkillTargetHitViewUtils::InitSkillBulletView()
{
    const BulletSkin& skin = m_skillTargetData->BulletSkin();
    if (skin.IsNull())
        return;
    BulletViewManager& pool = BattleViews::Bullets();
    // A skin split into 3 with 2 hit-split entries requests 3 + 2 = 5 views; one with neither
    // requests 1.
    const std::size_t shots = skin.Split() ? skin.Split()->size() : 1;
    for (std::size_t i = 0; i < shots; ++i)
        pool.GetBullet(*skin.Skin(), nullptr);
    if (skin.HitSplit())
        for (std::size_t i = 0; i < skin.HitSplit()->size(); ++i)
            pool.GetBullet(*skin.Skin(), nullptr);
}

void SkillTargetHitViewUtils::CreateObject(const std::string& bundle, const std::string& skin, Callback callback)
{
    // A dead handle does not count as cached, so a skin whose object was destroyed is loaded
    // again.
    if (const auto found = m_CacheHits.find(skin); found != m_CacheHits.end() && found->second.alive())
        return;
    const Engine::Handle<SkillTargetHitViewUtils> self(this);
    Loader().Instantiate(bundle, skin, [self, skin, callback](Engine::GameObject* instance) {
        if (!instance)
            return;
        // The component may have gone, been marked or gained a live object for this skin while the
        // load ran; the new instance is then destroyed so that it does not stay in the scene
        // unowned.
        SkillTargetHitViewUtils* utils = self.get();
        const auto ready = utils ? utils->m_CacheHits.find(skin) : decltype(utils->m_CacheHits.end()){};
        const bool cached = utils && ready != utils->m_CacheHits.end() && ready->second.alive();
        if (!utils || utils->m_bDestroied || cached) {
            instance->destroy();
            return;
        }
        instance->setName(skin);
        instance->transform().setParent(&utils->transform(), false);
        instance->transform().setPosition(kRestPosition);
        HitView* view = instance->getComponent<HitView>();
        if (!view)
            view = instance->addComponent<HitView>();
        if (callback)
            callback(*instance);
        else
            utils->m_CacheHits[skin] = view;
    });
}

void SkillTargetHitViewUtils::GetHitView(const std::string& skin, Callback callback)
{
    const auto found = m_CacheHits.find(skin);
    if (found != m_CacheHits.end() && found->second.alive()) {
        Engine::GameObject& ready = found->second->gameObject();
        // The entry is erased before the replacement is requested: CreateObject returns at once
        // while a live object is still cached for the skin.
        m_CacheHits.erase(found);
        if (callback)
            callback(ready);
        CreateObject(HitBundle, skin, nullptr);
        return;
    }
    CreateObject(HitBundle, skin, std::move(callback));
}

} // namespace HotFix_Common
