/*
 * Boots StartAppUI inside an engine runtime whose clock is stepped by hand, and checks which copy
 * of the assembly it runs, what it logs and what state it ends in. A test first writes its files
 * through packaged() or downloaded(), then calls boot(), which runs frames until the script has
 * left its Reading state, and finally looks at the log, the facade and the Lua domain. The domain,
 * the registrations, the asset paths and the mediators are process-wide, so the fixture resets or
 * restores them around each test. The last tests run the shipped assembly and call its Lua types
 * by name.
 */
#include "HotfixTestSupport.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hotfix/LuaInterpreterDomain.h"
#include "hotfix/StartAppUI.h"
#include "mvc/Facade.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/config/DownloadConfig.h"
#include "services/update/InterpreterDomain.h"
#include "services/update/VersionConfig.h"
#include "services/update/VersionHelper.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using HotfixTest::assembly;

// Reads in binary mode so that the bytes reach the copy unchanged. A path that cannot be opened
// gives an empty string rather than an error, so a missing file shows up only in what the caller
// checks afterwards.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates the parent directories and replaces an existing file. The stream is a temporary, so the
// file is flushed and closed when the statement ends and a boot that follows reads it whole.
void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// An assembly whose entry facade says where it came from.
std::string entryAssembly(const std::string& origin)
{
    // The origin is spliced into a Lua string literal, so it must hold no quotes or backslashes.
    // With "packaged" the method returns "packaged " and the frame count: "packaged 0" at first,
    // "packaged 2" after two updates. Tests compare the prefix to learn which copy ran, and the
    // number to learn whether frames reach the facade.
    return assembly({{"HotFix_View.StartAppFacade",
                      R"(
local F = hotfix.class("HotFix_View.StartAppFacade", "Facade")
function F:__init(go) self.go = go self.frames = 0 end
function F:OnUpdate() self.frames = self.frames + 1 end
function F:ToString() return ")" +
                          origin + R"( " .. self.frames end
)"},
                     {"HotFix_View.SDKManagerFacade", "hotfix.class('HotFix_View.SDKManagerFacade', 'Facade')"}});
}

