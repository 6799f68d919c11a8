/*
 * Splits source text into Lines of words and turns single words into numbers, pairs and colours.
 * Callers take the Lines from ReadLines and pass each one on to the converters, which need it for
 * its place: every fault goes through Fail, which puts that place before the message and throws.
 * The converters demand that the whole word fits, so trailing characters are a fault. AddChild
 * uses the same Line to report a repeated name in a JSON tree.
 */
#include "KitText.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace Kit {

void Fail(const Line& line, const std::string& what) { throw KitError(line.where + ": " + what); }

std::vector<Line> ReadLines(const std::string& text, const std::string& file)
{
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counts skipped lines too, so that "file:line" matches what an editor shows.
        ++number;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        Line line;
        line.where = file + ":" + std::to_string(number);
        std::size_t indent = 0;
        while (indent < raw.size() && raw[indent] == ' ')
            ++indent;
        // Only a '#' that opens the line starts a comment; further on it belongs to a word, as in
        // a colour.
        if (indent == raw.size() || raw[indent] == '#')
            continue;
        // Comes after the skip, so tabs are fine in comments but a fault elsewhere, even inside
        // quotes.
        if (raw.find('\t') != std::string::npos)
            Fail(line, "a tab; indent with two spaces");
        if (indent % 2 != 0)
            Fail(line, "indented by " + std::to_string(indent) + " spaces, not a multiple of two");
        line.depth = static_cast<int>(indent / 2);
        std::string word;
        bool quoted = false;
        bool inWord = false;
        for (std::size_t i = indent; i < raw.size(); ++i) {
            const char c = raw[i];
            // A quote only switches the mode and is not kept, so a"b c"d is the one word "ab cd".
            // Setting inWord here lets "" count as an empty word.
            if (c == '"') {
                quoted = !quoted;
                inWord = true;
            } else if (c == ' ' && !quoted) {
                if (inWord)
                    line.words.push_back(word);
                word.clear();
                inWord = false;
            } else {
                word += c;
                inWord = true;
            }
        }
        if (quoted)
            Fail(line, "a quotation is not closed");
        if (inWord)
            line.words.push_back(word);
        lines.push_back(std::move(line));
    }
    return lines;
}

double Number(const Line& line, const std::string& word)
{
    double value = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // from_chars also reads "inf" and "nan", which the last test refuses; "12x" stops early and
    // fails on ptr.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        Fail(line, "\"" + word + "\" is not a number");
    return value;
}

int WholeNumber(const Line& line, const std::string& word)
{
    int value = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // A value too large for int sets ec, and "12.5" stops at the dot, so both are faults.
    if (ec != std::errc() || ptr != end)
        Fail(line, "\"" + word + "\" is not a whole number");
    return value;
}

std::array<double, 2> Pair(const Line& line, const std::string& word)
{
    // Splits at the first comma; in "1,2,3" the second half "2,3" then fails in Number, as does an
    // empty half.
    const std::size_t comma = word.find(',');
    if (comma == std::string::npos)
        Fail(line, "\"" + word + "\" is not a pair x,y");
    return {Number(line, word.substr(0, comma)), Number(line, word.substr(comma + 1))};
}

std::array<std::uint8_t, 4> Colour(const Line& line, const std::string& word)
{
    if ((word.size() != 7 && word.size() != 9) || word[0] != '#')
        Fail(line, "\"" + word + "\" is not a colour #rrggbb or #rrggbbaa");
    std::array<std::uint8_t, 4> rgba{0, 0, 0, 255};
    // i counts hex digits after the '#', two per channel: "#ff8000" fills 255, 128 and 0 and
    // leaves alpha at its default 255.
    for (std::size_t i = 0; i + 1 < word.size(); i += 2) {
        unsigned value = 0;
        const char* begin = word.data() + 1 + i;
        const auto [ptr, ec] = std::from_chars(begin, begin + 2, value, 16);
        if (ec != std::errc() || ptr != begin + 2)
            Fail(line, "\"" + word + "\" is not a colour #rrggbb or #rrggbbaa");
        rgba[i / 2] = static_cast<std::uint8_t>(value);
    }
    return rgba;
}

nlohmann::json& AddChild(const Line& line, nlohmann::json& parent, nlohmann::json node)
{
    if (!parent.contains("children"))
        parent["children"] = nlohmann::json::array();
    // Both objects need a text "name", which the comparison and the message read.
    for (const nlohmann::json& sibling : parent["children"])
        if (sibling["name"] == node["name"])
            Fail(line,
                 "a second child \"" + node["name"].get<std::string>() + "\" of \"" +
                     parent["name"].get<std::string>() + "\"");
    parent["children"].push_back(std::move(node));
    // The reference lasts only until the next child is added to this parent, since the array may
    // then move its elements.
    return parent["children"].back();
}

} // namespace Kit
