#pragma once
// One card definition row, in the least form that a pending placement needs:
// its id. The card table of the battle model replaces it.

#include <cstdint>

namespace HotFix_Common {

class CardBase {
public:
    explicit CardBase(std::int32_t cardId) : m_nCardId(cardId) {}

    std::int32_t m_nCardId;
};

} // namespace HotFix_Common
