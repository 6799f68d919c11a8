/*
 * Starts an asynchronous template load and finishes the modal in the arrival callback: place the
 * node, find and make the facade, then hand both to a ModalViewUI. The callback copies all it
 * needs, because ShowModal has long returned by then. Failures go through one local helper.
 */
#include "services/ui/DialogUtils.h"

#include "services/ui/ModalViewUI.h"
#include "services/ui/UiRequestLoader.h"
#include "services/update/InterpreterDomain.h"
#include "services/util/EngineTools.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

#include <array>
#include <exception>

void DialogUtils::ShowModal(Engine::Transform* parent, const std::string& abName, const std::string& canvas,
                            const std::string& facadeName, ScriptValue obj, bool worldPositionStays,
                            ScriptValue::Action onClose)
{
    // The load outlives this call, so the parent is held by a handle that can be asked later
    // whether it still exists. hadParent tells a parent that has gone from one that was null from
    // the start, which is allowed.
    Engine::Handle<Engine::Transform> parentHandle(parent);
    const bool hadParent = parent != nullptr;
    UiRequestLoader::instantiateAsync(abName, canvas, [=](Engine::GameObject* node) {
        // Captures by reference, which holds because it is called only while the arrival callback
        // runs. The null check on node serves the failed load, where there is nothing to destroy.
        auto giveUp = [&](const std::string& why) {
            EngineTools::LogError("DialogUtils: modal \"" + canvas + "\" @" + abName + ": " + why);
            if (node)
                node->destroy();
            if (onClose)
                onClose(ScriptValue{});
        };
        if (!node) {
            giveUp("template could not be loaded");
            return;
        }
        Engine::Transform* target = parentHandle.get();
        if (hadParent && (!target || target->gameObject().isPendingDestroy())) {
            // The requester is gone: the arrival changes nothing.
            node->destroy();
            return;
        }
        Engine::Transform& t = node->transform();
        // Parent first: the local position, scale and rotation set next are relative to it.
        t.setParent(target, worldPositionStays);
        t.setLocalPosition(Engine::Vector3::zero());
        t.setLocalScale(Engine::Vector3::one());
        t.setLocalRotation(Engine::Quaternion::identity());

        std::shared_ptr<InterpreterDomain> domain = InterpreterDomain::sharedPtr();
        const InterpreterType* type = domain ? domain->findType(facadeName) : nullptr;
        if (!type) {
            giveUp("facade \"" + facadeName + "\" is not loaded");
            return;
        }
        std::shared_ptr<ScriptObject> facade;
        try {
            const std::array<ScriptValue, 3> args{ScriptValue(node), obj, ScriptValue(onClose)};
            facade = domain->instantiate(facadeName, args);
        } catch (const std::exception& e) {
            giveUp("facade \"" + facadeName + "\" could not be made: " + e.what());
            return;
        }
        // The domain goes along so that the host uses the very one that made the facade and owns
        // its type.
        node->addComponent<ModalViewUI>()->SetFacade(std::move(facade), *type, domain);
    });
}
