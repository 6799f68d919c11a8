#pragma once
// A count of the calls to the global operator new of this binary, for the
// frame benchmark and the test that a warmed-up battle frame allocates
// nothing. Linking tests/common/AllocationCounter.cpp replaces the global
// operator new and delete of the whole executable (malloc and free beneath),
// so only binaries that want the count link it. Single-threaded use; the
// count is relaxed atomic so a stray helper thread cannot tear it.

#include <cstdint>

namespace TestCommon {

// Calls to any form of operator new (scalar, array, aligned, nothrow) since
// the program started.
[[nodiscard]] std::uint64_t AllocationCount() noexcept;

} // namespace TestCommon
