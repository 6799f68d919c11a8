// Cost of the fixed-point core beside plain int64 and double baselines, on the
// same inputs in the same run: BM_Fix<Op> against BM_Int64<Op> and
// BM_Double<Op>. Each iteration applies the operation to 1024 prepared input
// pairs and stores the results; items/s is operations per second.
// Goal: Fix64 add and multiply within 1.5x of the int64 baseline.
// Run: build/default/bench/bench_FixedPoint --benchmark_repetitions=5
//        --benchmark_report_aggregates_only=true
// Where no plain int64 form of an operation exists, the int64 baseline is the
// nearest integer equivalent: the same 16-step averaging for Sqrt, a lookup in
// a whole-degree table for Sin.

#include "Fix64Stepped.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"
#include "lockstep/SRandom.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

using LockStep::Fix64;
using LockStep::FixVector3;
using LockStep::SRandom;

namespace {

constexpr std::size_t kCount = 1024;

// Operands and results of the scalar cases, at the same offsets for every
// representation: input and output rows sit 1 KiB apart modulo 4 KiB, so no
// store aliases a load of the next iterations (4K aliasing would charge one
// representation and not another, depending on where the heap put it).
template <class T>
struct alignas(4096) Lanes {
    T a[kCount];
    std::byte pad1[1024];
    T b[kCount];
    std::byte pad2[1024];
    T out[kCount];
};

// The same values in the three representations: raw for int64, raw / 4096 for
// double. Operands are game-sized (within +-2048 units), divisors non-zero,
// square-root arguments non-negative.
struct Inputs {
    std::vector<std::int64_t> a, b, positive;
    std::vector<double> da, db, dpositive;
    std::vector<Fix64> fa, fb, fpositive;
    // Vectors, and the same vectors rotated by one as second operands.
    std::vector<FixVector3> fv, fw;
    std::vector<std::array<std::int64_t, 3>> iv, iw;
    std::vector<std::array<double, 3>> dv, dw;

    Inputs()
    {
        std::uint64_t s = 0x9E3779B97F4A7C15ull;
        auto next = [&s] {
            s = s * 6364136223846793005ull + 1442695040888963407ull;
            return s >> 11;
        };
        for (std::size_t i = 0; i < kCount; ++i) {
            const auto x = static_cast<std::int64_t>(next() % (1u << 24)) - (1 << 23);
            auto y = static_cast<std::int64_t>(next() % (1u << 24)) - (1 << 23);
            if (y == 0) {
                y = 1;
            }
            const auto p = static_cast<std::int64_t>(next() % (1u << 30));
            a.push_back(x);
            b.push_back(y);
            positive.push_back(p);
            da.push_back(static_cast<double>(x) / 4096.0);
            db.push_back(static_cast<double>(y) / 4096.0);
            dpositive.push_back(static_cast<double>(p) / 4096.0);
            fa.push_back(Fix64::FromRaw(x));
            fb.push_back(Fix64::FromRaw(y));
            fpositive.push_back(Fix64::FromRaw(p));
            // Positions within +-128 units, so squared lengths stay in range.
            const std::array<std::int64_t, 3> v{x >> 4, y >> 8, (x ^ y) >> 4};
            iv.push_back(v);
            dv.push_back({static_cast<double>(v[0]) / 4096.0, static_cast<double>(v[1]) / 4096.0,
                          static_cast<double>(v[2]) / 4096.0});
            fv.emplace_back(Fix64::FromRaw(v[0]), Fix64::FromRaw(v[1]), Fix64::FromRaw(v[2]));
        }
        for (std::size_t i = 0; i < kCount; ++i) {
            fw.push_back(fv[(i + 1) % kCount]);
            iw.push_back(iv[(i + 1) % kCount]);
            dw.push_back(dv[(i + 1) % kCount]);
        }
    }
};

const Inputs& In()
{
    static const Inputs s_inputs;
    return s_inputs;
}

template <class T>
Lanes<T>& LanesOf(const std::vector<T>& a, const std::vector<T>& b)
{
    static Lanes<T> s_lanes;
    for (std::size_t i = 0; i < kCount; ++i) {
        s_lanes.a[i] = a[i];
        s_lanes.b[i] = b[i];
    }
    return s_lanes;
}

// Scalar cases: out[i] = op(a[i], b[i]) over the prepared lanes.
template <class T, class Op>
void RunLanes(benchmark::State& state, const std::vector<T>& a, const std::vector<T>& b, Op op)
{
    Lanes<T>& lanes = LanesOf(a, b);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) {
            lanes.out[i] = op(lanes.a[i], lanes.b[i]);
        }
        benchmark::DoNotOptimize(lanes.out);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kCount));
}

// Heavier cases (square roots, vectors): their work dwarfs where the heap
// put the rows.
template <class T, class Op>
void RunBinary(benchmark::State& state, const std::vector<T>& a, const std::vector<T>& b, Op op)
{
    std::vector<T> out(kCount);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) {
            out[i] = op(a[i], b[i]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kCount));
}

