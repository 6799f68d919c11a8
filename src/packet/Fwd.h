#pragma once
// Forward declarations of the packet layer: the generated message set
// ("NetPacket.pb.h") and the framing types.

namespace google::protobuf {
class Message;
class MessageLite;
} // namespace google::protobuf

namespace Packet {

// protoc declares every enum of the message set with an int base.
enum RoomType : int;
enum OpCode : int;

class NetPacket;
class GameOpToServer;
class GamePacketToServer;
class GameOpToClient;
class GamePacket;
class SingleFramePacket;
class GameInitPacket;
class PlayerPacket;
class CardPacket;
class PlayerInitPacket;
class PlayerInitProgressPacket;
class GameEnterPacket;
class TDMapDataPacket;
class TDBasePacket;
class TDRoundPacket;
class TDBossPacket;
class GameResultPacket;
class GameResultPacket_PlayerScorePacket;
class GameEndPacket;
class GameEndToClientPacket;
class HallPacket;
class RoomPacket;
class GameMatchedPacket;
class HallInfoPacket;
class RoomInfoPacket;

class LobbyFrameAssembler;
struct RoundUnit;

} // namespace Packet
