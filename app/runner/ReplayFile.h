#pragma once
// The file of a recorded battle: the start packet that replay mode reads (its
// players, seed, room and map, the recorded frame records and the result),
// in a small envelope that tells a damaged or cut file from a whole one.
//
// Layout, little-endian: the 4 bytes "CBRP", a 32-bit format version (1), the
// 64-bit length of the packet, the 64-bit FNV-1a digest of the packet, then
// the packet (a serialised GameInitPacket). Its first frame record is frame 0
// without operations (replay mode skips the first recorded frame), then the
// frame records the battle ran: frame 2 first (the battle's frame counter
// starts at 1 and a record carries the frame it advances to), then
// consecutive frame numbers.

#include "NetPacket.pb.h"

#include <cstdint>
#include <optional>
#include <string>

namespace BattleRunner {

inline constexpr std::uint32_t kReplayVersion = 1;
// The frame of the first record a battle runs (frame record 1).
inline constexpr std::int32_t kFirstRecordedFrame = 2;
// Larger files come from something else: about 20 minutes of busy frames fit
// many times over.
inline constexpr std::uint64_t kMaxReplayBytes = std::uint64_t{64} << 20;

// The file's bytes for `packet`.
[[nodiscard]] std::string EncodeReplay(const Packet::GameInitPacket& packet);
// The packet from the file's bytes; none with `error` saying what is wrong.
[[nodiscard]] std::optional<Packet::GameInitPacket> DecodeReplay(const std::string& bytes, std::string& error);

// Whole-file forms; the error names the file.
[[nodiscard]] bool WriteReplayFile(const std::string& path, const Packet::GameInitPacket& packet, std::string& error);
[[nodiscard]] std::optional<Packet::GameInitPacket> ReadReplayFile(const std::string& path, std::string& error);

} // namespace BattleRunner
