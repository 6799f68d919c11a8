#pragma once
// Parsing of JSON text that comes from outside the process: tables, locale
// files, bundles' descriptions, the connection records, store replies. The
// readers and writers that work on a parsed value (dump, copy, comparison)
// recurse once per nesting level, so text nested thousands deep would exhaust
// the stack long after the parse; such text is refused before it is parsed.
// Any thread; no state.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class JsonText {
public:
    // Deepest nesting of arrays and objects accepted. The shipped content
    // nests six deep at most; the protocol-buffers JSON reader stops at 100.
    static constexpr std::size_t kMaxDepth = 128;

    // The value of `text`, or none with `error` set ("nested deeper than 128
    // levels at byte N", or the parser's message with its byte position).
    // Never throws.
    [[nodiscard]] static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error,
                                                             std::size_t maxDepth = kMaxDepth);
    // The same, keeping object keys in the order of the text.
    [[nodiscard]] static std::optional<nlohmann::ordered_json> ParseOrdered(std::string_view text, std::string& error,
                                                                            std::size_t maxDepth = kMaxDepth);

    // True when no array or object of `text` nests deeper than `maxDepth`;
    // else false with the byte offset of the first bracket too deep.
    [[nodiscard]] static bool WithinDepth(std::string_view text, std::size_t maxDepth, std::size_t& offset) noexcept;
};

} // namespace Engine
