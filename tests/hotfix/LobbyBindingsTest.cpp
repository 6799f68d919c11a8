// What the login and shop screens call of the host: the lobby's end point
// and its room messages, the input field and animator methods, and the
// native methods that layers above register; bad input raises a script
// error with the reason, never more.

#include "HotfixTestSupport.h"

#include "NetPacket.pb.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/animation/Animator.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "hotfix/HotFixRegistrations.h"
#include "hotfix/LobbyBindings.h"
#include "hotfix/LuaInterpreterDomain.h"
#include "hotfix/NativeMethods.h"
#include "services/update/InterpreterDomain.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Script side of the tests. The functions fold results of several values into one text, so a test
// can compare a single string: an end point becomes "host port", and a refused packet becomes
// "refused: " followed by the reason. They are declared with a dot, not a colon, so they take no
// self and are invoked without an instance.
const char* const kProbe = R"(
local P = hotfix.class("T.LobbyProbe")
function P.EndPoint()
    local host, port = Lobby.EndPoint()
    if host == nil then return "none" end
    return host .. " " .. port
end
function P.Connect() return Lobby.Connect(function() end, function() end) end
function P.Send() return Lobby.SendRoom(2, 1, "Ada") end
function P.Read(bytes)
    local room, why = Lobby.ReadRoom(bytes)
    if room == nil then return "refused: " .. why end
    return room.opCode .. " " .. room.command .. " " .. room.roomId .. " " .. room.ownerId .. " " .. room.players
end
function P.Field(go, text)
    local field = go:GetComponent("InputField")
    field:SetText(text)
    return field:GetText()
end
function P.State(go, name, length, eventTime)
    local animator = go:GetComponent("Animator")
    animator:AddState(name, length, nil, eventTime, "Hit")
    animator:Play(name)
    return animator:GetCurrentState()
end
function P.Echo(go, a, b) return go:GetComponent("Text"):TestEcho(a, b) end
function P.EchoOnField(go) return go:GetComponent("InputField"):TestEcho() end
)";

// Runs the probe module in a domain of its own for each test. The lobby bindings are reached
// through static functions, so their settings do not belong to the fixture and have to be put back
// by hand in TearDown.
class LobbyBindingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A group of a layer above, for Text: it answers its argument count,
        // refuses the text "boom".
        NativeMethods::Add("TestEcho", [](Engine::Object* o) { return dynamic_cast<Engine::Text*>(o) != nullptr; },
                           {{"TestEcho", [](LuaInterpreterDomain&, Engine::Object&, NativeMethods::Args args) {
                                 // The emptiness test has to come first, since a call without
                                 // arguments leaves no args[0] to look at.
                                 if (!args.empty() && args[0].asText() && *args[0].asText() == "boom")
                                     throw ScriptError("TestEcho: boom refused");
                                 // The object the method is called on is passed separately and is
                                 // not counted, so TestEcho(a, b) answers 2.
                                 return ScriptValue(static_cast<int>(args.size()));
                             }}});
        Engine::RuntimeConfig config;
        config.clock = std::make_shared<Engine::ManualClock>();
        runtime = std::make_unique<Engine::Runtime>(std::move(config));
        domain = std::make_shared<LuaInterpreterDomain>();
        domain->loadAssembly(HotfixTest::assembly({{"T.LobbyProbe", kProbe}}));
        HotFixRegistrations::Register(*domain);
    }
    void TearDown() override
    {
        // Clearing the end point restores the offline state that the test without a lobby expects
        // to start from, whatever order the tests run in. The connection is closed while the
        // domain still exists, because Connect is given script functions.
        LobbyBindings::Close();
        LobbyBindings::Configure(std::nullopt);
        runtime.reset();
        domain.reset();
    }
    ScriptValue call(const std::string& name, std::vector<ScriptValue> args = {})
    {
        const InterpreterMethod* method =
            domain->getMethod(domain->getType("T.LobbyProbe"), name, static_cast<int>(args.size()));
        EXPECT_NE(method, nullptr) << name;
        return domain->invoke(*method, ScriptValue(), args);
    }
    std::string textOf(const std::string& name, std::vector<ScriptValue> args = {})
    {
        const ScriptValue value = call(name, std::move(args));
        // The placeholder makes a result of the wrong kind show up as a readable mismatch instead
        // of a null dereference.
        return value.asText() ? *value.asText() : "(no text)";
    }
    // Returns the message of the script error, or an empty text when the call succeeds, in which a
    // search for the reason finds nothing and the check fails. Exceptions of other types are not
    // caught, so they fail the test too.
    std::string errorOf(const std::string& name, std::vector<ScriptValue> args = {})
    {
        try {
            call(name, std::move(args));
        } catch (const ScriptError& e) {
            return e.what();
        }
        return {};
    }
    static std::string bytes(Packet::OpCode op, const std::string& data)
    {
        // Wraps already serialized data in the outer packet, so a room message is encoded twice:
        // once as RoomPacket, then as the opdata of the NetPacket.
        Packet::NetPacket packet;
        packet.set_opcode(op);
        packet.set_opdata(data);
        return packet.SerializeAsString();
    }

    std::unique_ptr<Engine::Runtime> runtime;
    std::shared_ptr<LuaInterpreterDomain> domain;
};

