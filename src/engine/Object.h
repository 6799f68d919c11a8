#pragma once
// Base of everything a Handle can point at (scene objects, components, scenes).
// Each object carries a life token; handles keep a weak reference to it and so
// know when the object has been deleted. Main thread only.

#include <cstdint>
#include <memory>

namespace Engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the process, never reused: creation order.
    [[nodiscard]] std::uint64_t instanceId() const noexcept { return m_instanceId; }
    [[nodiscard]] std::weak_ptr<const void> lifeToken() const noexcept { return m_life; }

private:
    std::shared_ptr<const void> m_life;
    std::uint64_t m_instanceId;
};

} // namespace Engine
