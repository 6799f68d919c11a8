/*
 * Turns the runtime's type name into a readable, dotted one; a name that cannot be demangled is
 * used as it is.
 */
#include "engine/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine {

std::string typeNameOf(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle allocates the result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out.push_back('.');
            // Skips the second colon; a single colon is copied unchanged.
            ++i;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}

} // namespace Engine
