/*
 * Gives each object a process-wide id and a shared token that expires with the object.
 */
#include "engine/Object.h"

#include <atomic>

namespace Engine {

namespace {
std::atomic<std::uint64_t> g_nextInstanceId{1};
} // namespace

Object::Object()
    : m_life(std::make_shared<char>(0)), m_instanceId(g_nextInstanceId.fetch_add(1, std::memory_order_relaxed))
{}

Object::~Object() = default;

} // namespace Engine
