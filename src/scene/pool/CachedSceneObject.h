#pragma once
// The record components that make pooled pieces playable. CachedSceneObject
// is the base (bundle, file name: the pool key, and the last play position);
// CachedSkeletonAnimation plays one animation of a skeletal effect once,
// then hides itself and, when it belongs to the pool, goes back to it.
// Main thread.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

#include <functional>
#include <string>

namespace Engine {
class SkeletonAnimation;
class Transform;
} // namespace Engine

namespace HotFix_Common {

class CachedSceneObject : public Engine::Component {
public:
    using Callback = std::function<void(Engine::GameObject&)>;

    virtual void Init(Callback onLoaded, const std::string& abName, const std::string& fileName, bool share);
    virtual void Play(Callback onPlayed, Engine::Transform* parent, Engine::Vector3 position,
                      const std::string& animation, float scale, int scaleX);
    virtual void CacheBack() {}

    std::string m_strAbName;
    std::string m_strFileName;
    Engine::Vector3 m_v3Position{};
};

// Hides its object after a delay, on the component's own timer (the delayed
// call "_hide"), and hands a pooled object (one carrying a CachedSceneObject)
// back through CacheBack. The pool adds it to its pooled lines and skeletal
// animations and calls it with the line's time or the track's end.
class AnimationRemoveSelfScript : public Engine::Component {
public:
    // -1 uses the delay remembered from the last call (0 at first); any
    // other value is remembered. A later call replaces a pending one.
    void AutoHideInDelay(float delay);
    [[nodiscard]] bool Armed() const { return isInvoking("_hide"); }

    // Template field: "m_delay" (seconds).
    void deserialize(const nlohmann::json& fields) override;
    bool receiveMessage(std::string_view method, const Engine::MessageArgument& argument) override;

    float m_delay = 0.0F;

private:
    void _hide();
};

class CachedSkeletonAnimation : public CachedSceneObject {
public:
    // Stores the values, loads the skeleton (through the pool's loader) and
    // adds the auto-hide.
    void Init(Callback onLoaded, const std::string& abName, const std::string& fileName, bool share) override;
    // Plays `animation` once at `position` (snapped to the ground below it),
    // drawn at ZOrderUtils::GetOrder + 1 and scaled (s, 1.15 s, s). A request
    // before the animation has loaded, or while it still plays, is dropped.
    void Play(Callback onPlayed, Engine::Transform* parent, Engine::Vector3 position, const std::string& animation,
              float scale, int scaleX) override;
    // A shared record goes back to the pool under its file name.
    void CacheBack() override;

    [[nodiscard]] bool Loaded() const { return m_skeletonAnimation.get() != nullptr; }
    // The skeleton has arrived (for loaders that hand it over themselves).
    void OnSkeleton(Engine::GameObject* skeleton);

    std::string m_strAnimationName;
    float m_fScale = 1.0F;
    int m_nScaleX = 1;
    Engine::Handle<Engine::GameObject> m_skeletonAnimation;
    Callback m_action;
    Engine::Handle<Engine::Transform> m_parent;
    Engine::Handle<AnimationRemoveSelfScript> script;
    bool m_bShare = false;

private:
    Callback m_onLoaded;
};

} // namespace HotFix_Common
