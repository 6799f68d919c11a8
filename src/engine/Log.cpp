/*
 * Routes log lines through one mutex-guarded sink, or to stderr when none is installed. LogCapture
 * swaps itself in through setSink() and puts the earlier sink back when destroyed. Its own mutex
 * guards the captured lines; while logging it is taken inside the sink lock.
 */
#include "engine/Log.h"

#include <cstdio>

namespace Engine {

namespace {

std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

Log::Sink& currentSink()
{
    static Log::Sink sink;
    return sink;
}

void writeDefault(LogLevel level, std::string_view message)
{
    const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "log";
    // A string_view need not end in a null, so the length is passed explicitly.
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
}

} // namespace

void Log::write(LogLevel level, std::string_view message)
{
    // The sink is called under the lock so that replacing it cannot race a writer;
    // sinks must not log themselves.
    std::lock_guard lock(sinkMutex());
    if (currentSink())
        currentSink()(level, message);
    else
        writeDefault(level, message);
}

Log::Sink Log::setSink(Sink sink)
{
    std::lock_guard lock(sinkMutex());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture()
{
    m_previous = Log::setSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(m_mutex);
        m_lines.push_back({level, std::string(text)});
    });
}

// Nested captures must end in reverse order of creation, because each puts back the sink it found.
LogCapture::~LogCapture() { Log::setSink(std::move(m_previous)); }

std::vector<LogCapture::Line> LogCapture::lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

int LogCapture::count(LogLevel level, std::string_view needle) const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    // An empty needle is found in any text, so the default argument counts by level alone.
    for (const Line& line : m_lines)
        if (line.level == level && line.text.find(needle) != std::string::npos)
            ++n;
    return n;
}

void LogCapture::clear()
{
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

} // namespace Engine
