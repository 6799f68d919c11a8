/*
 * Checks the stored display quality, the listeners told of a change, and the graphics panel that
 * edits quality, post-processing, camera and volumes. DisplayQualitySetting sets the engine's
 * level, writes it to XMLManage and tells its static listener list, while the panel's quality
 * drop-down sets the level and the effects without storing or telling. Settings live in a
 * temporary directory. As the listener list outlives a test, the fixture compares its size before
 * and after. Components need one step to start before they react.
 */
#include "ServicesTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/quality/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/config/DownloadConfig.h"
#include "services/config/XMLManage.h"
#include "services/locale/LocaleManager.h"
#include "services/media/AudioManager.h"
#include "services/media/DisplayQualitySetting.h"
#include "services/media/GraphicsPipelineSetting.h"
#include "services/media/OnGraphicQualityChanged.h"
#include "services/media/OnGraphicQualityChanged_HeroShadow.h"
#include "services/ui/SliderView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DisplayQualitySettingTest : public ServicesTest::EngineFixture {
protected:
    void SetUp() override
    {
        // The path is set before the reset, so that the instance used afterwards works in this
        // test's directory.
        DownloadConfig::downLoadPath = m_data.path();
        XMLManage::ResetInstance();
    }
    void TearDown() override
    {
        // The engine goes first: its components have to be destroyed, and their listeners removed,
        // before the list is counted.
        ServicesTest::EngineFixture::TearDown();
        XMLManage::ResetInstance();
        // Every component removes its listener when destroyed.
        EXPECT_EQ(DisplayQualitySetting::changeQualityListener.size(), m_listenersBefore);
    }

    // Empty text when no level is stored.
    std::string stored() { return XMLManage::Instance().getVal(DisplayQualitySetting::KeyQuality); }

    ServicesTest::TempDir m_data;
    // Members are built before SetUp runs, so this one sees the path as it was before the fixture
    // changed it.
    ServicesTest::Restore<std::string> m_savedPath{DownloadConfig::downLoadPath};
    ServicesTest::Restore<std::function<void()>> m_savedVoiceReset{LocaleManager::ClearLocaleVoiceNull};
    // Taken as a baseline, so listeners that were there before the test do not matter; only a
    // change in the count fails.
    std::size_t m_listenersBefore = DisplayQualitySetting::changeQualityListener.size();
};

