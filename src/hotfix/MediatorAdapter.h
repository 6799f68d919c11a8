#pragma once
// Cross-binding adaptor of the MVC mediator. Forwarded, each to the hot-fix
// class's override when it has one: the name ("GetMediatorName", 0),
// "ListNotificationInterests" (0, a list of names), "HandleNotification" (1),
// "OnRegister" (0), "OnRemove" (0); otherwise the base mediator's step (the
// name given to the base's __init(name, view), no interests, no handling).
//
// An override that calls its base (hotfix.Mediator.HandleNotification(self, n))
// comes back here while its running mark is set and gets the base step. The
// marks are per instance and operation, and cleared when the override raises,
// so a second mediator notified from inside the first's handler runs its own
// override, and an error never leaves a mediator deaf.

#include "hotfix/CrossBindingAdaptor.h"
#include "hotfix/LuaInterpreterDomain.h"

#include "mvc/Mediator.h"

class MediatorAdapter final : public CrossBindingAdaptor {
public:
    class Adaptor final : public LuaObject, public Mvc::Mediator {
    public:
        Adaptor(LuaInterpreterDomain& domain, const LuaType& type, int id);

        [[nodiscard]] const std::string& getMediatorName() const override;
        [[nodiscard]] std::vector<std::string> listNotificationInterests() const override;
        void handleNotification(const Mvc::Notification& notification) override;
        void onRegister() override;
        void onRemove() override;

        // The base's __init: the name and view component of the base mediator.
        void setBase(std::string name, std::any view);

    private:
        enum Operation { Name, Interests, Handle, Register, Remove, kOperations };
        // The hot-fix override of an operation, or null while it runs (or has none).
        [[nodiscard]] const LuaMethod* override(Operation operation, const char* name, int parameterCount) const;

        std::string m_baseName;
        mutable std::string m_name;
        mutable bool m_running[kOperations] = {};
    };

    [[nodiscard]] std::string_view key() const noexcept override { return "Mediator"; }
    [[nodiscard]] std::vector<std::string> baseTypes() const override { return {"Mvc.Mediator"}; }
    [[nodiscard]] std::string_view adaptorType() const noexcept override { return "MediatorAdapter.Adaptor"; }
    [[nodiscard]] std::shared_ptr<LuaObject> createInstance(LuaInterpreterDomain& domain, const LuaType& type,
                                                            int id) const override;
    void openBase(lua_State* L) const override;
};
