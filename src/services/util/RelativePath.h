#pragma once
// Checks on relative paths that come from outside (a server's version list),
// so that nothing is read or written outside the folder they are relative to.

#include <string_view>

namespace ServicesDetail {

// True when `path` is a plain relative path with "/" separators: not empty,
// not absolute, no drive or scheme ("C:", "file:"), no empty, "." or ".."
// component, no backslash and no control character.
[[nodiscard]] bool isContainedRelativePath(std::string_view path) noexcept;

} // namespace ServicesDetail
