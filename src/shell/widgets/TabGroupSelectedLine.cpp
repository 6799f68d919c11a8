/*
 * Builds an underline beside a tab bar and tweens it to the tab that is chosen. start creates the
 * holder and the line, measures the tab width from the buttons active at that moment and hooks up
 * their clicks; from then on a click and ChangeLineIdx both end in slideTo. The line is positioned
 * through its anchored position throughout, and before start has run slideTo finds no rectangle
 * and does nothing.
 */
#include "shell/widgets/TabGroupSelectedLine.h"

#include "shell/widgets/WidgetTree.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/assets/SimpleLoader.h"
#include "services/util/EngineTools.h"

namespace {
const std::string kUiImages = "images/ui";
}

Engine::Transform* TabGroupSelectedLine::line() const noexcept
{
    Engine::GameObject* object = m_line.get();
    return object ? &object->transform() : nullptr;
}

void TabGroupSelectedLine::start()
{
    // The holder is a sibling of the bar, not a child, so the button search over the bar's own
    // subtree never walks into the line.
    Engine::GameObject* holder = gameObject().runtime().createObject("TabSelectedLine", transform().parent());
    auto* holderRect = holder->addComponent<Engine::RectTransform>();
    if (const auto* bar = gameObject().getComponent<Engine::RectTransform>()) {
        holderRect->setAnchors(bar->anchorMin(), bar->anchorMax());
        holderRect->setAnchoredPosition(bar->anchoredPosition());
        holderRect->setSizeDelta(bar->sizeDelta());
    }
    holder->transform().setLocalScale({1.0f, 1.0f, 1.0f});

    Engine::GameObject* lineObject = gameObject().runtime().createObject("line", &holder->transform());
    auto* lineRect = lineObject->addComponent<Engine::RectTransform>();
    auto* image = lineObject->addComponent<Engine::Image>();
    image->setType(Engine::Image::Type::Sliced);
    // The sprite may arrive after the line is gone, so the callback holds a handle and looks the
    // image up again before setting it.
    SimpleLoader::LoadSpriteAsync(kUiImages, kLineSprite, Engine::Handle<Engine::Object>(image),
                                  [target = Engine::Handle<Engine::Image>(image)](auto sprite) {
                                      if (Engine::Image* img = target.get(); img && sprite)
                                          img->setSprite(std::move(sprite));
                                  },
                                  100.0f, 1, Engine::SpriteMeshType::Tight, {11.0f, 0.0f, 10.0f, 0.0f});
    lineRect->setSizeDelta({static_cast<float>(LineWidth), kLineHeight});
    // With both anchors at the bottom left corner, anchored positions count from that corner of
    // the holder.
    lineRect->setAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    lineRect->setAnchoredPosition({0.0f, kLineHeight});
    m_line = lineObject;
    rectImage = lineRect;

    const std::vector<Engine::Button*> found = WidgetTree::CollectActive<Engine::Button>(transform());
    if (found.empty())
        return;
    // The holder must already have the bar's rectangle here. A holder 1240 wide with 5 tabs gives
    // 248 per tab.
    m_width = holderRect->rect().width / static_cast<float>(found.size());
    for (Engine::Button* button : found) {
        // Both ends are captured as handles, so a click does nothing once the bar or the tab is
        // gone.
        button->addListener(
            [self = Engine::Handle<TabGroupSelectedLine>(this), tab = Engine::Handle<Engine::Button>(button)] {
                TabGroupSelectedLine* bar = self.get();
                Engine::Button* clicked = tab.get();
                if (bar && clicked)
                    bar->slideTo(clicked->transform());
            });
        m_listButtons.emplace_back(button);
    }
    // The centre of the tab at the current index: with a tab width of 248 and index 2, 124 + 496 =
    // 620.
    lineRect->setAnchoredPosition({m_width * 0.5f + m_width * static_cast<float>(m_currentIndex), kLineHeight});
}

void TabGroupSelectedLine::ChangeLineIdx(std::int32_t idx)
{
    // Searched anew on each call, so the index counts the buttons active now, which may differ
    // from those that start stored.
    const std::vector<Engine::Button*> found = WidgetTree::CollectActive<Engine::Button>(transform());
    if (idx < 0 || static_cast<std::size_t>(idx) >= found.size()) {
        EngineTools::LogError("TabGroupSelectedLine on \"" + gameObject().name() + "\": no tab " + std::to_string(idx) +
                              " of " + std::to_string(found.size()));
        return;
    }
    slideTo(found[static_cast<std::size_t>(idx)]->transform());
}

void TabGroupSelectedLine::slideTo(const Engine::Transform& button)
{
    Engine::RectTransform* rect = rectImage.get();
    if (!rect)
        return;
    // The canvas lays the line out from its anchored position every frame, so
    // the slide moves that: to where the line's local x is the button's.
    const Engine::Rect parent = rect->parentRect();
    // The anchor point in the parent's local space, with the pivot's share of any stretch between
    // the anchors. For a parent with x -620 and width 1240 and anchors at 0 it is -620, so a
    // button at local x 0 gives an end of 620.
    const float anchorX = parent.x + rect->anchorMin().x * parent.width +
        (rect->anchorMax().x - rect->anchorMin().x) * parent.width * rect->pivot().x;
    const float end = button.localPosition().x - anchorX;
    Engine::Handle<Engine::RectTransform> target(rect);
    // Ends a slide still running on this rectangle, as two tweens would otherwise write the same x
    // on each frame.
    Engine::Tweens::kill(rect);
    Engine::Tweens::to(
        [target]() -> float {
            const Engine::RectTransform* r = target.get();
            return r ? r->anchoredPosition().x : 0.0f;
        },
        [target](const float& x) {
            if (Engine::RectTransform* r = target.get())
                r->setAnchoredPosition({x, r->anchoredPosition().y});
        },
        end, kSlideSeconds)
        ->setEase(Engine::Ease::OutBounce)
        .setTarget(rect)
        .setLink(rect->lifeToken());
}
