#pragma once
// Shared by the fixed-point tests: readable failure output (raw value and
// text), raw shorthand, and the failure check.

#include "lockstep/Fix64.h"
#include "lockstep/FixQuaternion.h"
#include "lockstep/FixVector2.h"
#include "lockstep/FixVector3.h"
#include "lockstep/FixedPointException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace LockStep {

inline void PrintTo(const Fix64& v, std::ostream* os) { *os << "raw " << v.RawValue() << " (" << v.ToString() << ")"; }
inline void PrintTo(const FixVector2& v, std::ostream* os)
{
    *os << "raw (" << v.x.RawValue() << ", " << v.y.RawValue() << ")";
}
inline void PrintTo(const FixVector3& v, std::ostream* os)
{
    *os << "raw (" << v.x.RawValue() << ", " << v.y.RawValue() << ", " << v.z.RawValue() << ")";
}
inline void PrintTo(const FixQuaternion& q, std::ostream* os)
{
    *os << "raw (" << q.x.RawValue() << ", " << q.y.RawValue() << ", " << q.z.RawValue() << ", " << q.w.RawValue()
        << ")";
}

// Raw shorthand for tables of cases.
inline Fix64 R(std::int64_t raw) { return Fix64::FromRaw(raw); }

// Runs f and checks that it throws the project exception with this kind and text.
template <class F>
void ExpectFailure(F&& f, FixedPointError kind, const std::string& message)
{
    try {
        f();
        ADD_FAILURE() << "expected FixedPointException \"" << message << "\"";
    } catch (const FixedPointException& e) {
        EXPECT_EQ(e.kind(), kind);
        EXPECT_EQ(std::string(e.what()), message);
    }
}

} // namespace LockStep
