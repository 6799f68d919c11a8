// What the hot-fix screens call to start battles, read the locale tables,
// choose the locale (a code of the list only) and hear clicks: Battle.Start
// checks its mode and needs an installed launcher, Battle.LastOutcome and
// Battle.Players hand their values over as plain tables, Cards.Info reads
// the card table, and an error raised by a click listener is logged at the
// click, never thrown into the engine.

#include "HotfixTestSupport.h"
#include "ModelScenario.h"

#include "battle/model/card/CardManager.h"
#include "battle/model/unit/UnitManager.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hotfix/BattleLauncher.h"
#include "hotfix/HotFixRegistrations.h"
#include "hotfix/LuaInterpreterDomain.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/config/XMLManage.h"
#include "services/locale/LocaleManager.h"
#include "services/update/InterpreterDomain.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The script the tests drive. Its functions flatten what a binding returns into one string, number
// or boolean that a single expectation can compare; tostring is needed where a boolean or nil is
// joined, since Lua's .. refuses both. P also keeps state between calls: clicks, arrived, kept and
// keptImage. P.arrived holds the text "nil" when nothing was made and stays unset before the
// callback runs, so a missing template and a pending one read differently.
const char* const kProbe = R"(
local P = hotfix.class("T.Probe")
function P.Start(mode) return Battle.Start(mode) end
function P.StartStage(stage) return Battle.Start("adventure", stage) end
function P.StageFault(stage) return Battle.StageFault(stage) or "none" end
function P.StagePlayers(stage)
    local ids = {}
    for i, p in ipairs(Battle.Players("adventure", stage)) do ids[i] = p.PlayerId end
    return table.concat(ids, " ")
end
function P.Outcome()
    local o = Battle.LastOutcome()
    if o == nil then return "none" end
    return o.mode .. (o.ended and " ended" or " stopped") .. (o.win and " won" or " lost") .. " " .. o.seconds ..
        (o.stage ~= 0 and (" stage " .. o.stage) or "")
end
function P.Modes() return table.concat(Battle.Modes(), ",") end
function P.UseLocale(code) return Locale.Use(code) end
function P.CurrentLocale() return Locale.Current() end
function P.Players(mode)
    local parts = {}
    for i, p in ipairs(Battle.Players(mode)) do
        parts[i] = p.PlayerId .. ":" .. p.NickName .. ":" .. p.team .. ":" .. tostring(p["local"]) .. ":" ..
            table.concat(p.cards, "+")
    end
    return table.concat(parts, " ")
end
function P.Card(id)
    local c = Cards.Info(id)
    if c == nil then return "none" end
    return c.id .. ":" .. c.name .. ":" .. c.energy .. ":" .. c.type .. ":" .. tostring(c.unit)
end
function P.CardDesc(id)
    return tostring(Cards.Info(id).desc)
end
function P.Listen(go, failing)
    go:GetComponent("Button"):AddClickListener(function()
        P.clicks = (P.clicks or 0) + 1
        if failing then error("the listener fails") end
    end)
end
function P.Clicks() return P.clicks or 0 end
function P.ListenWith(go, value) go:GetComponent("Button"):AddClickListener(value) end
function P.Instantiate(bundle, name, failing)
    Engine.Instantiate(bundle, name, function(made)
        P.arrived = made == nil and "nil" or made:GetName()
        if failing then error("the arrival fails") end
    end)
end
function P.Arrived() return P.arrived or "not yet" end
function P.Reset() P.arrived = nil end
function P.InstantiateWith(value) Engine.Instantiate("ui/start", "StartMovie", value) end
function P.Keep(go) P.kept = go; P.keptImage = go:GetComponent("RawImage") end
function P.DestroyKept() P.keptImage:Destroy(); P.kept:Destroy() end
function P.KeptName() return P.kept:GetName() end
function P.DrawInto(eye, image, w, h) eye:GetComponent("Camera"):DrawInto(image:GetComponent("RawImage"), w, h) end
)";

