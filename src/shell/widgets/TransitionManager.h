#pragma once
// The full-screen fader of the run, kept across scene loads: FadeIn shows it
// and takes its canvas group from alpha 0 to 1 over fadeDuration, FadeOut
// from 1 to 0 (it stays active); ShowTransition and HideTransition (de)activate
// it. Init loads the "TransitionCanvas" of "ui/start" and keeps it hidden,
// not blocking ray casts. The first fader made is the instance; a second
// destroys its own object. Instance() makes one when there is none; it may
// be asked from any thread but makes the fader under its lock, so on the
// main thread only in practice (scene objects are main-thread things).

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

#include <mutex>
#include <string_view>

namespace Engine {
class CanvasGroup;
class GameObject;
} // namespace Engine

class TransitionManager final : public Engine::Component {
public:
    static constexpr std::string_view kObjectName = "TransitionManager";
    static constexpr std::string_view kCanvasTemplate = "TransitionCanvas";

    [[nodiscard]] static TransitionManager* Instance();
    // The alpha of a fade from `start` to `target` after `t` of `duration` seconds.
    [[nodiscard]] static float FadeAlpha(float start, float target, float t, float duration) noexcept;

    void Init();
    void FadeIn();
    void FadeOut();
    void ShowTransition();
    void HideTransition();

    float fadeDuration = 0.2f; // seconds
    Engine::Handle<Engine::GameObject> _canvas;

    [[nodiscard]] Engine::CanvasGroup& Group() const;

protected:
    void awake() override;

private:
    Engine::Routine Fade(float start, float target);

    static inline Engine::Handle<TransitionManager> _instance;
    static inline std::mutex _lock;
};
