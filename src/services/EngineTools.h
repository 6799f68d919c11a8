#pragma once
// The one logging front of the client. Information logging prints nothing in
// this build; errors go to the engine's error log (Engine::Log).

#include <string_view>

class EngineTools {
public:
    // Information logging: prints nothing.
    static void Log(std::string_view) noexcept {}
    static void LogIsNull(const void*, std::string_view) noexcept {}
    static void LogToFile(std::string_view) noexcept {}
    static void ClearLog() noexcept {}

    // Writes the message to the engine's error log.
    static void LogError(std::string_view message);
    // Warnings the client must show even in this build (peers' bad data, dropped input).
    static void LogWarning(std::string_view message);
};
