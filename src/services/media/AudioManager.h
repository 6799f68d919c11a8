#pragma once
// The client's sound: background music, short effects and unit voices, one
// audio source each on the manager's object. Volumes and switches live in the
// settings file; clips load asynchronously from bundles by name. An effect of
// one name is not restarted within 0.1 s of its start, and voices stop being
// started while more than three play. Without a platform SDK the back key
// runs a two-press exit window (a hint, then quit). Main thread only.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class AudioClip;
class AudioSource;
class Object;
} // namespace Engine

class AudioManager final : public Engine::Component {
public:
    static inline const std::string KeyMusicVolume = "musicVolume";
    static constexpr float DefaultMusicVolume = 0.5f;
    static inline const std::string KeyMusicSwitch = "musicSwitch";
    static inline const std::string KeyEffectVolume = "effectVolume";
    static constexpr float DefaultEffectVolume = 0.5f;
    static inline const std::string KeyEffectSwitch = "effectSwitch";
    static inline const std::string KeyVoiceVolume = "voiceVolume";
    static constexpr float DefaultVoiceVolume = 0.5f;
    static inline const std::string KeyVoiceSwitch = "voiceSwitch";
    // The one live instance; null before the first is created and after it goes.
    static inline Engine::Handle<AudioManager> Am;
    // Set while the current locale has no voice bundle: voices are skipped.
    static inline bool LocaleVoiceNull = false;

    static inline const std::string DefaultMusicBundle = "music/bgm";
    static inline const std::string EffectBundle = "music/effects";
    static inline const std::string VoiceBundlePrefix = "locale/voice.";
    static inline const std::string ExitHint = "再按一次退出";

    // --- set-up hooks (process-wide) -----------------------------------------
    // Loads a clip `name` of bundle `bundle` for `owner` and calls `done` on a
    // later frame with the clip or none, only while `owner` exists; empty:
    // SimpleLoader::LoadAsync of an audio clip.
    using ClipLoader =
        std::function<void(const std::string& bundle, const std::string& name, Engine::Handle<Engine::Object> owner,
                           std::function<void(std::shared_ptr<Engine::AudioClip>)> done)>;
    static void SetClipLoader(ClipLoader loader);
    // Shows a short system hint; empty: an info log line.
    using ToastHandler = std::function<void(const std::string&)>;
    static void SetToastHandler(ToastHandler handler);
    // Ends the application; empty: a log line that it would quit.
    using QuitHandler = std::function<void()>;
    static void SetQuitHandler(QuitHandler handler);

    // The three sources; the manager adds any that is not set when it is created.
    Engine::AudioSource* MusicPlayer = nullptr;
    Engine::AudioSource* SoundPlayer = nullptr;
    Engine::AudioSource* VoicePlayer = nullptr;

    // Music: `bundle` empty means DefaultMusicBundle. The track playing under
    // the same name goes on; the name is remembered also while music is off.
    void PlayMusic(const std::string& name, bool loop, const std::string& bundle = {});
    void StopMusic();
    void PlaySound(const std::string& name);
    void PlayVoice(const std::string& name);
    // Volumes are clamped to 0..1 (a value that is no number counts as 0) and
    // stored with '.' as the decimal separator.
    void ChangeMusicVolume(float volume);
    void ChangeEffectVolume(float volume);
    void ChangeVoiceVolume(float volume);
    // While a slider is dragged: plays at the volume as the Change above does,
    // without writing the settings file at every step. The last such volume
    // is stored by the next Change of its kind, or when the manager goes (the
    // client quits mid-drag).
    void PreviewMusicVolume(float volume);
    void PreviewEffectVolume(float volume);
    static void MakeToast(const std::string& text);

    [[nodiscard]] bool BgmOn() const noexcept { return m_bBgmOn; }
    void SetBgmOn(bool on);
    [[nodiscard]] bool EffectOn() const noexcept { return m_bEffectOn; }
    void SetEffectOn(bool on) noexcept { m_bEffectOn = on; }

    // Read-only views for the tuning panel and tests.
    [[nodiscard]] const std::string& musicFileName() const noexcept { return m_strMusicFileName; }
    [[nodiscard]] float waitTime() const noexcept { return _waitTime; }
    [[nodiscard]] const std::map<std::string, float>& listSound() const noexcept { return m_listSound; }
    [[nodiscard]] const std::map<std::string, float>& listVoice() const noexcept { return m_listVoice; }
    [[nodiscard]] int voiceIndex() const noexcept { return m_nVoiceIndex; }

    // The volume as stored: shortest decimal text with '.'.
    [[nodiscard]] static std::string VolumeText(float volume);

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void loadClip(const std::string& bundle, const std::string& name,
                  std::function<void(std::shared_ptr<Engine::AudioClip>)> done);
    [[nodiscard]] float now() const;
    void backKey();
    void expire();
    void applyMusicVolume(float volume);
    void applyEffectVolume(float volume);

    bool m_bBgmOn = false;
    bool m_bEffectOn = false;
    std::string m_strMusicFileName;
    float _waitTime = 2.0f;
    std::map<std::string, float> m_listSound;
    std::map<std::string, float> m_listVoice;
    int m_nVoiceIndex = 0;
    bool m_duplicate = false;
    std::optional<float> m_unstoredMusicVolume; // previewed, not yet stored
    std::optional<float> m_unstoredEffectVolume;
};
