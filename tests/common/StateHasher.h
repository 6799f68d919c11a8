#pragma once
// The tests' name for the one state hasher.

#include "lockstep/StateHasher.h"

namespace TestCommon {

using StateHasher = LockStep::StateHasher;

} // namespace TestCommon
