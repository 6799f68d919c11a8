/*
 * Checks the adaptors through which classes written in Lua serve as native facades, mediators,
 * proxies, scene scripts, enumerators, messages and equatables. Objects come from the domain's
 * instantiate() or, for scene scripts, from the Lua function Attach, which puts them on a scene
 * object. Native code then calls them by their C++ type, and either the Lua method or the
 * adaptor's default answers. The Lua classes write lines to a log, which the tests empty with
 * clear() and compare to see what ran and in what order. Mediators and proxies are registered with
 * the one shared Mvc::Facade.
 */
#include "BoundaryFixture.h"
#include "HotfixTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "hotfix/FacadeAdapter.h"
#include "hotfix/IEnumeratorAdapter.h"
#include "hotfix/IEquatableAdapter.h"
#include "hotfix/MediatorAdapter.h"
#include "hotfix/ProxyAdapter.h"
#include "hotfix/SceneScriptAdapter.h"
#include "hotfix/WireMessageAdapter.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using HotfixTest::BoundaryFixture;
using Adaptors = BoundaryFixture;

// Throws instead of returning null, so callers can use the result at once. A gtest ASSERT would
// not do here, since it needs a function that returns void.
template <class T>
std::shared_ptr<T> make(LuaInterpreterDomain& domain, const std::string& type, std::vector<ScriptValue> args = {})
{
    auto object = std::dynamic_pointer_cast<T>(domain.instantiate(type, args));
    if (!object)
        throw std::logic_error(type + " is not of the expected adaptor");
    return object;
}

TEST_F(Adaptors, RegisteredInOrder)
{
    const std::vector<std::string> expected = {"Facade",     "Mediator",    "Proxy",        "SceneScript",
                                               "Enumerator", "WireMessage", "EventTrigger", "Equatable"};
    // The whole list is compared, so an adaptor that is added, dropped or moved makes this fail.
    EXPECT_EQ(domain->adaptorKeys(), expected);
}

TEST_F(Adaptors, DefaultsWhenTheHotfixClassHasNoSuchMethod)
{
    // Each class below leaves out the methods being called, so the answers come from the adaptor.
    // The mediator's name is the exception: it is the constructor argument.
    auto mediator = make<MediatorAdapter::Adaptor>(*domain, "HotFix_Common.PlainMediator", {ScriptValue("Plain")});
    EXPECT_EQ(mediator->getMediatorName(), "Plain");
    EXPECT_TRUE(mediator->listNotificationInterests().empty());
    EXPECT_NO_THROW(mediator->handleNotification(Mvc::Notification("X")));
    EXPECT_NO_THROW(mediator->onRegister());

    auto enumerator = make<IEnumeratorAdapter::Adaptor>(*domain, "HotFix_Common.EmptyEnumerator");
    EXPECT_FALSE(enumerator->moveNext());
    EXPECT_TRUE(enumerator->current().isNone());
    EXPECT_NO_THROW(enumerator->reset());
    EXPECT_NO_THROW(enumerator->dispose());

    auto message = make<WireMessageAdapter::Adaptor>(*domain, "HotFix_Common.PlainMessage");
    EXPECT_EQ(message->CompareTo(ScriptValue()), 0);
    EXPECT_TRUE(message->GetEnumerator().empty());

    auto equatable = make<IEquatableAdapter::Adaptor>(*domain, "HotFix_Common.PlainEquatable");
    // Without a Lua method nothing is equal, not even the object to itself.
    EXPECT_FALSE(equatable->Equals(ScriptValue(std::shared_ptr<ScriptObject>(equatable))));

    Engine::GameObject* go = runtime->createObject("Plain");
    // A scene script is a component, so it is attached to a scene object and then looked up there
    // by its adaptor type.
    call("Attach", {ScriptValue(go), ScriptValue("Plain")});
    auto* script = go->getComponent<SceneScriptAdapter::Adaptor>();
    ASSERT_NE(script, nullptr);
    EXPECT_FALSE(script->IsLocal());
    // The default accepts any point, even one as far out as 5000; compare the script further down
    // that turns away x = 150.
    EXPECT_TRUE(script->isRaycastLocationValid({5000, 0}, nullptr));
    frames(3);
}

