// The set-up screen and the adventure map of the client's own screens,
// opened from the main screen and driven through the engine's input on the
// stepped clock as a person would with the mouse. The settings file is one
// of a folder of the test's own (the tests of other processes read the
// shared one meanwhile), so the stored choices start from the defaults.

#include "ScreenWalk.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/testing/ScriptedInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hotfix/BattleLauncher.h"
#include "hotfix/StartAppUI.h"
#include "runner/ScreenBattles.h"
#include "services/config/DownloadConfig.h"
#include "services/config/XMLManage.h"
#include "services/locale/LocaleManager.h"
#include "services/media/AudioManager.h"
#include "shell/hosts/ScreenHost.h"
#include "shell/views/AdventureTowerView.h"
#include "shell/views/RaceView.h"
#include "shell/widgets/RadioButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// A launcher whose stage battles are over as soon as they are asked for,
// with the outcome the test gives; stages it is told of cannot start.
class StageLauncher final : public BattleLauncher {
public:
    bool RequestBattle(std::string_view) override { return false; }
    [[nodiscard]] std::optional<Outcome> LastOutcome() const override { return last; }
    [[nodiscard]] std::vector<Seat> Seats(std::string_view) const override { return {}; }
    [[nodiscard]] std::optional<std::string> StageFault(std::int32_t stage) const override
    {
        if (std::find(refused.begin(), refused.end(), stage) != refused.end())
            return "no row for " + std::to_string(stage);
        return std::nullopt;
    }
    bool RequestAdventure(std::int32_t stage) override
    {
        asked.push_back(stage);
        last = Outcome{std::string(kAdventure), true, win, 30.0, stage};
        return true;
    }
    [[nodiscard]] std::vector<Seat> StageSeats(std::int32_t) const override
    {
        return {{1001, "Blue", 1, true, {}}, {1002, "Red", 2, false, {}}};
    }

    bool win = true;
    std::vector<std::int32_t> refused;
    std::vector<std::int32_t> asked;
    std::optional<Outcome> last;
};

