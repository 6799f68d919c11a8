// Locks the generated message set against the table of the wire schema that
// the servers and other clients share: every message field as
// "Message.field = number : type" and every enumeration value, both ways.

#include "NetPacket.pb.h"

#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

// Typed from the schema's tables, not from NetPacket.proto.
const std::set<std::string> kExpectedFields = {
    "NetPacket.opCode = 1 : OpCode",
    "NetPacket.opData = 2 : bytes",
    "GameOpToServer.packetId = 1 : int32",
    "GameOpToServer.x = 2 : int32",
    "GameOpToServer.y = 3 : int32",
    "GameOpToServer.cardId = 4 : int32",
    "GameOpToServer.placeCardX = 5 : int64",
    "GameOpToServer.placeCardY = 6 : int64",
    "GameOpToServer.slotId = 7 : int32",
    "GameOpToServer.changeCard = 8 : int32",
    "GameOpToServer.command = 9 : GameCommand",
    "GameOpToServer.status = 10 : int64",
    "GamePacketToServer.gameId = 1 : int32",
    "GamePacketToServer.playerId = 2 : int32",
    "GamePacketToServer.currentFrame = 3 : int32",
    "GamePacketToServer.heartid = 4 : int32",
    "GamePacketToServer.clientSendStamp = 5 : int64",
    "GamePacketToServer.ops = 6 : repeated GameOpToServer",
    "GameOpToClient.playerId = 1 : int32",
    "GameOpToClient.x = 2 : int32",
    "GameOpToClient.y = 3 : int32",
    "GameOpToClient.cardId = 4 : int32",
    "GameOpToClient.placeCardX = 5 : int64",
    "GameOpToClient.placeCardY = 6 : int64",
    "GameOpToClient.slotId = 7 : int32",
    "GameOpToClient.changeCard = 8 : int32",
    "GameOpToClient.packetId = 9 : int32",
    "GameOpToClient.command = 10 : GameCommand",
    "GamePacket.ackPacketId = 1 : int32",
    "GamePacket.heartid = 2 : int32",
    "GamePacket.clientSendStamp = 3 : int64",
    "GamePacket.serverRecvStamp = 4 : int64",
    "GamePacket.serverSendStamp = 5 : int64",
    "GamePacket.frames = 6 : repeated SingleFramePacket",
    "SingleFramePacket.frame = 1 : int32",
    "SingleFramePacket.ops = 2 : repeated GameOpToClient",
    "SingleFramePacket.players = 3 : repeated PlayerPacket",
    "GameInitPacket.players = 1 : repeated PlayerPacket",
    "GameInitPacket.gameType = 2 : RoomType",
    "GameInitPacket.randomseed = 3 : int64",
    "GameInitPacket.tower = 4 : int32",
    "GameInitPacket.buildings = 5 : bytes",
    "GameInitPacket.treasure = 6 : int32",
    "GameInitPacket.map = 7 : int32",
    "GameInitPacket.currentFrame = 8 : int32",
    "GameInitPacket.gameUniqueId = 9 : int64",
    "GameInitPacket.frames = 10 : repeated SingleFramePacket",
    "GameInitPacket.gameResult = 11 : repeated GameResultPacket",
    "GameInitPacket.treasures = 12 : bytes",
    "GameInitPacket.mapData = 13 : TDMapDataPacket",
    "PlayerPacket.playerId = 1 : int32",
    "PlayerPacket.nickName = 2 : bytes",
    "PlayerPacket.avatar = 3 : bytes",
    "PlayerPacket.frame = 4 : int32",
    "PlayerPacket.race = 5 : int32",
    "PlayerPacket.team = 6 : int32",
    "PlayerPacket.base = 7 : int32",
    "PlayerPacket.aiOpen = 8 : int32",
    "PlayerPacket.energyFreq = 9 : int32",
    "PlayerPacket.vipLevel = 10 : int32",
    "PlayerPacket.monthCard = 11 : int32",
    "PlayerPacket.arenaLadder = 12 : int32",
    "PlayerPacket.arenaStars = 13 : int32",
    "PlayerPacket.raceLevel = 14 : int32",
    "PlayerPacket.unit_effects = 15 : bytes",
    "PlayerPacket.cardAddFreq = 16 : int32",
    "PlayerPacket.cards = 17 : repeated CardPacket",
    "PlayerPacket.ready = 18 : int32",
    "PlayerPacket.aiTime = 19 : int32",
    "PlayerPacket.arenaLevel = 20 : int32",
    "PlayerPacket.aiType = 21 : int32",
    "PlayerPacket.loseStreak = 22 : int32",
    "PlayerPacket.adventure = 23 : int32",
    "PlayerPacket.energy = 24 : int32",
    "PlayerPacket.aiEnergyRemain = 25 : bytes",
    "PlayerPacket.aiReload = 26 : int32",
    "PlayerPacket.aiAltarTime = 27 : int32",
    "PlayerPacket.aiRuleRelation = 28 : int32",
    "PlayerPacket.aiHoldMin = 29 : int32",
    "PlayerPacket.aiHoldRan = 30 : int32",
    "PlayerPacket.bossUnitId = 31 : int32",
    "PlayerPacket.bossSkin = 32 : bytes",
    "PlayerPacket.bossScale = 33 : float",
    "CardPacket.cardId = 1 : int32",
    "CardPacket.level = 2 : int32",
    "CardPacket.against = 3 : int32",
    "PlayerInitPacket.gameId = 1 : int32",
    "PlayerInitPacket.playerId = 2 : int32",
    "PlayerInitPacket.progress = 3 : int32",
    "PlayerInitProgressPacket.players = 1 : repeated PlayerInitPacket",
    "GameEnterPacket.gameId = 1 : int32",
    "GameEnterPacket.playerId = 2 : int32",
    "TDMapDataPacket.bases = 1 : repeated TDBasePacket",
    "TDBasePacket.position = 1 : int32",
    "TDBasePacket.rounds = 2 : repeated TDRoundPacket",
    "TDRoundPacket.id = 1 : int32",
    "TDRoundPacket.time = 2 : int32",
    "TDRoundPacket.cards = 3 : bytes",
    "TDRoundPacket.bosses = 4 : repeated TDBossPacket",
    "TDBossPacket.bossId = 1 : int32",
    "TDBossPacket.race = 2 : int32",
    "TDBossPacket.unitEffects = 3 : bytes",
    "TDBossPacket.energyRecovery = 4 : int32",
    "TDBossPacket.cardAddFreq = 5 : int32",
    "TDBossPacket.level = 6 : int32",
    "TDBossPacket.energyInit = 7 : int32",
    "TDBossPacket.cards = 8 : repeated CardPacket",
    "GameResultPacket.gameId = 1 : int32",
    "GameResultPacket.gameTime = 2 : int32",
    "GameResultPacket.playerId = 3 : int32",
    "GameResultPacket.gameType = 4 : int32",
    "GameResultPacket.gameUniqueId = 5 : int64",
    "GameResultPacket.scores = 6 : repeated PlayerScorePacket",
    "GameResultPacket.frame = 7 : int32",
    "GameResultPacket.score = 8 : int32",
    "GameResultPacket.settlemented = 9 : int32",
    "GameResultPacket.playerData = 10 : bytes",
    "GameResultPacket.PlayerScorePacket.playerId = 1 : int32",
    "GameResultPacket.PlayerScorePacket.win = 2 : int32",
    "GameResultPacket.PlayerScorePacket.KillTimes = 3 : int32",
    "GameResultPacket.PlayerScorePacket.DieTimes = 4 : int32",
    "GameResultPacket.PlayerScorePacket.DestroyTowerTimes = 5 : int32",
    "GameResultPacket.PlayerScorePacket.race = 6 : int32",
    "GameResultPacket.PlayerScorePacket.ladder = 7 : int32",
    "GameResultPacket.PlayerScorePacket.star = 8 : int32",
    "GameResultPacket.PlayerScorePacket.changeStars = 9 : int32",
    "GameResultPacket.PlayerScorePacket.newLadder = 10 : int32",
    "GameResultPacket.PlayerScorePacket.newStar = 11 : int32",
    "GameResultPacket.PlayerScorePacket.Score = 12 : int32",
    "GameResultPacket.PlayerScorePacket.TroopScore = 13 : int32",
    "GameResultPacket.PlayerScorePacket.mvp = 14 : int32",
    "GameResultPacket.PlayerScorePacket.KillUnitEnergy = 15 : int32",
    "GameResultPacket.PlayerScorePacket.KillUnitAmount = 16 : int32",
    "GameResultPacket.PlayerScorePacket.TdRounds = 17 : int32",
    "GameResultPacket.PlayerScorePacket.nickName = 18 : bytes",
    "GameResultPacket.PlayerScorePacket.avatar = 19 : bytes",
    "GameResultPacket.PlayerScorePacket.frame = 20 : int32",
    "GameEndPacket.gameId = 1 : int32",
    "GameEndPacket.playerId = 2 : int32",
    "GameEndToClientPacket.gameId = 1 : int32",
    "GameEndToClientPacket.frame = 2 : int32",
    "HallPacket.command = 1 : HallCommand",
    "HallPacket.roomId = 2 : int32",
    "RoomPacket.command = 1 : RoomCommand",
    "RoomPacket.roomId = 2 : int32",
    "RoomPacket.roomType = 3 : RoomType",
    "RoomPacket.ownerId = 4 : int32",
    "RoomPacket.players = 5 : repeated PlayerPacket",
    "RoomPacket.waitTime = 6 : int32",
    "RoomPacket.appVersion = 7 : int32",
    "RoomPacket.resVersion = 8 : int32",
    "GameMatchedPacket.gameId = 1 : int32",
    "GameMatchedPacket.ip = 2 : string",
    "GameMatchedPacket.port = 3 : int32",
    "GameMatchedPacket.players = 4 : repeated PlayerPacket",
    "BackendNetPacket.opCode = 1 : BackendOpCode",
    "BackendNetPacket.fd = 2 : int64",
    "BackendNetPacket.opData = 3 : bytes",
    "BackendPlayerPacket.playerId = 1 : int32",
    "BackendPlayerPacket.fd = 2 : int64",
    "BackendPlayerPacket.nickName = 3 : string",
    "BackendPlayerPacket.avatar = 4 : string",
    "BackendPlayerPacket.frame = 5 : int32",
    "BackendPlayerPacket.race = 6 : int32",
    "BackendPlayerPacket.troopId = 7 : int32",
    "BackendPlayerPacket.arenaLadder = 8 : int32",
    "BackendPlayerPacket.loseStreak = 9 : int32",
    "BackendPlayerPacket.arenaStars = 10 : int32",
    "BackendQueryGamePacket.player = 1 : BackendPlayerPacket",
    "BackendQueryGamePacket.game = 2 : GameMatchedPacket",
    "BackendQueryGamePacket.init = 3 : GameInitPacket",
    "BackendQueryGamePacket.result = 4 : GameResultPacket",
    "BackendRoomPacket.roomId = 1 : int32",
    "BackendRoomPacket.roomType = 2 : RoomType",
    "BackendRoomPacket.command = 3 : BackendRoomCommand",
    "BackendRoomPacket.players = 4 : repeated BackendPlayerPacket",
    "BackendRoomPacket.game = 5 : GameMatchedPacket",
    "BackendRoomPacket.waitTime = 6 : int32",
    "BackendRoomPacket.appVersion = 7 : int32",
    "BackendRoomPacket.resVersion = 8 : int32",
    "BackendGameStatusPacket.gameId = 1 : int32",
    "BackendGameStatusPacket.status = 2 : int32",
    "BackendGameStatusPacket.players = 3 : repeated int32",
    "BackendGameApplyPacket.gameId = 1 : int32",
    "BackendGameApplyPacket.rooms = 2 : repeated BackendRoomPacket",
    "BackendGameApplyPacket.game = 3 : GameMatchedPacket",
    "BackendServerStatusPacket.serverId = 1 : int32",
    "BackendServerStatusPacket.games = 2 : repeated BackendGameStatusPacket",
    "BackendSimulatorPacket.serverId = 1 : int32",
    "BackendSimulatorPacket.gameId = 2 : int32",
    "BackendSimulatorPacket.fd = 3 : int64",
    "BackendSimulatorPacket.gameData = 4 : GameInitPacket",
    "HallInfoPacket.ip = 1 : string",
    "HallInfoPacket.port = 2 : int32",
    "RoomInfoPacket.host = 1 : string",
    "RoomInfoPacket.port = 2 : int32",
};

