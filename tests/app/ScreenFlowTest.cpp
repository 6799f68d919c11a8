// The client's own screens, driven through the engine's input on the stepped
// clock as a person would with the mouse: the start screen's button opens
// the login screen, whose button (no lobby configured) opens the main
// screen; a mode button there opens the mode's loading screen (a card per
// seat counting up to 100%), which starts a battle against computer
// players in the same runtime (the battle scene under BattleUI), and when
// it ends its result screen shows over the main screen, whose back button
// leaves it. The main screen's card button opens the card information
// screen: the local deck and the chosen card's looping preview battle. The
// adventure map's open stage starts that stage's battle the same way, and
// its result screen leads back to the map. The battle the screens start
// ends on the hash of the same battle run headless.

#include "ScreenWalk.h"

#include "NetPacket.pb.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/player/Player.h"
#include "battle/modes/maps/AdventureMapManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hotfix/LuaInterpreterDomain.h"
#include "hotfix/StartAppUI.h"
#include "runner/BattleRunner.h"
#include "runner/ScreenBattles.h"
#include "scene/preview/CardInfoBattleView.h"
#include "services/locale/LocaleManager.h"
#include "services/media/AudioManager.h"
#include "services/ui/LoadingManager.h"
#include "shell/hosts/ScreenHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ClientScreens::ScreenBattles;

class ScreenFlowTest : public ScreenWalk {
protected:
    void SetUp() override
    {
        StartAppUI::ResetProcessState();
        UseOwnSettings();
    }
    void MakeRuntime()
    {
        ScreenBattles::Config battles;
        battles.seed = 1;
        battles.maxTime = m_maxTime;
        StartScreens(battles);
    }
    void TearDown() override
    {
        StopScreens();
        AudioManager::SetClipLoader({});
        StartAppUI::ResetProcessState();
        DropOwnSettings();
    }

    // A frame of the screens, then the battle they asked for, as the windowed client runs them.
    void Frame() override
    {
        Step();
        std::ostringstream out;
        ASSERT_TRUE(m_battles->RunPending(out, m_battleFaults));
    }
    // The text of the main screen's catalog in the current locale; the test
    // fails when the tables have none.
    static std::string Text(const char* id)
    {
        const std::optional<std::string> text = LocaleManager::GetStringById("system", "MainScreen", id);
        EXPECT_TRUE(text && !text->empty()) << id << " is missing from the locale " << LocaleManager::CurrentLocale;
        return text.value_or(std::string("(none: ") + id + ")");
    }
    // The text `id` of `catalog` in the current locale with `value` in place of "{0}".
    static std::string Filled(const char* catalog, const char* id, const std::string& value)
    {
        std::string text = LocaleManager::GetStringById("system", catalog, id).value_or(id);
        if (const std::size_t at = text.find("{0}"); at != std::string::npos)
            text.replace(at, 3, value);
        return text;
    }
    // After a mode's click: the frames of its loading screen until it has
    // handed over to the battle and the battle has run. The texts the local
    // seat's card showed, in order, go to `shown`.
    void LoadThrough(std::vector<std::string>* shown = nullptr)
    {
        ASSERT_NE(m_runtime->findObject("BattleLoadCanvas"), nullptr) << "no loading screen";
        for (int n = 0; n < 600 && m_runtime->findObject("BattleLoadCanvas") != nullptr; ++n) {
            if (shown != nullptr)
                shown->push_back(TextOf("Card_1001/lblVal"));
            Frame();
        }
        ASSERT_EQ(m_runtime->findObject("BattleLoadCanvas"), nullptr) << "the loading screen never handed over";
        ASSERT_TRUE(m_battles->LastOutcome().has_value());
    }
    // To the start screen's button; with `pastIntro` false, to the intro's start.
    void Boot(bool pastIntro = true)
    {
        MakeRuntime();
        BootStartScene(pastIntro);
    }
    // From the start screen through the login screen, offline, to the main screen.
    void OpenMainScreen()
    {
        Click("StartButton");
        Click("LoginButton");
    }

    std::ostringstream m_battleFaults;
    std::optional<double> m_maxTime; // of every battle the screens start
};