class SetupAdventureScreens : public ScreenWalk {
protected:
    void SetUp() override
    {
        StartAppUI::ResetProcessState();
        m_savedDownloadPath = DownloadConfig::downLoadPath;
        m_folder = std::filesystem::temp_directory_path() /
            ("client-setup-" + std::to_string(std::random_device{}()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
        DownloadConfig::downLoadPath = m_folder.string();
        XMLManage::ResetInstance();
        ASSERT_TRUE(XMLManage::Instance().filePath().starts_with(m_folder.string()));
        DownloadConfig::downLoadPath = m_savedDownloadPath;
        ASSERT_TRUE(ClientScreens::UseLocale("en-us"));
        Start();
    }
    void TearDown() override
    {
        Stop();
        AudioManager::SetClipLoader({});
        StartAppUI::ResetProcessState();
        // The settings were the test's own to its end.
        EXPECT_TRUE(XMLManage::Instance().filePath().starts_with(m_folder.string()));
        XMLManage::ResetInstance();
        ClientScreens::UseStoredLocale();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    void Start() { StartScreens(); }
    void Stop() { StopScreens(); }
    // The screen point at the fraction (fx, fy) of the object's rectangle.
    void PointIn(const std::string& name, float fx, float fy, float& x, float& y) const
    {
        Engine::GameObject* target = m_runtime->findObject(name);
        ASSERT_NE(target, nullptr) << name;
        const auto* rect = target->getComponent<Engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << name;
        const auto corners = rect->worldCorners();
        x = corners[0].x + (corners[2].x - corners[0].x) * fx;
        y = corners[0].y + (corners[2].y - corners[0].y) * fy;
    }
    static std::string Text(const char* catalog, const char* id)
    {
        const std::optional<std::string> text = LocaleManager::GetStringById("system", catalog, id);
        EXPECT_TRUE(text.has_value()) << catalog << "." << id;
        return text.value_or(id);
    }
    // From the start screen through the offline button to the main screen.
    void ToTheMainScreen()
    {
        ASSERT_NO_FATAL_FAILURE(BootStartScene());
        Click("StartButton");
        Click("LoginButton");
        ASSERT_NE(m_runtime->findObject("MainCanvas"), nullptr);
    }
    void Open(const char* button, const char* canvas, std::string_view host)
    {
        ToTheMainScreen();
        Click(button);
        Frames(1); // the screen's widgets start
        Engine::GameObject* screen = m_runtime->findObject(canvas);
        ASSERT_NE(screen, nullptr) << canvas;
        const auto* bound = screen->getComponent<ScreenHost>();
        ASSERT_NE(bound, nullptr);
        EXPECT_EQ(bound->kind().name, host);
        EXPECT_TRUE(bound->bound());
    }
    bool Selected(const std::string& radio) const
    {
        Engine::GameObject* found = m_runtime->findObject(radio);
        const auto* button = found ? found->getComponent<RadioButton>() : nullptr;
        return button != nullptr && button->selected();
    }
    float SliderValue(const std::string& name) const
    {
        Engine::GameObject* found = m_runtime->findObject(name);
        const auto* slider = found ? found->getComponent<Engine::Slider>() : nullptr;
        return slider ? slider->value() : -1.0F;
    }
    std::string ValueShown(const std::string& slider) const
    {
        Engine::GameObject* found = m_runtime->findObject(slider);
        Engine::GameObject* label = nullptr;
        for (std::size_t i = 0; found && i < found->childCount(); ++i)
            if (found->child(i)->name() == "Value")
                label = found->child(i);
        const auto* text = label ? label->getComponent<Engine::Text>() : nullptr;
        return text ? text->text() : "(no value label)";
    }

    std::filesystem::path m_folder;
    std::string m_savedDownloadPath;
};

TEST_F(SetupAdventureScreens, TheSetupTabsSwitchItsPagesAndTheBackButtonCloses)
{
    Open("SetupButton", "SetupCanvas", "SetupUI");
    EXPECT_EQ(TextOf("SetupTitle"), Text("Setup", "title"));
    EXPECT_TRUE(Shown("LanguagePage"));
    EXPECT_FALSE(Shown("SoundPage"));
    EXPECT_TRUE(Selected("Tab_tab_language"));
    Click("Tab_tab_sound");
    EXPECT_FALSE(Shown("LanguagePage"));
    EXPECT_TRUE(Shown("SoundPage"));
    EXPECT_TRUE(Selected("Tab_tab_sound"));
    EXPECT_FALSE(Selected("Tab_tab_language"));
    Click("Tab_tab_language");
    EXPECT_TRUE(Shown("LanguagePage"));
    Click("SetupBack");
    Frames(1);
    EXPECT_EQ(m_runtime->findObject("SetupCanvas"), nullptr);
    EXPECT_NE(m_runtime->findObject("MainCanvas"), nullptr);
}

TEST_F(SetupAdventureScreens, ALocaleChosenIsStoredAndChangesTheTexts)
{
    Open("SetupButton", "SetupCanvas", "SetupUI");
    EXPECT_TRUE(Selected("Locale_en-us"));
    const struct {
        const char* code;
        const char* button;
    } choices[] = {{"zh-cn", "Locale_zh-cn"}, {"es-es", "Locale_es-es"}, {"zh-tw", "Locale_zh-tw"}};
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.code);
        Click(choice.button);
        EXPECT_TRUE(Selected(choice.button));
        EXPECT_FALSE(Selected("Locale_en-us"));
        EXPECT_EQ(LocaleManager::CurrentLocale, choice.code);
        EXPECT_EQ(XMLManage::Instance().getVal(LocaleManager::Key), choice.code);
        EXPECT_EQ(TextOf("SetupTitle"), Text("Setup", "title"));
    }
    // Back on the main screen, which is built again in the chosen texts.
    Click("SetupBack");
    Frames(2);
    ASSERT_NE(m_runtime->findObject("MainCanvas"), nullptr);
    EXPECT_EQ(TextOf("Title"), Text("MainScreen", "title"));
    EXPECT_NE(TextOf("Title"), "(no text Title)");
    // Opened again, the screen shows the stored choice.
    Click("SetupButton");
    Frames(1);
    EXPECT_TRUE(Selected("Locale_zh-tw"));
    EXPECT_FALSE(Selected("Locale_en-us"));
}

TEST_F(SetupAdventureScreens, AVolumeSetIsStoredAndShownAgainOnReopening)
{
    Open("SetupButton", "SetupCanvas", "SetupUI");
    Click("Tab_tab_sound");
    EXPECT_EQ(ValueShown("MusicSlider"), "50");
    const struct {
        const char* slider;
        const std::string& key;
        float at;
        const char* shown;
    } rows[] = {{"MusicSlider", AudioManager::KeyMusicVolume, 0.25F, "25"},
                {"EffectSlider", AudioManager::KeyEffectVolume, 0.8F, "80"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.slider);
        ClickAt(row.slider, row.at);
        EXPECT_NEAR(SliderValue(row.slider), row.at, 0.01F);
        EXPECT_NEAR(XMLManage::Instance().getFloatValue(row.key, -1.0F), row.at, 0.01F);
        EXPECT_NEAR(std::stof(ValueShown(row.slider)), row.at * 100.0F, 1.01F);
    }
    Click("SetupBack");
    Frames(1);
    // A new run of the client: the screen shows the stored volumes.
    Stop();
    StartAppUI::ResetProcessState();
    Start();
    Open("SetupButton", "SetupCanvas", "SetupUI");
    Click("Tab_tab_sound");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.slider);
        EXPECT_NEAR(SliderValue(row.slider), row.at, 0.01F);
        EXPECT_NEAR(std::stof(ValueShown(row.slider)), row.at * 100.0F, 1.01F);
    }
}