// Gives each test its own directory tree, with one branch for packaged files and one for
// downloaded ones, and at most one runtime, which is made by the first boot().
class StartAppUITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The domain and the init flag are static and outlive a test. Resetting them here too, and
        // not just in TearDown, keeps whatever ran earlier in the process from making this boot
        // skip its registrations.
        StartAppUI::ResetProcessState();
        // The clock ticks in the name keep tests from sharing a directory, so files left behind by
        // one run are not picked up by another.
        m_root = fs::path(::testing::TempDir()) /
            ("startapp-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(streaming() / "hotfix");
        fs::create_directories(persistent());
        // Both paths are globals. They are saved before being overwritten, so that TearDown can
        // give them back to the other tests in the process.
        m_oldRoot = AssetbundleLoader::ROOT_PATH;
        m_oldDownload = DownloadConfig::downLoadPath;
        AssetbundleLoader::ROOT_PATH = streaming().string();
        DownloadConfig::downLoadPath = persistent().string();
    }
    void TearDown() override
    {
        m_runtime.reset();
        StartAppUI::ResetProcessState();
        AssetbundleLoader::ROOT_PATH = m_oldRoot;
        DownloadConfig::downLoadPath = m_oldDownload;
        // Mediators are held by the singleton facade, which outlives the runtime, so they have to
        // be removed by name or the next test would still find them.
        for (const char* name : {"BoundaryMediator", "SecondMediator"})
            Mvc::Facade::getInstance().removeMediator(name);
        // The overload with an error code does not throw, so a directory that cannot be deleted
        // does not fail the test.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    fs::path streaming() const { return m_root / "streaming"; }
    fs::path persistent() const { return m_root / "persistent"; }
    void packaged(const std::string& text) { writeFile(streaming() / "hotfix/HotFix_Common.dll", text); }
    // Writes the copy and a version list that names it with the given digest. The digest is the
    // caller's and is not worked out from the text, so that a test can list one that does not
    // match.
    void downloaded(const std::string& text, const std::string& listedMd5)
    {
        writeFile(persistent() / "hotfix/HotFix_Common.dll", text);
        writeFile(VersionMgr::LocalVersionFilePath(), "hotfix/HotFix_Common.dll," + listedMd5 + ",1\n251204.1");
    }

    // Boots a start script on a canvas and runs frames until it has read the assembly.
    StartAppUI& boot(int width = 1280, int height = 720)
    {
        // A later boot() in the same test reuses the runtime and adds a second canvas with its own
        // start script. That is how the tests for a second start get two scripts in one process
        // without a reset between them.
        if (!m_runtime) {
            Engine::RuntimeConfig config;
            config.clock = std::make_shared<Engine::ManualClock>();
            m_runtime = std::make_unique<Engine::Runtime>(std::move(config));
        }
        // The size is set before the script is added, because the scaler's match is expected to
        // follow from it.
        m_runtime->screen().setSize(width, height);
        Engine::GameObject* canvas = m_runtime->createObject("Canvas");
        canvas->addComponent<Engine::RectTransform>();
        canvas->addComponent<Engine::Canvas>();
        m_scaler = canvas->addComponent<Engine::CanvasScaler>();
        // Starts at a value the script is not expected to choose, so a later 0 or 1 shows that the
        // script has set it.
        m_scaler->setMatchWidthOrHeight(0.5f);
        StartAppUI& start = *canvas->addComponent<StartAppUI>();
        // The limit is on wall time, since the stepped clock says nothing about how long a read
        // takes. If it runs out, the loop ends with the state still Reading and the caller's check
        // of the state reports it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (start.state() == StartAppUI::State::Reading && std::chrono::steady_clock::now() < deadline)
            frame();
        return start;
    }
    // Advances the clock by a sixtieth of a second and runs one frame. It needs a runtime, so
    // boot() must come first; the cast holds because boot() is where the runtime gets its clock,
    // and that is a ManualClock.
    void frame()
    {
        static_cast<Engine::ManualClock&>(m_runtime->clock()).advance(1.0 / 60.0);
        m_runtime->frame();
    }
    // What a start logged, for the message of a start that did not run.
    static std::string logged(const Engine::LogCapture& log)
    {
        std::string text;
        for (const auto& line : log.lines())
            text += "\n  " + line.text;
        return text;
    }
    // Asks the Lua object behind the facade for its text. Without a facade, or with one that is
    // not a Lua object, it returns a marker, so a comparison fails with a readable message instead
    // of a null access.
    static std::string facadeText(const StartAppUI& start)
    {
        auto object = std::dynamic_pointer_cast<LuaObject>(start.facade());
        return object ? object->toString() : std::string("(no facade)");
    }

    std::unique_ptr<Engine::Runtime> m_runtime;
    // Belongs to the canvas of the latest boot(), so it is valid only as long as the runtime is.
    Engine::CanvasScaler* m_scaler = nullptr;
    fs::path m_root;
    std::string m_oldRoot;
    std::string m_oldDownload;
};

// The limit itself still gives 0: 1775 / 1000 is exactly 1.775 and does not match height, while
// 1776 / 1000 does. 2400 x 1080 is about 2.22 and gives 1.
TEST(StartAppUICanvas, MatchesHeightAboveRatio1775)
{
    struct Case {
        int width, height;
        float match;
    };
    const Case cases[] = {{1776, 1000, 1.0f}, {1775, 1000, 0.0f}, {1600, 1000, 0.0f}, {2400, 1080, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(StartAppUI::CanvasMatchFor(c.width, c.height), c.match);
    }
}

TEST_F(StartAppUITest, PackagedCopyWithoutVersionListBootsAndDrivesTheEntryFacade)
{
    packaged(entryAssembly("packaged"));
    std::vector<std::string> info;
    // The callback holds a reference to the local vector. It is taken out again straight after the
    // boot and before the first ASSERT, because a failing ASSERT returns from the test and would
    // leave a callback pointing at a dead vector.
    StartAppUI::SetInfoLog([&](std::string_view line) { info.emplace_back(line); });
    Engine::LogCapture log;
    StartAppUI& start = boot(1776, 1000);
    StartAppUI::SetInfoLog({});
    ASSERT_EQ(start.state(), StartAppUI::State::Running) << logged(log);
    EXPECT_EQ(m_scaler->matchWidthOrHeight(), 1.0f);
    const std::string url = streaming().string() + "/hotfix/HotFix_Common.dll";
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[0], "hotfix1: " + url);
    EXPECT_EQ(info[1], "LoadAssembly successed!");
    EXPECT_EQ(log.count(Engine::LogLevel::Print, "url: " + url), 1);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "LoadAssembly"), 0);
    ASSERT_TRUE(start.facade());
    EXPECT_EQ(InterpreterDomain::shared(), StartAppUI::appdomain.get());
    EXPECT_NE(m_runtime->findObject("SDKManager"), nullptr);
    // The text holds the facade's frame count, so a change after two more frames proves that the
    // script passes its updates on to Lua.
    const std::string before = facadeText(start);
    frame();
    frame();
    EXPECT_NE(facadeText(start), before);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(facadeText(start).rfind("packaged ", 0), 0u) << facadeText(start);
}

