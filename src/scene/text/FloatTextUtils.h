#pragma once
// The pooled floating numbers and the picture tips of a battle, callable from
// anywhere in it, the battle model's logic tick included. Numbers are made
// per template and reused first free first; a tip is one object per picture
// under the scene's "Canvas", and only one tip is on screen at a time. The
// pools live across battles; GameData::Clear empties them after each. Their
// randomness is the engine's, never the battle's. Main thread.

#include "engine/Color.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
struct Sprite;
} // namespace Engine

namespace HotFix_Common {

class FloatText;
class PoolLoader;

class FloatTextUtils {
public:
    FloatTextUtils() = delete;

    static inline const std::string TemplateBundle = "prefab/battle";
    static inline const std::string PictureBundle = "locale/images";

    // A floating integer from template `templateName` at the world point `position`.
    static void Show(const std::string& templateName, std::int32_t amount, const Engine::Vector3& position);
    // The picture tip `name` (name + ".png" of the localised images); dropped
    // while another tip is on screen.
    static void ShowImageTips(const std::string& name);
    // A floating text of any content from template "FloatText", not pooled:
    // destroyed once its growth ends.
    static void ShowText(const std::string& text, const Engine::Vector3& position, const Engine::Color& colour);
    // Hides every tip; the next one may show.
    static void ImageTipsEnd();
    // Empties the pools (after every battle).
    static void Clear();

    // Where templates and pictures come from (default: the shipped bundles).
    using PictureLoader =
        std::function<void(const std::string& picture, std::function<void(std::shared_ptr<Engine::Sprite>)> arrived)>;
    static void SetLoaders(std::shared_ptr<PoolLoader> templates, PictureLoader pictures);

    [[nodiscard]] static bool TipsFlying() noexcept;
    [[nodiscard]] static const std::map<std::string, std::vector<Engine::Handle<FloatText>>>&
    CachedFloatTexts() noexcept
    {
        return m_cacheFloatTexts;
    }
    [[nodiscard]] static const std::map<std::string, Engine::Handle<Engine::GameObject>>& Tips() noexcept
    {
        return m_listTips;
    }

private:
    static void FlyTip(Engine::GameObject& tip);
    [[nodiscard]] static PoolLoader& Templates();

    static inline std::map<std::string, std::vector<Engine::Handle<FloatText>>> m_cacheFloatTexts;
    static inline std::map<std::string, Engine::Handle<Engine::GameObject>> m_listTips;
    static inline bool m_bTipsFlying = false;
    // The tip on screen: a flag left set by a tip whose scene went away would
    // drop every later tip.
    static inline Engine::Handle<Engine::GameObject> s_flyingTip;
    static inline std::shared_ptr<PoolLoader> s_templates;
    static inline PictureLoader s_pictures;
    static inline std::uint64_t s_noCanvasRun = 0; // the run whose missing "Canvas" was logged
};

} // namespace HotFix_Common