// Stands in for the client's launcher: it notes the start requests that get past the bindings and
// answers from public fields a test fills in. It checks no mode names itself, so a refused mode in
// these tests was refused by the binding.
class RecordingLauncher final : public BattleLauncher {
public:
    bool RequestBattle(std::string_view mode) override
    {
        // Copied into a string, because the view need not outlive the call.
        asked.emplace_back(mode);
        // Accepts the first request and refuses later ones: "3v3-treasure" makes the size 1 and
        // gives true, "td" makes it 2 and gives false.
        return asked.size() == 1;
    }
    [[nodiscard]] std::optional<Outcome> LastOutcome() const override { return outcome; }
    // Ignores the mode, so the same seats come back for any mode the binding lets through.
    [[nodiscard]] std::vector<Seat> Seats(std::string_view) const override { return seats; }
    [[nodiscard]] std::optional<std::string> StageFault(std::int32_t stage) const override
    {
        // No value means no fault; it reaches the script as nil, which the probe turns into
        // "none".
        if (stage == kOpenStage)
            return std::nullopt;
        return "no stage " + std::to_string(stage);
    }
    bool RequestAdventure(std::int32_t stage) override
    {
        // Noted before the answer is decided, so a stage the launcher refuses is listed as well.
        stages.push_back(stage);
        return stage == kOpenStage;
    }
    [[nodiscard]] std::vector<Seat> StageSeats(std::int32_t stage) const override
    {
        return stage == kOpenStage ? seats : std::vector<Seat>{};
    }

    // The one stage that can be played. The tests write 2001 out as a literal, so both must change
    // together.
    static constexpr std::int32_t kOpenStage = 2001;
    std::vector<std::string> asked;
    std::vector<std::int32_t> stages;
    // Empty until a test sets it, which the script sees as nil.
    std::optional<Outcome> outcome;
    std::vector<Seat> seats;
};

// Gives each test its own runtime and Lua domain, so the probe's counters and kept objects start
// afresh. The launcher, the locale and the asset root are static and outlive the fixture, so
// whoever changes them has to put them back.
class BattleBindings : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::RuntimeConfig config;
        // Time moves only when a test advances this clock. The bundle test casts the runtime's
        // clock back to this type.
        config.clock = std::make_shared<Engine::ManualClock>();
        runtime = std::make_unique<Engine::Runtime>(std::move(config));
        domain = std::make_shared<LuaInterpreterDomain>();
        // The probe's top level uses nothing but hotfix.class. Lua looks a global up when a
        // function runs, so Battle, Cards, Locale and Engine need to exist only by the first call,
        // after Register.
        domain->loadAssembly(HotfixTest::assembly({{"T.Probe", kProbe}}));
        HotFixRegistrations::Register(*domain);
    }
    void TearDown() override
    {
        // Install is static: without this a launcher of one test could answer in the next, and the
        // checks made before any launcher is installed would fail.
        BattleLauncher::Install({});
        // The runtime goes first because its buttons can still hold listeners written in Lua,
        // which belong to the domain.
        runtime.reset();
        domain.reset();
    }
    // Runs a probe function by name and argument count, so args must have as many entries as the
    // function has parameters; a missing value is passed as an empty ScriptValue. The functions
    // take no self, hence the empty instance given to invoke.
    ScriptValue call(const std::string& name, std::vector<ScriptValue> args = {})
    {
        const InterpreterMethod* method =
            domain->getMethod(domain->getType("T.Probe"), name, static_cast<int>(args.size()));
        EXPECT_NE(method, nullptr) << name;
        return domain->invoke(*method, ScriptValue(), args);
    }
    // The message of the script error the call raises; empty when none.
    std::string errorOf(const std::string& name, std::vector<ScriptValue> args)
    {
        // Only a ScriptError is turned into text; another exception leaves the helper and fails
        // the test. A call that wrongly succeeds yields the empty string, in which find meets no
        // message, so the expectation fails as it should.
        try {
            call(name, std::move(args));
        } catch (const ScriptError& e) {
            return e.what();
        }
        return {};
    }

    std::unique_ptr<Engine::Runtime> runtime;
    std::shared_ptr<LuaInterpreterDomain> domain;
};