// Both copies are present and the list holds the true digest of the downloaded one, so that copy
// wins. The screen is exactly at the ratio limit, which gives a match of 0.
TEST_F(StartAppUITest, DownloadedCopyWithItsDigestIsLoadedFromPersistentData)
{
    packaged(entryAssembly("packaged"));
    const std::string copy = entryAssembly("downloaded");
    downloaded(copy, VersionHelper::GetMd5OfBytes(copy));
    Engine::LogCapture log;
    StartAppUI& start = boot(1775, 1000);
    ASSERT_EQ(start.state(), StartAppUI::State::Running) << logged(log);
    EXPECT_EQ(m_scaler->matchWidthOrHeight(), 0.0f);
    EXPECT_EQ(log.count(Engine::LogLevel::Print, "url: file://" + persistent().string() + "/hotfix/HotFix_Common.dll"),
              1);
    EXPECT_EQ(facadeText(start).rfind("downloaded ", 0), 0u) << facadeText(start);
}

// The listed digest does not belong to the downloaded text. The copy is refused with one error
// line that names it, and the boot goes on with the packaged copy instead of failing.
TEST_F(StartAppUITest, DownloadedCopyWithAnotherDigestIsNeverRunThePackagedCopyIs)
{
    packaged(entryAssembly("packaged"));
    // Its top-level code would log: it must not run.
    downloaded("--hotfix-assembly 1\n--@module A.Tampered\nhotfix.LogError('tampered code ran')\n",
               std::string(32, '0'));
    Engine::LogCapture log;
    StartAppUI& start = boot();
    ASSERT_EQ(start.state(), StartAppUI::State::Running) << logged(log);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "hotfix/HotFix_Common.dll"), 1);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "tampered code ran"), 0);
    EXPECT_EQ(facadeText(start).rfind("packaged ", 0), 0u) << facadeText(start);
}

// Neither copy is written, so the read itself fails. This comes before the registrations, which is
// why bInited stays false and no LoadAssembly line appears. The frame at the end checks that a
// failed script can still be updated.
TEST_F(StartAppUITest, ReadErrorIsOneLineAndNothingIsDriven)
{
    Engine::LogCapture log;
    StartAppUI& start = boot();
    EXPECT_EQ(start.state(), StartAppUI::State::Failed);
    EXPECT_FALSE(start.facade());
    int errors = 0;
    for (const auto& line : log.lines())
        if (line.level == Engine::LogLevel::Error && line.text.find("HotFix_Common.dll") != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "LoadAssembly"), 0);
    EXPECT_FALSE(StartAppUI::bInited);
    frame();
}

// Here the read and the load succeed and only the entry type is absent, so the failure comes late:
// bInited is set, the eight adaptors are registered and the SDKManager object exists, but there is
// no facade to drive.
TEST_F(StartAppUITest, AssemblyWithoutTheEntryFacadeLogsOneExceptionAfterTheRegistrations)
{
    packaged(assembly({{"HotFix_View.SDKManagerFacade", "hotfix.class('HotFix_View.SDKManagerFacade', 'Facade')"}}));
    Engine::LogCapture log;
    StartAppUI& start = boot();
    EXPECT_EQ(start.state(), StartAppUI::State::Failed);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "LoadAssembly exception: "), 1);
    EXPECT_TRUE(StartAppUI::bInited);
    ASSERT_TRUE(StartAppUI::appdomain);
    EXPECT_EQ(StartAppUI::appdomain->adaptorKeys().size(), 8u);
    EXPECT_NE(m_runtime->findObject("SDKManager"), nullptr);
    EXPECT_FALSE(start.facade());
}