// The accepted form is a non-empty host, a colon and a port from 1 to 65535 written in digits
// alone. The rows sit on both sides of each limit: 1 and 65535 pass, while 0 and 65536 are
// refused, as are a sign, a leading space and trailing letters.
TEST(LobbyEndPoint, ParsesHostAndPortOnly)
{
    const struct {
        const char* text;
        const char* host; // null: refused
        int port;
    } cases[] = {
        {"127.0.0.1:7060", "127.0.0.1", 7060},
        {"lobby.example:1", "lobby.example", 1},
        {"h:65535", "h", 65535},
        {"", nullptr, 0},
        {"host", nullptr, 0},
        {":7060", nullptr, 0},
        {"host:", nullptr, 0},
        {"host:0", nullptr, 0},
        {"host:65536", nullptr, 0},
        {"host:70x", nullptr, 0},
        {"host:-1", nullptr, 0},
        {"host: 7060", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<LobbyBindings::EndPoint> parsed = LobbyBindings::Parse(c.text);
        // A null host marks a row that must be refused, so this one comparison covers both
        // outcomes. The port of such a row is not looked at.
        ASSERT_EQ(parsed.has_value(), c.host != nullptr);
        if (parsed) {
            EXPECT_EQ(parsed->host, c.host);
            EXPECT_EQ(parsed->port, c.port);
        }
    }
}

TEST_F(LobbyBindingsTest, WithoutALobbyTheScreensAreOfflineAndCannotConnect)
{
    EXPECT_EQ(textOf("EndPoint"), "none");
    EXPECT_NE(errorOf("Connect").find("no lobby is configured"), std::string::npos);
    // Unlike Connect, sending without a lobby raises no script error; it answers false.
    EXPECT_EQ(call("Send"), ScriptValue(false)) << "nothing to send through";
    // Setting the end point is enough for script to see it; no connection is made.
    LobbyBindings::Configure(LobbyBindings::EndPoint{"127.0.0.1", 7100});
    EXPECT_EQ(textOf("EndPoint"), "127.0.0.1 7100");
}

TEST_F(LobbyBindingsTest, ReadsRoomAnswersAndRefusesEverythingElse)
{
    Packet::RoomPacket room;
    room.set_command(Packet::ENTER);
    room.set_roomid(7);
    room.set_ownerid(1001);
    room.add_players()->set_nickname("Ada");
    // The text lists operation, command, room id, owner id and number of players: ROOM is 2, ENTER
    // is 2, and the single player added above gives the final 1.
    EXPECT_EQ(textOf("Read", {bytes(Packet::ROOM, room.SerializeAsString())}), "2 2 7 1001 1");
    // A protobuf message with no fields set serializes to zero bytes, so empty data is a valid
    // room and not a damaged one.
    EXPECT_EQ(textOf("Read", {bytes(Packet::ROOM, "")}), "2 0 0 0 0") << "empty data: every field at its default";
    EXPECT_EQ(textOf("Read", {bytes(Packet::HALL, "")}), "refused: the lobby sent operation 1, not a room");
    // Each of these bytes has the continuation bit set, so the first number of the message never
    // ends and the outer packet cannot be parsed.
    EXPECT_EQ(textOf("Read", {std::string("\xff\xff\xff")}), "refused: the lobby sent bytes that are no packet");
    // Here the outer packet is sound and its operation is right, but the data inside cannot be
    // parsed as a room. The reason therefore names operation 2, the room operation itself.
    EXPECT_EQ(textOf("Read", {bytes(Packet::ROOM, "\xff\xff")}), "refused: the lobby sent operation 2, not a room");
}

TEST_F(LobbyBindingsTest, InputFieldsAndAnimatorsAnswerTheScreens)
{
    Engine::GameObject* go = runtime->createObject("Field");
    go->addComponent<Engine::InputField>();
    EXPECT_EQ(textOf("Field", {ScriptValue(go), "Ada"}), "Ada");
    Engine::GameObject* animated = runtime->createObject("Chest");
    animated->addComponent<Engine::Animator>();
    // The event at 0.4 lies inside the clip of 0.8. The two calls below break one rule each: a
    // negative length, and an event at 2.0 in a clip of 0.5.
    EXPECT_EQ(textOf("State", {ScriptValue(animated), "Open", 0.8, 0.4}), "Open");
    EXPECT_NE(errorOf("State", {ScriptValue(animated), "Bad", -1.0, 0.0}).find("Animator:AddState"), std::string::npos);
    EXPECT_NE(errorOf("State", {ScriptValue(animated), "Late", 0.5, 2.0}).find("Animator:AddState"), std::string::npos)
        << "an event after the clip's end";
}

TEST_F(LobbyBindingsTest, NativeMethodsOfLayersAboveTakeValuesAndRaiseTheirErrors)
{
    Engine::GameObject* go = runtime->createObject("Label");
    go->addComponent<Engine::Text>();
    EXPECT_EQ(call("Echo", {ScriptValue(go), 1, "two"}), ScriptValue(2));
    EXPECT_NE(errorOf("Echo", {ScriptValue(go), "boom", 2}).find("TestEcho: boom refused"), std::string::npos);
    Engine::GameObject* plain = runtime->createObject("Plain");
    plain->addComponent<Engine::InputField>();
    // The group was added with a predicate that accepts Text components, so the name stays unknown
    // on an InputField and the call fails in script.
    EXPECT_NE(errorOf("EchoOnField", {ScriptValue(plain)}).find("TestEcho"), std::string::npos)
        << "an input field has no such method";
}

} // namespace
