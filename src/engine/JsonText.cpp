/*
 * Parses JSON into an optional value, reporting failure through an error string. A cheap scan of
 * the brackets runs first, so text nested too deeply never reaches the parser; both public parse
 * methods share one template and differ only in the JSON type.
 */
#include "engine/JsonText.h"

namespace Engine {

namespace {

template <class Json>
std::optional<Json> parseLimited(std::string_view text, std::string& error, std::size_t maxDepth)
{
    std::size_t offset = 0;
    if (!JsonText::WithinDepth(text, maxDepth, offset)) {
        error = "nested deeper than " + std::to_string(maxDepth) + " levels at byte " + std::to_string(offset);
        return std::nullopt;
    }
    // The parser reports bad syntax by throwing, which becomes an empty result here. The error
    // string is written only on failure, so a caller should test the result and not the string.
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

} // namespace

bool JsonText::WithinDepth(std::string_view text, std::size_t maxDepth, std::size_t& offset) noexcept
{
    // Brackets outside strings give the nesting of any text the parser
    // accepts; text it would refuse anyway may be refused here first.
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[[" fails at offset 2, while "[[]]" passes.
            if (++depth > maxDepth) {
                offset = i;
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, std::string& error, std::size_t maxDepth)
{
    return parseLimited<nlohmann::json>(text, error, maxDepth);
}

std::optional<nlohmann::ordered_json> JsonText::ParseOrdered(std::string_view text, std::string& error,
                                                             std::size_t maxDepth)
{
    return parseLimited<nlohmann::ordered_json>(text, error, maxDepth);
}

} // namespace Engine
