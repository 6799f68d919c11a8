/*
 * Keeps the last item list and callback in one shared object and opens the items scene for them.
 */
#include "services/ui/GetItemManager.h"

#include "services/ui/UiRequestLoader.h"

GetItemManager& GetItemManager::Instance()
{
    static GetItemManager s_instance;
    return s_instance;
}

bool GetItemManager::show(ScriptValue objList, std::function<void()> callback)
{
    // Replaced even when the call then returns false, so an earlier callback is lost either way.
    m_callback = std::move(callback);
    if (!objList.isNone())
        m_showlist = std::move(objList);
    else if (m_showlist.isNone())
        return false;
    UiRequestLoader::loadSceneAdditive("GetItemScene");
    return true;
}
