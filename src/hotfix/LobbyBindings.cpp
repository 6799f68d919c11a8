/*
 * Gives Lua a "Lobby" table for one TCP connection to a configured end point, and adds methods to
 * the handles of input fields and animators. Configure has to supply an end point before Connect
 * can work; Connect then replaces the client that SendRoom, Connecting and Quit share. Received
 * bytes go to a Lua callback, and ReadRoom turns such bytes into a table. The end point and the
 * client live in function-local statics, so they belong to the process and not to a domain.
 */
#include "hotfix/LobbyBindings.h"
#include "hotfix/LuaInterpreterDomain.h"
#include "hotfix/detail/LuaCore.h"
#include "hotfix/detail/LuaHandles.h"

#include "NetPacket.pb.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "net/TCPClientUtils.h"
#include "services/update/VersionConfig.h"

#include <any>
#include <charconv>
#include <memory>
#include <utility>

namespace {

using namespace HotfixDetail;

std::optional<LobbyBindings::EndPoint>& endPoint()
{
    static std::optional<LobbyBindings::EndPoint> configured;
    return configured;
}

// Null while there is no connection object: before the first Connect and after Close. Users test
// it before calling through it.
std::unique_ptr<TCPClientUtils>& client()
{
    static std::unique_ptr<TCPClientUtils> lobby;
    return lobby;
}

void pushText(lua_State* L, const std::string& text) { lua_pushlstring(L, text.data(), text.size()); }

// Reads the leading integer only: "12" gives 12 and "1.4.2" gives 1. Text that does not start with
// a number, or whose number does not fit in 32 bits, gives 0.
std::int32_t versionNumber(const std::string& text)
{
    std::int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// --- Lobby --------------------------------------------------------------------------

int lobbyEndPoint(lua_State* L)
{
    // Lua gets either a single nil or two values, host and port.
    const auto& configured = endPoint();
    if (!configured) {
        lua_pushnil(L);
        return 1;
    }
    pushText(L, configured->host);
    lua_pushinteger(L, configured->port);
    return 2;
}

int lobbyConnect(lua_State* L)
{
    const auto& configured = endPoint();
    if (!configured)
        throw ScriptError("Lobby.Connect: no lobby is configured");
    if (!lua_isfunction(L, 1) || !lua_isfunction(L, 2))
        throw ScriptError("Lobby.Connect: two functions are expected (connected, packet)");
    LuaInterpreterDomain& domain = LuaInterpreterDomain::of(L);
    // Both functions are converted before the old client is closed, so a conversion that raises
    // leaves the present connection as it was.
    auto inited = std::any_cast<TCPClientUtils::OnTCPInitedDelegate>(
        domain.convertDelegateAt("TCPClientUtils.OnTCPInitedDelegate", L, 1));
    auto received = std::any_cast<TCPClientUtils::OnTCPReceiveDataDelegate>(
        domain.convertDelegateAt("TCPClientUtils.OnTCPReceiveDataDelegate", L, 2));
    LobbyBindings::Close();
    TCPClientUtils::Settings settings;
    settings.host = configured->host;
    settings.port = configured->port;
    client() = std::make_unique<TCPClientUtils>(settings);
    client()->InitSocket(std::move(inited), std::move(received));
    // True means only that InitSocket returned without raising; the connected callback is what Lua
    // passes to hear of the connection.
    lua_pushboolean(L, 1);
    return 1;
}

int lobbySendRoom(lua_State* L)
{
    Packet::RoomPacket room;
    room.set_command(static_cast<Packet::RoomCommand>(checkInteger(L, 1, "Lobby.SendRoom: the command")));
    room.set_roomtype(static_cast<Packet::RoomType>(checkInteger(L, 2, "Lobby.SendRoom: the room type")));
    room.set_appversion(versionNumber(VersionConfig::app_version));
    room.set_resversion(versionNumber(VersionConfig::res_version));
    room.add_players()->set_nickname(checkText(L, 3, "Lobby.SendRoom: the name"));
    // The room travels as a message inside a message: its serialized bytes become opdata, and the
    // opcode tells the receiver how to read them.
    Packet::NetPacket packet;
    packet.set_opcode(Packet::ROOM);
    packet.set_opdata(room.SerializeAsString());
    // Without a client the result is false, not an error.
    lua_pushboolean(L, client() && client()->SocketSend(packet) ? 1 : 0);
    return 1;
}

int lobbyReadRoom(lua_State* L)
{
    const std::string bytes = checkText(L, 1, "Lobby.ReadRoom: the bytes");
    Packet::NetPacket packet;
    Packet::RoomPacket room;
    // Bad bytes are reported as nil plus a message, so Lua can handle them without catching an
    // error; only a bad argument raises.
    if (!packet.ParseFromString(bytes)) {
        lua_pushnil(L);
        lua_pushliteral(L, "the lobby sent bytes that are no packet");
        return 2;
    }
    // The opcode is tested first, so opdata is parsed as a room only when the packet says it is
    // one.
    if (packet.opcode() != Packet::ROOM || !room.ParseFromString(packet.opdata())) {
        lua_pushnil(L);
        pushText(L, "the lobby sent operation " + std::to_string(packet.opcode()) + ", not a room");
        return 2;
    }
    lua_createtable(L, 0, 5);
    lua_pushinteger(L, packet.opcode());
    lua_setfield(L, -2, "opCode");
    lua_pushinteger(L, room.command());
    lua_setfield(L, -2, "command");
    lua_pushinteger(L, room.roomid());
    lua_setfield(L, -2, "roomId");
    lua_pushinteger(L, room.ownerid());
    lua_setfield(L, -2, "ownerId");
    // The number of players, not a list of them.
    lua_pushinteger(L, room.players_size());
    lua_setfield(L, -2, "players");
    return 1;
}

int lobbyConnecting(lua_State* L)
{
    lua_pushboolean(L, client() && client()->Connecting() ? 1 : 0);
    return 1;
}

int lobbyErrorMessage(lua_State* L)
{
    // The message is static in TCPClientUtils, so it can be read even when no client exists.
    pushText(L, TCPClientUtils::ErrorMessage.get());
    return 1;
}

int lobbyQuit(lua_State*)
{
    LobbyBindings::Close();
    return 0;
}

void openLobby(lua_State* L)
{
    // The empty entry ends the list. luaL_newlib sizes the table from the array itself, so this
    // must stay an array and not become a pointer.
    static const luaL_Reg lobby[] = {{"EndPoint", guarded<lobbyEndPoint>},
                                     {"Connect", guarded<lobbyConnect>},
                                     {"SendRoom", guarded<lobbySendRoom>},
                                     {"ReadRoom", guarded<lobbyReadRoom>},
                                     {"Connecting", guarded<lobbyConnecting>},
                                     {"ErrorMessage", guarded<lobbyErrorMessage>},
                                     {"Quit", guarded<lobbyQuit>},
                                     {}};
    luaL_newlib(L, lobby);
    lua_setglobal(L, "Lobby");
}

// --- InputField and Animator ---------------------------------------------------------

template <class T>
T& self(lua_State* L, const char* what)
{
    // Argument 1 is the object before the colon in a Lua method call; `what` names the method in
    // the error.
    return checkHandle<T>(L, 1, what);
}

int inputGetText(lua_State* L)
{
    pushText(L, self<Engine::InputField>(L, "InputField:GetText").text());
    return 1;
}

int inputSetText(lua_State* L)
{
    self<Engine::InputField>(L, "InputField:SetText").setText(checkText(L, 2, "InputField:SetText: the text"));
    return 0;
}

int inputCharacterLimit(lua_State* L)
{
    self<Engine::InputField>(L, "InputField:SetCharacterLimit")
        .setCharacterLimit(static_cast<int>(checkInteger(L, 2, "InputField:SetCharacterLimit: the limit")));
    return 0;
}

int inputTextComponent(lua_State* L)
{
    self<Engine::InputField>(L, "InputField:SetTextComponent")
        .setTextComponent(&checkHandle<Engine::Text>(L, 2, "InputField:SetTextComponent: the text"));
    return 0;
}

int inputPlaceholder(lua_State* L)
{
    self<Engine::InputField>(L, "InputField:SetPlaceholder")
        .setPlaceholder(&checkHandle<Engine::Graphic>(L, 2, "InputField:SetPlaceholder: the graphic"));
    return 0;
}

int animatorAddState(lua_State* L)
{
    Engine::Animator& animator = self<Engine::Animator>(L, "Animator:AddState");
    Engine::AnimatorState state;
    state.name = checkText(L, 2, "Animator:AddState: the name");
    state.length = static_cast<float>(checkNumber(L, 3, "Animator:AddState: the length"));
    if (!lua_isnoneornil(L, 4))
        state.next = checkText(L, 4, "Animator:AddState: the next state");
    // A state gets at most one event from Lua. Once a time is given in argument 5, the function
    // name in argument 6 is required.
    if (!lua_isnoneornil(L, 5))
        state.events.push_back({static_cast<float>(checkNumber(L, 5, "Animator:AddState: the event's time")),
                                checkText(L, 6, "Animator:AddState: the event's function")});
    // The animator's refusal of a state is turned into a ScriptError that names the Lua method.
    try {
        animator.addState(std::move(state));
    } catch (const std::invalid_argument& e) {
        throw ScriptError(std::string("Animator:AddState: ") + e.what());
    }
    return 0;
}

int animatorPlay(lua_State* L)
{
    lua_pushboolean(L, self<Engine::Animator>(L, "Animator:Play").play(checkText(L, 2, "Animator:Play: the state")));
    return 1;
}

int animatorCurrent(lua_State* L)
{
    pushText(L, self<Engine::Animator>(L, "Animator:GetCurrentState").currentState());
    return 1;
}

void openWidgets(lua_State* L)
{
    static const luaL_Reg input[] = {{"GetText", guarded<inputGetText>},
                                     {"SetText", guarded<inputSetText>},
                                     {"SetCharacterLimit", guarded<inputCharacterLimit>},
                                     {"SetTextComponent", guarded<inputTextComponent>},
                                     {"SetPlaceholder", guarded<inputPlaceholder>},
                                     {}};
    addHandleMethods(L, accepts<Engine::InputField>, input);
    static const luaL_Reg animator[] = {{"AddState", guarded<animatorAddState>},
                                        {"Play", guarded<animatorPlay>},
                                        {"GetCurrentState", guarded<animatorCurrent>},
                                        {}};
    addHandleMethods(L, accepts<Engine::Animator>, animator);
}

} // namespace

namespace LobbyBindings {

// An open connection is left alone; the new end point takes effect at the next Connect, and an
// empty one makes Connect raise.
void Configure(std::optional<EndPoint> configured) { endPoint() = std::move(configured); }

const std::optional<EndPoint>& Configured() { return endPoint(); }

std::optional<EndPoint> Parse(const std::string& text)
{
    // The last colon separates the port, so "a:b:80" gives host "a:b" and port 80. A text with no
    // colon, or with nothing before it, is refused.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return std::nullopt;
    int port = 0;
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    const auto [at, ec] = std::from_chars(first, last, port);
    // The number must fill the rest of the text: "host:80x" stops at the x and is refused, as are
    // "host:", "host:0" and "host:70000".
    if (ec != std::errc() || at != last || first == last || port < 1 || port > 65535)
        return std::nullopt;
    return EndPoint{text.substr(0, colon), port};
}

// May be called repeatedly, as a second call finds no client. The socket is told to quit while the
// object still exists, and only then is the object destroyed.
void Close()
{
    if (client()) {
        client()->SocketQuit();
        client().reset();
    }
}

void Register(LuaInterpreterDomain& domain)
{
    domain.registerBinding("Lobby", openLobby);
    // This one binding installs the Animator methods as well as those of InputField.
    domain.registerBinding("InputField", openWidgets);
}

} // namespace LobbyBindings
