/*
 * Reads the handle and list kinds out of the variant and compares two values kind first, so the
 * whole number 1 and the number 1.0 differ.
 */
#include "services/update/ScriptValue.h"

Engine::GameObject* ScriptValue::asGameObject() const noexcept
{
    const auto* handle = std::get_if<Engine::Handle<Engine::GameObject>>(&m_value);
    return handle ? handle->get() : nullptr;
}

const ScriptValue::List* ScriptValue::asList() const noexcept
{
    const auto* list = std::get_if<std::shared_ptr<const List>>(&m_value);
    return list ? list->get() : nullptr;
}

bool ScriptValue::operator==(const ScriptValue& other) const noexcept
{
    if (m_value.index() != other.m_value.index())
        return false;
    if (const auto* a = std::get_if<Action>(&m_value)) {
        // Two std::function objects cannot be compared, so a callback equals itself in the same
        // ScriptValue or, when empty, another empty one; a copy differs.
        const auto* b = std::get_if<Action>(&other.m_value);
        return a == b || (!*a && !*b);
    }
    if (const auto* a = std::get_if<Engine::Handle<Engine::GameObject>>(&m_value))
        return *a == std::get<Engine::Handle<Engine::GameObject>>(other.m_value);
    return std::visit(
        [&other](const auto& a) -> bool {
            using T = std::decay_t<decltype(a)>;
            // Both kinds were settled above; this branch keeps the comparison of two std::function
            // objects, which would not compile, out of the visit.
            if constexpr (std::is_same_v<T, Action> || std::is_same_v<T, Engine::Handle<Engine::GameObject>>)
                return false;
            else
                return a == std::get<T>(other.m_value);
        },
        m_value);
}