// A drag plays at every step and writes the settings once: when the slider is
// let go, or, when the client quits while it is held, as the client ends.
TEST_F(SetupAdventureScreens, ADraggedVolumeIsStoredOnceWhenLetGoOrWhenTheClientQuits)
{
    const struct {
        const char* name;
        const char* slider;
        const std::string& key;
        bool quitMidDrag;
    } cases[] = {{"music, let go", "MusicSlider", AudioManager::KeyMusicVolume, false},
                 {"effects, let go", "EffectSlider", AudioManager::KeyEffectVolume, false},
                 {"music, quit while held", "MusicSlider", AudioManager::KeyMusicVolume, true}};
    const float steps[] = {0.1F, 0.3F, 0.6F, 0.9F};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("SetupButton", "SetupCanvas", "SetupUI");
        Click("Tab_tab_sound");
        const std::string stored = XMLManage::Instance().getVal(c.key);
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            float x = 0.0F;
            float y = 0.0F;
            ASSERT_NO_FATAL_FAILURE(PointIn(c.slider, steps[i], 0.5F, x, y));
            if (i == 0)
                m_input->pointerDown(Engine::kMousePointerId, x, y);
            else
                m_input->pointerMove(Engine::kMousePointerId, x, y);
            Frame();
            EXPECT_NEAR(SliderValue(c.slider), steps[i], 0.01F) << i;
            ASSERT_TRUE(AudioManager::Am);
            const Engine::AudioSource* source =
                c.key == AudioManager::KeyMusicVolume ? AudioManager::Am->MusicPlayer : AudioManager::Am->SoundPlayer;
            ASSERT_NE(source, nullptr);
            EXPECT_NEAR(source->volume(), steps[i], 0.01F) << "plays at step " << i;
            EXPECT_EQ(XMLManage::Instance().getVal(c.key), stored) << "written at step " << i;
        }
        if (c.quitMidDrag) {
            Stop();
        } else {
            float x = 0.0F;
            float y = 0.0F;
            ASSERT_NO_FATAL_FAILURE(PointIn(c.slider, 0.9F, 0.5F, x, y));
            m_input->pointerUp(Engine::kMousePointerId, x, y);
            Frame();
        }
        EXPECT_NEAR(XMLManage::Instance().getFloatValue(c.key, -1.0F), 0.9F, 0.01F);
        // The next case starts from a new run with its own stored value.
        XMLManage::Instance().Change(c.key, "0.5");
        Stop();
        StartAppUI::ResetProcessState();
        Start();
        m_input->pointerUp(Engine::kMousePointerId, 0.0F, 0.0F); // a pointer the last run kept held
    }
}

