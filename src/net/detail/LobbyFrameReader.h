#pragma once
// Stand-in for the lobby frame assembler of the packet layer: reassembles
// length-prefixed frames (4-byte little-endian length counting itself) across reads.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace NetDetail {

class LobbyFrameReader {
public:
    static constexpr std::size_t kMaxFrameLength = 1024 * 1024;

    enum class Status { Ok, BadLength, Stopped };

    // Feeds `bytes`; calls onFrame(envelope) for each completed frame, which
    // returns false to stop. BadLength: a length below 4 or above the maximum.
    template <class OnFrame>
    Status feed(std::span<const std::uint8_t> bytes, OnFrame&& onFrame)
    {
        std::size_t p = 0;
        while (p < bytes.size()) {
            if (m_header.size() < 4) {
                m_header.push_back(bytes[p++]);
                if (m_header.size() < 4)
                    continue;
                const std::uint32_t raw = std::uint32_t(m_header[0]) | std::uint32_t(m_header[1]) << 8
                    | std::uint32_t(m_header[2]) << 16 | std::uint32_t(m_header[3]) << 24;
                const auto length = static_cast<std::int32_t>(raw);
                if (length < 4 || static_cast<std::size_t>(length) > kMaxFrameLength)
                    return Status::BadLength;
                m_total = static_cast<std::size_t>(length);
                m_body.clear();
                m_body.reserve(m_total - 4);
            } else {
                const std::size_t need = m_total - 4 - m_body.size();
                const std::size_t take = need < bytes.size() - p ? need : bytes.size() - p;
                m_body.insert(m_body.end(), bytes.begin() + p, bytes.begin() + p + take);
                p += take;
            }
            if (m_header.size() == 4 && m_body.size() == m_total - 4) {
                std::vector<std::uint8_t> frame;
                frame.swap(m_body);
                m_header.clear();
                m_total = 0;
                if (!onFrame(std::span<const std::uint8_t>(frame)))
                    return Status::Stopped;
            }
        }
        return Status::Ok;
    }

    void reset()
    {
        m_header.clear();
        m_body.clear();
        m_total = 0;
    }

private:
    std::vector<std::uint8_t> m_header;
    std::vector<std::uint8_t> m_body;
    std::size_t m_total = 0;
};

} // namespace NetDetail
