/*
 * Hides all the objects in listAll, then shows the list picked by game type, stacked downward from
 * where listAll's first object stood.
 */
#include "shell/tutorial/HelpBuildingVisible.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "engine/Transform.h"

void HelpBuildingVisible::awake()
{
    Engine::Vector3 top;
    if (!listAll.empty())
        if (Engine::GameObject* first = listAll.front().get())
            top = first->transform().localPosition();
    for (const Engine::Handle<Engine::GameObject>& entry : listAll)
        if (Engine::GameObject* e = entry.get())
            e->setActive(false);
    const Entries* pick = &list3V3;
    switch (HotFix_Common::GameData::g_GameType.load()) {
    case Packet::ROOM_SINGLE:
    case Packet::ROOM_2V2:
        pick = &listSingle;
        break;
    case Packet::ROOM_ADVENTURE:
        pick = &listAdventure;
        break;
    default:
        break;
    }
    for (std::size_t i = 0; i < pick->size(); ++i)
        if (Engine::GameObject* e = (*pick)[i].get()) {
            e->setActive(true);
            // With top.y 100 the entries land at 100, 20 and -60; an empty entry leaves its gap.
            e->transform().setLocalPosition({top.x, top.y - 80.0f * static_cast<float>(i), 0.0f});
        }
}