// The wire carries only the number, so a renumbered value would still parse on the other side and
// mean something else: GAME = 3 is the 08 03 that opens a game envelope. Each enumeration has a
// value 0, which proto3 demands of the first one and which an unset field reads as. GameCommand
// uses 1, 2 and 4 because its values are combined as bits; a sum such as 3 gets no row. The order
// of rows does not matter, since the set sorts them.
const std::set<std::string> kExpectedEnumValues = {
    "OpCode.OP_UNKNOWN = 0",
    "OpCode.HALL = 1",
    "OpCode.ROOM = 2",
    "OpCode.GAME = 3",
    "OpCode.GAME_INIT = 4",
    "OpCode.GAME_INIT_PROGRESS = 5",
    "OpCode.GAME_START = 6",
    "OpCode.GAME_MATCHED = 7",
    "OpCode.GAME_ENTER = 8",
    "OpCode.GAME_PREPARED = 9",
    "OpCode.GAME_RESULT = 10",
    "OpCode.GAME_END = 11",
    "OpCode.GAME_TO_END = 12",
    "OpCode.GAME_RECONNECTED = 13",
    "OpCode.GAME_MELEE_ADD = 14",
    "OpCode.GAME_TO_EXIT = 15",
    "GameCommand.Normal = 0",
    "GameCommand.Surrender = 1",
    "GameCommand.HandleCard = 2",
    "GameCommand.Attack = 4",
    "RoomType.TYPE_UNKNOWN = 0",
    "RoomType.ROOM_SINGLE = 1",
    "RoomType.ROOM_3V3 = 2",
    "RoomType.ROOM_3V3_TREASURE = 3",
    "RoomType.ROOM_ADVENTURE = 4",
    "RoomType.ROOM_2V2 = 5",
    "RoomType.ROOM_TD = 6",
    "HallCommand.HALL_UNKNOWN = 0",
    "HallCommand.START_MATCH = 1",
    "HallCommand.CANCEL_MATCH = 2",
    "RoomCommand.ROOM_UNKNOWN = 0",
    "RoomCommand.CREATE = 1",
    "RoomCommand.ENTER = 2",
    "RoomCommand.KICK = 3",
    "RoomCommand.LEAVE = 4",
    "RoomCommand.START = 5",
    "RoomCommand.CHANGE_RACE = 6",
    "RoomCommand.MATCHING = 7",
    "RoomCommand.MATCH_CANCELLED = 8",
    "RoomCommand.QUERY = 9",
    "RoomCommand.FREE = 10",
    "RoomCommand.READY = 11",
    "RoomCommand.READY_CANCEL = 12",
    "RoomCommand.ENTER_ERROR_VERSION = 13",
    "RoomCommand.ENTER_ERROR_FULL = 14",
    "BackendOpCode.BACKEND_OP_UNKNOWN = 0",
    "BackendOpCode.QUERY_PLAYER_GAME = 1",
    "BackendOpCode.BACKEND_MATCH = 2",
    "BackendOpCode.BACKEND_GAME_STATUS = 3",
    "BackendOpCode.BACKEND_GAME_APPLY = 4",
    "BackendRoomCommand.BACKEND_ROOM_UNKNOWN = 0",
    "BackendRoomCommand.BACKEND_START_MATCH = 1",
    "BackendRoomCommand.BACKEND_MATCHING = 2",
    "BackendRoomCommand.BACKEND_MATCH_CANCELLED = 3",
};

