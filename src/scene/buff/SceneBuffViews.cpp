/*
 * Joins the battle's buffs to the scene. CreateBuffView finds the scene object that a new buff
 * view hangs under and leaves the making to BuffViewBase, while RegisterBuffComponents gives the
 * registry the names under which the buff components are looked up.
 */
#include "scene/buff/SceneBuffViews.h"

#include "scene/buff/BuffController.h"
#include "scene/buff/BuffScripts.h"
#include "scene/buff/BuffViewBase.h"
#include "scene/unit/UnitControllerBase.h"

#include "battle/model/unit/BattleUnitObject.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <string>

namespace HotFix_Common {

BuffView* SceneBuffViews::CreateBuffView(Buff& buff, const HitSkin& skin, BattleUnitObject& unit, float scale)
{
    // The cast gives null both for a unit without a view and for a view of another kind; the buff
    // then gets no view.
    auto* unitView = dynamic_cast<UnitControllerBase*>(unit.m_viewController);
    if (!unitView)
        return nullptr;
    Engine::GameObject* object = unitView->View();
    Engine::Transform* parent = object ? &object->transform() : &unitView->transform();
    return BuffViewBase::CreateBuffView({.buff = &buff}, skin, parent, unit, scale);
}

void RegisterBuffComponents(Engine::ComponentRegistry& registry)
{
    // Two passes give each class two keys, such as "HotFix_Common.BuffManager" and "BuffManager".
    for (const std::string prefix : {"HotFix_Common.", ""}) {
        registry.add<BuffController>(prefix + "BuffController");
        // The key differs from the class name here: "BuffView" makes a BuffViewBase.
        registry.add<BuffViewBase>(prefix + "BuffView");
        registry.add<BuffManager>(prefix + "BuffManager");
        registry.add<BuffHurtDecView>(prefix + "BuffHurtDecView");
        registry.add<BuffProgressView>(prefix + "BuffProgressView");
        registry.add<BuffScaleConfig>(prefix + "BuffScaleConfig");
        registry.add<BuffBindMainAnimation>(prefix + "BuffBindMainAnimation");
        registry.add<BuffGoatView>(prefix + "BuffGoatView");
        registry.add<BuffViewFaceScript>(prefix + "BuffViewFaceScript");
        registry.add<BuildingAttachmentTransparent>(prefix + "BuildingAttachmentTransparent");
    }
}

} // namespace HotFix_Common
