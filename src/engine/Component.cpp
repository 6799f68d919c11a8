/*
 * Turns a component's requests into work for its object's runtime, which keeps the delayed calls
 * and routines, while the component holds just its own flags. The methods that reach the runtime
 * mostly follow the object pointer unchecked, so they need an attached component; setEnabled and
 * the destructor also cope with none.
 */
#include "engine/Component.h"

#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/TypeName.h"

#include "lockstep/Assert.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <typeinfo>

namespace Engine {

Component::Component() = default;

Component::~Component()
{
    // Destroying a component stops its routines first: none may be left
    // holding it as their host.
    CLIENT_ASSERT(m_routineCount == 0, "a component is deleted while it hosts routines");
    if (m_gameObject)
        m_gameObject->runtime().unregisterComponent(*this);
}

Transform& Component::transform() const noexcept { return m_gameObject->transform(); }

void Component::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    // Stored before the object test, so a component without an object still keeps the setting.
    m_enabled = enabled;
    if (!m_gameObject)
        return;
    if (enabled)
        m_gameObject->runtime().activateComponent(*this);
    else
        m_gameObject->runtime().deactivateComponent(*this);
}

void Component::invoke(std::string method, float delaySeconds)
{
    // std::max(0.0, NaN) yields 0.0, so without this test a NaN delay would pass as no delay.
    if (std::isnan(delaySeconds))
        throw std::invalid_argument("Component::invoke: delay of \"" + method + "\" is not a number");
    Runtime& runtime = m_gameObject->runtime();
    // At game time 10, a delay of 1.5 is due at 11.5 and one of -2 at 10.
    const double due = runtime.time().time + std::max(0.0, static_cast<double>(delaySeconds));
    runtime.invokes().add(*this, std::move(method), due);
}

bool Component::isPendingDestroy() const noexcept
{
    if (m_destroyPending)
        return true;
    // A pending ancestor counts too, even when this component's own flag is unset.
    for (const GameObject* o = m_gameObject; o; o = o->parent())
        if (o->isPendingDestroy())
            return true;
    return false;
}

void Component::cancelInvoke(std::string_view method) { m_gameObject->runtime().invokes().cancel(*this, method); }

bool Component::isInvoking(std::string_view method) const
{
    return m_gameObject->runtime().invokes().pending(*this, method);
}

RoutineHandle Component::startRoutine(Routine routine)
{
    // The caller gets an empty handle here, and the routine is dropped without running a step.
    if (!m_gameObject->activeInHierarchy()) {
        Log::error("Routine not started: " + typeName() + " on \"" + m_gameObject->name() + "\" is inactive");
        return {};
    }
    return m_gameObject->runtime().routines().start(std::move(routine), *this);
}

void Component::stopRoutine(const RoutineHandle& handle) { m_gameObject->runtime().routines().stop(handle); }

void Component::stopAllRoutines() { m_gameObject->runtime().routines().stopAll(*this); }

void Component::destroy() { m_gameObject->runtime().destroy(this); }

bool Component::receiveMessage(std::string_view, const MessageArgument&) { return false; }

// typeid on the dereferenced object gives the most derived class, so subclasses need no override.
std::string Component::typeName() const { return typeNameOf(typeid(*this)); }

void Component::deserialize(const nlohmann::json&) {}

} // namespace Engine
