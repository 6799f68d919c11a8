#pragma once
// Full type name of a C++ type with its namespaces joined by points
// ("HotFix_Common.NavHelpUtils"), as the scene objects of component singletons
// and the component registry name types.

#include <string>
#include <typeinfo>

namespace Engine {

// From a type_info: demangled, "::" replaced by ".".
[[nodiscard]] std::string typeNameOf(const std::type_info& type);

template <class T>
[[nodiscard]] const std::string& typeName()
{
    static const std::string s_name = typeNameOf(typeid(T));
    return s_name;
}

} // namespace Engine
