/*
 * Builds the table that pairs each native delegate name with the function turning a Lua function
 * into that delegate. Most rows get theirs from Signature, which reads the argument and return
 * types off the std::function type; the two TCP delegates have hand-written ones that post to the
 * main thread. Convertors and RegisterConvertors both read this one table, so the published list
 * and the registrations agree.
 */
#include "hotfix/DelegateConvertors.h"
#include "hotfix/LuaInterpreterDomain.h"
#include "hotfix/detail/LuaDelegate.h"

#include "net/TCPClientUtils.h"
#include "services/locale/LocaleForImageButton.h"
#include "services/locale/LocaleForStaticImage.h"
#include "services/locale/LocaleForText.h"
#include "services/locale/LocaleManager.h"
#include "services/ui/AlertRequest.h"
#include "services/util/MainThreadQueue.h"

#include <any>
#include <tuple>

namespace HotfixDelegates {

namespace {

using HotfixDetail::makeDelegate;

// Declared without a body, so a Target that is not a std::function does not compile.
// HotfixComparison, for example, matches below with R = int and two const ScriptValue& arguments.
template <class Target>
struct Signature;
template <class R, class... A>
struct Signature<std::function<R(A...)>> {
    static LuaInterpreterDomain::Convertor convertor(std::string nativeType)
    {
        // The name is captured by value because the convertor outlives this call.
        return [nativeType](LuaInterpreterDomain& domain, LuaRef function) -> std::any {
            // The result is wrapped explicitly because std::any remembers the exact type stored: a
            // std::any_cast to the delegate's type would fail if it held whatever makeDelegate
            // returns under another type.
            return std::function<R(A...)>(makeDelegate<R, A...>(domain, std::move(function), nativeType));
        };
    }
};

// The lobby's receive delegate: the frame's bytes are copied for the main thread.
std::any receiveOnMainThread(LuaInterpreterDomain& domain, LuaRef function)
{
    auto inner = makeDelegate<void, const std::vector<std::uint8_t>&>(domain, std::move(function),
                                                                      "TCPClientUtils.OnTCPReceiveDataDelegate");
    // Binds the queue while the delegate is being made, before it can receive a frame.
    MainThreadQueue::bindToCurrentRuntime();
    return TCPClientUtils::OnTCPReceiveDataDelegate([inner](std::span<const std::uint8_t> stream) {
        // The span only views the caller's bytes and the posted call runs later, so the task owns
        // a vector of its own. It also holds its own copy of `inner`, and so does not depend on
        // the delegate still existing.
        MainThreadQueue::post(
            [inner, bytes = std::vector<std::uint8_t>(stream.begin(), stream.end())] { inner(bytes); });
    });
}

std::any initedOnMainThread(LuaInterpreterDomain& domain, LuaRef function)
{
    auto inner = makeDelegate<void, bool>(domain, std::move(function), "TCPClientUtils.OnTCPInitedDelegate");
    MainThreadQueue::bindToCurrentRuntime();
    // A bool is captured by value, so nothing more than the posting is needed here.
    return TCPClientUtils::OnTCPInitedDelegate(
        [inner](bool connected) { MainThreadQueue::post([inner, connected] { inner(connected); }); });
}

// `info` is the part that Convertors publishes; `make` is what the domain is given.
struct Entry {
    Convertor info;
    LuaInterpreterDomain::Convertor make;
};

// The entry's info keeps only a view of the name, so callers must pass text that lives as long as
// the table, such as a literal; the convertor gets its own string.
template <class Target>
Entry entry(int order, std::string_view nativeType)
{
    return {{order, nativeType}, Signature<Target>::convertor(std::string(nativeType))};
}

const std::vector<Entry>& entries()
{
    // Rows stand in registration order. The numbers have gaps and are not indices: the second row
    // is 4. Several rows share one C++ type (EngineAction, ThreadStart, TweenCallback and
    // NavHelpCallBack are all std::function<void()>), so the name is what tells them apart and
    // must be unique.
    static const std::vector<Entry> table = {
        entry<EngineAction>(1, "Engine.Events.UnityAction"),
        entry<AmfServiceInitialized>(4, "AMFRemoting.ServiceInitializedCallback"),
        entry<AmfServiceError>(6, "AMFRemoting.ServiceErrorCallback"),
        entry<AmfSuccess>(8, "AMFRemoting.SuccessCallback"),
        entry<EngineEventDataAction>(10, "Engine.Events.UnityAction<BaseEventData>"),
        entry<ThreadStart>(11, "System.Threading.ThreadStart"),
        entry<EngineFloatAction>(13, "Engine.Events.UnityAction<float>"),
        entry<TrackEntryDelegate>(16, "Skeleton.AnimationState.TrackEntryDelegate"),
        entry<TrackEntryEventDelegate>(18, "Skeleton.AnimationState.TrackEntryEventDelegate"),
        entry<EngineIntAction>(23, "Engine.Events.UnityAction<int>"),
        entry<EngineTextAction>(25, "Engine.Events.UnityAction<string>"),
        entry<AsyncCompleted>(27, "System.Action<AsyncOperationHandle>"),
        entry<EngineVector2Action>(29, "Engine.Events.UnityAction<Vector2>"),
        {{31, "TCPClientUtils.OnTCPReceiveDataDelegate"}, receiveOnMainThread},
        {{32, "TCPClientUtils.OnTCPInitedDelegate"}, initedOnMainThread},
        entry<AlertRequest::callBack>(33, "AlertRequest.callBack"),
        entry<SceneLoaded>(34, "Engine.Events.UnityAction<Scene, LoadSceneMode>"),
        entry<HotfixComparison>(36, "System.Comparison<HotfixObject>"),
        entry<TweenCallback>(37, "Tweening.TweenCallback"),
        entry<AmfTimeout>(38, "AMFRemoting.TimeoutCallback"),
        entry<NavHelpCallBack>(39, "NavHelpUtils.NavHelpBuilder.CallBack"),
        entry<TweenVector2Getter>(41, "Tweening.Core.DOGetter<Vector2>"),
        entry<TweenVector2Setter>(42, "Tweening.Core.DOSetter<Vector2>"),
        entry<EngineBoolAction>(43, "Engine.Events.UnityAction<bool>"),
        entry<EngineObjectAction>(44, "Engine.Events.UnityAction<Object>"),
        entry<EngineGameObjectAction>(45, "Engine.Events.UnityAction<GameObject>"),
        entry<RadioButtonValueChange>(46, "RadioButtonGroup.OnValueChange"),
        entry<LocaleForText::GetTextMethod>(47, "LocaleForText.GetTextMethod"),
        entry<LocaleManager::OnLocaleChange>(48, "LocaleManager.OnLocaleChange"),
        entry<LocaleForImageButton::OnImageLoadSuccessed>(49, "LocaleForImageButton.OnImageLoadSuccessed"),
        entry<LocaleForStaticImage::OnImageLoadSuccessed>(50, "LocaleForStaticImage.OnImageLoadSuccessed"),
    };
    return table;
}

} // namespace

const std::vector<Convertor>& Convertors()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const std::vector<Convertor> list = [] {
        std::vector<Convertor> out;
        for (const Entry& e : entries())
            out.push_back(e.info);
        return out;
    }();
    return list;
}

void RegisterConvertors(LuaInterpreterDomain& domain)
{
    // The table is only read, and each convertor receives its domain as an argument, so the same
    // entries can serve more than one domain.
    for (const Entry& e : entries())
        domain.registerDelegateConvertor(std::string(e.info.nativeType), e.make);
}

} // namespace HotfixDelegates
