#pragma once
// A card and its index in its player's deck.

#include <cstdint>
#include <memory>

namespace HotFix_Common {

class CardData;

class CardDataIndex {
public:
    CardDataIndex(std::shared_ptr<CardData> cardData, std::int32_t n) : data(std::move(cardData)), index(n) {}

    std::shared_ptr<CardData> data;
    std::int32_t index;
};

} // namespace HotFix_Common
