/*
 * Fills two kinds of player card from the same plain record of fields. Each constructor looks its
 * parts up once by path and keeps them as handles, and every later step resolves its handle again,
 * so a part that was not found or has since gone is passed over. ShowFields sets name, head,
 * ladder badge and title; progress and the win mark are set by separate calls. The ladder title
 * arrives asynchronously, after ShowFields may already have returned.
 */
#include "scene/hud/LoadingProgressView.h"

#include "scene/detail/PlayerHeadUtils.h"

#include "battle/net/UDPManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"

#include <cstdio>

namespace HotFix_Common {

namespace {

// Gives null for a null card, an unknown path or an object without the component, so a view can be
// built over an incomplete card or none at all.
template <class T>
T* Part(Engine::GameObject* card, std::string_view path)
{
    Engine::Transform* at = card ? card->transform().find(path) : nullptr;
    return at ? at->gameObject().getComponent<T>() : nullptr;
}

Engine::Transform* PathOf(Engine::GameObject* card, std::string_view path)
{
    return card ? card->transform().find(path) : nullptr;
}

// The ladder title "t_<ladder>" of the locale images, at its native size.
void LoadLadderTitle(Engine::Image* title, std::int32_t arenaLadder)
{
    if (!title)
        return;
    // The load can finish after the card was destroyed, so the callback holds a handle instead of
    // the raw pointer and looks the image up again. When no sprite arrives, the image keeps what
    // it showed before.
    const Engine::Handle<Engine::Image> target(title);
    SimpleLoader::LoadSpriteAsync(ABManager::LocaleImages, "t_" + std::to_string(arenaLadder),
                                  Engine::Handle<Engine::Object>(title),
                                  [target](std::shared_ptr<Engine::Sprite> sprite) {
                                      Engine::Image* image = target.get();
                                      if (!image || !sprite)
                                          return;
                                      image->setSprite(std::move(sprite));
                                      // The size is taken after the sprite is set, since the
                                      // native size follows from the sprite in place.
                                      PlayerHeadUtils::SetNativeSize(*image);
                                  });
}

// Resolves the handle at the moment of use; null stands for a badge that was not found or is gone
// and is passed on to SetLadderBadge.
Engine::GameObject* ObjectOf(const Engine::Handle<Engine::Transform>& t)
{
    Engine::Transform* at = t.get();
    return at ? &at->gameObject() : nullptr;
}

} // namespace

// ---- LoadingProgressView ---------------------------------------------------------------

LoadingProgressView::LoadingProgressView(Engine::GameObject* card)
    : m_txtName(Part<Engine::Text>(card, "lblName")), m_txtProgress(Part<Engine::MeshText>(card, "lblVal")),
      m_txtRanking(Part<Engine::Text>(card, "lblRanking")), m_imgHead(Part<Engine::Image>(card, "imgHead")),
      m_imgHeadFrame(Part<Engine::Image>(card, "imgHead/Image")), m_imgLadder(PathOf(card, "imgLadder")),
      m_imgLadderTitle(Part<Engine::Image>(card, "imgLadderTitle")),
      m_imgScrollbar(Part<Engine::Scrollbar>(card, "Scrollbar"))
{}

std::string LoadingProgressView::ProgressText(float progress)
{
    char text[32];
    // %g drops trailing zeros, so 50 reads "50%" while 33.333332 reads "33.33333%". The longest
    // result, with sign and exponent, fits well within the 32 characters.
    std::snprintf(text, sizeof text, "%.7g%%", static_cast<double>(progress));
    return text;
}

void LoadingProgressView::ShowFields(const PlayerCardFields& player)
{
    Engine::Text* name = m_txtName.get();
    // Only the local player's card is tinted; for other players the label keeps the colour it
    // already has.
    if (name && UDPManager::Instance().PlayerId() == player.PlayerId)
        name->setColor(kLocalName);
    if (name)
        name->setText(player.NickName);
    PlayerHeadUtils::SetHead(m_imgHead.get(), player.Avatar, std::to_string(player.Frame), 0);
    PlayerHeadUtils::SetLadderBadge(ObjectOf(m_imgLadder), player.ArenaLadder, player.Adventure, player.ArenaLevel);
    if (Engine::Text* ranking = m_txtRanking.get()) {
        // A level of 0 or below hides the ranking label. The other branch activates it again, so a
        // card refilled with a positive level shows its number even if it was hidden before.
        if (player.ArenaLevel <= 0) {
            ranking->gameObject().setActive(false);
        } else {
            ranking->gameObject().setActive(true);
            ranking->setText(std::to_string(player.ArenaLevel));
        }
    }
    if (Engine::Image* frame = m_imgHeadFrame.get())
        PlayerHeadUtils::SetNativeSize(*frame);
    LoadLadderTitle(m_imgLadderTitle.get(), player.ArenaLadder);
}

void LoadingProgressView::ShowProgress(float progress)
{
    if (Engine::MeshText* label = m_txtProgress.get())
        label->setText(ProgressText(progress));
    // The label and the bar use different scales: 45 reads "45%" but sets a bar size of 0.45. The
    // value is not clamped here, so the caller keeps it within 0 to 100.
    if (Engine::Scrollbar* bar = m_imgScrollbar.get())
        bar->setSize(progress / 100.0F);
}

// ---- LogResultView ------------------------------------------------------------------------

LogResultView::LogResultView(Engine::GameObject* card)
    : m_txtName(Part<Engine::Text>(card, "lblName")), m_imgWin(Part<Engine::Image>(card, "imgWin")),
      m_imgHead(Part<Engine::Image>(card, "imgHead")), m_imgHeadFrame(Part<Engine::Image>(card, "imgHead/Image")),
      m_imgLadder(PathOf(card, "imgLadder")), m_imgLadderTitle(Part<Engine::Image>(card, "imgLadderTitle"))
{}

// Unlike the loading card, this one neither tints the local player's name nor writes the ranking
// number; the level goes only to the ladder badge.
void LogResultView::ShowFields(const PlayerCardFields& player)
{
    if (Engine::Text* name = m_txtName.get())
        name->setText(player.NickName);
    PlayerHeadUtils::SetHead(m_imgHead.get(), player.Avatar, std::to_string(player.Frame), 0);
    LoadLadderTitle(m_imgLadderTitle.get(), player.ArenaLadder);
    PlayerHeadUtils::SetLadderBadge(ObjectOf(m_imgLadder), player.ArenaLadder, player.Adventure, player.ArenaLevel);
}

void LogResultView::ShowWin(bool won)
{
    // Switches the mark's whole object, so its children appear and vanish with it.
    if (Engine::Image* win = m_imgWin.get())
        win->gameObject().setActive(won);
}

} // namespace HotFix_Common