// The intro: its stage arrives with the first shot running and the others
// waiting for their cuts; a click skips it, the splash shows the logo of
// the locale alone and gives way to the start screen, whose button opens
// the login screen.
TEST_F(ScreenFlowTest, AClickSkipsTheIntroThenTheSplashLogoGivesWayToTheStartScreen)
{
    Boot(false);
    ASSERT_TRUE(Shown("IntroSkip"));
    EXPECT_FALSE(Shown("StartButton"));
    ASSERT_TRUE(FramesUntil([&] { return Shown("StartMovie"); })) << "the intro's stage never came";
    Engine::Transform& stage = m_runtime->findObject("StartMovie")->transform();
    // The camera waits for the cast.
    ASSERT_TRUE(FramesUntil([&] { return Shown("MovieCamera"); })) << "the intro's cast never came";
    EXPECT_NE(stage.find("Cast/Knight/Animation"), nullptr);
    EXPECT_TRUE(stage.find("Shot1")->gameObject().activeSelf());
    EXPECT_FALSE(stage.find("Shot2")->gameObject().activeSelf());
    EXPECT_FALSE(Shown("Main Camera")) << "resting: the stage's camera shows the stage";
    Frames(5 * 60 + 2); // past the second cut
    EXPECT_TRUE(stage.find("Shot2")->gameObject().activeSelf());
    EXPECT_FALSE(stage.find("Shot3")->gameObject().activeSelf());
    EXPECT_GT(stage.find("MovieCamera")->position().x, 4.0f) << "the pan";

    Click("IntroSkip");
    EXPECT_FALSE(Shown("StartMovie"));
    EXPECT_FALSE(Shown("IntroSkip"));
    EXPECT_TRUE(Shown("Main Camera"));
    ASSERT_TRUE(FramesUntil([&] { return Shown("SplashCanvas"); })) << "no splash after the intro";
    Frame();
    Engine::Transform& logos = *m_runtime->findObject("SplashCanvas")->transform().find("Logos");
    for (const std::string& code : LocaleManager::Locale) {
        SCOPED_TRACE(code);
        EXPECT_EQ(logos.find("logo-" + code)->gameObject().activeSelf(), code == LocaleManager::CurrentLocale);
    }
    EXPECT_FALSE(Shown("StartButton"));
    Frames(2 * 60 + 2);
    EXPECT_FALSE(Shown("SplashCanvas"));
    ASSERT_TRUE(Shown("StartButton"));
    Click("StartButton");
    EXPECT_TRUE(Shown("LoginCanvas"));
}

// Unskipped, the intro ends with its pan and the splash follows.
TEST_F(ScreenFlowTest, TheIntroEndsByItselfAfterItsPan)
{
    Boot(false);
    ASSERT_TRUE(FramesUntil([&] { return Shown("MovieCamera"); })) << "the intro never began";
    Frames(15 * 60 + 1); // the pan starts on the camera's first frame
    EXPECT_TRUE(Shown("StartMovie")) << "still on the last shot";
    EXPECT_NEAR(m_runtime->findObject("MovieCamera")->transform().position().x, 16.28f, 1e-3f);
    Frames(30);
    EXPECT_FALSE(Shown("StartMovie"));
    EXPECT_TRUE(FramesUntil([&] { return Shown("SplashCanvas"); }));
}

TEST_F(ScreenFlowTest, TheStartAndLoginButtonsOpenTheMainScreenWithAButtonPerMode)
{
    Engine::LogCapture log;
    Boot();
    // The waiting overlay comes from its bundle once the manifest is read
    // (the bundle's read takes wall time: a generous bound).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (LoadingManager::Instance().canvas() == nullptr && std::chrono::steady_clock::now() < deadline)
        Frame();
    const Engine::GameObject* overlay = LoadingManager::Instance().canvas();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->name(), "ServerLinkCanvas");
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "template"), 0);
    EXPECT_EQ(LabelOf("StartButton"), Text("start"));
    Click("StartButton");
    EXPECT_EQ(m_runtime->findObject("StartScreen"), nullptr);
    Engine::GameObject* login = m_runtime->findObject("LoginCanvas");
    ASSERT_NE(login, nullptr);
    ASSERT_NE(login->getComponent<ScreenHost>(), nullptr);
    EXPECT_EQ(login->getComponent<ScreenHost>()->kind().name, "LoginUI");
    Click("LoginButton");
    EXPECT_EQ(m_runtime->findObject("LoginCanvas"), nullptr);
    Engine::GameObject* main = m_runtime->findObject("MainCanvas");
    ASSERT_NE(main, nullptr);
    const auto* host = main->getComponent<ScreenHost>();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->kind().name, "MainUI");
    EXPECT_TRUE(host->bound());
    EXPECT_EQ(TextOf("Title"), "Choose a battle");
    const struct {
        const char* button;
        const char* label;
    } modes[] = {{"Mode_1v1", "1 vs 1"},       {"Mode_2v2", "2 vs 2"},
                 {"Mode_3v3", "3 vs 3"},       {"Mode_3v3-treasure", "3 vs 3 treasure"},
                 {"Mode_td", "Tower defence"}, {"Mode_tutorial", "Tutorial"}};
    for (const auto& m : modes)
        EXPECT_EQ(LabelOf(m.button), m.label) << m.button;
    EXPECT_FALSE(m_battles->Pending());
    for (const char* fault : {"HotFix", "click", "Battle.", "ScriptError", "null reference", "LoadAssembly"})
        EXPECT_EQ(log.count(Engine::LogLevel::Error, fault), 0) << fault;
}

