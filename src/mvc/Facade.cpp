/*
 * Keeps mediators and proxies in maps by name and routes each notification to the mediators listed
 * under its name. Registering a mediator fills both m_mediators and m_observers, and removal
 * clears both. A send on the main thread goes straight to notifyObservers, while one from another
 * thread gets there through the bound post function. The maps have no lock of their own;
 * m_bindingLock covers just the two bound functions.
 */
#include "mvc/Facade.h"

#include <stdexcept>
#include <utility>

namespace Mvc {

// The char's value is never read; m_alive serves as a lifetime token that posted deliveries watch
// through a weak_ptr.
Facade::Facade() : m_alive(std::make_shared<char>(0)) {}

Facade::~Facade()
{
    // Mediators are shared and may outlive the facade; with the pointer cleared, their
    // sendNotification does nothing.
    for (auto& [name, mediator] : m_mediators)
        mediator->m_facade = nullptr;
}

Facade& Facade::getInstance()
{
    static Facade s_instance;
    return s_instance;
}

bool Facade::registerMediator(std::shared_ptr<Mediator> mediator)
{
    if (!mediator)
        throw std::invalid_argument("Facade::registerMediator: null mediator");
    const std::string name = mediator->getMediatorName();
    if (m_mediators.find(name) != m_mediators.end())
        return false;
    m_mediators.emplace(name, mediator);
    // Set before onRegister, so a mediator can already send from there. An interest listed twice
    // gets two entries, hence two calls per notification.
    mediator->m_facade = this;
    for (const std::string& interest : mediator->listNotificationInterests())
        m_observers[interest].push_back(mediator);
    mediator->onRegister();
    return true;
}

std::shared_ptr<Mediator> Facade::retrieveMediator(std::string_view name) const
{
    const auto it = m_mediators.find(name);
    return it == m_mediators.end() ? nullptr : it->second;
}

bool Facade::hasMediator(std::string_view name) const { return m_mediators.find(name) != m_mediators.end(); }

std::shared_ptr<Mediator> Facade::removeMediator(std::string_view name)
{
    const auto it = m_mediators.find(name);
    if (it == m_mediators.end())
        return nullptr;
    // Holds the mediator past the erase, for the sweep below, onRemove and the caller.
    std::shared_ptr<Mediator> mediator = it->second;
    m_mediators.erase(it);
    for (auto observers = m_observers.begin(); observers != m_observers.end();) {
        // Also sweeps out entries whose mediator has expired; a name left with no observers loses
        // its map entry.
        std::erase_if(observers->second, [&mediator](const std::weak_ptr<Mediator>& w) {
            const auto m = w.lock();
            return !m || m == mediator;
        });
        observers = observers->second.empty() ? m_observers.erase(observers) : std::next(observers);
    }
    // Cleared before onRemove, so a notification sent from there through the mediator goes
    // nowhere.
    mediator->m_facade = nullptr;
    mediator->onRemove();
    return mediator;
}

bool Facade::registerProxy(std::shared_ptr<Proxy> proxy)
{
    if (!proxy)
        throw std::invalid_argument("Facade::registerProxy: null proxy");
    if (!m_proxies.emplace(proxy->getProxyName(), proxy).second)
        return false;
    proxy->onRegister();
    return true;
}

std::shared_ptr<Proxy> Facade::retrieveProxy(std::string_view name) const
{
    const auto it = m_proxies.find(name);
    return it == m_proxies.end() ? nullptr : it->second;
}

bool Facade::hasProxy(std::string_view name) const { return m_proxies.find(name) != m_proxies.end(); }

std::shared_ptr<Proxy> Facade::removeProxy(std::string_view name)
{
    const auto it = m_proxies.find(name);
    if (it == m_proxies.end())
        return nullptr;
    std::shared_ptr<Proxy> proxy = it->second;
    m_proxies.erase(it);
    proxy->onRemove();
    return proxy;
}

void Facade::setMainThread(Post post, IsMainThread isMainThread)
{
    if (static_cast<bool>(post) != static_cast<bool>(isMainThread))
        throw std::invalid_argument("Facade::setMainThread: give both functions or neither");
    std::lock_guard lock(m_bindingLock);
    m_post = std::move(post);
    m_isMainThread = std::move(isMainThread);
}

bool Facade::onMainThread() const
{
    // The predicate runs with the lock held, so it must not call back into setMainThread or
    // sendNotification.
    std::lock_guard lock(m_bindingLock);
    return !m_isMainThread || m_isMainThread();
}

void Facade::sendNotification(std::string name, std::any body, std::string type)
{
    Notification notification(std::move(name), std::move(body), std::move(type));
    if (onMainThread()) {
        notifyObservers(notification);
        return;
    }
    Post post;
    {
        std::lock_guard lock(m_bindingLock);
        // Copied so that post runs without the lock and may itself send.
        post = m_post;
    }
    std::weak_ptr<char> alive = m_alive;
    auto deliver = [this, alive, n = std::move(notification)] {
        if (alive.lock())
            notifyObservers(n);
    };
    // A post refused (the main loop has shut down) drops the notification
    // rather than running handlers on the wrong thread.
    post(std::move(deliver));
}

void Facade::notifyObservers(const Notification& notification)
{
    const auto it = m_observers.find(notification.getName());
    if (it == m_observers.end())
        return;
    // A copy: handlers may register or remove mediators. A mediator removed
    // by an earlier handler of this round is not called.
    const std::vector<std::weak_ptr<Mediator>> observers = it->second;
    // Delivery nests: if A and B observe X and A sends Y while handling it, B gets Y before X. A
    // mediator registered during the round waits for the next notification.
    for (const std::weak_ptr<Mediator>& weak : observers) {
        const std::shared_ptr<Mediator> mediator = weak.lock();
        if (!mediator || mediator->m_facade != this)
            continue;
        const auto registered = m_mediators.find(mediator->getMediatorName());
        if (registered == m_mediators.end() || registered->second != mediator)
            continue;
        mediator->handleNotification(notification);
    }
}

} // namespace Mvc
