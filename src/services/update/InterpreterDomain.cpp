/*
 * Keeps the domain of the run in one shared slot and builds getType on the virtual findType, so an
 * implementation supplies the lookup and inherits the raising form.
 */
#include "services/update/InterpreterDomain.h"

namespace {
// Main thread only, like every use of the domain.
std::shared_ptr<InterpreterDomain> g_shared;
} // namespace

const InterpreterType& InterpreterDomain::getType(std::string_view fullName) const
{
    const InterpreterType* type = findType(fullName);
    if (!type)
        throw ScriptError("type \"" + std::string(fullName) + "\" is not loaded");
    return *type;
}

// A borrowed pointer: it holds no share, so setShared() may end the domain behind it; sharedPtr()
// takes a share.
InterpreterDomain* InterpreterDomain::shared() noexcept { return g_shared.get(); }

std::shared_ptr<InterpreterDomain> InterpreterDomain::sharedPtr() noexcept { return g_shared; }

void InterpreterDomain::setShared(std::shared_ptr<InterpreterDomain> domain) { g_shared = std::move(domain); }
