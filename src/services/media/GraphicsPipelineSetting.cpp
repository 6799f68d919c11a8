/*
 * Connects a settings panel's sliders, dropdowns and toggles to the engine's quality settings, the
 * main camera and the audio sources. start attaches the listeners and then prepares the
 * post-processing profile; from then on each widget change runs one handler that applies the value
 * at once. Handlers for post effects depend on m_volume, which start sets only when there is a
 * main camera. Nothing here writes to the settings file.
 */
#include "services/media/GraphicsPipelineSetting.h"

#include "services/media/AudioManager.h"
#include "services/ui/SliderView.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/quality/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

namespace {

Engine::QualitySettings& settings() { return Engine::Runtime::current()->quality(); }

// The member pointer picks which of the manager's sources to set, so one function serves music,
// effects and voice. The manager is looked up on each call, and without one the value is dropped.
// Only the source's volume changes: the manager's on/off flags and stored volumes stay as they
// are.
void setSourceVolume(Engine::AudioSource* AudioManager::*source, float value)
{
    AudioManager* manager = AudioManager::Am.get();
    if (manager != nullptr && manager->*source != nullptr)
        (manager->*source)->setVolume(value);
}

} // namespace

namespace {

// The first Text of the object's children, depth first.
Engine::Text* FirstTextBelow(const Engine::Transform& parent)
{
    // Each child is checked before its own children, and its whole subtree before the next
    // sibling. The parent's own Text is not considered.
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        const Engine::Transform* child = parent.child(i);
        if (Engine::Text* text = child->gameObject().getComponent<Engine::Text>())
            return text;
        if (Engine::Text* text = FirstTextBelow(*child))
            return text;
    }
    return nullptr;
}

} // namespace

void GraphicsPipelineSetting::start()
{
    // Widgets left unset are skipped, so a panel may lack some of them. The listener holds a
    // handle, not a bare this, because the widget may outlive the panel; a call after that does
    // nothing.
    auto bind = [this](SliderView* slider, void (GraphicsPipelineSetting::*handler)(float)) {
        if (slider == nullptr)
            return;
        Engine::Handle<GraphicsPipelineSetting> self(this);
        slider->AddValueChangedListener([self, handler](float value) {
            if (GraphicsPipelineSetting* panel = self.get())
                (panel->*handler)(value);
        });
    };
    bind(sliderVisualFiled, &GraphicsPipelineSetting::OnVisualFieldValueChanged);
    bind(sliderMusic, &GraphicsPipelineSetting::OnMusicValueChanged);
    bind(sliderEffects, &GraphicsPipelineSetting::OnEffectsValueChanged);
    bind(sliderVoice, &GraphicsPipelineSetting::OnVoiceValueChanged);
    bind(sliderPoisonRing, &GraphicsPipelineSetting::OnPoisonRingValueChanged);
    auto bindDropdown = [this](Engine::Dropdown* dropdown, void (GraphicsPipelineSetting::*handler)(int)) {
        if (dropdown == nullptr)
            return;
        Engine::Handle<GraphicsPipelineSetting> self(this);
        dropdown->addListener([self, handler](int index) {
            if (GraphicsPipelineSetting* panel = self.get())
                (panel->*handler)(index);
        });
    };
    bindDropdown(dropdownQuality, &GraphicsPipelineSetting::OnQualityDropDownValueChanged);
    bindDropdown(dropdownSMAA, &GraphicsPipelineSetting::OnSMAADropDownValueChanged);
    bindDropdown(dropdownMSAA, &GraphicsPipelineSetting::OnMSAADropDownValueChanged);
    bindDropdown(dropdownResolution, &GraphicsPipelineSetting::OnResolutioDropDownValueChanged);
    auto bindToggle = [this](Engine::Toggle* toggle, void (GraphicsPipelineSetting::*handler)(bool)) {
        if (toggle == nullptr)
            return;
        // Sets the label for the initial state, since the listener below only runs on later
        // changes.
        SetToggleLabel(*toggle);
        Engine::Handle<GraphicsPipelineSetting> self(this);
        toggle->addListener([self, handler](bool on) {
            if (GraphicsPipelineSetting* panel = self.get())
                (panel->*handler)(on);
        });
    };
    bindToggle(toggleBloom, &GraphicsPipelineSetting::OnBloomValueChanged);
    bindToggle(toggleMotionBlur, &GraphicsPipelineSetting::OnMotionBlurValueChanged);

    Engine::Runtime& runtime = *Engine::Runtime::current();
    // A camera assigned beforehand wins over the runtime's main camera.
    if (MainCamera == nullptr)
        MainCamera = runtime.rendering().mainCamera();
    if (MainCamera != nullptr) {
        // The same object that settings() returns. It doubles as the sign that the profile has
        // been prepared: while it is null, handlers leave post effects alone.
        m_volume = &runtime.quality();
        Engine::QualitySettings::PostProcessing& post = m_volume->editPostProcessing();
        post.enabled = true;
        // Effects missing from the profile are added, active, with the panel's
        // values; those present keep their own.
        if (!post.bloom.present) {
            post.bloom.present = true;
            post.bloom.active = true;
            post.bloom.intensity = 2.0f;
            post.bloom.clamp = 0.9f;
        }
        if (!post.motionBlur.present) {
            post.motionBlur.present = true;
            post.motionBlur.active = true;
            post.motionBlur.quality = Engine::QualitySettings::MotionBlur::Quality::High;
            post.motionBlur.intensity = 1.0f;
            post.motionBlur.clamp = 0.05f;
        }
        if (!post.depthOfField.present) {
            post.depthOfField.present = true;
            post.depthOfField.active = true;
            post.depthOfField.mode = Engine::QualitySettings::DepthOfField::Mode::Bokeh;
            post.depthOfField.focusDistance = 40.0f;
            post.depthOfField.focalLength = 300.0f;
            post.depthOfField.aperture = 10.0f;
            post.depthOfField.bladeRotation = 40.0f;
        }
        // Takes over the camera's present angle, so the panel starts from what is shown without
        // changing it.
        VisualField = MainCamera->fieldOfView();
    }
    SSAA = 1.0f;
}

