/*
 * Fills the player packet of a computer opponent from a round's boss packet or from a positional
 * table row. Both constructors write the same avatar, frame, ladder, team and AI switch. The
 * packet source also sets aitype and aitime and brings its own starting energy, while the row
 * source leaves those two alone and starts with 5. The packet's cards keep their order; the row's
 * card counts are expanded into single copies and shuffled with SRandom. Building from a row
 * therefore advances the random stream, and its place among the other draws affects what they
 * return.
 */
#include "battle/core/MapRespawnBoss.h"

#include "battle/detail/TableCellError.h"
#include "battle/detail/TableCells.h"

#include "lockstep/SRandom.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace HotFix_Common {

using detail::TableCellError;
using detail::TableCells;

namespace {
// Limit for one card entry, not for the whole deck.
constexpr std::int32_t kMaxCopies = 1000;
}

MapRespawnBoss::MapRespawnBoss(const Packet::TDBossPacket& packet)
    : energyRecovery(packet.energyrecovery()), cardAddFrq(packet.cardaddfreq())
{
    Packet::PlayerPacket& p = playerPacket;
    p.set_playerid(packet.bossid());
    p.set_nickname("BOSS" + std::to_string(packet.bossid()));
    p.set_avatar("1");
    p.set_frame(1);
    p.set_race(packet.race());
    p.set_racelevel(packet.level());
    p.set_unit_effects(packet.uniteffects());
    p.set_aiopen(1);
    p.set_arenaladder(13);
    p.set_team(2);
    p.set_aitype(99);
    p.set_energy(packet.energyinit());
    p.set_aitime(50);
    // Only the id and level are carried over; other card fields keep their defaults.
    for (const Packet::CardPacket& card : packet.cards()) {
        Packet::CardPacket* copy = p.add_cards();
        copy->set_cardid(card.cardid());
        copy->set_level(card.level());
    }
}

MapRespawnBoss::MapRespawnBoss(const nlohmann::json& row)
{
    // The shared cell helpers do not know which column they read, so both lambdas add it to the
    // error on its way out. The reference returned points into `row`; nothing is copied.
    const auto cell = [&](std::int32_t column) -> const nlohmann::json& {
        try {
            return TableCells::at(row, static_cast<std::size_t>(column), "boss row");
        } catch (TableCellError& e) {
            e.setColumn(column);
            throw;
        }
    };
    const auto integer = [&](std::int32_t column, const nlohmann::json& value) {
        try {
            return TableCells::integerOrText(value, "boss cell");
        } catch (TableCellError& e) {
            e.setColumn(column);
            throw;
        }
    };
    if (!row.is_array())
        throw TableCellError("boss row must be an array, got " + TableCells::kindName(row));
    energyRecovery = integer(3, cell(3));
    cardAddFrq = integer(4, cell(4));
    Packet::PlayerPacket& p = playerPacket;
    p.set_playerid(integer(0, cell(0)));
    // The nickname is the bare text of the id cell, without the "BOSS" prefix that the packet
    // constructor adds.
    p.set_nickname(TableCells::text(cell(0)));
    p.set_avatar("1");
    p.set_frame(1);
    p.set_race(integer(1, cell(1)));
    p.set_racelevel(integer(5, cell(5)));
    p.set_unit_effects(TableCells::text(cell(2)));
    p.set_aiopen(1);
    p.set_arenaladder(13);
    p.set_team(2);
    p.set_energy(5);

    std::vector<Packet::CardPacket> deck;
    try {
        const nlohmann::json cards = TableCells::parseArray(cell(6), "boss cards");
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const nlohmann::json entry = TableCells::parseArray(cards[i], "boss card row");
            const std::int32_t cardId = TableCells::integerOrText(TableCells::at(entry, 0, "boss card row"), "card id");
            const std::int32_t count = TableCells::integerOrText(TableCells::at(entry, 1, "boss card row"), "count");
            const std::int32_t level = TableCells::integerOrText(TableCells::at(entry, 2, "boss card row"), "level");
            // A count beyond any deck is a broken row, not a reason to fill memory.
            if (count < 0 || count > kMaxCopies)
                throw TableCellError("card count " + std::to_string(count) + " is not 0 to " +
                                     std::to_string(kMaxCopies));
            // Each copy is inserted on its own, so equal cards spread through the deck. Entries
            // [7, 2, 1] and [9, 1, 3] give three cards and two random draws.
            for (std::int32_t k = 0; k < count; ++k) {
                Packet::CardPacket card;
                card.set_cardid(cardId);
                card.set_level(level);
                // The first card is appended without a draw. Drawing here as well would shift
                // every later result of the random stream.
                if (deck.empty())
                    deck.push_back(std::move(card));
                else
                    deck.insert(deck.begin() + LockStep::SRandom::Next(static_cast<std::int32_t>(deck.size())),
                                std::move(card));
            }
        }
    } catch (TableCellError& e) {
        // Errors from the nested card entries are all reported under column 6, the cell that holds
        // them.
        e.setColumn(6);
        throw;
    }
    for (Packet::CardPacket& card : deck)
        *p.add_cards() = std::move(card);
}

} // namespace HotFix_Common
