/*
 * Formats a vector as labelled text, the one member function not defined inline in the header.
 */
#include "lockstep/FixVector2.h"

namespace LockStep {

std::string FixVector2::ToString() const { return "x:" + x.ToString() + " y:" + y.ToString(); }

} // namespace LockStep