// Each text must be refused before a line of it runs. In the first case the module A.First is
// valid and would log, while A.Bad does not parse, so the whole assembly has to be compiled before
// its first module is started.
TEST_F(StartAppUITest, DamagedAssembliesAreNeverRun)
{
    struct Case {
        const char* name;
        std::string text;
    };
    const std::string sideEffect = "hotfix.LogError('damaged code ran')\n";
    // The byte string contains a zero byte, so its length of 8 is given explicitly; without it the
    // text would end at that byte.
    const Case cases[] = {
        {"syntax error", "--hotfix-assembly 1\n--@module A.First\n" + sideEffect + "--@module A.Bad\nlocal = 1\n"},
        {"byte code", std::string("\x1bLuaT\x00\x19\x93", 8)},
        {"other format", "--hotfix-assembly 9\n--@module A.First\n" + sideEffect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each case clears the static state and the runtime
        // itself. The log capture is also made anew per case, which keeps the expected count at 1.
        StartAppUI::ResetProcessState();
        m_runtime.reset();
        packaged(c.text);
        Engine::LogCapture log;
        StartAppUI& start = boot();
        EXPECT_EQ(start.state(), StartAppUI::State::Failed);
        EXPECT_EQ(log.count(Engine::LogLevel::Error, "LoadAssembly exception: "), 1);
        EXPECT_EQ(log.count(Engine::LogLevel::Error, "damaged code ran"), 0);
        EXPECT_FALSE(StartAppUI::appdomain->hasAssembly());
    }
}

TEST_F(StartAppUITest, ASecondStartScriptKeepsTheDomainAndTheRegistrations)
{
    packaged(entryAssembly("packaged"));
    StartAppUI& first = boot();
    ASSERT_EQ(first.state(), StartAppUI::State::Running);
    LuaInterpreterDomain* domain = StartAppUI::appdomain.get();
    // Made after the first boot, so the counts below cover the second one alone.
    Engine::LogCapture log;
    StartAppUI& second = boot();
    ASSERT_EQ(second.state(), StartAppUI::State::Running);
    EXPECT_EQ(StartAppUI::appdomain.get(), domain);
    EXPECT_EQ(domain->adaptorKeys().size(), 8u);
    // The domain is shared but the entry facade is not: each start script makes its own.
    EXPECT_NE(second.facade(), first.facade());
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "LoadAssembly"), 0);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "HotFix"), 0);
}

// A registration of a layer above: how often it ran, and what it saw.
int g_upperRuns = 0;
// Written by CountingRegistration while the boot is running and read by the test afterwards. They
// are globals, so the test zeroes the run count before it starts.
std::size_t g_upperAdaptorsSeen = 0;
bool g_upperSawTheHostsOwn = true;
// Records the state of the domain at the moment of the call. The flag is true only if the
// redirections and bindings are in place, the assembly is loaded, and appdomain already points to
// this very domain.
void CountingRegistration(LuaInterpreterDomain& domain)
{
    ++g_upperRuns;
    g_upperAdaptorsSeen = domain.adaptorKeys().size();
    g_upperSawTheHostsOwn = domain.componentRedirections() && !domain.bindings().empty() &&
        StartAppUI::appdomain.get() == &domain && domain.hasAssembly();
}
// Adds 100 so that a run of the wrong function cannot be mistaken for a second run of the right
// one: the total would be 100 or 101 instead of 1.
void OtherRegistration(LuaInterpreterDomain&) { g_upperRuns += 100; }

TEST_F(StartAppUITest, RegistrationsOfTheLayersAboveRunOnceAfterTheHostsOwn)
{
    g_upperRuns = 0;
    StartAppUI::AddRegistration("tests.counting", CountingRegistration);
    // The same name again keeps the first registration.
    StartAppUI::AddRegistration("tests.counting", OtherRegistration);
    EXPECT_THROW(StartAppUI::AddRegistration("tests.none", nullptr), std::invalid_argument);
    packaged(entryAssembly("packaged"));
    ASSERT_EQ(boot().state(), StartAppUI::State::Running);
    EXPECT_EQ(g_upperRuns, 1);
    EXPECT_EQ(g_upperAdaptorsSeen, 8u) << "after the adaptors";
    EXPECT_TRUE(g_upperSawTheHostsOwn) << "after the redirections and bindings, on the one domain";
    // A second start script skips the one-time registrations, these with them.
    ASSERT_EQ(boot().state(), StartAppUI::State::Running);
    EXPECT_EQ(g_upperRuns, 1);
}

