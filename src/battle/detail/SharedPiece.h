#pragma once
// A read-only value that copies share: copying takes a pointer, not the value,
// so that copying an object made from a table row (a skill node's bullet skin
// that its card level changes) takes nothing from the heap. Unset until a
// value is given; an unset piece reads as an empty std::optional.

#include <memory>
#include <optional>
#include <utility>

namespace HotFix_Common::detail {

template <typename T>
class SharedPiece {
public:
    SharedPiece() = default;
    explicit SharedPiece(T value) : m_value(std::make_shared<const std::optional<T>>(std::move(value))) {}

    [[nodiscard]] explicit operator bool() const noexcept { return m_value != nullptr; }
    [[nodiscard]] const std::optional<T>& get() const noexcept { return m_value ? *m_value : Unset(); }

private:
    static const std::optional<T>& Unset() noexcept
    {
        static const std::optional<T> unset;
        return unset;
    }
    std::shared_ptr<const std::optional<T>> m_value;
};

} // namespace HotFix_Common::detail
