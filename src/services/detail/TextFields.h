#pragma once
// The plain-text formats of the hot update: comma-separated fields and the
// UTF-8 byte-order mark that the version lists are written with.

#include <string_view>
#include <vector>

namespace ServicesDetail {

// The UTF-8 byte-order mark that starts a written version list.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The fields of `line` between commas, empty ones included; views into `line`.
[[nodiscard]] inline std::vector<std::string_view> splitCommas(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

} // namespace ServicesDetail