TEST_F(StartAppUITest, TheShippedAssemblyBoots)
{
    // Copies the shipped file into the test's own packaged directory, so the boot takes the same
    // path as with the small assemblies made above.
    packaged(readFile(fs::path(CLIENT_STREAMING_ASSETS_DIR) / "hotfix/HotFix_Common.dll"));
    Engine::LogCapture log;
    StartAppUI& start = boot();
    ASSERT_EQ(start.state(), StartAppUI::State::Running) << logged(log);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "LoadAssembly"), 0);
    // The intro's click catcher and hint, which the entry facade shows first.
    EXPECT_NE(m_runtime->findObject("IntroSkip"), nullptr);
    EXPECT_NE(m_runtime->findObject("SkipHint"), nullptr);
    for (const char* type : {"HotFix_View.SDKManagerFacade", "HotFix_Common.Boundary"})
        EXPECT_NE(StartAppUI::appdomain->findType(type), nullptr) << type;
}

// A stage or splash that never comes (here the bundles are not there at
// all) is waited for on wall time, not on frames: ten seconds of frames on
// the stepped clock keep the intro waiting; once ten seconds of wall time
// have gone the screen goes on with one error line, to the splash and then
// to the start screen. The script's wall clock is moved ahead for the test.
TEST_F(StartAppUITest, AnIntroAndSplashThatNeverComeAreGoneWithoutAfterTenSecondsOfWallTime)
{
    packaged(readFile(fs::path(CLIENT_STREAMING_ASSETS_DIR) / "hotfix/HotFix_Common.dll"));
    Engine::LogCapture log;
    ASSERT_EQ(boot().state(), StartAppUI::State::Running);
    // Replaces os.time in the domain's own Lua state. Both functions share the local "ahead", so a
    // call of TestMoveWallClock shifts what the next os.time returns. The assembly is already
    // loaded at this point, so the shift reaches just the code that looks up os.time when it calls
    // it.
    lua_State* L = StartAppUI::appdomain->state();
    ASSERT_EQ(luaL_dostring(L,
                            "local wall = os.time; local ahead = 0\n"
                            "os.time = function() return wall() + ahead end\n"
                            "function TestMoveWallClock(s) ahead = ahead + s end"),
              LUA_OK)
        << lua_tostring(L, -1);
    // The call takes one argument and leaves no result, so the Lua stack is as before when it
    // succeeds. The ASSERT returns from the lambda alone, not from the test.
    const auto moveWallClock = [&](int seconds) {
        lua_getglobal(L, "TestMoveWallClock");
        lua_pushinteger(L, seconds);
        ASSERT_EQ(lua_pcall(L, 1, 0, 0), LUA_OK) << lua_tostring(L, -1);
    };
    // 660 frames of a sixtieth of a second are 11 s on the stepped clock, beyond the limit of 10
    // s, while little wall time passes.
    for (int n = 0; n < 11 * 60; ++n)
        frame();
    EXPECT_NE(m_runtime->findObject("IntroSkip"), nullptr) << "stepped time is not wall time";
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "StartAppFacade"), 0);

    moveWallClock(11);
    frame();
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "the intro did not come within 10 s"), 1);
    EXPECT_EQ(m_runtime->findObject("IntroSkip"), nullptr);
    EXPECT_EQ(m_runtime->findObject("StartButton"), nullptr) << "the splash is waited for in its turn";
    // The wait for the splash starts when the intro is given up. The 11 s already added must not
    // count towards it, so a further frame without moving the clock logs nothing.
    frame();
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "the splash did not come"), 0);

    moveWallClock(11);
    frame();
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "the splash did not come within 10 s"), 1);
    EXPECT_NE(m_runtime->findObject("StartButton"), nullptr);
    // The total over the whole test: one line for the intro and one for the splash.
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "StartAppFacade"), 2);
}

