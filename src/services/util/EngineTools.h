#pragma once
// The one logging front of the client, and two engine settings. Information
// logging prints nothing in this build; errors go to the engine's error log
// (Engine::Log). The preference and time-scale operations act on the running
// engine (Engine::Runtime::current()); main thread only.

#include <string>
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

    // The value stored under `key` in the engine's preference store; empty
    // when missing (or when no engine runs).
    [[nodiscard]] static std::string preferenceGetString(std::string_view key);
    // Stores `value` under `key`; written to disk at the end of the frame.
    // Without a running engine the value is not kept (logged).
    static void preferenceSetString(std::string_view key, std::string_view value);
    // Sets the engine's time scale; throws std::invalid_argument for a
    // negative or non-finite value. Without a running engine: logged.
    static void setTimeScale(float value);
};
