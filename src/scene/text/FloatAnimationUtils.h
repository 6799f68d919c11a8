#pragma once
// The pool of floating animations by animation name (skeletons of
// "ani/bullets"), reused first free first; GameData::Clear empties it after
// every battle. Main thread.

#include "engine/Handle.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Transform;
} // namespace Engine

namespace HotFix_Common {

class FloatAnimation;
class PoolLoader;

class FloatAnimationUtils {
public:
    FloatAnimationUtils() = delete;

    static inline const std::string Bundle = "ani/bullets";
    static constexpr int kLayer = 15;

    static void Show(const std::string& animation, Engine::Transform* follow) { Show(animation, {}, follow); }
    // With the skeleton skin `skin` when not empty.
    static void Show(const std::string& animation, const std::string& skin, Engine::Transform* follow);
    static void Clear();

    // Where skeletons come from (default: the shipped bundles).
    static void SetLoader(std::shared_ptr<PoolLoader> loader) { s_loader = std::move(loader); }
    [[nodiscard]] static const std::map<std::string, std::vector<Engine::Handle<FloatAnimation>>>&
    CachedFloatAnimations() noexcept
    {
        return m_cacheFloatAnimations;
    }

private:
    static inline std::map<std::string, std::vector<Engine::Handle<FloatAnimation>>> m_cacheFloatAnimations;
    static inline std::shared_ptr<PoolLoader> s_loader;
};

} // namespace HotFix_Common