// Gives the part of a line after the colon, in the words of the schema table. For
// PlayerPacket.cards it returns "repeated CardPacket", and for PlayerPacket.bossScale "float".
std::string typeText(const FieldDescriptor& field)
{
    std::string type;
    // type() is the type declared in the schema, not the C++ type that holds it. With cpp_type(),
    // string and bytes would both read as a string, and changing nickName from one to the other
    // would go unnoticed, although a string must be valid UTF-8 and bytes need not be.
    switch (field.type()) {
    case FieldDescriptor::TYPE_MESSAGE:
        // The short name leaves out the package and any enclosing message, so
        // GameResultPacket.scores reads "repeated PlayerScorePacket" and not "repeated
        // GameResultPacket.PlayerScorePacket". The table must use the same short form.
        type = field.message_type()->name();
        break;
    case FieldDescriptor::TYPE_ENUM:
        // Enumerations are short as well, so "OpCode" and not "Packet.OpCode".
        type = field.enum_type()->name();
        break;
    default:
        // For scalars type_name() is the keyword of the schema language, such as int32, int64,
        // bytes or float, so a change from int32 to sint32, which encodes the same number
        // differently, shows up as a different line.
        type = field.type_name();
        break;
    }
    // The prefix shows that a field repeats but not whether it is packed; the last test checks
    // that separately.
    return field.is_repeated() ? "repeated " + type : type;
}

