/*
 * Plays music, effects and voices through three audio sources, and remembers their volumes in the
 * settings. A play request passes its on/off checks, goes through loadClip, and finishes in a
 * callback that looks the manager up again, because the object may be gone by then. Volume changes
 * decide whether music and effects are on, so music stops or resumes from there. Each frame update
 * runs the back key and drops expired entries from the lists that hold back repeated effects and
 * surplus voices. The handlers are process-wide and outlive any one manager.
 */
#include "services/media/AudioManager.h"

#include "services/assets/AudioClipAsset.h"
#include "services/assets/SimpleLoader.h"
#include "services/config/XMLManage.h"
#include "services/locale/LocaleManager.h"
#include "services/sdk/SDKBase.h"
#include "services/sdk/SDKManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// A function-local static is built on first use, so a handler can be set before any manager
// exists, whatever the order of static initialisation. The two accessors below work the same way.
AudioManager::ClipLoader& clipLoader()
{
    static AudioManager::ClipLoader loader;
    return loader;
}
AudioManager::ToastHandler& toastHandler()
{
    static AudioManager::ToastHandler handler;
    return handler;
}
AudioManager::QuitHandler& quitHandler()
{
    static AudioManager::QuitHandler handler;
    return handler;
}

// The finite check comes first because std::clamp hands a NaN back unchanged. Positive infinity
// gives 1, NaN and negative infinity give 0, and 1.7 gives 1.
float clampVolume(float volume)
{
    if (!std::isfinite(volume))
        return std::isinf(volume) && volume > 0 ? 1.0f : 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

bool switchOff(const std::string& key) { return XMLManage::Instance().getVal(key) == "off"; }

// Not the inverse of switchOff: a value that is neither "on", "off" nor empty fails both tests, so
// the sound plays but its volume is not stored.
bool switchOnOrEmpty(const std::string& key)
{
    const std::string value = XMLManage::Instance().getVal(key);
    return value.empty() || value == "on";
}

void quitApplication()
{
    if (quitHandler())
        quitHandler()();
    else
        Engine::Log::print("AudioManager: the application would quit now");
}

} // namespace

void AudioManager::SetClipLoader(ClipLoader loader) { clipLoader() = std::move(loader); }
void AudioManager::SetToastHandler(ToastHandler handler) { toastHandler() = std::move(handler); }
void AudioManager::SetQuitHandler(QuitHandler handler) { quitHandler() = std::move(handler); }

// std::to_chars ignores the C locale, so 0.5 is written "0.5" even where the decimal separator is
// a comma.
std::string AudioManager::VolumeText(float volume)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, clampVolume(volume));
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

void AudioManager::MakeToast(const std::string& text)
{
    if (toastHandler())
        toastHandler()(text);
    else
        Engine::Log::print("toast: " + text);
}

void AudioManager::awake()
{
    // A second manager destroys its own object and keeps the first. The flag makes update and
    // onDestroy do nothing for it, so it neither handles the back key nor clears Am.
    if (Am && Am.get() != this) {
        m_duplicate = true;
        Engine::Runtime::current()->destroy(&gameObject());
        return;
    }
    gameObject().dontDestroyOnLoad();
    Am = this;
    if (!LocaleManager::ClearLocaleVoiceNull)
        LocaleManager::ClearLocaleVoiceNull = [] { LocaleVoiceNull = false; };
    // Sources set beforehand are kept. This must come before the volume calls below, which skip a
    // source that is still null.
    for (Engine::AudioSource** source : {&MusicPlayer, &SoundPlayer, &VoicePlayer})
        if (*source == nullptr)
            *source = gameObject().addComponent<Engine::AudioSource>();
    XMLManage& settings = XMLManage::Instance();
    ChangeMusicVolume(settings.getFloatValue(KeyMusicVolume, DefaultMusicVolume));
    ChangeEffectVolume(settings.getFloatValue(KeyEffectVolume, DefaultEffectVolume));
    ChangeVoiceVolume(settings.getFloatValue(KeyVoiceVolume, DefaultVoiceVolume));
}

void AudioManager::onDestroy()
{
    if (m_duplicate)
        return;
    // A previewed volume not stored yet (the client quits mid-drag) is stored now.
    if (m_unstoredMusicVolume && switchOnOrEmpty(KeyMusicSwitch))
        XMLManage::Instance().Change(KeyMusicVolume, VolumeText(*m_unstoredMusicVolume));
    // Same condition as in ChangeEffectVolume: with the switch off, the stored volume stays as it
    // was.
    if (m_unstoredEffectVolume && switchOnOrEmpty(KeyEffectSwitch))
        XMLManage::Instance().Change(KeyEffectVolume, VolumeText(*m_unstoredEffectVolume));
    m_unstoredMusicVolume.reset();
    m_unstoredEffectVolume.reset();
    // Am is cleared only if it still refers to this manager.
    if (Am.get() == this)
        Am = nullptr;
}