TEST_F(BattleBindings, StartNeedsALauncherAndAModeOfTheList)
{
    // "adventure" is not in this list although the probe passes it to Battle.Start: that mode
    // needs a stage id as well.
    EXPECT_EQ(*call("Modes").asText(), "1v1,2v2,3v3,3v3-treasure,td,tutorial");
    // The mode is a valid one here, so the missing launcher is the sole reason for the refusal.
    EXPECT_NE(errorOf("Start", {"1v1"}).find("Battle.Start: this client starts no battles"), std::string::npos);
    auto launcher = std::make_shared<RecordingLauncher>();
    BattleLauncher::Install(launcher);
    // A string that names no mode is quoted back in the error, while a value that is no string is
    // reported as a bad argument. The number matters because Lua readily turns numbers into
    // strings, and the binding must not.
    const struct {
        const char* name;
        ScriptValue mode;
        const char* error;
    } refused[] = {
        {"an unknown mode", ScriptValue("4v4"), "no battle mode is named \"4v4\""},
        {"the empty name", ScriptValue(""), "no battle mode is named \"\""},
        {"no mode", ScriptValue(), "Battle.Start: the mode"},
        {"a number", ScriptValue(2), "Battle.Start: the mode"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // The streamed errorOf repeats the call only if the expectation has failed, so a passing
        // case calls the script once.
        EXPECT_NE(errorOf("Start", {c.mode}).find(c.error), std::string::npos) << errorOf("Start", {c.mode});
    }
    // Has to come before the accepted start below: a stray entry in asked would also make the
    // launcher refuse "3v3-treasure".
    EXPECT_TRUE(launcher->asked.empty()) << "a refused mode never reaches the launcher";
    EXPECT_EQ(*call("Start", {"3v3-treasure"}).asBool(), true);
    EXPECT_EQ(*call("Start", {"td"}).asBool(), false) << "the launcher refuses a second battle";
    EXPECT_EQ(launcher->asked, (std::vector<std::string>{"3v3-treasure", "td"}));
    // Drops the last owning pointer without calling Install again. The binding must then act as if
    // none were installed, so Install does not keep a launcher alive and a test has to hold its
    // own pointer.
    launcher.reset();
    EXPECT_NE(errorOf("Start", {"1v1"}).find("starts no battles"), std::string::npos) << "a launcher gone is none";
}

TEST_F(BattleBindings, AnAdventureStageStartsThroughTheLauncherByItsId)
{
    // Without a launcher the question raises an error; it does not come back as a fault text.
    EXPECT_NE(errorOf("StageFault", {ScriptValue(2001)}).find("this client starts no battles"), std::string::npos);
    auto launcher = std::make_shared<RecordingLauncher>();
    launcher->seats = {{1001, "Blue", 1, true, {}}, {1002, "Red", 2, false, {}}};
    BattleLauncher::Install(launcher);
    EXPECT_EQ(*call("StageFault", {ScriptValue(2001)}).asText(), "none");
    EXPECT_EQ(*call("StageFault", {ScriptValue(77)}).asText(), "no stage 77");
    EXPECT_EQ(*call("StagePlayers", {ScriptValue(2001)}).asText(), "1001 1002");
    // A closed stage has an empty seat list, not an error, and joining no ids gives the empty
    // string.
    EXPECT_EQ(*call("StagePlayers", {ScriptValue(77)}).asText(), "");
    EXPECT_EQ(*call("StartStage", {ScriptValue(2001)}).asBool(), true);
    EXPECT_EQ(*call("StartStage", {ScriptValue(77)}).asBool(), false);
    // Values that a careless conversion would let through: 2001.5 cut to a whole number would be
    // the open stage 2001, and 2^40 cut to 32 bits would be 0.
    const struct {
        const char* name;
        ScriptValue stage;
    } refused[] = {
        {"no stage", ScriptValue()},
        {"a fraction", ScriptValue(2001.5)},
        {"a word", ScriptValue("first")},
        {"beyond 32 bits", ScriptValue(std::int64_t{1} << 40)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(errorOf("StartStage", {c.stage}).find("Battle.Start: the adventure stage"), std::string::npos)
            << errorOf("StartStage", {c.stage});
    }
    // Holds just the two StartStage calls that passed the check; asking for a fault or for players
    // is not recorded.
    EXPECT_EQ(launcher->stages, (std::vector<std::int32_t>{2001, 77})) << "a bad id never reaches the launcher";
    // A stage start goes through RequestAdventure and leaves RequestBattle alone.
    EXPECT_TRUE(launcher->asked.empty());
    // The last field is the stage, which the probe prints when it is not 0. The seconds are a Lua
    // float, so 12.0 keeps its decimal in the text.
    launcher->outcome = BattleLauncher::Outcome{"adventure", true, false, 12.0, 2001};
    EXPECT_EQ(*call("Outcome").asText(), "adventure ended lost 12.0 stage 2001");
}

TEST_F(BattleBindings, PlayersArriveAsTheLaunchersSeats)
{
    EXPECT_NE(errorOf("Players", {"1v1"}).find("Battle.Players: this client starts no battles"), std::string::npos);
    auto launcher = std::make_shared<RecordingLauncher>();
    // The fields are id, nickname, team, whether the player is the local one, and card ids. Red
    // has no cards, so its text below ends in a bare colon.
    launcher->seats = {{1001, "Blue", 1, true, {1001, 5001}}, {1002, "Red", 2, false, {}}};
    BattleLauncher::Install(launcher);
    EXPECT_EQ(*call("Players", {"2v2"}).asText(), "1001:Blue:1:true:1001+5001 1002:Red:2:false:");
    // The launcher would hand out seats for this name too, so the refusal comes from the binding.
    EXPECT_NE(errorOf("Players", {"4v4"}).find("no battle mode is named \"4v4\""), std::string::npos);
}

TEST_F(BattleBindings, CardsInfoReadsTheCardTable)
{
    // InitAsync hands back an error or nothing. ASSERT stops the test here, as the lookups below
    // mean nothing without both tables.
    ASSERT_EQ(HotFix_Common::CardManager::Instance().InitAsync(ModelScenario::kCardTable), std::nullopt);
    ASSERT_EQ(HotFix_Common::UnitManager::Instance().InitAsync(ModelScenario::kUnitTable), std::nullopt);
    // A card with its unit row: the id as the name where the locale has none.
    EXPECT_EQ(*call("Card", {ScriptValue(std::int64_t{101})}).asText(), "101:101:3:1:101");
    // An unknown id is an ordinary answer, nil, while an id that is no number is the script's
    // error.
    EXPECT_EQ(*call("Card", {ScriptValue(std::int64_t{999})}).asText(), "none");
    EXPECT_NE(errorOf("Card", {"x"}).find("Cards.Info: the card id"), std::string::npos);
}

// The locale's name and description; a card the locale lacks shows its id
// and no description, and is logged once however often a screen asks.
TEST_F(BattleBindings, CardsInfoNamesTheCardFromTheLocaleAndLogsAGapOnce)
{
    ASSERT_EQ(HotFix_Common::CardManager::Instance().InitAsync(ModelScenario::kCardTable), std::nullopt);
    ASSERT_EQ(HotFix_Common::UnitManager::Instance().InitAsync(ModelScenario::kUnitTable), std::nullopt);
    // The tables and the current locale are static, so both are copied here and put back at the
    // end. Keep ASSERT out of the lines between: it returns from the test at once and would skip
    // the restore.
    const auto saved = LocaleManager::Tables;
    const std::string savedLocale = LocaleManager::CurrentLocale;
    LocaleTableData::LoadError error = LocaleTableData::LoadError::None;
    LocaleManager::Tables.clear();
    // The row carries the card id and then its text. Only card 101 gets one in either table, which
    // leaves 102 as the gap.
    LocaleManager::Tables.emplace(
        "cardname", *LocaleTableData::FromRows(nlohmann::json::parse(R"([["null", 101, "Pikeman"]])"), "names", error));
    LocaleManager::Tables.emplace(
        "carddesc",
        *LocaleTableData::FromRows(nlohmann::json::parse(R"([["null", 101, "Holds the line."]])"), "descs", error));
    // A code of its own on every run: the gap is logged once per locale.
    static int s_run = 0;
    // The first run in a process uses "t1", a repeated run "t2", so an earlier run's warning
    // cannot silence this one's.
    const std::string code = "t" + std::to_string(++s_run);
    LocaleManager::CurrentLocale = code;
    {
        // Opened after the set-up, so the counts cover just the calls in this block.
        Engine::LogCapture log;
        EXPECT_EQ(*call("Card", {ScriptValue(std::int64_t{101})}).asText(), "101:Pikeman:3:1:101");
        EXPECT_EQ(*call("CardDesc", {ScriptValue(std::int64_t{101})}).asText(), "Holds the line.");
        EXPECT_EQ(log.count(Engine::LogLevel::Warning, "card 101"), 0);
        // Card and CardDesc both go through Cards.Info, so three rounds ask for card 102 six
        // times. The counts below must still be one for the name and one for the description.
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(*call("Card", {ScriptValue(std::int64_t{102})}).asText(), "102:102:1:1:102");
            // "nil" is what tostring makes of the absent field; the name falls back to the id, the
            // description to nothing.
            EXPECT_EQ(*call("CardDesc", {ScriptValue(std::int64_t{102})}).asText(), "nil");
        }
        EXPECT_EQ(log.count(Engine::LogLevel::Warning, "the locale " + code + " has no cardname for card 102"), 1);
        EXPECT_EQ(log.count(Engine::LogLevel::Warning, "the locale " + code + " has no carddesc for card 102"), 1);
    }
    LocaleManager::Tables = saved;
    LocaleManager::CurrentLocale = savedLocale;
}

TEST_F(BattleBindings, TheLastOutcomeArrivesAsPlainValues)
{
    auto launcher = std::make_shared<RecordingLauncher>();
    BattleLauncher::Install(launcher);
    EXPECT_EQ(*call("Outcome").asText(), "none");
    // Stage is left out, and the expected text has no stage part, so a battle outside the
    // adventure reports stage 0.
    launcher->outcome = BattleLauncher::Outcome{"td", true, true, 42.5};
    EXPECT_EQ(*call("Outcome").asText(), "td ended won 42.5");
    launcher->outcome = BattleLauncher::Outcome{"1v1", false, false, 0.0};
    EXPECT_EQ(*call("Outcome").asText(), "1v1 stopped lost 0.0");
}

TEST_F(BattleBindings, AClickListenersErrorIsLoggedAtTheClick)
{
    Engine::GameObject* go = runtime->createObject("Plate");
    auto* button = go->addComponent<Engine::Button>();
    // The failing listener is added first, so the second can count only if the error of the first
    // does not end the click. The probe raises its count before it fails, which is why two clicks
    // are expected.
    call("Listen", {go, true});
    call("Listen", {go, false});
    Engine::LogCapture log;
    EXPECT_NO_THROW(button->press());
    EXPECT_EQ(*call("Clicks").asInt(), 2) << "the listener after the failing one still runs";
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "the click on Plate"), 1);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "the listener fails"), 1);
    // A value that is no function is refused when it is added, not later at a click.
    EXPECT_NE(errorOf("ListenWith", {go, "not a function"}).find("Button:AddClickListener: a function is expected"),
              std::string::npos);
}

