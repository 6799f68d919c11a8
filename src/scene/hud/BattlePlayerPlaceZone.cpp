/*
 * Loads one ground mark for its object and shows, hides, sizes and recolours it on request. The
 * load begun in start ends at some later time, so the wish to show and the radius are kept in
 * fields, and update and Resize apply them once the mark exists. ChangePlaceZoneInRange stores
 * nothing and acts only on a mark that is already loaded.
 */
#include "scene/hud/BattlePlayerPlaceZone.h"

#include "scene/detail/SceneFind.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/effects/DecalProjector.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponent.h"
#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"
#include "services/media/SkeletonAnimUtils.h"

#include <vector>

namespace HotFix_Common {

void BattlePlayerPlaceZone::start()
{
    const Engine::Handle<BattlePlayerPlaceZone> self(this);
    SimpleLoader::InstantiateSceneObjectAsync(ABManager::TemplateBattle, "Projection",
                                              [self](Engine::GameObject* made) {
                                                  if (!made)
                                                      return;
                                                  BattlePlayerPlaceZone* zone = self.get();
                                                  // The mark has not been put under the hero yet, so
                                                  // with the component gone it would stay behind in
                                                  // the scene; it is destroyed instead.
                                                  if (!zone) {
                                                      made->destroy();
                                                      return;
                                                  }
                                                  zone->m_gameobject = made;
                                                  made->transform().setParent(&zone->transform(), false);
                                                  // The height is added in world space after
                                                  // parenting, so the mark starts 2 units above the
                                                  // object whatever local offset the template had.
                                                  Engine::Vector3 at = zone->transform().position();
                                                  at.y += 2.0F;
                                                  made->transform().setPosition(at);
                                                  // Hidden until update decides. If bShow was set
                                                  // during the load, m_bShowing is still false and the
                                                  // next update switches the mark on.
                                                  made->setActive(false);
                                                  zone->Resize();
                                              });
}

void BattlePlayerPlaceZone::update()
{
    Engine::GameObject* mark = m_gameobject.get();
    if (m_bShow) {
        // m_bShowing turns true only when there is a mark to show, so a request made before the
        // load ends is tried again each frame. After that, activation and resizing happen once per
        // showing.
        if (!m_bShowing && mark) {
            m_bShowing = true;
            mark->setActive(true);
            Resize();
        }
    } else {
        m_bShowing = false;
        if (mark)
            mark->setActive(false);
    }
}

void BattlePlayerPlaceZone::ChangeSize(LockStep::Fix64 size)
{
    m_fSize = static_cast<float>(size);
    Resize();
}

void BattlePlayerPlaceZone::Resize()
{
    Engine::GameObject* mark = m_gameobject.get();
    if (!mark)
        return;
    // A radius of 2 gives 13.68.
    const float size = ProjectionSize(m_fSize);
    // A decal takes the size on the ground; the kit's mark is a quad that
    // takes it as its scale.
    if (auto* decal = FindInChildren<Engine::DecalProjector>(*mark))
        decal->size = {size, size};
    else
        mark->transform().setLocalScale({size, size, size});
}

void BattlePlayerPlaceZone::ChangePlaceZoneInRange(bool inRange)
{
    Engine::GameObject* mark = m_gameobject.get();
    if (!mark)
        return;
    // The material may arrive after the mark was destroyed, so the callback goes through a handle
    // and then does nothing.
    const Engine::Handle<Engine::GameObject> target(mark);
    SimpleLoader::LoadAsync<Engine::Material>(
        ABManager::Materials, inRange ? "Projection1" : "Projection2", Engine::Handle<Engine::Object>(mark),
        [target](std::shared_ptr<Engine::Material> material) {
            Engine::GameObject* object = target.get();
            if (!object || !material)
                return;
            std::vector<Engine::RenderComponent*> renderers;
            FindAllInChildren<Engine::RenderComponent>(*object, renderers);
            for (Engine::RenderComponent* renderer : renderers)
                renderer->setMaterial(material);
        },
        "Res/");
}

} // namespace HotFix_Common
