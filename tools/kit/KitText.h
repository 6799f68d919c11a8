#pragma once
// The line reader the kit's sources share: '#' comments, blank lines skipped,
// two-space indentation, words split on blanks with "..." quoting, and the
// number and colour forms of the sources. Faults throw KitError naming the
// file and line.

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kit {

struct KitError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Line {
    std::string where; // "file:line"
    int depth = 0;     // indentation in steps of two spaces
    std::vector<std::string> words;
};

// The meaningful lines of `text`, read from `file`.
[[nodiscard]] std::vector<Line> ReadLines(const std::string& text, const std::string& file);

[[nodiscard]] double Number(const Line& line, const std::string& word);
[[nodiscard]] int WholeNumber(const Line& line, const std::string& word);
// "x,y" into two numbers.
[[nodiscard]] std::array<double, 2> Pair(const Line& line, const std::string& word);
// "#rrggbb" or "#rrggbbaa".
[[nodiscard]] std::array<std::uint8_t, 4> Colour(const Line& line, const std::string& word);

[[noreturn]] void Fail(const Line& line, const std::string& what);

// Appends the object `node` of `line` to the "children" of `parent` and
// returns it there; a second child of the same name is a fault.
nlohmann::json& AddChild(const Line& line, nlohmann::json& parent, nlohmann::json node);

} // namespace Kit
