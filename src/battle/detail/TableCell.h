#pragma once
// A parsed cell handed to a row constructor. A distinct type, so that a text
// argument never converts to a JSON value and picks the wrong constructor.

#include <nlohmann/json_fwd.hpp>

namespace HotFix_Common::detail {

struct TableCell {
    const nlohmann::json& json;
};

} // namespace HotFix_Common::detail