// Message name within the package: "GameResultPacket.PlayerScorePacket".
std::string localName(const Descriptor& message)
{
    // Climbs to the outermost message, whose containing_type() is null, and puts the names
    // together on the way back. Using full_name() instead would put "Packet." in front of each
    // line, and none would match the table.
    return message.containing_type() ? localName(*message.containing_type()) + "." + message.name() : message.name();
}

void collectFields(const Descriptor& message, std::set<std::string>& lines, int& messageCount)
{
    // Types are counted separately from lines, because a message without fields adds no line and
    // would otherwise leave no trace in the result.
    ++messageCount;
    for (int i = 0; i < message.field_count(); ++i) {
        const FieldDescriptor& field = *message.field(i);
        // name() is the spelling in the schema file, so this gives "PlayerPacket.unit_effects = 15
        // : bytes" and not the JSON name unitEffects. Name, number and type sit in one string, so
        // a change to any of the three makes a different line.
        lines.insert(localName(message) + "." + field.name() + " = " + std::to_string(field.number()) + " : " +
                     typeText(field));
    }
    // Nested types are declared inside their parent and are not in the file's own list, so
    // PlayerScorePacket is reached only through GameResultPacket. The set and the counter are
    // shared by the whole recursion. A map field would also appear here, as a generated entry type
    // that raises the count.
    for (int i = 0; i < message.nested_type_count(); ++i)
        collectFields(*message.nested_type(i), lines, messageCount);
}