TEST_F(Adaptors, ForwardedOperations)
{
    auto a = make<WireMessageAdapter::Adaptor>(*domain, "HotFix_Common.BoundaryMessage", {ScriptValue(7)});
    auto b = make<WireMessageAdapter::Adaptor>(*domain, "HotFix_Common.BoundaryMessage", {ScriptValue(3)});
    // 7 against 3 gives 4: the number from Lua comes through as it is and is not cut down to a
    // sign.
    EXPECT_EQ(a->CompareTo(ScriptValue(std::shared_ptr<ScriptObject>(b))), 4);
    // 255 is the largest value a byte holds and must survive the way from Lua unchanged.
    EXPECT_EQ(a->GetEnumerator(), (std::vector<std::uint8_t>{1, 2, 255}));
    auto bad = make<WireMessageAdapter::Adaptor>(*domain, "HotFix_Common.BadMessage");
    // Content that cannot be turned into bytes raises an error and gives no partial result. The
    // cast to void marks the result as dropped on purpose.
    EXPECT_THROW((void)bad->GetEnumerator(), ScriptError);

    auto x = make<IEquatableAdapter::Adaptor>(*domain, "HotFix_Common.BoundaryEquatable", {ScriptValue(1)});
    auto y = make<IEquatableAdapter::Adaptor>(*domain, "HotFix_Common.BoundaryEquatable", {ScriptValue(1)});
    auto z = make<IEquatableAdapter::Adaptor>(*domain, "HotFix_Common.BoundaryEquatable", {ScriptValue(2)});
    // x and y are separate objects made from the same number, so only the Lua method, not
    // identity, can call them equal.
    EXPECT_TRUE(x->Equals(ScriptValue(std::shared_ptr<ScriptObject>(y))));
    EXPECT_FALSE(x->Equals(ScriptValue(std::shared_ptr<ScriptObject>(z))));

    // The current element only under its interface-qualified name is found.
    auto countDown = make<IEnumeratorAdapter::Adaptor>(*domain, "HotFix_Common.CountDown", {ScriptValue(2)});
    // The count starts at 2 and is lowered by the first step, so the first element is 1. An
    // ASSERT, because current() means nothing if the step failed.
    ASSERT_TRUE(countDown->moveNext());
    EXPECT_EQ(countDown->current(), ScriptValue(std::int64_t{1}));
    countDown->dispose();
    EXPECT_EQ(log().back(), "disposed()");
}

