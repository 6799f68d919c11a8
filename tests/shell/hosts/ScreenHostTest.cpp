/*
 * Checks the table of screen host kinds and how a host behaves through its life. The recording
 * domain notes what a host does to its facade: one instantiation on creation, OnUpdate in the
 * frame step that its kind names, and OnRemove on destruction. The other tests cover what happens
 * when the domain, the facade type or OnUpdate is missing, when OnUpdate throws, and which screens
 * start the main music. Tests that want a bound host must share the domain and declare the facade
 * before opening the canvas.
 */
#include "ShellTestSupport.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "services/media/AudioManager.h"
#include "services/testing/RecordingInterpreterDomain.h"
#include "shell/hosts/ScreenHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using ShellTest::ShellFixture;

// Records, in one list, the frame steps of a probe and the facade calls.
std::vector<std::string> g_trail;

// Marks the ordinary update step in the trail, so the position of the facade's entry shows whether
// it was driven during the updates or after them.
class Probe final : public Engine::Component {
protected:
    void update() override { g_trail.push_back("update"); }
};

class ScreenHosts : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        g_trail.clear();
        // Created but not shared: each test that wants a domain calls setShared itself, which lets
        // the test without a domain use the same fixture.
        domain = std::make_shared<RecordingInterpreterDomain>();
    }
    // Declares the facade of `host` with OnUpdate (recorded in the trail) and OnRemove.
    void declare(const std::string& host, bool withUpdate = true)
    {
        // Uses the host's own naming rule, so the declared type is the one the host will ask for.
        const std::string facade = ScreenHost::FacadeNameOf(host);
        domain->defineType(facade);
        if (withUpdate)
            domain->defineMethod(facade, "OnUpdate", 0, [](const ScriptValue&, auto) {
                g_trail.push_back("facade");
                return ScriptValue();
            });
        domain->defineMethod(facade, "OnRemove", 0);
    }
    // A canvas carrying the host of that name, made through the registry as a template would.
    Engine::GameObject* open(const std::string& host)
    {
        Engine::GameObject* canvas = runtime().createObject(host + "Canvas");
        // A name the registry doesn't know is reported here, but the canvas is returned all the
        // same.
        EXPECT_NE(runtime().componentRegistry().create(host, *canvas), nullptr);
        return canvas;
    }
    std::shared_ptr<RecordingInterpreterDomain> domain;
};

TEST_F(ScreenHosts, EveryNamedHostIsRegisteredWithItsDrive)
{
    const auto kinds = ScreenHost::Kinds();
    // The totals are fixed on purpose: adding, removing or re-timing a host must be matched by a
    // change here. The three drives add up to 14 + 10 + 34 = 58.
    ASSERT_EQ(kinds.size(), 58u);
    std::set<std::string> names;
    int every = 0, late = 0, never = 0;
    for (const ScreenHostKind& kind : kinds) {
        names.insert(std::string(kind.name));
        EXPECT_TRUE(runtime().componentRegistry().contains(kind.name)) << kind.name;
        // Each comparison adds 1 when true and 0 when false.
        every += kind.drive == HostDrive::EveryFrame;
        late += kind.drive == HostDrive::AfterUpdates;
        never += kind.drive == HostDrive::Never;
    }
    // The set drops duplicates, so an equal size proves that the names are unique.
    EXPECT_EQ(names.size(), 58u);
    EXPECT_EQ(every, 14);
    EXPECT_EQ(late, 10);
    EXPECT_EQ(never, 34);
    EXPECT_TRUE(runtime().componentRegistry().contains("BattleUI"));

    struct Case {
        const char* host;
        HostDrive drive;
        const char* facade;
        bool inert, music;
    };
    // Samples of each drive and flag. The facade name is the host name with its final UI replaced
    // by Facade, behind the HotFix_View prefix, so BattleLogCUI gives BattleLogCFacade. Odd
    // spellings carry over unchanged, as PrviateChatUI shows.
    const Case cases[] = {
        {"MainUI", HostDrive::EveryFrame, "HotFix_View.MainFacade", false, true},
        {"MapSelectTroopUI", HostDrive::EveryFrame, "HotFix_View.MapSelectTroopFacade", false, false},
        {"RoomUI", HostDrive::AfterUpdates, "HotFix_View.RoomFacade", false, true},
        {"ShopUI", HostDrive::AfterUpdates, "HotFix_View.ShopFacade", false, false},
        {"LoginUI", HostDrive::Never, "HotFix_View.LoginFacade", true, false},
        {"CardUI", HostDrive::Never, "HotFix_View.CardFacade", false, false},
        {"BattleLogCUI", HostDrive::Never, "HotFix_View.BattleLogCFacade", false, false},
        {"PrviateChatUI", HostDrive::Never, "HotFix_View.PrviateChatFacade", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        const ScreenHostKind* kind = ScreenHost::Kind(c.host);
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->drive, c.drive);
        EXPECT_EQ(ScreenHost::FacadeNameOf(c.host), c.facade);
        EXPECT_EQ(kind->inertWithoutDomain, c.inert);
        EXPECT_EQ(kind->playsMainMusic, c.music);
    }
    EXPECT_EQ(ScreenHost::Kind("BattleUI"), nullptr); // the native host of the battle
}

