#pragma once
// The project's assert: CLIENT_ASSERT(condition, message) checks an invariant
// of the simulation or a container in every build (see Config.h); when it
// fails it writes the place, the condition and the message to stderr and
// aborts. CLIENT_VALIDATE(condition, message) is the same check for costly
// validation, compiled only when CLIENT_VALIDATION is on. Neither is for bad
// input: outside data is checked at the boundary and logged.

#include "lockstep/Config.h"

namespace LockStep::detail {

[[noreturn]] void AssertFailed(const char* file, int line, const char* condition, const char* message) noexcept;

} // namespace LockStep::detail

#if CLIENT_ASSERTS
#define CLIENT_ASSERT(condition, message)                                                                              \
    ((condition) ? static_cast<void>(0) : ::LockStep::detail::AssertFailed(__FILE__, __LINE__, #condition, message))
#else
#define CLIENT_ASSERT(condition, message) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif

#if CLIENT_VALIDATION
#define CLIENT_VALIDATE(condition, message) CLIENT_ASSERT(condition, message)
#else
#define CLIENT_VALIDATE(condition, message) static_cast<void>(0)
#endif
