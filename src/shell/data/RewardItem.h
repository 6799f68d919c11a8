#pragma once
// A reward of a hot-fix screen, parsed from its text form "type id amount"
// (decimal numbers split at single blanks): a card (type 1), an item (2) or
// a currency (3), with the frame and icon images its widget shows. Fields
// not set by the parse stay unset (none). Plain data; main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace HotFix_Common {
class CardBase;
}

class RewardItem {
public:
    static constexpr std::int32_t kCard = 1;
    static constexpr std::int32_t kItem = 2;
    static constexpr std::int32_t kCurrency = 3;

    RewardItem() = default;
    // Parses `text`. Throws std::invalid_argument for fewer than three
    // pieces or a piece that is not a decimal 32-bit number (two blanks in a
    // row make an empty piece), and ScriptError naming the id for a card
    // that is not in the loaded card table.
    explicit RewardItem(std::string_view text);

    std::optional<std::string> url;
    std::int32_t id = 0;
    std::int32_t type = 0;
    std::int32_t Amount = 0;
    std::optional<std::string> name;
    std::optional<std::string> desc;
    std::optional<std::string> frame;
    std::optional<std::string> icon;
    std::shared_ptr<const HotFix_Common::CardBase> cardBase;
};