TEST_F(ScreenHosts, DrivesTheFacadeInTheFrameCallbackItsKindNames)
{
    struct Case {
        const char* host;
        std::vector<std::string> trail; // of one frame: the probe added after the host
    };
    // One host for each drive; SetupUI is never driven, so only the probe leaves an entry.
    const Case cases[] = {
        {"MainUI", {"facade", "update"}},
        {"ShopUI", {"update", "facade"}}, // after every update
        {"SetupUI", {"update"}},
    };
    InterpreterDomain::setShared(domain);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        declare(c.host);
        Engine::GameObject* canvas = open(c.host);
        canvas->addComponent<Probe>();
        // Drops whatever opening the canvas recorded, so the comparison sees exactly one frame.
        g_trail.clear();
        frames(1);
        EXPECT_EQ(g_trail, c.trail);
        frames(2);
        // The trail now covers 1 + 2 = 3 frames, so a driven facade appears three times. A
        // two-entry expectation marks a driven host; SetupUI has one entry and expects 0.
        EXPECT_EQ(std::count(g_trail.begin(), g_trail.end(), "facade"), c.trail.size() == 2 ? 3 : 0);
        canvas->destroy();
        frames(1);
    }
}

TEST_F(ScreenHosts, CreatesTheFacadeWithItsCanvasAndRemovesItWhenDestroyed)
{
    InterpreterDomain::setShared(domain);
    declare("RaceUI");
    Engine::GameObject* canvas = open("RaceUI");
    // Counted before a frame has run: creating the component is what creates the facade.
    ASSERT_EQ(domain->instantiationCount("HotFix_View.RaceFacade"), 1);
    // A copy: later calls grow the list the front of which it is.
    const auto made = domain->calls().front();
    ASSERT_EQ(made.args.size(), 1u);
    EXPECT_EQ(made.args[0].asGameObject(), canvas);
    auto* host = canvas->getComponent<ScreenHost>();
    ASSERT_TRUE(host && host->bound());
    EXPECT_EQ(host->type->fullName(), "HotFix_View.RaceFacade");

    frames(2);
    EXPECT_EQ(domain->callCount("HotFix_View.RaceFacade", "OnRemove"), 0);
    canvas->destroy();
    frames(1);
    const auto removes = domain->callsOf("HotFix_View.RaceFacade", "OnRemove");
    ASSERT_EQ(removes.size(), 1u);
    // OnRemove must reach the very instance that was created, not merely the same type.
    EXPECT_EQ(removes[0].instance, made.instance);
    EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
}

TEST_F(ScreenHosts, WithoutADomainTheHostsStayInert)
{
    struct Case {
        const char* host;
        int errors;
    };
    // LoginUI is the kind flagged as inert without a domain, so it stays silent; the other hosts
    // log one error each.
    const Case cases[] = {{"LoginUI", 0}, {"MainUI", 1}, {"ShopUI", 1}, {"TipsUI", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        log.clear();
        Engine::GameObject* canvas = open(c.host);
        auto* host = canvas->getComponent<ScreenHost>();
        ASSERT_NE(host, nullptr);
        EXPECT_FALSE(host->bound());
        frames(3);
        canvas->destroy();
        frames(1);
        EXPECT_EQ(log.count(Engine::LogLevel::Error), c.errors);
        // Equal to the total above, so no other error was logged, neither in the three frames nor
        // on destruction.
        EXPECT_EQ(log.count(Engine::LogLevel::Error, "no hot-fix domain"), c.errors);
    }
}

TEST_F(ScreenHosts, AnUnloadedFacadeLeavesTheHostInertWithOneError)
{
    InterpreterDomain::setShared(domain);
    // The domain is shared, but QuestFacade was never declared in it, so the lookup of the type
    // fails.
    Engine::GameObject* canvas = open("QuestUI");
    EXPECT_FALSE(canvas->getComponent<ScreenHost>()->bound());
    frames(3);
    canvas->destroy();
    frames(1);
    // Still one after three frames and the destruction: an unbound host doesn't report again.
    EXPECT_EQ(log.count(Engine::LogLevel::Error), 1);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "HotFix_View.QuestFacade"), 1);
}

