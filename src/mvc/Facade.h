#pragma once
// The notification framework's front: mediators and proxies registered and
// found by name, notifications sent by string name to every mediator that
// listed the name, in registration order.
//
// Threads: registration, lookup and delivery happen on the main thread.
// sendNotification may be called from any thread: off the main thread the
// notification is handed to the main thread through the bound post function
// and delivered there, in the order sent (handlers include script code that
// is not thread-safe). Bind once at start-up, before other threads send:
//
//     facade.setMainThread([d = runtime.dispatcher()](auto fn) { return d->post(std::move(fn)); },
//                          [&runtime] { return runtime.isMainThread(); });
//
// (the services layer does this for the shared facade when the dispatcher
// starts). Unbound, every notification is delivered at once on the caller's
// thread.

#include "mvc/Mediator.h"
#include "mvc/Notification.h"
#include "mvc/Proxy.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Mvc {

class Facade {
public:
    using Post = std::function<bool(std::function<void()>)>;
    using IsMainThread = std::function<bool()>;

    Facade();
    virtual ~Facade();
    Facade(const Facade&) = delete;
    Facade& operator=(const Facade&) = delete;

    // The facade shared by the whole client (native code and the hot-fix side).
    [[nodiscard]] static Facade& getInstance();

    // --- mediators -------------------------------------------------------------
    // Registers `mediator` under its name and calls its onRegister. A name
    // already registered keeps its mediator (false). Throws
    // std::invalid_argument for a null mediator.
    bool registerMediator(std::shared_ptr<Mediator> mediator);
    [[nodiscard]] std::shared_ptr<Mediator> retrieveMediator(std::string_view name) const;
    [[nodiscard]] bool hasMediator(std::string_view name) const;
    // Removes it (it receives nothing more) and calls its onRemove; null when absent.
    std::shared_ptr<Mediator> removeMediator(std::string_view name);

    // --- proxies ---------------------------------------------------------------
    bool registerProxy(std::shared_ptr<Proxy> proxy);
    [[nodiscard]] std::shared_ptr<Proxy> retrieveProxy(std::string_view name) const;
    [[nodiscard]] bool hasProxy(std::string_view name) const;
    std::shared_ptr<Proxy> removeProxy(std::string_view name);

    // --- notifications ---------------------------------------------------------
    // Any thread (see above).
    void sendNotification(std::string name, std::any body = {}, std::string type = {});
    // Main thread: delivers at once to the interested mediators.
    void notifyObservers(const Notification& notification);

    // --- threads -----------------------------------------------------------------
    // Both functions, or neither to unbind; throws std::invalid_argument for one alone.
    void setMainThread(Post post, IsMainThread isMainThread);

private:
    [[nodiscard]] bool onMainThread() const;

    std::map<std::string, std::shared_ptr<Mediator>, std::less<>> m_mediators;
    std::map<std::string, std::shared_ptr<Proxy>, std::less<>> m_proxies;
    // Per notification name, the interested mediators in registration order.
    std::map<std::string, std::vector<std::weak_ptr<Mediator>>, std::less<>> m_observers;

    mutable std::mutex m_bindingLock; // guards the two functions below
    Post m_post;
    IsMainThread m_isMainThread;
    // Notifications posted to the main thread check it, so none reaches a deleted facade.
    std::shared_ptr<char> m_alive;
};

} // namespace Mvc
