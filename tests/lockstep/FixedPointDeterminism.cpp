// Determinism check of the fixed-point core: a fixed seeded sequence of mixed
// operations (multiply, divide, Sqrt, Sin, Atan2, Normalize, rotation, random
// draws, polar helpers, conversions and their failures), every result folded
// into one FNV-1a hash written little-endian. Every compiler and build type
// must print the same hash; the test pins it.
//
// Usage: lockstep_determinism [--expect 0x<hash>] [--trail]
//   --expect  exit 1 when the hash differs (and print the per-block trail)
//   --trail   print the running hash after every block of iterations, to find
//             the first block where two builds diverge

#include "StateHasher.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixQuaternion.h"
#include "lockstep/FixVector2.h"
#include "lockstep/FixVector3.h"
#include "lockstep/FixedPointException.h"
#include "lockstep/QuaternionUtils.h"
#include "lockstep/SRandom.h"
#include "lockstep/UnitWidthUtils.h"

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using LockStep::Fix64;
using LockStep::FixedPointException;
using LockStep::FixQuaternion;
using LockStep::FixVector2;
using LockStep::FixVector3;
using LockStep::SRandom;

namespace {

constexpr int kIterations = 12000;
constexpr int kBlock = 1000;

class Fnv1a {
public:
    void Bytes(std::uint64_t value, int count) { m_hash.add(value, count); }
    void U64(std::uint64_t v)
    {
        Bytes(v, 8);
        ++m_count;
    }
    void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
    void I32(std::int32_t v)
    {
        Bytes(static_cast<std::uint32_t>(v), 4);
        ++m_count;
    }
    void Fix(Fix64 f) { I64(f.RawValue()); }
    void Vec(FixVector3 v)
    {
        Bytes(static_cast<std::uint64_t>(v.x.RawValue()), 8);
        Bytes(static_cast<std::uint64_t>(v.y.RawValue()), 8);
        Bytes(static_cast<std::uint64_t>(v.z.RawValue()), 8);
        ++m_count;
    }
    void Vec2(FixVector2 v)
    {
        Bytes(static_cast<std::uint64_t>(v.x.RawValue()), 8);
        Bytes(static_cast<std::uint64_t>(v.y.RawValue()), 8);
        ++m_count;
    }
    void Text(const std::string& s)
    {
        for (char c : s) {
            Bytes(static_cast<unsigned char>(c), 1);
        }
        ++m_count;
    }
    // A failure counts as a result: its kind and message.
    void Failure(const FixedPointException& e)
    {
        Bytes(0xEE, 1);
        Bytes(static_cast<std::uint64_t>(e.kind()), 1);
        Text(e.what());
    }