TEST_F(Adaptors, TextForm)
{
    struct Case {
        const char* type;
        std::vector<ScriptValue> args;
        const char* text;
    };
    // Three outcomes: the text of the class's own method, as in the first row, the full name of
    // the Lua class where there is none, and for the enumerator and the message the adaptor's own
    // name instead.
    const Case cases[] = {
        {"HotFix_Common.BoundaryFacade", {}, "the boundary facade"},
        {"HotFix_Common.PlainFacade", {}, "HotFix_Common.PlainFacade"},
        {"HotFix_Common.PlainMediator", {ScriptValue("Plain")}, "HotFix_Common.PlainMediator"},
        {"HotFix_Common.PlainProxy", {}, "HotFix_Common.PlainProxy"},
        {"HotFix_Common.PlainEquatable", {}, "HotFix_Common.PlainEquatable"},
        {"HotFix_Common.EmptyEnumerator", {}, "IEnumeratorAdapter.Adaptor"},
        {"HotFix_Common.PlainMessage", {}, "WireMessageAdapter.Adaptor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto object = std::dynamic_pointer_cast<LuaObject>(domain->instantiate(c.type, c.args));
        ASSERT_TRUE(object);
        EXPECT_EQ(object->toString(), c.text);
    }
    Engine::GameObject* go = runtime->createObject("Scripted");
    call("Attach", {ScriptValue(go), ScriptValue("Boundary")});
    call("Attach", {ScriptValue(go), ScriptValue("Plain")});
    const auto scripts = go->getComponents<SceneScriptAdapter::Adaptor>();
    // Both scripts share one adaptor type, so the lookup returns the two of them in the order of
    // attaching. The size is asserted before they are indexed.
    ASSERT_EQ(scripts.size(), 2u);
    // No frame has run since the script was attached, hence 0 updates.
    EXPECT_EQ(scripts[0]->ToString(), "BoundaryScript after 0 updates");
    EXPECT_EQ(scripts[1]->ToString(), "HotFix_Common.PlainScript");
}

TEST_F(Adaptors, MediatorOverridesItsBaseCallAndRegistration)
{
    auto facade = std::dynamic_pointer_cast<Mvc::Facade>(domain->instantiate("HotFix_Common.BoundaryFacade"));
    ASSERT_TRUE(facade);
    std::shared_ptr<ScriptObject> mediator = domain->instantiate("HotFix_Common.BoundaryMediator");
    // Methods are looked up by name and number of parameters, here one, the mediator.
    const InterpreterMethod* reg = domain->getMethod(domain->getType("HotFix_Common.BoundaryFacade"), "Register", 1);
    ASSERT_NE(reg, nullptr);
    const ScriptValue args[] = {ScriptValue(mediator)};
    // The receiver must be passed as a ScriptObject. Mvc::Facade is another base of the same
    // object, so the pointer is cast across at run time.
    EXPECT_EQ(domain->invoke(*reg, ScriptValue(std::dynamic_pointer_cast<ScriptObject>(facade)), args),
              ScriptValue(true));
    // Registered through the Lua facade, yet found through the native one: both work on the same
    // set of mediators.
    EXPECT_TRUE(Mvc::Facade::getInstance().hasMediator("BoundaryMediator"));
    // Drops what creation and registration wrote, so that the comparison below sees the
    // notification alone.
    clear();
    Mvc::Facade::getInstance().sendNotification("Boundary.PING", std::string("body"));
    // The override ran once, its base call reached the base mediator and came back.
    EXPECT_EQ(log(), (std::vector<std::string>{"mediator(Boundary.PING,body)", "after base()"}));
    // Removal also calls into Lua, which the last log line proves.
    Mvc::Facade::getInstance().removeMediator("BoundaryMediator");
    EXPECT_EQ(log().back(), "removed()");
}

TEST_F(Adaptors, RunningMarkIsPerInstanceAndClearedOnError)
{
    auto first = std::dynamic_pointer_cast<Mvc::Mediator>(domain->instantiate("HotFix_Common.BoundaryMediator"));
    auto second = std::dynamic_pointer_cast<Mvc::Mediator>(domain->instantiate("HotFix_Common.SecondMediator"));
    ASSERT_TRUE(first && second);
    // The two need different names, since registration goes by name.
    EXPECT_EQ(second->getMediatorName(), "SecondMediator");
    Mvc::Facade& shared = Mvc::Facade::getInstance();
    ASSERT_TRUE(shared.registerMediator(first));
    ASSERT_TRUE(shared.registerMediator(second));
    clear();
    // The second mediator, notified while the first's override runs, runs its own override.
    shared.sendNotification("Boundary.CHAIN");
    // The line of the second mediator stands between those of the first, whose override was still
    // running when it sent Boundary.SECOND. Were the running mark shared by all instances, the
    // second would have gone straight to its base method and its line would be missing.
    EXPECT_EQ(log(),
              (std::vector<std::string>{"mediator(Boundary.CHAIN,nil)", "second(Boundary.SECOND,from first)",
                                        "after base()"}));
    // An override that raises passes the error on and leaves the mediator working.
    clear();
    // Called directly, not through the facade, so only this mediator is involved.
    EXPECT_THROW(first->handleNotification(Mvc::Notification("Boundary.FAIL")), ScriptError);
    // Were the mark still set after the error, this call would skip the override and leave no
    // line. The failed call has no "after base()" because it was cut short.
    first->handleNotification(Mvc::Notification("Boundary.PING"));
    EXPECT_EQ(log(),
              (std::vector<std::string>{"mediator(Boundary.FAIL,nil)", "mediator(Boundary.PING,nil)", "after base()"}));
}

TEST_F(Adaptors, ProxyForwardsRegistration)
{
    auto proxy = std::dynamic_pointer_cast<Mvc::Proxy>(domain->instantiate(
        "HotFix_Common.BoundaryProxy", std::vector<ScriptValue>{ScriptValue("BoundaryProxy"), ScriptValue(5)}));
    ASSERT_TRUE(proxy);
    // Empties the log so that the next comparison shows registration alone, with the name and the
    // data, 5, that the constructor received.
    clear();
    ASSERT_TRUE(Mvc::Facade::getInstance().registerProxy(proxy));
    EXPECT_EQ(log(), (std::vector<std::string>{"proxy registered(BoundaryProxy,5)"}));
    Mvc::Facade::getInstance().removeProxy("BoundaryProxy");
    EXPECT_EQ(log().back(), "proxy removed()");
}

// A facade's base operations on mediators and on proxies, driven from Lua:
// register (once a name), has, retrieve and remove by name, a native member
// retrieved as nil, and the name of the call in each error.
TEST_F(Adaptors, FacadeBaseOperationsOnMediatorsAndProxies)
{
    // Run builds the method names from the verb and the kind, so one script covers mediators and
    // proxies alike. It returns 16 texts: 11 results in the order of the calls, then 5 error
    // messages caught by pcall. tostring turns nil into text, because a nil in a Lua list would
    // leave a hole.
    const std::string probe = R"(local Probe = hotfix.class('FacadeProbe.Probe')
local Facade = hotfix.class('FacadeProbe.Facade', 'Facade')
local Kinds = { Mediator = hotfix.class('FacadeProbe.Mediator', 'Mediator'),
                Proxy = hotfix.class('FacadeProbe.Proxy', 'Proxy') }
local function failure(f, ...)
    local ok, e = pcall(f, ...)
    return ok and 'no error' or tostring(e)
end
function Probe.Run(kind)
    local facade = hotfix.new(Facade)
    local member = hotfix.new(Kinds[kind], 'Probed')
    local function op(verb, ...) return facade[verb .. kind](facade, ...) end
    return { tostring(op('Register', member)), tostring(op('Register', member)), tostring(op('Has', 'Probed')),
             tostring(op('Retrieve', 'Probed') == member), tostring(op('Has', 'Native')),
             tostring(op('Retrieve', 'Native')), tostring(op('Remove', 'Native')), tostring(op('Remove', 'Probed') == member),
             tostring(op('Has', 'Probed')), tostring(op('Retrieve', 'Probed')), tostring(op('Remove', 'Probed')),
             failure(facade['Register' .. kind], facade, 5),
             failure(facade['Remove' .. kind], facade, 5),
             failure(facade['Retrieve' .. kind], facade, 5),
             failure(facade['Has' .. kind], facade, 5),
             failure(facade['Has' .. kind], 5, 'Probed') }
end)";
    // A domain of its own that holds just the probe class, apart from the one of the fixture. It
    // gets the adaptors through the same registration call, without which the classes named as
    // bases in the script would have nothing to build on.
    LuaInterpreterDomain probeDomain;
    probeDomain.loadAssembly(HotfixTest::assembly({{"FacadeProbe.Probe", probe}}));
    HotFixRegistrations::Register(probeDomain);
    Mvc::Facade& shared = Mvc::Facade::getInstance();
    // The native member is added from C++ so that the script can meet one that has no Lua object
    // behind it. An ASSERT inside these lambdas leaves only the lambda, not the test.
    const struct {
        const char* kind;
        std::function<void()> addNative;
    } kinds[]{
        {"Mediator", [&] { ASSERT_TRUE(shared.registerMediator(std::make_shared<Mvc::Mediator>("Native"))); }},
        {"Proxy", [&] { ASSERT_TRUE(shared.registerProxy(std::make_shared<Mvc::Proxy>("Native"))); }},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        k.addNative();
        // Run is defined with a dot and takes only the kind, so the receiver is an empty value and
        // the parameter count is 1.
        const ScriptValue result =
            probeDomain.invoke(*probeDomain.getMethod(probeDomain.getType("FacadeProbe.Probe"), "Run", 1),
                               ScriptValue(), std::vector<ScriptValue>{ScriptValue(k.kind)});
        std::vector<std::string> texts;
        if (const ScriptValue::List* items = result.asList())
            for (const ScriptValue& item : *items)
                texts.push_back(item.asText() ? *item.asText() : "?");
        // Has to stop the test here: if no list came back, texts is empty, and the ranges cut at
        // 11 below would go past its end.
        ASSERT_EQ(texts.size(), 16u);
        const std::vector<std::string> calls(texts.begin(), texts.begin() + 11);
        // Registered once; the native member is there, retrieved and removed as nil.
        EXPECT_EQ(calls,
                  (std::vector<std::string>{"true", "false", "true", "true", "true", "nil", "nil", "true", "false",
                                            "nil", "nil"}));
        const std::string kind = k.kind;
        const std::vector<std::string> errors(texts.begin() + 11, texts.end());
        // The first four pass the number 5 where a member or a name belongs. The last passes 5 as
        // the facade itself, which is what calling with a dot instead of a colon leads to.
        EXPECT_EQ(errors,
                  (std::vector<std::string>{"invalid cast: Register" + kind + " needs a hot-fix object of that kind",
                                            "Remove" + kind + ": name: a text is expected, got number",
                                            "Retrieve" + kind + ": name: a text is expected, got number",
                                            "Has" + kind + ": name: a text is expected, got number",
                                            "Facade:Has" + kind +
                                                ": self is not an object of that kind (call it with ':')"}));
        // The Lua member was removed by the script and must be gone on the native side too.
        EXPECT_FALSE(shared.hasMediator("Probed") || shared.hasProxy("Probed"));
    }
}

