/*
 * Converts a battle packet to a checksummed byte string and back, and moves that string to and
 * from disk. Decoding checks the mark, version, length, digest, parse and frame numbering in that
 * order, each step relying on the ones before it. The file functions wrap the byte functions and
 * put the path in front of their errors. On failure the error text is set and no packet or false
 * is returned; on success the error is left as it was.
 */
#include "runner/ReplayFile.h"
#include "lockstep/StateHasher.h"
#include "services/util/AtomicFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace BattleRunner {

namespace {

constexpr char kMagic[4] = {'C', 'B', 'R', 'P'};
// Mark at offset 0, version at 4, length at 8, digest at 16, packet from 24. The order of writes
// in EncodeReplay and the offsets in DecodeReplay must both match this.
constexpr std::size_t kHeaderBytes = 4 + 4 + 8 + 8;

std::uint64_t Fnv1a(const std::string& bytes, std::size_t from)
{
    LockStep::StateHasher h;
    // The view avoids copying the packet. `from` must not exceed the size, or substr throws.
    h.addBytes(std::string_view(bytes).substr(from));
    return h.value();
}

void Put(std::string& out, std::uint64_t v, int bytes)
{
    // Shifting makes the order independent of the host: 1 in four bytes is 01 00 00 00.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFU));
}

std::uint64_t Get(const std::string& in, std::size_t at, int bytes)
{
    std::uint64_t v = 0;
    // The cast to unsigned char stops a byte such as 0x80 from sign-extending over the higher
    // bits. The caller must have checked that all the bytes exist.
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)])) << (8 * i);
    return v;
}

} // namespace

std::string EncodeReplay(const Packet::GameInitPacket& packet)
{
    const std::string body = packet.SerializeAsString();
    // kMagic has no terminating zero, so its length is passed explicitly.
    std::string out(kMagic, sizeof kMagic);
    Put(out, kReplayVersion, 4);
    Put(out, body.size(), 8);
    Put(out, Fnv1a(body, 0), 8);
    return out + body;
}

std::optional<Packet::GameInitPacket> DecodeReplay(const std::string& bytes, std::string& error)
{
    if (bytes.size() < kHeaderBytes || bytes.compare(0, 4, kMagic, 4) != 0) {
        // Ten bytes with the right mark are reported as cut short, three bytes as no recorded
        // battle.
        error = bytes.size() < 4 || bytes.compare(0, 4, kMagic, 4) != 0 ? "not a recorded battle (no \"CBRP\" mark)"
                                                                        : "cut short inside its header";
        return std::nullopt;
    }
    const std::uint64_t version = Get(bytes, 4, 4);
    if (version != kReplayVersion) {
        error = "format version " + std::to_string(version) + ", this client reads " + std::to_string(kReplayVersion);
        return std::nullopt;
    }
    const std::uint64_t length = Get(bytes, 8, 8);
    // Cannot wrap, as the header size was checked above. In a 124-byte file 100 bytes are present:
    // a stored length of 120 means cut short, 90 means 10 bytes too many.
    const std::uint64_t present = bytes.size() - kHeaderBytes;
    if (length != present) {
        error = length > present
            ? "cut short: " + std::to_string(present) + " of " + std::to_string(length) + " packet bytes"
            : std::to_string(present - length) + " bytes after the packet";
        return std::nullopt;
    }
    // Checked before parsing, because altered bytes could still parse into a different battle.
    if (Fnv1a(bytes, kHeaderBytes) != Get(bytes, 16, 8)) {
        error = "damaged: the packet's digest does not match";
        return std::nullopt;
    }
    Packet::GameInitPacket packet;
    if (!packet.ParseFromArray(bytes.data() + kHeaderBytes, static_cast<int>(length))) {
        error = "damaged: the start packet does not parse";
        return std::nullopt;
    }
    // The empty test comes first, so frames(0) is read only when it exists.
    if (packet.frames_size() == 0 || packet.frames(0).frame() != 0) {
        error = "no leading frame record 0";
        return std::nullopt;
    }
    // Every record after the leading one is checked, the first against the
    // battle's first frame, each later one against its predecessor; in 64
    // bits, so no recorded number overflows the sum.
    for (int i = 1; i < packet.frames_size(); ++i) {
        const std::int64_t frame = packet.frames(i).frame();
        // Frames 0, 2, 3, 5 fail at index 3, where 4 was expected: "frame record 3 carries frame 5
        // after frame 3". A packet holding record 0 alone passes.
        const std::int64_t expected = i == 1 ? kFirstRecordedFrame : std::int64_t{packet.frames(i - 1).frame()} + 1;
        if (frame != expected) {
            error = "frame record " + std::to_string(i) + " carries frame " + std::to_string(frame) +
                (i == 1 ? ", not the battle's first frame " + std::to_string(kFirstRecordedFrame)
                        : " after frame " + std::to_string(expected - 1));
            return std::nullopt;
        }
    }
    return packet;
}

bool WriteReplayFile(const std::string& path, const Packet::GameInitPacket& packet, std::string& error)
{
    // The atomic writer of the hot update: a fresh temporary file beside the
    // target (never written through a link planted there), flushed and
    // renamed over it, so the file is whole or absent.
    ServicesDetail::AtomicWriteOptions options;
    options.createFolders = false;
    std::string fault;
    if (!ServicesDetail::writeFileAtomically(path, EncodeReplay(packet), fault, options)) {
        error = "cannot write \"" + path + "\": " + fault;
        return false;
    }
    return true;
}

std::optional<Packet::GameInitPacket> ReadReplayFile(const std::string& path, std::string& error)
{
    std::error_code ec;
    // The error_code form reports a missing file through ec instead of throwing.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "replay file \"" + path + "\": cannot be read";
        return std::nullopt;
    }
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxReplayBytes) {
        error = "replay file \"" + path + "\": " + std::to_string(size) + " bytes, more than a recorded battle holds";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Catches both a failed open and a file that yielded fewer bytes than its size. An empty file
    // passes here and is refused by DecodeReplay for lacking the mark.
    if (!in) {
        error = "replay file \"" + path + "\": cannot be read";
        return std::nullopt;
    }
    std::optional<Packet::GameInitPacket> packet = DecodeReplay(bytes, error);
    if (!packet)
        error = "replay file \"" + path + "\": " + error;
    return packet;
}

} // namespace BattleRunner
