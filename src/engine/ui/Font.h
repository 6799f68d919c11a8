#pragma once
// A font as the UI text needs it for measuring: glyphs are prepared for a
// text at a size, then each character's advance is read. The windowed
// backend supplies real fonts; FixedAdvanceFont serves headless use and tests.

#include <map>
#include <optional>
#include <string_view>

namespace Engine {

class Font {
public:
    virtual ~Font() = default;
    // Makes the glyphs of `text` (UTF-8) available at `size` pixels.
    virtual void requestCharacters(std::string_view text, int size) = 0;
    // Horizontal advance in pixels of `character` at `size`; none when the font lacks it.
    [[nodiscard]] virtual std::optional<int> advance(char32_t character, int size) const = 0;
};

// Every character advances size * numerator / denominator pixels, but for
// the ones given their own advance (at size 1, scaled by size).
class FixedAdvanceFont final : public Font {
public:
    explicit FixedAdvanceFont(int numerator = 1, int denominator = 2) noexcept
        : m_numerator(numerator), m_denominator(denominator > 0 ? denominator : 1)
    {}

    void setAdvance(char32_t character, int advanceAtSizeOne) { m_advances[character] = advanceAtSizeOne; }
    void setMissing(char32_t character) { m_advances[character] = std::nullopt; }

    void requestCharacters(std::string_view, int) override { ++m_requests; }
    [[nodiscard]] std::optional<int> advance(char32_t character, int size) const override
    {
        const auto it = m_advances.find(character);
        if (it == m_advances.end())
            return size * m_numerator / m_denominator;
        if (!it->second)
            return std::nullopt;
        return *it->second * size;
    }
    [[nodiscard]] int requests() const noexcept { return m_requests; }

private:
    std::map<char32_t, std::optional<int>> m_advances;
    int m_numerator;
    int m_denominator;
    int m_requests = 0;
};

} // namespace Engine