TEST_F(Adaptors, SceneScriptCallbacksAndAddComponentRedirection)
{
    Engine::GameObject* go = runtime->createObject("Scripted");
    // Cleared before attaching, so the creation line is the first entry of the log and what
    // follows can be found by its index.
    clear();
    const ScriptValue script = call("Attach", {ScriptValue(go), ScriptValue("Boundary")});
    // The hot-fix object comes back, its creation method has run exactly once,
    // and no constructor ran: fields start at their defaults.
    ASSERT_NE(script.asObject(), nullptr);
    EXPECT_EQ((*script.asObject())->type().fullName(), "HotFix_Common.BoundaryScript");
    EXPECT_EQ(log(), (std::vector<std::string>{"Awake(Scripted)"}));
    EXPECT_EQ(call("Field", {script, ScriptValue("awakes")}), ScriptValue(std::int64_t{1}));
    EXPECT_TRUE(call("Field", {script, ScriptValue("initialised")}).isNone());
    EXPECT_EQ(call("Read", {script, ScriptValue("speed")}), ScriptValue(std::int64_t{3}));
    // A native component by name.
    const ScriptValue text = call("AttachNative", {ScriptValue(go), ScriptValue("Text")});
    EXPECT_FALSE(text.isNone());

    frames(3);
    // One update and one late update for each of the three frames.
    EXPECT_EQ(call("Field", {script, ScriptValue("updates")}), ScriptValue(std::int64_t{3}));
    EXPECT_EQ(call("Field", {script, ScriptValue("lates")}), ScriptValue(std::int64_t{3}));
    // Entry 0 is the creation line, so the start line came next, ahead of anything the frames
    // wrote.
    EXPECT_EQ(log()[1], "Start()");

    auto* adaptor = go->getComponent<SceneScriptAdapter::Adaptor>();
    ASSERT_NE(adaptor, nullptr);
    EXPECT_TRUE(adaptor->IsLocal());
    // The script's own filter decides now: x = 50 passes and x = 150 does not, where the default
    // would accept both.
    EXPECT_TRUE(adaptor->isRaycastLocationValid({50, 0}, nullptr));
    EXPECT_FALSE(adaptor->isRaycastLocationValid({150, 0}, nullptr));
    Engine::PointerEventData data;
    data.position = {4, 5};
    // Calls the handlers directly, without an event system, to check only that each one reaches
    // its Lua method with the event's position.
    adaptor->onPointerClick(data);
    adaptor->onBeginDrag(data);
    adaptor->onDrag(data);
    adaptor->onEndDrag(data);
    adaptor->onBecameVisible();
    adaptor->onBecameInvisible();
    const std::vector<std::string> expected = {"click((4,5))",    "begin drag((4,5))", "drag((4,5))",
                                               "end drag((4,5))", "visible()",         "invisible()"};
    // Copied once, so that both iterators below belong to the same vector. Only the last six
    // entries are compared, as earlier ones come from creation and the frames.
    const std::vector<std::string> all = log();
    EXPECT_EQ(std::vector<std::string>(all.end() - 6, all.end()), expected);
}