TEST_F(SetupAdventureScreens, TheAdventureMapShowsATowerPerShippedStage)
{
    Open("AdventureButton", "AdventureMapCanvas", "AdventureMapUI");
    // The stages of the shipped adventure table, in its order.
    std::ifstream table(std::filesystem::path(CLIENT_SOURCE_DIR) / "data/Res/Json/basic_adventure.json");
    ASSERT_TRUE(table);
    const std::string content((std::istreambuf_iterator<char>(table)), std::istreambuf_iterator<char>());
    const struct {
        int id;
        const char* name;
    } stages[] = {{2001, "Swift springs"}, {2002, "Hold the bridge"}, {2003, "Treasure cove"}, {2004, "Crystal duel"}};
    int index = 0;
    for (const auto& stage : stages) {
        ++index;
        SCOPED_TRACE(stage.id);
        EXPECT_NE(content.find("[" + std::to_string(stage.id) + ", \"" + stage.name + "\""), std::string::npos);
        Engine::GameObject* tower = m_runtime->findObject("Tower_" + std::to_string(stage.id));
        ASSERT_NE(tower, nullptr);
        const AdventureTowerView* view = nullptr;
        for (std::size_t i = 0; i < tower->childCount() && view == nullptr; ++i)
            view = tower->child(i)->getComponent<AdventureTowerView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->id, stage.id);
        EXPECT_EQ(view->Name(), std::to_string(index));
        // No stage is cleared yet: the first is open, with the player's head
        // on it, and the ones after it locked; stages 2002 and 2004 show the
        // card they reward.
        EXPECT_EQ(view->Animation(), index == 1 ? "1" : "0");
        ASSERT_TRUE(view->skeletonGraphic);
        const Engine::Transform& graphic = view->skeletonGraphic->transform();
        ASSERT_NE(graphic.find("imgHead/imgFrame"), nullptr);
        EXPECT_EQ(graphic.find("imgHead")->gameObject().activeSelf(), index == 1);
        const Engine::Transform* card = graphic.find("imgRewardCard");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->gameObject().activeSelf(), stage.id == 2002 || stage.id == 2004);
        const Engine::Transform* cardName = card->find("imgCard/cardPnl/lblName");
        ASSERT_NE(cardName, nullptr);
        if (stage.id == 2002) {
            EXPECT_EQ(cardName->gameObject().getComponent<Engine::Text>()->text(), "Archer");
        }
        EXPECT_EQ(TextOf("StageName_" + std::to_string(stage.id)), stage.name);
    }
    // The tower applies its stage's name to its label on the next frame.
    EXPECT_EQ(TextOf("StageLabel"), "第1关");
    // The race view stands in the world before its camera, which draws into
    // the race plate's raw image.
    Engine::GameObject* race = m_runtime->findObject("RaceView");
    ASSERT_NE(race, nullptr);
    ASSERT_NE(race->getComponent<RaceView>(), nullptr);
    Engine::GameObject* eye = m_runtime->findObject("RaceCamera");
    Engine::GameObject* image = m_runtime->findObject("RaceImage");
    ASSERT_NE(eye, nullptr);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(eye->getComponent<Engine::Camera>()->targetTexture(), nullptr);
    EXPECT_EQ(eye->getComponent<Engine::Camera>()->targetTexture(),
              image->getComponent<Engine::RawImage>()->renderTexture());
    EXPECT_EQ(TextOf("MapStatus"), Text("AdventureMap", "choose"));
    // Only the first stage is open in a new run: a later one's click starts nothing.
    Engine::LogCapture log;
    Click("Tower_2003");
    EXPECT_EQ(TextOf("MapStatus"), "Stage 2003 is locked: win the stage before it first");
    EXPECT_EQ(log.count(Engine::LogLevel::Warning, "adventure stage 2003 is locked"), 1);
    EXPECT_EQ(m_runtime->findObject("BattleLoadCanvas"), nullptr);
    EXPECT_FALSE(m_battles->Pending());
    Click("MapBack");
    Frames(1);
    EXPECT_EQ(m_runtime->findObject("AdventureMapCanvas"), nullptr);
    EXPECT_EQ(m_runtime->findObject("RaceStage"), nullptr) << "the race figure and its camera go with the screen";
    EXPECT_NE(m_runtime->findObject("MainCanvas"), nullptr);
}

