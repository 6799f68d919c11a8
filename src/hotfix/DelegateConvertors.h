#pragma once
// The delegate convertors of the hot-fix side: for each native delegate type
// a hot-fix function may be passed as, how it becomes that delegate (a
// std::function, held in a std::any). Registered with the domain in the
// order below (HotFixRegistrations); the delegate types without a native
// class of their own here are named as the hot-fix side writes them.
//
// The lobby client's two delegates are called on its receive thread: their
// convertors copy the arguments and hand each call to the main thread,
// where the hot-fix functions run in the order the calls were made.

#include "hotfix/Fwd.h"

#include "engine/AsyncOperation.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Vector2.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/ui/EventSystem.h"
#include "services/update/InterpreterDomain.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace HotfixDelegates {

// The native delegate types that have no class of their own in the client.
using EngineAction = std::function<void()>;
using AmfServiceInitialized = std::function<void()>;
using AmfServiceError = std::function<void(const std::string& error, const std::string& transactionId)>;
using AmfSuccess = std::function<void(const ScriptValue& data, const std::string& transactionId)>;
using EngineEventDataAction = std::function<void(Engine::PointerEventData&)>;
using ThreadStart = std::function<void()>;
using EngineFloatAction = std::function<void(float)>;
using TrackEntryDelegate = std::function<void(Engine::TrackEntry&)>;
using TrackEntryEventDelegate = std::function<void(Engine::TrackEntry&, const Engine::SkeletonEvent&)>;
using EngineIntAction = std::function<void(int)>;
using EngineTextAction = std::function<void(const std::string&)>;
using AsyncCompleted = std::function<void(Engine::AsyncOperation&)>;
using EngineVector2Action = std::function<void(Engine::Vector2)>;
using SceneLoaded = std::function<void(Engine::Scene&, Engine::LoadSceneMode)>;
using HotfixComparison = std::function<int(const ScriptValue&, const ScriptValue&)>;
using TweenCallback = std::function<void()>;
using AmfTimeout = std::function<void(const std::string& transactionId)>;
using NavHelpCallBack = std::function<void()>;
using TweenVector2Getter = std::function<Engine::Vector2()>;
using TweenVector2Setter = std::function<void(const Engine::Vector2&)>;
using EngineBoolAction = std::function<void(bool)>;
using EngineObjectAction = std::function<void(Engine::Object*)>;
using EngineGameObjectAction = std::function<void(Engine::GameObject*)>;
using RadioButtonValueChange = std::function<void(const ScriptValue&)>;

struct Convertor {
    int order; // among the 59 delegate registrations
    std::string_view nativeType;
};

// The 31 convertors, in registration order.
[[nodiscard]] const std::vector<Convertor>& Convertors();

// Registers every convertor with `domain`, in order.
void RegisterConvertors(LuaInterpreterDomain& domain);

} // namespace HotfixDelegates