TEST_F(Adaptors, GetComponentMatchesTheExactClass)
{
    Engine::GameObject* go = runtime->createObject("Scripted");
    const ScriptValue derived = call("Attach", {ScriptValue(go), ScriptValue("Derived")});
    // A script of a derived class is not found by its base class.
    EXPECT_TRUE(call("Get", {ScriptValue(go), ScriptValue("Plain")}).isNone());
    const ScriptValue found = call("Get", {ScriptValue(go), ScriptValue("Derived")});
    ASSERT_NE(found.asObject(), nullptr);
    // The pointers are compared: the lookup must return the very object that was attached, not a
    // new wrapper around the same component.
    EXPECT_EQ(found.asObject()->get(), derived.asObject()->get());
    EXPECT_TRUE(call("Get", {ScriptValue(go), ScriptValue("Boundary")}).isNone());
    // A native component that is absent gives an empty value, just as an absent script does, and
    // no error.
    EXPECT_TRUE(call("GetNative", {ScriptValue(go), ScriptValue("Camera")}).isNone());
    // On a scene object that is gone: a null-reference error.
    call("Keep", {ScriptValue(go)});
    go->destroy();
    // The frame lets the destruction take effect before the kept handle is used.
    frame();
    // Written out as try and catch because the message matters, which EXPECT_THROW would not look
    // at. FAIL records a failure and returns, so it is not taken for the expected error.
    try {
        call("KeptGet", {ScriptValue("Plain")});
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("null reference"), std::string::npos) << e.what();
    }
}

