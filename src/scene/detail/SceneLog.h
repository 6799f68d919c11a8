#pragma once
// Error lines of the scene that could repeat every frame or for every unit
// (a piece of content that is missing) are written once per text.

#include <string>

namespace HotFix_Common {

// Writes `text` to the error log the first time it is given; true then.
bool LogErrorOnce(const std::string& text);

} // namespace HotFix_Common
