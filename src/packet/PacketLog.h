#pragma once
// Where the packet layer writes its log lines (rejected input from peers) and
// the protocol-buffers runtime's own messages. The packet layer sits below the
// services, so it cannot reach EngineTools itself: the application routes this
// sink there at start-up. Thread-safe; any thread may log.

#include <functional>
#include <string_view>

namespace Packet {

using LogSink = std::function<void(std::string_view)>;

// Replaces the sink (the default writes one line to stderr) and returns the
// previous one; an empty sink restores the default. The sink is called on the
// thread that logs, never with a lock of this layer held.
LogSink setLogSink(LogSink sink);

} // namespace Packet
