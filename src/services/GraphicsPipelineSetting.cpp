/*
 * Applies the graphics and sound choices of a settings panel to the engine. start() connects the
 * sliders, finds the camera and prepares the post-processing profile; the handlers then record a
 * choice and pass it on. The profile pointer m_volume is set only when a camera is found, and
 * handlers that edit post-processing skip that work while it is null. Dropdown handlers take the
 * position in their list, which small tables or comparisons translate into engine values.
 */
#include "services/GraphicsPipelineSetting.h"

#include "services/AudioManager.h"
#include "services/SliderView.h"

#include "engine/Runtime.h"
#include "engine/audio/AudioSource.h"
#include "engine/quality/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

namespace {

// Dereferences the current runtime unchecked, so one must exist before a handler calls this.
Engine::QualitySettings& settings() { return Engine::Runtime::current()->quality(); }

// Takes a pointer to member so that one function serves the music, effects and voice players.
// Nothing happens while the manager or the chosen player is null.
void setSourceVolume(Engine::AudioSource* AudioManager::*source, float value)
{
    AudioManager* manager = AudioManager::Am.get();
    if (manager != nullptr && manager->*source != nullptr)
        (manager->*source)->setVolume(value);
}

} // namespace

void GraphicsPipelineSetting::start()
{
    auto bind = [this](SliderView* slider, void (GraphicsPipelineSetting::*handler)(float)) {
        if (slider == nullptr)
            return;
        // The listener holds a handle instead of `this`, because the slider may outlive the panel;
        // a call after the panel is gone then finds null and does nothing.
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

    Engine::Runtime& runtime = *Engine::Runtime::current();
    // A camera assigned beforehand is kept; the main camera is only the fallback.
    if (MainCamera == nullptr)
        MainCamera = runtime.rendering().mainCamera();
    if (MainCamera != nullptr) {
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
        // Takes the starting value from the camera, so the field agrees with what is on screen
        // before the slider moves.
        VisualField = MainCamera->fieldOfView();
    }
    SSAA = 1.0f;
}

void GraphicsPipelineSetting::OnQualityDropDownValueChanged(int index)
{
    QualitySetting = index;
    settings().setLevel(index, true);
    if (m_volume == nullptr)
        return;
    Engine::QualitySettings::PostProcessing& post = m_volume->editPostProcessing();
    post.enabled = true;
    // Lower indices keep more effects: 0 has all three, 1 drops bloom, 2 leaves only depth of
    // field, and 3 or higher has none. This overwrites what the bloom and motion blur toggles set
    // before.
    post.bloom.active = index == 0;
    post.motionBlur.active = index < 2;
    post.depthOfField.active = index < 3;
}

void GraphicsPipelineSetting::OnSMAADropDownValueChanged(int index)
{
    using AA = Engine::QualitySettings::AntiAliasing;
    Setting_AntiAliasing_Set = index;
    // The order must match the dropdown's entries, and the bound below must follow the table's
    // length. An index outside it is still recorded but leaves the engine's mode as it was.
    static constexpr AA kModes[] = {AA::None, AA::Fxaa, AA::SmaaLow, AA::SmaaMedium, AA::SmaaHigh};
    if (index >= 0 && index < 5)
        settings().setAntiAliasing(kModes[index]);
}

void GraphicsPipelineSetting::OnMSAADropDownValueChanged(int index)
{
    MSAA = index;
    // Maps positions to sample counts, so index 2 gives 4 samples; an index out of range changes
    // no engine setting.
    static constexpr int kSamples[] = {1, 2, 4, 8};
    if (index >= 0 && index < 4)
        settings().setMsaaSamples(kSamples[index]);
}

void GraphicsPipelineSetting::OnResolutioDropDownValueChanged(int index)
{
    static constexpr float kScales[] = {0.5f, 1.0f, 2.0f};
    // Unlike the anti-aliasing handlers, an index out of range still takes effect here, as scale
    // 1.
    SSAA = index >= 0 && index < 3 ? kScales[index] : 1.0f;
    settings().setRenderScale(SSAA);
}

void GraphicsPipelineSetting::OnVisualFieldValueChanged(float value)
{
    VisualField = value;
    if (MainCamera != nullptr)
        MainCamera->setFieldOfView(value);
}

void GraphicsPipelineSetting::OnBloomValueChanged(bool on)
{
    if (m_volume != nullptr)
        m_volume->editPostProcessing().bloom.active = on;
}

void GraphicsPipelineSetting::OnMotionBlurValueChanged(bool on)
{
    if (m_volume != nullptr)
        m_volume->editPostProcessing().motionBlur.active = on;
}

void GraphicsPipelineSetting::OnMusicValueChanged(float value) { setSourceVolume(&AudioManager::MusicPlayer, value); }
void GraphicsPipelineSetting::OnEffectsValueChanged(float value) { setSourceVolume(&AudioManager::SoundPlayer, value); }
void GraphicsPipelineSetting::OnVoiceValueChanged(float value) { setSourceVolume(&AudioManager::VoicePlayer, value); }
void GraphicsPipelineSetting::OnPoisonRingValueChanged(float) {}