TEST_F(ScreenFlowTest, AModeButtonRunsItsBattleAndTheResultScreenLeadsBackToTheMainScreen)
{
    // The same battle without the screens and without the scene, first: one runtime at a time.
    BattleRunner::Options headless;
    headless.seed = 1;
    headless.mode = "1v1";
    headless.quiet = true;
    std::ostringstream out;
    std::ostringstream err;
    BattleRunner::BattleReport plain;
    ASSERT_EQ(BattleRunner::RunBattle(headless, out, err, &plain), BattleRunner::kExitOk) << err.str();
    ASSERT_NE(plain.result, nullptr);
    bool localWin = false;
    for (const auto& score : plain.result->scores())
        if (score.playerid() == plain.localPlayer)
            localWin = score.win() == 1;

    // The clips the sound manager asks for, each arriving at once.
    std::vector<std::string> loads;
    AudioManager::SetClipLoader([&loads](const std::string& bundle, const std::string& name,
                                         Engine::Handle<Engine::Object> owner,
                                         const std::function<void(std::shared_ptr<Engine::AudioClip>)>& done) {
        loads.push_back(bundle + "/" + name);
        if (owner.get() != nullptr)
            done(Engine::AudioClip::Silent(name, 0.2f));
    });
    Boot();
    // The start scene's sound manager lives for the whole run.
    const Engine::Handle<AudioManager> sound = AudioManager::Am;
    ASSERT_NE(sound.get(), nullptr);
    OpenMainScreen();
    Engine::GameObject* main = m_runtime->findObject("MainCanvas");
    ASSERT_NE(main, nullptr);
    // The main screen starts its music on it.
    EXPECT_EQ(sound->musicFileName(), "main.wav");
    EXPECT_NE(std::find(loads.begin(), loads.end(), "music/bgm/main.wav"), loads.end());
    // The click opens the loading screen, which asks for the battle; it runs
    // after that frame, to its end.
    Click("Mode_1v1");
    LoadThrough();
    EXPECT_EQ(AudioManager::Am.get(), sound.get()) << "the battle keeps the one manager";
    EXPECT_TRUE(std::any_of(loads.begin(), loads.end(), [](const std::string& load) {
        return load.starts_with(AudioManager::VoiceBundlePrefix);
    })) << "the battle's units speak through it";
    ASSERT_EQ(m_battles->LastExitCode(), BattleRunner::kExitOk) << m_battleFaults.str();
    const BattleRunner::BattleReport& report = m_battles->LastReport();
    EXPECT_TRUE(report.ended);
    const std::optional<BattleLauncher::Outcome> outcome = m_battles->LastOutcome();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->mode, "1v1");
    EXPECT_TRUE(outcome->ended);
    EXPECT_EQ(outcome->win, localWin);
    EXPECT_EQ(report.hash, plain.hash);
    EXPECT_EQ(report.frames, plain.frames);

    // The battle scene is gone, the main screen is back under the result screen.
    Frames(2);
    EXPECT_EQ(m_runtime->findObject("CameraRig"), nullptr);
    EXPECT_TRUE(main->activeSelf());
    Engine::GameObject* result = m_runtime->findObject("BattleResultCanvas");
    ASSERT_NE(result, nullptr);
    const auto* host = result->getComponent<ScreenHost>();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->kind().name, ClientScreens::ResultHostFor(*outcome));
    EXPECT_TRUE(host->bound());
    EXPECT_EQ(LabelOf("BackButton"), Text("back"));
    Click("BackButton");
    Frames(1);
    EXPECT_EQ(m_runtime->findObject("BattleResultCanvas"), nullptr);
    EXPECT_NE(m_runtime->findObject("Mode_2v2"), nullptr);
}

