#pragma once
// The one argument of a message sent to scene objects by method name (the
// native bridge's callbacks, the hot-fix redirections): none, a flag, a
// whole number, a number or a text.

#include <cstdint>
#include <string>
#include <variant>

namespace Engine {

using MessageArgument = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

} // namespace Engine