// Compares in both directions, so a changed field shows up twice. If GameMatchedPacket.port moved
// from 3 to 4, the line with 3 would be reported as missing and the line with 4 as not in the
// table; a pair like that points to an edit, while a single line points to a removed or added
// field.
void expectSameLines(const std::set<std::string>& expected, const std::set<std::string>& actual)
{
    std::set<std::string> missing;
    std::set<std::string> extra;
    // set_difference needs both ranges sorted by the same order, which two std::set<std::string>
    // provide. The inserter is needed because the result set has no room of its own for the
    // algorithm to write into.
    std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(),
                        std::inserter(missing, missing.end()));
    // The same call with the arguments swapped finds what the generated code has and the table
    // does not.
    std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(),
                        std::inserter(extra, extra.end()));
    // ADD_FAILURE does not stop the test, so one run lists all the differences instead of the
    // first one.
    for (const auto& line : missing)
        ADD_FAILURE() << "missing from the generated schema: " << line;
    for (const auto& line : extra)
        ADD_FAILURE() << "not in the schema table: " << line;
}

// Any message would lead to the same file descriptor; NetPacket is simply the one used. The
// descriptor belongs to the library's generated pool and lives as long as the program, so
// returning a reference is fine.
const FileDescriptor& schemaFile() { return *Packet::NetPacket::descriptor()->file(); }