// The main screen's status line says "loading" from the click until the
// battle asked for has run; the outcome of the battle before must not clear it.
TEST_F(ScreenFlowTest, TheStatusLineOfANewBattleOutlivesTheLastBattlesOutcome)
{
    m_maxTime = 10.0;
    Boot();
    OpenMainScreen();
    const std::optional<std::string> loading = LocaleManager::GetStringById("system", "SystemText", "loading");
    ASSERT_TRUE(loading && !loading->empty());
    // The second battle's line is not cleared by the first one's outcome.
    for (const char* button : {"Mode_1v1", "Mode_2v2"}) {
        SCOPED_TRACE(button);
        Click(button);
        ASSERT_NE(m_runtime->findObject("BattleLoadCanvas"), nullptr) << "no loading screen";
        Frames(2);
        EXPECT_EQ(TextOf("Status"), *loading);
        LoadThrough();
        Frames(2);
        EXPECT_EQ(TextOf("Status"), "") << "back from the battle, the line forgets it";
        Click("BackButton");
        Frames(1);
    }
}

TEST_F(ScreenFlowTest, EveryModeButtonStartsItsModeAndComesBackToTheMainScreen)
{
    m_maxTime = 40.0;
    const struct {
        const char* mode;
        const char* button;
    } modes[] = {{"1v1", "Mode_1v1"}, {"2v2", "Mode_2v2"},
                 {"3v3", "Mode_3v3"}, {"3v3-treasure", "Mode_3v3-treasure"},
                 {"td", "Mode_td"},   {"tutorial", "Mode_tutorial"}};
    // The same battles run headless first: one runtime at a time.
    std::vector<BattleRunner::BattleReport> plain;
    for (const auto& m : modes) {
        BattleRunner::Options options;
        options.seed = 1;
        options.maxTime = m_maxTime;
        options.quiet = true;
        if (std::string(m.mode) == "tutorial")
            options.tutorial = true;
        else
            options.mode = m.mode;
        std::ostringstream out;
        std::ostringstream err;
        plain.emplace_back();
        EXPECT_NE(BattleRunner::RunBattle(options, out, err, &plain.back()), BattleRunner::kExitBadInput) << err.str();
    }
    Boot();
    OpenMainScreen();
    for (std::size_t i = 0; i < std::size(modes); ++i) {
        SCOPED_TRACE(modes[i].mode);
        Click(modes[i].button);
        LoadThrough();
        ASSERT_NE(m_battles->LastExitCode(), BattleRunner::kExitBadInput) << m_battleFaults.str();
        ASSERT_TRUE(m_battles->LastOutcome().has_value());
        EXPECT_EQ(m_battles->LastOutcome()->mode, modes[i].mode);
        EXPECT_EQ(m_battles->LastReport().hash, plain[i].hash);
        EXPECT_GT(m_battles->LastReport().frames, 100) << "a battle that ran";
        Frames(2);
        ASSERT_NE(m_runtime->findObject("BattleResultCanvas"), nullptr);
        Click("BackButton");
        Frames(1);
        EXPECT_EQ(m_runtime->findObject("BattleResultCanvas"), nullptr);
        EXPECT_EQ(m_runtime->findObject("CameraRig"), nullptr) << "the battle's scene is gone";
    }
}