TEST_F(Adaptors, UseAfterDestroyIsALuaError)
{
    Engine::GameObject* go = runtime->createObject("Doomed");
    const ScriptValue script = call("Attach", {ScriptValue(go), ScriptValue("Boundary")});
    call("Keep", {ScriptValue(go)});
    // Proves that the kept handle works while the object lives, so the error further down can only
    // come from the destruction.
    EXPECT_EQ(call("KeptName"), ScriptValue("Doomed"));
    go->destroy();
    frame();
    // The hot-fix side still holds the scene object's handle: using it raises.
    try {
        call("KeptName");
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("null reference"), std::string::npos) << e.what();
    }
    // So do the base operations of its scene script, whose component is gone.
    const InterpreterMethod* awake = domain->getMethod(domain->getType("HotFix_Common.BoundaryScript"), "Awake", 0);
    ASSERT_NE(awake, nullptr);
    try {
        // The Lua object is still held by `script`; only the component behind it is gone.
        domain->invoke(*awake, script);
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("null reference"), std::string::npos) << e.what();
    }
    // The text form needs no scene object.
    EXPECT_EQ(call("Text", {script}), ScriptValue("BoundaryScript after 1 updates"));
}

TEST_F(Adaptors, ScriptErrorsInAFrameANotificationAnEventAndARoutineAreLoggedAndTheClientRunsOn)
{
    Engine::GameObject* failing = runtime->createObject("Failing");
    call("Attach", {ScriptValue(failing), ScriptValue("Failing")});
    Engine::GameObject* fine = runtime->createObject("Fine");
    const ScriptValue script = call("Attach", {ScriptValue(fine), ScriptValue("Boundary")});
    auto mediator = std::dynamic_pointer_cast<Mvc::Mediator>(domain->instantiate("HotFix_Common.BoundaryMediator"));
    ASSERT_TRUE(Mvc::Facade::getInstance().registerMediator(mediator));
    // In place before the routine starts, because a routine may run its first part within the call
    // itself.
    Engine::LogCapture capture;
    call("Routine", {script, ScriptValue("fail")});
    frames(3);
    // One error for each of the three frames: a failing script is not switched off and fails again
    // in the next frame. The routine, in contrast, ends with its error and is reported once.
    EXPECT_GE(capture.count(Engine::LogLevel::Error, "update failed"), 3);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "routine failed"), 1);
    // A notification: the framework's caller gets the error; the mediator stays registered.
    EXPECT_THROW(Mvc::Facade::getInstance().sendNotification("Boundary.FAIL"), ScriptError);
    EXPECT_TRUE(Mvc::Facade::getInstance().hasMediator("BoundaryMediator"));
    // An event: the handler's error goes to the event system's caller.
    Engine::PointerEventData data;
    EXPECT_THROW(failing->getComponent<SceneScriptAdapter::Adaptor>()->onPointerClick(data), ScriptError);
    frames(2);
    // 3 + 2 frames, so the working script missed none of them in spite of the errors around it.
    EXPECT_EQ(call("Field", {script, ScriptValue("updates")}), ScriptValue(std::int64_t{5}));
}

