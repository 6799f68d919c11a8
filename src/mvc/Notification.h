#pragma once
// A notification: a string name ("BattleMediator.LOG_SAVE_SUCCESS"), an
// optional body of any type and an optional type text.

#include <any>
#include <string>

namespace Mvc {

class Notification {
public:
    explicit Notification(std::string name, std::any body = {}, std::string type = {})
        : m_name(std::move(name)), m_body(std::move(body)), m_type(std::move(type))
    {}

    [[nodiscard]] const std::string& getName() const noexcept { return m_name; }
    [[nodiscard]] const std::any& getBody() const noexcept { return m_body; }
    [[nodiscard]] const std::string& getType() const noexcept { return m_type; }
    // The body as a T, or null when it holds something else.
    template <class T>
    [[nodiscard]] const T* bodyAs() const noexcept
    {
        return std::any_cast<T>(&m_body);
    }

private:
    std::string m_name;
    std::any m_body;
    std::string m_type;
};

} // namespace Mvc
