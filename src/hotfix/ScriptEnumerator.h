#pragma once
// Enumerators of the hot-fix side as native code steps them, and the engine
// routine that runs one: each step advances it; the current element says
// how long to wait (nil or anything else: one rendered frame; a
// WaitForSecondsValue from hotfix.seconds(t): t seconds of game time).
// An error raised by the script escapes the routine, which the engine logs
// and ends. Main thread only.

#include "engine/Routine.h"
#include "services/update/InterpreterDomain.h"

#include <memory>

class ScriptEnumerator {
public:
    virtual ~ScriptEnumerator() = default;
    virtual bool moveNext() = 0;
    [[nodiscard]] virtual ScriptValue current() = 0;
    virtual void reset() = 0;
    virtual void dispose() = 0;
};

// hotfix.seconds(t) as a value native code receives.
class WaitForSecondsValue final : public ScriptObject {
public:
    explicit WaitForSecondsValue(double seconds) : m_seconds(seconds) {}
    [[nodiscard]] const InterpreterType& type() const override;
    [[nodiscard]] double seconds() const noexcept { return m_seconds; }

private:
    double m_seconds;
};

// Runs `enumerator` to its end, disposing of it after.
[[nodiscard]] Engine::Routine RunScriptEnumerator(std::shared_ptr<ScriptEnumerator> enumerator);