template <class T, class R, class Op>
void RunUnary(benchmark::State& state, const std::vector<T>& a, Op op)
{
    std::vector<R> out(kCount);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) {
            out[i] = op(a[i]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kCount));
}

// ---- add, multiply, divide --------------------------------------------------

void BM_Int64Add(benchmark::State& state)
{
    RunLanes(state, In().a, In().b, [](std::int64_t x, std::int64_t y) {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(x) + static_cast<std::uint64_t>(y));
    });
}
void BM_DoubleAdd(benchmark::State& state)
{
    RunLanes(state, In().da, In().db, [](double x, double y) { return x + y; });
}
void BM_FixAdd(benchmark::State& state)
{
    RunLanes(state, In().fa, In().fb, [](Fix64 x, Fix64 y) { return x + y; });
}

void BM_Int64Mul(benchmark::State& state)
{
    RunLanes(state, In().a, In().b, [](std::int64_t x, std::int64_t y) {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(x) * static_cast<std::uint64_t>(y));
    });
}
void BM_DoubleMul(benchmark::State& state)
{
    RunLanes(state, In().da, In().db, [](double x, double y) { return x * y; });
}
void BM_FixMul(benchmark::State& state)
{
    RunLanes(state, In().fa, In().fb, [](Fix64 x, Fix64 y) { return x * y; });
}

void BM_Int64Div(benchmark::State& state)
{
    RunLanes(state, In().a, In().b, [](std::int64_t x, std::int64_t y) { return x / y; });
}
void BM_DoubleDiv(benchmark::State& state)
{
    RunLanes(state, In().da, In().db, [](double x, double y) { return x / y; });
}
void BM_FixDiv(benchmark::State& state)
{
    RunLanes(state, In().fa, In().fb, [](Fix64 x, Fix64 y) { return x / y; });
}

// ---- Sqrt, Sin ----------------------------------------------------------------

// Integer baseline: the same averaging iteration on plain int64, 16 steps.
std::int64_t PlainIntegerSqrt(std::int64_t v)
{
    if (v <= 0) {
        return 0;
    }
    std::int64_t g = (v >> 1) + 1;
    for (int i = 0; i < 16; ++i) {
        g = (v / g + g) >> 1;
    }
    return g;
}

void BM_Int64Sqrt(benchmark::State& state)
{
    RunUnary<std::int64_t, std::int64_t>(state, In().positive, PlainIntegerSqrt);
}
void BM_DoubleSqrt(benchmark::State& state)
{
    RunUnary<double, double>(state, In().dpositive, [](double x) { return std::sqrt(x); });
}
void BM_FixSqrt(benchmark::State& state)
{
    RunUnary<Fix64, Fix64>(state, In().fpositive, [](Fix64 x) { return Fix64::Sqrt(x); });
}
// The fixed steps Sqrt's bits are those of (its baseline).
void BM_FixSqrtBySteps(benchmark::State& state)
{
    RunUnary<Fix64, Fix64>(state, In().fpositive, [](Fix64 x) { return Fix64::SqrtBySteps(x); });
}

// ---- Atan2 ----------------------------------------------------------------------

// Game-sized offsets (a the vertical, b the horizontal component) beside the
// same arithmetic with every root by the fixed steps, and the double atan2.
void BM_DoubleAtan2(benchmark::State& state)
{
    RunLanes(state, In().da, In().db, [](double y, double x) { return std::atan2(y, x); });
}
void BM_FixAtan2(benchmark::State& state)
{
    RunLanes(state, In().fa, In().fb, [](Fix64 y, Fix64 x) { return Fix64::Atan2(y, x); });
}
void BM_FixAtan2BySteps(benchmark::State& state)
{
    RunLanes(state, In().fa, In().fb, [](Fix64 y, Fix64 x) { return FixStepped::Atan2(y, x); });
}

// Integer baseline: a plain lookup in a whole-degree table.
std::array<std::int64_t, 360> MakeDegreeTable()
{
    std::array<std::int64_t, 360> t{};
    for (int k = 0; k < 360; ++k) {
        const double radians = k * 3.14159265358979323846 / 180.0;
        t[static_cast<std::size_t>(k)] = static_cast<std::int64_t>(4096.0 * std::sin(radians));
    }
    return t;
}

void BM_Int64Sin(benchmark::State& state)
{
    static const std::array<std::int64_t, 360> s_table = MakeDegreeTable();
    RunUnary<std::int64_t, std::int64_t>(state, In().a, [](std::int64_t x) {
        const std::int64_t deg = ((x % 1474560) + 1474560) % 1474560 / 4096;
        return s_table[static_cast<std::size_t>(deg)];
    });
}
void BM_DoubleSin(benchmark::State& state)
{
    RunUnary<double, double>(state, In().da, [](double x) { return std::sin(x); });
}
void BM_FixSin(benchmark::State& state)
{
    RunUnary<Fix64, Fix64>(state, In().fa, [](Fix64 x) { return Fix64::Sin(x); });
}

