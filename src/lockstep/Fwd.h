#pragma once
// Forward declarations of the fixed-point core.

#include <cstdint>

namespace LockStep {
class Fix64;
class FixVector2;
class FixVector3;
class FixQuaternion;
class SRandom;
class FixedPointException;
enum class FixedPointError;
} // namespace LockStep

class QuaternionUtils;
class UnitWidthUtils;
enum class CardType : std::int32_t;
