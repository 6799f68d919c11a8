#pragma once
// The state classes behind the map's AIStateKind values: each kind's shared
// builder (the class's static `builder`), a new builder of the class, and the
// kind of a running state. Main thread, inside the logic frame.

#include "battle/core/AIStateKind.h"

#include <memory>
#include <optional>
#include <vector>

namespace HotFix_Common {

class AIState;
class AIStateBuilder;

namespace AIStateKinds {

// The class's shared builder; none for a value outside the enumeration.
[[nodiscard]] AIStateBuilder* SharedBuilder(AIStateKind kind);
// A builder of its own for one request; none outside the enumeration.
[[nodiscard]] std::unique_ptr<AIStateBuilder> NewBuilder(AIStateKind kind);
// The kind of exactly the state's class; none for classes no map lists
// (move-to and hold states).
[[nodiscard]] std::optional<AIStateKind> KindOf(const AIState& state);
// The shared builders of `kinds`, in order; unknown values are logged and skipped.
[[nodiscard]] std::vector<AIStateBuilder*> SharedBuilders(const std::vector<AIStateKind>& kinds);

} // namespace AIStateKinds

} // namespace HotFix_Common