TEST_F(ScreenFlowTest, TheLoadingScreenShowsACardPerSeatCountingUpBeforeTheBattle)
{
    Engine::LogCapture log;
    m_maxTime = 20.0;
    Boot();
    OpenMainScreen();
    Click("Mode_2v2");
    // The loading screen of the mode, over the main screen; no battle yet.
    Engine::GameObject* load = m_runtime->findObject("BattleLoadCanvas");
    ASSERT_NE(load, nullptr);
    const auto* host = load->getComponent<ScreenHost>();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->kind().name, "Battle2V2LoadUI");
    EXPECT_TRUE(host->bound());
    EXPECT_FALSE(m_battles->Pending());
    EXPECT_FALSE(m_battles->LastOutcome().has_value());
    // One card per seat of the battle, with the seat's name.
    const std::vector<BattleLauncher::Seat> seats = m_battles->Seats("2v2");
    ASSERT_EQ(seats.size(), 4U);
    for (const BattleLauncher::Seat& seat : seats) {
        SCOPED_TRACE(seat.playerId);
        EXPECT_EQ(TextOf("Card_" + std::to_string(seat.playerId) + "/lblName"), seat.nickName);
    }
    EXPECT_EQ(TextOf("LoadTitle"), "Getting ready: 2 vs 2");
    std::vector<std::string> shown;
    LoadThrough(&shown);
    ASSERT_FALSE(shown.empty());
    // The local card counted up, whole percentages, to 100%, before the battle ran.
    EXPECT_NE(shown.front(), "100%");
    EXPECT_EQ(shown.back(), "100%");
    int last = -1;
    for (const std::string& text : shown) {
        ASSERT_TRUE(text.ends_with("%")) << text;
        const int percent = std::stoi(text);
        EXPECT_GE(percent, last) << text;
        last = percent;
    }
    EXPECT_EQ(m_battles->LastOutcome()->mode, "2v2");
    EXPECT_NE(m_battles->LastExitCode(), BattleRunner::kExitBadInput) << m_battleFaults.str();
    Frames(2);
    EXPECT_NE(m_runtime->findObject("BattleResultCanvas"), nullptr);
    for (const char* fault : {"HotFix", "ScriptError", "null reference", "LadderAdUtils", "no hot-fix"})
        EXPECT_EQ(log.count(Engine::LogLevel::Error, fault), 0) << fault;
}

TEST_F(ScreenFlowTest, AnAdventureStageRunsItsBattleAndTheResultScreenLeadsBackToTheMap)
{
    constexpr std::int32_t kStage = 2001;
    // The same battle as `client battle --adventure 2001`, first: one runtime at a time.
    BattleRunner::Options headless;
    headless.seed = 1;
    headless.adventure = kStage;
    headless.quiet = true;
    std::ostringstream out;
    std::ostringstream err;
    BattleRunner::BattleReport plain;
    ASSERT_EQ(BattleRunner::RunBattle(headless, out, err, &plain), BattleRunner::kExitOk) << err.str();
    ASSERT_TRUE(plain.ended);

    Engine::LogCapture log;
    Boot();
    OpenMainScreen();
    Click("AdventureButton");
    Frames(1);
    Engine::GameObject* map = m_runtime->findObject("AdventureMapCanvas");
    ASSERT_NE(map, nullptr);
    // The open stage's tower opens the stage's loading screen: a card per seat of its battle.
    Click("Tower_" + std::to_string(kStage));
    Engine::GameObject* load = m_runtime->findObject("BattleLoadCanvas");
    ASSERT_NE(load, nullptr);
    ASSERT_NE(load->getComponent<ScreenHost>(), nullptr);
    EXPECT_EQ(load->getComponent<ScreenHost>()->kind().name, "BattleLoadUI");
    const std::vector<BattleLauncher::Seat> seats = m_battles->StageSeats(kStage);
    ASSERT_EQ(seats.size(), 2U);
    for (const BattleLauncher::Seat& seat : seats)
        EXPECT_EQ(TextOf("Card_" + std::to_string(seat.playerId) + "/lblName"), seat.nickName) << seat.playerId;
    EXPECT_EQ(TextOf("LoadTitle"), Filled("LoadScreen", "title", "Swift springs"));
    LoadThrough();
    ASSERT_EQ(m_battles->LastExitCode(), BattleRunner::kExitOk) << m_battleFaults.str();
    const std::optional<BattleLauncher::Outcome> outcome = m_battles->LastOutcome();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->mode, BattleLauncher::kAdventure);
    EXPECT_EQ(outcome->stage, kStage);
    const BattleRunner::BattleReport& report = m_battles->LastReport();
    EXPECT_TRUE(report.ended);
    EXPECT_EQ(report.hash, plain.hash);
    EXPECT_EQ(report.frames, plain.frames);

    // The battle's scene is gone; the result screen shows over the map.
    Frames(2);
    EXPECT_EQ(m_runtime->findObject("CameraRig"), nullptr);
    EXPECT_TRUE(map->activeSelf());
    Engine::GameObject* result = m_runtime->findObject("BattleResultCanvas");
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->getComponent<ScreenHost>(), nullptr);
    EXPECT_EQ(result->getComponent<ScreenHost>()->kind().name, ClientScreens::ResultHostFor(*outcome));
    EXPECT_EQ(ClientScreens::ResultHostFor(*outcome), outcome->win ? "BattleWinUI" : "BattleLoseUI");
    // The stage's two seats on it.
    for (const BattleLauncher::Seat& seat : seats)
        EXPECT_EQ(TextOf("Card_" + std::to_string(seat.playerId) + "/lblName"), seat.nickName) << seat.playerId;
    Click("BackButton");
    Frames(1);
    EXPECT_EQ(m_runtime->findObject("BattleResultCanvas"), nullptr);
    // Back on the map, which tells how the stage went; it starts again from there.
    ASSERT_EQ(m_runtime->findObject("AdventureMapCanvas"), map);
    EXPECT_EQ(TextOf("MapStatus"), Filled("AdventureMap", outcome->win ? "won" : "lost", "2001"));
    Click("Tower_" + std::to_string(kStage));
    EXPECT_NE(m_runtime->findObject("BattleLoadCanvas"), nullptr) << "the stage starts again";
    for (const char* fault : {"HotFix", "ScriptError", "null reference", "starts no battle", "did not run"})
        EXPECT_EQ(log.count(Engine::LogLevel::Error, fault), 0) << fault;
}