// A template of the shipped bundles arrives once its bundle is read, one
// they do not hold as nil; an error the arrival function raises is logged.
TEST_F(BattleBindings, AnInstantiatedTemplateArrivesLaterAndAMissingOneAsNil)
{
    // Static as well, so the old root is kept and restored on the last line.
    const std::string oldRoot = AssetbundleLoader::ROOT_PATH;
    AssetbundleLoader::ROOT_PATH = CLIENT_STREAMING_ASSETS_DIR;
    ABManager::getInstance()->startRoutine(ABManager::getInstance()->InitManifest());
    Engine::LogCapture log;
    // The cast holds because SetUp gave the runtime a ManualClock.
    auto& clock = static_cast<Engine::ManualClock&>(runtime->clock());
    // Asks for a template, runs frames until the callback has stored a name, and returns that
    // name. If the time runs out it returns "not yet", so the comparison fails and the test does
    // not hang.
    const auto arrive = [&](const char* name, bool failing) {
        call("Instantiate", {"ui/start", name, failing});
        // The bundle is read off the main thread: bounded in wall time, generous for a busy machine.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (*call("Arrived").asText() == "not yet" && std::chrono::steady_clock::now() < deadline) {
            // One turn is one frame at 60 per second. The deadline uses the steady clock because
            // this one moves however fast the loop spins.
            clock.advance(1.0 / 60.0);
            runtime->frame();
        }
        const std::string arrived = *call("Arrived").asText();
        // Without this the next call would find the old name and return before its own template
        // arrived.
        call("Reset");
        return arrived;
    };
    // No frame runs between this and the check, so the callback must not be called from within
    // Instantiate. The request is still pending after the Reset; the next one asks for the same
    // name, so whichever arrives first gives the same text.
    call("Instantiate", {"ui/start", "SplashCanvas", false});
    EXPECT_EQ(*call("Arrived").asText(), "not yet") << "the bundle is read first";
    call("Reset");
    EXPECT_EQ(arrive("SplashCanvas", false), "SplashCanvas");
    EXPECT_NE(runtime->findObject("SplashCanvas"), nullptr);
    // The probe stores "nil" before it raises its error, so the arrival can be read and the error
    // is still logged.
    EXPECT_EQ(arrive("Nothing", true), "nil");
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "the arrival of Nothing"), 1);
    EXPECT_NE(errorOf("InstantiateWith", {"not a function"}).find("Engine.Instantiate: a function is expected"),
              std::string::npos);
    AssetbundleLoader::ROOT_PATH = oldRoot;
}