// What the client calls by name at a battle's end and on a player card: the
// shipped assembly keeps the session's results by room type and draws the
// ladder badge.
TEST_F(StartAppUITest, TheShippedAssemblyTakesBattleResultsAndDrawsTheLadderBadge)
{
    packaged(readFile(fs::path(CLIENT_STREAMING_ASSETS_DIR) / "hotfix/HotFix_Common.dll"));
    StartAppUI& start = boot();
    ASSERT_EQ(start.state(), StartAppUI::State::Running);
    InterpreterDomain& domain = *StartAppUI::appdomain;
    const InterpreterType* upload = domain.findType("HotFix_Common.BattleResultUpload");
    ASSERT_NE(upload, nullptr);
    const InterpreterMethod* save = domain.getMethod(*upload, "Save", 5);
    const InterpreterMethod* tally = domain.getMethod(*upload, "Tally", 1);
    ASSERT_NE(save, nullptr);
    ASSERT_NE(tally, nullptr);
    // Turns the returned list into a pair. A result that is not a list of two integers becomes
    // (-1, -1), which matches none of the expected tallies and so fails the comparison instead of
    // dereferencing nothing.
    const auto tallyOf = [&](ScriptValue room) {
        const ScriptValue result = domain.invoke(*tally, ScriptValue(), std::array<ScriptValue, 1>{room});
        const ScriptValue::List* pair = result.asList();
        return pair && pair->size() == 2 && (*pair)[0].asInt() && (*pair)[1].asInt()
            ? std::pair(*(*pair)[0].asInt(), *(*pair)[1].asInt())
            : std::pair(std::int64_t{-1}, std::int64_t{-1});
    };
    const std::int64_t adventure = 4, ladder = 1;
    // The first number of a tally matches the calls made for the room, the second the sum of their
    // second arguments. The ladder room gets two calls with 0 and 1, hence (2, 1); an empty room
    // value covers the three calls, hence (3, 2).
    domain.invoke(*save, ScriptValue(), std::array<ScriptValue, 5>{7, 1, 2, 3, adventure});
    domain.invoke(*save, ScriptValue(), std::array<ScriptValue, 5>{8, 0, 2, 1, ladder});
    domain.invoke(*save, ScriptValue(), std::array<ScriptValue, 5>{9, 1, 2, 2, ladder});
    EXPECT_EQ(tallyOf(adventure), std::pair(std::int64_t{1}, std::int64_t{1}));
    EXPECT_EQ(tallyOf(ladder), std::pair(std::int64_t{2}, std::int64_t{1}));
    EXPECT_EQ(tallyOf(ScriptValue()), std::pair(std::int64_t{3}, std::int64_t{2}));

    const InterpreterType* badges = domain.findType("HotFix_Common.LadderAdUtils");
    ASSERT_NE(badges, nullptr);
    const InterpreterMethod* set = domain.getMethod(*badges, "Set", 4);
    ASSERT_NE(set, nullptr);
    Engine::GameObject* badge = m_runtime->createObject("imgLadder");
    badge->addComponent<Engine::RectTransform>();
    auto* image = badge->addComponent<Engine::Image>();
    // Looks the label up anew each time, because it is a child that the Lua code adds to the
    // badge; before that the answer is "(no label)".
    const auto levelText = [&] {
        Engine::Transform* label = badge->transform().find("Level");
        auto* text = label ? label->gameObject().getComponent<Engine::Text>() : nullptr;
        return text ? text->text() : std::string("(no label)");
    };
    // Ladder 3 at arena level 12; a ladder past the last tier takes the last;
    // no arena level shows the adventure stage; neither hides the badge.
    domain.invoke(*set, ScriptValue(), std::array<ScriptValue, 4>{badge, 3, 5, 12});
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(levelText(), "12");
    const Engine::Color third = image->color();
    domain.invoke(*set, ScriptValue(), std::array<ScriptValue, 4>{badge, 99, 5, 12});
    const Engine::Color last = image->color();
    // Compares the red channel alone, so the third and the last tier must differ in red for this
    // to hold.
    EXPECT_NE(third.r, last.r);
    domain.invoke(*set, ScriptValue(), std::array<ScriptValue, 4>{badge, 1, 5, 0});
    EXPECT_EQ(levelText(), "A5");
    EXPECT_EQ(badge->transform().childCount(), 1u) << "the label is made once";
    domain.invoke(*set, ScriptValue(), std::array<ScriptValue, 4>{badge, 0, 0, 0});
    EXPECT_FALSE(badge->activeSelf());
}

} // namespace
