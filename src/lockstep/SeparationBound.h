#pragma once
// SeparationBound: tells, without the root and the arctangent, a pair of unit
// footprints that surely does not overlap. The footprint factor of
// UnitWidthUtils::WidthScale falls as the polar angle leaves the x axis, and
// that angle depends on the offset only through the ratio q = (|dz| << 12) /
// |dx| that Fix64::Atan2 forms and on the signs of dx and dz. One division of
// small integers gives q's bucket; a table holds, per bucket, the largest
// factor any of its ratios and signs can give. A pair whose squared distance
// already reaches the widths times those factors is apart whatever the exact
// angle, so the refusal answers as the full test would. The table is built
// once, thread-safe; everything else is pure.

#include "lockstep/CardType.h"
#include "lockstep/Fix64.h"
#include "lockstep/UnitWidthUtils.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace LockStep {

class SeparationBound {
public:
    SeparationBound() = delete;

    // Buckets of 64 ratio steps up to the arctangent's table (ratio 8, about
    // 83 degrees), then one bucket up to ratio 256; steeper offsets, an
    // offset on the z axis and offsets of 2^25 raw or more get no bucket.
    static constexpr std::int64_t kStepShift = 6;
    static constexpr std::int64_t kFineBuckets = Fix64::kAtanTableSize >> kStepShift;
    static constexpr std::int64_t kSteepRatio = std::int64_t{1} << 20;
    static constexpr std::int64_t kBuckets = kFineBuckets + 1;
    static constexpr std::int64_t kOffsetLimit = std::int64_t{1} << 25;

    // The bucket of offset (dx, dz), or -1 for none.
    [[nodiscard]] static constexpr std::int64_t Bucket(Fix64 dx, Fix64 dz) noexcept
    {
        // Magnitudes taken unsigned: the most negative raw has no negation.
        const auto magnitude = [](Fix64 v) {
            const auto u = static_cast<std::uint64_t>(v.RawValue());
            return v.RawValue() < 0 ? 0 - u : u;
        };
        const std::uint64_t x = magnitude(dx);
        const std::uint64_t z = magnitude(dz);
        constexpr auto kLimit = static_cast<std::uint64_t>(kOffsetLimit);
        if (x == 0 || x >= kLimit || z >= kLimit)
            return -1;
        // floor(q / 64) is floor((|dz| << 6) / |dx|); below 2^31 both ways.
        const auto step =
            static_cast<std::int64_t>(static_cast<std::uint32_t>(z << kStepShift) / static_cast<std::uint32_t>(x));
        if (step < kFineBuckets)
            return step;
        return step < (kSteepRatio >> kStepShift) ? kFineBuckets : -1;
    }

    // The ratio q and signs every offset of a kind stands for: dx = +-One and
    // dz = +-q give that ratio; for q = 0 a small dz of the sign does.
    [[nodiscard]] static constexpr Fix64 FactorOf(std::int64_t q, bool dxNegative, bool dzNegative)
    {
        const std::int64_t x = q == 0 ? 2 * Fix64::One.RawValue() : Fix64::One.RawValue();
        const std::int64_t z = q == 0 ? (dzNegative ? 1 : 0) : q;
        const Fix64 angle =
            UnitWidthUtils::PolarAngle(Fix64::FromRaw(dxNegative ? -x : x), Fix64::FromRaw(dzNegative ? -z : z));
        return UnitWidthUtils::WidthScale({Fix64::Zero, angle}, CardType::Soldier);
    }

    // The largest footprint factor of a unit of any kind toward an offset of
    // this bucket: the factor at the bucket's first ratio, the largest of the
    // four sign pairs (the factor falls as the ratio grows; tested over every
    // ratio below kSteepRatio).
    [[nodiscard]] static Fix64 FactorBound(std::int64_t bucket) noexcept
    {
        static const std::array<std::int16_t, kBuckets> table = [] {
            std::array<std::int16_t, kBuckets> t{};
            for (std::int64_t b = 0; b < kBuckets; ++b) {
                Fix64 most = Fix64::Zero;
                for (const bool dxNegative : {false, true})
                    for (const bool dzNegative : {false, true})
                        most = Fix64::Max(most, FactorOf(b << kStepShift, dxNegative, dzNegative));
                t[static_cast<std::size_t>(b)] = static_cast<std::int16_t>(most.RawValue());
            }
            return t;
        }();
        return Fix64::FromRaw(table[static_cast<std::size_t>(bucket)]);
    }

