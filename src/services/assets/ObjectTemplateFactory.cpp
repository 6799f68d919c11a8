/*
 * Forwards both overloads to SimpleLoader with the battle template bundle, adding the parenting
 * step in the callback of the first.
 */
#include "services/assets/ObjectTemplateFactory.h"

#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"

void ObjectTemplateFactory::create(const std::string& path, Engine::Handle<Engine::GameObject> parentObj,
                                   Callback callback)
{
    SimpleLoader::InstantiateSceneObjectAsync(
        ABManager::TemplateBattle, path, [parentObj, callback = std::move(callback)](Engine::GameObject* object) {
            // The handle is looked up only now, because the parent may have gone while the
            // template loaded. Without a usable parent the object stays where it was created and
            // still reaches `callback`.
            if (object != nullptr)
                if (Engine::GameObject* parent = parentObj.get(); parent != nullptr && !parent->isPendingDestroy())
                    object->transform().setParent(&parent->transform(), true);
            if (callback)
                callback(object);
        });
}

void ObjectTemplateFactory::create(const std::string& path, Callback callback)
{
    SimpleLoader::InstantiateSceneObjectAsync(ABManager::TemplateBattle, path, std::move(callback));
}