// ---- FixVector3 Distance, Normalize ---------------------------------------------

using IntVec = std::array<std::int64_t, 3>;
using DoubleVec = std::array<double, 3>;

void BM_Int64Distance(benchmark::State& state)
{
    RunBinary(state, In().iv, In().iw, [](const IntVec& p, const IntVec& q) {
        const std::int64_t dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
        const std::int64_t s2 = ((dx * dx) >> 12) + ((dy * dy) >> 12) + ((dz * dz) >> 12);
        return IntVec{PlainIntegerSqrt(s2 << 12), 0, 0};
    });
}
void BM_DoubleDistance(benchmark::State& state)
{
    RunBinary(state, In().dv, In().dw, [](const DoubleVec& p, const DoubleVec& q) {
        const double dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
        return DoubleVec{std::sqrt(dx * dx + dy * dy + dz * dz), 0.0, 0.0};
    });
}
void BM_FixDistance(benchmark::State& state)
{
    RunBinary(state, In().fv, In().fw, [](const FixVector3& p, const FixVector3& q) {
        return FixVector3(FixVector3::Distance(p, q), Fix64::Zero, Fix64::Zero);
    });
}

void BM_Int64Normalize(benchmark::State& state)
{
    RunUnary<IntVec, IntVec>(state, In().iv, [](const IntVec& v) {
        const std::int64_t s2 = ((v[0] * v[0]) >> 12) + ((v[1] * v[1]) >> 12) + ((v[2] * v[2]) >> 12);
        if (s2 == 0) {
            return v;
        }
        const std::int64_t r = (std::int64_t{1} << 24) / PlainIntegerSqrt(s2 << 12);
        return IntVec{(v[0] * r) >> 12, (v[1] * r) >> 12, (v[2] * r) >> 12};
    });
}
void BM_DoubleNormalize(benchmark::State& state)
{
    RunUnary<DoubleVec, DoubleVec>(state, In().dv, [](const DoubleVec& v) {
        const double s2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
        if (s2 == 0.0) {
            return v;
        }
        const double r = 1.0 / std::sqrt(s2);
        return DoubleVec{v[0] * r, v[1] * r, v[2] * r};
    });
}
void BM_FixNormalize(benchmark::State& state)
{
    RunUnary<FixVector3, FixVector3>(state, In().fv, [](const FixVector3& v) { return v.GetNormalized(); });
}

// ---- SRandom::Next -------------------------------------------------------------

void BM_Int64RandomNext(benchmark::State& state)
{
    std::uint64_t seed = 1;
    std::vector<std::uint32_t> out(kCount);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) {
            seed = seed * 1103515245u + 12345u;
            out[i] = static_cast<std::uint32_t>(seed >> 16);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kCount));
}
void BM_DoubleRandomNext(benchmark::State& state)
{
    std::uint64_t seed = 1;
    std::vector<double> out(kCount);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) {
            seed = seed * 1103515245u + 12345u;
            out[i] = static_cast<double>(static_cast<std::uint32_t>(seed >> 16)) * (1.0 / 4294967296.0);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kCount));
}
void BM_FixRandomNext(benchmark::State& state)
{
    SRandom::seed(1);
    std::vector<std::uint32_t> out(kCount);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) {
            out[i] = SRandom::Next();
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kCount));
}

} // namespace

BENCHMARK(BM_Int64Add);
BENCHMARK(BM_DoubleAdd);
BENCHMARK(BM_FixAdd);
BENCHMARK(BM_Int64Mul);
BENCHMARK(BM_DoubleMul);
BENCHMARK(BM_FixMul);
BENCHMARK(BM_Int64Div);
BENCHMARK(BM_DoubleDiv);
BENCHMARK(BM_FixDiv);
BENCHMARK(BM_Int64Sqrt);
BENCHMARK(BM_DoubleSqrt);
BENCHMARK(BM_FixSqrt);
BENCHMARK(BM_FixSqrtBySteps);
BENCHMARK(BM_DoubleAtan2);
BENCHMARK(BM_FixAtan2);
BENCHMARK(BM_FixAtan2BySteps);
BENCHMARK(BM_Int64Sin);
BENCHMARK(BM_DoubleSin);
BENCHMARK(BM_FixSin);
BENCHMARK(BM_Int64Distance);
BENCHMARK(BM_DoubleDistance);
BENCHMARK(BM_FixDistance);
BENCHMARK(BM_Int64Normalize);
BENCHMARK(BM_DoubleNormalize);
BENCHMARK(BM_FixNormalize);
BENCHMARK(BM_Int64RandomNext);
BENCHMARK(BM_DoubleRandomNext);
BENCHMARK(BM_FixRandomNext);
