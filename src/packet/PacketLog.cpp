#include "packet/PacketLog.h"

#include "packet/detail/Log.h"

#include <google/protobuf/stubs/logging.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace Packet {

namespace {

using SharedSink = std::shared_ptr<const LogSink>;

std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

SharedSink& currentSink()
{
    static SharedSink sink;
    return sink;
}

SharedSink loadSink()
{
    std::lock_guard lock(sinkMutex());
    return currentSink();
}

// The runtime reports, among others, invalid UTF-8 in string fields of
// incoming messages; those belong with the layer's other reject lines.
void forwardRuntimeLog(google::protobuf::LogLevel level, const char* file, int line, const std::string& message)
{
    const char* tag = level >= google::protobuf::LOGLEVEL_ERROR ? "error"
        : level == google::protobuf::LOGLEVEL_WARNING           ? "warning"
                                                                : "info";
    detail::logLine("protobuf " + std::string(tag) + " (" + file + ":" + std::to_string(line) + "): " + message);
}

} // namespace

LogSink setLogSink(LogSink sink)
{
    static std::once_flag s_runtimeHooked;
    std::call_once(s_runtimeHooked, [] { google::protobuf::SetLogHandler(&forwardRuntimeLog); });

    SharedSink next = sink ? std::make_shared<const LogSink>(std::move(sink)) : nullptr;
    std::lock_guard lock(sinkMutex());
    SharedSink previous = std::exchange(currentSink(), std::move(next));
    return previous ? *previous : LogSink{};
}

namespace detail {

void logLine(std::string_view line)
{
    // Copied out so that the sink runs without the lock and may be replaced
    // meanwhile by another thread.
    const SharedSink sink = loadSink();
    if (sink)
        (*sink)(line);
    else
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

} // namespace detail

} // namespace Packet
