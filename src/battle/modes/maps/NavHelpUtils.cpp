// Guidance prompts: the page builder, the hand-over to the screen and the
// headless stand-in that plays the pages.
#include "battle/modes/maps/NavHelpUtils.h"

#include "battle/core/GameData.h"

#include "mvc/Facade.h"
#include "services/config/NotificationConfig.h"
#include "services/util/EngineTools.h"

#include <exception>
#include <utility>

namespace HotFix_Common {

using Builder = NavHelpUtils::NavHelpBuilder;

Builder& Builder::SetClickPosition(Engine::Vector2 pos, std::int32_t width, std::int32_t height)
{
    clickPosition = {pos, width, height};
    return *this;
}

Builder& Builder::SetClickEvent(std::string ev)
{
    // Assigning engages the optional even for an empty string; only a page that never calls this
    // keeps no event.
    ClickEvent = std::move(ev);
    return *this;
}

Builder& Builder::SetSpritePosition(Engine::Vector2 pos)
{
    spritePosition = pos;
    return *this;
}

Builder& Builder::SetCallback(CallBack callback)
{
    onClose = std::move(callback);
    return *this;
}

Builder& Builder::SetStepStart(CallBack callback)
{
    onStepStart = std::move(callback);
    return *this;
}

Builder& Builder::SetStepEnd(CallBack callback)
{
    onStepEnd = std::move(callback);
    return *this;
}

Builder& Builder::SetTouch(bool touch)
{
    Touch = touch;
    return *this;
}

Builder& Builder::SetSkip(bool skip)
{
    Skip = skip;
    return *this;
}

Builder& Builder::SetSkipCallback(CallBack callback)
{
    skipCallback = std::move(callback);
    return *this;
}

Builder& Builder::SetNPC(std::string skin, std::string name, std::string text, NPCDirection direction,
                         NPCSkinColor color)
{
    // The skin is copied while name and text are moved, because the preload below still needs it.
    npc = std::make_shared<NavNPC>(NavNPC{skin, std::move(name), std::move(text), color, direction});
    // The character starts loading while the page waits.
    NavHelpUtils::Instance().GetCachedNPC(skin, nullptr);
    return *this;
}

Builder& Builder::SetShadow(const std::string& skin, NPCDirection direction, NPCSkinColor color)
{
    if (!skin.empty())
        shadow = std::make_shared<Shadow>(Shadow{skin, color, direction});
    return *this;
}

Builder& Builder::SetText(std::string text)
{
    Text = std::move(text);
    return *this;
}

Builder& Builder::SetSave(bool save, std::int32_t index)
{
    Save = save;
    Index = index;
    return *this;
}

Builder& Builder::SetNextBuilder(Ptr builder)
{
    // The link owns the next page, so holding the first page keeps the whole chain alive. A chain
    // must end in a null link: CloseWithoutScreen walks until it meets one.
    NextBuilder = std::move(builder);
    return *this;
}

// shared_from_this needs a page already owned by a shared_ptr, as Create makes it; on a stack
// object it throws std::bad_weak_ptr.
void Builder::Show() { NavHelpUtils::Instance().Show(shared_from_this()); }

NavHelpUtils& NavHelpUtils::Instance()
{
    static NavHelpUtils instance;
    return instance;
}

void NavHelpUtils::Show(NavHelpBuilder::Ptr builder)
{
    // Stored before the screen is opened or notified, since the screen takes the chain from this
    // field.
    Builder = std::move(builder);
    if (m_screen) {
        // The screen is open: it re-reads the chain on the next frame's
        // notification, so several hand-overs in one frame show the last.
        if (Mvc::Facade::getInstance().hasMediator(NotificationConfig::NavHelpMediator_NAME)) {
            m_notifyNext = true;
            return;
        }
        if (!m_screen->Open()) {
            EngineTools::LogError("NavHelpUtils: no guidance screen; the page set is closed");
            CloseWithoutScreen(Builder);
        }
        return;
    }
    // The stand-in re-reads the chain, as the screen does on NEXT_DIALOGUE.
    m_playing = Builder;
}

void NavHelpUtils::Update()
{
    if (m_screen) {
        if (m_notifyNext) {
            // Cleared before sending, so that a Show made while the notification is handled raises
            // it again for the next Update. The character cache and its waiting callbacks are also
            // emptied first, which keeps requests made during the handling.
            m_notifyNext = false;
            m_cachedNpc.clear();
            m_listCallback.clear();
            Mvc::Facade::getInstance().sendNotification(std::string(NotificationConfig::NavHelpMediator_NEXT_DIALOGUE));
        }
        return;
    }
    if (!m_playing)
        return;
    // The local pointer keeps the page alive while its callbacks run, even if one of them replaces
    // the chain.
    const NavHelpBuilder::Ptr page = m_playing;
    // Advanced before the callbacks so that a Show inside them has the last word. If page A links
    // to B and A's close callback shows C, the next Update plays C and B is dropped.
    m_playing = page->NextBuilder;
    RunCallback(page->onStepStart, "step start");
    RunCallback(page->onStepEnd, "step end");
    RunCallback(page->onClose, "close");
}

// A skin is in one of three states: no entry (start a load), an entry without an object (still
// loading, so queue the callback), or an entry with an object (hand it out). A null callback only
// preloads.
void NavHelpUtils::GetCachedNPC(const std::string& skin, NpcCallback callback)
{
    if (skin.empty())
        return;
    const auto it = m_cachedNpc.find(skin);
    if (it == m_cachedNpc.end()) {
        CacheNPC(skin, std::move(callback));
        return;
    }
    if (!callback)
        return;
    if (Engine::GameObject* ready = it->second.object) {
        // The entry goes before the callback runs, because the object now belongs to the caller
        // and the callback may ask for the same skin again, which then starts a new load.
        m_cachedNpc.erase(it);
        callback(ready);
        return;
    }
    m_listCallback.push_back({skin, std::move(callback)});
}

void NavHelpUtils::CacheNPC(const std::string& skin, NpcCallback callback)
{
    // The entry and the waiting callback are both in place before Load is called, so a loader that
    // reports ready at once finds them. Any earlier entry for the skin is overwritten, which is
    // why GetCachedNPC looks it up first.
    m_cachedNpc[skin] = CachedNpc{};
    if (callback)
        m_listCallback.push_back({skin, std::move(callback)});
    // Captures the skin by value, as the load may finish after the caller's string is gone.
    if (m_npcLoader)
        m_npcLoader->Load(skin, [skin](Engine::GameObject* go) { NavHelpUtils::Instance().OnNpcReady(skin, go); });
}

void NavHelpUtils::CacheNPC(const std::string& skin, Engine::GameObject* go)
{
    if (!go)
        return;
    // An entry that is still loading also counts as present, so the object is refused then too.
    const auto [it, added] = m_cachedNpc.try_emplace(skin, CachedNpc{go});
    if (!added)
        EngineTools::LogError("NavHelpUtils: character \"" + skin +
                              "\" is cached already; the one given back is not kept");
}

void NavHelpUtils::OnNpcReady(const std::string& skin, Engine::GameObject* go)
{
    const auto it = m_cachedNpc.find(skin);
    // A load that finishes after the cache was cleared finds no entry and is ignored, as is a
    // second object for a skin that already has one.
    if (it == m_cachedNpc.end() || it->second.object)
        return;
    it->second.object = go;
    // The waiting callbacks, the most recent first: it gets this object;
    // each later one finds the skin handed out and starts a load of its own.
    std::vector<NpcCallback> waiting;
    // Walking backwards keeps the remaining indices valid across erase. The callbacks are moved to
    // a separate list first because GetCachedNPC can append to m_listCallback.
    for (std::size_t i = m_listCallback.size(); i-- > 0;)
        if (m_listCallback[i].Key == skin) {
            waiting.push_back(std::move(m_listCallback[i].Callback));
            m_listCallback.erase(m_listCallback.begin() + static_cast<std::ptrdiff_t>(i));
        }
    for (NpcCallback& callback : waiting)
        GetCachedNPC(skin, std::move(callback));
}

// The installed screen and loader are kept; only the chain, the pending notification and the
// character cache go.
void NavHelpUtils::Reset()
{
    Builder = nullptr;
    m_playing = nullptr;
    m_notifyNext = false;
    m_cachedNpc.clear();
    m_listCallback.clear();
}

void NavHelpUtils::RunCallback(const NavHelpBuilder::CallBack& callback, const char* what)
{
    // Pages may leave callbacks unset, and calling an empty std::function would throw.
    if (!callback)
        return;
    try {
        callback();
    } catch (const std::exception& e) {
        EngineTools::LogError(std::string("NavHelpUtils: the ") + what +
                              " callback of a guidance page failed: " + e.what());
    } catch (...) {
        EngineTools::LogError(std::string("NavHelpUtils: the ") + what + " callback of a guidance page failed");
    }
}

void NavHelpUtils::CloseWithoutScreen(NavHelpBuilder::Ptr builder)
{
    // A close callback may show a new chain; this walk ends with the one given.
    for (NavHelpBuilder::Ptr page = std::move(builder); page; page = page->NextBuilder)
        RunCallback(page->onClose, "close");
    // Cleared after the last close callback, so a pause set by one of them does not outlast the
    // page set.
    GameData::g_bPause = false;
}

} // namespace HotFix_Common
