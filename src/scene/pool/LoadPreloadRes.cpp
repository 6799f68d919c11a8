// Sections: the loads-in-flight token | pool hits | unit views | records | parking
#include "scene/pool/LoadPreloadRes.h"

#include "scene/detail/SceneLayers.h"
#include "scene/detail/SceneLog.h"
#include "scene/pool/BulletHitViewCache.h"
#include "scene/pool/CachedSceneObject.h"
#include "scene/pool/UnitView.h"
#include "scene/pool/VisibleTrigger.h"

#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "lockstep/CardType.h"
#include "services/config/GameConfig.h"
#include "services/util/EngineTools.h"

#include <algorithm>

namespace HotFix_Common {

// ---- The loads-in-flight token --------------------------------------------------

// One unit-view load in flight: the count rises when it is made and falls
// when it goes, on whichever path the load ends (the visual arrived, a piece
// failed, a loader dropped its callback), so the count can never stay up.
class LoadPreloadRes::CachingToken {
public:
    // The pool is held by handle because a loader's callback, and the token in it, may outlive the
    // pool.
    explicit CachingToken(LoadPreloadRes& pool) : m_pool(&pool) { ++pool.m_nCachingAmount; }
    ~CachingToken() { Release(); }
    CachingToken(const CachingToken&) = delete;
    CachingToken& operator=(const CachingToken&) = delete;
    // Clearing the handle makes a second call do nothing. With one load in flight, an early
    // Release takes the count from 1 to 0, and the destructor later finds no pool and leaves it at
    // 0.
    void Release()
    {
        if (LoadPreloadRes* pool = m_pool.get())
            --pool->m_nCachingAmount;
        m_pool = nullptr;
    }

private:
    Engine::Handle<LoadPreloadRes> m_pool;
};

PoolLoader& LoadPreloadRes::Loader()
{
    // The default loader is made on first use, so a loader given to SetLoader before that is the
    // one used throughout.
    if (!m_loader)
        m_loader = PoolLoader::Bundles();
    return *m_loader;
}

void LoadPreloadRes::InitMagic(Engine::Transform*, ProgressCallback callback)
{
    m_callback = std::move(callback);
    if (m_callback)
        m_callback(1.0F);
    // With neither an object nor a callback, each call builds a record that ends up parked, ready
    // for the first hit that asks for it.
    for (const char* name : {"copy1", "copy2"})
        CacheSkeletonAnimation("ani/bullets", name, nullptr, nullptr);
}

// ---- Pool hits ------------------------------------------------------------------

Engine::GameObject* LoadPreloadRes::TakeParked(const std::string& name, bool activate)
{
    // Looked up with find, since operator[] would add an empty list for every name asked for.
    const auto it = CachedMagicList.find(name);
    if (it == CachedMagicList.end())
        return nullptr;
    std::vector<Engine::Handle<Engine::GameObject>>& list = it->second;
    // Objects destroyed while parked (a scene change took them) are dropped.
    list.erase(std::remove_if(
                   list.begin(), list.end(),
                   [](const Engine::Handle<Engine::GameObject>& h) { return !h.get() || h.get()->isPendingDestroy(); }),
               list.end());
    if (list.empty())
        return nullptr;
    Engine::GameObject* object = list.front().get();
    // Parking appends and taking removes from the front, which gives the oldest-first order. With
    // A, B, C parked and A destroyed, the clean-up leaves B and C, B is returned and C stays.
    list.erase(list.begin());
    if (activate)
        object->setActive(true);
    return object;
}

// A read-only look: dead handles are passed over but stay in the list until TakeParked next prunes
// it.
bool LoadPreloadRes::HasCached(const std::string& name) const
{
    const auto it = CachedMagicList.find(name);
    return it != CachedMagicList.end() &&
        std::any_of(it->second.begin(), it->second.end(), [](const auto& h) { return h.get() != nullptr; });
}

std::size_t LoadPreloadRes::ParkedCount(const std::string& name) const
{
    const auto it = CachedMagicList.find(name);
    if (it == CachedMagicList.end())
        return 0;
    return static_cast<std::size_t>(
        std::count_if(it->second.begin(), it->second.end(), [](const auto& h) { return h.get() != nullptr; }));
}

void LoadPreloadRes::GetCachedUnit(const BattleUnitObject& unit, Callback callback)
{
    // The kind of view comes from the definition, so without one nothing can be built, and the
    // callback is not called.
    if (!unit.m_unitBase) {
        EngineTools::LogError("LoadPreloadRes: unit " + unit.m_strSkin + " has no definition: no view");
        return;
    }
    GetCachedUnit(*unit.m_unitBase, unit.m_strSkin, std::move(callback));
}

void LoadPreloadRes::GetCachedUnit(const UnitBase& definition, const std::string& skin, Callback callback)
{
    // A hit completes inside this call, so the callback may run before the caller's next
    // statement.
    if (Engine::GameObject* object = TakeParked(skin, true)) {
        if (callback)
            callback(*object);
        return;
    }
    // The null object asks for a new view. It reaches the callback inactive, because
    // _CacheSceneObject deactivates before handing over, whereas a hit above arrives active.
    CacheUnit(definition, skin, nullptr, std::move(callback));
}

void LoadPreloadRes::CacheUnit(const BattleUnitObject& unit, Engine::GameObject* object, Callback callback)
{
    if (!unit.m_unitBase) {
        EngineTools::LogError("LoadPreloadRes: unit " + unit.m_strSkin + " has no definition: no view");
        return;
    }
    CacheUnit(*unit.m_unitBase, unit.m_strSkin, object, std::move(callback));
}

// ---- Unit views -------------------------------------------------------------------

void LoadPreloadRes::CacheUnit(const UnitBase& definition, const std::string& skin, Engine::GameObject* object,
                               Callback callback)
{
    // Several card types share one kind of view: heroes are built like soldiers, and arsenal
    // towers like buildings.
    Kind kind = Kind::Soldier;
    switch (definition.m_unitType) {
    case CardType::Soldier:
    case CardType::Hero:
        kind = Kind::Soldier;
        break;
    case CardType::Building:
    case CardType::ArsenalTower:
        kind = Kind::Building;
        break;
    case CardType::Magic:
        kind = Kind::Magic;
        break;
    case CardType::Treasure:
        kind = Kind::Treasure;
        break;
    case CardType::Crystal:
        kind = Kind::Crystal;
        break;
    default:
        return; // no view for this kind; the callback is not called
    }
    if (object) {
        // Hit effects of bullets left under the view go back to their bullet views.
        BulletHitViewCache::ReturnAll(*object);
        // Comes after ReturnAll, otherwise the effects would be parked along with this view and
        // their bullet views could not find them.
        _CacheSceneObject(skin, object, std::move(callback));
        return;
    }
    BuildUnitView(kind, skin, std::move(callback));
}

void LoadPreloadRes::BuildUnitView(Kind kind, const std::string& skin, Callback callback)
{
    // Shared, because std::function needs copyable closures. Both load callbacks hold the same
    // token, so the load counts once however often they are copied, and the count falls at the
    // latest when the last copy is gone.
    const auto token = std::make_shared<CachingToken>(*this);
    const std::string& viewTemplate = kind == Kind::Soldier ? kUnitTemplate
        : kind == Kind::Building                            ? kBuildingTemplate
        : kind == Kind::Crystal                             ? kCrystalTemplate
        : kind == Kind::Magic                               ? kMagicTemplate
                                                            : kTreasureTemplate;
    // The load may finish after the pool has been destroyed, so the callbacks check a handle
    // instead of using a raw this.
    const Engine::Handle<LoadPreloadRes> self(this);
    Loader().Instantiate(
        kTemplateBundle, viewTemplate,
        [self, token, kind, skin, viewTemplate, callback](Engine::GameObject* view) mutable {
            LoadPreloadRes* pool = self.get();
            // With the pool gone the view has no one to hand it to, so it is destroyed here. The
            // token goes with the closures.
            if (!pool) {
                if (view)
                    view->destroy();
                return;
            }
            if (!view) {
                // A view of its own, so that the unit is not left without one.
                LogErrorOnce("LoadPreloadRes: view template \"" + viewTemplate + "\" of bundle \"" + kTemplateBundle +
                             "\" not found: " + skin + " gets a placeholder view");
                view = pool->gameObject().runtime().createObject(skin, &pool->transform());
            }
            view->transform().setParent(&pool->transform(), false);
            // The half-built view waits out of the way under the pool while its visual loads.
            view->transform().setLocalPosition(GameConfig::InvalidPosition);
            view->setName(skin);
            // The view can be destroyed during the second load, so that callback holds a handle to
            // it as well.
            const Engine::Handle<Engine::GameObject> viewHandle(view);
            const auto arrived = [self, token, kind, skin, viewHandle, callback](Engine::GameObject* visual) mutable {
                // Released before the hand-over, so that Caching() no longer counts this load when
                // the callback runs, even if the loader keeps the closure for longer.
                token->Release();
                LoadPreloadRes* pool = self.get();
                Engine::GameObject* view = viewHandle.get();
                // Either end may have gone in the meantime. The visual then has no place and is
                // destroyed, and the callback is not called.
                if (!pool || !view || view->isPendingDestroy()) {
                    if (visual)
                        visual->destroy();
                    return;
                }
                // A null visual is passed on too: PlaceVisual turns it into a placeholder, and the
                // view is still handed over.
                pool->PlaceVisual(kind, skin, *view, visual);
                pool->_CacheSceneObject(skin, view, std::move(callback));
            };
            // A model the bundles do not have as a template is made of the
            // skeleton of its name (the kit draws structures, spell effects
            // and treasure boxes as skeletons).
            PoolLoader& loader = pool->Loader();
            // Capturing by reference is enough here, because model is called only in the switch
            // below, while these locals still exist.
            const auto model = [&loader, &skin, &arrived](const std::string& bundle, const char* skeletons) {
                if (loader.HasTemplate(bundle, skin))
                    loader.Instantiate(bundle, skin, arrived);
                else
                    loader.CreateSkeleton(skeletons, skin, arrived);
            };
            // Soldiers go straight to a skeleton; the other kinds first look for a template. A
            // magic skin found in "templates/magic" is instantiated from there, otherwise the
            // skeleton of that name in "ani/soldiers" is used.
            switch (kind) {
            case Kind::Soldier:
                loader.CreateSkeleton("ani/soldiers", skin, arrived);
                break;
            case Kind::Building:
            case Kind::Crystal:
                model(kTemplateBundle, "ani/soldiers");
                break;
            case Kind::Magic:
                model("templates/magic", "ani/soldiers");
                break;
            case Kind::Treasure:
                model("ani/bullets", "ani/bullets");
                break;
            }
        });
}

void LoadPreloadRes::PlaceVisual(Kind kind, const std::string& skin, Engine::GameObject& view,
                                 Engine::GameObject* visual)
{
    // A template may already carry the record, and then it is reused so that the view has a single
    // UnitView.
    UnitView* record = view.getComponent<UnitView>();
    if (!record)
        record = view.addComponent<UnitView>();
    // Returns before a holder is made, so such a view gets only the flag and one "placeholder"
    // child; the lookup prevents a second one.
    if (!visual) {
        LogErrorOnce("LoadPreloadRes: the visual " + skin + " did not load: a placeholder view shows it");
        record->Placeholder = true;
        if (!view.transform().findChild("placeholder"))
            gameObject().runtime().createObject("placeholder", &view.transform());
        return;
    }
    Engine::Runtime& runtime = gameObject().runtime();
    // Makes the object named after the skin that sits between view and visual, at the view's
    // origin. Each case that needs one calls it, and treasures do without.
    const auto holder = [&]() {
        Engine::GameObject* h = runtime.createObject(skin, &view.transform());
        h->transform().setLocalPosition({});
        return h;
    };
    // The on-screen tracker goes on the object that draws the skeleton.
    if (visual->getComponent<Engine::SkeletonAnimation>() && !visual->getComponent<VisibleTrigger>())
        visual->addComponent<VisibleTrigger>();
    switch (kind) {
    case Kind::Soldier: {
        Engine::GameObject* h = holder();
        // Recursive, so that the parts below the visual move to the battle layer together with it.
        visual->setLayerRecursively(kBattleViewLayer);
        visual->transform().setParent(&h->transform(), false);
        visual->transform().setLocalPosition({});
        record->Animation = visual;
        break;
    }
    case Kind::Building:
    case Kind::Crystal: {
        Engine::GameObject* h = holder();
        visual->transform().setParent(&h->transform(), false);
        visual->transform().setLocalPosition({});
        // Structures are recorded in Building, while soldiers and treasures use Animation, so code
        // reading the record has to pick the field by kind.
        record->Building = visual;
        break;
    }
    case Kind::Magic: {
        Engine::GameObject* h = holder();
        visual->transform().setParent(&h->transform(), false);
        // Lifted 0.01 above the holder's origin, and the scale is reset to 1 on the next line, so
        // whatever scale the visual came with does not carry over.
        visual->transform().setLocalPosition({0.0F, 0.01F, 0.0F});
        visual->transform().setLocalScale({1.0F, 1.0F, 1.0F});
        record->Magic = visual;
        break;
    }
    case Kind::Treasure:
        // With no holder here, the visual itself takes the skin's name and sits directly under the
        // view.
        visual->setName(skin);
        visual->transform().setParent(&view.transform(), false);
        visual->transform().setLocalPosition({});
        record->Animation = visual;
        break;
    }
}

// ---- Records ------------------------------------------------------------------------

void LoadPreloadRes::GetCachedSkeletonAnimation(const std::string& bundle, const std::string& name, Callback callback)
{
    // Left inactive: a record plays only from the inactive state.
    if (Engine::GameObject* object = TakeParked(name, false)) {
        if (callback)
            callback(*object);
        return;
    }
    // On a miss the callback waits for the skeleton and then gets the new record, which is
    // inactive as well.
    CacheSkeletonAnimation(bundle, name, nullptr, std::move(callback));
}

void LoadPreloadRes::CacheSkeletonAnimation(const std::string& bundle, const std::string& name,
                                            Engine::GameObject* object, Callback callback)
{
    // The way back for a finished effect: CachedSkeletonAnimation::CacheBack passes its own object
    // and no callback, so it is parked again under its file name.
    if (object) {
        _CacheSceneObject(name, object, std::move(callback));
        return;
    }
    Engine::GameObject* made = gameObject().runtime().createObject(name, &transform());
    auto* record = made->addComponent<CachedSkeletonAnimation>();
    const Engine::Handle<LoadPreloadRes> self(this);
    // Init must come before CreateSkeleton. A loader that answers at once would otherwise reach
    // OnSkeleton before the file name and the loaded callback are stored. Once the skeleton is
    // attached, OnSkeleton calls this lambda, which parks the record or hands it to the caller.
    // The final true marks the record as shared, so that CacheBack returns it here.
    record->Init(
        [self, name, callback](Engine::GameObject& loaded) {
            if (LoadPreloadRes* pool = self.get())
                pool->_CacheSceneObject(name, &loaded, callback);
        },
        bundle, name, true);
    const Engine::Handle<CachedSkeletonAnimation> recordHandle(record);
    Loader().CreateSkeleton(bundle, name, [recordHandle](Engine::GameObject* skeleton) {
        CachedSkeletonAnimation* r = recordHandle.get();
        // The record may have been destroyed during the load, and the skeleton that arrives for it
        // is then destroyed too.
        if (!r || r->gameObject().isPendingDestroy()) {
            if (skeleton)
                skeleton->destroy();
            return;
        }
        r->OnSkeleton(skeleton);
    });
}

void LoadPreloadRes::GetCachedSceneObject(const std::string& bundle, const std::string& name, Callback callback)
{
    if (Engine::GameObject* object = TakeParked(name, true)) {
        if (callback)
            callback(*object);
        return;
    }
    CacheSceneObject(bundle, name, nullptr, std::move(callback));
}

void LoadPreloadRes::CacheSceneObject(const std::string& bundle, const std::string& name, Engine::GameObject* object,
                                      Callback callback)
{
    if (object) {
        _CacheSceneObject(name, object, std::move(callback));
        return;
    }
    const Engine::Handle<LoadPreloadRes> self(this);
    // One load is enough here, as the instance is complete when it arrives. If the pool has gone
    // by then, the instance is destroyed.
    Loader().Instantiate(bundle, name, [self, name, callback](Engine::GameObject* made) {
        if (LoadPreloadRes* pool = self.get())
            pool->_CacheSceneObject(name, made, callback);
        else if (made)
            made->destroy();
    });
}

// ---- Parking --------------------------------------------------------------------

void LoadPreloadRes::_CacheSceneObject(const std::string& name, Engine::GameObject* object, Callback callback)
{
    // A template load that failed ends here: nothing is parked and the callback is not called.
    if (!object)
        return;
    object->setActive(false);
    // Handing over and parking exclude each other. An object given to a callback is not listed, so
    // it comes back to the pool only when someone caches it again without a callback.
    if (callback) {
        callback(*object);
        return;
    }
    object->setName(name);
    // The list is not checked for duplicates, so an object must be parked only once per take:
    // listed twice, it would be handed to two users.
    CachedMagicList[name].emplace_back(object);
    object->transform().setParent(&transform(), false);
    // Set after the reparenting, since the position is local to the pool object.
    object->transform().setLocalPosition(GameConfig::InvalidPosition);
    object->transform().setLocalRotation({});
    // Use may have switched off the first child, such as a unit view's holder. It is switched on
    // again here because TakeParked activates only the root.
    if (object->childCount() > 0 && !object->child(0)->activeSelf())
        object->child(0)->setActive(true);
    // Walks the whole tree with an explicit stack, inactive children included, and mutes each
    // audio source. TakeParked does not raise the volume again, so the next user gets the sources
    // at 0.
    std::vector<Engine::GameObject*> stack{object};
    while (!stack.empty()) {
        Engine::GameObject* o = stack.back();
        stack.pop_back();
        for (Engine::AudioSource* source : o->getComponents<Engine::AudioSource>())
            source->setVolume(0.0F);
        for (std::size_t i = 0; i < o->childCount(); ++i)
            stack.push_back(o->child(i));
    }
}

void LoadPreloadRes::Clear()
{
    // Reaches only what is parked now. Objects already handed out are not in the lists and live
    // on, and a load still in flight can park its result afterwards.
    for (auto& [name, list] : CachedMagicList)
        for (const Engine::Handle<Engine::GameObject>& h : list)
            if (Engine::GameObject* o = h.get())
                o->destroy();
    // The lists go after the loop, so no handles to the destroyed objects stay behind.
    CachedMagicList.clear();
}

} // namespace HotFix_Common
