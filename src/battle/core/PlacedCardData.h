#pragma once
// A card placement waiting for the next operation record: made by the local
// player's place command, taken (and cleared) by UDPManager::AddCommand.

#include <cstdint>

namespace HotFix_Common {

class CardBase;

class PlacedCardData {
public:
    // `cardBase` is a shared definition row; it outlives every placement.
    PlacedCardData(std::int32_t slotId, const CardBase* cardBase, std::int64_t x, std::int64_t y) noexcept
        : m_nSlotId(slotId), m_cardBase(cardBase), m_lX(x), m_lY(y)
    {}

    [[nodiscard]] std::int32_t SlotId() const noexcept { return m_nSlotId; }
    [[nodiscard]] const CardBase* cardBase() const noexcept { return m_cardBase; }
    [[nodiscard]] std::int64_t X() const noexcept { return m_lX; }
    [[nodiscard]] std::int64_t Y() const noexcept { return m_lY; }

private:
    std::int32_t m_nSlotId;     // the hand slot of the card
    const CardBase* m_cardBase; // the card's definition row
    std::int64_t m_lX;          // raw Fix64 x of the placement point
    std::int64_t m_lY;          // raw Fix64 z of the placement point
};

} // namespace HotFix_Common
