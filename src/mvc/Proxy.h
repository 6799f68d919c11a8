#pragma once
// A proxy: named data shared between mediators. Main thread only.

#include <any>
#include <string>

namespace Mvc {

class Proxy {
public:
    explicit Proxy(std::string name, std::any data = {}) : m_proxyName(std::move(name)), m_data(std::move(data)) {}
    virtual ~Proxy() = default;
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    // Virtual so that a proxy of the hot-fix side may give its own name.
    [[nodiscard]] virtual const std::string& getProxyName() const { return m_proxyName; }
    [[nodiscard]] std::any& getData() noexcept { return m_data; }
    void setData(std::any data) { m_data = std::move(data); }

    virtual void onRegister() {}
    virtual void onRemove() {}

private:
    std::string m_proxyName;
    std::any m_data;
};

} // namespace Mvc