    [[nodiscard]] std::uint64_t Value() const { return m_hash.value(); }
    [[nodiscard]] std::uint64_t Count() const { return m_count; }

private:
    TestCommon::StateHasher m_hash;
    std::uint64_t m_count = 0;
};

// Inputs come from their own generator (splitmix64), so SRandom is exercised
// as one of the operations and not as the source of every argument.
class Inputs {
public:
    std::uint64_t Bits()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A raw value of a random magnitude class: small, game-sized, large, any,
    // or one of the edges.
    Fix64 Any()
    {
        const std::uint64_t b = Bits();
        const auto signedBits = static_cast<std::int64_t>(b);
        switch (b & 7) {
        case 0:
        case 1:
            return Fix64::FromRaw(signedBits >> 50); // within +-8192 raw
        case 2:
        case 3:
            return Fix64::FromRaw(signedBits >> 38); // within +-8192 units
        case 4:
            return Fix64::FromRaw(signedBits >> 24); // within +-2^27 units
        case 5:
            return Fix64::FromRaw(signedBits);
        default: {
            static constexpr std::int64_t kEdges[] = {
                0,
                1,
                -1,
                4096,
                -4096,
                4095,
                6434,
                -6434,
                12868,
                25736,
                25737,
                -25736,
                3037000499,
                3037000500,
                -3037000500,
                (std::int64_t{1} << 51) - 1,
                std::int64_t{1} << 51,
                17592169267200,
                -17592169267200,
                INT64_MAX,
                INT64_MIN,
                INT64_MIN + 1,
            };
            return Fix64::FromRaw(kEdges[(b >> 8) % (sizeof kEdges / sizeof kEdges[0])]);
        }
        }
    }
    // A position on a battle map: within +-64 units, whole or fractional.
    Fix64 Coordinate() { return Fix64::FromRaw(static_cast<std::int64_t>(Bits() >> 45) - (std::int64_t{1} << 18)); }
    FixVector3 Position() { return {Coordinate(), Coordinate() >> 3, Coordinate()}; }
    std::int32_t Int(std::int32_t lo, std::int32_t hi)
    {
        return lo + static_cast<std::int32_t>(Bits() % static_cast<std::uint64_t>(hi - lo + 1));
    }

private:
    std::uint64_t m_state = 0x0123456789ABCDEFull;
};

template <class F>
void Guarded(Fnv1a& h, F&& f)
{
    try {
        f();
    } catch (const FixedPointException& e) {
        h.Failure(e);
    }
}

// Every input is drawn in its own statement: the evaluation order of function
// arguments differs between compilers.
void Iteration(Fnv1a& h, Inputs& in, int i)
{
    const Fix64 a = in.Any();
    const Fix64 b = in.Any();

    // Arithmetic: wrapping, truncation, division by zero and by -1.
    h.Fix(a + b);
    h.Fix(a - b);
    h.Fix(a * b);
    h.Fix(a / b);
    h.Fix(a % b);
    h.Fix(-a);
    h.Fix(a >> in.Int(-70, 70));
    h.Fix(a << in.Int(-70, 70));
    h.Fix(a * in.Int(-1000, 1000));
    h.Fix(Fix64::Floor(a));
    h.Fix(Fix64::Ceiling(a));
    h.Fix(Fix64::Abs(a));
    h.Fix(Fix64::Lerp(a, b, Fix64::FromRaw(in.Int(-4096, 8192))));
    h.Fix(Fix64::SmoothStep(a, b, Fix64::FromRaw(in.Int(-4096, 8192))));
    const Fix64 base = Fix64::FromRaw(in.Int(-20000, 20000));
    h.Fix(Fix64::Pow(base, in.Int(-4, 9)));

    // Square root, sine and the arc functions, with their failures.
    Guarded(h, [&] { h.Fix(Fix64::Sqrt(a)); });
    Guarded(h, [&] { h.Fix(Fix64::Sqrt(Fix64::Abs(a) >> in.Int(0, 20))); });
    h.Fix(Fix64::Sin(a));
    h.Fix(Fix64::Cos(b));
    h.Fix(Fix64::Tan(Fix64::FromRaw(in.Int(-30000, 30000))));
    Guarded(h, [&] { h.Fix(Fix64::Atan2(a, b)); });
    const Fix64 dz = in.Coordinate();
    const Fix64 dx = in.Coordinate();
    Guarded(h, [&] { h.Fix(Fix64::Atan2(dz, dx)); });
    Guarded(h, [&] { h.Fix(Fix64::Asin(Fix64::FromRaw(in.Int(-4200, 4200)))); });
    Guarded(h, [&] { h.Fix(Fix64::Acos(Fix64::FromRaw(in.Int(-4096, 4096)))); });
    Guarded(h, [&] { h.Fix(Fix64::Atan(a)); });
    h.Fix(Fix64::Deg2Rad(Fix64::FromRaw(in.Int(-360 * 4096, 360 * 4096))));
    h.Fix(Fix64::Rad2Deg(Fix64::FromRaw(in.Int(-25736, 25736))));

    // Conversions at the edges, including NaN, infinities and out-of-range floats.
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(in.Bits()));
    const double d = std::bit_cast<double>(in.Bits());
    h.Fix(Fix64(f));
    h.Fix(Fix64(d));
    h.Fix(Fix64(static_cast<float>(in.Int(-100000, 100000)) / 977.0f));
    h.I32(static_cast<std::int32_t>(a));
    h.I64(static_cast<std::int64_t>(a));
    h.I32(Fix64::RoundToInt(b));
    h.U64(std::bit_cast<std::uint32_t>(static_cast<float>(a)));
    h.U64(std::bit_cast<std::uint64_t>(static_cast<double>(b)));

    // Vectors on map-sized positions.
    const FixVector3 p = in.Position();
    const FixVector3 q = in.Position();
    Guarded(h, [&] { h.Vec(p.GetNormalized()); });
    Guarded(h, [&] { h.Fix(FixVector3::Distance(p, q)); });
    Guarded(h, [&] { h.Vec(FixVector3::MoveTowards(p, q, Fix64::FromRaw(in.Int(0, 40000)))); });
    Guarded(h, [&] { h.Vec(FixVector3::MoveBackwards(p, q, Fix64::FromRaw(in.Int(0, 3)))); });
    h.Vec(FixVector3::Cross(p, q));
    h.Vec(FixVector3::Lerp(p, q, Fix64::FromRaw(in.Int(0, 4096))));
    Guarded(h, [&] { h.Fix(FixVector3::distancePoint2Line(in.Position(), p, q)); });
    Guarded(h, [&] {
        const Fix64 r1 = Fix64::FromRaw(in.Int(0, 200000));
        const Fix64 r2 = Fix64::FromRaw(in.Int(0, 200000));
        const auto points = FixVector3::CrossPointOf2Circles(p, r1, q, r2);
        h.I32(points ? 1 : 0);
        if (points) {
            h.Vec((*points)[0]);
            h.Vec((*points)[1]);
        }
    });
    // Vectors of any size: wrapped squares fail in Sqrt.
    Guarded(h, [&] { h.Vec(FixVector3(a, b, in.Any()).GetNormalized()); });

