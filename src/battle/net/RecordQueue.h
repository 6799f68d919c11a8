#pragma once
// A first-in first-out queue of at most N records in a fixed ring: the
// waiting operation records go in and out once per logic frame, and a queue
// of linked blocks would free and take a block every few frames. A full
// queue does not take another record (the caller checks size first). Value
// type; the owner locks it.

#include <array>
#include <cstddef>
#include <utility>

namespace HotFix_Common {

template <typename T, std::size_t N>
class RecordQueue {
public:
    [[nodiscard]] std::size_t size() const noexcept { return m_count; }
    [[nodiscard]] bool empty() const noexcept { return m_count == 0; }
    [[nodiscard]] static constexpr std::size_t capacity() noexcept { return N; }
    // The i-th oldest record.
    [[nodiscard]] T& operator[](std::size_t i) noexcept { return m_slots[(m_head + i) % N]; }
    [[nodiscard]] const T& operator[](std::size_t i) const noexcept { return m_slots[(m_head + i) % N]; }
    [[nodiscard]] T& front() noexcept { return (*this)[0]; }
    [[nodiscard]] const T& front() const noexcept { return (*this)[0]; }
    void push_back(T value)
    {
        if (m_count == N)
            return;
        m_slots[(m_head + m_count) % N] = std::move(value);
        ++m_count;
    }
    // An empty queue stays as it is.
    void pop_front()
    {
        if (m_count == 0)
            return;
        m_slots[m_head] = T();
        m_head = (m_head + 1) % N;
        --m_count;
    }
    void clear()
    {
        while (!empty())
            pop_front();
        m_head = 0;
    }

private:
    std::array<T, N> m_slots{};
    std::size_t m_head = 0;
    std::size_t m_count = 0;
};

} // namespace HotFix_Common
