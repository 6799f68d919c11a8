/*
 * Turns script functions into typed C++ delegates and checks what arrives on the other side. Two
 * routes are covered: the domain's convertors, looked up by type name and handing back a std::any
 * that must be cast to the exact delegate type, and makeDelegate instantiated directly. Calls are
 * observed through the Boundary log, which the recorder functions write to, so a test clears the
 * log, calls, and then compares. The TCP client's delegates also queue their call, so the log
 * shows it after the next frame.
 */
#include "BoundaryFixture.h"

#include "engine/Log.h"
#include "hotfix/DelegateConvertors.h"
#include "hotfix/detail/LuaDelegate.h"
#include "net/TCPClientUtils.h"
#include "services/locale/LocaleForImageButton.h"
#include "services/locale/LocaleForStaticImage.h"
#include "services/locale/LocaleForText.h"
#include "services/locale/LocaleManager.h"
#include "services/ui/AlertRequest.h"

#include <thread>

namespace {

using namespace HotfixDelegates;
using HotfixTest::BoundaryFixture;
using Convertors = BoundaryFixture;

// Every row goes through the same steps: make a script function, convert it under the row's type
// name, call the result with sample arguments, step a frame and compare the log.
TEST_F(Convertors, EveryConvertorCallsItsHotfixFunction)
{
    // The call member casts the std::any to the delegate type that host code would use, so a
    // convertor that stores any other type fails with std::bad_any_cast. The logged member is the
    // argument text alone; the recorder's name "c" is put in front when the row is checked.
    struct Case {
        std::string_view type;
        std::function<void(std::any&)> call; // calls the delegate with sample arguments
        std::string logged;
    };
    Engine::PointerEventData event;
    event.position = {3, 4};
    Engine::TrackEntry track;
    track.trackIndex = 2;
    Engine::SkeletonEvent skeletonEvent{"hit", 7, 0.5f};
    Engine::AsyncOperation operation;
    operation.complete(true);
    // One object serves several rows: it is passed as Object and as GameObject, and its scene
    // supplies the name expected in the scene row.
    Engine::GameObject* go = runtime->createObject("Target");
    Engine::Scene& scene = *go->scene();
    // These are the character codes of A and B, which is why the receive row expects "(AB)": the
    // bytes reach script as text.
    const std::uint8_t bytes[] = {65, 66};
    const std::vector<Case> cases = {
        {"Engine.Events.UnityAction", [](std::any& d) { std::any_cast<EngineAction&>(d)(); }, "()"},
        {"AMFRemoting.ServiceInitializedCallback", [](std::any& d) { std::any_cast<AmfServiceInitialized&>(d)(); },
         "()"},
        {"AMFRemoting.ServiceErrorCallback", [](std::any& d) { std::any_cast<AmfServiceError&>(d)("bad", "t1"); },
         "(bad,t1)"},
        {"AMFRemoting.SuccessCallback", [](std::any& d) { std::any_cast<AmfSuccess&>(d)(ScriptValue(9), "t2"); },
         "(9,t2)"},
        {"Engine.Events.UnityAction<BaseEventData>",
         [&](std::any& d) { std::any_cast<EngineEventDataAction&>(d)(event); }, "(event(3,4))"},
        {"System.Threading.ThreadStart", [](std::any& d) { std::any_cast<ThreadStart&>(d)(); }, "()"},
        {"Engine.Events.UnityAction<float>", [](std::any& d) { std::any_cast<EngineFloatAction&>(d)(0.5f); }, "(0.5)"},
        {"Skeleton.AnimationState.TrackEntryDelegate",
         [&](std::any& d) { std::any_cast<TrackEntryDelegate&>(d)(track); }, "(track2)"},
        {"Skeleton.AnimationState.TrackEntryEventDelegate",
         [&](std::any& d) { std::any_cast<TrackEntryEventDelegate&>(d)(track, skeletonEvent); }, "(track2,{hit})"},
        {"Engine.Events.UnityAction<int>", [](std::any& d) { std::any_cast<EngineIntAction&>(d)(12); }, "(12)"},
        {"Engine.Events.UnityAction<string>", [](std::any& d) { std::any_cast<EngineTextAction&>(d)("hi"); }, "(hi)"},
        {"System.Action<AsyncOperationHandle>", [&](std::any& d) { std::any_cast<AsyncCompleted&>(d)(operation); },
         "([])"},
        {"Engine.Events.UnityAction<Vector2>",
         [](std::any& d) {
             // The logged text has two pairs of parentheses, the outer one for the argument list
             // and the inner one for the vector itself.
             std::any_cast<EngineVector2Action&>(d)({1, 2});
         },
         "((1,2))"},
        {"AlertRequest.callBack", [](std::any& d) { std::any_cast<AlertRequest::callBack&>(d)(); }, "()"},
        {"Engine.Events.UnityAction<Scene, LoadSceneMode>",
         [&](std::any& d) { std::any_cast<SceneLoaded&>(d)(scene, Engine::LoadSceneMode::Additive); },
         "({" + scene.name() + "},1)"},
        {"System.Comparison<HotfixObject>",
         [](std::any& d) { EXPECT_EQ(std::any_cast<HotfixComparison&>(d)(ScriptValue(1), ScriptValue(2)), 5); },
         "(1,2)"},
        {"Tweening.TweenCallback", [](std::any& d) { std::any_cast<TweenCallback&>(d)(); }, "()"},
        {"AMFRemoting.TimeoutCallback", [](std::any& d) { std::any_cast<AmfTimeout&>(d)("t3"); }, "(t3)"},
        {"NavHelpUtils.NavHelpBuilder.CallBack", [](std::any& d) { std::any_cast<NavHelpCallBack&>(d)(); }, "()"},
        {"Tweening.Core.DOGetter<Vector2>",
         [](std::any& d) {
             // This row tests the way back: the script function returns the vector made from 5 and
             // 6 in the loop below, and the getter has to deliver it as a native Vector2.
             const Engine::Vector2 v = std::any_cast<TweenVector2Getter&>(d)();
             EXPECT_EQ(v.x, 5.0f);
             EXPECT_EQ(v.y, 6.0f);
         },
         "()"},
        {"Tweening.Core.DOSetter<Vector2>",
         [](std::any& d) {
             std::any_cast<TweenVector2Setter&>(d)({7, 8});
         },
         "((7,8))"},
        {"Engine.Events.UnityAction<bool>", [](std::any& d) { std::any_cast<EngineBoolAction&>(d)(true); }, "(true)"},
        {"Engine.Events.UnityAction<Object>", [&](std::any& d) { std::any_cast<EngineObjectAction&>(d)(go); },
         "(handle)"},
        {"Engine.Events.UnityAction<GameObject>", [&](std::any& d) { std::any_cast<EngineGameObjectAction&>(d)(go); },
         "(handle)"},
        {"RadioButtonGroup.OnValueChange",
         [](std::any& d) { std::any_cast<RadioButtonValueChange&>(d)(ScriptValue("b")); }, "(b)"},
        {"LocaleForText.GetTextMethod",
         [](std::any& d) { EXPECT_EQ(std::any_cast<LocaleForText::GetTextMethod&>(d)(), "text from hot-fix"); }, "()"},
        {"LocaleManager.OnLocaleChange", [](std::any& d) { std::any_cast<LocaleManager::OnLocaleChange&>(d)(); }, "()"},
        {"LocaleForImageButton.OnImageLoadSuccessed",
         [](std::any& d) { std::any_cast<LocaleForImageButton::OnImageLoadSuccessed&>(d)(); }, "()"},
        {"LocaleForStaticImage.OnImageLoadSuccessed",
         [](std::any& d) { std::any_cast<LocaleForStaticImage::OnImageLoadSuccessed&>(d)(); }, "()"},
        {"TCPClientUtils.OnTCPReceiveDataDelegate",
         [&](std::any& d) { std::any_cast<TCPClientUtils::OnTCPReceiveDataDelegate&>(d)(bytes); }, "(AB)"},
        {"TCPClientUtils.OnTCPInitedDelegate",
         [](std::any& d) { std::any_cast<TCPClientUtils::OnTCPInitedDelegate&>(d)(false); }, "(false)"},
    };
    // The two counts tie the table to the registered convertors, so adding a convertor without
    // adding a row here fails the test. Both numbers have to be raised together.
    ASSERT_EQ(HotfixDelegates::Convertors().size(), 31u);
    ASSERT_EQ(cases.size(), 31u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type));
        ASSERT_TRUE(domain->hasDelegateConvertor(c.type));
        // Delegates with a checked result need a function that returns something suitable: a text,
        // the integer 5 or a vector. The other rows use a plain recorder. Both kinds log their
        // call under the name "c".
        ScriptValue function;
        if (c.type == "LocaleForText.GetTextMethod")
            function = call("Returning", {ScriptValue("c"), ScriptValue("text from hot-fix")});
        else if (c.type == "System.Comparison<HotfixObject>")
            function = call("Returning", {ScriptValue("c"), ScriptValue(5)});
        else if (c.type == "Tweening.Core.DOGetter<Vector2>")
            function = call("Returning", {ScriptValue("c"), call("Vector", {ScriptValue(5), ScriptValue(6)})});
        else
            function = call("Recorder", {ScriptValue("c")});
        // The comparison below expects exactly one entry, so the entry of the previous row has to
        // be gone before the delegate is called.
        clear();
        // A named, non-const variable is needed because the rows take the std::any by reference
        // and cast it to a reference to the delegate inside.
        std::any delegate = domain->convertDelegate(c.type, function);
        c.call(delegate);
        frame(); // the lobby's delegates arrive on the main thread in the next frame
        // For the int row this is "c" + "(12)", so the log must be the single text "c(12)". A
        // delegate that ran twice, or not at all, fails as well as one with wrong arguments.
        EXPECT_EQ(log(), (std::vector<std::string>{"c" + c.logged}));
    }
}

