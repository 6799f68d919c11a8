#pragma once
// Hosts one hot-fix facade on a modal screen's node: every frame it invokes
// the facade's parameterless "OnUpdate"; when the node is destroyed, its
// parameterless "OnRemove". Without a facade it does nothing. An error the
// script raises reaches the engine, which logs it.

#include "services/update/InterpreterDomain.h"

#include "engine/Component.h"

#include <memory>

class ModalViewUI : public Engine::Component {
public:
    // Stores the facade and its type and looks up the type's "OnUpdate", in
    // the shared interpreter domain (or in `domain` when given).
    void SetFacade(std::shared_ptr<ScriptObject> facade, const InterpreterType& type,
                   std::shared_ptr<InterpreterDomain> domain = {});
    [[nodiscard]] const std::shared_ptr<ScriptObject>& facade() const noexcept { return m_facade; }

protected:
    void update() override;
    void onDestroy() override;

private:
    std::shared_ptr<InterpreterDomain> m_domain; // keeps the type and method alive
    std::shared_ptr<ScriptObject> m_facade;
    const InterpreterType* m_type = nullptr;
    const InterpreterMethod* m_onUpdate = nullptr;
};
