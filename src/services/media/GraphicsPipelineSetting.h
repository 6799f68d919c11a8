#pragma once
// A tuning panel acting directly on the render settings: quality level,
// anti-aliasing, multisampling, render scale, field of view, bloom and motion
// blur, plus the three audio source volumes. Nothing it sets is stored. The
// post-processing volume is the runtime's post-processing profile, taken when
// the panel finds a camera. Controls are optional: each drop-down, toggle and
// slider present is bound when the panel starts. Main thread only.

#include "engine/Component.h"

namespace Engine {
class Camera;
class Dropdown;
class QualitySettings;
class Toggle;
} // namespace Engine

class SliderView;

class GraphicsPipelineSetting final : public Engine::Component {
public:
    // The camera to tune; the main camera when not set.
    Engine::Camera* MainCamera = nullptr;
    float VisualField = 0.0f; // degrees
    int QualitySetting = 0;
    int Setting_AntiAliasing_Set = 0;
    int MSAA = 0;
    float SSAA = 1.0f;
    SliderView* sliderVisualFiled = nullptr;
    SliderView* sliderMusic = nullptr;
    SliderView* sliderEffects = nullptr;
    SliderView* sliderVoice = nullptr;
    SliderView* sliderPoisonRing = nullptr;
    // Optional drop-downs and toggles, bound to their handlers when the panel
    // starts; a toggle's text label (the first Text below it) reads "On" or "Off".
    Engine::Dropdown* dropdownQuality = nullptr;
    Engine::Toggle* toggleBloom = nullptr;
    Engine::Toggle* toggleMotionBlur = nullptr;
    Engine::Dropdown* dropdownSMAA = nullptr;
    Engine::Dropdown* dropdownMSAA = nullptr;
    Engine::Dropdown* dropdownResolution = nullptr;

    // Level for this run only (not stored, listeners not told); bloom on only
    // at 0, motion blur below 2, depth of field below 3.
    void OnQualityDropDownValueChanged(int index);
    // 0 none, 1 FXAA, 2 to 4 SMAA low, medium, high.
    void OnSMAADropDownValueChanged(int index);
    // 0 one sample, 1 two, 2 four, 3 eight.
    void OnMSAADropDownValueChanged(int index);
    // Render scale 0.5, 1 or 2 for 0, 1, 2; 1 for any other index.
    void OnResolutioDropDownValueChanged(int index);
    void OnVisualFieldValueChanged(float value);
    void OnBloomValueChanged(bool on);
    void OnMotionBlurValueChanged(bool on);
    void OnMusicValueChanged(float value);
    void OnEffectsValueChanged(float value);
    void OnVoiceValueChanged(float value);
    void OnPoisonRingValueChanged(float value);

    // The label of a toggle in the state `on`.
    [[nodiscard]] static const char* ToggleLabel(bool on) noexcept { return on ? "On" : "Off"; }
    // Whether a volume was found when the panel started.
    [[nodiscard]] bool hasVolume() const noexcept { return m_volume != nullptr; }

protected:
    void start() override;

private:
    static void SetToggleLabel(const Engine::Toggle& toggle);

    Engine::QualitySettings* m_volume = nullptr;
};
