#pragma once
// One card of the adventure pick: card id and level.

struct MapSelectCard {
    int CardId = 0;
    int Level = 0;

    MapSelectCard() = default;
    MapSelectCard(int cardId, int level) : CardId(cardId), Level(level) {}
    [[nodiscard]] bool operator==(const MapSelectCard&) const = default;
};