TEST(Schema, FileIsProto3InPackagePacket)
{
    EXPECT_EQ(schemaFile().name(), "NetPacket.proto");
    // The package becomes the C++ namespace Packet and the first part of each full name, such as
    // the Packet.NetPacket checked below.
    EXPECT_EQ(schemaFile().package(), "Packet");
    // The other packet tests depend on proto3 rules: defaults take no bytes, enum numbers without
    // a name are kept, repeated numbers are packed, and strings must be valid UTF-8. Under proto2
    // the table of fields could still match while these rules changed.
    EXPECT_EQ(schemaFile().syntax(), FileDescriptor::SYNTAX_PROTO3);
    EXPECT_EQ(Packet::NetPacket::descriptor()->full_name(), "Packet.NetPacket");
}

TEST(Schema, EveryFieldHasItsNumberAndType)
{
    std::set<std::string> actual;
    int messageCount = 0;
    // Walks the top-level messages; collectFields goes on into the nested ones and adds to the
    // same set.
    for (int i = 0; i < schemaFile().message_type_count(); ++i)
        collectFields(*schemaFile().message_type(i), actual, messageCount);
    // Counts PlayerScorePacket, the nested type, along with the 32 top-level ones.
    EXPECT_EQ(messageCount, 33);
    // A set silently drops a repeated entry, so a row pasted twice in place of another would leave
    // 195 here. The size check reports that as a slip in the table, apart from any difference in
    // the schema.
    EXPECT_EQ(kExpectedFields.size(), 196u);
    expectSameLines(kExpectedFields, actual);
}

TEST(Schema, EveryEnumerationValueHasItsNumber)
{
    std::set<std::string> actual;
    // Checked before the values, so that a whole added or removed enumeration is reported as such
    // and not only as a list of its values.
    EXPECT_EQ(schemaFile().enum_type_count(), 7);
    for (int i = 0; i < schemaFile().enum_type_count(); ++i) {
        const EnumDescriptor& type = *schemaFile().enum_type(i);
        // Builds lines such as "RoomType.ROOM_TD = 6". The loop runs over positions, while
        // number() gives the value on the wire; the two can differ, as with GameCommand.Attack,
        // which stands at position 3 and has the number 4.
        for (int j = 0; j < type.value_count(); ++j)
            actual.insert(type.name() + "." + type.value(j)->name() + " = " + std::to_string(type.value(j)->number()));
    }
    expectSameLines(kExpectedEnumValues, actual);
}

TEST(Schema, OnlyRepeatedScalarIsPacked)
{
    // Proto3 packs repeated scalars; the schema has exactly one.
    const FieldDescriptor* players = Packet::BackendGameStatusPacket::descriptor()->FindFieldByName("players");
    // The lookup uses the schema spelling and returns null when no such field exists. ASSERT ends
    // the test at that point, because the next line follows the pointer.
    ASSERT_NE(players, nullptr);
    // Packed means one tag and one length for the whole list, so [1,2,3] takes 5 bytes, 1a 03 01
    // 02 03, instead of the 6 that three separate tags would need. Readers accept both forms, so a
    // change here would not break parsing, but it would change the bytes this side sends.
    EXPECT_TRUE(players->is_packed());
}

} // namespace
