#pragma once
// Cross-binding adaptor of the MVC proxy: "OnRegister" (0) and "OnRemove" (0)
// forward to the hot-fix class's overrides, else the base proxy's steps (none).
// The name comes from the class's "GetProxyName" (0) or the base's
// __init(name, data). Running marks as for mediators.

#include "hotfix/CrossBindingAdaptor.h"
#include "hotfix/LuaInterpreterDomain.h"

#include "mvc/Proxy.h"

class ProxyAdapter final : public CrossBindingAdaptor {
public:
    class Adaptor final : public LuaObject, public Mvc::Proxy {
    public:
        Adaptor(LuaInterpreterDomain& domain, const LuaType& type, int id);

        [[nodiscard]] const std::string& getProxyName() const override;
        void onRegister() override;
        void onRemove() override;
        void setBase(std::string name, std::any data);

    private:
        enum Operation { Name, Register, Remove, kOperations };
        [[nodiscard]] const LuaMethod* override(Operation operation, const char* name) const;

        std::string m_baseName;
        mutable std::string m_name;
        mutable bool m_running[kOperations] = {};
    };

    [[nodiscard]] std::string_view key() const noexcept override { return "Proxy"; }
    [[nodiscard]] std::vector<std::string> baseTypes() const override { return {"Mvc.Proxy"}; }
    [[nodiscard]] std::string_view adaptorType() const noexcept override { return "ProxyAdapter.Adaptor"; }
    [[nodiscard]] std::shared_ptr<LuaObject> createInstance(LuaInterpreterDomain& domain, const LuaType& type,
                                                            int id) const override;
    void openBase(lua_State* L) const override;
};
