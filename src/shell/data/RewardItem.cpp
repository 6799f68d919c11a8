/*
 * Splits a reward text into type, id and amount, then picks frame, icon and texts by type: cards
 * from the card table, currencies from a fixed table, items from the id alone. For example "3 1
 * 500" gives 500 of currency 1 with the icon "Icon_Gold" and the yellow frame.
 */
#include "shell/data/RewardItem.h"

#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardManager.h"
#include "services/update/InterpreterDomain.h"

#include <charconv>
#include <stdexcept>
#include <vector>

namespace {

struct Currency {
    std::int32_t id;
    std::string_view frame; // empty: stays "frame_2"
    std::string_view icon;
};

constexpr Currency kCurrencies[] = {
    {1, "Frame_ItemFrame02_Color_Yellow", "Icon_Gold"},
    {2, "Frame_ItemFrame02_Color_Purple", "Icon_Stone"},
    {3, "Frame_ItemFrame02_Color_Green", "Icon_Money"},
    {4, "", "icon_chip"},
};

std::int32_t parsePiece(std::string_view text, std::string_view piece, const char* what)
{
    std::int32_t value = 0;
    const char* end = piece.data() + piece.size();
    const auto [at, ec] = std::from_chars(piece.data(), end, value);
    // from_chars stops at the first character it cannot use, so the end has to be reached too:
    // "12x" is refused, as is "+5", while "-5" passes.
    if (piece.empty() || ec != std::errc() || at != end)
        throw std::invalid_argument("RewardItem \"" + std::string(text) + "\": " + what + " \"" + std::string(piece) +
                                    "\" is no decimal number");
    return value;
}

} // namespace

// icon starts as an empty string, not as unset, so an unknown currency or type leaves it empty.
RewardItem::RewardItem(std::string_view text) : icon(std::string())
{
    std::vector<std::string_view> pieces;
    // A blank at the end or a double blank yields an empty piece; pieces after the third are kept
    // but not read.
    for (std::size_t from = 0;;) {
        const std::size_t blank = text.find(' ', from);
        pieces.push_back(text.substr(from, blank == std::string_view::npos ? std::string_view::npos : blank - from));
        if (blank == std::string_view::npos)
            break;
        from = blank + 1;
    }
    if (pieces.size() < 3)
        throw std::invalid_argument("RewardItem \"" + std::string(text) + "\": fewer than three pieces");
    type = parsePiece(text, pieces[0], "type");
    id = parsePiece(text, pieces[1], "id");
    Amount = parsePiece(text, pieces[2], "amount");

    switch (type) {
    case kCard: {
        cardBase = HotFix_Common::CardManager::Instance().getCardById(id);
        // A card reward needs the card table: an unknown card names its id
        // where it would have read through nothing.
        if (!cardBase)
            throw ScriptError("RewardItem: card " + std::to_string(id) + " is not in the card table");
        name = cardBase->cardName().value_or(std::string());
        desc = cardBase->m_sCardSkillDescription;
        icon = std::to_string(id);
        frame = "frame_1";
        break;
    }
    case kItem:
        icon = std::to_string(id);
        frame = "frame_2";
        break;
    case kCurrency:
        frame = "frame_2";
        for (const Currency& c : kCurrencies) {
            if (c.id != id)
                continue;
            // An empty table entry keeps the default: currency 4 shows "frame_2" with "icon_chip".
            if (!c.frame.empty())
                frame = std::string(c.frame);
            icon = std::string(c.icon);
            name = std::string();
            desc = std::string();
        }
        break;
    default:
        break;
    }
}