    // Rotation about the up axis, including angles beyond the table.
    Guarded(h, [&] {
        const FixQuaternion r = QuaternionUtils::AngleAxisByUp(Fix64::FromRaw(in.Int(-361 * 4096, 361 * 4096)));
        h.Vec(r * p);
        h.Vec(r * FixVector3::forward);
    });
    const FixQuaternion r1 = QuaternionUtils::AngleAxisByUp(Fix64(in.Int(0, 360)));
    const FixQuaternion r2 = QuaternionUtils::AngleAxisByUp(Fix64(in.Int(-360, 0)));
    const FixQuaternion product = r1 * r2;
    h.Vec(FixVector3(product.x, product.y, product.w));
    Guarded(h, [&] {
        const FixQuaternion s = FixQuaternion::Slerp(r1, r2, Fix64::FromRaw(in.Int(0, 4096)));
        h.Vec(FixVector3(s.y, s.z, s.w));
    });

    // The random stream.
    h.U64(SRandom::Next());
    h.I32(SRandom::Next(in.Int(-50, 50)));
    h.U64(SRandom::Next(static_cast<std::uint32_t>(in.Int(0, 1000))));
    const std::int32_t lo = in.Int(-20, 20);
    const std::int32_t hi = in.Int(-20, 20);
    Guarded(h, [&] { h.I32(SRandom::Range(lo, hi)); });
    const Fix64 from = in.Coordinate();
    const Fix64 to = in.Coordinate();
    Guarded(h, [&] { h.Fix(SRandom::Range(from, to)); });

    // Polar footprint helpers.
    Guarded(h, [&] {
        const FixVector2 polar = UnitWidthUtils::PolarCoordinate(p, q);
        h.Vec2(polar);
        h.Fix(UnitWidthUtils::WidthScale(polar, static_cast<CardType>(in.Int(0, 9))));
    });
    const Fix64 stepX = Fix64(in.Int(-2, 2));
    const Fix64 stepZ = Fix64(in.Int(-2, 2));
    h.Vec2(UnitWidthUtils::SpolarCoordinate(p, FixVector3(p.x + stepX, Fix64::Zero, p.z + stepZ)));

    // Text, now and then.
    if (i % 16 == 0) {
        h.Text(a.ToString());
        h.Text(p.ToString());
        h.Text(b.ToString("F3"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    bool trail = false;
    bool haveExpected = false;
    std::uint64_t expected = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trail") == 0) {
            trail = true;
        } else if (std::strcmp(argv[i], "--expect") == 0 && i + 1 < argc) {
            expected = std::strtoull(argv[++i], nullptr, 16);
            haveExpected = true;
        } else {
            std::fprintf(stderr, "usage: %s [--expect 0x<hash>] [--trail]\n", argv[0]);
            return 2;
        }
    }

    Fnv1a h;
    // A fresh process starts the stream at state 1: the first draw is 16838.
    h.U64(SRandom::randSeed);
    h.U64(SRandom::Next());
    SRandom::seed(0x5EED1234u);

    Inputs in;
    std::vector<std::uint64_t> blocks;
    for (int i = 0; i < kIterations; ++i) {
        Iteration(h, in, i);
        if ((i + 1) % kBlock == 0) {
            blocks.push_back(h.Value());
        }
    }

    std::printf("fixed-point determinism: %" PRIu64 " operations, hash 0x%016" PRIx64 "\n", h.Count(), h.Value());
    const bool mismatch = haveExpected && h.Value() != expected;
    if (trail || mismatch) {
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            std::printf("  after iteration %zu: 0x%016" PRIx64 "\n", (b + 1) * kBlock, blocks[b]);
        }
    }
    if (mismatch) {
        std::printf("MISMATCH: expected 0x%016" PRIx64 "; compare the trail with a build that passes\n", expected);
        return 1;
    }
    return 0;
}