// A stage won opens the next one; a stage lost, or one the client cannot
// start, leaves the next one locked.
TEST_F(SetupAdventureScreens, AStageWonOpensTheNextOneAndAStageThatCannotStartIsRefused)
{
    auto stages = std::make_shared<StageLauncher>();
    stages->refused = {2003};
    BattleLauncher::Install(stages);
    Open("AdventureButton", "AdventureMapCanvas", "AdventureMapUI");
    Engine::LogCapture log;
    const auto play = [&](const char* tower) {
        Click(tower);
        ASSERT_NE(m_runtime->findObject("BattleLoadCanvas"), nullptr) << tower;
        for (int n = 0; n < 600 && m_runtime->findObject("BattleLoadCanvas") != nullptr; ++n)
            Frame();
        Frames(2);
    };
    // The state animations of the four towers, in stage order (0 locked, 1 open, 2 cleared).
    const auto states = [&] {
        std::string shown;
        for (const char* id : {"2001", "2002", "2003", "2004"}) {
            Engine::GameObject* tower = m_runtime->findObject(std::string("Tower_") + id);
            const AdventureTowerView* view = nullptr;
            for (std::size_t i = 0; tower && i < tower->childCount() && view == nullptr; ++i)
                view = tower->child(i)->getComponent<AdventureTowerView>();
            shown += view ? view->Animation() : "?";
        }
        return shown;
    };
    EXPECT_EQ(states(), "1000");
    stages->win = false;
    play("Tower_2001");
    EXPECT_EQ(TextOf("MapStatus"), "Stage 2001 not won: try again");
    EXPECT_EQ(states(), "1000");
    Click("Tower_2002");
    EXPECT_EQ(TextOf("MapStatus"), "Stage 2002 is locked: win the stage before it first");
    stages->win = true;
    play("Tower_2001");
    EXPECT_EQ(TextOf("MapStatus"), "Stage 2001 won");
    EXPECT_EQ(states(), "2100");
    play("Tower_2002");
    EXPECT_EQ(TextOf("MapStatus"), "Stage 2002 won");
    EXPECT_EQ(states(), "2210");
    // A cleared stage plays again; the stages ahead stay as they were.
    play("Tower_2001");
    EXPECT_EQ(states(), "2210");
    // The third stage is open now, but the client cannot start it.
    Click("Tower_2003");
    EXPECT_EQ(m_runtime->findObject("BattleLoadCanvas"), nullptr);
    EXPECT_EQ(TextOf("MapStatus"), "Stage 2003 cannot start");
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "adventure stage 2003 starts no battle: no row for 2003"), 1);
    EXPECT_EQ(stages->asked, (std::vector<std::int32_t>{2001, 2001, 2002, 2001}));
    // Opened again, the map keeps the stages won.
    Click("MapBack");
    Frames(1);
    Click("AdventureButton");
    Frames(1);
    EXPECT_EQ(states(), "2210");
    Click("Tower_2004");
    EXPECT_EQ(TextOf("MapStatus"), "Stage 2004 is locked: win the stage before it first");
    play("Tower_2002");
    EXPECT_EQ(stages->asked.back(), 2002);
}

} // namespace
