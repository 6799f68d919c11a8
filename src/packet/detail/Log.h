#pragma once
// Internal to the packet layer: writes one line to the packet log sink.

#include <string_view>

namespace Packet::detail {

void logLine(std::string_view line);

} // namespace Packet::detail