TEST_F(ScreenHosts, AnErrorInOnUpdateIsLoggedAndTheHostStaysBound)
{
    InterpreterDomain::setShared(domain);
    domain->defineType("HotFix_View.InnFacade");
    int calls = 0;
    // Throws on each call. The host keeps calling, so three frames give three calls and three
    // logged errors, unlike a missing OnUpdate, which is reported once.
    domain->defineMethod("HotFix_View.InnFacade", "OnUpdate", 0, [&](const ScriptValue&, auto) -> ScriptValue {
        ++calls;
        throw ScriptError("inn broke");
    });
    Engine::GameObject* canvas = open("InnUI");
    frames(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "inn broke"), 3);
    EXPECT_TRUE(canvas->getComponent<ScreenHost>()->bound());
}

// A facade without OnUpdate is named once, at the first frame call, and then
// left alone: a line per frame would bury every other message of the log.
TEST_F(ScreenHosts, AFacadeWithoutOnUpdateIsReportedOnceAndThenSkipped)
{
    InterpreterDomain::setShared(domain);
    for (const std::string host : {"InnUI", "ShopUI"}) {
        SCOPED_TRACE(host);
        declare(host, false);
        // The log isn't cleared between the two hosts, so the new errors are counted as a
        // difference.
        const int before = log.count(Engine::LogLevel::Error);
        Engine::GameObject* canvas = open(host);
        frames(5);
        EXPECT_EQ(log.count(Engine::LogLevel::Error) - before, 1);
        EXPECT_EQ(log.count(Engine::LogLevel::Error, ScreenHost::FacadeNameOf(host) + " has no OnUpdate"), 1);
        EXPECT_TRUE(canvas->getComponent<ScreenHost>()->bound());
        canvas->destroy();
        frames(1);
        // A facade without OnUpdate is still removed properly, since the host stayed bound.
        EXPECT_EQ(domain->callCount(ScreenHost::FacadeNameOf(host), "OnRemove"), 1);
    }
}

TEST_F(ScreenHosts, TheMainAndRoomScreensStartTheMainMusic)
{
    std::vector<std::string> loads;
    // Holds finished loads back until the test lets them arrive, so the moment a clip reaches the
    // manager is under its control.
    std::vector<std::function<void()>> arrivals;
    AudioManager::SetClipLoader([&](const std::string& bundle, const std::string& name, auto,
                                    std::function<void(std::shared_ptr<Engine::AudioClip>)> done) {
        loads.push_back(bundle + "/" + name);
        arrivals.push_back([done, name] { done(Engine::AudioClip::Silent(name, 10.0f)); });
    });
    AudioManager* audio = runtime().createObject("AudioManager")->addComponent<AudioManager>();
    InterpreterDomain::setShared(domain);
    struct Case {
        const char* host;
        const char* music; // afterwards
        std::size_t loads;
    };
    // The load counts are running totals over the three screens: ShopUI requests nothing, MainUI
    // loads the track, and RoomUI finds it playing and leaves the total at 1.
    const Case cases[] = {{"ShopUI", "", 0}, {"MainUI", "main.wav", 1}, {"RoomUI", "main.wav", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        declare(c.host);
        open(c.host);
        // The exchange empties the list before the loop runs, so an arrival that starts another
        // load can't change the vector being walked.
        for (const auto& arrive : std::exchange(arrivals, {}))
            arrive();
        EXPECT_EQ(audio->musicFileName(), c.music);
        EXPECT_EQ(loads.size(), c.loads); // the track already playing goes on
    }
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads[0], "music/bgm/main.wav");
    // The loader is static and captures this test's local lists by reference, so it must not stay
    // set after they are gone.
    AudioManager::SetClipLoader({});
}

} // namespace
