/*
 * Reports a failed check on stderr and ends the process, flushing first because abort need not
 * write out buffered streams.
 */
#include "lockstep/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace LockStep::detail {

void AssertFailed(const char* file, int line, const char* condition, const char* message) noexcept
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", file, line, condition, message);
    std::fflush(stderr);
    std::abort();
}

} // namespace LockStep::detail