TEST_F(ScreenFlowTest, AStageWithoutATableRowIsRefusedWithALogLineAndNoBattle)
{
    Boot();
    OpenMainScreen();
    Engine::LogCapture log;
    for (const std::int32_t stage : {9999, 0, -1}) {
        SCOPED_TRACE(stage);
        ASSERT_TRUE(m_battles->StageFault(stage).has_value());
        EXPECT_NE(m_battles->StageFault(stage)->find("has no row"), std::string::npos);
        EXPECT_TRUE(m_battles->StageSeats(stage).empty());
        EXPECT_FALSE(m_battles->RequestAdventure(stage));
        EXPECT_FALSE(m_battles->Pending());
        EXPECT_EQ(log.count(Engine::LogLevel::Error, "adventure stage " + std::to_string(stage) + " starts no battle"),
                  1);
    }
    EXPECT_EQ(m_battles->StageFault(2001), std::nullopt);
    // The question leaves the adventure table as it found it.
    EXPECT_FALSE(HotFix_Common::AdventureMapManager::Instance().Inited());
    Frames(2);
    EXPECT_NE(m_runtime->findObject("MainCanvas"), nullptr);
    EXPECT_EQ(m_runtime->findObject("BattleResultCanvas"), nullptr);
}

// Every card of the deck, chosen in turn: its button and the screen show its
// name and description from the locale tables; a spell shows its picture and
// description where a soldier's or building's preview battle plays.
TEST_F(ScreenFlowTest, TheCardScreenNamesAndDescribesEveryCardOfTheDeck)
{
    Engine::LogCapture log;
    Boot();
    OpenMainScreen();
    Click("CardsButton");
    ASSERT_NE(m_runtime->findObject("CardInfoCanvas"), nullptr);
    std::vector<std::int32_t> deck;
    for (const BattleLauncher::Seat& seat : m_battles->Seats("1v1"))
        if (seat.local)
            deck = seat.cards;
    ASSERT_EQ(deck.size(), 8U);
    int spells = 0;
    for (const std::int32_t id : deck) {
        SCOPED_TRACE(id);
        const std::shared_ptr<const HotFix_Common::CardBase> card =
            HotFix_Common::CardManager::Instance().getCardById(id);
        ASSERT_NE(card, nullptr);
        const std::optional<std::string> name = card->cardName();
        ASSERT_TRUE(name && !name->empty()) << "the locale names the card";
        const std::string desc =
            LocaleManager::GetStringById(LocaleManager::CARD_DESC, "", std::to_string(id)).value_or("(no desc)");
        const std::string button = "Card_" + std::to_string(id);
        EXPECT_EQ(LabelOf(button), *name + "  (" + std::to_string(card->m_nCardEnergy) + ")");
        Click(button);
        Frames(5);
        EXPECT_EQ(TextOf("CardName"), *name);
        const bool spell = card->m_cardType == CardType::Magic;
        spells += spell;
        EXPECT_EQ(Shown("Preview"), !spell);
        EXPECT_EQ(Shown("CardIconPanel"), spell);
        if (spell) {
            EXPECT_EQ(TextOf("CardIconDesc"), desc);
            Engine::GameObject* icon = m_runtime->findObject("CardIcon");
            const auto* image = icon ? icon->getComponent<Engine::Image>() : nullptr;
            ASSERT_NE(image, nullptr);
            // The picture comes from its bundle some frames later.
            const auto shows = [&] {
                return image->sprite() && image->sprite()->texture &&
                    image->sprite()->texture->name() == std::to_string(id);
            };
            for (int n = 0; n < 300 && !shows(); ++n)
                Frame();
            EXPECT_TRUE(shows()) << "the spell's picture";
        } else {
            EXPECT_EQ(TextOf("CardDesc"), desc);
        }
    }
    EXPECT_EQ(spells, 2) << "the shipped deck holds two spells";
    Click("CardsBackButton");
    Frames(1);
    EXPECT_EQ(log.count(Engine::LogLevel::Warning, "has no card"), 0);
    for (const char* fault : {"HotFix", "ScriptError", "null reference", "texture"})
        EXPECT_EQ(log.count(Engine::LogLevel::Error, fault), 0) << fault;
}

