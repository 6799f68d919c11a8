#pragma once
// The bindings of the login and shop screens:
//   Lobby.EndPoint() -> host, port (nil when no lobby is configured: the
//   screens go on offline); Lobby.Connect(onInited(ok), onPacket(bytes))
//   starts the one lobby client of the run (a client before it is stopped
//   first), its callbacks run on the main thread in the order they came;
//   Lobby.SendRoom(command, roomType, name) -> sent (a RoomPacket in a
//   NetPacket of ROOM, stating the client's versions and one player of that
//   name); Lobby.ReadRoom(bytes) -> {opCode, command, roomId, ownerId,
//   players} or nil and the reason; Lobby.Connecting(); Lobby.ErrorMessage();
//   Lobby.Quit();
//   InputField: GetText, SetText, SetCharacterLimit, SetTextComponent(text),
//   SetPlaceholder(graphic);
//   Animator: AddState(name, length [, next [, eventTime, eventFunction]]),
//   Play(name), GetCurrentState().

#include "hotfix/Fwd.h"

#include <optional>
#include <string>

namespace LobbyBindings {

struct EndPoint {
    std::string host;
    int port = 0;
};

// The lobby the screens log in to; none: offline. Main thread, before the screens run.
void Configure(std::optional<EndPoint> endPoint);
[[nodiscard]] const std::optional<EndPoint>& Configured();
// Parses "HOST:PORT" (port 1 to 65535); none for anything else.
[[nodiscard]] std::optional<EndPoint> Parse(const std::string& text);
// Stops and forgets the lobby client, if one runs (the client's end, tests).
void Close();

void Register(LuaInterpreterDomain& domain);

} // namespace LobbyBindings