TEST_F(Adaptors, RoutinesFromCoroutinesAndEnumerators)
{
    Engine::GameObject* go = runtime->createObject("Routines");
    const ScriptValue script = call("Attach", {ScriptValue(go), ScriptValue("Boundary")});
    // Lets the script start first, so its creation and start lines are gone from the log before
    // the routines write theirs.
    frame();
    clear();
    call("Routine", {script, ScriptValue("seconds")});
    // The first part has already run when the call returns; no frame was needed for it.
    EXPECT_EQ(log(), (std::vector<std::string>{"routine(1)"}));
    int waited = 0;
    // Counts frames until a second line appears. The limit of 120 turns a routine that never wakes
    // into a failed check instead of an endless loop.
    while (log().size() == 1 && waited < 120) {
        frame();
        ++waited;
    }
    // Half a second of game time at 60 frames a second, then one frame more.
    EXPECT_GE(waited, 29);
    EXPECT_LE(waited, 32);
    EXPECT_EQ(log(), (std::vector<std::string>{"routine(1)", "routine(2)"}));
    frame();
    EXPECT_EQ(log().back(), "routine(3)");
    clear();
    call("Routine", {script, ScriptValue("enumerator")});
    // More frames than the three steps need, to show that the enumerator is disposed once at its
    // end and not stepped again.
    frames(5);
    EXPECT_EQ(log(), (std::vector<std::string>{"step(2)", "step(1)", "step(0)", "disposed()"}));
}

} // namespace
