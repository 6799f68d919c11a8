#pragma once
// sim-float: a page's screen positions are engine vectors of the guidance screen
// Guidance prompts: pages of guidance handed from the battle code to the
// guidance screen. A page is a NavHelpBuilder (a character with a text or a
// text panel, an optional second character, callbacks for the moments it
// starts, ends and closes); pages chain through their next-page link.
// NavHelpUtils::Show hands the first page of a chain to the screen.
//
// The screen ("NavHelpScene" with the hot-fix facade) belongs to the shell.
// It is reached through NavHelpUtils::Screen: the shell installs one that
// opens the scene; without one the native stand-in below plays the pages
// headless, one page per Update, between logic frames. Every page callback
// runs through RunCallback, which catches and logs what it throws, so a
// failing page never stops the chain. A screen that reports itself missing
// (Screen::Open false) closes the whole page set at once and clears the
// battle pause, so a battle never stays paused for a screen that never comes.
//
// Main thread only.

#include "engine/Vector2.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
} // namespace Engine

namespace HotFix_Common {

class NavHelpUtils {
public:
    struct ClickPosition {
        Engine::Vector2 postion{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
        std::int32_t width = 0;
        std::int32_t height = 0;
    };

    class NavHelpBuilder : public std::enable_shared_from_this<NavHelpBuilder> {
    public:
        using CallBack = std::function<void()>;
        enum class NPCDirection : std::int32_t { Left = 1, Right = 2 };
        enum class NPCSkinColor : std::int32_t { Blue = 1, Red = 2 };

        struct NavNPC {
            std::string Skin;
            std::string Name;
            std::string Text;
            NPCSkinColor Color = NPCSkinColor::Blue;
            NPCDirection Direction = NPCDirection::Left;
        };
        struct Shadow {
            std::string Skin;
            NPCSkinColor Color = NPCSkinColor::Blue;
            NPCDirection Direction = NPCDirection::Left;
        };

        using Ptr = std::shared_ptr<NavHelpBuilder>;
        [[nodiscard]] static Ptr Create() { return std::make_shared<NavHelpBuilder>(); }

        NavHelpBuilder& SetClickPosition(Engine::Vector2 pos, std::int32_t width, std::int32_t height);
        NavHelpBuilder& SetClickEvent(std::string ev);
        NavHelpBuilder& SetSpritePosition(Engine::Vector2 pos);
        NavHelpBuilder& SetCallback(CallBack callback);
        NavHelpBuilder& SetStepStart(CallBack callback);
        NavHelpBuilder& SetStepEnd(CallBack callback);
        NavHelpBuilder& SetTouch(bool touch);
        NavHelpBuilder& SetSkip(bool skip);
        NavHelpBuilder& SetSkipCallback(CallBack callback);
        NavHelpBuilder& SetNPC(std::string skin, std::string name, std::string text, NPCDirection direction,
                               NPCSkinColor color = NPCSkinColor::Blue);
        // An empty skin leaves the builder unchanged.
        NavHelpBuilder& SetShadow(const std::string& skin, NPCDirection direction, NPCSkinColor color);
        NavHelpBuilder& SetText(std::string text);
        NavHelpBuilder& SetSave(bool save, std::int32_t index);
        NavHelpBuilder& SetNextBuilder(Ptr builder);
        // Hands this page (and its chain) to NavHelpUtils::Show.
        void Show();

        ClickPosition clickPosition;
        Engine::Vector2 spritePosition{-std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
        CallBack onClose;
        CallBack onStepStart;
        CallBack onStepEnd;
        bool Skip = true;
        CallBack skipCallback;
        std::string Text;
        bool Touch = false;
        std::shared_ptr<NavNPC> npc;
        std::shared_ptr<Shadow> shadow;
        Ptr NextBuilder;
        std::optional<std::string> ClickEvent;
        bool Save = false;
        std::int32_t Index = 0;
    };

    // The guidance screen as the battle code sees it.
    class Screen {
    public:
        virtual ~Screen() = default;
        // Show NavHelpUtils::Builder (a new chain, or the next one while
        // open). False: there is no screen to show it on.
        virtual bool Open() = 0;
    };

    // Loads the character skeleton of a skin ("ani/soldiers", material
    // "skeletongraphicdefault") into a new scene object and hands it over
    // when ready. The shell installs one; without it no character becomes
    // ready (headless battles show no characters).
    class NpcLoader {
    public:
        virtual ~NpcLoader() = default;
        virtual void Load(const std::string& skin, std::function<void(Engine::GameObject*)> ready) = 0;
    };
    using NpcCallback = std::function<void(Engine::GameObject*)>;

    [[nodiscard]] static NavHelpUtils& Instance();

    // Delivers the loaded character of `skin` to `callback` (it then belongs
    // to the caller), or starts loading it; a callback waiting for a skin
    // still loading is queued.
    void GetCachedNPC(const std::string& skin, NpcCallback callback);
    // Starts loading a skin that is not cached.
    void CacheNPC(const std::string& skin, NpcCallback callback);
    // A character given (back) to the cache. A skin cached already keeps
    // its object; the one given is logged and left to the caller.
    void CacheNPC(const std::string& skin, Engine::GameObject* go);
    void SetNpcLoader(NpcLoader* loader) noexcept { m_npcLoader = loader; }
    [[nodiscard]] bool IsCached(const std::string& skin) const { return m_cachedNpc.count(skin) != 0; }

    // Makes `builder` the chain the screen shows.
    void Show(NavHelpBuilder::Ptr builder);
    // Once per rendered frame, between logic frames. With the shell's screen
    // open: sends "NavHelpMediator.NEXT_DIALOGUE" when a chain was handed
    // over since. Without a screen, the stand-in's step: plays the current
    // page (start, end, close callbacks) and moves on to its next page.
    void Update();
    // The stand-in has a page left to play.
    [[nodiscard]] bool Busy() const noexcept { return !m_screen && m_playing != nullptr; }

    // The shell's screen; none: the stand-in. Not owned.
    void SetScreen(Screen* screen) noexcept { m_screen = screen; }
    // Forgets the chain and the stand-in's place (tests, a new battle).
    void Reset();

    // Runs one page callback; what it throws is caught and logged with `what`.
    static void RunCallback(const NavHelpBuilder::CallBack& callback, const char* what);

    // The first page of the chain handed over last.
    NavHelpBuilder::Ptr Builder;

private:
    // No screen: every page's close callback runs, in chain order, and the
    // battle pause is cleared.
    void CloseWithoutScreen(NavHelpBuilder::Ptr builder);

    struct CachedNpc {
        Engine::GameObject* object = nullptr; // none while loading
    };
    struct CallbackObject {
        std::string Key;
        NpcCallback Callback;
    };
    void OnNpcReady(const std::string& skin, Engine::GameObject* go);

    Screen* m_screen = nullptr;
    NpcLoader* m_npcLoader = nullptr;
    std::map<std::string, CachedNpc> m_cachedNpc;
    std::vector<CallbackObject> m_listCallback;
    NavHelpBuilder::Ptr m_playing; // the stand-in's next page
    bool m_notifyNext = false;     // the open screen is told at the next Update
};

} // namespace HotFix_Common