// Converting nil or a value that is no function succeeds; the error is raised when the delegate is
// called. Host code can therefore hold such a delegate without noticing until its first use.
TEST_F(Convertors, NilIsANullReferenceAndANonFunctionAnInvalidCast)
{
    std::any empty = domain->convertDelegate("Engine.Events.UnityAction", ScriptValue());
    try {
        // The call is expected to throw. If it returns, FAIL() ends the test at once, so the later
        // checks are reached only after the expected error.
        std::any_cast<EngineAction&>(empty)();
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("null reference"), std::string::npos) << e.what();
    }
    std::any number = domain->convertDelegate("Engine.Events.UnityAction<int>", ScriptValue(42));
    try {
        std::any_cast<EngineIntAction&>(number)(1);
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("invalid cast"), std::string::npos) << e.what();
    }
    // An unknown type name differs from the two cases above: it is refused during the conversion
    // itself, and with std::invalid_argument rather than ScriptError.
    EXPECT_THROW((void)domain->convertDelegate("No.Such.Delegate", ScriptValue()), std::invalid_argument);
}

// The TCP client's delegates may be called from a thread other than the one running the
// interpreter. The test makes 201 calls across two different delegates and checks that they share
// one order.
TEST_F(Convertors, LobbyDelegatesCalledFromItsThreadRunOnTheMainThreadInOrder)
{
    std::any receive = domain->convertDelegate("TCPClientUtils.OnTCPReceiveDataDelegate", call("Recorder", {"r"}));
    std::any inited = domain->convertDelegate("TCPClientUtils.OnTCPInitedDelegate", call("Recorder", {"i"}));
    // Casting to a value rather than a reference copies the delegates. Conversion and recorder
    // creation, which use the interpreter, are finished on the main thread before the other thread
    // starts.
    auto onReceive = std::any_cast<TCPClientUtils::OnTCPReceiveDataDelegate>(receive);
    auto onInited = std::any_cast<TCPClientUtils::OnTCPInitedDelegate>(inited);
    clear();
    constexpr int kFrames = 200;
    std::thread lobby([&] {
        onInited(true);
        for (int i = 0; i < kFrames; ++i) {
            const std::string text = std::to_string(i);
            // The span points into a string that dies at the end of this iteration, long before
            // the frame that runs the script function. The delegate therefore has to keep its own
            // copy of the bytes for the expected texts to come out right.
            onReceive(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        }
    });
    // The join comes before the first look at the log, because log() itself runs script and must
    // not overlap with the thread's calls.
    lobby.join();
    // Nothing ran on the lobby thread; the next frame runs everything in order.
    EXPECT_TRUE(log().empty());
    // A single frame has to deliver the whole backlog; the calls are not spread over several
    // frames.
    frame();
    const std::vector<std::string> got = log();
    // The size is asserted, not just expected, because the loop below indexes the vector. Entry 0
    // is the inited call and message i sits at i + 1, so message 199 is entry 200, the last of
    // 201.
    ASSERT_EQ(got.size(), static_cast<std::size_t>(kFrames + 1));
    EXPECT_EQ(got[0], "i(true)");
    for (int i = 0; i < kFrames; ++i)
        EXPECT_EQ(got[static_cast<std::size_t>(i) + 1], "r(" + std::to_string(i) + ")");
}

TEST_F(Convertors, SignaturesTheInterpreterBuilds)
{
    // The generic delegates hot-fix functions are passed as: each is built and called.
    using HotfixDetail::makeDelegate;
    const ScriptValue recorder = call("Recorder", {ScriptValue("s")});
    // Each use pushes the recorder onto the Lua stack and pops it into a new LuaRef. Every
    // delegate thus owns a reference of its own, and the stack is left as it was found.
    auto ref = [&] {
        lua_State* L = domain->state();
        domain->pushValue(L, recorder);
        return LuaRef::pop(domain->core(), L);
    };
    Engine::GameObject* go = runtime->createObject("Signature");
    // The sample arguments are declared before the list of lambdas, which captures them by
    // reference and uses them when the loop runs.
    Engine::TrackEntry track;
    Engine::SkeletonEvent ev{"e", 1, 0.0f};
    Engine::PointerEventData data;
    Engine::AsyncOperation op;
    const std::vector<std::uint8_t> bytes = {1, 2};
    // Building and calling happen together inside each lambda, so no delegate outlives its own
    // entry. The template arguments are the point here: each entry makes the compiler instantiate
    // one signature.
    std::vector<std::function<void()>> calls = {
        [&] { makeDelegate<void, bool>(*domain, ref(), "2")(true); },
        [&] { makeDelegate<void, bool, bool>(*domain, ref(), "3")(true, false); },
        [&] { makeDelegate<void, const std::string&, const std::string&>(*domain, ref(), "5")("a", "b"); },
        [&] { makeDelegate<void, const ScriptValue&, const std::string&>(*domain, ref(), "7")(ScriptValue(1), "b"); },
        [&] { makeDelegate<void, Engine::PointerEventData&>(*domain, ref(), "9")(data); },
        [&] { makeDelegate<void, float>(*domain, ref(), "12")(1.5f); },
        [&] { makeDelegate<void, const std::vector<std::uint8_t>&, int>(*domain, ref(), "14")(bytes, 2); },
        [&] { makeDelegate<void, Engine::TrackEntry&>(*domain, ref(), "15")(track); },
        [&] { makeDelegate<void, Engine::TrackEntry&, const Engine::SkeletonEvent&>(*domain, ref(), "17")(track, ev); },
        [&] {
            makeDelegate<void, Engine::Scene&, Engine::LoadSceneMode>(*domain, ref(), "19")(
                *go->scene(), Engine::LoadSceneMode::Single);
        },
        [&] { makeDelegate<void, Engine::Object*>(*domain, ref(), "20")(go); },
        [&] {
            makeDelegate<void, const ScriptValue&, bool>(*domain, ref(),
                                                         "21")(ScriptValue(ScriptValue::List{ScriptValue(1)}), true);
        },
        [&] { makeDelegate<void, int>(*domain, ref(), "22")(3); },
        [&] { makeDelegate<void, const std::string&>(*domain, ref(), "24")("t"); },
        [&] { makeDelegate<void, Engine::AsyncOperation&>(*domain, ref(), "26")(op); },
        [&] {
            makeDelegate<void, Engine::Vector2>(*domain, ref(), "28")({1, 1});
        },
        [&] { makeDelegate<void, std::span<const std::uint8_t>>(*domain, ref(), "30")(bytes); },
        [&] { makeDelegate<void, const ScriptValue&>(*domain, ref(), "51")(ScriptValue("o")); },
        [&] { makeDelegate<void, Engine::GameObject*>(*domain, ref(), "55")(go); },
    };
    clear();
    for (const auto& c : calls)
        c();
    // One log entry per call is enough here; the text of the arguments is compared in the
    // convertor test above.
    EXPECT_EQ(log().size(), calls.size());
    // The functions with a result: (object, object) -> int, () -> vector, () -> text, object -> float.
    auto returning = [&](const ScriptValue& value) {
        lua_State* L = domain->state();
        // The script call that makes the function is an argument of pushValue, so it has finished
        // before anything is pushed and cannot disturb the value popped next.
        domain->pushValue(L, call("Returning", {ScriptValue("s"), value}));
        return LuaRef::pop(domain->core(), L);
    };
    // The extra parentheses keep the commas of the template argument list from being read as
    // separators of macro arguments.
    EXPECT_EQ((makeDelegate<int, const ScriptValue&, const ScriptValue&>(*domain, returning(ScriptValue(-1)),
                                                                         "35")(ScriptValue(1), ScriptValue(2))),
              -1);
    EXPECT_EQ((makeDelegate<std::string>(*domain, returning(ScriptValue("x")), "52")()), "x");
    // 0.25 has an exact binary form, so it survives the trip from double to float and can be
    // compared for equality.
    EXPECT_EQ((makeDelegate<float, const ScriptValue&>(*domain, returning(ScriptValue(0.25)), "53")(ScriptValue(1))),
              0.25f);
    EXPECT_EQ(
        (makeDelegate<Engine::Vector2>(*domain, returning(call("Vector", {ScriptValue(2), ScriptValue(3)})), "40")()).y,
        3.0f);
}

} // namespace