void GraphicsPipelineSetting::OnQualityDropDownValueChanged(int index)
{
    QualitySetting = index;
    // The level is set even without a prepared profile; only the effect switches below need one.
    settings().setLevel(index, true);
    if (m_volume == nullptr)
        return;
    Engine::QualitySettings::PostProcessing& post = m_volume->editPostProcessing();
    post.enabled = true;
    // Lower indexes keep more effects: 0 has all three, 1 drops bloom, 2 leaves only depth of
    // field, and from 3 on all are off. This overrides what the bloom and motion blur toggles set
    // before, and their labels are not refreshed here.
    post.bloom.active = index == 0;
    post.motionBlur.active = index < 2;
    post.depthOfField.active = index < 3;
}

void GraphicsPipelineSetting::OnSMAADropDownValueChanged(int index)
{
    using AA = Engine::QualitySettings::AntiAliasing;
    // The index is remembered even when it is out of range, but the engine's mode then stays as it
    // was.
    Setting_AntiAliasing_Set = index;
    // The order must match the dropdown's entries; index 3, for example, selects SmaaMedium. A new
    // mode also needs the bound below raised.
    static constexpr AA kModes[] = {AA::None, AA::Fxaa, AA::SmaaLow, AA::SmaaMedium, AA::SmaaHigh};
    if (index >= 0 && index < 5)
        settings().setAntiAliasing(kModes[index]);
}

void GraphicsPipelineSetting::OnMSAADropDownValueChanged(int index)
{
    MSAA = index;
    // Maps the entry to a sample count, so index 2 gives 4 samples. MSAA holds the index, not the
    // count.
    static constexpr int kSamples[] = {1, 2, 4, 8};
    if (index >= 0 && index < 4)
        settings().setMsaaSamples(kSamples[index]);
}

void GraphicsPipelineSetting::OnResolutioDropDownValueChanged(int index)
{
    static constexpr float kScales[] = {0.5f, 1.0f, 2.0f};
    // Unlike the two handlers above, an index outside the table is not ignored but resets the
    // scale to 1. SSAA holds the factor itself: index 0 gives 0.5, index 2 gives 2.
    SSAA = index >= 0 && index < 3 ? kScales[index] : 1.0f;
    settings().setRenderScale(SSAA);
}

void GraphicsPipelineSetting::OnVisualFieldValueChanged(float value)
{
    // Remembered even without a camera, in which case nothing on screen changes.
    VisualField = value;
    if (MainCamera != nullptr)
        MainCamera->setFieldOfView(value);
}

void GraphicsPipelineSetting::OnBloomValueChanged(bool on)
{
    if (m_volume != nullptr)
        m_volume->editPostProcessing().bloom.active = on;
    // The label follows the toggle even when there is no profile to change.
    if (toggleBloom != nullptr)
        SetToggleLabel(*toggleBloom);
}

void GraphicsPipelineSetting::OnMotionBlurValueChanged(bool on)
{
    if (m_volume != nullptr)
        m_volume->editPostProcessing().motionBlur.active = on;
    if (toggleMotionBlur != nullptr)
        SetToggleLabel(*toggleMotionBlur);
}

void GraphicsPipelineSetting::SetToggleLabel(const Engine::Toggle& toggle)
{
    // The text comes from the toggle's current state, so the toggle must already hold its new
    // value when this runs. A toggle without a Text below it is left alone.
    if (Engine::Text* label = FirstTextBelow(toggle.transform()))
        label->setText(ToggleLabel(toggle.isOn()));
}

void GraphicsPipelineSetting::OnMusicValueChanged(float value) { setSourceVolume(&AudioManager::MusicPlayer, value); }
void GraphicsPipelineSetting::OnEffectsValueChanged(float value) { setSourceVolume(&AudioManager::SoundPlayer, value); }
void GraphicsPipelineSetting::OnVoiceValueChanged(float value) { setSourceVolume(&AudioManager::VoicePlayer, value); }
void GraphicsPipelineSetting::OnPoisonRingValueChanged(float) {}
