/*
 * Maps state kinds to their classes and back through one static table. Each row joins a kind with
 * the class name, the class's static builder and a function that makes a separate builder, and the
 * public functions are searches over those rows. A state class without a row cannot be reached by
 * kind, and KindOf does not recognise it.
 */
#include "battle/modes/ai/AIStateKinds.h"

#include "battle/modes/ai/AIState.h"
#include "battle/modes/ai/AIStateAttack.h"
#include "battle/modes/ai/AIStateAvoid.h"
#include "battle/modes/ai/AIStateMoveToTreasure.h"

#include "services/util/EngineTools.h"

#include <string>
#include <string_view>

namespace HotFix_Common::AIStateKinds {

namespace {

struct Entry {
    AIStateKind kind;
    std::string_view className;
    // Points at the class's static builder; callers must not delete it.
    AIStateBuilder* shared;
    // A plain function pointer suffices because the lambda that fills it captures nothing.
    std::unique_ptr<AIStateBuilder> (*make)();
};

// State must offer kClassName, a static `builder` and a nested Builder that can be made without
// arguments.
template <class State>
Entry EntryOf(AIStateKind kind)
{
    return {kind, State::kClassName, &State::builder,
            [] { return std::unique_ptr<AIStateBuilder>(std::make_unique<typename State::Builder>()); }};
}

// One row per kind, in the enumeration's order.
const std::vector<Entry>& Table()
{
    using K = AIStateKind;
    // Built on first use, so a static initialiser elsewhere cannot find it empty. It never changes
    // afterwards, which keeps the Entry pointers from Find valid.
    static const std::vector<Entry> table{
        EntryOf<AIStateAttack_ArsenalTower>(K::Attack_ArsenalTower),
        EntryOf<AIStateAttack_LongestUnit>(K::Attack_LongestUnit),
        EntryOf<AIStateAvoid_Magic>(K::Avoid_Magic),
        EntryOf<AIStateAvoid_Building>(K::Avoid_Building),
        EntryOf<AIStateAvoid_Soldier>(K::Avoid_Soldier),
        EntryOf<AIStateAvoid_Hurt2>(K::Avoid_Hurt2),
        EntryOf<AIStateAvoid_Hurt3>(K::Avoid_Hurt3),
        EntryOf<AIStateMoveToTreasure_Box>(K::MoveToTreasure_Box),
        EntryOf<AIStateMoveToTreasure_ArsenalTower>(K::MoveToTreasure_ArsenalTower),
        EntryOf<AIStateMoveToTreasure_Energy>(K::MoveToTreasure_Energy),
        EntryOf<AIStateMoveToTreasure_BoxAT3v3Treasure>(K::MoveToTreasure_BoxAT3v3Treasure),
        EntryOf<AIStateMoveToTreasure_BoxATPickTreasure>(K::MoveToTreasure_BoxATPickTreasure),
        EntryOf<AIStateMoveToTreasure_BotPurify>(K::MoveToTreasure_BotPurify),
        EntryOf<AIStateMoveToExceedDistanceTreasure_Box>(K::MoveToExceedDistanceTreasure_Box),
        EntryOf<AIStateMoveToExceedDistanceTreasure_ArsenalTower>(K::MoveToExceedDistanceTreasure_ArsenalTower),
        EntryOf<AIStateMoveToExceedDistanceTreasure_Energy>(K::MoveToExceedDistanceTreasure_Energy),
    };
    return table;
}

const Entry* Find(AIStateKind kind)
{
    // Compares kinds instead of indexing by value, so an out-of-range kind simply finds nothing
    // and row order does not affect the result.
    for (const Entry& e : Table())
        if (e.kind == kind)
            return &e;
    return nullptr;
}

} // namespace

AIStateBuilder* SharedBuilder(AIStateKind kind)
{
    const Entry* e = Find(kind);
    return e ? e->shared : nullptr;
}

std::unique_ptr<AIStateBuilder> NewBuilder(AIStateKind kind)
{
    const Entry* e = Find(kind);
    return e ? e->make() : nullptr;
}

std::optional<AIStateKind> KindOf(const AIState& state)
{
    // Matches on the name the object reports at run time, so a state class and its className
    // override must agree on kClassName for this to work.
    for (const Entry& e : Table())
        if (state.className() == e.className)
            return e.kind;
    return std::nullopt;
}

std::vector<AIStateBuilder*> SharedBuilders(const std::vector<AIStateKind>& kinds)
{
    std::vector<AIStateBuilder*> out;
    for (const AIStateKind kind : kinds) {
        // Keeps null out of the result, which matters because AIStateManager calls its builders
        // without a null test. The result can be shorter than `kinds`, and a kind listed twice
        // appears twice.
        if (AIStateBuilder* b = SharedBuilder(kind))
            out.push_back(b);
        else
            EngineTools::LogError("AIStateKinds: the map lists state kind " +
                                  std::to_string(static_cast<std::int32_t>(kind)) +
                                  ", which has no state class; skipped");
    }
    return out;
}

} // namespace HotFix_Common::AIStateKinds
