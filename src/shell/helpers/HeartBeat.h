#pragma once
// Keeps one hot-fix facade, "HotFix_View.HeartBeatFacade", alive across
// scene loads and calls its "OnUpdate" every rendered frame while bStart is
// set. The first HeartBeat made while the domain exists becomes the
// instance and keeps its object across scene loads; a later one destroys
// its whole object. Without a domain a HeartBeat stays inert. The facade's
// "OnRemove" is never called. Main thread only.
//
// Instance is a weak handle: once the instance's object is destroyed it
// reads null and the next HeartBeat takes over.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "services/update/InterpreterDomain.h"

#include <memory>
#include <string_view>

class HeartBeat final : public Engine::Component {
public:
    static constexpr std::string_view kFacade = "HotFix_View.HeartBeatFacade";

    // The live instance, or null.
    [[nodiscard]] static HeartBeat* Instance() noexcept { return s_instance.get(); }

    // `domain` empty: the shared one when created.
    explicit HeartBeat(std::shared_ptr<InterpreterDomain> domain = {}) : m_domain(std::move(domain)) {}

    bool bStart = true;
    std::shared_ptr<ScriptObject> facade;
    const InterpreterType* type = nullptr;
    const InterpreterMethod* methodUpdate = nullptr;

protected:
    void awake() override;
    void update() override;

private:
    static inline Engine::Handle<HeartBeat> s_instance;
    std::shared_ptr<InterpreterDomain> m_domain;
};
