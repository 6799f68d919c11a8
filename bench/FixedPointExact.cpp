// Exhaustive check that Fix64::Sqrt and Fix64::Atan2 give today's bits: the
// root against the fixed steps (Fix64::SqrtBySteps) for every raw argument
// below Fix64::kExactRootLimit (where the hardware root is taken) and a
// stretch above it, the arctangent against the chain with stepped roots
// (Fix64Stepped.h) for every raw ratio whose root argument is below that
// limit, both signs, and both signs of the horizontal component. Too long
// for the test run (about a minute on one core); the tests sample the same
// domain densely. Prints each mismatch (at most 20) and exits 1 on any.
// Run: build/default/bench/bench_FixedPointExact

#include "Fix64Stepped.h"

#include "lockstep/Fix64.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

using LockStep::Fix64;

namespace {

int g_reported = 0;

void Report(const char* what, std::int64_t a, std::int64_t b, std::int64_t got, std::int64_t want)
{
    if (g_reported++ < 20)
        std::printf("%s(%lld, %lld): %lld, the steps give %lld\n", what, static_cast<long long>(a),
                    static_cast<long long>(b), static_cast<long long>(got), static_cast<long long>(want));
}

} // namespace

int main()
{
    const auto start = std::chrono::steady_clock::now();
    std::int64_t swinging = 0;
    // Past the hardware range by 2^24 arguments: the steps again.
    const std::int64_t rootEnd = Fix64::kExactRootLimit + (std::int64_t{1} << 24);
    for (std::int64_t v = 0; v < rootEnd; ++v) {
        const std::int64_t got = Fix64::Sqrt(Fix64::FromRaw(v)).RawValue();
        const std::int64_t want = Fix64::SqrtBySteps(Fix64::FromRaw(v)).RawValue();
        if (got != want)
            Report("Sqrt", v, 0, got, want);
        swinging += got * got > (v << 12) ? 1 : 0;
    }
    std::printf("Sqrt: every raw argument below %lld checked; %lld end one above the integer root\n",
                static_cast<long long>(rootEnd), static_cast<long long>(swinging));
    // One + F * F below the limit: |F| up to about 2^21.5 raw. Atan2 reaches
    // Atan through the ratio alone (Atan2(r, 1) has ratio r, Atan2(r, -1)
    // the other branch), so the ratios cover it.
    const std::int64_t ratioEnd = std::int64_t{1} << 22;
    for (std::int64_t r = -ratioEnd; r <= ratioEnd; ++r) {
        const Fix64 ratio = Fix64::FromRaw(r);
        for (const Fix64 horizontal : {Fix64::One, -Fix64::One}) {
            const Fix64 vertical = ratio * horizontal;
            const std::int64_t got = Fix64::Atan2(vertical, horizontal).RawValue();
            const std::int64_t want = FixStepped::Atan2(vertical, horizontal).RawValue();
            if (got != want)
                Report("Atan2", vertical.RawValue(), horizontal.RawValue(), got, want);
        }
    }
    std::printf("Atan2: every raw ratio within +-%lld checked, both horizontal signs\n",
                static_cast<long long>(ratioEnd));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d mismatches in %.1f s\n", g_reported, seconds);
    return g_reported == 0 ? 0 : 1;
}