TEST_F(ScreenFlowTest, TheCardScreenListsTheDeckAndPlaysTheChosenCardsPreview)
{
    Engine::LogCapture log;
    m_maxTime = 20.0;
    Boot();
    OpenMainScreen();
    Click("CardsButton");
    Engine::GameObject* screen = m_runtime->findObject("CardInfoCanvas");
    ASSERT_NE(screen, nullptr);
    const auto* host = screen->getComponent<ScreenHost>();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->kind().name, "CardInfoUI");
    EXPECT_TRUE(host->bound());
    // A button per card of the local deck.
    std::vector<std::int32_t> deck;
    for (const BattleLauncher::Seat& seat : m_battles->Seats("1v1"))
        if (seat.local)
            deck = seat.cards;
    ASSERT_EQ(deck.size(), 8U);
    for (const std::int32_t card : deck)
        EXPECT_NE(m_runtime->findObject("Card_" + std::to_string(card)), nullptr) << card;
    // The first card is chosen at once; its preview loads and plays.
    Engine::GameObject* previewHost = m_runtime->findObject("CardInfoBattleView");
    ASSERT_NE(previewHost, nullptr);
    auto* preview = previewHost->getComponent<HotFix_View::CardInfoBattleView>();
    ASSERT_NE(preview, nullptr);
    const auto playing = [&] {
        for (int n = 0; n < 600 && preview->initState() != BattleInitState::Playing; ++n)
            Frame();
        return preview->initState() == BattleInitState::Playing;
    };
    ASSERT_TRUE(playing());
    // Named as the card table names it, with units to show.
    const std::string first = TextOf("CardName");
    const std::shared_ptr<const HotFix_Common::CardBase> firstCard =
        HotFix_Common::CardManager::Instance().getCardById(deck[0]);
    ASSERT_NE(firstCard, nullptr);
    EXPECT_EQ(first, firstCard->cardName().value_or("(no name)"));
    EXPECT_EQ(TextOf("Note"), "Pick a card to see it fight");
    Frames(30);
    ASSERT_FALSE(preview->Session().Seats().empty());
    EXPECT_FALSE(preview->Session().Seats()[0]->m_listUnits.empty()) << "the chosen card's units on the preview";
    // The card screen takes the clicks over the main screen's buttons: the
    // preview holds the battle globals, so no battle may start under it.
    Click("Mode_1v1");
    EXPECT_EQ(m_runtime->findObject("BattleLoadCanvas"), nullptr);
    EXPECT_FALSE(m_battles->Pending());
    // Another card: new waves, the preview plays again.
    Click("Card_" + std::to_string(deck[1]));
    EXPECT_NE(TextOf("CardName"), first);
    ASSERT_TRUE(playing());
    // Back: the screen and its preview go, and the battles have their globals again.
    Click("CardsBackButton");
    Frames(1);
    EXPECT_EQ(m_runtime->findObject("CardInfoCanvas"), nullptr);
    EXPECT_EQ(m_runtime->findObject("CardInfoBattleView"), nullptr);
    EXPECT_EQ(m_runtime->findObject("Map"), nullptr);
    Click("Mode_1v1");
    LoadThrough();
    EXPECT_EQ(m_battles->LastExitCode(), BattleRunner::kExitOk) << m_battleFaults.str();
    for (const char* fault : {"HotFix", "ScriptError", "null reference", "BattleViewRowImageInit", "refused"})
        EXPECT_EQ(log.count(Engine::LogLevel::Error, fault), 0) << fault;
}

} // namespace
