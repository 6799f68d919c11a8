#pragma once
// The running battle's map (GameData::g_map) seen as one of its classes
// (MapObject, AIMap) without a cast search on every look-up: the frame asks
// for it thousands of times. dynamic_cast runs once per map object and
// class; its answer holds while the map is the same object of the same
// class, which fixes where the wanted part sits. A new map of another class
// at a freed map's address is told apart by its type. Main thread only, as
// the map itself.

#include "battle/core/IMapObject.h"

#include <typeinfo>

namespace HotFix_Common {

template <class T>
class MapCast {
public:
    [[nodiscard]] T* operator()(IMapObject* map) noexcept
    {
        if (!map)
            return nullptr;
        const std::type_info* type = &typeid(*map);
        if (map != m_map || type != m_type) {
            m_map = map;
            m_type = type;
            m_cast = dynamic_cast<T*>(map);
        }
        return m_cast;
    }

private:
    IMapObject* m_map = nullptr;
    const std::type_info* m_type = nullptr;
    T* m_cast = nullptr;
};

} // namespace HotFix_Common