    // True only when Sqrt(squared) is at least widthA x WidthScale(angle, a)
    // + widthB x WidthScale(angle, b) for the polar angle of offset (dx, dz),
    // squared being dx x dx + dz x dz. Negative widths and widths of 2^30 raw
    // or more are never refused.
    [[nodiscard]] static bool SurelyApart(Fix64 dx, Fix64 dz, Fix64 squared, Fix64 widthA, CardType a, Fix64 widthB,
                                          CardType b) noexcept
    {
        if (!Bounded(widthA) || !Bounded(widthB))
            return false;
        const std::int64_t bucket = Bucket(dx, dz);
        return bucket >= 0 && ApartInBucket(bucket, squared, widthA, Scaled(a), widthB, Scaled(b));
    }

    // The separation pass's refusals before the root: the squared distance
    // against the summed width bounds (factors are at most 1), then
    // SurelyApart. True only for a pair the full test finds apart.
    [[nodiscard]] static bool Refuses(Fix64 dx, Fix64 dz, Fix64 widthA, CardType a, Fix64 widthB, CardType b) noexcept
    {
        return Refuses(dx, dz, widthA, UnitWidthUtils::ScaledWidthBound(widthA), a, widthB,
                       UnitWidthUtils::ScaledWidthBound(widthB), b);
    }
    // Refuses with UnitWidthUtils::ScaledWidthBound of each width given.
    [[nodiscard]] static bool Refuses(Fix64 dx, Fix64 dz, Fix64 widthA, Fix64 boundA, CardType a, Fix64 widthB,
                                      Fix64 boundB, CardType b) noexcept
    {
        if (Bounded(widthA) && Bounded(widthB))
            return RefusesBounded(dx, dz, widthA, Scaled(a), widthB, Scaled(b));
        // SurelyApart refuses nothing: the bounds alone.
        return boundA != Fix64::MaxValue && boundB != Fix64::MaxValue &&
            Fix64::SqrtSurelyAtLeast(dx * dx + dz * dz, boundA + boundB);
    }

    // The widths SurelyApart takes: from 0 up to (not including) 2^30 raw.
    [[nodiscard]] static constexpr bool Bounded(Fix64 width) noexcept
    {
        return static_cast<std::uint64_t>(width.RawValue()) < (std::uint64_t{1} << 30);
    }
    // Whether the footprint factor scales a width of this kind.
    [[nodiscard]] static constexpr bool Scaled(CardType type) noexcept
    {
        return type != CardType::Building && type != CardType::ArsenalTower;
    }
    // Refuses for two bounded widths, each flagged whether it is Scaled. Each
    // width is its own bound, and with a bucket the factors are at most 1, so
    // the scaled sum is at most the bounds' sum: SurelyApart refuses every
    // pair the bounds do, and alone answers.
    [[nodiscard]] static bool RefusesBounded(Fix64 dx, Fix64 dz, Fix64 widthA, bool scaledA, Fix64 widthB,
                                             bool scaledB) noexcept
    {
        const Fix64 squared = dx * dx + dz * dz;
        const std::int64_t bucket = Bucket(dx, dz);
        if (bucket < 0)
            return Fix64::SqrtSurelyAtLeast(squared, widthA + widthB);
        return ApartInBucket(bucket, squared, widthA, scaledA, widthB, scaledB);
    }

private:
    // For bounded widths and the offset's bucket: the squared distance
    // against the widths, each flagged one times the bucket's factor bound.
    [[nodiscard]] static bool ApartInBucket(std::int64_t bucket, Fix64 squared, Fix64 widthA, bool scaledA,
                                            Fix64 widthB, bool scaledB) noexcept
    {
        const Fix64 factor = FactorBound(bucket);
        return Fix64::SqrtSurelyAtLeast(squared,
                                        (scaledA ? widthA * factor : widthA) + (scaledB ? widthB * factor : widthB));
    }
};

} // namespace LockStep
