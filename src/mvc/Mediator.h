#pragma once
// A mediator: the named go-between of one view and the rest of the client.
// It lists the notification names it is interested in and handles them;
// the facade calls onRegister after registering it and onRemove after
// removing it. Main thread only (handlers may be script code).

#include "mvc/Notification.h"

#include <any>
#include <string>
#include <vector>

namespace Mvc {

class Facade;

class Mediator {
public:
    explicit Mediator(std::string name, std::any viewComponent = {})
        : m_mediatorName(std::move(name)), m_viewComponent(std::move(viewComponent))
    {}
    virtual ~Mediator() = default;
    Mediator(const Mediator&) = delete;
    Mediator& operator=(const Mediator&) = delete;

    // Virtual so that a mediator of the hot-fix side may give its own name.
    [[nodiscard]] virtual const std::string& getMediatorName() const { return m_mediatorName; }
    [[nodiscard]] std::any& getViewComponent() noexcept { return m_viewComponent; }
    void setViewComponent(std::any view) { m_viewComponent = std::move(view); }

    // Read once, when the mediator is registered.
    [[nodiscard]] virtual std::vector<std::string> listNotificationInterests() const { return {}; }
    virtual void handleNotification(const Notification&) {}
    virtual void onRegister() {}
    virtual void onRemove() {}

    // The facade it is registered with, or null.
    [[nodiscard]] Facade* facade() const noexcept { return m_facade; }
    // Sends through that facade; nothing when not registered.
    void sendNotification(std::string name, std::any body = {}, std::string type = {});

private:
    friend class Facade;
    std::string m_mediatorName;
    std::any m_viewComponent;
    Facade* m_facade = nullptr;
};

} // namespace Mvc
