/*
 * Makes values taken from packets fit for use: a scale gets a fallback, and a round's card text is
 * parsed into units. A small reader walks the text once with a single position, which after a
 * failure shows where reading stopped. parseRoundCards() hands that position out, and roundUnits()
 * turns a failure into a log line and an empty list.
 */
#include "packet/PacketChecks.h"

#include "packet/detail/Log.h"

#include <cmath>
#include <limits>

namespace Packet {

namespace {

// A hand-written reader for the one small grammar the rounds use; the packet
// layer stays free of a JSON library.
class RoundCardsReader {
public:
    explicit RoundCardsReader(std::string_view text) : m_text(text) {}

    // Reads from the current position and never rewinds, so one reader serves one call.
    std::optional<std::vector<RoundUnit>> read()
    {
        std::vector<RoundUnit> units;
        skipSpace();
        if (!take('['))
            return std::nullopt;
        skipSpace();
        // "[]" is valid and gives an empty list, not nullopt. A trailing comma, as in "[[7,3],]",
        // fails because readUnit() then meets ']' where it needs '['.
        if (!take(']')) {
            do {
                skipSpace();
                auto unit = readUnit();
                if (!unit)
                    return std::nullopt;
                units.push_back(*unit);
                skipSpace();
            } while (take(','));
            if (!take(']'))
                return std::nullopt;
        }
        skipSpace();
        // Anything but white space after the closing bracket rejects the whole text, units already
        // read included.
        if (m_nPos != m_text.size())
            return std::nullopt;
        return units;
    }

    [[nodiscard]] std::size_t position() const noexcept { return m_nPos; }

private:
    // "[7, 3, 9]" gives unitId 7 and level 3. The 9 is dropped but must still be a valid integer,
    // and "[7]" fails for want of a level.
    std::optional<RoundUnit> readUnit()
    {
        if (!take('['))
            return std::nullopt;
        RoundUnit unit;
        int count = 0;
        do {
            skipSpace();
            const auto value = readInteger();
            if (!value)
                return std::nullopt;
            if (count == 0)
                unit.unitId = *value;
            else if (count == 1)
                unit.level = *value;
            ++count;
            skipSpace();
        } while (take(','));
        if (count < 2 || !take(']'))
            return std::nullopt;
        return unit;
    }

    // A JSON number without fraction or exponent, within int32.
    std::optional<std::int32_t> readInteger()
    {
        const bool negative = take('-');
        if (m_nPos >= m_text.size() || !isDigit(m_text[m_nPos]))
            return std::nullopt;
        if (m_text[m_nPos] == '0' && m_nPos + 1 < m_text.size() && isDigit(m_text[m_nPos + 1]))
            return std::nullopt; // JSON has no leading zeros
        std::int64_t magnitude = 0;
        while (m_nPos < m_text.size() && isDigit(m_text[m_nPos])) {
            magnitude = magnitude * 10 + (m_text[m_nPos] - '0');
            // Tested after each digit, so the int64 cannot overflow however long the number is.
            // The extra 1 lets -2147483648 through; the same magnitude without a minus is refused
            // below, once the sign is applied.
            if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
                return std::nullopt;
            ++m_nPos;
        }
        if (m_nPos < m_text.size() && (m_text[m_nPos] == '.' || m_text[m_nPos] == 'e' || m_text[m_nPos] == 'E'))
            return std::nullopt;
        const std::int64_t value = negative ? -magnitude : magnitude;
        if (value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(value);
    }

    static bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

    bool take(char c) noexcept
    {
        if (m_nPos < m_text.size() && m_text[m_nPos] == c) {
            ++m_nPos;
            return true;
        }
        return false;
    }

    void skipSpace() noexcept
    {
        while (m_nPos < m_text.size() &&
               (m_text[m_nPos] == ' ' || m_text[m_nPos] == '\t' || m_text[m_nPos] == '\n' || m_text[m_nPos] == '\r'))
            ++m_nPos;
    }

    std::string_view m_text;
    std::size_t m_nPos = 0;
};

} // namespace

float heroScale(float bossScale) noexcept
{
    // The comparison also matches -0.0. Finite negative scales pass through unchanged.
    if (bossScale == 0.0f || !std::isfinite(bossScale))
        return 1.0f;
    return bossScale;
}

std::optional<std::vector<RoundUnit>> parseRoundCards(std::string_view text, std::size_t* errorOffset)
{
    RoundCardsReader reader(text);
    auto units = reader.read();
    if (!units && errorOffset)
        *errorOffset = reader.position();
    return units;
}

// An empty result means either a valid "[]" or a rejected text; only the log line tells them
// apart.
std::vector<RoundUnit> roundUnits(const TDRoundPacket& round)
{
    std::size_t errorOffset = 0;
    auto units = parseRoundCards(round.cards(), &errorOffset);
    if (units)
        return std::move(*units);
    detail::logLine("NetPacket: TDRoundPacket.cards of round " + std::to_string(round.id()) + " (" +
                    std::to_string(round.cards().size()) +
                    " bytes) is not a JSON array of [unit id, level] arrays "
                    "(fault at byte " +
                    std::to_string(errorOffset) + "); the round has no units");
    return {};
}

} // namespace Packet