float AudioManager::now() const { return static_cast<float>(Engine::Runtime::current()->time().time); }

void AudioManager::loadClip(const std::string& bundle, const std::string& name,
                            std::function<void(std::shared_ptr<Engine::AudioClip>)> done)
{
    Engine::Handle<Engine::Object> owner(&gameObject());
    if (clipLoader()) {
        clipLoader()(bundle, name, owner, std::move(done));
        return;
    }
    // Bundle assets are named without their extension ("main.wav" is "main").
    SimpleLoader::LoadAsync<Engine::AudioClip>(bundle, AssetBundle::AssetNameOf(name), owner, std::move(done));
}

void AudioManager::SetBgmOn(bool on)
{
    // The flag is set before PlayMusic, which loads nothing while it is false. StopMusic leaves
    // the track name alone, so switching on again finds it.
    m_bBgmOn = on;
    if (on)
        PlayMusic(m_strMusicFileName, true);
    else
        StopMusic();
}

void AudioManager::PlayMusic(const std::string& name, bool loop, const std::string& bundle)
{
    if (m_bBgmOn && MusicPlayer != nullptr) {
        if (MusicPlayer->isPlaying()) {
            // Asking for the running track again changes nothing, so repeated volume steps do not
            // restart it. Another name stops the old track at once, leaving silence until the new
            // clip arrives.
            if (name == m_strMusicFileName)
                return;
            MusicPlayer->stop();
        }
        if (!name.empty()) {
            Engine::Handle<AudioManager> self(this);
            loadClip(bundle.empty() ? DefaultMusicBundle : bundle, name,
                     [self, name, loop](std::shared_ptr<Engine::AudioClip> clip) {
                         AudioManager* manager = self.get();
                         // A load that arrives late plays only while it is
                         // still the wanted track and music is on.
                         if (manager == nullptr || clip == nullptr || manager->MusicPlayer == nullptr ||
                             !manager->m_bBgmOn || manager->m_strMusicFileName != name)
                             return;
                         // A second load of the track that plays already (asked for
                         // again before the first arrived) lets it play on.
                         if (manager->MusicPlayer->isPlaying() && manager->MusicPlayer->clip() != nullptr &&
                             manager->MusicPlayer->clip()->name() == clip->name())
                             return;
                         manager->MusicPlayer->setClip(std::move(clip));
                         manager->MusicPlayer->setLoop(loop);
                         manager->MusicPlayer->play();
                     });
        }
    }
    // Stored even when music is off, so that it can start later. The load callback compares
    // against this name and therefore relies on running after this assignment, which a loader
    // calling back on a later frame ensures.
    m_strMusicFileName = name;
    if (name.empty())
        StopMusic();
}

void AudioManager::StopMusic()
{
    if (MusicPlayer != nullptr && MusicPlayer->isPlaying())
        MusicPlayer->stop();
}

void AudioManager::PlaySound(const std::string& name)
{
    // An effect still listed is dropped, not queued; expire takes the name off the list again.
    if (!m_bEffectOn || name.empty() || m_listSound.count(name) != 0)
        return;
    Engine::Handle<AudioManager> self(this);
    loadClip(EffectBundle, name, [self, name](std::shared_ptr<Engine::AudioClip> clip) {
        AudioManager* manager = self.get();
        if (manager == nullptr || clip == nullptr || manager->SoundPlayer == nullptr)
            return;
        manager->SoundPlayer->playOneShot(std::move(clip));
        // The time noted is when the clip starts, not when it was requested, so loading time does
        // not shorten the 0.1 s.
        manager->m_listSound.try_emplace(name, manager->now());
    });
}

void AudioManager::PlayVoice(const std::string& name)
{
    // Voices have no flag of their own and follow the effects flag. With three voices listed a
    // fourth is still accepted; with four listed the request is dropped.
    if (LocaleVoiceNull || !m_bEffectOn || name.empty() || m_listVoice.size() > 3)
        return;
    Engine::Handle<AudioManager> self(this);
    loadClip(VoiceBundlePrefix + LocaleManager::CurrentLocale, name,
             [self, name](std::shared_ptr<Engine::AudioClip> clip) {
                 AudioManager* manager = self.get();
                 if (manager == nullptr || clip == nullptr || manager->VoicePlayer == nullptr)
                     return;
                 ++manager->m_nVoiceIndex;
                 const float length = clip->length();
                 manager->VoicePlayer->playOneShot(std::move(clip));
                 // The running index keeps two plays of one voice apart: "hit" played as numbers 7
                 // and 8 is listed as "hit7" and "hit8". The value is the expected end time,
                 // unlike the start time kept for effects.
                 manager->m_listVoice[name + std::to_string(manager->m_nVoiceIndex)] = manager->now() + length;
             });
}

