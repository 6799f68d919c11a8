#pragma once
// The one exception type of the fixed-point core. Every failure of Fix64,
// the vectors, the rotation table and SRandom throws it, so the lockstep tick
// loop can catch a simulation error with a single handler and keep the frame
// count. what() is the exact message text every client logs.

#include <stdexcept>
#include <string>
#include <utility>

namespace LockStep {

// Which standard error the failure stands for; callers that must tell them
// apart test kind() instead of parsing the message.
enum class FixedPointError {
    Arithmetic,         // "sqrt error", "Overflow", "Bad Asin Input:<magnitude>"
    IndexOutOfRange,    // QuaternionUtils::AngleAxisByUp beyond 360 degrees
    ArgumentOutOfRange, // SRandom::Range with min above max (paramName() is "minValue")
    Format,             // Fix64::Parse of text that is no integer, unknown format string
    Overflow,           // Fix64::Parse of an integer beyond the signed 64-bit range
};

class FixedPointException : public std::runtime_error {
public:
    FixedPointException(FixedPointError kind, const std::string& message, std::string paramName = {})
        : std::runtime_error(message), m_kind(kind), m_paramName(std::move(paramName))
    {}

    [[nodiscard]] FixedPointError kind() const noexcept { return m_kind; }
    // Name of the offending parameter for ArgumentOutOfRange, else empty.
    [[nodiscard]] const std::string& paramName() const noexcept { return m_paramName; }

private:
    FixedPointError m_kind;
    std::string m_paramName;
};

} // namespace LockStep
