#pragma once
// Parsing of the text forms of server configuration values: decimal integers
// and booleans, with surrounding white space allowed as the server writes them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace HotFix_Common::detail {

// An optional sign and decimal digits; none for anything else or out of range.
[[nodiscard]] std::optional<std::int32_t> ParseDecimalInt(std::string_view text);
// "true" or "false" in any letter case.
[[nodiscard]] std::optional<bool> ParseBool(std::string_view text);

} // namespace HotFix_Common::detail