void AudioManager::ChangeMusicVolume(float volume)
{
    volume = clampVolume(volume);
    applyMusicVolume(volume);
    // Drops the pending preview, so that onDestroy does not write an older value over this one.
    m_unstoredMusicVolume.reset();
    if (switchOnOrEmpty(KeyMusicSwitch))
        XMLManage::Instance().Change(KeyMusicVolume, VolumeText(volume));
}

void AudioManager::PreviewMusicVolume(float volume)
{
    volume = clampVolume(volume);
    applyMusicVolume(volume);
    m_unstoredMusicVolume = volume;
}

void AudioManager::applyMusicVolume(float volume)
{
    if (MusicPlayer != nullptr)
        MusicPlayer->setVolume(volume);
    // Volume 0 counts as off and really stops the track. Raising it to 0.3 with the switch not
    // "off" sets the flag and asks for the remembered track again.
    if (volume <= 0.0f || switchOff(KeyMusicSwitch)) {
        m_bBgmOn = false;
        StopMusic();
    } else {
        m_bBgmOn = true;
        PlayMusic(m_strMusicFileName, true);
    }
}

void AudioManager::ChangeEffectVolume(float volume)
{
    volume = clampVolume(volume);
    applyEffectVolume(volume);
    m_unstoredEffectVolume.reset();
    if (switchOnOrEmpty(KeyEffectSwitch))
        XMLManage::Instance().Change(KeyEffectVolume, VolumeText(volume));
}

void AudioManager::PreviewEffectVolume(float volume)
{
    volume = clampVolume(volume);
    applyEffectVolume(volume);
    m_unstoredEffectVolume = volume;
}

void AudioManager::applyEffectVolume(float volume)
{
    if (SoundPlayer != nullptr)
        SoundPlayer->setVolume(volume);
    // Only gates new requests; effects that are already sounding are not stopped here.
    m_bEffectOn = volume > 0.0f && !switchOff(KeyEffectSwitch);
}

void AudioManager::ChangeVoiceVolume(float volume)
{
    volume = clampVolume(volume);
    // With the switch off the source is muted, but the 0 is not written, so the player's earlier
    // voice volume survives in the settings.
    if (switchOff(KeyVoiceSwitch))
        volume = 0.0f;
    if (VoicePlayer != nullptr)
        VoicePlayer->setVolume(volume);
    if (switchOnOrEmpty(KeyVoiceSwitch))
        XMLManage::Instance().Change(KeyVoiceVolume, VolumeText(volume));
}

void AudioManager::update()
{
    if (m_duplicate)
        return;
    backKey();
    expire();
}

void AudioManager::backKey()
{
    Engine::Runtime& runtime = *Engine::Runtime::current();
    const Engine::Input& input = runtime.input();
    const SDKManager* sdkManager = SDKManager::Instance();
    SDKBase* sdk = sdkManager != nullptr ? sdkManager->sdk() : nullptr;
    // With a platform SDK, quitting is left to it on key release, and the exit window below is
    // never run.
    if (sdk != nullptr && sdk->GetPlatformId() != SDKBase::Platform::None) {
        if (input.getKeyUp(Engine::KeyCode::Back) || input.getKeyUp(Engine::KeyCode::Escape))
            sdk->Quit();
        return;
    }
    const float dt = runtime.time().deltaTime;
    const bool pressed = input.backPressed();
    // _waitTime is exactly 2 while the window is closed and below 2 while it is open. With frames
    // of 0.5 s, a press sets 1.5, then come 1.0, 0.5 and 0.0, and the next frame closes it by
    // restoring 2. A press in that closing frame still quits.
    if (_waitTime < 2.0f) {
        const float left = _waitTime - dt;
        _waitTime = left < 0.0f ? 2.0f : left;
        if (pressed) {
            quitApplication();
            return;
        }
    }
    // The exact comparison holds because closing assigns the same constant 2.
    if (pressed && _waitTime == 2.0f) {
        MakeToast(ExitHint);
        _waitTime = 2.0f - dt;
    }
}

void AudioManager::expire()
{
    const float time = now();
    for (auto* list : {&m_listSound, &m_listVoice}) {
        // The keys are copied first, so erasing entries cannot invalidate the loop over them.
        std::vector<std::string> keys;
        keys.reserve(list->size());
        for (const auto& [key, value] : *list)
            keys.push_back(key);
        for (const std::string& key : keys) {
            // An effect started at 10.0 s leaves the list once the time passes 10.1. A 3 s voice
            // started then is listed until just after 13.1, since its value is already the end
            // time.
            auto it = list->find(key);
            if (it != list->end() && it->second + 0.1f < time)
                list->erase(it);
        }
    }
}
