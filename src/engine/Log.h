#pragma once
// The engine's log: one process-wide sink for error, warning and print lines.
// Thread-safe; any thread may write. Services log through EngineTools, which
// writes here; tests install a capturing sink to read what was logged.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Print, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void print(std::string_view message) { write(LogLevel::Print, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }
    static void write(LogLevel level, std::string_view message);

    // Replaces the sink (the default writes to stderr); returns the previous one.
    // An empty sink restores the default.
    static Sink setSink(Sink sink);
};

// Captures every line logged while it lives; restores the previous sink after.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::vector<Line> lines() const;
    // Number of lines at `level` whose text contains `needle`.
    [[nodiscard]] int count(LogLevel level, std::string_view needle = {}) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
    Log::Sink m_previous;
};

} // namespace Engine