TEST_F(DisplayQualitySettingTest, InitAppliesTheStoredLevel)
{
    struct Case {
        const char* name;
        std::string stored; // empty: none
        int level;
        std::string written;
        int errors;
        int warnings;
    };
    // Text that is no number is an error and gives level 0; a number outside the list is a warning
    // and goes to the nearest end, 9 to 3 and -1 to 0. In each case the level applied is also the
    // one written back.
    const std::vector<Case> cases = {
        {"nothing stored", "", 0, "0", 0, 0},   {"level 2", "2", 2, "2", 0, 0},
        {"not a number", "high", 0, "0", 1, 0}, {"beyond the list", "9", 3, "3", 0, 1},
        {"negative", "-1", 0, "0", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // None of the cases expects level 1, so a level that was never applied is noticed.
        runtime().quality().setLevel(1);
        if (!c.stored.empty())
            XMLManage::Instance().Change(DisplayQualitySetting::KeyQuality, c.stored);
        int told = 0;
        auto handle = DisplayQualitySetting::changeQualityListener.add([&] { ++told; });
        // Starts after the stored value is written, so only what InitDisplayQuality logs is
        // counted.
        Engine::LogCapture capture;
        DisplayQualitySetting::InitDisplayQuality();
        DisplayQualitySetting::changeQualityListener.remove(handle);
        EXPECT_EQ(runtime().quality().level(), c.level);
        EXPECT_EQ(stored(), c.written);
        EXPECT_EQ(told, 1);
        EXPECT_EQ(capture.count(Engine::LogLevel::Error), c.errors);
        EXPECT_EQ(capture.count(Engine::LogLevel::Warning), c.warnings);
        // Back to nothing stored, since the cases share one instance and the next must not read
        // this one's level.
        XMLManage::Instance().Change(DisplayQualitySetting::KeyQuality, "");
    }
}

TEST_F(DisplayQualitySettingTest, ListenersAreToldInRegistrationOrder)
{
    std::vector<int> order;
    // Captured by reference: the second listener looks up handles[2] only when it is told, and by
    // then the third has been added.
    std::vector<QualityChangeListeners::Handle> handles;
    handles.push_back(DisplayQualitySetting::changeQualityListener.add([&] { order.push_back(1); }));
    // The second removes the third during the round: the third is not told.
    handles.push_back(DisplayQualitySetting::changeQualityListener.add([&] {
        order.push_back(2);
        DisplayQualitySetting::changeQualityListener.remove(handles[2]);
    }));
    handles.push_back(DisplayQualitySetting::changeQualityListener.add([&] { order.push_back(3); }));
    DisplayQualitySetting::ChangeDisplayQuality(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The third handle was already removed during the round, so removing it again must do no harm.
    for (auto handle : handles)
        DisplayQualitySetting::changeQualityListener.remove(handle);
}

TEST_F(DisplayQualitySettingTest, ChangeRebuildsActiveObjectsForOneFrame)
{
    Engine::GameObject* plain = runtime().createObject("plain");
    plain->addComponent<OnGraphicQualityChanged>();
    Engine::GameObject* shadow = runtime().createObject("shadow");
    shadow->addComponent<OnGraphicQualityChanged_HeroShadow>();
    Engine::GameObject* inactive = runtime().createObject("inactive");
    inactive->addComponent<OnGraphicQualityChanged>();
    Engine::GameObject* gone = runtime().createObject("gone");
    gone->addComponent<OnGraphicQualityChanged>();
    // The components have to be running before two of the objects are switched off or destroyed.
    step();
    inactive->setActive(false);
    gone->destroy();
    step();

    // The active objects are switched off at once and come back with the next step, which makes
    // them rebuild for the new level.
    DisplayQualitySetting::ChangeDisplayQuality(2);
    EXPECT_EQ(stored(), "2");
    EXPECT_EQ(runtime().quality().level(), 2);
    EXPECT_FALSE(plain->activeSelf());
    EXPECT_FALSE(shadow->activeSelf());
    // It was inactive before the change and must stay so: only objects the change itself switched
    // off are switched on again.
    EXPECT_FALSE(inactive->activeSelf());
    step();
    EXPECT_TRUE(plain->activeSelf());
    EXPECT_TRUE(shadow->activeSelf());
    EXPECT_FALSE(inactive->activeSelf());

    // An object destroyed while it waits stays gone, nothing touched.
    DisplayQualitySetting::ChangeDisplayQuality(1);
    plain->destroy();
    steps(2);
    EXPECT_EQ(runtime().findObject("plain"), nullptr);
    EXPECT_TRUE(shadow->activeSelf());
    shadow->destroy();
    inactive->destroy();
    step();
}

// Shares the listener count and the temporary settings of the fixture above, and adds a panel with
// a main camera.
class GraphicsPipelineSettingTest : public DisplayQualitySettingTest {
protected:
    // The camera is created before the panel because the panel looks for it when it starts, which
    // happens in the step. The reference belongs to the runtime and lasts as long as the panel
    // object.
    GraphicsPipelineSetting& panel(bool withCamera = true)
    {
        if (withCamera) {
            Engine::GameObject* cameraObject = runtime().createObject("Main Camera");
            m_camera = cameraObject->addComponent<Engine::Camera>();
            m_camera->setMain(true);
            m_camera->setFieldOfView(55.0f);
        }
        auto* result = runtime().createObject("Panel")->addComponent<GraphicsPipelineSetting>();
        step();
        return *result;
    }
    const Engine::QualitySettings::PostProcessing& post() { return runtime().quality().postProcessing(); }

    // Stays null when the panel is made without a camera.
    Engine::Camera* m_camera = nullptr;
};

TEST_F(GraphicsPipelineSettingTest, StartAddsTheMissingEffects)
{
    // Bloom is there before the panel starts, so starting may only add the other effects and must
    // not reset its intensity of 0.7 or its clamp of 3.
    Engine::QualitySettings::Bloom& bloom = runtime().quality().editPostProcessing().bloom;
    bloom.present = true;
    bloom.intensity = 0.7f;
    bloom.clamp = 3.0f;
    GraphicsPipelineSetting& p = panel();
    EXPECT_TRUE(p.hasVolume());
    EXPECT_EQ(p.MainCamera, m_camera);
    // Read from the camera, which the helper set to 55, and not a default of the panel.
    EXPECT_FLOAT_EQ(p.VisualField, 55.0f);
    EXPECT_FLOAT_EQ(p.SSAA, 1.0f);
    EXPECT_TRUE(post().enabled);
    EXPECT_FLOAT_EQ(post().bloom.intensity, 0.7f); // its own settings kept
    EXPECT_FLOAT_EQ(post().bloom.clamp, 3.0f);
    // Motion blur and depth of field were not set up beforehand, so these values are the ones the
    // panel brings.
    EXPECT_TRUE(post().motionBlur.present && post().motionBlur.active);
    EXPECT_EQ(post().motionBlur.quality, Engine::QualitySettings::MotionBlur::Quality::High);
    EXPECT_FLOAT_EQ(post().motionBlur.intensity, 1.0f);
    EXPECT_FLOAT_EQ(post().motionBlur.clamp, 0.05f);
    EXPECT_EQ(post().depthOfField.mode, Engine::QualitySettings::DepthOfField::Mode::Bokeh);
    EXPECT_FLOAT_EQ(post().depthOfField.focusDistance, 40.0f);
    EXPECT_FLOAT_EQ(post().depthOfField.focalLength, 300.0f);
    EXPECT_FLOAT_EQ(post().depthOfField.aperture, 10.0f);
    EXPECT_FLOAT_EQ(post().depthOfField.bladeRotation, 40.0f);
}

TEST_F(GraphicsPipelineSettingTest, QualityIndexSwitchesEffects)
{
    struct Case {
        int index;
        bool bloom, motionBlur, depthOfField;
    };
    // Each step up the list drops one more effect: first bloom, then motion blur, then depth of
    // field, so index 3 has none.
    const std::vector<Case> cases = {
        {0, true, true, true}, {1, false, true, true}, {2, false, false, true}, {3, false, false, false}};
    GraphicsPipelineSetting& p = panel();
    // Counts notifications, to set this path apart from ChangeDisplayQuality, which does tell and
    // store.
    int told = 0;
    auto handle = DisplayQualitySetting::changeQualityListener.add([&] { ++told; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        p.OnQualityDropDownValueChanged(c.index);
        EXPECT_EQ(p.QualitySetting, c.index);
        EXPECT_EQ(runtime().quality().level(), c.index);
        EXPECT_EQ(post().bloom.active, c.bloom);
        EXPECT_EQ(post().motionBlur.active, c.motionBlur);
        EXPECT_EQ(post().depthOfField.active, c.depthOfField);
    }
    DisplayQualitySetting::changeQualityListener.remove(handle);
    EXPECT_EQ(told, 0);      // listeners are not told
    EXPECT_EQ(stored(), ""); // nothing is stored
    // The last index left the effects off; a toggle brings back its own effect without changing
    // the index.
    p.OnBloomValueChanged(true);
    EXPECT_TRUE(post().bloom.active);
    p.OnMotionBlurValueChanged(true);
    EXPECT_TRUE(post().motionBlur.active);
    EXPECT_STREQ(GraphicsPipelineSetting::ToggleLabel(true), "On");
    EXPECT_STREQ(GraphicsPipelineSetting::ToggleLabel(false), "Off");
}

TEST_F(GraphicsPipelineSettingTest, DropDownsAndTogglesPresentAreBoundWithTheirLabels)
{
    Engine::GameObject* cameraObject = runtime().createObject("Main Camera");
    cameraObject->addComponent<Engine::Camera>()->setMain(true);
    Engine::GameObject* panelObject = runtime().createObject("Panel");
    auto* quality = runtime().createObject("Quality", &panelObject->transform())->addComponent<Engine::Dropdown>();
    quality->addOptions({"high", "medium", "low", "lowest"});
    auto* resolution =
        runtime().createObject("Resolution", &panelObject->transform())->addComponent<Engine::Dropdown>();
    resolution->addOptions({"half", "full", "double"});
    // Set without notifying, so that preparing the controls does not already run what the test
    // wants to see later.
    resolution->setValueWithoutNotify(1);
    Engine::GameObject* bloomObject = runtime().createObject("Bloom", &panelObject->transform());
    auto* bloom = bloomObject->addComponent<Engine::Toggle>();
    bloom->setIsOnWithoutNotify(true);
    // The panel is handed only the toggle and has to find this label itself, two levels below it.
    Engine::GameObject* background = runtime().createObject("Background", &bloomObject->transform());
    auto* label = runtime().createObject("Label", &background->transform())->addComponent<Engine::Text>();
    // The controls are assigned before the step, since they are bound when the panel starts. Those
    // left null are skipped.
    auto* p = panelObject->addComponent<GraphicsPipelineSetting>();
    p->dropdownQuality = quality;
    p->dropdownResolution = resolution;
    p->toggleBloom = bloom; // the motion-blur toggle and the other drop-downs are absent
    step();
    EXPECT_EQ(label->text(), "On") << "the label follows the state when the panel starts";

    // Setting the value on the control goes through the bound handler: index 3 switches bloom off
    // along with the level.
    quality->setValue(3);
    EXPECT_EQ(runtime().quality().level(), 3);
    EXPECT_FALSE(post().bloom.active);
    resolution->setValue(2);
    EXPECT_FLOAT_EQ(runtime().quality().renderScale(), 2.0f);
    bloom->setIsOn(false);
    EXPECT_FALSE(post().bloom.active);
    EXPECT_EQ(label->text(), "Off");
    bloom->setIsOn(true);
    EXPECT_TRUE(post().bloom.active);
    EXPECT_EQ(label->text(), "On");
}

TEST_F(GraphicsPipelineSettingTest, WithoutACameraTheEffectsAreLeftAlone)
{
    // The level and the panel's own VisualField still change, but no effect is added or enabled
    // and there is no camera to receive the angle.
    GraphicsPipelineSetting& p = panel(false);
    EXPECT_FALSE(p.hasVolume());
    p.OnQualityDropDownValueChanged(3);
    p.OnBloomValueChanged(true);
    p.OnVisualFieldValueChanged(70.0f);
    EXPECT_EQ(runtime().quality().level(), 3);
    EXPECT_FALSE(post().bloom.present);
    EXPECT_FALSE(post().bloom.active);
    EXPECT_FALSE(post().enabled);
    EXPECT_FLOAT_EQ(p.VisualField, 70.0f);
}

TEST_F(GraphicsPipelineSettingTest, AntiAliasingMultisamplingAndScale)
{
    using AA = Engine::QualitySettings::AntiAliasing;
    GraphicsPipelineSetting& p = panel();
    // An index outside the list, here 7, gives no anti-aliasing, though the panel still keeps the
    // number it was given.
    const std::vector<std::pair<int, AA>> aa = {{1, AA::Fxaa},     {2, AA::SmaaLow}, {3, AA::SmaaMedium},
                                                {4, AA::SmaaHigh}, {0, AA::None},    {7, AA::None}};
    for (const auto& [index, mode] : aa) {
        SCOPED_TRACE(index);
        p.OnSMAADropDownValueChanged(index);
        EXPECT_EQ(p.Setting_AntiAliasing_Set, index);
        EXPECT_EQ(runtime().quality().antiAliasing(), mode);
    }
    // Indices 1 to 3 give 2, 4 and 8 samples; any other gives 1, below the range as well as above
    // it.
    const std::vector<std::pair<int, int>> msaa = {{1, 2}, {2, 4}, {3, 8}, {0, 1}, {-1, 1}, {4, 1}};
    for (const auto& [index, samples] : msaa) {
        SCOPED_TRACE(index);
        p.OnMSAADropDownValueChanged(index);
        EXPECT_EQ(p.MSAA, index);
        EXPECT_EQ(runtime().quality().msaaSamples(), samples);
    }
    // Index 5 falls back to 1.0. It follows a 2.0, so keeping the previous scale would be noticed.
    const std::vector<std::pair<int, float>> scale = {{0, 0.5f}, {2, 2.0f}, {1, 1.0f}, {2, 2.0f}, {5, 1.0f}};
    for (const auto& [index, value] : scale) {
        SCOPED_TRACE(index);
        p.OnResolutioDropDownValueChanged(index);
        EXPECT_FLOAT_EQ(p.SSAA, value);
        EXPECT_FLOAT_EQ(runtime().quality().renderScale(), value);
    }
    p.OnVisualFieldValueChanged(72.0f);
    EXPECT_FLOAT_EQ(m_camera->fieldOfView(), 72.0f);
}

TEST_F(GraphicsPipelineSettingTest, VolumeSlidersSetTheSourcesWithoutStoring)
{
    GraphicsPipelineSetting& p = panel();
    // The panel is used before an audio manager exists, which must pass without effect.
    p.OnMusicValueChanged(0.3f); // no audio manager: nothing happens
    auto* am = runtime().createObject("Audio")->addComponent<AudioManager>();
    step();
    p.OnMusicValueChanged(0.2f);
    p.OnEffectsValueChanged(0.3f);
    p.OnVoiceValueChanged(0.4f);
    // A value none of the others uses: had it reached one of the three players, the volumes below
    // would be wrong.
    p.OnPoisonRingValueChanged(0.9f);
    EXPECT_FLOAT_EQ(am->MusicPlayer->volume(), 0.2f);
    EXPECT_FLOAT_EQ(am->SoundPlayer->volume(), 0.3f);
    EXPECT_FLOAT_EQ(am->VoicePlayer->volume(), 0.4f);
    // The music player is at 0.2 while the stored volume is still 0.5, so moving the slider
    // changes only what is heard now.
    EXPECT_EQ(XMLManage::Instance().getVal(AudioManager::KeyMusicVolume), "0.5");
}

TEST_F(GraphicsPipelineSettingTest, PresentSlidersAreBoundAtStart)
{
    // The panel's fields take the SliderView, while the test moves the Slider on the same object.
    auto slider = [this](const char* name) {
        Engine::GameObject* o = runtime().createObject(name);
        o->addComponent<Engine::Slider>();
        return o->addComponent<SliderView>();
    };
    Engine::GameObject* cameraObject = runtime().createObject("Main Camera");
    auto* camera = cameraObject->addComponent<Engine::Camera>();
    camera->setMain(true);
    auto* am = runtime().createObject("Audio")->addComponent<AudioManager>();
    Engine::GameObject* panelObject = runtime().createObject("Panel", nullptr);
    // Inactive while its fields are filled, so the panel starts only once the sliders are in
    // place.
    panelObject->setActive(false);
    auto* p = panelObject->addComponent<GraphicsPipelineSetting>();
    p->sliderVisualFiled = slider("fov");
    p->sliderEffects = slider("effects");
    // the other sliders are missing
    panelObject->setActive(true);
    step();
    // The slider's value is passed on as it is: 0.75 becomes a field of view of 0.75, with no
    // scaling to degrees.
    p->sliderVisualFiled->getComponent<Engine::Slider>()->setValue(0.75f);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 0.75f);
    EXPECT_FLOAT_EQ(p->VisualField, 0.75f);
    p->sliderEffects->getComponent<Engine::Slider>()->setValue(0.25f);
    EXPECT_FLOAT_EQ(am->SoundPlayer->volume(), 0.25f);
    // The music slider is missing, so its player keeps the volume it started with.
    EXPECT_FLOAT_EQ(am->MusicPlayer->volume(), 0.5f);
}

} // namespace
