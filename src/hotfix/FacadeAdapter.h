#pragma once
// Cross-binding adaptor of the MVC facade: hot-fix facades extend it. No
// facade operation reaches a hot-fix override. The base operations the hot-fix
// side inherits (RegisterMediator, RemoveMediator, RetrieveMediator,
// HasMediator, RegisterProxy, RemoveProxy, RetrieveProxy, HasProxy,
// SendNotification) work on the shared facade (Mvc::Facade::getInstance()),
// the one framework native code sends its notifications through.

#include "hotfix/CrossBindingAdaptor.h"
#include "hotfix/LuaInterpreterDomain.h"

#include "mvc/Facade.h"

class FacadeAdapter final : public CrossBindingAdaptor {
public:
    class Adaptor final : public LuaObject, public Mvc::Facade {
    public:
        using LuaObject::LuaObject;
    };

    [[nodiscard]] std::string_view key() const noexcept override { return "Facade"; }
    [[nodiscard]] std::vector<std::string> baseTypes() const override { return {"Mvc.Facade"}; }
    [[nodiscard]] std::string_view adaptorType() const noexcept override { return "FacadeAdapter.Adaptor"; }
    [[nodiscard]] std::shared_ptr<LuaObject> createInstance(LuaInterpreterDomain& domain, const LuaType& type,
                                                            int id) const override;
    void openBase(lua_State* L) const override;
};