TEST_F(BattleBindings, ALocaleThatIsNoneOfTheListIsRefusedAndChangesNothing)
{
    const std::string current = LocaleManager::CurrentLocale;
    // The stored setting is watched along with the one in use, so a refused code can alter
    // neither.
    const std::string stored = XMLManage::Instance().getVal(LocaleManager::Key);
    EXPECT_EQ(*call("CurrentLocale").asText(), current);
    // The last two differ from a usual code only in case or by a trailing blank: codes must match
    // exactly, with no folding or trimming.
    for (const char* code : {"xx-yy", "", "EN-US", "en-us "}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(*call("UseLocale", {code}).asBool(), false);
        EXPECT_EQ(LocaleManager::CurrentLocale, current);
        EXPECT_EQ(XMLManage::Instance().getVal(LocaleManager::Key), stored);
    }
    // A wrong string gives false, but a value that is no string raises an error.
    EXPECT_NE(errorOf("UseLocale", {ScriptValue(3)}).find("Locale.Use"), std::string::npos);
}

// A camera drawn into a raw image: a render texture of the size asked for,
// the camera's target and the image's texture alike; a size out of range
// is the script's error and changes nothing.
TEST_F(BattleBindings, ACameraDrawsIntoARawImageOfTheSizeAsked)
{
    Engine::GameObject* eye = runtime->createObject("RaceCamera");
    auto* camera = eye->addComponent<Engine::Camera>();
    Engine::GameObject* panel = runtime->createObject("RaceImage");
    panel->addComponent<Engine::RectTransform>();
    auto* image = panel->addComponent<Engine::RawImage>();
    call("DrawInto", {eye, panel, 240, 320});
    // ASSERT, because the lines below read through this pointer.
    ASSERT_NE(camera->targetTexture(), nullptr);
    // Both must hold the very same texture, not two of equal size, or the image would not show
    // what the camera draws.
    EXPECT_EQ(camera->targetTexture(), image->renderTexture());
    EXPECT_EQ(camera->targetTexture()->width, 240);
    EXPECT_EQ(camera->targetTexture()->height, 320);
    const auto before = camera->targetTexture();
    // One size breaks the lower bound by its width, the other the upper bound by its height, so
    // both sides and both limits are tried.
    for (const auto& [w, h] : {std::pair{0, 320}, std::pair{240, 5000}}) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        EXPECT_NE(errorOf("DrawInto", {eye, panel, w, h}).find("is not 1 to 4096 pixels each way"), std::string::npos);
        // The size is checked before anything is replaced, so the earlier 240 by 320 texture stays
        // the target.
        EXPECT_EQ(camera->targetTexture(), before);
    }
}

// A screen's clean-up may destroy what the runtime's teardown took already:
// destroying a gone object or component does nothing, while any other use of
// it is still the script's null reference.
TEST_F(BattleBindings, DestroyingWhatIsGoneDoesNothing)
{
    Engine::GameObject* panel = runtime->createObject("Gone");
    panel->addComponent<Engine::RectTransform>();
    panel->addComponent<Engine::RawImage>();
    // The script now holds references to the object and to its image that outlast both.
    call("Keep", {panel});
    runtime->destroy(panel);
    // One frame is run so that the destruction is complete before the script touches what it kept.
    runtime->frame();
    // An empty text means no error was raised, for the component and for the object alike.
    EXPECT_EQ(errorOf("DestroyKept", {}), "");
    EXPECT_NE(errorOf("KeptName", {}).find("null reference"), std::string::npos);
}

} // namespace
