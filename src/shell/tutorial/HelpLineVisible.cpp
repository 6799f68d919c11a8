/*
 * Compares, on each update, the line's active state with the wanted one, taken from Btn or else
 * the battle mode, and calls setActive only when they differ.
 */
#include "shell/tutorial/HelpLineVisible.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"

bool HelpLineVisible::IsSingleViewMode(Packet::RoomType mode) noexcept
{
    return mode == Packet::ROOM_SINGLE || mode == Packet::ROOM_ADVENTURE || mode == Packet::ROOM_2V2;
}

void HelpLineVisible::update()
{
    bool active = SingleView == IsSingleViewMode(HotFix_Common::GameData::g_GameType.load());
    if (Engine::GameObject* button = Btn.get())
        active = button->activeSelf();
    if (gameObject().activeSelf() != active)
        gameObject().setActive(active);
}
